// Drawing primitives and figure drawing, checked pixel by pixel. Most cases
// switch anti-aliasing off so that the expected pictures are exact.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_integer_array.h"
#include "engine/graphics/gx_surface.h"
#include "engine/graphics/gx_surface_scratch.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;

// Every shape is drawn in full white, so a pixel at full strength reads 255 in each channel and
// anything between 0 and 255 is a blend with the unlit background.
const GX_COLOR white(255, 255, 255);

// Returns a fresh surface with anti-aliasing turned off, so shapes land on whole pixels and the
// expected pictures can be exact. Tests that want the blend build a GX_SURFACE directly, where
// anti-aliasing starts on, as the circle test asserts.
std::unique_ptr<GX_SURFACE> plain_surface(int w, int h) {
    auto s = std::make_unique<GX_SURFACE>(new_rgb(w, h));
    s->set_anti_aliasing(false);
    return s;
}

// Pixels that are lit but not at full white: anti-aliasing's blend.
int partial_count(GX_SURFACE& s) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(read_pixel(s, x, y), s.item()->format, &r, &g, &b);
            // Only red is read: with white drawing, red alone tells background (0), full coverage
            // (255) and a blend (anything between).
            n += (r > 0 && r < 255) ? 1 : 0;
        }
    }
    return n;
}

class PixelPrimitives : public graphics_test {};

// Each case draws on its own fresh 5 x 4 surface and compares the whole picture, one string per
// row with '#' for a lit pixel. For example, put_pixel(2, 1) lights the third character of the
// second row.
TEST_F(PixelPrimitives, ShapesLandOnTheirPixels) {
    struct shape_case {
        const char* name;
        void (*draw)(GX_SURFACE&);
        std::string expected;
    };
    // Rectangle and box both include their corners, so (0, 0)-(3, 3) covers 4 x 4 pixels. The last
    // case gives the corners in reverse order and expects the same box as the case before it.
    const shape_case cases[] = {
        {"pixel", [](GX_SURFACE& s) { s.put_pixel(2, 1, white); }, rows({".....", "..#..", ".....", "....."})},
        {"line", [](GX_SURFACE& s) { s.draw_line(1, 2, 3, 2, white); }, rows({".....", ".....", ".###.", "....."})},
        {"diagonal", [](GX_SURFACE& s) { s.draw_line(0, 0, 3, 3, white); },
         rows({"#....", ".#...", "..#..", "...#."})},
        {"rectangle", [](GX_SURFACE& s) { s.draw_rectangle(0, 0, 3, 3, white); },
         rows({"####.", "#..#.", "#..#.", "####."})},
        {"box", [](GX_SURFACE& s) { s.draw_box(1, 1, 3, 2, white); }, rows({".....", ".###.", ".###.", "....."})},
        {"box with swapped corners", [](GX_SURFACE& s) { s.draw_box(3, 2, 1, 1, white); },
         rows({".....", ".###.", ".###.", "....."})},
    };
    for (const auto& c : cases) {
        auto s = plain_surface(5, 4);
        c.draw(*s);
        EXPECT_EQ(pixel_map(*s, 0, 0, 5, 4), c.expected) << c.name;
        // Drawing must flag the surface as changed, whatever the shape.
        EXPECT_TRUE(s->is_modified()) << c.name;
    }
}

TEST_F(PixelPrimitives, ABoxIncludesBothCorners) {
    auto s = plain_surface(20, 20);
    s->draw_box(0, 0, 10, 10, white);
    // Both corners count on each axis: 0 through 10 is 11 pixels, and 11 x 11 = 121.
    EXPECT_EQ(lit_count(*s, 0, 0, 20, 20), 121);
}

