// gx_figure.cpp: the figure extent and moving a figure.
#include "engine/graphics/gx_figure.h"

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"
#include "engine/base/gx_color.h"
#include "engine/base/gx_vector_2d.h"

// The base constructor sets line_width_ to 1.0 first, and update_bounds is not called here, so the
// extent stays 0 by 0 until points are added.
GX_FIGURE::GX_FIGURE() : line_color_(gx_new_white_color()) { set_visibility(true); }

void GX_FIGURE::set_line_color(std::shared_ptr<GX_COLOR> color) {
    gx_require_object(color.get(), "GX_FIGURE", "set_line_color", "colour");
    line_color_ = std::move(color);
}

void GX_FIGURE::set_x_y(int32_t x, int32_t y) {
    // The shift is taken from the old x_ and y_ before they are overwritten, so every point moves
    // by the same amount; for example, x_ = 10 and set_x_y(15, y) moves each point by +5 in x, and
    // width and height do not change.
    const GX_VECTOR_2D by(static_cast<double>(x) - x_, static_cast<double>(y) - y_);
    for (const auto& p : points_) p->translate(by);
    x_ = x;
    y_ = y;
}

// Differences are taken in doubles and converted once, so that huge or
// non-finite points saturate instead of overflowing an int.
void GX_FIGURE::set_bounds_from(const GX_VECTOR_2D& p) {
    // h is half the line width, because the stroke reaches that far around the point; for example,
    // the point (3.2, 5) with width 1 gives x_ = floor(2.7) = 2 and width ceil(3.7) - 2 = 2.
    const double h = line_width_ / 2.0;
    x_ = gx_floor_int32(p.x() - h);
    y_ = gx_floor_int32(p.y() - h);
    internal_width_ = gx_to_int32(static_cast<double>(gx_ceiling_int32(p.x() + h)) - x_);
    internal_height_ = gx_to_int32(static_cast<double>(gx_ceiling_int32(p.y() + h)) - y_);
}

void GX_FIGURE::update_bounds() {
    if (points_.empty()) {
        internal_width_ = 0;
        internal_height_ = 0;
        return;
    }
    // The first point seeds the extent so that the old x_ and y_ play no part; the loop then grows
    // it, and revisiting the first point changes nothing.
    set_bounds_from(*points_.front());
    // By index: a point is never added here, but extend_bounds reads the list.
    for (std::size_t i = 0; i < points_.size(); ++i) extend_bounds(*points_[i]);
}

void GX_FIGURE::extend_bounds(const GX_VECTOR_2D& p) {
    // When p is the only point held, as just after extend_point appends the first point, the
    // extent is seeded from p instead of being grown from a stale box at the old position.
    if (points_.empty() || (points_.size() == 1 && points_.front().get() == &p)) {
        set_bounds_from(p);
        return;
    }
    const double h = line_width_ / 2.0;
    const int32_t left = gx_floor_int32(p.x() - h);
    const int32_t top = gx_floor_int32(p.y() - h);
    const int32_t right = gx_ceiling_int32(p.x() + h);
    const int32_t bottom = gx_ceiling_int32(p.y() + h);
    // Growing to the left keeps the right edge in place; for example, x_ = 10 with width 5 (right
    // edge 15) and left = 7 gives width 8 and x_ = 7.
    if (left < x_) {
        internal_width_ = gx_to_int32(static_cast<double>(internal_width_) + (static_cast<double>(x_) - left));
        x_ = left;
    }
    if (top < y_) {
        internal_height_ = gx_to_int32(static_cast<double>(internal_height_) + (static_cast<double>(y_) - top));
        y_ = top;
    }
    // This check uses x_ after any leftward move, so the right edge is compared with the box as it
    // now stands.
    if (static_cast<double>(x_) + width() < right) {
        internal_width_ = gx_to_int32(static_cast<double>(right) - x_);
    }
    if (static_cast<double>(y_) + height() < bottom) {
        internal_height_ = gx_to_int32(static_cast<double>(bottom) - y_);
    }
}

// The virtual base GX_FIGURE is built first with width 1.0, and this overwrites it, so closed
// figures start with no outline.
GX_CLOSED_FIGURE::GX_CLOSED_FIGURE() : fill_color_(gx_new_white_color()) { line_width_ = 0.0; }

void GX_CLOSED_FIGURE::set_fill_color(std::shared_ptr<GX_COLOR> color) {
    gx_require_object(color.get(), "GX_CLOSED_FIGURE", "set_fill_color", "colour");
    fill_color_ = std::move(color);
}
