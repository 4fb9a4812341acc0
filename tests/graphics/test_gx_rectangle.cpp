/*
 * Checks GX_RECTANGLE, whose corner geometry (min and max, centre, real width) comes out the same
 * whichever order the two corners are given in, and whose integer position and size round outward
 * and grow by half the line width. The rectangle holds its two corners as shared vectors. A change
 * made through those vectors shows in the corner geometry at once, but x, y, width and height are
 * cached and catch up only on update_points or on the rectangle's own changes (set_size, move_by,
 * make). has_point and intersects count touching edges, and intersection returns a new rectangle
 * that leaves both inputs unchanged.
 */
#include "engine/graphics/gx_rectangle.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/base/gx_error_handler.h"
#include "tests/support/test_support.h"

namespace {

// Two corners in the order the constructor takes them.
struct corners {
    double x1, y1, x2, y2;
};

// The vector's own text, so corners can be compared as strings.
std::string text(const GX_VECTOR_2D& v) { return v.out(); }

// In all four orders, x1 and y1 are the smaller values in out() and top_left().
TEST(Rectangle, CornersInEitherOrderGiveTheSameGeometry) {
    const corners orders[] = {{20, 20, 10, 10}, {10, 10, 20, 20}, {20, 10, 10, 20}, {10, 20, 20, 10}};
    for (const auto& o : orders) {
        const GX_RECTANGLE r(o.x1, o.y1, o.x2, o.y2);
        SCOPED_TRACE(r.point_a()->out() + " " + r.point_b()->out());
        EXPECT_EQ(r.min_x(), 10);
        EXPECT_EQ(r.max_x(), 20);
        EXPECT_EQ(r.min_y(), 10);
        EXPECT_EQ(r.max_y(), 20);
        EXPECT_EQ(text(r.top_left()), "(x = 10, y = 10)");
        EXPECT_EQ(text(r.bottom_right()), "(x = 20, y = 20)");
        EXPECT_EQ(text(r.center()), "(x = 15, y = 15)");
        EXPECT_EQ(r.real_width(), 10);
        EXPECT_EQ(r.real_height(), 10);
        EXPECT_EQ(r.width(), 10);
        EXPECT_EQ(r.out(), "(X1: 10, Y1: 10, X2: 20, Y2: 20)");
    }
}

// 0.1 prints as 0.10000000000000001 at 17 digits, and 1e21 keeps its exponent form. X1 takes the
// smaller x even though it came from the third argument.
TEST(Rectangle, TextWritesSeventeenSignificantDigits) {
    EXPECT_EQ(GX_RECTANGLE(1, 2, 0.1, -0.5).out(), "(X1: 0.10000000000000001, Y1: -0.5, X2: 1, Y2: 2)");
    EXPECT_EQ(GX_RECTANGLE(1e21, 0, 0, 0).out(), "(X1: 0, Y1: 0, X2: 1e+21, Y2: 0)");
}

// Half the line width widens each side, and the edges then round outward. With line width 1, the
// edges 9.5 and 20.5 become 9 and 21, giving width 12. With line width 3, they become 8 and 22,
// giving 14. For the fractions, x goes from 0.5 to 10.2, which rounds to 0 and 11, and height to
// 4, so the area is 11 times 4, which is 44.
TEST(Rectangle, IntegerExtentIncludesHalfTheLineWidth) {
    const struct {
        const char* name;
        corners c;
        double line_width;
        int32_t x, y, width, height;
        double area;
    } cases[] = {
        {"whole numbers", {10, 10, 20, 20}, 0, 10, 10, 10, 10, 100},
        {"line width 1", {10, 10, 20, 20}, 1, 9, 9, 12, 12, 144},
        {"line width 3", {10, 10, 20, 20}, 3, 8, 8, 14, 14, 196},
        {"fractions round outwards", {0.5, 0.5, 10.2, 3.7}, 0, 0, 0, 11, 4, 44},
        {"negative coordinates", {-10.5, -3, -0.5, 2}, 0, -11, -3, 11, 5, 55},
        {"degenerate point", {5, 5, 5, 5}, 0, 5, 5, 0, 0, 0},
        {"degenerate point with a line", {5, 5, 5, 5}, 3, 3, 3, 4, 4, 16},
        {"a line segment", {0, 0, 10, 0}, 0, 0, 0, 10, 0, 0},
    };
    for (const auto& c : cases) {
        GX_RECTANGLE r(c.c.x1, c.c.y1, c.c.x2, c.c.y2);
        r.set_line_width(c.line_width);
        EXPECT_EQ(r.x(), c.x) << c.name;
        EXPECT_EQ(r.y(), c.y) << c.name;
        EXPECT_EQ(r.width(), c.width) << c.name;
        EXPECT_EQ(r.height(), c.height) << c.name;
        EXPECT_EQ(r.area(), c.area) << c.name;
    }
}

TEST(Rectangle, ANewRectangleIsVisibleSharpAndWithoutLine) {
    const GX_RECTANGLE r(1, 2, 3, 4);
    EXPECT_TRUE(r.is_visible());
    EXPECT_EQ(r.rounded_corner_radius(), 0.0);
    EXPECT_EQ(r.line_width(), 0.0);
    // points() returns the two held corner pointers themselves, in the order a, b.
    ASSERT_EQ(r.points().size(), 2u);
    EXPECT_EQ(r.points()[0], r.point_a());
    EXPECT_EQ(r.points()[1], r.point_b());
}

// The edge -3e9 clamps to INT32_MIN and the width to INT32_MAX, and an infinite corner also gives
// INT32_MAX. With a NaN x, the height from the y corners 0 and 1 is still 1.
TEST(Rectangle, HugeAndNonFiniteCornersSaturateTheExtent) {
    const double inf = std::numeric_limits<double>::infinity();
    const GX_RECTANGLE wide(-3e9, 0, 3e9, 1);
    EXPECT_EQ(wide.x(), INT32_MIN);
    EXPECT_EQ(wide.width(), INT32_MAX);
    const GX_RECTANGLE endless(0, 0, inf, 1);
    EXPECT_EQ(endless.width(), INT32_MAX);
    const GX_RECTANGLE undefined(0, 0, std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_EQ(undefined.height(), 1);
}

// Both edges count as inside, while 0.000001 past an edge is outside. A degenerate point contains
// only itself.
TEST(Rectangle, HasPointIncludesTheEdges) {
    const struct {
        corners c;
        GX_VECTOR_2D p;
        bool inside;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5}, true},
        {{0, 0, 10, 10}, {10, 10}, true},
        {{0, 0, 10, 10}, {0, 0}, true},
        {{0, 0, 10, 10}, {10, 5}, true},
        {{0, 0, 10, 10}, {10.000001, 5}, false},
        {{0, 0, 10, 10}, {5, -0.000001}, false},
        {{10, 10, 0, 0}, {3, 7}, true},
        {{5, 5, 5, 5}, {5, 5}, true},
        {{5, 5, 5, 5}, {5, 5.5}, false},
    };
    for (const auto& c : cases) {
        const GX_RECTANGLE r(c.c.x1, c.c.y1, c.c.x2, c.c.y2);
        EXPECT_EQ(r.has_point(c.p), c.inside) << r.out() << " " << c.p.out();
    }
}