TEST_F(PixelPrimitives, CirclesAreOutlinesOrFilledAndAntiAliasedOnRequest) {
    auto s = plain_surface(9, 9);
    // Radius 3 around (4, 4): the outline spans rows and columns 1 through 7 and leaves the centre
    // dark.
    s->draw_circle(4, 4, 3, white);
    EXPECT_EQ(pixel_map(*s, 0, 0, 9, 9), rows({".........", "...###...", "..#...#..", ".#.....#.", ".#.....#.",
                                                ".#.....#.", "..#...#..", "...###...", "........."}));
    EXPECT_EQ(partial_count(*s), 0);

    auto f = plain_surface(9, 9);
    // The filled circle has the same extent as the outline and also covers its inside.
    f->fill_circle(4, 4, 3, white);
    EXPECT_EQ(pixel_map(*f, 0, 0, 9, 9), rows({".........", "....#....", "..#####..", ".#######.", ".#######.",
                                                ".#######.", "..#####..", "....#....", "........."}));
    EXPECT_EQ(partial_count(*f), 0);  // no extra outline without anti-aliasing

    // On a surface with the default setting, both kinds must leave blended pixels. The centre (10,
    // 10) is lit only for the filled one.
    for (bool filled : {false, true}) {
        GX_SURFACE a(new_rgb(21, 21));
        ASSERT_TRUE(a.is_anti_aliasing_enabled());
        if (filled) {
            a.fill_circle(10, 10, 7, white);
        } else {
            a.draw_circle(10, 10, 7, white);
        }
        EXPECT_GT(partial_count(a), 0) << (filled ? "filled" : "outline");
        EXPECT_EQ(read_pixel(a, 10, 10) != 0, filled);
    }
}

// A line of slope 4/11 runs between pixel centres, so with anti-aliasing it leaves partly lit
// pixels. The same line on a plain surface leaves none.
TEST_F(PixelPrimitives, AnAntiAliasedLineBlendsItsEdges) {
    GX_SURFACE s(new_rgb(12, 6));
    s.draw_line(0, 0, 11, 4, white);
    EXPECT_GT(partial_count(s), 0);
    auto p = plain_surface(12, 6);
    p->draw_line(0, 0, 11, 4, white);
    EXPECT_EQ(partial_count(*p), 0);
}

TEST_F(PixelPrimitives, AFilledPolygonCoversItsInside) {
    auto s = plain_surface(6, 6);
    const int16_t xs[] = {1, 4, 4, 1};
    const int16_t ys[] = {1, 1, 3, 3};
    s->fill_polygon(xs, ys, 4, white);
    // The rectangle (1, 1)-(4, 3) includes its edges: 4 columns by 3 rows make 12 lit pixels, and
    // (0, 0) lies outside.
    EXPECT_EQ(lit_count(*s, 0, 0, 6, 6), 12);
    EXPECT_EQ(read_pixel(*s, 0, 0), 0u);
    EXPECT_EQ(partial_count(*s), 0);

    // With anti-aliasing the slanted edges of a triangle get a blended outline.
    GX_SURFACE a(new_rgb(16, 16));
    const int16_t tx[] = {1, 14, 3};
    const int16_t ty[] = {1, 5, 14};
    // With anti-aliasing on by default, the triangle's slanted edges leave blended pixels, while
    // an inside point such as (5, 5) is lit.
    a.fill_polygon(tx, ty, 3, white);
    EXPECT_GT(partial_count(a), 0);
    EXPECT_NE(read_pixel(a, 5, 5), 0u);
}

// Each bad input is reported through the error handler rather than thrown, and the test reads the
// code afterwards. The surface still counts as modified.
TEST_F(PixelPrimitives, FailuresAreWarningsAndStillMarkTheSurface) {
    struct failure_case {
        const char* name;
        void (*draw)(GX_SURFACE&);
        int32_t code;
    };
    const failure_case cases[] = {
        {"polygon of two points", [](GX_SURFACE& s) {
             const int16_t xs[] = {0, 3};
             const int16_t ys[] = {0, 3};
             s.fill_polygon(xs, ys, 2, white);
         }, 2006},
        {"negative circle", [](GX_SURFACE& s) { s.draw_circle(2, 2, -1, white); }, 2011},
        {"negative filled circle", [](GX_SURFACE& s) { s.fill_circle(2, 2, -1, white); }, 2012},
    };
    // Both anti-aliasing settings are tried, since each must report the same code.
    for (bool aa : {false, true}) {
        for (const auto& c : cases) {
            GX_SURFACE s(new_rgb(5, 5));
            s.set_anti_aliasing(aa);
            // Cleared first, so the code read after the draw can only come from that draw.
            error_handler().clear_last_error();
            c.draw(s);
            EXPECT_EQ(error_handler().last_error_code(), c.code) << c.name;
            // The message carries only the code, in a fixed wording.
            EXPECT_EQ(error_handler().last_error_message(),
                      "Errorcode '" + std::to_string(c.code) + "' - See gx.utility.GX_ERROR_CODES for more information");
            EXPECT_TRUE(s.is_modified()) << c.name;
        }
    }
}

