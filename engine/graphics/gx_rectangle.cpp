#include "engine/graphics/gx_rectangle.h"

#include <algorithm>
#include <cmath>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"

GX_RECTANGLE::GX_RECTANGLE(double x1, double y1, double x2, double y2) { make(x1, y1, x2, y2); }

GX_RECTANGLE::GX_RECTANGLE(std::shared_ptr<GX_VECTOR_2D> point_a, std::shared_ptr<GX_VECTOR_2D> point_b) {
    make_from_points(std::move(point_a), std::move(point_b));
}

void GX_RECTANGLE::make(double x1, double y1, double x2, double y2) {
    make_from_points(gx_new_vector_2d(x1, y1), gx_new_vector_2d(x2, y2));
}

void GX_RECTANGLE::make_from_points(std::shared_ptr<GX_VECTOR_2D> point_a, std::shared_ptr<GX_VECTOR_2D> point_b) {
    // Without both corners the rectangle has no geometry at all.
    if (!point_a || !point_b) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_RECTANGLE.make_from_points"});
    }
    // Only the first creation makes the channels; a later one keeps them
    // and their subscribers.
    if (!events_initialized()) initialize_events();
    rounded_corner_radius_ = 0.0;
    point_a_ = std::move(point_a);
    point_b_ = std::move(point_b);
    update_points();
    set_visibility(true);
}

double GX_RECTANGLE::real_width() const { return std::fabs(point_a_->x() - point_b_->x()); }
double GX_RECTANGLE::real_height() const { return std::fabs(point_a_->y() - point_b_->y()); }

GX_VECTOR_2D GX_RECTANGLE::center() const {
    return {(point_a_->x() + point_b_->x()) / 2.0, (point_a_->y() + point_b_->y()) / 2.0};
}

// Subtracted in doubles and converted once, so that huge or non-finite
// corners saturate instead of overflowing an int.
int32_t GX_RECTANGLE::width() const {
    return gx_to_int32(static_cast<double>(gx_ceiling_int32(max_x() + line_width_ / 2.0)) - x_);
}
int32_t GX_RECTANGLE::height() const {
    return gx_to_int32(static_cast<double>(gx_ceiling_int32(max_y() + line_width_ / 2.0)) - y_);
}

bool GX_RECTANGLE::intersects(const GX_RECTANGLE& other) const {
    return !(other.max_x() < min_x() || other.min_x() > max_x() || other.max_y() < min_y() ||
             other.min_y() > max_y());
}

std::shared_ptr<GX_RECTANGLE> GX_RECTANGLE::intersection(const GX_RECTANGLE& other) const {
    const double left = std::max(min_x(), other.min_x());
    const double top = std::max(min_y(), other.min_y());
    const double right = std::max(left, std::min(max_x(), other.max_x()));
    const double bottom = std::max(top, std::min(max_y(), other.max_y()));
    return gx_new_rectangle(left, top, right, bottom);
}

void GX_RECTANGLE::set_size(double width, double height) {
    const double left = min_x();
    const double top = min_y();
    point_a_->make(left, top);
    point_b_->make(left + width, top + height);
    update_points();
}

void GX_RECTANGLE::move_by(const GX_VECTOR_2D& offset) {
    // A copy: the offset may be one of the corners themselves.
    const GX_VECTOR_2D by = offset;
    point_a_->translate(by);
    // Both corners may be one shared vector; it moves once.
    if (point_b_ != point_a_) point_b_->translate(by);
    update_points();
}

void GX_RECTANGLE::update_bounds() {
    x_ = gx_floor_int32(min_x() - line_width_ / 2.0);
    y_ = gx_floor_int32(min_y() - line_width_ / 2.0);
}

void GX_RECTANGLE::update_points() {
    update_bounds();
    points_.assign({point_a_, point_b_});
}

std::string GX_RECTANGLE::out() const {
    return "(X1: " + gx_out_double(min_x()) + ", Y1: " + gx_out_double(min_y()) + ", X2: " + gx_out_double(max_x()) +
           ", Y2: " + gx_out_double(max_y()) + ")";
}
