// A clock that tests and benchmarks move by hand. While it lives, the shared
// time source reads `now` instead of SDL's tick counter, and every delay
// asked of it is noted in `sleeps` and, unless told otherwise, moves `now`
// on instead of sleeping. The real clock comes back when it goes, since the
// time source outlives every test.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/gx_time.h"

namespace gx_test {

class fake_clock {
public:
    // What a delay does to the clock.
    enum class delays { advance, record_only };

    explicit fake_clock(int32_t start = 0, delays mode = delays::advance) : now(start), mode_(mode) {
        gx_time().set_tick_source([this] { return now; });
        gx_time().set_delay_function([this](int32_t ms) {
            sleeps.push_back(ms);
            if (mode_ == delays::advance) now += ms;
        });
    }
    ~fake_clock() {
        gx_time().reset_tick_source();
        gx_time().reset_delay_function();
    }
    fake_clock(const fake_clock&) = delete;
    fake_clock& operator=(const fake_clock&) = delete;

    int32_t now;
    std::vector<int32_t> sleeps;

private:
    delays mode_;
};

}  // namespace gx_test
