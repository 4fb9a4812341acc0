/*
 * Prints a quaternion with its vector part before w, through gx_out_double.
 */
#include "engine/base/gx_quaternion.h"

#include "engine/base/gx_support.h"

std::string GX_QUATERNION::out() const {
    return "[ " + gx_out_double(v.x) + " , " + gx_out_double(v.y) + " , " + gx_out_double(v.z) + " , " +
           gx_out_double(w) + " ]";
}
