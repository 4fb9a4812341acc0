// gx_integer_array.h: GX_INTEGER_ARRAY, an owned, zero-filled block of 16-bit
// signed integers: the coordinate arrays SDL_gfx takes for polygons.
#pragma once

#include <cstdint>
#include <vector>

class GX_INTEGER_ARRAY {
public:
    static constexpr int32_t item_size = 2;

    explicit GX_INTEGER_ARRAY(int32_t count) : managed_data_(count > 0 ? static_cast<std::size_t>(count) : 0, 0) {}

    int32_t count() const { return static_cast<int32_t>(managed_data_.size()); }
    // Stores the low 16 bits of value; the caller keeps index below count.
    void put(int32_t value, int32_t index) {
        managed_data_[static_cast<std::size_t>(index)] = static_cast<int16_t>(static_cast<uint16_t>(value));
    }
    int16_t item(int32_t index) const { return managed_data_[static_cast<std::size_t>(index)]; }
    const int16_t* item_address() const { return managed_data_.data(); }
    int16_t* item_address() { return managed_data_.data(); }

private:
    std::vector<int16_t> managed_data_;
};
