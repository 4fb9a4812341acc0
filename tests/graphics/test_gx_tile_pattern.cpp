// Tile patterns: rows and columns of one tile, their sizes, bounding boxes
// and the pixels they draw.
#include "engine/graphics/gx_tile_pattern.h"

#include <gtest/gtest.h>

#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_rectangle.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;

// A w x h tile: lit, with a dark top-left pixel so that the rows show where
// each tile starts.
std::shared_ptr<GX_BITMAP> tile(int w, int h) {
    auto b = std::make_shared<GX_BITMAP>(new_rgb(w, h));
    b->fill(GX_COLOR(200, 0, 0));
    b->lock();
    *static_cast<uint32_t*>(b->pixels()) = 0;
    b->unlock();
    b->set_visibility(true);
    return b;
}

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
    EXPECT_EQ(h.bounding_box()->out(), "(X1: 100, Y1: 0, X2: 260, Y2: 16)");
    EXPECT_TRUE(h.is_visible());
    EXPECT_FALSE(h.events_initialized());
    // A huge count saturates instead of overflowing.
    EXPECT_EQ(GX_TILE_PATTERN_HORIZONTAL(t, 2000000000).width(), 2147483647);
}

class TilePatternDrawing : public graphics_test {
protected:
    GX_SURFACE surface{new_rgb(16, 10)};
    std::string picture() { return pixel_map(surface, 0, 0, 16, 10); }
};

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

}  // namespace
