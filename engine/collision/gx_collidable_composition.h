// gx_collidable_composition.h: GX_COLLIDABLE_COMPOSITION, a collidable made
// of other collidables. The composition owns its members (a member should
// not also be placed elsewhere) and moves them with itself; it touches what
// any member touches. Its radius is fixed at creation from the members then
// present.
#pragma once

#include <vector>

#include "engine/collision/gx_collidable.h"

class GX_COLLIDABLE_COMPOSITION : public GX_COLLIDABLE {
public:
    using MEMBERS = std::vector<std::shared_ptr<GX_COLLIDABLE>>;

    // A composition of the given members around the centre c.
    GX_COLLIDABLE_COMPOSITION(const GX_VECTOR_2D& c, MEMBERS members);
    // A composition with the other's centre and duplicates of its members.
    static std::unique_ptr<GX_COLLIDABLE_COMPOSITION> make_from_composition(const GX_COLLIDABLE_COMPOSITION& other);

    bool collides_with(const GX_COLLIDABLE& other) const override;
    GX_CONTACT_LIST find_collision(const GX_COLLIDABLE& other) const override;
    // The largest over the members; 0 when there are none.
    double max_distance_from(const GX_VECTOR_2D& point) const override;
    // Moves the members along. set_center leaves last_center at the new
    // centre: a placed composition records no movement.
    void set_center(const GX_VECTOR_2D& v) override;
    void move_by(double dx, double dy) override;
    std::unique_ptr<GX_COLLIDABLE> duplicate() const override;

    const MEMBERS& collidables() const { return collidables_; }

    void update_radius();

private:
    MEMBERS collidables_;
};