// SDL_gfx reads `count` vertices from each array: a count beyond what either
// array holds is refused as a failed polygon, with nothing drawn, instead of
// reading past the array's end.
TEST_F(PixelPrimitives, APolygonCountBeyondItsArraysIsRefused) {
    // x_count and y_count size the two arrays; count is the vertex count handed to fill_polygon.
    struct count_case {
        const char* name;
        int32_t x_count;
        int32_t y_count;
        int32_t count;
    };
    const count_case cases[] = {
        {"one vertex more than both hold", 3, 3, 4},
        {"more than the y array holds", 5, 3, 5},
        {"more than the x array holds", 3, 5, 5},
        {"far more", 3, 3, 1 << 20},
        {"the largest count", 3, 3, INT32_MAX},
    };
    for (bool aa : {false, true}) {
        for (const count_case& c : cases) {
            GX_INTEGER_ARRAY xs(c.x_count);
            GX_INTEGER_ARRAY ys(c.y_count);
            // A triangle in the first three vertices; the rest stay at 0.
            const int16_t tx[] = {1, 8, 1};
            const int16_t ty[] = {1, 1, 8};
            for (int32_t i = 0; i < 3; ++i) {
                xs.put(tx[i], i);
                ys.put(ty[i], i);
            }
            GX_SURFACE s(new_rgb(10, 10));
            s.set_anti_aliasing(aa);
            error_handler().clear_last_error();
            s.fill_polygon(xs, ys, c.count, white);
            // Any count beyond either array's size, from one too many up to INT32_MAX, gives the
            // polygon failure code and lights no pixel, in both anti-aliasing modes.
            EXPECT_EQ(error_handler().last_error_code(), 2006) << c.name;
            EXPECT_EQ(lit_count(s, 0, 0, 10, 10), 0) << c.name;
            EXPECT_TRUE(s.is_modified()) << c.name;
        }
    }
    // Counts the arrays hold draw as ever, also when the arrays hold more.
    GX_INTEGER_ARRAY xs(5);
    GX_INTEGER_ARRAY ys(4);
    const int16_t tx[] = {1, 8, 1};
    const int16_t ty[] = {1, 1, 8};
    for (int32_t i = 0; i < 3; ++i) {
        xs.put(tx[i], i);
        ys.put(ty[i], i);
    }
    auto s = plain_surface(10, 10);
    error_handler().clear_last_error();
    s->fill_polygon(xs, ys, 3, white);
    EXPECT_EQ(error_handler().last_error_code(), 0);
    // The triangle (1, 1), (8, 1), (1, 8) covers well over 20 pixels, so a count above 20 shows it
    // was drawn rather than refused.
    EXPECT_GT(lit_count(*s, 0, 0, 10, 10), 20);
}

// 40000 is beyond the 16-bit maximum of 32767. Once clamped, the far end stays to the right of the
// surface, so row 1 is lit across all 10 columns.
TEST_F(PixelPrimitives, FarCoordinatesAreClampedInsteadOfWrapped) {
    auto s = plain_surface(10, 3);
    s->draw_line(0, 1, 40000, 1, white);  // 40000 would wrap to -25536
    EXPECT_EQ(pixel_map(*s, 0, 0, 10, 3), rows({"..........", "##########", ".........."}));
}

