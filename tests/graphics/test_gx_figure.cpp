// Figures: extents, moving, hit tests (edges included) and drawing, checked
// by reading pixels back from real surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_circle.h"
#include "engine/graphics/gx_drawable_container.h"
#include "engine/graphics/gx_picture_file.h"
#include "engine/graphics/gx_polygon.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_sprite.h"
#include "engine/graphics/gx_tile_pattern.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"
#include "engine/platform/gx_event.h"
#include "tests/support/refused_call.h"
#include "tests/support/test_support.h"

namespace {

using namespace gx_graphics_test;

// An extent in whole pixels, as x, y, width and height, the form expect_extent compares.
struct extent {
    int32_t x, y, w, h;
};

// Renders a colour as "r,g,b,a" text, so a failed check shows all four channels at once.
std::string rgba(const GX_COLOR& c) {
    return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue()) + "," +
           std::to_string(c.alpha());
}

void expect_extent(const GX_DRAWABLE& d, extent e) {
    EXPECT_EQ(d.x(), e.x);
    EXPECT_EQ(d.y(), e.y);
    EXPECT_EQ(d.width(), e.w);
    EXPECT_EQ(d.height(), e.h);
}

// Builds a polygon by extending it with one new vector per vertex, in the order given.
std::shared_ptr<GX_POLYGON> polygon_of(std::initializer_list<GX_VECTOR_2D> vertices) {
    auto p = std::make_shared<GX_POLYGON>();
    for (const auto& v : vertices) p->extend_point(gx_new_vector_2d(v));
    return p;
}

// --- Creation and extent -------------------------------------------------

TEST(FigureCreation, ClosedFiguresAreFilledWhiteWithoutOutlinePointFiguresHaveAOnePixelLine) {
    // Rectangle, circle and polygon are expected to start filled and visible, with no line and
    // white fill and line colours. A bare point figure starts with line width 1 and an empty
    // extent at the origin.
    GX_RECTANGLE r(0, 0, 10, 10);
    GX_CIRCLE c(gx_new_vector_2d(0, 0), 5);
    GX_POLYGON p;
    GX_MULTI_POINTED_FIGURE m;
    for (const GX_CLOSED_FIGURE* f : {static_cast<const GX_CLOSED_FIGURE*>(&r), static_cast<const GX_CLOSED_FIGURE*>(&c),
                                      static_cast<const GX_CLOSED_FIGURE*>(&p)}) {
        EXPECT_TRUE(f->is_filled());
        EXPECT_EQ(f->line_width(), 0.0);
        EXPECT_EQ(rgba(*f->fill_color()), "255,255,255,255");
        EXPECT_EQ(rgba(*f->line_color()), "255,255,255,255");
        EXPECT_TRUE(f->is_visible());
    }
    EXPECT_EQ(m.line_width(), 1.0);
    EXPECT_TRUE(m.is_visible());
    expect_extent(m, {0, 0, 0, 0});
}

