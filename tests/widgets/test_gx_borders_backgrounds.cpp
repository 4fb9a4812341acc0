// Borders, backgrounds and bevel drawing, read back from widget surfaces.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "engine/base/gx_error_handler.h"
#include "engine/widgets/gx_backgrounds.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_widget_drawing.h"
#include "tests/support/test_support.h"
#include "tests/widgets/look_test_support.h"

namespace {

using namespace gx_look_test;
using gx_widget_test::make_widget;
using gx_widget_test::test_widget;

// Fixture for checks that draw a widget and read single pixels back with rgb_at as 0xRRGGBB
// values; widget() replaces the plain widget's background with a solid grey fill.
class BordersBackgroundsTest : public look_test {
protected:
    // A widget with a grey body background, so that what a border or
    // background leaves alone is visible.
    std::shared_ptr<test_widget> widget(int32_t w, int32_t h) {
        auto result = make_widget(w, h);
        result->set_background(std::make_shared<gx_widget_test::fill_background>(grey));
        return result;
    }
    // 0x808080 is 128 in each channel, so the bevel case expecting GX_COLOR(128, 128, 128) at (2,
    // 2) is this same body grey showing through.
    static constexpr uint32_t grey = 0x808080;
};

// --- borders ------------------------------------------------------------------

TEST_F(BordersBackgroundsTest, LineBorderDrawsNestedOutlinesOfItsWidth) {
    // Each case is a border width and the colours expected at five points of a 10 x 10 widget.
    // Width 3 covers pixels 0 to 2 from every edge, so (2, 2) and (7, 7) are red (9 - 7 = 2) and
    // (3, 3) is grey. Width 1 reddens only the edge rows and columns, such as (0, 0) and (9, 5).
    // Width 0 leaves everything grey.
    struct { int32_t width; uint32_t at_0_0, at_2_2, at_3_3, at_9_5, at_7_7; } cases[] = {
        {3, 0xFF0000, 0xFF0000, grey, 0xFF0000, 0xFF0000},
        {1, 0xFF0000, grey, grey, 0xFF0000, grey},
        {0, grey, grey, grey, grey, grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto w = widget(10, 10);
        auto border = std::make_shared<GX_LINE_BORDER>(shared_color_of(0xFF0000), c.width);
        // The border's insets on each side equal its width, including 0.
        EXPECT_EQ(border->left(), c.width);
        EXPECT_EQ(border->bottom(), c.width);
        w->set_border(border);
        w->redraw();
        GX_SURFACE& s = *w->surface();
        EXPECT_EQ(rgb_at(s, 0, 0), c.at_0_0);
        EXPECT_EQ(rgb_at(s, 2, 2), c.at_2_2);
        EXPECT_EQ(rgb_at(s, 3, 3), c.at_3_3);
        EXPECT_EQ(rgb_at(s, 9, 5), c.at_9_5);
        EXPECT_EQ(rgb_at(s, 7, 7), c.at_7_7);
    }
}

// The border keeps the shared colour object rather than its value, so changing green after
// set_border turns the red line yellow at the next redraw.
TEST_F(BordersBackgroundsTest, LineBorderFollowsItsSharedColourAndNewWidth) {
    auto w = widget(10, 10);
    auto color = shared_color_of(0xFF0000);
    auto border = std::make_shared<GX_LINE_BORDER>(color, 1);
    w->set_border(border);
    color->set_green(255);
    border->set_width(2);
    EXPECT_EQ(border->top(), 2);
    // The inset is read from the border after set_width: 10 - 2 - 2 = 6.
    EXPECT_EQ(w->inner_width(), 6);
    w->redraw();
    // (1, 4) lies in the left two columns, inside the widened yellow line.
    EXPECT_EQ(rgb_at(*w->surface(), 1, 4), 0xFFFF00u);
}

// The cases place the colours on lines: outer top and left take c1, inner top and left c2, outer
// bottom and right c3, inner bottom and right c4. Where a top or left line meets a bottom or right
// line, the top or left line keeps the pixel, as at (19, 0), (0, 9), (18, 1) and (1, 8). Inside
// both lines, (2, 2) stays the body grey.
TEST_F(BordersBackgroundsTest, BevelBordersOwnTheirCornersByDrawingOrder) {
    const GX_COLOR white(255, 255, 255), light(211, 211, 211), mid(167, 167, 167), black(0, 0, 0);
    // Packs a colour the same way rgb_at reports pixels, 0xRRGGBB.
    auto rgb = [](const GX_COLOR& c) { return uint32_t(c.red() << 16 | c.green() << 8 | c.blue()); };
    // 20 x 10; raised: c1 white, c2 light, c3 mid, c4 black; sunken: mid, black, white, light.
    struct { bool up; int32_t x, y; GX_COLOR want; } cases[] = {
        {false, 0, 0, mid},  {false, 0, 5, mid},    {false, 10, 0, mid},  {false, 1, 9, white},
        {false, 19, 9, white}, {false, 19, 0, mid}, {false, 19, 1, white}, {false, 0, 9, mid},
        {false, 1, 1, black}, {false, 18, 8, light}, {false, 18, 1, black}, {false, 1, 8, black},
        {false, 2, 8, light}, {false, 2, 2, GX_COLOR(128, 128, 128)},
        {true, 0, 0, white}, {true, 19, 0, white}, {true, 19, 1, mid}, {true, 1, 9, mid},
        {true, 1, 1, light}, {true, 18, 8, black}, {true, 18, 2, black}, {true, 18, 1, light},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.up ? "raised" : "sunken") << " at " << c.x << "," << c.y);
        auto w = widget(20, 10);
        auto border = c.up ? GX_BEVEL_BORDER::make_up() : GX_BEVEL_BORDER::make_down();
        // Both bevels are two pixels deep on each side.
        EXPECT_EQ(border->right(), 2);
        w->set_border(border);
        w->redraw();
        EXPECT_EQ(rgb_at(*w->surface(), c.x, c.y), rgb(c.want));
    }
}

