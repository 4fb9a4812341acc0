// gx_vector_2d.h: GX_VECTOR_2D, the engine's 2-D point and vector in doubles,
// and GX_DIRECTION_2D, a direction kept at length 1.
//
// Representation: both are plain copyable classes of two doubles (no heap, no
// virtual calls). Where an object holds a vector that others may still change
// (a rectangle's corners, a circle's centre, a figure's points), it holds a
// std::shared_ptr<GX_VECTOR_2D>; gx_new_vector_2d makes one. Whoever must not
// see later changes keeps a copy.
//
// Operations that change the receiver (add, translate, scale, rotate ...)
// return nothing; the others (plus, minus, rotated ...) return a new vector
// and leave both operands alone.
//
// All rotations use the engine's own sine and cosine, which reduce the angle
// first, so that a quarter turn of (1, 0) is exactly (0, 1).
#pragma once

#include <cmath>
#include <memory>
#include <string>

class GX_VECTOR_2D {
public:
    // The angle constants of the engine's sine, as the nearest doubles.
    static constexpr double pi_quarter = 0.7853981633974483;
    static constexpr double pi_half = 1.5707963267948966;
    static constexpr double pi = 3.141592653589793;
    static constexpr double pi_three_halves = 4.71238898038469;
    static constexpr double two_pi = 6.283185307179586;

    constexpr GX_VECTOR_2D() = default;  // (0, 0)
    constexpr GX_VECTOR_2D(double x, double y) : x_(x), y_(y) {}  // make

    constexpr double x() const { return x_; }
    constexpr double y() const { return y_; }

    // In place.
    void make(double x, double y) { x_ = x; y_ = y; }
    void set_x(double value) { x_ = value; }
    void set_y(double value) { y_ = value; }
    void copy(const GX_VECTOR_2D& other) { x_ = other.x_; y_ = other.y_; }
    void add(const GX_VECTOR_2D& other) { x_ += other.x_; y_ += other.y_; }
    void translate(const GX_VECTOR_2D& other) { add(other); }
    void scale(double factor) { x_ *= factor; y_ *= factor; }
    void scale_x_y(double factor_x, double factor_y) { x_ *= factor_x; y_ *= factor_y; }
    void rotate(double angle);  // radians
    void rotate_quarter_turn() {
        const double old_x = x_;
        x_ = -y_;
        y_ = old_x;
    }
    // Scales to the given length; a zero vector has no direction to keep and
    // stays (0, 0).
    void set_length(double length);

    // New vectors.
    GX_VECTOR_2D plus(const GX_VECTOR_2D& other) const { return {x_ + other.x_, y_ + other.y_}; }
    GX_VECTOR_2D minus(const GX_VECTOR_2D& other) const { return {x_ - other.x_, y_ - other.y_}; }
    GX_VECTOR_2D times(double factor) const { return {x_ * factor, y_ * factor}; }
    // A zero divisor gives infinite or NaN coordinates (IEEE).
    GX_VECTOR_2D divided_by(double divisor) const { return {x_ / divisor, y_ / divisor}; }
    GX_VECTOR_2D opposite() const { return {-x_, -y_}; }
    GX_VECTOR_2D rotated(double angle) const;

    double length() const { return std::sqrt(std::pow(x_, 2) + std::pow(y_, 2)); }
    double distance(const GX_VECTOR_2D& other) const {
        return std::sqrt(std::pow(other.x_ - x_, 2) + std::pow(other.y_ - y_, 2));
    }

    // Where the line through this point along `direction` meets the line
    // through `other_point` along `other_direction`. Parallel directions
    // divide by zero and give infinite or NaN coordinates.
    GX_VECTOR_2D line_intersection(const GX_VECTOR_2D& direction, const GX_VECTOR_2D& other_point,
                                   const GX_VECTOR_2D& other_direction) const;

    // Sine and cosine with range reduction into [0, 2pi]. A non-finite angle
    // gives NaN.
    static double sine(double angle);
    static double cosine(double angle) { return sine(pi_half - angle); }

    // "(x = 1, y = 0.5)", numbers in "%.17g".
    std::string out() const;

private:
    double x_ = 0.0;
    double y_ = 0.0;
};

// A new shared vector, for holders that keep the very object.
inline std::shared_ptr<GX_VECTOR_2D> gx_new_vector_2d(double x, double y) {
    return std::make_shared<GX_VECTOR_2D>(x, y);
}
inline std::shared_ptr<GX_VECTOR_2D> gx_new_vector_2d(const GX_VECTOR_2D& v) {
    return std::make_shared<GX_VECTOR_2D>(v);
}

class GX_DIRECTION_2D {
public:
    GX_DIRECTION_2D() = default;  // make_default: (1, 0)
    GX_DIRECTION_2D(double x, double y) { set_normalized(x, y); }  // make

    double x() const { return x_; }
    double y() const { return y_; }

    // Stores (x, y) / length; (0, 0) becomes (1, 0).
    void set_normalized(double x, double y);

    // Radians in (0, 2pi]: (1, 0) is 2pi, (0, 1) pi/2, (-1, 0) pi, (0, -1) 3pi/2.
    double angle() const;

    // The angle and " rad": "1.5707963267948966 rad".
    std::string out() const;

private:
    double x_ = 1.0;
    double y_ = 0.0;
};
