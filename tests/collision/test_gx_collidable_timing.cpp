// Timing within the last move: positions at a time, bisection, the pair of
// found and time, and the coarse-to-fine movement search.
#include "engine/collision/gx_collidable.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/collision/gx_circle_collidable.h"
#include "engine/collision/gx_rectangle_collidable.h"

namespace {

using V = GX_VECTOR_2D;

std::unique_ptr<GX_RECTANGLE_COLLIDABLE> box(double cx, double cy, double w, double h) {
    return std::make_unique<GX_RECTANGLE_COLLIDABLE>(std::make_shared<V>(cx, cy), w, h);
}

// A 10 x 10 box that moved from `from_x` to `to_x` on y = 0.
std::unique_ptr<GX_RECTANGLE_COLLIDABLE> mover(double from_x, double to_x, double size = 10) {
    auto b = box(from_x, 0, size, size);
    b->move_by(to_x - from_x, 0);
    return b;
}

TEST(CollidableTiming, PositionAtTimeRunsAlongTheLastMove) {
    const auto b = mover(30, 0);
    EXPECT_EQ(b->position_at_time(0.0).x(), 30.0);
    EXPECT_EQ(b->position_at_time(0.25).x(), 22.5);
    EXPECT_EQ(b->position_at_time(1.0).x(), 0.0);
}

TEST(CollidableTiming, CollidesAtTimeLeavesTheShapesWhereTheyAre) {
    const auto still = box(0, 0, 10, 10);
    const auto b = mover(30, 0);
    EXPECT_FALSE(still->collides_at_time(*b, 0.5));  // b at x = 15
    EXPECT_TRUE(still->collides_at_time(*b, 0.75));  // b at x = 7.5
    EXPECT_EQ(b->center().x(), 0.0);
    EXPECT_EQ(b->last_center().x(), 30.0);
}

TEST(CollidableTiming, CollisionAndTimeByState) {
    struct time_case {
        const char* name;
        double from_x, to_x;
        int32_t depth;
        bool found;
        double t;
    };
    // The still box spans x -5..5; a mover overlaps it at x <= 10.
    const time_case cases[] = {
        {"depth 0 reports the time 1", 30, 0, 0, true, 1.0},
        {"depth 0 without overlap", 0, 30, 0, false, 1.0},
        {"overlapping at both ends", 5, 0, 3, true, 1.0},
        {"overlapping at the start only: time 0", 0, 30, 3, true, 0.0},
        {"overlapping at neither end", 30, 40, 3, false, 0.0},
        // x = 30 - 30t: 1/2 (15) no, 3/4 (7.5) yes, 5/8 (11.25) no: upper end 3/4.
        {"moved in: bisected", 30, 0, 3, true, 0.75},
        // one step: 1/2 no, answer the upper end 1.
        {"moved in, depth 1", 30, 0, 1, true, 1.0},
        // A negative depth searches nothing, like depth 0.
        {"negative depth", 30, 0, -2, true, 1.0},
    };
    for (const auto& c : cases) {
        const auto still = box(0, 0, 10, 10);
        const auto b = mover(c.from_x, c.to_x);
        const auto result = still->collision_and_time(*b, c.depth);
        EXPECT_EQ(result.first(), c.found) << c.name;
        EXPECT_EQ(result.second(), c.t) << c.name;
    }
}

TEST(CollidableTiming, BisectionAnswersTheUpperEndOfItsLastInterval) {
    const auto still = box(0, 0, 10, 10);
    const auto b = mover(30, 0);
    EXPECT_EQ(still->bisect_collision_time(*b, 0, 0.0, 0.6), 0.6);
    EXPECT_EQ(still->bisect_collision_time(*b, 3, 0.0, 1.0), 0.75);
    // Overlap begins at t = 2/3; six steps close in to 43/64.
    EXPECT_EQ(still->bisect_collision_time(*b, 6, 0.0, 1.0), 43.0 / 64.0);
}

TEST(CollidableTiming, MovementSearchSamplesLevelByLevel) {
    struct movement_case {
        const char* name;
        double to_x;
        int32_t levels, depth;
        double t;
    };
    // A 4 x 4 box crossing a wall 2 wide at x = 50 from x = 0: overlap for x in [47, 53].
    const movement_case cases[] = {
        {"one level tries 1/2 and hits", 100, 1, 0, 0.5},
        // Ends at 80: 1/2 (40), 1/4 (20), 3/4 (60), 1/8, 3/8 miss; 5/8 (50) hits.
        {"one level tries only 1/2", 80, 1, 0, 0.0},
        {"two levels miss", 80, 2, 0, 0.0},
        {"the third level hits at 5/8", 80, 3, 0, 0.625},
        {"a deeper search bisects below the hit", 80, 3, 5, 0.625},
        // Ends at 64: 3/4 (48) hits at level 2; rest 4 - 2 = 2 steps on [0, 3/4]:
        // 3/8 (24) no, 9/16 (36) no: answer 3/4.
        {"a hit at level two, refined", 64, 2, 4, 0.75},
        {"nothing to find", 40, 4, 0, 0.0},
    };
    for (const auto& c : cases) {
        const auto wall = box(50, 0, 2, 100);
        auto small = box(0, 0, 4, 4);
        small->move_by(c.to_x, 0);
        EXPECT_EQ(small->movement_collision_time(*wall, c.levels, c.depth), c.t) << c.name;
    }
}

TEST(CollidableTiming, ACircleMovingThroughAnother) {
    // Circles of radius 1 meet while 2 apart: the mover from x = -10 to 10 passes x = 0
    // at t = 1/2 and overlaps for |x| <= 2, t in [0.4, 0.6].
    const GX_CIRCLE_COLLIDABLE still(V(0, 0), 1.0);
    GX_CIRCLE_COLLIDABLE moving(V(-10, 0), 1.0);
    moving.move_by(20, 0);
    EXPECT_EQ(moving.movement_collision_time(still, 1, 0), 0.5);
    // Bisection on [0, 1/2] for 3 steps: 1/4 no, 3/8 no, 7/16 (x = -1.25) yes.
    EXPECT_EQ(moving.movement_collision_time(still, 1, 4), 0.4375);
}

}  // namespace