TEST_F(BordersBackgroundsTest, BevelDrawingClipsAtTheSurfaceEdge) {
    // A bevel reaching one pixel past the surface keeps its inner dark line.
    auto s = filled_surface(10, 10, grey);
    // The right edge x = 10 is one past the 10-wide surface. The outer right line is clipped away,
    // while the inner black line at x = 9, the white left line and the mid (0xA7A7A7) bottom line
    // at y = 9 are drawn.
    GX_WIDGET_DRAWING::draw_raised_bevel(0, 0, 10, 9, *s);
    EXPECT_EQ(rgb_at(*s, 9, 5), 0u);
    EXPECT_EQ(rgb_at(*s, 0, 5), 0xFFFFFFu);
    EXPECT_EQ(rgb_at(*s, 5, 9), 0xA7A7A7u);
}

// --- backgrounds ------------------------------------------------------------------

TEST_F(BordersBackgroundsTest, ColourBackgroundCoversTheWholeSurface) {
    // make_widget rather than widget(), so no grey fill sits under it. The colour must reach all
    // four corners and the centre.
    auto w = make_widget(7, 5);
    w->set_background(std::make_shared<GX_COLOR_BACKGROUND>(shared_color_of(0x123456)));
    w->redraw();
    for (auto [x, y] : {std::pair{0, 0}, {6, 0}, {0, 4}, {6, 4}, {3, 2}}) {
        EXPECT_EQ(rgb_at(*w->surface(), x, y), 0x123456u) << x << "," << y;
    }
}