TEST(FigureExtent, CoversThePointsAndHalfTheLineWidth) {
    struct extent_case {
        const char* name;
        std::initializer_list<GX_VECTOR_2D> points;
        double line_width;
        extent expected;
    };
    const extent_case cases[] = {
        {"one point, no line", {{3.5, 4.5}}, 0.0, {3, 4, 1, 1}},
        {"one point on the grid, no line", {{3, 4}}, 0.0, {3, 4, 0, 0}},
        {"one point, line 1", {{3, 4}}, 1.0, {2, 3, 2, 2}},
        {"points left and above the first", {{10, 10}, {2, 20}, {15, -3}}, 0.0, {2, -3, 13, 23}},
        {"line 3 widens every side by 1.5", {{0, 0}, {10, 5}}, 3.0, {-2, -2, 14, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GX_MULTI_POINTED_FIGURE f;
        f.set_line_width(c.line_width);
        for (const auto& v : c.points) f.extend_point(gx_new_vector_2d(v));
        expect_extent(f, c.expected);
        // Recomputing from scratch gives the same extent as growing it.
        f.update_bounds();
        expect_extent(f, c.expected);
    }
}

TEST(CircleExtent, FollowsRadiusAndLineWidth) {
    GX_CIRCLE c(gx_new_vector_2d(100, 100), 10);
    expect_extent(c, {90, 90, 20, 20});
    c.set_line_width(2);
    expect_extent(c, {89, 89, 22, 22});
}

// The first vertex is expected at (100, 110), the centre plus the radius along y.
TEST(CirclePolygon, HasSixtyVerticesStartingBelowTheCentre) {
    GX_CIRCLE c(gx_new_vector_2d(100, 100), 10);
    ASSERT_EQ(c.points().size(), 60u);
    EXPECT_EQ(c.points().front()->x(), 100.0);
    EXPECT_EQ(c.points().front()->y(), 110.0);
    // Every vertex lies on the circle.
    for (const auto& p : c.points()) EXPECT_NEAR(p->distance(GX_VECTOR_2D(100, 100)), 10.0, 1e-9);
    // The vectors compare element by element with pointer equality, so the circle and its
    // approximating polygon hold the very same vertex objects.
    EXPECT_EQ(c.points(), c.approximating_polygon()->points());
}

// Vertices are compared exactly, so four quarter turns must land on (10, 10) and (0, 10) with no
// floating-point remainder.
TEST(RegularPolygon, QuarterTurnsGiveAnExactSquare) {
    GX_POLYGON p(4, GX_VECTOR_2D(0, 0), GX_VECTOR_2D(10, 0));
    ASSERT_EQ(p.points().size(), 4u);
    const GX_VECTOR_2D expected[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.points()[i]->x(), expected[i].x()) << i;
        EXPECT_EQ(p.points()[i]->y(), expected[i].y()) << i;
    }
    expect_extent(p, {0, 0, 10, 10});
    // Every vertex is an object of its own.
    p.points()[0]->set_x(-1);
    EXPECT_EQ(p.points()[1]->x(), 10.0);
}

// A zero or negative corner count yields no vertices and a zero extent at the origin, not at the
// start point (5, 5).
TEST(RegularPolygon, NoCornersGiveNoPoints) {
    for (int32_t n : {0, -3}) {
        GX_POLYGON p(n, GX_VECTOR_2D(5, 5), GX_VECTOR_2D(1, 0));
        EXPECT_TRUE(p.points().empty());
        expect_extent(p, {0, 0, 0, 0});
    }
}

// --- Moving -----------------------------------------------------------------

TEST(FigureMove, SetXYMovesEveryPointAndKeepsTheSize) {
    auto p = polygon_of({{10, 10}, {20, 10}, {20, 30}});
    p->set_line_width(2);
    expect_extent(*p, {9, 9, 12, 22});
    p->set_x_y(0, 100);
    expect_extent(*p, {0, 100, 12, 22});
    EXPECT_EQ(p->points()[0]->x(), 1.0);
    EXPECT_EQ(p->points()[0]->y(), 101.0);
    EXPECT_EQ(p->points()[2]->x(), 11.0);
    EXPECT_EQ(p->points()[2]->y(), 121.0);
}

TEST(FigureMove, RectangleMovesItsCorners) {
    // set_x(50) moves both corners by 40, from 10..20 to 50..60, keeping the width at 10.
    GX_RECTANGLE r(10, 10, 20, 20);
    r.set_x(50);
    EXPECT_EQ(r.min_x(), 50.0);
    EXPECT_EQ(r.max_x(), 60.0);
    EXPECT_EQ(r.x(), 50);
    EXPECT_EQ(r.width(), 10);
}

// The circle moves the caller's own centre vector. Moving the extent from (90, 90) to (0, 0)
// shifts by -90, so the centre becomes (10, 10) and the first vertex goes from (100, 110) to (10,
// 20).
TEST(FigureMove, CircleMovesTheCallersCentreAndItsPolygon) {
    auto centre = gx_new_vector_2d(100, 100);
    GX_CIRCLE c(centre, 10);
    c.set_x_y(0, 0);
    EXPECT_EQ(centre->x(), 10.0);
    EXPECT_EQ(centre->y(), 10.0);
    EXPECT_EQ(c.points().front()->x(), 10.0);
    EXPECT_EQ(c.points().front()->y(), 20.0);
    expect_extent(c, {0, 0, 20, 20});
}

// --- Hit tests --------------------------------------------------------------

TEST(PolygonGeometry, InsideUsesTheHalfOpenRuleOutlineIncludesTheEdges) {
    // Inside counts the right and bottom edges but not the left and top: (10, 5) and (5, 10) are
    // inside, (0, 5) and (5, 0) are not. The outline check allows a small tolerance: 0.0009 and
    // 0.0005 off an edge still count, 0.002 does not. (12, 0) lies on the top edge's line but past
    // its end, so it is not on the outline.
    auto square = polygon_of({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct point_case {
        GX_VECTOR_2D v;
        bool inside, on_outline;
    };
    const point_case cases[] = {
        {{5, 5}, true, false},    {{15, 5}, false, false},   {{-1, 5}, false, false},
        {{0, 5}, false, true},    {{10, 5}, true, true},     {{5, 0}, false, true},
        {{5, 10}, true, true},    {{0, 0}, false, true},     {{10, 10}, true, true},
        {{5, 0.0009}, true, true}, {{5, 0.002}, true, false}, {{10.0005, 5}, false, true},
        {{12, 0}, false, false},  // on the line of the top edge, beyond its end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.out());
        EXPECT_EQ(square->has_point_inside(c.v), c.inside);
        EXPECT_EQ(square->has_point_on_outline(c.v), c.on_outline);
    }
}

TEST(PolygonHit, FilledCatchesInsideUnfilledOnlyOnTheOutline) {
    auto triangle = polygon_of({{0, 0}, {20, 0}, {0, 20}});
    struct hit_case {
        const char* name;
        bool filled;
        double line_width;
        GX_VECTOR_2D p;
        bool hit;
    };
    const hit_case cases[] = {
        {"filled, inside", true, 0, {5, 5}, true},
        {"filled, outside the hypotenuse but in the box", true, 0, {15, 15}, false},
        {"filled, on the hypotenuse", true, 0, {10, 10}, true},
        {"unfilled, inside", false, 0, {5, 5}, false},
        {"unfilled, on an edge", false, 0, {10, 0}, true},
        {"unfilled, near an edge within the line", false, 4, {10, 1.5}, true},
        {"unfilled, near an edge beyond the line", false, 4, {10, 2.5}, false},
        {"outside the extent", true, 0, {-1, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        triangle->set_filled(c.filled);
        triangle->set_line_width(c.line_width);
        EXPECT_EQ(triangle->is_hit_at(c.p), c.hit);
    }
}

TEST(CircleHit, EdgeAtRadiusPlusHalfLineIsOutside) {
    struct hit_case {
        const char* name;
        bool filled;
        double line_width;
        GX_VECTOR_2D p;
        bool hit;
    };
    // Centre (0, 0), radius 10.
    const hit_case cases[] = {
        {"filled, centre", true, 0, {0, 0}, true},
        {"filled, just inside", true, 0, {9.999, 0}, true},
        {"filled, on the circle", true, 0, {10, 0}, false},
        {"filled, line 2, inside the line", true, 2, {10.5, 0}, true},
        {"filled, line 2, at radius + 1", true, 2, {0, 11}, false},
        {"unfilled, line 0, on the circle", false, 0, {10, 0}, false},
        {"unfilled, line 0, centre", false, 0, {0, 0}, false},
        {"unfilled, line 2, on the circle", false, 2, {6, 8}, true},
        {"unfilled, line 2, at radius - 1", false, 2, {9, 0}, false},
        {"unfilled, line 2, centre", false, 2, {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GX_CIRCLE circle(gx_new_vector_2d(0, 0), 10);
        circle.set_filled(c.filled);
        circle.set_line_width(c.line_width);
        EXPECT_EQ(circle.is_hit_at(c.p), c.hit);
    }
}

// With the default line width 1, a point is hit strictly within 0.5 of a vertex, so 0.4 hits and
// 0.5 misses. The points are not joined, so (20, 10) misses, and line width 0 leaves nothing to
// hit.
TEST(PointFigureHit, OnlyStrictlyWithinHalfTheLineWidth) {
    GX_MULTI_POINTED_FIGURE f;
    f.extend_point(gx_new_vector_2d(10, 10));
    f.extend_point(gx_new_vector_2d(30, 10));
    EXPECT_TRUE(f.is_hit_at(GX_VECTOR_2D(10.4, 10)));
    EXPECT_TRUE(f.is_hit_at(GX_VECTOR_2D(30, 9.6)));
    EXPECT_FALSE(f.is_hit_at(GX_VECTOR_2D(10.5, 10)));
    EXPECT_FALSE(f.is_hit_at(GX_VECTOR_2D(20, 10)));  // between the points
    f.set_line_width(0);
    EXPECT_FALSE(f.is_hit_at(GX_VECTOR_2D(10, 10)));
}

std::shared_ptr<GX_MOUSEBUTTON_EVENT> button_down_at(int x, int y) {
    SDL_Event record{};
    record.button.type = SDL_MOUSEBUTTONDOWN;
    record.button.button = SDL_BUTTON_LEFT;
    record.button.x = static_cast<Uint16>(x);
    record.button.y = static_cast<Uint16>(y);
    return std::make_shared<GX_MOUSEBUTTON_EVENT>(record);
}

// Each figure catches a press inside it and lets a close miss pass. For example, (29, 29) is in
// the circle's box but about 12.7 from its centre, and (90, 10) is the rectangle's far corner.
// Only the rectangle starts with channels, so of the four caught presses exactly one is published.
TEST(FigureMouseEvents, AHitIsCaughtAndOnlyRectanglesPublishIt) {
    GX_CIRCLE circle(gx_new_vector_2d(20, 20), 10);
    GX_POLYGON square(4, GX_VECTOR_2D(40, 0), GX_VECTOR_2D(10, 0));
    GX_MULTI_POINTED_FIGURE dots;
    dots.extend_point(gx_new_vector_2d(70, 5));
    GX_RECTANGLE rectangle(80, 0, 90, 10);
    EXPECT_FALSE(circle.events_initialized());
    EXPECT_FALSE(square.events_initialized());
    EXPECT_FALSE(dots.events_initialized());
    ASSERT_TRUE(rectangle.events_initialized());
    int published = 0;
    rectangle.mouse_button_down_event().subscribe([&](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>&) { ++published; });

    struct event_case {
        GX_DRAWABLE* figure;
        int x, y;
        bool caught;
    };
    const event_case cases[] = {
        {&circle, 20, 25, true},  {&circle, 29, 29, false}, {&square, 45, 5, true},  {&square, 55, 5, false},
        {&dots, 70, 5, true},     {&dots, 71, 5, false},    {&rectangle, 90, 10, true}, {&rectangle, 91, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        auto event = button_down_at(c.x, c.y);
        c.figure->handle_mouse_event(event);
        EXPECT_EQ(event->caught(), c.caught);
    }
    EXPECT_EQ(published, 1);
}

// --- Rounded outline --------------------------------------------------------

TEST(RoundedOutline, RadiusIsCutToHalfTheShorterSide) {
    // Radius 50 is cut to 10, half the shorter side 20. Each corner gives three points: the start
    // of its arc, its middle and its end, with the middle k = 10(1 - cos 45°) in from both sides.
    // The radius equals half the height, so the left and right sides have no length, and (0, 10)
    // and (40, 10) each appear twice.
    GX_RECTANGLE r(0, 0, 40, 20);
    r.set_rounded_corner_radius(50);
    const std::vector<GX_VECTOR_2D> o = r.rounded_outline();
    const double k = 10 * 0.2928932188134;
    const GX_VECTOR_2D expected[] = {{10, 0},      {k, k},  {0, 10},      {0, 10},  {k, 20 - k},  {10, 20},
                                     {30, 20}, {40 - k, 20 - k}, {40, 10}, {40, 10}, {40 - k, k}, {30, 0}};
    ASSERT_EQ(o.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(o[i].x(), expected[i].x()) << i;
        EXPECT_DOUBLE_EQ(o[i].y(), expected[i].y()) << i;
    }
}

// --- Drawing ------------------------------------------------------------------

class FigurePixels : public graphics_test {
protected:
    // Each test gets a fresh 40 by 40 surface; at reads one pixel, and color maps an RGB triple
    // into the surface's format.
    GX_SURFACE surface{new_rgb(40, 40)};
    uint32_t at(int x, int y) { return read_pixel(surface, x, y); }
    uint32_t color(int r, int g, int b) { return rgb(surface, r, g, b); }
    // Anti-aliased lines may come out slightly darker than their colour.
    bool mostly_green(int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(at(x, y), surface.item()->format, &r, &g, &b);
        return r == 0 && b == 0 && g >= 200;
    }
};

// The red fill covers 10..30 and nothing outside. A green line of width 1 is drawn over the fill,
// so edge pixels turn green while the middle stays red. Unfilled leaves the middle empty, and an
// invisible rectangle lights nothing.
TEST_F(FigurePixels, RectangleFillsThenOutlinesInItsColours) {
    GX_RECTANGLE r(10, 10, 30, 30);
    r.set_fill_color(gx_new_color(255, 0, 0));
    r.draw(surface);
    EXPECT_EQ(at(20, 20), color(255, 0, 0));
    EXPECT_EQ(at(5, 5), 0u);
    EXPECT_EQ(at(35, 20), 0u);

    surface.clear();
    r.set_line_color(gx_new_color(0, 255, 0));
    r.set_line_width(1);
    r.draw(surface);
    EXPECT_EQ(at(20, 20), color(255, 0, 0));
    EXPECT_EQ(at(10, 20), color(0, 255, 0));
    EXPECT_EQ(at(20, 10), color(0, 255, 0));
    // The figure's line width and colour stay on the surface.
    EXPECT_EQ(surface.line_width(), 1.0);
    EXPECT_EQ(rgba(*surface.drawing_color()), "0,255,0,255");

    surface.clear();
    r.set_filled(false);
    r.draw(surface);
    EXPECT_EQ(at(20, 20), 0u);
    EXPECT_EQ(at(10, 20), color(0, 255, 0));

    surface.clear();
    r.set_visibility(false);
    r.draw(surface);
    EXPECT_EQ(lit_count(surface, 0, 0, 40, 40), 0);
}

// (5, 5) lies about 12.7 from the top-left arc's centre at (14, 14), beyond radius 10, so it stays
// empty. (20, 5) on the straight top edge is blue.
TEST_F(FigurePixels, RoundedRectangleLeavesTheCornersEmpty) {
    GX_RECTANGLE r(4, 4, 36, 36);
    r.set_rounded_corner_radius(10);
    r.set_fill_color(gx_new_color(0, 0, 255));
    r.draw(surface);
    EXPECT_EQ(at(20, 20), color(0, 0, 255));
    EXPECT_EQ(at(20, 5), color(0, 0, 255));
    EXPECT_EQ(at(5, 5), 0u);
    EXPECT_EQ(at(34, 34), 0u);
}

// (30, 30) lies beyond x + y = 40, so it stays empty. For the outline, (20, 5) is on the first
// edge, (20, 20) on the edge from (35, 5) to (5, 35), and (5, 20) on the edge from (5, 35) back to
// (5, 5). Anti-aliasing is why these use mostly_green.
TEST_F(FigurePixels, PolygonFillsInsideAndOutlinesTheClosingEdge) {
    auto triangle = polygon_of({{5, 5}, {35, 5}, {5, 35}});
    triangle->set_fill_color(gx_new_color(255, 0, 0));
    triangle->draw(surface);
    EXPECT_EQ(at(10, 10), color(255, 0, 0));
    EXPECT_EQ(at(30, 30), 0u);

    surface.clear();
    triangle->set_filled(false);
    triangle->set_line_width(1);
    triangle->set_line_color(gx_new_color(0, 255, 0));
    triangle->draw(surface);
    EXPECT_EQ(at(10, 10), 0u);
    EXPECT_TRUE(mostly_green(20, 5));
    EXPECT_TRUE(mostly_green(20, 20));  // the edge from the last vertex back to the first
    EXPECT_TRUE(mostly_green(5, 20));
}

TEST_F(FigurePixels, CircleDrawsItsPolygonInTheCirclesColours) {
    GX_CIRCLE c(gx_new_vector_2d(20, 20), 10);
    auto fill = gx_new_color(255, 0, 0);
    c.set_fill_color(fill);
    c.draw(surface);
    EXPECT_EQ(at(20, 20), color(255, 0, 0));
    EXPECT_EQ(at(20, 13), color(255, 0, 0));
    EXPECT_EQ(at(20, 33), 0u);
    EXPECT_EQ(at(12, 12), 0u);  // outside the round edge, inside the extent
    EXPECT_EQ(c.approximating_polygon()->fill_color(), fill);

    surface.clear();
    c.set_filled(false);
    c.set_line_width(1);
    c.set_line_color(gx_new_color(0, 255, 0));
    c.draw(surface);
    EXPECT_EQ(at(20, 20), 0u);
    EXPECT_EQ(at(20, 30), color(0, 255, 0));
    EXPECT_EQ(at(10, 20), color(0, 255, 0));
}

// The vertex count is chosen during draw from the radius: 3 gives 8, 1000 gives 256 and 40 gives
// 40, while 50 keeps the default 60.
TEST_F(FigurePixels, AdaptiveCircleChoosesItsVerticesFromThePixelRadius) {
    struct adaptive_case {
        double radius;
        size_t vertices;
    };
    for (const auto& c : {adaptive_case{3, 8}, adaptive_case{1000, 256}, adaptive_case{40, 40},
                        adaptive_case{50, 60} /* within a quarter of 60: kept */}) {
        SCOPED_TRACE(c.radius);
        GX_CIRCLE circle(gx_new_vector_2d(20, 20), c.radius);
        circle.set_approximated_adaptively(true);
        circle.draw(surface);
        EXPECT_EQ(circle.points().size(), c.vertices);
    }
}

TEST_F(FigurePixels, DegenerateFiguresDrawAndEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GX_CIRCLE zero(gx_new_vector_2d(20, 20), 0);
    zero.set_line_width(1);
    zero.draw(surface);
    GX_CIRCLE adaptive_nan(gx_new_vector_2d(20, 20), nan);
    adaptive_nan.set_approximated_adaptively(true);
    adaptive_nan.draw(surface);
    EXPECT_EQ(adaptive_nan.points().size(), 8u);
    auto one = polygon_of({{5, 5}});
    one->set_line_width(2);
    one->draw(surface);
    auto flat = polygon_of({{0, 10}, {30, 10}, {15, 10}});
    flat->draw(surface);
    EXPECT_FALSE(flat->has_point_inside(GX_VECTOR_2D(15, 10)));
    auto broken = polygon_of({{nan, 0}, {10, nan}, {1e300, -1e300}});
    broken->set_line_width(1);
    broken->draw(surface);
    EXPECT_FALSE(broken->is_hit_at(GX_VECTOR_2D(5, 5)));
}

// Each point lights one pixel in the line colour. (45, 10) is off the 40 by 40 surface, so exactly
// three pixels are lit.
TEST_F(FigurePixels, PointFigureDrawsOnlyItsPointsInsideTheClipping) {
    GX_MULTI_POINTED_FIGURE f;
    f.set_line_color(gx_new_color(255, 255, 0));
    for (auto v : {GX_VECTOR_2D(3, 3), GX_VECTOR_2D(20, 7), GX_VECTOR_2D(39, 39), GX_VECTOR_2D(45, 10)}) {
        f.extend_point(gx_new_vector_2d(v));
    }
    f.draw(surface);
    EXPECT_EQ(at(3, 3), color(255, 255, 0));
    EXPECT_EQ(at(20, 7), color(255, 255, 0));
    EXPECT_EQ(at(39, 39), color(255, 255, 0));
    EXPECT_EQ(lit_count(surface, 0, 0, 40, 40), 3);
}

// A missing colour, point, item, centre, corner or tile is refused where it
// is handed in (every constructor and setter of the graphics headers that
// holds what it is given): a figure, container or pattern holding it would
// fail at its next draw or hit test. What was held before stays, and drawing
// goes on.
TEST_F(FigurePixels, AMissingColourPointOrItemIsAnErrorWhereItIsHandedIn) {
    gx_test::scoped_work_dir dir;
    const auto r = std::make_shared<GX_RECTANGLE>(10, 10, 30, 30);
    r->set_fill_color(gx_new_color(255, 0, 0));
    GX_POLYGON p(3, GX_VECTOR_2D(1, 1), GX_VECTOR_2D(5, 0));
    GX_DRAWABLE_CONTAINER container;
    struct null_case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const null_case cases[] = {
        {"line colour", [&] { r->set_line_color(nullptr); }, "GX_FIGURE.set_line_color: no colour"},
        {"fill colour", [&] { r->set_fill_color(nullptr); }, "GX_CLOSED_FIGURE.set_fill_color: no colour"},
        {"point", [&] { p.extend_point(nullptr); }, "GX_MULTI_POINTED_FIGURE.extend_point: no point"},
        {"drawing colour", [&] { surface.set_drawing_color(nullptr); }, "GX_SURFACE.set_drawing_color: no colour"},
        {"extend", [&] { container.extend(nullptr); }, "GX_DRAWABLE_CONTAINER.extend: no drawable"},
        {"put_front", [&] { container.put_front(nullptr); }, "GX_DRAWABLE_CONTAINER.put_front: no drawable"},
        {"put_i_th", [&] { container.put_i_th(nullptr, 1); }, "GX_DRAWABLE_CONTAINER.put_i_th: no drawable"},
        {"circle centre", [] { GX_CIRCLE c(nullptr, 3.0); }, "GX_CIRCLE.make"},
        {"rectangle corner", [] { GX_RECTANGLE rect(gx_new_vector_2d(1, 1), nullptr); },
         "GX_RECTANGLE.make_from_points"},
        {"rectangle corners again", [&] { r->make_from_points(nullptr, gx_new_vector_2d(1, 1)); },
         "GX_RECTANGLE.make_from_points"},
        {"horizontal tile", [] { GX_TILE_PATTERN_HORIZONTAL t(nullptr, 3); }, "GX_TILE_PATTERN.make"},
        {"vertical tile", [] { GX_TILE_PATTERN_VERTICAL t(nullptr, 3); }, "GX_TILE_PATTERN.make"},
    };
    // gx_test::expect_refused gets each case's name, call and expected message. The checks after
    // it show the refused calls changed nothing: the polygon keeps three vertices, the container
    // stays empty, and the rectangle keeps x 10 and width 20. A later draw still paints red at
    // (20, 20).
    for (const null_case& c : cases) gx_test::expect_refused(c.name, c.call, c.message);
    EXPECT_EQ(p.points().size(), 3u);
    EXPECT_EQ(container.count(), 0);
    EXPECT_EQ(r->x(), 10);
    EXPECT_EQ(r->width(), 20);
    container.extend(r);
    container.draw(surface);
    p.draw(surface);
    EXPECT_EQ(at(20, 20), color(255, 0, 0));
}

// Where the headers allow a null (a surface over no SDL surface, a sprite
// frame without a drawable, a picture file of no bytes, polygon vertices
// SDL_gfx refuses), every call the object offers runs without a crash and
// draws nothing, at most with the warning its header names.
TEST_F(FigurePixels, ANullTheHeadersAllowDrawsNothingAndNeverCrashes) {
    // Each case lists the error codes it may leave behind; code 0 is accepted for every case.
    struct null_case {
        const char* name;
        std::function<void(GX_SURFACE& target)> use;
        std::vector<int32_t> warnings;
    };
    const null_case cases[] = {
        {"a bitmap over no SDL surface",
         [](GX_SURFACE& t) {
             GX_BITMAP b(nullptr);
             b.set_visibility(true);
             b.set_x_y(3, 3);
             EXPECT_EQ(b.width(), 0);
             b.draw(t);
             b.draw_part(GX_BLITTING_RECTANGLE(0, 0, 2, 2), t);
             t.draw_object(b);
             t.blit_surface(b, 1, 1);
             b.blit_surface(t, 0, 0);
         },
         {2007, 2020}},
        {"a sprite of one frame without a drawable",
         [](GX_SURFACE& t) {
             GX_SPRITE sprite(nullptr, 100, 4, 4);
             sprite.add_frame(nullptr, 50);
             sprite.set_do_loop(true);
             sprite.play();
             sprite.set_x_y(5, 5);
             EXPECT_EQ(sprite.current_frame(), nullptr);
             EXPECT_EQ(sprite.width(), 0);
             sprite.draw(t);
             sprite.draw_part(GX_BLITTING_RECTANGLE(0, 0, 3, 3), t);
             sprite.next_frame();
             sprite.pause();
             sprite.draw(t);
             t.draw_object(sprite);
         },
         {}},
        {"a picture of no bytes",
         [](GX_SURFACE&) {
             // A null buffer gives no picture, whatever length is claimed.
             EXPECT_EQ(gx_load_picture(nullptr, 0), nullptr);
             EXPECT_EQ(gx_load_picture(nullptr, 100), nullptr);
         },
         {}},
        {"a polygon of no vertices", [](GX_SURFACE& t) { t.fill_polygon(nullptr, nullptr, 3, GX_COLOR(9, 9, 9)); },
         {2006}},
    };
    // The surface and last error are reset before each case, so any code or lit pixel comes from
    // that case alone. It passes if the code is 0 or listed and no pixel is lit.
    for (const null_case& c : cases) {
        surface.clear();
        error_handler().clear_last_error();
        c.use(surface);
        const int32_t code = error_handler().last_error_code();
        EXPECT_TRUE(code == 0 || std::find(c.warnings.begin(), c.warnings.end(), code) != c.warnings.end())
            << c.name << ": " << code;
        EXPECT_EQ(lit_count(surface, 0, 0, 40, 40), 0) << c.name;
    }
}

}  // namespace
