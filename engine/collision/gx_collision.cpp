/*
 * Builds collision records, requiring both collidables and keeping point and direction only as a
 * pair, and looks up a group's records by collidable identity.
 */
#include "engine/collision/gx_collision.h"

#include "engine/base/gx_error_handler.h"

GX_COLLISION::GX_COLLISION(std::shared_ptr<GX_COLLIDABLE> first, std::shared_ptr<GX_COLLIDABLE> second,
                           std::shared_ptr<GX_VECTOR_2D> point, std::shared_ptr<GX_DIRECTION_2D> direction, double t)
    : collidables_(std::move(first), std::move(second)), time_(t) {
    // Whoever reads the record (a level handing it to its objects) takes
    // both collidables as given.
    if (!collidables_.first() || !collidables_.second()) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_COLLISION.make: no collidable"});
    }
    // Either value alone is dropped, so a record has both or neither.
    if (point && direction) {
        collision_point_ = std::move(point);
        collision_direction_ = std::move(direction);
    }
}

// Compares addresses, not contents; an empty group gives false.
bool GX_COLLISION_COMPOSITION::has_collidable(const GX_COLLIDABLE& c) const {
    for (const GX_COLLISION& r : records_) {
        if (r.collidables().first().get() == &c || r.collidables().second().get() == &c) return true;
    }
    return false;
}
