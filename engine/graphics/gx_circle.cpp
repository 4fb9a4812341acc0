// gx_circle.cpp: circle extent, its approximating polygon and drawing.
#include "engine/graphics/gx_circle.h"

#include <algorithm>
#include <cmath>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"
#include "engine/graphics/gx_surface.h"
#include "engine/platform/gx_event.h"

GX_CIRCLE::GX_CIRCLE(std::shared_ptr<GX_VECTOR_2D> center, double radius)
    : center_(std::move(center)), radius_(radius) {
    // A circle without a centre has no geometry at all.
    if (!center_) error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_CIRCLE.make"});
    // Visibility is set before the geometry; update_polygon must run before update_bounds reads
    // nothing from it, but both depend on the centre checked above.
    set_visibility(true);
    update_polygon();
    update_bounds();
}

int32_t GX_CIRCLE::width() const {
    // The right edge is rounded up and the left corner x_ was rounded down, so the width covers
    // every partly touched pixel: centre x 10, radius 5, line width 2 gives ceil(16) - 4 = 12.
    return gx_to_int32(static_cast<double>(gx_ceiling_int32(center_->x() + radius_ + line_width_ / 2.0)) - x_);
}

int32_t GX_CIRCLE::height() const {
    return gx_to_int32(static_cast<double>(gx_ceiling_int32(center_->y() + radius_ + line_width_ / 2.0)) - y_);
}

void GX_CIRCLE::update_bounds() {
    const double h = line_width_ / 2.0;
    // The half line width widens the box on each side; with the numbers above, x_ = floor(10 - 1 -
    // 5) = 4.
    x_ = gx_floor_int32(center_->x() - h - radius_);
    y_ = gx_floor_int32(center_->y() - h - radius_);
    internal_width_ = gx_to_int32(static_cast<double>(gx_ceiling_int32(h + center_->x() + radius_)) - x_);
    internal_height_ = gx_to_int32(static_cast<double>(gx_ceiling_int32(h + center_->y() + radius_)) - y_);
}

void GX_CIRCLE::update_polygon() {
    const int32_t n = number_of_polygon_points_;
    const GX_VECTOR_2D v(0.0, radius_);
    // v is the first vertex's offset from the centre, and e is the edge from that vertex to the
    // next one, one n-th of a turn further.
    const GX_VECTOR_2D e = v.rotated(GX_VECTOR_2D::two_pi / n).minus(v);
    approximating_polygon_ = std::make_shared<GX_POLYGON>(n, center_->plus(v), e);
    // The figure's points are the polygon's own vertex list, so they change whenever the polygon
    // is rebuilt.
    points_ = approximating_polygon_->points();
}

void GX_CIRCLE::set_x_y(int32_t x, int32_t y) {
    // The offset uses the old x_ and y_, so they are updated only after the centre has moved; the
    // size stays the same.
    center_->translate(GX_VECTOR_2D(static_cast<double>(x) - x_, static_cast<double>(y) - y_));
    x_ = x;
    y_ = y;
    update_polygon();
}

void GX_CIRCLE::draw(GX_SURFACE& surface) {
    if (!is_visible()) return;
    if (is_approximated_adaptively_) {
        // The vertex count follows the radius in screen pixels: radius 20 at zoom 2 gives 40,
        // clamped to the range 8 to the maximum.
        const int32_t n = std::clamp(gx_floor_int32(radius_ * surface.zoom_scale()), 8, max_number_of_polygon_points_);
        number_of_polygon_points_ = n;
        const double corners = static_cast<double>(approximating_polygon_->points().size());
        // The polygon is rebuilt only when its vertex count differs by more than a quarter: 60
        // against a wanted 40 is 0.5, so it is rebuilt; 60 against 50 is 0.2, so it is kept.
        if (std::fabs(n - corners) / n > 0.25) update_polygon();
    }
    GX_POLYGON& polygon = *approximating_polygon_;
    // The style is copied on every draw, so changes made to the circle show without rebuilding the
    // polygon.
    polygon.set_fill_color(fill_color_);
    polygon.set_line_color(line_color_);
    polygon.set_line_width(line_width_);
    polygon.set_filled(is_filled_);
    surface.draw_object(polygon);
}

bool GX_CIRCLE::is_hit_at(const GX_VECTOR_2D& p) const {
    const double d = p.distance(*center_);
    const double h = line_width_ / 2.0;
    // With radius 10 and line width 2, an unfilled circle is hit only for distances strictly
    // between 9 and 11.
    return d < radius_ + h && (is_filled_ || d > radius_ - h);
}

void GX_CIRCLE::handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    if (is_hit_at(*event->proportional_position())) {
        publish_mouse_event(event);
        event->set_caught(true);
    }
}
