// gx_circle.h: GX_CIRCLE, a closed figure given by a centre and a radius and
// drawn as a regular polygon approximating it.
//
// The centre is held, not copied: set_x_y moves the caller's vector. The
// approximating polygon is owned by the circle and rebuilt by update_polygon;
// it draws with the circle's own colour objects. The figure's points are the
// polygon's vertices.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/gx_figure.h"
#include "engine/graphics/gx_polygon.h"

class GX_CIRCLE : public GX_CLOSED_FIGURE {
public:
    // make: 60 vertices, filled white, no outline.
    GX_CIRCLE(std::shared_ptr<GX_VECTOR_2D> center, double radius);

    const std::shared_ptr<GX_VECTOR_2D>& center_point() const { return center_; }
    double radius() const { return radius_; }
    const std::shared_ptr<GX_POLYGON>& approximating_polygon() const { return approximating_polygon_; }
    int32_t number_of_polygon_points() const { return number_of_polygon_points_; }
    int32_t max_number_of_polygon_points() const { return max_number_of_polygon_points_; }
    bool is_approximated_adaptively() const { return is_approximated_adaptively_; }
    // When set, draw picks the number of vertices from the radius in pixels.
    void set_approximated_adaptively(bool flag) { is_approximated_adaptively_ = flag; }

    // Computed from the current centre and line width.
    int32_t width() const override;
    int32_t height() const override;
    void update_bounds() override;
    // A new polygon of number_of_polygon_points vertices, the first straight
    // below the centre.
    void update_polygon();
    // Moves the centre by the change of position and rebuilds the polygon.
    void set_x_y(int32_t x, int32_t y) override;
    void draw(GX_SURFACE& surface) override;
    // Strictly within radius + half the line width, and when not filled also
    // strictly beyond radius - half the line width.
    bool is_hit_at(const GX_VECTOR_2D& p) const;
    // A hit marks the event caught (and publishes it, once the channels exist).
    void handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) override;

private:
    std::shared_ptr<GX_VECTOR_2D> center_;
    double radius_ = 0.0;
    std::shared_ptr<GX_POLYGON> approximating_polygon_;
    int32_t number_of_polygon_points_ = 60;
    int32_t max_number_of_polygon_points_ = 256;
    bool is_approximated_adaptively_ = false;
};
