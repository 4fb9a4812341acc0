// gx_quaternion.h: GX_QUATERNION, a quaternion of a scalar part w and an
// embedded vector part v. A value class; GX_QUATERNION_REF is the shared form.
// A new quaternion is the identity rotation: v = (0, 0, 0), w = 1.
#pragma once

#include <memory>
#include <string>

#include "engine/base/gx_vector_value.h"

struct GX_QUATERNION {
    double w = 1.0;
    GX_VECTOR3D v;

    // "[ x , y , z , w ]": the vector part first, numbers in "%.17g".
    std::string out() const;
};

using GX_QUATERNION_REF = std::shared_ptr<GX_QUATERNION>;
