// gx_pair.h: GX_PAIR, a plain holder of two values that travel together
// (animation frames, delayed procedures, collision records, resolve
// transactions). Values are stored as given: a shared_ptr shares its object,
// a plain value is copied. Only the second value can be replaced.
#pragma once

#include <utility>

template <class G, class H>
class GX_PAIR {
public:
    GX_PAIR(G first_value, H second_value) : first_(std::move(first_value)), second_(std::move(second_value)) {}

    const G& first() const { return first_; }
    const H& second() const { return second_; }

    void set_second(H value) { second_ = std::move(value); }

private:
    G first_;
    H second_;
};