// Row i gets top + i * (bottom - top) / (height - 1) per channel, floored. Rising: red 100 / 4 =
// 25 (0x19), green 200 / 4 = 50, blue 40 / 4 = 10. Falling: 100 - 33.33 = 66.67 floors to 0x42.
// Negative half: 255 - 127.5 floors to 0x7F. A single row takes the top colour.
TEST_F(BordersBackgroundsTest, GradientStepsEachChannelByFlooredMultiples) {
    struct {
        const char* name;
        uint32_t top, bottom;
        int32_t height;
        std::vector<uint32_t> rows;
    } cases[] = {
        {"rising", 0x000000, 0x64C828, 5, {0x000000, 0x19320A, 0x326414, 0x4B961E, 0x64C828}},
        {"falling floors down", 0x640000, 0x000000, 4, {0x640000, 0x420000, 0x210000, 0x000000}},
        {"negative half", 0x0000FF, 0x000000, 3, {0x0000FF, 0x00007F, 0x000000}},
        {"one row is the top colour", 0x102030, 0xFFFFFF, 1, {0x102030}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = widget(6, c.height);
        w->set_background(
            std::make_shared<GX_VERTICAL_GRADIENT_BACKGROUND>(shared_color_of(c.top), shared_color_of(c.bottom)));
        w->redraw();
        // Columns 0 and 5 are both checked, so each row must be one colour across the width.
        for (int32_t i = 0; i < c.height; ++i) {
            EXPECT_EQ(rgb_at(*w->surface(), 0, i), c.rows[i]) << "row " << i;
            EXPECT_EQ(rgb_at(*w->surface(), 5, i), c.rows[i]) << "row " << i;
        }
    }
}

TEST_F(BordersBackgroundsTest, GradientMultipliesTheRoundedStep) {
    // step = 15 / 22 first, then 22 * step = 14.999999999999998: the last row
    // floors to 14, one short of the bottom colour.
    auto w = widget(2, 23);
    w->set_background(
        std::make_shared<GX_VERTICAL_GRADIENT_BACKGROUND>(shared_color_of(0x000000), shared_color_of(0x00000F)));
    w->redraw();
    EXPECT_EQ(rgb_at(*w->surface(), 0, 22), 14u);
    // 11 * 15 / 22 = 7.5, floored to 7.
    EXPECT_EQ(rgb_at(*w->surface(), 0, 11), 7u);
}

// The parent's blue runs from 0 to 255 over 20 rows, a step of 255 / 19. The child at (3, 10) must
// show exactly the parent rows 10 to 13 that were drawn in this same refresh.
TEST_F(BordersBackgroundsTest, TransparentChildShowsItsParentsFreshBackgroundBehindIt) {
    auto parent = make_widget(20, 20);
    parent->set_background(
        std::make_shared<GX_VERTICAL_GRADIENT_BACKGROUND>(shared_color_of(0x000000), shared_color_of(0x0000FF)));
    auto child = make_widget(4, 4);
    child->set_background(std::make_shared<GX_TRANSPARENT_BACKGROUND>());
    child->set_position(3, 10);
    parent->add_widget(child);
    // The component event queue is flushed after adding and placing the child and before the
    // refresh, as elsewhere in these tests.
    component_event_queue().flush();
    parent->refresh();
    for (int32_t y = 0; y < 4; ++y) {
        EXPECT_EQ(rgb_at(*child->surface(), 0, y), rgb_at(*parent->surface(), 0, 10 + y)) << y;
    }
    // Row 10: 10 * 255 / 19 = 134.2, floored to 134.
    EXPECT_EQ(rgb_at(*child->surface(), 0, 0), uint32_t(gx_floor_int32(10 * 255.0 / 19)));
    // In this refresh the child ends up not marked changed. The transparency-refresh option below
    // is what keeps it marked.
    EXPECT_FALSE(child->is_changed());
}

TEST_F(BordersBackgroundsTest, TopLevelTransparentWidgetCopiesTheScreenAtItsPlace) {
    // A single pixel at (30, 40) on the otherwise white screen.
    screen().draw_box(30, 40, 30, 40, GX_COLOR(1, 2, 3));
    auto w = make_widget(5, 5);
    w->set_background(std::make_shared<GX_TRANSPARENT_BACKGROUND>());
    w->set_position(29, 39);
    component_event_queue().flush();
    w->redraw();
    // The widget sits at (29, 39), so its (1, 1) is screen (30, 40) and its (0, 0) is the white
    // screen pixel at (29, 39).
    EXPECT_EQ(rgb_at(*w->surface(), 1, 1), 0x010203u);
    EXPECT_EQ(rgb_at(*w->surface(), 0, 0), 0xFFFFFFu);
}

TEST_F(BordersBackgroundsTest, TransparencyRefreshKeepsTheWidgetChanged) {
    // With the option off, the refresh leaves both child and parent unchanged. With it on, both
    // stay marked changed.
    for (bool refresh : {false, true}) {
        SCOPED_TRACE(refresh);
        widget_options().set_transparency_refresh_enabled(refresh);
        auto parent = widget(10, 10);
        auto child = make_widget(4, 4);
        child->set_transparent_background();
        parent->add_widget(child);
        parent->refresh();
        EXPECT_EQ(child->is_changed(), refresh);
        EXPECT_EQ(parent->is_changed(), refresh);
    }
}

TEST_F(BordersBackgroundsTest, BitmapBackgroundTilesOnePastTheEdge) {
    // A 64 x 64 tile with a red top-left pixel over green; a 100 x 70 widget
    // gets tiles at x 0 and 64 and y 0 and 64.
    auto tile = bitmap_factory().create_empty_bitmap(64, 64);
    tile->fill(GX_COLOR(0, 255, 0));
    tile->draw_box(0, 0, 0, 0, GX_COLOR(255, 0, 0));
    auto w = widget(100, 70);
    w->set_background(std::make_shared<GX_BITMAP_BACKGROUND>(tile));
    w->redraw();
    GX_SURFACE& s = *w->surface();
    // Each tile's origin, including those of the second tiles, which start at 64 and are clipped
    // at 100 and 70.
    for (auto [x, y] : {std::pair{0, 0}, {64, 0}, {0, 64}, {64, 64}}) EXPECT_EQ(rgb_at(s, x, y), 0xFF0000u);
    // (99, 69) lies in the clipped corner tile and is still green.
    for (auto [x, y] : {std::pair{1, 0}, {63, 63}, {99, 69}, {65, 65}}) EXPECT_EQ(rgb_at(s, x, y), 0x00FF00u);
}

TEST_F(BordersBackgroundsTest, BitmapBackgroundWithoutAreaDrawsNothing) {
    auto w = widget(10, 10);
    // A zero-by-zero bitmap has no area to tile.
    auto background = std::make_shared<GX_BITMAP_BACKGROUND>(bitmap_factory().create_empty_bitmap(0, 0));
    w->set_background(background);
    w->redraw();  // would step by zero for ever
    // A null bitmap must be just as harmless.
    background->set_bitmap(nullptr);
    w->redraw();
    // Neither redraw paints anything, not even the grey that widget() set before the background
    // was replaced.
    EXPECT_EQ(rgb_at(*w->surface(), 0, 0), 0u);  // the surface's first black
}

TEST_F(BordersBackgroundsTest, BitmapBackgroundLoadsItsPicture) {
    // Keeps the written tile.bmp in a working directory of its own.
    gx_test::scoped_work_dir dir;
    // A 3 x 2, 32-bit surface with red, green and blue masks and no alpha mask, filled with (9, 8,
    // 7) and saved as a BMP for make_from_file to load.
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 9, 8, 7));
    ASSERT_EQ(SDL_SaveBMP(picture, "tile.bmp"), 0);
    SDL_FreeSurface(picture);
    GX_BITMAP_BACKGROUND background;
    background.make_from_file("tile.bmp");
    ASSERT_TRUE(background.bitmap());
    EXPECT_EQ(background.bitmap()->width(), 3);
    auto w = widget(8, 5);
    // The widget shares the loaded bitmap. The 3 x 2 tile repeats over 8 x 5, so the far corner
    // (7, 4) still reads 0x090807.
    w->set_background(std::make_shared<GX_BITMAP_BACKGROUND>(background.bitmap()));
    w->redraw();
    EXPECT_EQ(rgb_at(*w->surface(), 7, 4), 0x090807u);
    // A file that cannot be loaded throws GX_ERROR_EXCEPTION.
    EXPECT_THROW(background.make_from_file("missing.bmp"), GX_ERROR_EXCEPTION);
}

