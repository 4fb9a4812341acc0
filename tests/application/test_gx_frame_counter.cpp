// The frame counter: its text before and after each tenth frame, the rate's
// text form, where the rate is measured from, which draws count, and the
// text drawn in the small standard font.
#include "engine/application/gx_frame_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "engine/application/gx_scene.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_standard_fonts.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/fake_clock.h"

namespace {

using namespace gx_graphics_test;

// A video mode (the standard fonts are pictures) and a clock the test sets.
class FrameCounter : public graphics_test {
protected:

    // n draws onto a scratch surface.
    void draw_times(GX_FRAME_COUNTER& counter, int n) {
        // Each call draws the whole counter onto the shared scratch surface, so with a visible
        // counter n calls add n to count(), and every tenth call recomputes the text.
        for (int i = 0; i < n; ++i) counter.draw(scratch);
    }

    // Tests move time by assigning to now, which is a reference to this fake clock's reading.
    gx_test::fake_clock clock;
    int32_t& now = clock.now;
    // 200 by 40 pixels holds eight 16-pixel characters placed at x 30, since 30 + 128 = 158, with
    // room to spare.
    GX_SURFACE scratch{new_rgb(200, 40)};
};

TEST_F(FrameCounter, TheRateIsShownAsFourCharactersOfItsTextThenFps) {
    struct text_case {
        double rate;
        const char* text;
    };
    // The digits are cut, not rounded, and short forms are not padded: 10000 / 60 = 166.67 gives
    // "166.", 10000 / 60000 = 0.1667 gives "0.16", and 50 stays "50".
    const text_case cases[] = {
        {10000.0 / 300, "33.3 fps"},  {100.0, "100 fps"},         {62.5, "62.5 fps"},
        {10000.0 / 1200, "8.33 fps"}, {10000.0 / 60, "166. fps"}, {10000.0 / 7, "1428 fps"},
        {50.0, "50 fps"},             {10000.0 / 60000, "0.16 fps"},
        {std::numeric_limits<double>::infinity(), "inf fps"},
        {-10000.0 / 3, "-333 fps"},
    };
    for (const auto& c : cases) EXPECT_EQ(GX_FRAME_COUNTER::rate_text(c.rate), c.text) << c.rate;
}

TEST_F(FrameCounter, EveryTenthDrawShowsTheRateOfTheLastTen) {
    GX_FRAME_COUNTER counter;
    EXPECT_TRUE(counter.is_visible());
    EXPECT_EQ(counter.str().value(), "??.? fps");
    // The first ten draws end at tick 300, measured from 0, so the rate is 10 frames in 300 ms:
    // 10000 / 300 = 33.3.
    now = 300;
    draw_times(counter, 9);
    EXPECT_EQ(counter.str().value(), "??.? fps");
    EXPECT_EQ(counter.count(), 9);
    draw_times(counter, 1);
    EXPECT_EQ(counter.str().value(), "33.3 fps");
    EXPECT_EQ(counter.last_call(), 300);
    // From the new start at 300 to 500 is 200 ticks, so the next ten draws give 10000 / 200 = 50.
    now = 500;
    draw_times(counter, 9);
    EXPECT_EQ(counter.str().value(), "33.3 fps");
    draw_times(counter, 1);
    EXPECT_EQ(counter.str().value(), "50 fps");
    // Ten frames within one millisecond.
    draw_times(counter, 10);
    // No time has passed since the last tenth draw, so the division gives infinity and the text is
    // "inf fps".
    EXPECT_EQ(counter.str().value(), "inf fps");
    EXPECT_EQ(counter.count(), 30);
}

// The clock reads 60000 before the counter is built, and the rate still starts from tick 0: 10000
// / 60000 = 0.1667, shown as "0.16".
TEST_F(FrameCounter, TheFirstRateIsMeasuredFromTickZero) {
    now = 60000;
    GX_FRAME_COUNTER counter;
    draw_times(counter, 10);
    EXPECT_EQ(counter.str().value(), "0.16 fps");
}

TEST_F(FrameCounter, TheLastCallIsTheTickReadAfterTheText) {
    // The rate uses the first reading; the second becomes the new start.
    std::deque<int32_t> readings{1000, 1004, 1204};
    gx_time().set_tick_source([&] {
        const int32_t t = readings.front();
        // The last reading is kept once it is reached, so every later call returns 1204.
        if (readings.size() > 1) readings.pop_front();
        return t;
    });
    GX_FRAME_COUNTER counter;
    draw_times(counter, 10);
    // The first reading, 1000, gives 10000 / 1000 = 10; the second, 1004, becomes the new start,
    // so the next ten draws measure 200 ticks and show 50.
    EXPECT_EQ(counter.str().value(), "10 fps");
    EXPECT_EQ(counter.last_call(), 1004);
    draw_times(counter, 10);
    EXPECT_EQ(counter.str().value(), "50 fps");
}

TEST_F(FrameCounter, DrawsAndPartialDrawsOfAVisibleCounterCount) {
    GX_FRAME_COUNTER counter;
    now = 1000;
    counter.set_visibility(false);
    draw_times(counter, 10);
    counter.draw_part(GX_BLITTING_RECTANGLE(0, 0, 10, 10), scratch);
    // While hidden, neither draw nor draw_part counts a frame or touches the surface.
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(counter.str().value(), "??.? fps");
    EXPECT_EQ(lit_count(scratch, 0, 0, 200, 40), 0);

    counter.set_visibility(true);
    draw_times(counter, 5);
    for (int i = 0; i < 5; ++i) counter.draw_part(GX_BLITTING_RECTANGLE(0, 0, 10, 10), scratch);
    EXPECT_EQ(counter.count(), 10);
    // Five draws and five partial draws make ten frames by tick 1000: 10000 / 1000 = 10 fps.
    EXPECT_EQ(counter.str().value(), "10 fps");
}

TEST_F(FrameCounter, ItsTextIsDrawnAtItsPositionInTheSmallStandardFont) {
    GX_FRAME_COUNTER counter;
    EXPECT_EQ(counter.width(), 8 * 16);
    EXPECT_EQ(counter.height(), 16);
    counter.set_x_y(30, 12);
    GX_SURFACE drawn(new_rgb(200, 40));
    counter.draw(drawn);

    GX_STRING reference("??.? fps", standard_bmp_fonts().small_vera_font());
    reference.set_x_y(30, 12);
    GX_SURFACE expected(new_rgb(200, 40));
    reference.draw(expected);
    EXPECT_GT(lit_count(drawn, 30, 12, 30 + 128, 12 + 16), 40);
    // The counter must match, pixel for pixel, a GX_STRING with the same text, font and position.
    EXPECT_EQ(pixel_map(drawn, 0, 0, 200, 40), pixel_map(expected, 0, 0, 200, 40));

    // The size follows the text.
    now = 200;
    // With the single draw above this makes ten at tick 200, so 10000 / 200 = 50; "50 fps" has six
    // characters, so the width drops to 96.
    draw_times(counter, 9);
    EXPECT_EQ(counter.str().value(), "50 fps");
    EXPECT_EQ(counter.width(), 6 * 16);

    // A part: only that area of the text, with its corner at the position.
    GX_SURFACE part(new_rgb(200, 40));
    // The source area starts 16 pixels in and is 16 wide, so only the second character is drawn,
    // with its corner at the counter's position (30, 12).
    counter.draw_part(GX_BLITTING_RECTANGLE(16, 0, 16, 16), part);
    // Every lit pixel on the surface falls inside 30..46 by 12..28, and at least one is lit.
    EXPECT_EQ(lit_count(part, 0, 0, 200, 40), lit_count(part, 30, 12, 46, 28));
    EXPECT_GT(lit_count(part, 30, 12, 46, 28), 0);
}

}  // namespace

namespace {

class counted_scene : public GX_SCENE {
public:
    void initialize_scene() override {}
    void redraw() override {}
};

class SceneFrameCounter : public ::testing::Test {
protected:
    void SetUp() override {
        GX_VIDEO_SUBSYSTEM& video = video_subsystem();
        video.set_video_surface_width(64);
        video.set_video_surface_height(48);
        video.set_software_surface(true);
        // A 64 by 48 software surface gives the scene a screen for run to draw on.
        video.enable();
    }
    void TearDown() override { video_subsystem().disable(); }
};

TEST_F(SceneFrameCounter, ASceneAskedForOneMakesItsCounterInRun) {
    counted_scene scene;
    scene.set_frame_counter_displayed(true);
    // Starting the hand-over with no factory before run makes run return instead of looping.
    scene.set_next_scene_and_start(nullptr);
    // The counter does not exist before run, even though it was asked for.
    EXPECT_EQ(scene.frame_counter(), nullptr);
    scene.run(video_subsystem().video_surface());
    ASSERT_NE(scene.frame_counter(), nullptr);
    EXPECT_EQ(scene.frame_counter()->str().value(), "??.? fps");
    EXPECT_TRUE(scene.frame_counter()->is_visible());
}

}  // namespace
