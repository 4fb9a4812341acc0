/*
 * Keeps each shape's last move as the segment from last_center (time 0) to the current centre
 * (time 1) and answers collision questions along it. Every timing routine tests duplicates placed
 * at sample times, so the shapes being checked are never moved. collision_and_time bisects within
 * one move, and movement_collision_time samples ever finer times before it bisects.
 */
#include "engine/collision/gx_collidable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/gx_error_handler.h"

// Needs center_ already set, since it copies it into last_center_; the circumcircle colour stays
// null.
void GX_COLLIDABLE::make_collidable() {
    logger_ = GX_LOGGER();
    last_center_ = *center_;
    clipping_ = GX_VECTOR_2D(0.0, 0.0);
    zoom_factor_ = 1.0;
    color_ = gx_new_white_color();
}

void GX_COLLIDABLE::set_color(std::shared_ptr<GX_COLOR> c) {
    gx_require_object(c.get(), "GX_COLLIDABLE", "set_color", "colour");
    color_ = std::move(c);
}

void GX_COLLIDABLE::set_draw_circumcircle_color(std::shared_ptr<GX_COLOR> c) {
    gx_require_object(c.get(), "GX_COLLIDABLE", "set_draw_circumcircle_color", "colour");
    draw_circumcircle_color_ = std::move(c);
}

// Example: a centre of (1, 1) set to (4, 5) leaves last_center at (1, 1).
void GX_COLLIDABLE::set_center(const GX_VECTOR_2D& v) {
    last_center_ = *center_;
    center_ = std::make_shared<GX_VECTOR_2D>(v);
}

// Changes the held vector in place, so a caller sharing that vector sees the move too.
void GX_COLLIDABLE::move_by(double dx, double dy) {
    last_center_ = *center_;
    center_->set_x(center_->x() + dx);
    center_->set_y(center_->y() + dy);
}

// Linear interpolation: last (0, 0), centre (4, 2) and t 0.25 give (1, 0.5).
GX_VECTOR_2D GX_COLLIDABLE::position_at_time(double t) const {
    return {last_center_.x() + t * (center_->x() - last_center_.x()),
            last_center_.y() + t * (center_->y() - last_center_.y())};
}

bool GX_COLLIDABLE::collides_at_time(const GX_COLLIDABLE& other, double t) const {
    const auto d_other = other.duplicate();
    const auto d_self = duplicate();
    d_other->set_center(other.position_at_time(t));
    d_self->set_center(position_at_time(t));
    return d_other->collides_with(*d_self);
}

namespace {
// Puts a fresh duplicate of c where c stood at time t of its last move.
std::unique_ptr<GX_COLLIDABLE> duplicate_at_time(const GX_COLLIDABLE& c, double t) {
    // Shifting by (last - centre) * (1 - t) through move_by makes a composition's members follow.
    // For example, last (0, 0), centre (4, 0) and t 0.25 give a shift of (-3, 0), which puts the
    // centre at (1, 0).
    auto d = c.duplicate();
    const GX_VECTOR_2D back = c.last_center().minus(d->center()).times(1.0 - t);
    d->move_by(back.x(), back.y());
    return d;
}
}  // namespace

// Keeps t_high colliding and t_low not, halving the gap at each step. With depth 3 on [0, 1] and
// contact from 0.3 on, it tries 0.5, 0.25 and 0.375 and returns 0.375.
double GX_COLLIDABLE::bisect_collision_time(const GX_COLLIDABLE& other, int32_t depth, double t_low,
                                            double t_high) const {
    // Iterative form of the bisection; a depth below 0 counts as 0.
    for (; depth > 0; --depth) {
        const double mid = (t_low + t_high) * 0.5;
        const auto d_other = duplicate_at_time(other, mid);
        const auto d_self = duplicate_at_time(*this, mid);
        if (d_other->collides_with(*d_self)) {
            t_high = mid;
        } else {
            t_low = mid;
        }
    }
    return t_high;
}

GX_PAIR<bool, double> GX_COLLIDABLE::collision_and_time(const GX_COLLIDABLE& other, int32_t depth) const {
    if (depth <= 0) return {collides_with(other), 1.0};
    // When the shapes do not touch now, the answer is whether they touched at the start of the
    // move, at time 0.
    if (!collides_with(other)) return {collides_at_time(other, 0.0), 0.0};
    if (collides_at_time(other, 0.0)) return {true, 1.0};
    return {true, bisect_collision_time(other, depth, 0.0, 1.0)};
}

// Level 3 tries 1/8, 3/8, 5/8 and 7/8. The first hit is refined by max(levels, depth) - i
// bisection steps below it, so levels 2, depth 5 and a hit at 1/4 give 3 steps on [0, 0.25]. No
// hit, or levels 0, gives 0.
double GX_COLLIDABLE::movement_collision_time(const GX_COLLIDABLE& other, int32_t levels, int32_t depth) const {
    for (int32_t i = 1; i <= levels; ++i) {
        // Level i tries the odd multiples of 1/2^i: the times no earlier level tried.
        const double steps = std::ldexp(1.0, i);
        for (double k = 1.0; k < steps; k += 2.0) {
            const double t = k / steps;
            if (collides_at_time(other, t)) {
                const int32_t rest = std::max(levels, depth) - i;
                return rest <= 0 ? t : bisect_collision_time(other, rest, 0.0, t);
            }
        }
    }
    return 0.0;
}
