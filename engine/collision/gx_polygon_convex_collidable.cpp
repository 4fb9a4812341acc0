/*
 * Implements a convex polygon collidable that keeps every vertex twice: in plane coordinates, and
 * as an offset from the centre given at creation. All moves go through set_center_coordinates,
 * which shifts the shared centre and each absolute vertex by the same amount and records the
 * previous centre, while the stored offsets stay as made. Overlap tests reject pairs whose
 * circumcircles do not meet before dispatching on the other shape's kind. The radius is the
 * distance from the centre to the farthest vertex.
 */
#include "engine/collision/gx_polygon_convex_collidable.h"

#include "engine/collision/gx_circle_collidable.h"
#include "engine/collision/gx_collidable_composition.h"
#include "engine/collision/gx_rectangle_collidable.h"

GX_POLYGON_CONVEX_COLLIDABLE::GX_POLYGON_CONVEX_COLLIDABLE(const GX_VECTOR_2D& c,
                                                           const std::vector<GX_VECTOR_2D>& vertices)
    : GX_COLLIDABLE(GX_SHAPE_KIND::polygon) {
    center_ = std::make_shared<GX_VECTOR_2D>(c);
    vertex_list_absolute_.reserve(vertices.size());
    backup_.reserve(vertices.size());
    for (const GX_VECTOR_2D& p : vertices) {
        // Offset from the creation centre: centre (10, 10) and vertex (12, 10) store (2, 0).
        backup_.push_back(p.minus(c));
        vertex_list_absolute_.push_back(p);
    }
    rotatable_ = true;
    make_collidable();
    // Called after the vertex list is filled; an empty list gives radius 0.
    update_radius();
}

void GX_POLYGON_CONVEX_COLLIDABLE::update_radius() {
    // Moves translate the centre and vertices alike, so this radius stays valid without being
    // recomputed after them.
    radius_ = max_distance_from(*center_);
}

void GX_POLYGON_CONVEX_COLLIDABLE::set_center_coordinates(double x, double y) {
    // The deltas are taken before the centre is overwritten: moving (5, 5) to (8, 4) shifts every
    // vertex by (3, -1).
    const double dx = x - center_->x();
    const double dy = y - center_->y();
    last_center_ = *center_;
    center_->make(x, y);
    for (GX_VECTOR_2D& v : vertex_list_absolute_) v.make(v.x() + dx, v.y() + dy);
}

void GX_POLYGON_CONVEX_COLLIDABLE::set_center(const GX_VECTOR_2D& v) { set_center_coordinates(v.x(), v.y()); }

void GX_POLYGON_CONVEX_COLLIDABLE::move_by(double dx, double dy) {
    set_center_coordinates(center_->x() + dx, center_->y() + dy);
}

bool GX_POLYGON_CONVEX_COLLIDABLE::collides_with(const GX_COLLIDABLE& other) const {
    // Cheap rejection first; only pairs whose circumcircles meet reach the exact tests.
    if (!circumcircles_meet(other)) return false;
    switch (other.shape_kind()) {
        case GX_SHAPE_KIND::circle:
            return polygon_circle_overlap(*this, static_cast<const GX_CIRCLE_COLLIDABLE&>(other));
        case GX_SHAPE_KIND::rectangle:
            return polygon_rectangle_overlap(*this, static_cast<const GX_RECTANGLE_COLLIDABLE&>(other));
        case GX_SHAPE_KIND::composition:
            return composition_polygon_overlap(static_cast<const GX_COLLIDABLE_COMPOSITION&>(other), *this);
        case GX_SHAPE_KIND::polygon:
            return polygon_polygon_overlap(*this, static_cast<const GX_POLYGON_CONVEX_COLLIDABLE&>(other));
    }
    return false;
}

GX_CONTACT_LIST GX_POLYGON_CONVEX_COLLIDABLE::find_collision(const GX_COLLIDABLE& other) const {
    GX_CONTACT_LIST result;
    switch (other.shape_kind()) {
        case GX_SHAPE_KIND::circle:
            result.push_back(circle_polygon_contact(*this, static_cast<const GX_CIRCLE_COLLIDABLE&>(other)));
            break;
        case GX_SHAPE_KIND::rectangle:
            result.push_back(rectangle_polygon_contact(*this, static_cast<const GX_RECTANGLE_COLLIDABLE&>(other)));
            break;
        case GX_SHAPE_KIND::polygon:
            // Here the other polygon is passed first; there is no circumcircle test in this
            // method.
            result.push_back(polygon_polygon_contact(static_cast<const GX_POLYGON_CONVEX_COLLIDABLE&>(other), *this));
            break;
        case GX_SHAPE_KIND::composition:
            // A composition replaces the list with its own contacts instead of adding one.
            result = composition_polygon_contacts(static_cast<const GX_COLLIDABLE_COMPOSITION&>(other), *this);
            break;
    }
    return result;
}

double GX_POLYGON_CONVEX_COLLIDABLE::max_distance_from(const GX_VECTOR_2D& point) const {
    // Starting at 0 means a polygon without vertices reports distance 0.
    double result = 0.0;
    for (const GX_VECTOR_2D& v : vertex_list_absolute_) {
        const double d = point.distance(v);
        if (d > result) result = d;
    }
    return result;
}

std::unique_ptr<GX_COLLIDABLE> GX_POLYGON_CONVEX_COLLIDABLE::duplicate() const {
    // Built from the current centre and vertices, so the copy's offsets are relative to where this
    // polygon is now.
    return std::make_unique<GX_POLYGON_CONVEX_COLLIDABLE>(*center_, vertex_list_absolute_);
}