// A line with an end beyond the 16-bit range shows the part of the true line
// that crosses the surface: every lit pixel lies near the line, and the
// pixels on it are lit.
TEST_F(PixelPrimitives, FarLineEndsKeepTheLinesCourse) {
    // Endpoints are 32-bit and lie far outside the 16-bit range, some on both sides of the surface
    // and one near the int32 limits.
    struct far_line {
        int32_t x1, y1, x2, y2;
    };
    const far_line lines[] = {
        {0, 0, 100000, 50000},           {-100000, -50000, 200000, 100000}, {0, 0, 40000, 10000},
        {99, -70000, 0, 70000},          {-2000000000, 1, 2000000000, 98},  {50, 50, -90000, 20000},
        {-40000, 42900, 100000, -107100},
    };
    // Every line is drawn at widths 1 and 5, each with anti-aliasing off and on, on a fresh 100 x
    // 100 surface.
    for (const int32_t width : {1, 5}) {
        for (const bool smooth : {false, true}) {
            for (const far_line& l : lines) {
                auto s = plain_surface(100, 100);
                s->set_anti_aliasing(smooth);
                s->draw_wide_line(l.x1, l.y1, l.x2, l.y2, width, white);
                const double dx = static_cast<double>(l.x2) - l.x1;
                const double dy = static_cast<double>(l.y2) - l.y1;
                const double length = std::hypot(dx, dy);
                // The lit band: half the width, the rounding of the corners
                // and of a cut end, and anti-aliasing's blend.
                const double reach = (width > 1 ? width / 2.0 + 1.5 : 1.0) + (smooth ? 1.5 : 0.0);
                int on_line = 0;
                // Counts this line's lit pixels; within this loop body the name shadows the
                // lit_count helper.
                int lit_count = 0;
                for (int y = 0; y < 100; ++y) {
                    for (int x = 0; x < 100; ++x) {
                        // Perpendicular distance from pixel (x, y) to the infinite line through
                        // both ends: the cross product of the direction (dx, dy) with the vector
                        // from the pixel to the start, divided by the length.
                        const double distance = std::fabs(dx * (l.y1 - y) - (l.x1 - x) * dy) / length;
                        const bool lit = read_pixel(*s, x, y) != 0;
                        const std::string where = std::to_string(l.x1) + "," + std::to_string(l.y1) + " to " +
                                                  std::to_string(l.x2) + "," + std::to_string(l.y2) + " width " +
                                                  std::to_string(width) + (smooth ? " smooth" : "") + " at " +
                                                  std::to_string(x) + "," + std::to_string(y);
                        if (lit) {
                            EXPECT_LE(distance, reach) << where;
                            ++lit_count;
                        }
                        // Along the segment, at least a pixel from either end.
                        const double along = ((x - l.x1) * dx + (y - l.y1) * dy) / length;
                        const bool within = along >= 1.0 && along <= length - 1.0;
                        // Only plain lines must light their core, the pixels within (width - 2) /
                        // 2 of the line, which is 1.5 for width 5. For width 1 that bound is
                        // negative and no pixel is required, so on_line is checked only for wider
                        // lines.
                        if (within && distance <= (width - 2) / 2.0 && !smooth) {
                            EXPECT_TRUE(lit) << where;
                            ++on_line;
                        }
                    }
                }
                // At least 30 lit pixels show that each line really crossed the surface.
                EXPECT_GE(lit_count, 30) << l.x1 << "," << l.y1 << " width " << width;  // it crosses the surface
                if (!smooth && width > 1) {
                    EXPECT_GT(on_line, 0);
                }
            }
        }
    }
    // The example of the report: the line passes row 25 at column 50.
    auto s = plain_surface(100, 100);
    // Slope 50000/100000 = 1/2, so at column 50 the line is at row 25; (50, 50) is 25 rows off it
    // and must stay dark.
    s->draw_line(0, 0, 100000, 50000, white);
    EXPECT_NE(read_pixel(*s, 50, 25), 0u);
    EXPECT_EQ(read_pixel(*s, 50, 50), 0u);
}

class WideLines : public graphics_test {};

