// gx_collision_detector.h: GX_COLLISION_DETECTOR, numbered sets of
// collidables checked against each other.
//
// `check` tests every collidable of set i against every collidable of every
// set j > i (never two of one set), records each collision as a GX_COLLISION
// and gathers records that share collidables into GX_COLLISION_COMPOSITION
// groups in last_collisions. Sets are numbered 1 to count.
//
// Ownership: the sets share their collidables with whoever else holds them (a
// game object is in a drawing list and in several sets); records keep them
// alive. Groups handed out by last_collisions stay valid after the next check
// replaces the list.
//
// A detector is neither copied nor moved: its sets and its running check are
// its own, and a second object sharing or taking them from under a check
// would mislead both. Hold it where it is made (the level keeps each of its
// detectors in a std::unique_ptr); to start another detector from the same
// sets, make one and add_all each set to it.
//
// Any call the detector makes into a shape during check or add_collision (its
// collides_with, find_collision, duplicate ...) may destroy the detector,
// for instance by dropping or replacing the std::unique_ptr that holds it.
// The check then ends right after that call, without touching the detector
// again: nothing more is tested or recorded, and it returns (or passes on
// what the call threw).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/collision/gx_collidable.h"
#include "engine/collision/gx_collision.h"
#include "engine/base/gx_color.h"
#include "engine/base/gx_vector_2d.h"

class GX_COLLISION_DETECTOR {
public:
    using SET = std::vector<std::shared_ptr<GX_COLLIDABLE>>;
    using GROUPS = std::vector<std::shared_ptr<GX_COLLISION_COMPOSITION>>;

    explicit GX_COLLISION_DETECTOR(int32_t n);  // make: n empty sets
    GX_COLLISION_DETECTOR(const GX_COLLISION_DETECTOR&) = delete;
    GX_COLLISION_DETECTOR& operator=(const GX_COLLISION_DETECTOR&) = delete;
    ~GX_COLLISION_DETECTOR();

    int32_t count() const { return static_cast<int32_t>(sets_of_collidables_.size()); }
    // Set i, 1 <= i <= count.
    const SET& set(int32_t i) const;
    const GROUPS& last_collisions() const { return last_collisions_; }

    int32_t search_depth() const { return search_depth_; }
    void set_search_depth(int32_t n) { search_depth_ = n; }
    // 0 switches the movement check off; n >= 1 samples n levels.
    int32_t movement_check() const { return movement_check_; }
    void set_movement_check(int32_t n) { movement_check_ = n; }

    // Appends to set i; an index outside 1..count and a missing (null)
    // collidable are errors (add_all then adds none of the list).
    void add(std::shared_ptr<GX_COLLIDABLE> c, int32_t i);
    void add_all(const SET& list, int32_t i);
    // Removes every occurrence of c from every set.
    void remove(const GX_COLLIDABLE& c);

    // Rebuilds last_collisions. The shapes' tests may change the sets: the
    // check goes over the sets as they were when it began, skips collidables
    // removed meanwhile (a pair whose member left during its own test is not
    // recorded; one removed and added back to its set is not skipped) and
    // leaves those added for the next check. A removal during the check
    // costs about one walk over the sets, not one per later pair.
    // A check started while this detector's check runs (from a shape's test)
    // is an error (9003, "...check: called from inside its own check"); the
    // running check is left as it was, and goes on when the shape catches
    // the error, recording each pair once.
    void check();
    // Records the collision of a (lower set) and b (higher set) at time t;
    // both must be there. Nothing is recorded when a's find_collision (or a
    // duplicate it needs) destroyed the detector.
    void add_collision(const std::shared_ptr<GX_COLLIDABLE>& a, const std::shared_ptr<GX_COLLIDABLE>& b, double t);

    // Display settings; nothing in the detector reads them.
    const GX_VECTOR_2D& clipping() const { return clipping_; }
    const std::shared_ptr<GX_COLOR>& draw_circumcircle_color() const { return draw_circumcircle_color_; }
    bool filled() const { return filled_; }
    bool draw_circumcircle() const { return draw_circumcircle_; }
    double zoom_factor() const { return zoom_factor_; }

private:
    // The array index of set i; an error when i is outside 1..count.
    std::size_t index_of(int32_t i, const char* operation) const;
    void check_movement(const std::shared_ptr<GX_COLLIDABLE>& a, const std::shared_ptr<GX_COLLIDABLE>& b,
                        const std::function<bool()>& both_still_in, const bool& alive);

    // The running check: a copy of the sets and, per member of the copy,
    // whether it has left its set since the check began.
    struct WALK {
        std::vector<SET> sets;
        std::vector<std::vector<uint8_t>> gone;
        std::vector<std::size_t> gone_in_set;
        // c left set i: every copy of it there is gone.
        void take_out(std::size_t i, const GX_COLLIDABLE& c);
        // Members of set i for which added(member) holds are there again.
        template <class ADDED>
        void bring_back(std::size_t i, const ADDED& added);
    };

    GROUPS last_collisions_;
    std::vector<SET> sets_of_collidables_;
    GX_VECTOR_2D clipping_;
    std::shared_ptr<GX_COLOR> draw_circumcircle_color_;
    bool filled_ = true;
    bool draw_circumcircle_ = false;
    int32_t search_depth_ = 0;
    int32_t movement_check_ = 0;
    double zoom_factor_ = 1.0;
    // The check under way, or none.
    WALK* walk_ = nullptr;
    // True while the detector lives. A running check or add_collision holds
    // it across each call into a shape, which may destroy the detector.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