// Touching at an edge or a corner counts as intersecting, and each pair is checked in both orders.
TEST(Rectangle, IntersectsUnlessWhollyToOneSide) {
    const struct {
        const char* name;
        corners a, b;
        bool expected;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, true},
        {"touching at a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, true},
        {"touching at an edge", {0, 0, 10, 10}, {10, 0, 20, 10}, true},
        {"contained", {0, 0, 10, 10}, {2, 2, 3, 3}, true},
        {"degenerate inside", {0, 0, 10, 10}, {4, 4, 4, 4}, true},
        {"left", {0, 0, 10, 10}, {-5, 0, -0.5, 10}, false},
        {"right", {0, 0, 10, 10}, {10.5, 0, 20, 10}, false},
        {"above", {0, 0, 10, 10}, {0, -9, 10, -1}, false},
        {"below", {0, 0, 10, 10}, {0, 11, 10, 20}, false},
        {"diagonal apart", {0, 0, 10, 10}, {20, 20, 30, 30}, false},
    };
    for (const auto& c : cases) {
        const GX_RECTANGLE a(c.a.x1, c.a.y1, c.a.x2, c.a.y2);
        const GX_RECTANGLE b(c.b.x1, c.b.y1, c.b.x2, c.b.y2);
        EXPECT_EQ(a.intersects(b), c.expected) << c.name;
        EXPECT_EQ(b.intersects(a), c.expected) << c.name << " (swapped)";
    }
}

// The result's maximum is never less than its minimum. For b lying to the right, x min is 20 and x
// max would be 10, so both come out as 20 and the width is 0.
TEST(Rectangle, IntersectionNeverHasANegativeSize) {
    const struct {
        const char* name;
        corners a, b;
        const char* expected;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, "(X1: 5, Y1: 5, X2: 10, Y2: 10)"},
        {"disjoint to the right", {0, 0, 10, 10}, {20, 0, 30, 10}, "(X1: 20, Y1: 0, X2: 20, Y2: 10)"},
        {"disjoint below", {0, 0, 10, 10}, {0, 20, 10, 30}, "(X1: 0, Y1: 20, X2: 10, Y2: 20)"},
        {"disjoint diagonally", {20, 20, 30, 30}, {0, 0, 10, 10}, "(X1: 20, Y1: 20, X2: 20, Y2: 20)"},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, "(X1: 2, Y1: 3, X2: 4, Y2: 5)"},
        {"touching edge", {0, 0, 10, 10}, {10, 2, 20, 8}, "(X1: 10, Y1: 2, X2: 10, Y2: 8)"},
        {"corners in reverse order", {10, 10, 0, 0}, {15, 15, 5, 5}, "(X1: 5, Y1: 5, X2: 10, Y2: 10)"},
    };
    for (const auto& c : cases) {
        const GX_RECTANGLE a(c.a.x1, c.a.y1, c.a.x2, c.a.y2);
        const GX_RECTANGLE b(c.b.x1, c.b.y1, c.b.x2, c.b.y2);
        // Saved so that the checks below can show intersection left both inputs as they were.
        const std::string a_before = a.out(), b_before = b.out();
        const auto result = a.intersection(b);
        EXPECT_EQ(result->out(), c.expected) << c.name;
        EXPECT_GE(result->width(), 0) << c.name;
        EXPECT_GE(result->height(), 0) << c.name;
        EXPECT_EQ(a.out(), a_before) << c.name;
        EXPECT_EQ(b.out(), b_before) << c.name;
    }
}

