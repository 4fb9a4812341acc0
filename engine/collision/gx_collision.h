// gx_collision.h: GX_COLLISION, the record of one collision found by a
// detector, and GX_COLLISION_COMPOSITION, a group of records that share
// collidables.
//
// A record holds the detector's own collidables (shared, so they stay alive
// as long as the record), the collision point and direction (both null when
// the contact was empty) and the time within the last move. Records and
// groups are not changed after the check that made them.
#pragma once

#include <memory>
#include <vector>

#include "engine/collision/gx_collidable.h"
#include "engine/base/gx_pair.h"
#include "engine/base/gx_vector_2d.h"

class GX_COLLISION {
public:
    using COLLIDABLES = GX_PAIR<std::shared_ptr<GX_COLLIDABLE>, std::shared_ptr<GX_COLLIDABLE>>;

    // Point and direction are kept only when both are present; a missing
    // (null) collidable is an error.
    GX_COLLISION(std::shared_ptr<GX_COLLIDABLE> first, std::shared_ptr<GX_COLLIDABLE> second,
                 std::shared_ptr<GX_VECTOR_2D> point, std::shared_ptr<GX_DIRECTION_2D> direction, double t);

    const std::shared_ptr<GX_VECTOR_2D>& collision_point() const { return collision_point_; }
    const std::shared_ptr<GX_DIRECTION_2D>& collision_direction() const { return collision_direction_; }
    // first: from the lower-numbered set; second: from the higher one.
    const COLLIDABLES& collidables() const { return collidables_; }
    double time() const { return time_; }

private:
    std::shared_ptr<GX_VECTOR_2D> collision_point_;
    std::shared_ptr<GX_DIRECTION_2D> collision_direction_;
    COLLIDABLES collidables_;
    double time_;
};

class GX_COLLISION_COMPOSITION {
public:
    using RECORDS = std::vector<GX_COLLISION>;

    // Whether a record has c (this very object) as one of its collidables.
    bool has_collidable(const GX_COLLIDABLE& c) const;

    const RECORDS& records() const { return records_; }
    int32_t count() const { return static_cast<int32_t>(records_.size()); }
    const GX_COLLISION& item(int32_t i) const { return records_.at(static_cast<std::size_t>(i - 1)); }  // 1-based
    RECORDS::const_iterator begin() const { return records_.begin(); }
    RECORDS::const_iterator end() const { return records_.end(); }

    void extend(GX_COLLISION record) { records_.push_back(std::move(record)); }
    // Puts all of other's records in front of this group's, in their order.
    void put_front(const GX_COLLISION_COMPOSITION& other) {
        records_.insert(records_.begin(), other.records_.begin(), other.records_.end());
    }

private:
    RECORDS records_;
};
