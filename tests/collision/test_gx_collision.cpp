// Collision records: what a record keeps of a contact.
#include "engine/collision/gx_collision.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/collision/gx_circle_collidable.h"

namespace {

using V = GX_VECTOR_2D;

// Each case builds a record from the same two circles at time 0.25; the point and direction
// survive only when both are given, otherwise both read back as null.
TEST(CollisionRecord, KeepsPointAndDirectionOnlyTogether) {
    struct record_case {
        const char* name;
        bool with_point, with_direction, kept;
    };
    const record_case cases[] = {
        {"both", true, true, true},
        {"point only", true, false, false},
        {"direction only", false, true, false},
        {"neither", false, false, false},
    };
    const auto a = std::make_shared<GX_CIRCLE_COLLIDABLE>(V(0, 0), 1.0);
    const auto b = std::make_shared<GX_CIRCLE_COLLIDABLE>(V(1, 0), 1.0);
    for (const auto& c : cases) {
        auto point = c.with_point ? std::make_shared<V>(0.5, 0) : nullptr;
        auto direction = c.with_direction ? std::make_shared<GX_DIRECTION_2D>(0, 1) : nullptr;
        const GX_COLLISION r(a, b, point, direction, 0.25);
        EXPECT_EQ(r.collision_point() != nullptr, c.kept) << c.name;
        EXPECT_EQ(r.collision_direction() != nullptr, c.kept) << c.name;
        if (c.kept) {
            // Pointer equality means the record holds the very shared object handed in, not a copy
            // of the point.
            EXPECT_EQ(r.collision_point(), point) << c.name << ": held, not copied";
        }
        // The collidables and the time are kept in every case, even "neither", so a record without
        // contact still names its pair.
        EXPECT_EQ(r.collidables().first(), a) << c.name;
        EXPECT_EQ(r.collidables().second(), b) << c.name;
        EXPECT_EQ(r.time(), 0.25) << c.name;
    }
}

}  // namespace