// The rectangle shares the vectors passed in instead of copying them.
TEST(Rectangle, HoldsItsCornersAndCachesItsPosition) {
    auto a = gx_new_vector_2d(10, 10);
    auto b = gx_new_vector_2d(20, 20);
    const auto r = gx_new_rectangle_from_points(a, b);
    EXPECT_EQ(r->point_a(), a);
    EXPECT_EQ(r->point_b(), b);
    // A change from outside shows in the corner geometry at once...
    a->set_x(0);
    EXPECT_EQ(r->min_x(), 0);
    EXPECT_EQ(r->real_width(), 20);
    // ...but the cached position waits for update_points, so width is stale.
    EXPECT_EQ(r->x(), 10);
    EXPECT_EQ(r->width(), 10);
    r->update_points();
    EXPECT_EQ(r->x(), 0);
    EXPECT_EQ(r->width(), 20);
}

// The corners (20,20) and (10,12) give the top-left (10,12), which a takes on, while b becomes
// (15,19). Half of line width 2 makes x 9 and width 5 + 2 = 7.
TEST(Rectangle, SetSizeKeepsTheTopLeftAndChangesTheHeldCorners) {
    auto a = gx_new_vector_2d(20, 20);
    auto b = gx_new_vector_2d(10, 12);
    GX_RECTANGLE r(a, b);
    r.set_line_width(2);
    r.set_size(5, 7);
    EXPECT_EQ(text(*a), "(x = 10, y = 12)");
    EXPECT_EQ(text(*b), "(x = 15, y = 19)");
    EXPECT_EQ(r.x(), 9);
    EXPECT_EQ(r.y(), 11);
    EXPECT_EQ(r.width(), 7);
    EXPECT_EQ(r.height(), 9);
}

// The corner a moves to x -0.5, which rounds outward to x = -1.
TEST(Rectangle, MoveByTranslatesBothCornersOnce) {
    auto a = gx_new_vector_2d(1, 2);
    auto b = gx_new_vector_2d(11, 22);
    GX_RECTANGLE r(a, b);
    r.move_by(GX_VECTOR_2D(-1.5, 10));
    EXPECT_EQ(text(*a), "(x = -0.5, y = 12)");
    EXPECT_EQ(text(*b), "(x = 9.5, y = 32)");
    EXPECT_EQ(r.x(), -1);
    EXPECT_EQ(r.y(), 12);

    // Moving by one of its own corners moves by that corner's old value.
    GX_RECTANGLE s(1, 2, 5, 5);
    // The vector is read before the corners move, so (1,2) and (5,5) both move by (1,2).
    s.move_by(*s.point_a());
    EXPECT_EQ(s.out(), "(X1: 2, Y1: 4, X2: 6, Y2: 7)");

    // Both corners one vector: it moves once, not twice.
    auto p = gx_new_vector_2d(3, 3);
    // Both corners share one vector, which moves by (1,1) only once.
    GX_RECTANGLE dot(p, p);
    dot.move_by(GX_VECTOR_2D(1, 1));
    EXPECT_EQ(text(*p), "(x = 4, y = 4)");
}

TEST(Rectangle, MakeAgainReplacesTheCornersAndKeepsTheLineWidth) {
    GX_RECTANGLE r(0, 0, 1, 1);
    r.set_line_width(2);
    r.set_rounded_corner_radius(4);
    r.set_visibility(false);
    const auto old_a = r.point_a();
    // make creates new corner vectors and keeps line width 2, so x is 10 - 1 = 9 and width 12. It
    // resets the radius and the visibility.
    r.make(10, 10, 20, 20);
    EXPECT_NE(r.point_a(), old_a);
    EXPECT_EQ(r.line_width(), 2);
    EXPECT_EQ(r.rounded_corner_radius(), 0);
    EXPECT_TRUE(r.is_visible());
    EXPECT_EQ(r.x(), 9);
    EXPECT_EQ(r.width(), 12);
}

TEST(Rectangle, MissingCornerIsAClearError) {
    // Runs in a scratch directory; a missing first or second corner both throw, and a missing
    // first corner gives should_never_happen.
    gx_test::scoped_work_dir dir;
    EXPECT_THROW(GX_RECTANGLE(nullptr, gx_new_vector_2d(1, 1)), GX_ERROR_EXCEPTION);
    EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::should_never_happen);
    EXPECT_THROW(GX_RECTANGLE(gx_new_vector_2d(1, 1), nullptr), GX_ERROR_EXCEPTION);
}

}  // namespace
