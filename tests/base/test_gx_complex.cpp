/*
 * Checks GX_COMPLEX::out: "(re + imi)" with the imaginary sign kept, 17 significant digits, and -0
 * and inf printed as such.
 */
#include "engine/base/gx_complex.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Complex, TextKeepsTheSignOfTheImaginaryPart) {
    const struct {
        GX_COMPLEX c;
        const char* expected;
    } cases[] = {
        {{}, "(0 + 0i)"},
        {{1.5, -2}, "(1.5 + -2i)"},
        {{-0.0, 0.1}, "(-0 + 0.10000000000000001i)"},
        {{std::numeric_limits<double>::infinity(), 2.0 / 3}, "(inf + 0.66666666666666663i)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.c.out(), c.expected);
}

}  // namespace
