// gx_vector_value.h: the by-value vectors of one to four components over
// 32-bit integers (I), 32-bit floats (F) and doubles (D): GX_VECTOR1I ...
// GX_VECTOR4D, and their shared forms GX_VECTOR1I_REF ... GX_VECTOR4D_REF.
//
// Plain data: components x, y, z, w (as many as the dimension has), all 0 by
// default, copied component by component, no arithmetic and no text form.
// Equality compares components with the element type's ==, so for floats a
// NaN is never equal and 0 equals -0 (never compare these bytewise).
//
// GX_VECTOR2D here is not GX_VECTOR_2D (gx_vector_2d.h), the engine's 2-D
// point type with arithmetic.
//
// The generic levels GX_ABSTRACT_VECTOR<T> and GX_ABSTRACT_VECTOR1<T> ...
// GX_ABSTRACT_VECTOR4<T> are templates; the named classes are their
// instantiations. The _REF forms are shared pointers to the value classes.
#pragma once

#include <cstdint>
#include <memory>

template <class T>
struct GX_ABSTRACT_VECTOR {
    using element_type = T;
};

template <class T>
struct GX_ABSTRACT_VECTOR1 : GX_ABSTRACT_VECTOR<T> {
    T x{};

    constexpr GX_ABSTRACT_VECTOR1() = default;
    constexpr explicit GX_ABSTRACT_VECTOR1(T x_value) : x(x_value) {}

    constexpr bool is_equal(const GX_ABSTRACT_VECTOR1& other) const { return x == other.x; }
    friend constexpr bool operator==(const GX_ABSTRACT_VECTOR1& a, const GX_ABSTRACT_VECTOR1& b) {
        return a.is_equal(b);
    }
};

template <class T>
struct GX_ABSTRACT_VECTOR2 : GX_ABSTRACT_VECTOR<T> {
    T x{};
    T y{};

    constexpr GX_ABSTRACT_VECTOR2() = default;
    constexpr GX_ABSTRACT_VECTOR2(T x_value, T y_value) : x(x_value), y(y_value) {}

    constexpr bool is_equal(const GX_ABSTRACT_VECTOR2& other) const { return x == other.x && y == other.y; }
    friend constexpr bool operator==(const GX_ABSTRACT_VECTOR2& a, const GX_ABSTRACT_VECTOR2& b) {
        return a.is_equal(b);
    }
};

template <class T>
struct GX_ABSTRACT_VECTOR3 : GX_ABSTRACT_VECTOR<T> {
    T x{};
    T y{};
    T z{};

    constexpr GX_ABSTRACT_VECTOR3() = default;
    constexpr GX_ABSTRACT_VECTOR3(T x_value, T y_value, T z_value) : x(x_value), y(y_value), z(z_value) {}

    constexpr bool is_equal(const GX_ABSTRACT_VECTOR3& other) const {
        return x == other.x && y == other.y && z == other.z;
    }
    friend constexpr bool operator==(const GX_ABSTRACT_VECTOR3& a, const GX_ABSTRACT_VECTOR3& b) {
        return a.is_equal(b);
    }
};

template <class T>
struct GX_ABSTRACT_VECTOR4 : GX_ABSTRACT_VECTOR<T> {
    T x{};
    T y{};
    T z{};
    T w{};

    constexpr GX_ABSTRACT_VECTOR4() = default;
    constexpr GX_ABSTRACT_VECTOR4(T x_value, T y_value, T z_value, T w_value)
        : x(x_value), y(y_value), z(z_value), w(w_value) {}

    constexpr bool is_equal(const GX_ABSTRACT_VECTOR4& other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }
    friend constexpr bool operator==(const GX_ABSTRACT_VECTOR4& a, const GX_ABSTRACT_VECTOR4& b) {
        return a.is_equal(b);
    }
};

using GX_VECTOR1I = GX_ABSTRACT_VECTOR1<int32_t>;
using GX_VECTOR1F = GX_ABSTRACT_VECTOR1<float>;
using GX_VECTOR1D = GX_ABSTRACT_VECTOR1<double>;
using GX_VECTOR2I = GX_ABSTRACT_VECTOR2<int32_t>;
using GX_VECTOR2F = GX_ABSTRACT_VECTOR2<float>;
using GX_VECTOR2D = GX_ABSTRACT_VECTOR2<double>;
using GX_VECTOR3I = GX_ABSTRACT_VECTOR3<int32_t>;
using GX_VECTOR3F = GX_ABSTRACT_VECTOR3<float>;
using GX_VECTOR3D = GX_ABSTRACT_VECTOR3<double>;
using GX_VECTOR4I = GX_ABSTRACT_VECTOR4<int32_t>;
using GX_VECTOR4F = GX_ABSTRACT_VECTOR4<float>;
using GX_VECTOR4D = GX_ABSTRACT_VECTOR4<double>;

using GX_VECTOR1I_REF = std::shared_ptr<GX_VECTOR1I>;
using GX_VECTOR1F_REF = std::shared_ptr<GX_VECTOR1F>;
using GX_VECTOR1D_REF = std::shared_ptr<GX_VECTOR1D>;
using GX_VECTOR2I_REF = std::shared_ptr<GX_VECTOR2I>;
using GX_VECTOR2F_REF = std::shared_ptr<GX_VECTOR2F>;
using GX_VECTOR2D_REF = std::shared_ptr<GX_VECTOR2D>;
using GX_VECTOR3I_REF = std::shared_ptr<GX_VECTOR3I>;
using GX_VECTOR3F_REF = std::shared_ptr<GX_VECTOR3F>;
using GX_VECTOR3D_REF = std::shared_ptr<GX_VECTOR3D>;
using GX_VECTOR4I_REF = std::shared_ptr<GX_VECTOR4I>;
using GX_VECTOR4F_REF = std::shared_ptr<GX_VECTOR4F>;
using GX_VECTOR4D_REF = std::shared_ptr<GX_VECTOR4D>;
