// gx_support.h: the small arithmetic and text rules every engine class shares.
//
// - Ticks are signed 32-bit values that wrap: add and subtract them with
//   gx_ticks_add / gx_ticks_sub, never with plain int arithmetic.
// - Numbers in text forms are printed with "%.17g" (gx_out_double).
// - Conversions of doubles to 32-bit integers go through the checked helpers,
//   which map NaN to 0 and clamp infinities, so no conversion is undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// Wrapping tick arithmetic (done in unsigned, so it never overflows).
constexpr int32_t gx_ticks_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t gx_ticks_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A 64-bit result of 32-bit sizes or positions brought back into the 32-bit
// range, saturating, so that sums and differences of them stay defined.
constexpr int32_t gx_saturate_int32(int64_t v) {
    return v > std::numeric_limits<int32_t>::max()   ? std::numeric_limits<int32_t>::max()
           : v < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min()
                                                     : static_cast<int32_t>(v);
}

// Real division of two integers (the result is a double, never truncated).
constexpr double gx_real_div(double a, double b) { return a / b; }

// Saturating conversion of a double to int32: NaN gives 0.
inline int32_t gx_to_int32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
inline int32_t gx_floor_int32(double v) { return gx_to_int32(std::floor(v)); }
inline int32_t gx_ceiling_int32(double v) { return gx_to_int32(std::ceil(v)); }
// Rounding to the nearest integer, halves away from zero.
inline int32_t gx_round_int32(double v) { return gx_to_int32(std::round(v)); }

// "%.17g" in the C locale: 1 -> "1", 0.1 -> "0.10000000000000001", inf -> "inf".
std::string gx_out_double(double v);

// "True" / "False".
inline const char* gx_out_boolean(bool b) { return b ? "True" : "False"; }

// The local date and time of day, with milliseconds.
struct GX_LOCAL_TIME {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};
GX_LOCAL_TIME gx_local_time_now();

// True when the path names an existing regular file.
bool gx_is_plain_file(const std::string& path);

// Reads a whole file that the engine opens by name (pictures, fonts,
// animation files). Only a regular file is read: a directory, pipe or device
// is refused without being read, so that a pipe cannot block the program.
enum class GX_FILE_STATUS { read, missing, not_plain_file, unreadable };
GX_FILE_STATUS gx_read_plain_file(const std::string& path, std::string& content);

// Appends text to a file, opening and closing it; false when it cannot be opened.
bool gx_append_to_file(const std::string& path, const std::string& text);
