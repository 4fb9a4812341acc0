/*
 * Renders a complex number as text, both parts through gx_out_double.
 */
#include "engine/base/gx_complex.h"

#include "engine/base/gx_support.h"

std::string GX_COMPLEX::out() const { return "(" + gx_out_double(real) + " + " + gx_out_double(imaginary) + "i)"; }