TEST_F(BordersBackgroundsTest, TranslucentColourTintsWhatLiesBehind) {
    auto parent = widget(20, 20);
    parent->set_background(std::make_shared<gx_widget_test::fill_background>(0xFFFFFF));
    auto child = make_widget(10, 10);
    auto blue = shared_color_of(0x0000FF);
    blue->set_alpha(128);
    auto tint = std::make_shared<GX_ALPHA_COLOR_BACKGROUND>(blue);
    child->set_background(tint);
    parent->add_widget(child);
    parent->refresh();
    // Blue at alpha 128 over white: red and green fall from 255 to 0x7F, and blue stays 255.
    EXPECT_EQ(rgb_at(*child->surface(), 5, 5), 0x7F7FFFu);
    // Setting the background's alpha writes through to the shared colour, as the next check shows.
    tint->set_alpha(255);
    EXPECT_EQ(blue->alpha(), 255);
    // The child is marked changed before the second refresh, and the check after it reads fully
    // opaque blue.
    child->set_changed();
    parent->refresh();
    EXPECT_EQ(rgb_at(*child->surface(), 5, 5), 0x0000FFu);
}

TEST_F(BordersBackgroundsTest, BackgroundColourChoosesTheBackgroundByAlpha) {
    auto w = widget(4, 4);
    // Alpha picks the class: 255 gives a plain colour background, 0 a transparent one, and 128 a
    // translucent one. Exactly one cast succeeds in each case.
    struct { int32_t alpha; bool plain, transparent, translucent; } cases[] = {
        {255, true, false, false}, {0, false, true, false}, {128, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        auto color = shared_color_of(0x00FF00);
        color->set_alpha(c.alpha);
        w->set_background_color(color);
        GX_BACKGROUND* b = w->background().get();
        EXPECT_EQ(dynamic_cast<GX_COLOR_BACKGROUND*>(b) != nullptr, c.plain);
        EXPECT_EQ(dynamic_cast<GX_TRANSPARENT_BACKGROUND*>(b) != nullptr, c.transparent);
        EXPECT_EQ(dynamic_cast<GX_ALPHA_COLOR_BACKGROUND*>(b) != nullptr, c.translucent);
    }
}

}  // namespace
