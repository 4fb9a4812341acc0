// Progress bars: the steps after creation, the preferred sizes of both looks,
// and the length of the bar.
#include <gtest/gtest.h>

#include <memory>

#include "engine/widgets/gx_progress_bar.h"
#include "engine/widgets/gx_progress_bar_delegates.h"
#include "tests/widgets/look_test_support.h"

namespace {

using namespace gx_look_test;

// Tests use the look_test fixture as it is; set_bevel_delegates changes the look only of bars made
// after the call, so the first bar in PreferredSizeOfBothLooks keeps the basic look.
class ProgressBarTest : public look_test {};

constexpr uint32_t bar_color = 0x6464C8;    // progress_bar_color
constexpr uint32_t background = 0xEFEFEF;   // window_background
constexpr uint32_t black = 0x000000;

TEST_F(ProgressBarTest, StartsWithTenStepsNoneDoneAndTakesNoKeyboardFocus) {
    auto bar = gx_make_with_size<GX_PROGRESS_BAR>(30, 12);
    EXPECT_EQ(bar->steps(), 10);
    EXPECT_EQ(bar->current_step(), 0);
    EXPECT_FALSE(bar->is_keyboard_sensitive());
    // Without a theme switch, the bar takes the basic delegate.
    EXPECT_TRUE(dynamic_cast<GX_BASIC_PROGRESS_BAR_DELEGATE*>(bar->delegate().get()));
}

TEST_F(ProgressBarTest, PreferredSizeOfBothLooks) {
    auto basic = gx_make_with_size<GX_PROGRESS_BAR>(30, 12);
    EXPECT_EQ(basic->optimal_width(), 12);  // steps + the black line border
    EXPECT_EQ(basic->optimal_height(), 12);
    basic->set_steps(40);
    // Forty steps give 40 + 2 = 42, so the preferred width follows set_steps at one pixel per
    // step.
    EXPECT_EQ(basic->optimal_width(), 42);
    theme_delegates().set_bevel_delegates();
    auto bevel = gx_make_with_size<GX_PROGRESS_BAR>(30, 12);
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_PROGRESS_BAR_DELEGATE*>(bevel->delegate().get()));
    EXPECT_EQ(bevel->optimal_width(), 104);  // ten pixels a step + the sunken border
    // Both looks keep ten rows inside: 12 less a one-pixel border on each side, or 14 less a
    // two-pixel one.
    EXPECT_EQ(bevel->optimal_height(), 14);
}

TEST_F(ProgressBarTest, BarLengthIsTheFloorOfTheFractionOfTheInnerWidth) {
    struct {
        const char* what;
        int32_t width, steps, current;
        int32_t last_bar_x;  // -1: no bar
    } cases[] = {
        {"none done", 52, 10, 0, -1},
        {"three of ten", 52, 10, 3, 16},
        {"fraction first, then the width: 1/49*49 floors to 0", 51, 49, 1, 1},
        {"all done reaches the right border", 52, 10, 10, 51},
        {"no steps shows nothing", 52, 0, 3, -1},
        {"negative step shows nothing", 52, 10, -2, -1},
    };
    // Width 52 leaves inner columns 1..50, and the bar runs from x 1 to 1 + floor(current / steps
    // * 50). For three of ten, 0.3 * 50 = 15, so the bar ends at 16; all done ends at 51, on the
    // right border. With current above zero, a length of 0 still colours column 1, while a current
    // of zero or below, or zero steps, draws no bar.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bar = gx_make_with_size<GX_PROGRESS_BAR>(c.width, 12);
        bar->set_steps(c.steps);
        bar->set_current_step(c.current);
        bar->refresh();
        GX_SURFACE& out = *bar->surface();
        // Column 0 is the black border in every case, whether or not a bar is drawn.
        EXPECT_EQ(rgb_at(out, 0, 5), black);
        // Rows 5 and 1 are both checked, so the bar fills the inner height right up to the row
        // under the border.
        for (int32_t x = 1; x < c.width - 1; ++x) {
            EXPECT_EQ(rgb_at(out, x, 5), x <= c.last_bar_x ? bar_color : background) << "x " << x;
            EXPECT_EQ(rgb_at(out, x, 1), x <= c.last_bar_x ? bar_color : background) << "x " << x;
        }
    }
}

TEST_F(ProgressBarTest, BevelledBarSitsInsideTheSunkenBorder) {
    theme_delegates().set_bevel_delegates();
    auto bar = gx_make_with_size<GX_PROGRESS_BAR>(104, 14);
    bar->set_current_step(5);
    bar->refresh();
    GX_SURFACE& out = *bar->surface();
    // Inner width 100: the bar covers x 2..52.
    EXPECT_EQ(rgb_at(out, 0, 7), 0xA7A7A7u);
    EXPECT_EQ(rgb_at(out, 1, 7), black);
    EXPECT_EQ(rgb_at(out, 2, 7), bar_color);
    EXPECT_EQ(rgb_at(out, 52, 7), bar_color);
    EXPECT_EQ(rgb_at(out, 53, 7), background);
    // Rows 2 and 11 are the first and last rows inside the two-pixel border of the 14-row bar.
    EXPECT_EQ(rgb_at(out, 52, 2), bar_color);
    EXPECT_EQ(rgb_at(out, 52, 11), bar_color);
}

}  // namespace
