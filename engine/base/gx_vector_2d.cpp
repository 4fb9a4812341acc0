#include "engine/base/gx_vector_2d.h"

#include <limits>

#include "engine/base/gx_support.h"

namespace {
// Beyond this size the step-by-step reduction would take too long (and from
// about 2^53 on it would never end): fmod brings the angle into range first.
constexpr double reduce_with_fmod_beyond = 1.0e6;
}  // namespace

double GX_VECTOR_2D::sine(double angle) {
    if (!std::isfinite(angle)) return std::numeric_limits<double>::quiet_NaN();
    double a = angle;
    if (std::fabs(a) > reduce_with_fmod_beyond) a = std::fmod(a, two_pi);
    // 0 and 2pi themselves stay: sine (2pi) is -sine (0) = -0.
    while (a < 0.0 || a > two_pi) {
        if (a < 0.0) {
            a += two_pi;
        } else {
            a -= two_pi;
        }
    }
    if (a <= pi_quarter) return std::sin(a);
    if (a <= pi_half) return std::cos(pi_half - a);
    if (a <= pi) return sine(pi - a);
    if (a <= pi_three_halves) return -sine(a - pi);
    return -sine(two_pi - a);
}

void GX_VECTOR_2D::rotate(double angle) {
    const double s = sine(angle);
    const double c = cosine(angle);
    const double old_x = x_;
    x_ = old_x * c - y_ * s;
    y_ = y_ * c + old_x * s;
}

GX_VECTOR_2D GX_VECTOR_2D::rotated(double angle) const {
    GX_VECTOR_2D result(*this);
    result.rotate(angle);
    return result;
}

void GX_VECTOR_2D::set_length(double length) {
    const double current = this->length();
    if (current == 0.0) return;
    scale(length / current);
}

GX_VECTOR_2D GX_VECTOR_2D::line_intersection(const GX_VECTOR_2D& d, const GX_VECTOR_2D& p,
                                             const GX_VECTOR_2D& e) const {
    const double t = ((y_ - p.y_) * e.x_ - (x_ - p.x_) * e.y_) / (e.y_ * d.x_ - e.x_ * d.y_);
    return {x_ + t * d.x_, y_ + t * d.y_};
}

std::string GX_VECTOR_2D::out() const {
    return "(x = " + gx_out_double(x_) + ", y = " + gx_out_double(y_) + ")";
}

void GX_DIRECTION_2D::set_normalized(double x, double y) {
    if (x == 0.0 && y == 0.0) {
        x_ = 1.0;
        y_ = 0.0;
        return;
    }
    double l = std::sqrt(x * x + y * y);
    // The squares under- or overflow for very small or very large vectors,
    // which would give inf or 0 coordinates; hypot scales first.
    if ((l == 0.0 || std::isinf(l)) && std::isfinite(x) && std::isfinite(y)) l = std::hypot(x, y);
    x_ = x / l;
    y_ = y / l;
}

double GX_DIRECTION_2D::angle() const {
    if (x_ == 0.0) return y_ < 0.0 ? GX_VECTOR_2D::pi_three_halves : GX_VECTOR_2D::pi_half;
    if (x_ < 0.0) return GX_VECTOR_2D::pi - std::atan(-y_ / x_);
    if (y_ > 0.0) return std::atan(y_ / x_);
    return GX_VECTOR_2D::two_pi - std::atan(-y_ / x_);
}

std::string GX_DIRECTION_2D::out() const { return gx_out_double(angle()) + " rad"; }
