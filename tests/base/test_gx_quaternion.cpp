/*
 * Tests that a new GX_QUATERNION is the identity rotation (w 1, zero vector) and that out() lists
 * x, y and z before w.
 */
#include "engine/base/gx_quaternion.h"

#include <gtest/gtest.h>

namespace {

TEST(Quaternion, NewIsTheIdentityRotation) {
    const GX_QUATERNION q;
    EXPECT_EQ(q.w, 1.0);
    EXPECT_TRUE(q.v.is_equal(GX_VECTOR3D()));
    EXPECT_EQ(q.out(), "[ 0 , 0 , 0 , 1 ]");
}

TEST(Quaternion, TextWritesTheVectorPartFirst) {
    GX_QUATERNION q;
    q.v = GX_VECTOR3D(0.5, -2, 0.1);
    q.w = -0.0;
    // A w of -0.0 prints as "-0", and 0.1 prints at full round-trip precision.
    EXPECT_EQ(q.out(), "[ 0.5 , -2 , 0.10000000000000001 , -0 ]");
}

}  // namespace
