// Tile patterns: rows and columns of one tile, their sizes, bounding boxes
// and the pixels they draw.
#include "engine/graphics/gx_tile_pattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_rectangle.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;

// A w x h tile: lit, with a dark top-left pixel so that the rows show where
// each tile starts.
std::shared_ptr<GX_BITMAP> tile(int w, int h) {
    // A lit tile whose top-left pixel is set back to 0 through the locked pixel buffer, written as
    // a first 32-bit word. The bitmap is made visible so that drawing shows it.
    auto b = std::make_shared<GX_BITMAP>(new_rgb(w, h));
    b->fill(GX_COLOR(200, 0, 0));
    b->lock();
    *static_cast<uint32_t*>(b->pixels()) = 0;
    b->unlock();
    b->set_visibility(true);
    return b;
}

// A pattern's length along its direction is the tile's size times the count, and across it is the
// tile's own size. Five 32 x 16 tiles give a 160 x 16 row and a 32 x 80 column; a count of 0 gives
// 0, and -2 gives negative lengths.
TEST(TilePatternSize, RepeatsTheTileAlongItsDirection) {
    auto t = tile(32, 16);
    struct size_case {
        int32_t times;
        int32_t hw, hh, vw, vh;
    };
    const size_case cases[] = {{5, 160, 16, 32, 80}, {1, 32, 16, 32, 16}, {0, 0, 16, 32, 0}, {-2, -64, 16, 32, -32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        GX_TILE_PATTERN_HORIZONTAL h(t, c.times);
        GX_TILE_PATTERN_VERTICAL v(t, c.times);
        EXPECT_EQ(h.width(), c.hw);
        EXPECT_EQ(h.height(), c.hh);
        EXPECT_EQ(v.width(), c.vw);
        EXPECT_EQ(v.height(), c.vh);
    }
    GX_TILE_PATTERN_HORIZONTAL h(t, 5);
    h.set_x_y(100, 0);
    // The box runs from the pattern's position (100, 0) over its size, to 100 + 160 = 260 and 0 +
    // 16.
    EXPECT_EQ(h.bounding_box()->out(), "(X1: 100, Y1: 0, X2: 260, Y2: 16)");
    EXPECT_TRUE(h.is_visible());
    EXPECT_FALSE(h.events_initialized());
    // A huge count saturates instead of overflowing.
    EXPECT_EQ(GX_TILE_PATTERN_HORIZONTAL(t, 2000000000).width(), 2147483647);
}

// Each test draws on a fresh 16 x 10 surface; picture() gives its whole pixel map.
class TilePatternDrawing : public graphics_test {
protected:
    GX_SURFACE surface{new_rgb(16, 10)};
    std::string picture() { return pixel_map(surface, 0, 0, 16, 10); }
};

// Three 4 x 2 tiles from (2, 1) start at columns 2, 6 and 10, so the top row shows a dark pixel at
// each. The tile's own position (50, 70) plays no part and is left unchanged.
TEST_F(TilePatternDrawing, HorizontalRowStartsAtThePatternWhereverTheTileIs) {
    auto t = tile(4, 2);
    t->set_x_y(50, 70);
    GX_TILE_PATTERN_HORIZONTAL row(t, 3);
    row.set_x_y(2, 1);
    surface.draw_object(row);
    EXPECT_EQ(picture(), rows({"................",
                               "...###.###.###..",
                               "..############..",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................"}));
    EXPECT_EQ(t->x(), 50);
    EXPECT_EQ(t->y(), 70);
}

// Tiles 3 x 4 from (14, 1) start at rows 1, 5, 9 and 13, each showing only columns 14 and 15. The
// third is cut after one row, and the fourth falls below the surface.
TEST_F(TilePatternDrawing, VerticalColumnIsClippedAtTheSurfaceEdge) {
    auto t = tile(3, 4);
    GX_TILE_PATTERN_VERTICAL column(t, 4);
    column.set_x_y(14, 1);
    surface.draw_object(column);
    EXPECT_EQ(picture(), rows({"................",
                               "...............#",
                               "..............##",
                               "..............##",
                               "..............##",
                               "...............#",
                               "..............##",
                               "..............##",
                               "..............##",
                               "...............#"}));
}

// Counts 3, 1, 0 and -1: each 3 x 3 tile lights 8 pixels, so 24, 8, 0 and 0. The visible area is
// back to the full surface after every draw.
TEST_F(TilePatternDrawing, TheDrawingOriginIsRestoredForAnyCount) {
    auto t = tile(3, 3);
    t->set_x_y(7, -4);
    for (int32_t times : {3, 1, 0, -1}) {
        SCOPED_TRACE(times);
        GX_TILE_PATTERN_HORIZONTAL row(t, times);
        row.set_x_y(1, 1);
        surface.clear();
        row.draw(surface);
        EXPECT_EQ(surface.visible_area().out(), "(X1: 0, Y1: 0, X2: 16, Y2: 10)");
        EXPECT_EQ(lit_count(surface, 0, 0, 16, 10), times > 0 ? times * 8 : 0);
    }
}

TEST_F(TilePatternDrawing, AnInvisiblePatternDrawsNothing) {
    GX_TILE_PATTERN_HORIZONTAL row(tile(3, 3), 2);
    row.set_visibility(false);
    row.draw(surface);
    EXPECT_EQ(lit_count(surface, 0, 0, 16, 10), 0);
}

// Every tile drawn one after the other, as the pattern did before it skipped
// the tiles outside the clip: the reference for the pixels.
void draw_every_tile(GX_SURFACE& surface, GX_DRAWABLE& tile, int32_t x, int32_t y, int32_t times, bool across) {
    // First moves the drawing origin from where the tile sits to the pattern's position, then by
    // one tile's width or height per tile. total keeps the sum, so one opposite move at the end
    // restores the origin.
    const GX_VECTOR_2D offset(static_cast<double>(x) - tile.x(), static_cast<double>(y) - tile.y());
    surface.translate_by(offset);
    GX_VECTOR_2D total = offset;
    for (int32_t i = 0; i < times; ++i) {
        surface.draw_object(tile);
        const GX_VECTOR_2D step = across ? GX_VECTOR_2D(tile.width(), 0.0) : GX_VECTOR_2D(0.0, tile.height());
        surface.translate_by(step);
        total.add(step);
    }
    surface.translate_by(total.opposite());
}

// The pattern skips tiles outside the clip, yet it must match the every-tile reference pixel for
// pixel and leave the same visible area. This holds for rows and columns, fractional and widened
// views, and starts left of, on and right of the surface.
TEST_F(TilePatternDrawing, OnlyTheTilesMeetingTheClipAreDrawnWithTheSamePixels) {
    auto t = tile(3, 2);
    t->set_x_y(-5, 9);
    struct view {
        GX_RECTANGLE area;  // the visible area
        GX_RECTANGLE clip;  // the clipping, in drawing coordinates
    };
    const view views[] = {
        {GX_RECTANGLE(0, 0, 16, 10), GX_RECTANGLE(0, 0, 16, 10)},
        {GX_RECTANGLE(0, 0, 16, 10), GX_RECTANGLE(5, 2, 9, 7)},
        {GX_RECTANGLE(-20.5, -7.25, 11.5, 12.75), GX_RECTANGLE(-20.5, -7.25, 11.5, 12.75)},
        {GX_RECTANGLE(3.5, 1.5, 7.5, 4), GX_RECTANGLE(3.5, 1.5, 7.5, 4)},
        {GX_RECTANGLE(-300, -200, 340, 200), GX_RECTANGLE(-300, -200, 340, 200)},
    };
    const int32_t starts[] = {-31, -2, 0, 3, 15, 40};
    GX_SURFACE reference(new_rgb(16, 10));
    for (const bool across : {true, false}) {
        for (const view& v : views) {
            for (const int32_t start : starts) {
                for (const int32_t times : {1, 7, 40}) {
                    SCOPED_TRACE(std::string(across ? "row " : "column ") + v.area.out() + " " + v.clip.out() +
                                 " start " + std::to_string(start) + " times " + std::to_string(times));
                    std::unique_ptr<GX_TILE_PATTERN> pattern;
                    if (across) {
                        pattern = std::make_unique<GX_TILE_PATTERN_HORIZONTAL>(t, times);
                    } else {
                        pattern = std::make_unique<GX_TILE_PATTERN_VERTICAL>(t, times);
                    }
                    pattern->set_x_y(start, start / 2);
                    // Both surfaces are reset to the full 16 x 10 view and clip and cleared, then
                    // given this case's view and clip.
                    for (GX_SURFACE* s : {&surface, &reference}) {
                        s->fit_visible_area(GX_RECTANGLE(0, 0, 16, 10));
                        s->set_clipping(GX_RECTANGLE(0, 0, 16, 10));
                        s->clear();
                        s->fit_visible_area(v.area);
                        s->set_clipping(v.clip);
                    }
                    pattern->draw(surface);
                    draw_every_tile(reference, *t, start, start / 2, times, across);
                    EXPECT_EQ(picture(), pixel_map(reference, 0, 0, 16, 10));
                    EXPECT_EQ(surface.visible_area().out(), reference.visible_area().out());
                }
            }
        }
    }
}

TEST_F(TilePatternDrawing, TheLargestCountDrawsTheTilesInView) {
    auto t = tile(4, 2);
    // 2^31 - 1 tiles, the millionth at the surface's left edge.
    GX_TILE_PATTERN_HORIZONTAL row(t, 2147483647);
    // Tile k starts at -3999999 + 4k. Tile k = 999999 starts at -3, so its last column is x = 0;
    // the next starts at x = 1 with its dark pixel, matching rows 3 and 4 of the expected picture.
    row.set_x_y(-4000000 + 1, 3);
    row.draw(surface);
    GX_TILE_PATTERN_VERTICAL column(t, 2147483647);
    column.set_x_y(-2000000000, 0);  // wholly left of the surface
    column.draw(surface);
    EXPECT_EQ(picture(), rows({"................",
                               "................",
                               "................",
                               "#.###.###.###.##",
                               "################",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................"}));
    // Even at the largest count, the visible area is back to the full surface.
    EXPECT_EQ(surface.visible_area().out(), "(X1: 0, Y1: 0, X2: 16, Y2: 10)");
}

}  // namespace