// Equal points draw nothing yet still mark the surface. Widths 0 and 1 both draw the thin line,
// and larger widths fill a band across the 8 x 7 surface.
TEST_F(WideLines, WidthDecidesBetweenALineAndAQuadrilateral) {
    struct wide_case {
        const char* name;
        int32_t x1, y1, x2, y2, width;
        std::string expected;
    };
    const wide_case cases[] = {
        {"equal points", 2, 2, 2, 2, 5, rows({"........", "........", "........", "........", "........",
                                              "........", "........"})},
        {"width 0", 1, 3, 6, 3, 0, rows({"........", "........", "........", ".######.", "........",
                                         "........", "........"})},
        {"width 1", 1, 3, 6, 3, 1, rows({"........", "........", "........", ".######.", "........",
                                         "........", "........"})},
        // Half of 3 rounds up on one side and down on the other: 4 rows.
        {"width 3", 1, 3, 6, 3, 3, rows({"........", "........", ".######.", ".######.", ".######.",
                                         ".######.", "........"})},
        // A whole half width moves both sides by one: 3 columns.
        {"vertical width 2", 3, 1, 3, 5, 2, rows({"........", "..###...", "..###...", "..###...", "..###...",
                                                  "..###...", "........"})},
    };
    for (const auto& c : cases) {
        auto s = plain_surface(8, 7);
        s->draw_wide_line(c.x1, c.y1, c.x2, c.y2, c.width, white);
        EXPECT_EQ(pixel_map(*s, 0, 0, 8, 7), c.expected) << c.name;
        EXPECT_TRUE(s->is_modified()) << c.name;
    }
}

