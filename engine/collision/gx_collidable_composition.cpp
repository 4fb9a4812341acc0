/*
 * Implements a shape made of member collidables. It moves its members with its own centre and
 * takes as its circumcircle radius the farthest reach of any member from that centre. Overlap and
 * contact tests are dispatched on the other shape's kind to the composition routines. Duplicating
 * a composition duplicates every member, so copies never share members.
 */
#include "engine/collision/gx_collidable_composition.h"

#include "engine/collision/gx_circle_collidable.h"
#include "engine/collision/gx_polygon_convex_collidable.h"
#include "engine/collision/gx_rectangle_collidable.h"
#include "engine/base/gx_error_handler.h"

// Members are checked before use. The centre is set before make_collidable copies it to
// last_center, and update_radius runs last because it needs both the centre and the members.
GX_COLLIDABLE_COMPOSITION::GX_COLLIDABLE_COMPOSITION(const GX_VECTOR_2D& c, MEMBERS members)
    : GX_COLLIDABLE(GX_SHAPE_KIND::composition), collidables_(std::move(members)) {
    for (const auto& m : collidables_) {
        if (!m) {
            error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                        {"GX_COLLIDABLE_COMPOSITION.make: no collidable"});
        }
    }
    center_ = std::make_shared<GX_VECTOR_2D>(c);
    make_collidable();
    update_radius();
}

std::unique_ptr<GX_COLLIDABLE_COMPOSITION> GX_COLLIDABLE_COMPOSITION::make_from_composition(
    const GX_COLLIDABLE_COMPOSITION& other) {
    MEMBERS members;
    members.reserve(other.collidables_.size());
    for (const auto& m : other.collidables_) members.push_back(m->duplicate());
    return std::make_unique<GX_COLLIDABLE_COMPOSITION>(other.center(), std::move(members));
}

// Example: members circle (3, 0) radius 1 and circle (0, -2) radius 1 around (0, 0) reach 4 and 3,
// giving radius 4; no members give 0. Moves shift the members and the centre alike, so the radius
// still holds after them.
void GX_COLLIDABLE_COMPOSITION::update_radius() { radius_ = max_distance_from(*center_); }

double GX_COLLIDABLE_COMPOSITION::max_distance_from(const GX_VECTOR_2D& point) const {
    double result = 0.0;
    for (const auto& m : collidables_) {
        const double d = m->max_distance_from(point);
        if (d > result) result = d;
    }
    return result;
}

// The base call records last_center and shifts the centre; each member then records and shifts its
// own.
void GX_COLLIDABLE_COMPOSITION::move_by(double dx, double dy) {
    GX_COLLIDABLE::move_by(dx, dy);
    for (const auto& m : collidables_) m->move_by(dx, dy);
}

// Example: moving the centre from (1, 1) to (4, 5) calls move_by(3, 4), which moves everything;
// the base call then copies the now-equal centre into last_center.
void GX_COLLIDABLE_COMPOSITION::set_center(const GX_VECTOR_2D& v) {
    move_by(v.x() - center_->x(), v.y() - center_->y());
    GX_COLLIDABLE::set_center(v);
}

std::unique_ptr<GX_COLLIDABLE> GX_COLLIDABLE_COMPOSITION::duplicate() const { return make_from_composition(*this); }

// Uses the same inclusive circumcircle prefilter as every shape; find_collision below has none.
bool GX_COLLIDABLE_COMPOSITION::collides_with(const GX_COLLIDABLE& other) const {
    if (!circumcircles_meet(other)) return false;
    switch (other.shape_kind()) {
        case GX_SHAPE_KIND::circle:
            return composition_circle_overlap(*this, static_cast<const GX_CIRCLE_COLLIDABLE&>(other));
        case GX_SHAPE_KIND::rectangle:
            return composition_rectangle_overlap(*this, static_cast<const GX_RECTANGLE_COLLIDABLE&>(other));
        case GX_SHAPE_KIND::composition:
            return composition_overlap(*this, other);
        case GX_SHAPE_KIND::polygon:
            return composition_polygon_overlap(*this, static_cast<const GX_POLYGON_CONVEX_COLLIDABLE&>(other));
    }
    return false;
}

GX_CONTACT_LIST GX_COLLIDABLE_COMPOSITION::find_collision(const GX_COLLIDABLE& other) const {
    switch (other.shape_kind()) {
        case GX_SHAPE_KIND::circle:
            return composition_circle_contacts(*this, static_cast<const GX_CIRCLE_COLLIDABLE&>(other));
        case GX_SHAPE_KIND::rectangle:
            return composition_rectangle_contacts(*this, static_cast<const GX_RECTANGLE_COLLIDABLE&>(other));
        case GX_SHAPE_KIND::polygon:
            return composition_polygon_contacts(*this, static_cast<const GX_POLYGON_CONVEX_COLLIDABLE&>(other));
        case GX_SHAPE_KIND::composition:
            return composition_contacts(*this, other);
    }
    return {};
}
