// gx_circle_collidable.h: GX_CIRCLE_COLLIDABLE, a circle collidable. Its
// radius is the circle's radius; the centre is copied from the one given.
#pragma once

#include "engine/collision/gx_collidable.h"

class GX_CIRCLE_COLLIDABLE : public GX_COLLIDABLE {
public:
    GX_CIRCLE_COLLIDABLE(const GX_VECTOR_2D& c, double r);  // make

    bool collides_with(const GX_COLLIDABLE& other) const override;
    GX_CONTACT_LIST find_collision(const GX_COLLIDABLE& other) const override;
    // Distance to the centre plus the radius.
    double max_distance_from(const GX_VECTOR_2D& point) const override;
    std::unique_ptr<GX_COLLIDABLE> duplicate() const override;

    bool not_created() const { return not_created_; }

private:
    bool not_created_ = false;
};
