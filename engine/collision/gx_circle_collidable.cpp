/*
 * Implements the circle shape: overlap and contact tests dispatched on the other shape's kind, the
 * farthest reach that composition radii use, and duplication. Overlap always runs the shared
 * circumcircle test first, and for two circles that test is already the exact answer, because a
 * circle's circumcircle radius is its own radius.
 */
#include "engine/collision/gx_circle_collidable.h"

#include "engine/collision/gx_collidable_composition.h"
#include "engine/collision/gx_polygon_convex_collidable.h"
#include "engine/collision/gx_rectangle_collidable.h"

// center_ must hold the copied centre before make_collidable copies it into last_center_, so a new
// circle records no movement.
GX_CIRCLE_COLLIDABLE::GX_CIRCLE_COLLIDABLE(const GX_VECTOR_2D& c, double r) : GX_COLLIDABLE(GX_SHAPE_KIND::circle) {
    center_ = std::make_shared<GX_VECTOR_2D>(c);
    radius_ = r;
    rotatable_ = true;
    make_collidable();
}

// The circumcircle test is inclusive: radii 1 and 2 with centres 3 apart give 9 >= 9, so touching
// circles collide.
bool GX_CIRCLE_COLLIDABLE::collides_with(const GX_COLLIDABLE& other) const {
    if (!circumcircles_meet(other)) return false;
    switch (other.shape_kind()) {
        case GX_SHAPE_KIND::circle:
            return true;
        case GX_SHAPE_KIND::rectangle:
            return circle_rectangle_overlap(*this, static_cast<const GX_RECTANGLE_COLLIDABLE&>(other));
        case GX_SHAPE_KIND::composition:
            return composition_circle_overlap(static_cast<const GX_COLLIDABLE_COMPOSITION&>(other), *this);
        case GX_SHAPE_KIND::polygon:
            return polygon_circle_overlap(static_cast<const GX_POLYGON_CONVEX_COLLIDABLE&>(other), *this);
    }
    return false;
}

// There is no circumcircle prefilter here; a composition supplies its whole list, while each
// simple kind adds exactly one contact.
GX_CONTACT_LIST GX_CIRCLE_COLLIDABLE::find_collision(const GX_COLLIDABLE& other) const {
    GX_CONTACT_LIST result;
    switch (other.shape_kind()) {
        case GX_SHAPE_KIND::circle:
            result.push_back(circle_circle_contact(static_cast<const GX_CIRCLE_COLLIDABLE&>(other), *this));
            break;
        case GX_SHAPE_KIND::rectangle:
            result.push_back(circle_rectangle_contact(*this, static_cast<const GX_RECTANGLE_COLLIDABLE&>(other)));
            break;
        case GX_SHAPE_KIND::polygon:
            result.push_back(circle_polygon_contact(static_cast<const GX_POLYGON_CONVEX_COLLIDABLE&>(other), *this));
            break;
        case GX_SHAPE_KIND::composition:
            result = composition_circle_contacts(static_cast<const GX_COLLIDABLE_COMPOSITION&>(other), *this);
            break;
    }
    return result;
}

// Example: a point 3 from the centre of a circle of radius 2 gives 5.
double GX_CIRCLE_COLLIDABLE::max_distance_from(const GX_VECTOR_2D& point) const {
    return point.distance(*center_) + radius_;
}

// The copy gets its own centre vector and, through the constructor, a white colour and no recorded
// movement.
std::unique_ptr<GX_COLLIDABLE> GX_CIRCLE_COLLIDABLE::duplicate() const {
    return std::make_unique<GX_CIRCLE_COLLIDABLE>(*center_, radius_);
}
