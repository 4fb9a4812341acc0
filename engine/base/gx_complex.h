// gx_complex.h: GX_COMPLEX, a complex number of two doubles (0 + 0i by
// default), with its text form "(1.5 + -2i)". A value class.
#pragma once

#include <string>

struct GX_COMPLEX {
    double real = 0.0;
    double imaginary = 0.0;

    // "(" real " + " imaginary "i)", numbers in "%.17g".
    std::string out() const;
};
