// Pairwise geometry: predicates, segment and circle intersections, the
// overlap test and the contact of every pair of shape kinds in both orders.
//
// The expected contacts are worked out by hand in the comments; "a.fc(b)"
// stands for a.find_collision(b).
#include "engine/collision/gx_collision_implementation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "engine/collision/gx_circle_collidable.h"
#include "engine/collision/gx_collidable_composition.h"
#include "engine/collision/gx_polygon_convex_collidable.h"
#include "engine/collision/gx_rectangle_collidable.h"
#include "tests/support/allocation_counter.h"


namespace {

using V = GX_VECTOR_2D;
using IMPL = GX_COLLISION_IMPLEMENTATION;
using SHAPE = std::unique_ptr<GX_COLLIDABLE>;
using MAKER = std::function<SHAPE()>;

// ---- fixtures

MAKER circle(double x, double y, double r) {
    return [=] { return std::make_unique<GX_CIRCLE_COLLIDABLE>(V(x, y), r); };
}
MAKER rect(double cx, double cy, double w, double h) {
    return [=] { return std::make_unique<GX_RECTANGLE_COLLIDABLE>(std::make_shared<V>(cx, cy), w, h); };
}
MAKER polygon(V c, std::vector<V> vertices) {
    return [=] { return std::make_unique<GX_POLYGON_CONVEX_COLLIDABLE>(c, vertices); };
}
// Triangle with a top edge from (-10, -10) to (10, -10) and its tip at (0, 10).
MAKER triangle() { return polygon(V(0, 0), {V(-10, -10), V(10, -10), V(0, 10)}); }
// An 8 x 12 box as a polygon, corners clockwise from the top left.
MAKER box_polygon(double cx, double cy) {
    return polygon(V(cx, cy), {V(cx - 4, cy - 6), V(cx + 4, cy - 6), V(cx + 4, cy + 6), V(cx - 4, cy + 6)});
}
MAKER composition(V c, std::vector<MAKER> members) {
    return [=] {
        GX_COLLIDABLE_COMPOSITION::MEMBERS m;
        for (const auto& make : members) m.push_back(make());
        return std::make_unique<GX_COLLIDABLE_COMPOSITION>(c, std::move(m));
    };
}
// K: a 10 x 10 box around (-20, 0) and a circle of radius 5 at (20, 0).
MAKER k() { return composition(V(0, 0), {rect(-20, 0, 10, 10), circle(20, 0, 5)}); }

struct EXPECTED {
    bool empty;
    double x, y, dx, dy;
};
const EXPECTED none{true, 0, 0, 0, 0};
EXPECTED at(double x, double y, double dx, double dy) {
    const double l = std::sqrt(dx * dx + dy * dy);
    return {false, x, y, dx / l, dy / l};
}

void expect_contact(const GX_CONTACT& c, const EXPECTED& e, const std::string& what) {
    if (e.empty) {
        EXPECT_EQ(c.first(), nullptr) << what;
        EXPECT_EQ(c.second(), nullptr) << what;
        return;
    }
    ASSERT_NE(c.first(), nullptr) << what;
    ASSERT_NE(c.second(), nullptr) << what;
    EXPECT_NEAR(c.first()->x(), e.x, 1e-9) << what;
    EXPECT_NEAR(c.first()->y(), e.y, 1e-9) << what;
    // Directions may carry a -0; compare with a tolerance.
    EXPECT_NEAR(c.second()->x(), e.dx, 1e-12) << what;
    EXPECT_NEAR(c.second()->y(), e.dy, 1e-12) << what;
}

void expect_contacts(const GX_CONTACT_LIST& list, const std::vector<EXPECTED>& expected, const std::string& what) {
    ASSERT_EQ(list.size(), expected.size()) << what;
    for (std::size_t i = 0; i < list.size(); ++i) expect_contact(list[i], expected[i], what);
}

// ---- predicates

TEST(CollisionPredicates, BoundsAndTolerances) {
    struct predicate_case {
        const char* name;
        bool value;
        bool expected;
    };
    const predicate_case cases[] = {
        {"between, bounds in either order", IMPL::is_between(3, 1, 2), true},
        {"between includes a bound", IMPL::is_between(1, 3, 3), true},
        {"between excludes outside", IMPL::is_between(1, 3, 4), false},
        {"strictly between excludes a bound", IMPL::is_strictly_between(1, 3, 3), false},
        {"strictly between, reversed bounds", IMPL::is_strictly_between(3, 1, 2), true},
        {"half open includes a", IMPL::is_between_half_open(1, 3, 1), true},
        {"half open excludes b", IMPL::is_between_half_open(1, 3, 3), false},
        {"half open includes a when a is the larger", IMPL::is_between_half_open(3, 1, 3), true},
        {"half open excludes b when b is the smaller", IMPL::is_between_half_open(3, 1, 1), false},
        {"tolerance admits 5e-8 beyond", IMPL::is_between_with_tolerance(1, 3, 3 + 5e-8), true},
        {"tolerance refuses 2e-7 beyond", IMPL::is_between_with_tolerance(1, 3, 3 + 2e-7), false},
        {"tolerance, reversed bounds", IMPL::is_between_with_tolerance(3, 1, 1 - 5e-8), true},
        {"touching intervals overlap", IMPL::intervals_overlap(0, 1, 1, 2), true},
        {"separate intervals", IMPL::intervals_overlap(0, 1, 1.5, 2), false},
        {"contained interval, reversed bounds", IMPL::intervals_overlap(10, 0, 3, 4), true},
        {"point interval inside", IMPL::intervals_overlap(2, 0, 1, 1), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_EQ(IMPL::line_y_at(5, V(0, 0), V(10, 20)), 10.0);
    EXPECT_EQ(IMPL::cross_product(1, 2, 3, 4), -2.0);
}

// ---- segments and circles

TEST(SegmentIntersection, EachCaseOfVerticalAndSlantedSegments) {
    struct segment_case {
        const char* name;
        V p1, p2, q1, q2;
        std::optional<V> expected;
    };
    const segment_case cases[] = {
        {"both vertical on one line: p1 itself", V(0, 0), V(0, 10), V(0, 5), V(0, 20), V(0, 0)},
        {"both vertical, apart in y", V(0, 0), V(0, 10), V(0, 11), V(0, 20), std::nullopt},
        {"both vertical, different lines", V(0, 0), V(0, 10), V(1, 0), V(1, 10), std::nullopt},
        {"p vertical crossing", V(5, -5), V(5, 5), V(0, 0), V(10, 0), V(5, 0)},
        {"p vertical at q's first end", V(0, -5), V(0, 5), V(0, 0), V(10, 0), V(0, 0)},
        {"p vertical at q's second end", V(10, -5), V(10, 5), V(0, 0), V(10, 0), std::nullopt},
        {"p vertical ending on q (p2 excluded)", V(5, -5), V(5, 0), V(0, 0), V(10, 0), std::nullopt},
        {"p vertical starting on q (p1 included)", V(5, 0), V(5, -5), V(0, 0), V(10, 0), V(5, 0)},
        {"q vertical crossing", V(0, 0), V(10, 0), V(5, -5), V(5, 5), V(5, 0)},
        {"q vertical starting on p (strict in y)", V(0, 0), V(10, 0), V(5, 0), V(5, 5), std::nullopt},
        {"slanted crossing", V(0, 0), V(10, 10), V(0, 10), V(10, 0), V(5, 5)},
        {"slanted, too short to reach", V(0, 0), V(4, 4), V(0, 10), V(10, 0), std::nullopt},
        {"parallel", V(0, 0), V(10, 10), V(0, 1), V(10, 11), std::nullopt},
        {"collinear overlapping meet nowhere", V(0, 0), V(10, 10), V(5, 5), V(15, 15), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = IMPL::segment_intersection(c.p1, c.p2, c.q1, c.q2);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_DOUBLE_EQ(got->x(), c.expected->x()) << c.name;
            EXPECT_DOUBLE_EQ(got->y(), c.expected->y()) << c.name;
        }
    }
}

TEST(CircleSegmentIntersections, PointsInTheOrderOfTheFormula) {
    const GX_CIRCLE_COLLIDABLE c(V(0, 0), 5.0);
    struct circle_segment_case {
        const char* name;
        V p1, p2;
        std::vector<V> expected;
    };
    // The chord at distance 3 from the centre meets the circle 4 to either side.
    const circle_segment_case cases[] = {
        {"left to right", V(-10, 3), V(10, 3), {V(4, 3), V(-4, 3)}},
        {"right to left", V(10, 3), V(-10, 3), {V(-4, 3), V(4, 3)}},
        {"upwards (dy < 0 flips the sign)", V(3, 10), V(3, -10), {V(3, 4), V(3, -4)}},
        {"ending inside the circle", V(-10, 3), V(0, 3), {V(-4, 3)}},
        {"ending 5e-8 short of the outline", V(-10, 3), V(-4 - 5e-8, 3), {V(-4, 3)}},
        {"ending 5e-7 short of the outline", V(-10, 3), V(-4 - 5e-7, 3), {}},
        {"tangent", V(-10, 5), V(10, 5), {V(0, 5)}},
        {"tangent point is taken even off the segment", V(-10, 5), V(-8, 5), {V(0, 5)}},
        {"missing", V(-10, 6), V(10, 6), {}},
        {"a point is no segment", V(1, 1), V(1, 1), {}},
    };
    for (const auto& k : cases) {
        const auto got = IMPL::circle_segment_intersections(c, k.p1, k.p2);
        ASSERT_EQ(got.size(), k.expected.size()) << k.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x(), k.expected[i].x(), 1e-9) << k.name;
            EXPECT_NEAR(got[i].y(), k.expected[i].y(), 1e-9) << k.name;
        }
    }
}

// ---- overlap of every pair of kinds

struct overlap_case {
    const char* name;
    MAKER a, b;
    bool expected;
};

std::vector<overlap_case> overlap_cases() {
    return {
        {"circle-circle crossing", circle(0, 0, 5), circle(10, 0, 7), true},
        {"circle-circle touching", circle(0, 0, 5), circle(10, 0, 5), true},
        {"circle-circle apart", circle(0, 0, 5), circle(10.5, 0, 5), false},
        {"circle-rectangle over the top edge", circle(0, -13, 5), rect(0, 0, 20, 20), true},
        {"circle-rectangle touching the left edge", circle(-15, 0, 5), rect(0, 0, 20, 20), false},
        {"circle-rectangle exactly r from the corner", circle(-13, -14, 5), rect(0, 0, 20, 20), false},
        {"circle-rectangle just over the corner", circle(-13, -14, 5.1), rect(0, 0, 20, 20), true},
        {"circle inside rectangle", circle(0, 0, 2), rect(0, 0, 20, 20), true},
        {"rectangle-rectangle over a corner", rect(0, 0, 20, 20), rect(15, 5, 20, 20), true},
        {"rectangle-rectangle sharing an edge", rect(0, 0, 20, 20), rect(20, 0, 20, 20), true},
        {"rectangle-rectangle sharing a corner", rect(0, 0, 20, 20), rect(20, 20, 20, 20), true},
        {"rectangle-rectangle apart", rect(0, 0, 20, 20), rect(20.5, 0, 20, 20), false},
        {"polygon-circle over the top edge", triangle(), circle(0, -13, 5), true},
        {"polygon-circle apart within the circumcircles", triangle(), circle(0, -16, 5), false},
        {"polygon-polygon over the top edge", triangle(), box_polygon(0, -12), true},
        {"polygon-polygon apart within the circumcircles", triangle(), box_polygon(0, -17), false},
        {"polygon-rectangle over the top edge", triangle(), rect(0, -12, 8, 12), true},
        {"polygon-rectangle apart within the circumcircles", triangle(), rect(0, -17, 8, 12), false},
        {"composition-circle touching a member", k(), circle(27, 0, 5), true},
        {"composition-circle between the members", k(), circle(0, 0, 5), false},
        {"composition-rectangle touching a member", k(), rect(-20, -7, 6, 6), true},
        {"composition-rectangle between the members", k(), rect(0, 0, 6, 6), false},
        {"composition-polygon touching a member",
         k(), polygon(V(20, -8), {V(15, -10), V(25, -10), V(20, -3)}), true},
        {"composition-polygon between the members", k(), triangle(), false},
        {"composition-composition touching members", k(), composition(V(45, 0), {circle(27, 0, 5)}), true},
        {"composition-composition within the circumcircles only", k(), composition(V(30, 0), {circle(31, 0, 5)}),
         false},
    };
}

TEST(CollidesWith, EveryPairOfKindsInBothOrders) {
    for (const auto& c : overlap_cases()) {
        const SHAPE a = c.a();
        const SHAPE b = c.b();
        EXPECT_EQ(a->collides_with(*b), c.expected) << c.name << " (a with b)";
        EXPECT_EQ(b->collides_with(*a), c.expected) << c.name << " (b with a)";
    }
}

TEST(CollidesWith, MakesNoHeapAllocationForPairsThatDoNotTouch) {
    GX_REQUIRE_ALLOCATION_COUNTING();
    for (const auto& c : overlap_cases()) {
        if (c.expected) continue;
        const SHAPE a = c.a();
        const SHAPE b = c.b();
        const long before = gx_test::heap_allocations();
        const bool ab = a->collides_with(*b);
        const bool ba = b->collides_with(*a);
        EXPECT_EQ(gx_test::heap_allocations(), before) << c.name;
        EXPECT_FALSE(ab || ba) << c.name;
    }
}

TEST(CollidesWith, CircumcircleTestComesFirstAndIsInclusive) {
    // Two polygons whose circumcircles only touch: the circumcircle test passes
    // (inclusive) and the polygons, which touch at a vertex, overlap.
    const GX_POLYGON_CONVEX_COLLIDABLE a(V(0, 0), {V(0, -1), V(1, 0), V(0, 1), V(-1, 0)});
    const GX_POLYGON_CONVEX_COLLIDABLE b(V(2, 0), {V(2, -1), V(3, 0), V(2, 1), V(1, 0)});
    EXPECT_TRUE(a.collides_with(b));
    // A circle far beyond a composition's reach is refused before any member is asked.
    const auto kk = k()();
    EXPECT_FALSE(GX_CIRCLE_COLLIDABLE(V(0, 60), 30.0).collides_with(*kk));
}

// ---- contacts of every pair of kinds

struct contact_case {
    const char* name;
    MAKER a, b;
    std::vector<EXPECTED> a_with_b;  // a.fc(b)
    std::vector<EXPECTED> b_with_a;  // b.fc(a)
};

TEST(FindCollision, EveryPairOfKindsInBothOrders) {
    // Where the triangle's top edge y = -10 meets the circle of radius 5 at (20, 0)
    // on the triangle's slanted edges: (20 -+ 5u, -3 - 7u), 74u^2 + 42u - 16 = 0.
    const double u = (std::sqrt(6500.0) - 42.0) / 148.0;
    const contact_case cases[] = {
        // a.fc(b) = circle_circle_contact(c1 = b, c2 = a): d = 10, k = (100 - 49 + 25) / 20 = 3.8,
        // v = a - b = (-10, 0), p = a - v * 3.8 / 10 = (3.8, 0), direction (-v.y, v.x) = (0, -1).
        // b.fc(a): k = (100 - 25 + 49) / 20 = 6.2, v = (10, 0), p = b - (6.2, 0), direction (0, 1).
        {"circle-circle crossing", circle(0, 0, 5), circle(10, 0, 7), {at(3.8, 0, 0, -1)}, {at(3.8, 0, 0, 1)}},
        // p lies on the outline of c1, not inside it.
        {"circle-circle touching", circle(0, 0, 5), circle(10, 0, 5), {none}, {none}},
        {"circle-circle concentric", circle(0, 0, 5), circle(0, 0, 3), {none}, {none}},
        // Top edge y = -10 crosses the circle at x = -+4 (first (4, -10), then (-4, -10));
        // midpoint (0, -10), direction p2 - p1 = (-8, 0).
        {"circle-rectangle over the top edge", circle(0, -13, 5), rect(0, 0, 20, 20), {at(0, -10, -1, 0)},
         {at(0, -10, -1, 0)}},
        {"circle inside rectangle", circle(0, 0, 2), rect(0, 0, 20, 20), {none}, {none}},
        // B = (15, 5) covers A = (0, 0)'s bottom right corner: p1 = (5, 10), p2 = (10, -5),
        // point (7.5, 2.5), direction p1 - p2 = (-5, 15); the other order swaps back to it.
        {"rectangle-rectangle over a corner", rect(0, 0, 20, 20), rect(15, 5, 20, 20), {at(7.5, 2.5, -5, 15)},
         {at(7.5, 2.5, -5, 15)}},
        {"rectangle-rectangle side by side", rect(0, 0, 20, 20), rect(20, 0, 20, 20), {none}, {none}},
        // Edge (-10, -10) -> (10, -10) gives (4, -10) then (-4, -10); direction p1 - p2 = (8, 0).
        {"polygon-circle over the top edge", triangle(), circle(0, -13, 5), {at(0, -10, 1, 0)}, {at(0, -10, 1, 0)}},
        // triangle.fc(box) walks the box's edges: its left edge gives (-4, -10), its right
        // edge (4, -10): direction (-8, 0). box.fc(triangle) walks the triangle's top edge
        // against the box's left, then right edge: the same points in the same order.
        {"polygon-polygon over the top edge", triangle(), box_polygon(0, -12), {at(0, -10, -1, 0)},
         {at(0, -10, -1, 0)}},
        // The rectangle's edges are taken top, right, bottom, left: (4, -10) first.
        {"polygon-rectangle over the top edge", triangle(), rect(0, -12, 8, 12), {at(0, -10, 1, 0)},
         {at(0, -10, 1, 0)}},
        // Only the circle member is touched; circle.fc(member) = circle_circle_contact(member, circle):
        // d = 7, k = 3.5, v = (7, 0), p = (27 - 3.5, 0), direction (0, 1).
        {"composition-circle", k(), circle(27, 0, 5), {at(23.5, 0, 0, 1)}, {at(23.5, 0, 0, 1)}},
        // rectangle_rectangle_contact(A = member [-25, -15] x [-5, 5], B = [-23, -17] x [-10, -4]):
        // B within A's width, reaching above: (cx of B, top of A).
        {"composition-rectangle", k(), rect(-20, -7, 6, 6), {at(-20, -5, 1, 0)}, {at(-20, -5, 1, 0)}},
        // The slanted edges cross the circle member at (20 -+ 5u, -3 - 7u); the first found is
        // on the left edge: direction p1 - p2 points left.
        {"composition-polygon", k(), polygon(V(20, -8), {V(15, -10), V(25, -10), V(20, -3)}),
         {at(20, -3 - 7 * u, -1, 0)}, {at(20, -3 - 7 * u, -1, 0)}},
        // K's circle member meets K2's circle member: the member asked is the c2 of the
        // circle contact, so the direction turns with the order.
        {"composition-composition", k(), composition(V(45, 0), {circle(27, 0, 5)}), {at(23.5, 0, 0, -1)},
         {at(23.5, 0, 0, 1)}},
        {"composition-composition, members apart", k(), composition(V(30, 0), {circle(31, 0, 5)}), {}, {}},
    };
    for (const auto& c : cases) {
        const SHAPE a = c.a();
        const SHAPE b = c.b();
        expect_contacts(a->find_collision(*b), c.a_with_b, std::string(c.name) + " (a.fc(b))");
        expect_contacts(b->find_collision(*a), c.b_with_a, std::string(c.name) + " (b.fc(a))");
    }
}

TEST(RectangleRectangleContact, EachArrangementOfTheEdges) {
    // A is always 20 x 20 around the origin unless named: left -10, right 10, top -10, bottom 10.
    struct rr_case {
        const char* name;
        MAKER a, b;
        EXPECTED expected;
    };
    const rr_case cases[] = {
        {"B within A's width, reaching above", rect(0, 0, 40, 20), rect(0, -12, 10, 10), at(0, -10, 1, 0)},
        {"B within A's width, spanning its height", rect(0, 0, 40, 20), rect(0, 0, 10, 30), at(0, 0, 1, 0)},
        {"B within A's width, reaching below", rect(0, 0, 40, 20), rect(0, 12, 10, 10), at(0, 10, 1, 0)},
        {"B inside A", rect(0, 0, 40, 20), rect(0, 0, 10, 10), none},
        // p1 = (left of B, top of A) = (5, -10), p2 = (right of A, bottom of B) = (10, 5).
        {"B over A's top right corner", rect(0, 0, 20, 20), rect(15, -5, 20, 20), at(7.5, -2.5, -5, -15)},
        {"B to the right, spanning A's height", rect(0, 0, 20, 20), rect(15, 0, 20, 30), at(5, 0, 0, 1)},
        {"B over A's bottom right corner", rect(0, 0, 20, 20), rect(15, 5, 20, 20), at(7.5, 2.5, -5, 15)},
        {"B to the right, within A's height", rect(0, 0, 20, 20), rect(15, 0, 20, 10), at(10, 0, 0, 1)},
        // Only B's right edge inside A: the same with the roles exchanged.
        {"B to the left: roles exchanged", rect(15, 0, 20, 10), rect(0, 0, 20, 20), at(10, 0, 0, 1)},
        {"B across A's width, reaching below", rect(0, 0, 20, 20), rect(0, 15, 40, 20), at(0, 5, 1, 0)},
        {"B across A's width, within its height", rect(0, 0, 20, 20), rect(0, 0, 40, 10), at(0, 0, 1, 0)},
        {"B across A's width, reaching above", rect(0, 0, 20, 20), rect(0, -15, 40, 20), at(0, -5, 1, 0)},
        {"A inside B", rect(0, 0, 20, 20), rect(0, 0, 40, 40), none},
        {"equal rectangles", rect(0, 0, 20, 20), rect(0, 0, 20, 20), none},
    };
    for (const auto& c : cases) {
        const SHAPE a = c.a();
        const SHAPE b = c.b();
        expect_contact(IMPL::rectangle_rectangle_contact(static_cast<const GX_RECTANGLE_COLLIDABLE&>(*a),
                                                         static_cast<const GX_RECTANGLE_COLLIDABLE&>(*b)),
                       c.expected, c.name);
    }
}

TEST(CircleRectangleContact, OneCrossingPointGivesTheEdgeDirection) {
    // A circle resting on the top edge from above touches it at one point.
    const GX_CIRCLE_COLLIDABLE on_top(V(0, -15), 5.0);
    const GX_RECTANGLE_COLLIDABLE r(std::make_shared<V>(0, 0), 20, 20);
    expect_contact(IMPL::circle_rectangle_contact(on_top, r), at(0, -10, 1, 0), "top edge");
    const GX_CIRCLE_COLLIDABLE on_right(V(15, 0), 5.0);
    expect_contact(IMPL::circle_rectangle_contact(on_right, r), at(10, 0, 0, 1), "right edge");
}

// ---- degenerate shapes

TEST(DegenerateShapes, ZeroLengthEdgesNeverSeparate) {
    // The path a detector builds for a moving centre: (0, 0) -> (100, 0), with a
    // repeated last vertex.
    const GX_POLYGON_CONVEX_COLLIDABLE path(V(50, 0), {V(0, 0), V(100, 0), V(100, 0)});
    EXPECT_TRUE(IMPL::polygon_circle_overlap(path, GX_CIRCLE_COLLIDABLE(V(50, 2), 3.0)));
    EXPECT_FALSE(IMPL::polygon_circle_overlap(path, GX_CIRCLE_COLLIDABLE(V(50, 4), 3.0)));
    // A single vertex is one edge of length zero.
    const GX_POLYGON_CONVEX_COLLIDABLE point(V(0, 0), {V(0, 0)});
    EXPECT_TRUE(IMPL::polygon_circle_overlap(point, GX_CIRCLE_COLLIDABLE(V(0, 0.5), 1.0)));
}

TEST(DegenerateShapes, AVertexAtTheCircleCentreOverlaps) {
    const GX_POLYGON_CONVEX_COLLIDABLE p(V(0, 0), {V(0, 0), V(10, 0), V(0, 10)});
    EXPECT_TRUE(IMPL::polygon_circle_overlap(p, GX_CIRCLE_COLLIDABLE(V(0, 0), 1.0)));
}

TEST(DegenerateShapes, AnEmptyPolygonTouchesNoPolygon) {
    const auto t = triangle()();
    const GX_POLYGON_CONVEX_COLLIDABLE empty(V(0, 0), {});
    EXPECT_FALSE(t->collides_with(empty));
    EXPECT_FALSE(empty.collides_with(*t));
    expect_contacts(empty.find_collision(*t), {none}, "empty polygon contact");
}

TEST(DegenerateShapes, ABoxOfNegativeWidthDoesNotExchangeRolesForever) {
    // Left edge 12, right edge 5: its right edge lies inside A, and A's right edge inside it.
    const GX_RECTANGLE_COLLIDABLE a(std::make_shared<V>(5, 0), 10, 10);
    const GX_RECTANGLE_COLLIDABLE b(std::make_shared<V>(8.5, 0), -7, 10);
    expect_contact(IMPL::rectangle_rectangle_contact(a, b), none, "negative width");
}

}  // namespace
