// gx_polygon_convex_collidable.h: GX_POLYGON_CONVEX_COLLIDABLE, a convex
// polygon collidable. The vertices are kept in plane coordinates in the order
// given (each joined to the next, the last to the first) and move with the
// centre. The centre is the caller's choice and need not be the centroid; the
// radius reaches the farthest vertex. Convexity is assumed, not checked.
#pragma once

#include <vector>

#include "engine/collision/gx_collidable.h"

class GX_POLYGON_CONVEX_COLLIDABLE : public GX_COLLIDABLE {
public:
    GX_POLYGON_CONVEX_COLLIDABLE(const GX_VECTOR_2D& c, const std::vector<GX_VECTOR_2D>& vertices);  // make

    bool collides_with(const GX_COLLIDABLE& other) const override;
    GX_CONTACT_LIST find_collision(const GX_COLLIDABLE& other) const override;
    // The farthest vertex.
    double max_distance_from(const GX_VECTOR_2D& point) const override;
    void set_center(const GX_VECTOR_2D& v) override;
    void move_by(double dx, double dy) override;
    std::unique_ptr<GX_COLLIDABLE> duplicate() const override;

    // Moves the centre to (x, y) and every vertex by the same amount.
    void set_center_coordinates(double x, double y);

    const std::vector<GX_VECTOR_2D>& vertex_list_absolute() const { return vertex_list_absolute_; }
    // The vertices relative to the centre at creation.
    const std::vector<GX_VECTOR_2D>& backup() const { return backup_; }

    void update_radius();

private:
    std::vector<GX_VECTOR_2D> vertex_list_absolute_;
    std::vector<GX_VECTOR_2D> backup_;
};