// After a wide line, the scratch arrays hold the four corners of its quadrilateral. For width 3
// along y = 0 from x 0 to 10, one side sits at +2 and the other at -1, in the order start, end,
// end, start.
TEST_F(WideLines, TheCornersAreOffsetByTheRoundedHalfWidth) {
    auto s = plain_surface(20, 10);
    s->draw_wide_line(0, 0, 10, 0, 3, white);
    const GX_INTEGER_ARRAY& xs = gx_scratch::wide_line_x();
    const GX_INTEGER_ARRAY& ys = gx_scratch::wide_line_y();
    const int expected[4][2] = {{0, 2}, {10, 2}, {10, -1}, {0, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(xs.item(i), expected[i][0]) << i;
        EXPECT_EQ(ys.item(i), expected[i][1]) << i;
    }
}

// A plain gtest fixture: clip_line and first_boundary_crossing are static and need no surface.
class LineClipping : public ::testing::Test {};

TEST_F(LineClipping, SegmentsAreCutToTheRectangle) {
    struct clip_case {
        const char* name;
        double x1, y1, x2, y2;
        double sx, sy, ex, ey;
    };
    // Rectangle (10, 10)-(20, 20).
    const clip_case cases[] = {
        {"inside", 12, 12, 18, 15, 12, 12, 18, 15},
        {"wholly left: start := end", 0, 12, 5, 18, 5, 18, 5, 18},
        {"wholly below", 12, 25, 18, 30, 18, 30, 18, 30},
        {"out across the right edge", 15, 15, 25, 15, 15, 15, 20, 15},
        {"in across the left edge", 0, 15, 15, 15, 10, 15, 15, 15},
        {"through both sides", 0, 12, 30, 12, 10, 12, 20, 12},
        {"out across the top", 15, 15, 15, 0, 15, 15, 15, 10},
        {"in across the bottom", 15, 30, 15, 15, 15, 20, 15, 15},
    };
    for (const auto& c : cases) {
        // Sentinel outputs make any result that is not written fail. Only cases whose name begins
        // with 'wholly' preset end to the segment's end, and for those start is expected to come
        // out equal to it.
        GX_VECTOR_2D start(-1, -1);
        GX_VECTOR_2D end(-7, -7);
        if (std::string(c.name).find("wholly") == 0) end = GX_VECTOR_2D(c.x2, c.y2);
        // Arguments: the segment, then the rectangle as x1, y1, x2, y2, then the start and end to
        // fill in.
        GX_SURFACE::clip_line(c.x1, c.y1, c.x2, c.y2, 10, 10, 20, 20, start, end);
        EXPECT_DOUBLE_EQ(start.x(), c.sx) << c.name;
        EXPECT_DOUBLE_EQ(start.y(), c.sy) << c.name;
        EXPECT_DOUBLE_EQ(end.x(), c.ex) << c.name;
        EXPECT_DOUBLE_EQ(end.y(), c.ey) << c.name;
    }
}

// The crossing is the first boundary met when walking from the first point. For (15, 0)-(30, 15),
// x = 20 is reached at y = 5 before y = 10 is reached at x = 25, so (20, 5) is expected; nullptr
// means both points share a region.
TEST_F(LineClipping, BoundaryCrossingsComeInWalkingOrder) {
    struct crossing_case {
        const char* name;
        double x1, y1, x2, y2;
        bool found;
        double x, y;
    };
    const crossing_case cases[] = {
        {"same region", 12, 12, 18, 18, false, 0, 0},
        {"leaving right", 15, 15, 25, 15, true, 20, 15},
        {"entering from the left", 0, 12, 12, 12, true, 10, 12},
        {"two lines: the nearer crossing", 15, 0, 30, 15, true, 20, 5},
    };
    for (const auto& c : cases) {
        const auto r = GX_SURFACE::first_boundary_crossing(c.x1, c.y1, c.x2, c.y2, 10, 10, 20, 20);
        // ASSERT stops at a mismatch, so r is dereferenced only when a crossing is expected.
        ASSERT_EQ(r != nullptr, c.found) << c.name;
        if (r) {
            EXPECT_DOUBLE_EQ(r->x(), c.x) << c.name;
            EXPECT_DOUBLE_EQ(r->y(), c.y) << c.name;
        }
    }
}

class FigureDrawing : public graphics_test {};

// The point (1.7, 2.2) lights exactly pixel (1, 2): the coordinates are cut down, not rounded,
// since 1.7 would round to 2.
TEST_F(FigureDrawing, PointsArePixelsOrCircleOutlines) {
    auto s = plain_surface(9, 9);
    s->draw_point(GX_VECTOR_2D(1.7, 2.2));
    EXPECT_EQ(lit_count(*s, 0, 0, 9, 9), 1);
    EXPECT_NE(read_pixel(*s, 1, 2), 0u);

    auto w = plain_surface(9, 9);
    // With line width 4, a point becomes a circle outline of radius 2 around (4, 4): (6, 4) and
    // (4, 2) lie on it, (7, 4) lies outside it, and the centre stays dark.
    w->set_line_width(4);
    w->draw_point(GX_VECTOR_2D(4, 4));
    EXPECT_EQ(read_pixel(*w, 4, 4), 0u);  // an outline of radius 2
    EXPECT_NE(read_pixel(*w, 6, 4), 0u);
    EXPECT_NE(read_pixel(*w, 4, 2), 0u);
    EXPECT_EQ(read_pixel(*w, 7, 4), 0u);
}

// Open: (2, 2)-(10, 2) and (10, 2)-(10, 10) are 9 pixels each and share the corner, 17 in all.
// Closing adds the diagonal back to (2, 2), 9 pixels whose two ends are already lit, so 7 more.
TEST_F(FigureDrawing, PolylinesDrawOneSegmentPerPairAndCloseOnRequest) {
    const std::vector<GX_VECTOR_2D> corner = {{2, 2}, {10, 2}, {10, 10}};
    auto open = plain_surface(14, 14);
    open->draw_polyline(corner, false);
    auto closed = plain_surface(14, 14);
    closed->draw_closed_polyline(corner);
    EXPECT_EQ(read_pixel(*open, 6, 6), 0u);  // on the closing diagonal
    EXPECT_NE(read_pixel(*closed, 6, 6), 0u);
    EXPECT_EQ(lit_count(*open, 0, 0, 14, 14), 17);
    EXPECT_EQ(lit_count(*closed, 0, 0, 14, 14), 17 + 7);

    auto single = plain_surface(5, 5);
    // A single point makes no segment, so even with true as the second argument nothing is drawn
    // and the surface stays unmodified.
    single->draw_polyline({{1, 1}}, true);
    EXPECT_FALSE(single->is_modified());
}

TEST_F(FigureDrawing, WidePolylinesGetRoundCapsAtSegmentStartsAndTheLastPoint) {
    // Width 4 gives caps of radius 2. With rounding on, (6, 10) two before the start and (22, 10)
    // two past the last point are lit; (24, 10) lies past any cap either way.
    for (bool rounding : {true, false}) {
        auto s = plain_surface(30, 20);
        s->set_line_width(4);
        s->set_line_point_rounding(rounding);
        s->draw_polyline({{8, 10}, {20, 10}}, false);
        EXPECT_EQ(read_pixel(*s, 6, 10) != 0, rounding);  // cap of radius 2 before the start
        EXPECT_EQ(read_pixel(*s, 22, 10) != 0, rounding);  // and after the last point
        EXPECT_NE(read_pixel(*s, 14, 10), 0u);
        EXPECT_EQ(read_pixel(*s, 24, 10), 0u);
    }
}

TEST_F(FigureDrawing, SegmentsOutsideTheClippingAreSkipped) {
    auto s = plain_surface(30, 30);
    // The clip covers x and y 10 through 19. The first segment misses it entirely, so nothing is
    // drawn and the surface stays unmodified; the second crosses row 15, and only its 10 pixels
    // inside the clip show.
    s->set_clipping(GX_RECTANGLE(10, 10, 20, 20));
    s->draw_polyline({{0, 0}, {5, 25}}, false);  // wholly left of the widened clip
    EXPECT_FALSE(s->is_modified());
    s->draw_polyline({{0, 15}, {29, 15}}, false);
    EXPECT_EQ(lit_count(*s, 0, 0, 30, 30), 10);  // SDL's clip hides the rest
}

TEST_F(FigureDrawing, AFilledPolygonInsideTheClipUsesItsOwnVertices) {
    const std::vector<GX_VECTOR_2D> triangle = {{2, 2}, {12, 3}, {5, 11}};
    auto figure = plain_surface(16, 16);
    // Inside the default clip, the triangle's own vertices go to the shared scratch arrays
    // unclipped, rotated by one place.
    figure->draw_filled_polygon(triangle);
    const GX_INTEGER_ARRAY& xs = gx_scratch::polygon_x_coordinates();
    const GX_INTEGER_ARRAY& ys = gx_scratch::polygon_y_coordinates();
    // The first point comes last.
    EXPECT_EQ(xs.item(0), 12);
    EXPECT_EQ(ys.item(0), 3);
    EXPECT_EQ(xs.item(1), 5);
    EXPECT_EQ(xs.item(2), 2);
    EXPECT_EQ(ys.item(2), 2);

    auto direct = plain_surface(16, 16);
    const int16_t dx[] = {12, 5, 2};
    const int16_t dy[] = {3, 11, 2};
    direct->fill_polygon(dx, dy, 3, white);
    // The picture matches fill_polygon with the rotated vertices, and repeating a vertex changes
    // nothing.
    EXPECT_EQ(pixel_map(*figure, 0, 0, 16, 16), pixel_map(*direct, 0, 0, 16, 16));

    auto duplicated = plain_surface(16, 16);
    duplicated->draw_filled_polygon({{2, 2}, {12, 3}, {12, 3}, {5, 11}});
    EXPECT_EQ(pixel_map(*duplicated, 0, 0, 16, 16), pixel_map(*direct, 0, 0, 16, 16));
}

TEST_F(FigureDrawing, AFilledPolygonIsCutAtTheClippingRectangle) {
    auto s = plain_surface(30, 30);
    s->set_clipping(GX_RECTANGLE(10, 10, 20, 20));
    // The square (0, 0)-(15, 15) is cut at the clip's corner (10, 10). With edges included, 10
    // through 15 is 6 pixels a side, 36 in all, and (16, 15) stays dark.
    s->draw_filled_polygon({{0, 0}, {15, 0}, {15, 15}, {0, 15}});
    EXPECT_EQ(lit_count(*s, 0, 0, 30, 30), 36);  // (10, 10)-(15, 15), edges included
    EXPECT_NE(read_pixel(*s, 10, 10), 0u);
    EXPECT_NE(read_pixel(*s, 15, 15), 0u);
    EXPECT_EQ(read_pixel(*s, 16, 15), 0u);
}

TEST_F(FigureDrawing, DegeneratePolygonsDrawNothingAndEnd) {
    // Polygons that fill nothing: all points left of the 10 x 10 surface, one point repeated, two
    // points, and a single point. Each leaves the surface unmodified.
    const std::vector<std::vector<GX_VECTOR_2D>> cases = {
        {{-5, 2}, {-3, 4}, {-8, 6}},  // all in the region left of the clip
        {{4, 4}, {4, 4}, {4, 4}, {4, 4}},  // one point over and over
        {{4, 4}, {6, 6}},
        {{3, 3}},
    };
    for (const auto& points : cases) {
        auto s = plain_surface(10, 10);
        s->draw_filled_polygon(points);
        EXPECT_FALSE(s->is_modified()) << points.size() << " points";
    }
}

TEST_F(FigureDrawing, LargePolygonsGrowTheSharedArrays) {
    auto s = plain_surface(100, 100);
    // 400 points alternate between radius 48 and 10 around (50, 50), clipped to 30 through 70.
    // Afterwards the scratch arrays hold at least 800 entries, twice the point count, and (29,
    // 50), just left of the clip, stays dark.
    s->set_clipping(GX_RECTANGLE(30, 30, 70, 70));
    std::vector<GX_VECTOR_2D> star;
    for (int i = 0; i < 400; ++i) {
        const double r = (i % 2 == 0) ? 48 : 10;
        const double a = i * 2 * M_PI / 400;
        star.emplace_back(50 + r * std::cos(a), 50 + r * std::sin(a));
    }
    s->draw_filled_polygon(star);
    EXPECT_GE(gx_scratch::polygon_x_coordinates().count(), 800);
    EXPECT_NE(read_pixel(*s, 50, 50), 0u);
    EXPECT_EQ(read_pixel(*s, 29, 50), 0u);
}

TEST_F(FigureDrawing, RectanglesAreOutlinedOrFilledWithinTheClip) {
    auto thin = plain_surface(8, 8);
    // The outline (1, 1)-(5, 4) includes both corners: columns 1 to 5 and rows 1 to 4.
    thin->draw_rectangle_figure(GX_RECTANGLE(1, 1, 5, 4));
    EXPECT_EQ(pixel_map(*thin, 0, 0, 8, 6), rows({"........", ".#####..", ".#...#..", ".#...#..", ".#####..",
                                                   "........"}));

    auto filled = plain_surface(8, 8);
    filled->set_clipping(GX_RECTANGLE(0, 0, 4, 8));
    filled->fill_rectangle_figure(GX_RECTANGLE(2, 1, 7, 2));
    // The box reaches x = 4, SDL's clip ends before it.
    EXPECT_EQ(pixel_map(*filled, 0, 0, 8, 4), rows({"........", "..##....", "..##....", "........"}));

    // Sides beyond the visible area lie outside the clip and do not show.
    auto big = plain_surface(20, 20);
    // A width-3 outline whose sides all lie far outside the 20 x 20 surface lights nothing inside
    // it.
    big->set_line_width(3);
    big->draw_rectangle_figure(GX_RECTANGLE(-50, -50, 70, 70));
    EXPECT_EQ(lit_count(*big, 0, 0, 20, 20), 0);

    auto wide = plain_surface(20, 20);
    // At width 4 the sides spread past the rectangle's edges: (10, 4) above the top and (16, 10)
    // right of the right side are lit, while the inside (10, 10) stays dark.
    wide->set_line_width(4);
    wide->draw_rectangle_figure(GX_RECTANGLE(5, 5, 15, 15));
    EXPECT_NE(read_pixel(*wide, 10, 4), 0u);
    EXPECT_NE(read_pixel(*wide, 16, 10), 0u);
    EXPECT_EQ(read_pixel(*wide, 10, 10), 0u);
}

}  // namespace
