/*
 * Typed gtest suites check that each of the twelve listed GX_VECTOR types defaults to zero, copies
 * by value and compares equal only when every component does. Requires-expressions let the helpers
 * touch only the components a type has. A second suite checks the IEEE equality rules for the
 * float and double types. Single tests cover the integer range and the shared _REF form.
 */
#include "engine/base/gx_vector_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every member of the family: zero by default, copied by value, equal
// component by component.
template <class V>
class VectorValue : public ::testing::Test {};
using all_vectors = ::testing::Types<GX_VECTOR1I, GX_VECTOR1F, GX_VECTOR1D, GX_VECTOR2I, GX_VECTOR2F, GX_VECTOR2D,
                                     GX_VECTOR3I, GX_VECTOR3F, GX_VECTOR3D, GX_VECTOR4I, GX_VECTOR4F, GX_VECTOR4D>;
TYPED_TEST_SUITE(VectorValue, all_vectors);

// Sets every component the vector has, through the component name.
template <class V>
void set_all(V& v, typename V::element_type value) {
    // x exists in every listed type. The requires checks compile the other assignments only where
    // the member exists, so one helper serves one- to four-component types.
    v.x = value;
    if constexpr (requires { v.y; }) v.y = value;
    if constexpr (requires { v.z; }) v.z = value;
    if constexpr (requires { v.w; }) v.w = value;
}

// Picks the highest component present, w before z before y before x, so the tests can reach the
// last member whatever the vector's size.
template <class V>
typename V::element_type last_component(const V& v) {
    if constexpr (requires { v.w; }) return v.w;
    else if constexpr (requires { v.z; }) return v.z;
    else if constexpr (requires { v.y; }) return v.y;
    else return v.x;
}

template <class V>
void set_last(V& v, typename V::element_type value) {
    if constexpr (requires { v.w; }) v.w = value;
    else if constexpr (requires { v.z; }) v.z = value;
    else if constexpr (requires { v.y; }) v.y = value;
    else v.x = value;
}

TYPED_TEST(VectorValue, DefaultIsZeroInEveryComponent) {
    TypeParam zero;
    TypeParam expected;
    set_all(expected, 0);
    EXPECT_TRUE(zero.is_equal(expected));
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(last_component(zero), 0);
}

TYPED_TEST(VectorValue, CopiesAreIndependent) {
    TypeParam a;
    set_all(a, 3);
    TypeParam b = a;
    EXPECT_TRUE(b.is_equal(a));
    set_last(b, 7);
    EXPECT_EQ(last_component(a), 3);
    EXPECT_FALSE(b.is_equal(a));
    EXPECT_FALSE(a == b);
}

TYPED_TEST(VectorValue, EveryComponentTakesPartInEquality) {
    TypeParam a;
    set_all(a, 1);
    // Four slots are tried for every type, and continue skips any slot the type lacks, so a
    // one-component vector is checked on x alone. is_equal must report the difference in both
    // directions.
    for (int component = 0; component < 4; ++component) {
        TypeParam b = a;
        switch (component) {
            case 0: b.x = 2; break;
            case 1: if constexpr (requires { b.y; }) b.y = 2; else continue; break;
            case 2: if constexpr (requires { b.z; }) b.z = 2; else continue; break;
            case 3: if constexpr (requires { b.w; }) b.w = 2; else continue; break;
        }
        EXPECT_FALSE(a.is_equal(b)) << "component " << component;
        EXPECT_FALSE(b.is_equal(a)) << "component " << component;
    }
}

template <class V>
class FloatVectorValue : public ::testing::Test {};
using float_vectors = ::testing::Types<GX_VECTOR1F, GX_VECTOR1D, GX_VECTOR2F, GX_VECTOR2D, GX_VECTOR3F, GX_VECTOR3D,
                                       GX_VECTOR4F, GX_VECTOR4D>;
TYPED_TEST_SUITE(FloatVectorValue, float_vectors);

// The last component carries each case while the others stay 1. -0 equals 0 and inf equals inf,
// but NaN is unequal even to itself, and the next value above 1 is already unequal, so no
// tolerance is applied.
TYPED_TEST(FloatVectorValue, EqualityIsIeee) {
    using T = typename TypeParam::element_type;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const T inf = std::numeric_limits<T>::infinity();
    const struct {
        const char* name;
        T a_last, b_last;
        bool equal;
    } cases[] = {
        {"zero and negative zero", 0, -T(0), true},
        {"NaN and NaN", nan, nan, false},
        {"NaN and zero", nan, 0, false},
        {"infinities", inf, inf, true},
        {"opposite infinities", inf, -inf, false},
        {"nearest neighbours", 1, std::nextafter(T(1), T(2)), false},
    };
    for (const auto& c : cases) {
        TypeParam a;
        TypeParam b;
        set_all(a, 1);
        set_all(b, 1);
        set_last(a, c.a_last);
        set_last(b, c.b_last);
        EXPECT_EQ(a.is_equal(b), c.equal) << c.name;
        EXPECT_EQ(a == b, c.equal) << c.name;
    }
}

TEST(VectorValue, ThreeFloatsWithNegativeZeroAreEqual) {
    EXPECT_TRUE(GX_VECTOR3F(0.0f, 1.0f, 2.0f).is_equal(GX_VECTOR3F(-0.0f, 1.0f, 2.0f)));
}

// INT32_MIN and INT32_MAX must survive construction and comparison unchanged.
TEST(VectorValue, IntegerComponentsKeepTheirRange) {
    const GX_VECTOR2I a(INT32_MIN, INT32_MAX);
    EXPECT_EQ(a.x, INT32_MIN);
    EXPECT_EQ(a.y, INT32_MAX);
    EXPECT_TRUE(a.is_equal(GX_VECTOR2I(INT32_MIN, INT32_MAX)));
}

// The _REF alias takes a std::make_shared result, and a second copy sees the write, so both hold
// one object.
TEST(VectorValue, SharedFormIsHeldByReference) {
    GX_VECTOR2I_REF held = std::make_shared<GX_VECTOR2I>(1, 2);
    GX_VECTOR2I_REF other_holder = held;
    held->x = 9;
    EXPECT_EQ(other_holder->x, 9);
}

}  // namespace
