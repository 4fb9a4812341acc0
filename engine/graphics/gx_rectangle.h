// gx_rectangle.h: GX_RECTANGLE, the engine's axis-aligned rectangle given by
// two opposite corners in drawing coordinates (any order).
//
// Ownership: the corners are held, not copied (std::shared_ptr<GX_VECTOR_2D>):
// whoever handed them in may change them later. The integer position x, y is
// cached by update_bounds and refreshed only by make, make_from_points,
// set_size, move_by and set_line_width; width and height are computed on
// demand from the corners and that cached position, so they go stale if the
// corners are changed from outside without update_points.
//
// The line width (0 for a new rectangle) widens the integer extent by half of
// it on every side. A rectangle is also a closed figure and a drawable: its
// colours, line width, points, position and visibility are the figure's
// (gx_figure.h); its drawing is in gx_rectangle_figure.cpp.
//
// A rectangle is an object with identity (held by surfaces, containers and
// collidables), so it is not copyable; gx_new_rectangle makes a shared one
// and intersection returns one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/gx_figure.h"
#include "engine/base/gx_vector_2d.h"

class GX_RECTANGLE : public GX_CLOSED_FIGURE {
public:
    GX_RECTANGLE() : GX_RECTANGLE(0.0, 0.0, 0.0, 0.0) {}
    GX_RECTANGLE(double x1, double y1, double x2, double y2);  // make
    GX_RECTANGLE(std::shared_ptr<GX_VECTOR_2D> point_a, std::shared_ptr<GX_VECTOR_2D> point_b);  // make_from_points
    GX_RECTANGLE(const GX_RECTANGLE&) = delete;
    GX_RECTANGLE& operator=(const GX_RECTANGLE&) = delete;

    // Creation again on an existing rectangle: new corners, sharp corners,
    // visible; the line width stays.
    void make(double x1, double y1, double x2, double y2);
    void make_from_points(std::shared_ptr<GX_VECTOR_2D> point_a, std::shared_ptr<GX_VECTOR_2D> point_b);

    const std::shared_ptr<GX_VECTOR_2D>& point_a() const { return point_a_; }
    const std::shared_ptr<GX_VECTOR_2D>& point_b() const { return point_b_; }

    double rounded_corner_radius() const { return rounded_corner_radius_; }
    void set_rounded_corner_radius(double radius) { rounded_corner_radius_ = radius; }

    double min_x() const { return point_a_->x() < point_b_->x() ? point_a_->x() : point_b_->x(); }
    double max_x() const { return point_a_->x() > point_b_->x() ? point_a_->x() : point_b_->x(); }
    double min_y() const { return point_a_->y() < point_b_->y() ? point_a_->y() : point_b_->y(); }
    double max_y() const { return point_a_->y() > point_b_->y() ? point_a_->y() : point_b_->y(); }
    double real_width() const;
    double real_height() const;
    GX_VECTOR_2D top_left() const { return {min_x(), min_y()}; }
    GX_VECTOR_2D bottom_right() const { return {max_x(), max_y()}; }
    GX_VECTOR_2D center() const;

    // The integer extent: x, y as cached by update_bounds; width and height
    // reach to ceiling (max + line_width / 2).
    int32_t width() const override;
    int32_t height() const override;
    double area() const { return static_cast<double>(width()) * static_cast<double>(height()); }

    // Edges included.
    bool has_point(const GX_VECTOR_2D& v) const {
        return min_x() <= v.x() && v.x() <= max_x() && min_y() <= v.y() && v.y() <= max_y();
    }
    // Rectangles that only touch at an edge or a corner intersect.
    bool intersects(const GX_RECTANGLE& other) const;
    // Never of negative size: disjoint rectangles give one of zero width or
    // height at the left or top edge of the overlap.
    std::shared_ptr<GX_RECTANGLE> intersection(const GX_RECTANGLE& other) const;

    // Keeps the top-left corner; both corners change in place.
    void set_size(double width, double height);
    // Both corners translated in place.
    void move_by(const GX_VECTOR_2D& offset);

    void update_bounds() override;
    void update_points();

    // The 12 points of the outline with rounded corners, the radius limited
    // to half the shorter side.
    std::vector<GX_VECTOR_2D> rounded_outline() const;
    // Filled and then outlined, in the figure's colours; leaves the surface's
    // drawing colour and line width set.
    void draw(GX_SURFACE& surface) override;

    // "(X1: 10, Y1: 10, X2: 20, Y2: 20)", numbers in "%.17g".
    std::string out() const;

private:
    std::shared_ptr<GX_VECTOR_2D> point_a_;
    std::shared_ptr<GX_VECTOR_2D> point_b_;
    double rounded_corner_radius_ = 0.0;
};

inline std::shared_ptr<GX_RECTANGLE> gx_new_rectangle(double x1, double y1, double x2, double y2) {
    return std::make_shared<GX_RECTANGLE>(x1, y1, x2, y2);
}
inline std::shared_ptr<GX_RECTANGLE> gx_new_rectangle_from_points(std::shared_ptr<GX_VECTOR_2D> point_a,
                                                                  std::shared_ptr<GX_VECTOR_2D> point_b) {
    return std::make_shared<GX_RECTANGLE>(std::move(point_a), std::move(point_b));
}
