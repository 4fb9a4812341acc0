// gx_matrix44.h: GX_MATRIX44, a 4 x 4 matrix of doubles, stored column-major:
// the element in row i, column j (both 1 to 4) lies at (i - 1) + 4 * (j - 1)
// of area. A value class (copied with its 16 elements); GX_MATRIX44_REF is
// the shared form.
//
// A new matrix is the identity; make() clears it to zeros. Indices outside
// 1 to 4 are an error through the error handler, never a stray read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class GX_MATRIX44 {
public:
    GX_MATRIX44() { make_identity(); }

    void make() { area_.fill(0.0); }
    void make_identity() { make_diagonal(1.0); }
    void make_diagonal(double value) {
        make();
        for (int k = 0; k < 4; ++k) area_[k * 5] = value;
    }

    double item(int32_t i, int32_t j) const { return area_[index(i, j, "GX_MATRIX44.item")]; }
    void put(double value, int32_t i, int32_t j) { area_[index(i, j, "GX_MATRIX44.put")] = value; }

    const std::array<double, 16>& area() const { return area_; }

    // The 16 elements pairwise with IEEE ==: NaN never equal, -0 equals 0.
    bool is_equal(const GX_MATRIX44& other) const;
    friend bool operator==(const GX_MATRIX44& a, const GX_MATRIX44& b) { return a.is_equal(b); }
    void copy(const GX_MATRIX44& other) { area_ = other.area_; }

    // Four lines "! a \t b \t c \t d !\n", numbers in "%.17g".
    std::string out() const;

private:
    static int32_t index(int32_t i, int32_t j, const char* section) {
        if (i < 1 || i > 4 || j < 1 || j > 4) index_error(section);
        return (i - 1) + 4 * (j - 1);
    }
    [[noreturn]] static void index_error(const char* section);

    std::array<double, 16> area_{};
};

using GX_MATRIX44_REF = std::shared_ptr<GX_MATRIX44>;
