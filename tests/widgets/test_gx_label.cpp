// Labels and their basic delegate: sizes, alignment, line breaks and word
// wrapping, shadows. Each drawing is compared with the same texts drawn by the
// font straight onto a white surface at the positions the layout rules give.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_label.h"
#include "tests/widgets/look_test_support.h"

namespace {

using namespace gx_look_test;

// Fixture that measures and draws with the theme's default text font, so every expected size and
// pixel in these tests assumes that labels made by gx_make_with_text draw with the same font.
class LabelTest : public look_test {
protected:
    GX_FONT& font() { return *theme_fonts().default_text_font(); }
    // Width and height as the font reports them for the whole string; for a single-line label any
    // '\n' inside is measured as the font measures it, not split into rows.
    int32_t W(const std::string& s) { return font().string_width(s); }
    int32_t H(const std::string& s) { return font().string_height(s); }

    // A label of the given size with its surface, drawn over the white screen.
    std::shared_ptr<GX_LABEL> drawn(std::shared_ptr<GX_LABEL> label, int32_t w, int32_t h) {
        // The size is set before the flush, so the surface the label gets when the event queue is
        // flushed already has the final size; redraw then paints into it.
        label->set_size(w, h);
        component_event_queue().flush();
        label->redraw();
        return label;
    }

    // One text to draw on the expected surface and its top-left pixel; the colour defaults to
    // black.
    struct text_at {
        std::string text;
        int32_t x, y;
        uint32_t rgb = 0x000000;
    };
    // White, with the texts drawn in order.
    std::shared_ptr<GX_SURFACE> expected(int32_t w, int32_t h, const std::vector<text_at>& texts) {
        // Starts all white to match the white screen behind a label, which shows through wherever
        // the label draws no text.
        auto s = filled_surface(w, h, 0xFFFFFF);
        // Texts are drawn in the order given, so a later one covers an earlier one where they
        // overlap; the shadow test relies on this.
        for (const auto& t : texts) {
            s->set_drawing_color(shared_color_of(t.rgb));
            font().draw_string(t.text, *s, t.x, t.y);
        }
        return s;
    }
};

TEST_F(LabelTest, MadeWithTextIsSizedToItAndGetsItsSurfaceAtTheFlush) {
    auto label = gx_make_with_text("Hello");
    // The optimal size is the text's measured size plus one pixel of margin on each side, so
    // "Hello" is W("Hello") + 2 wide.
    EXPECT_EQ(label->width(), W("Hello") + 2);
    EXPECT_EQ(label->height(), H("Hello") + 2);
    EXPECT_TRUE(label->is_left_aligned());
    EXPECT_TRUE(label->is_vertical_centered());
    // No surface exists until the component event queue is flushed.
    EXPECT_FALSE(label->surface());
    component_event_queue().flush();
    ASSERT_TRUE(label->surface());
    EXPECT_EQ(label->surface()->width(), label->width());

    auto empty = gx_make_with_text("");
    EXPECT_EQ(empty->width(), 2);
    // Even the empty text measures one line high, so an empty label is 2 wide but taller than 2.
    EXPECT_EQ(empty->height(), H("") + 2);
    EXPECT_GT(H(""), 0);
}

TEST_F(LabelTest, OptimalSizeCountsLinesAndTheBorder) {
    // Single-line labels measure the whole text; multi-line labels take the widest line and add
    // the heights of the non-empty lines, so "\n\r\n" leaves only the 2-pixel margin. A border
    // adds twice its thickness: thickness 3 gives W("Hello") + 2 + 6.
    struct { const char* text; bool multi; int32_t border; int32_t w, h; } cases[] = {
        {"ab\ncde", false, 0, W("ab\ncde") + 2, H("ab\ncde") + 2},
        {"ab\r\n\ncde", true, 0, W("cde") + 2, H("ab") + H("cde") + 2},
        {"\n\r\n", true, 0, 2, 2},
        {"Hello", false, 3, W("Hello") + 8, H("Hello") + 8},
        {"x\ny", true, 1, W("x") + 4, H("x") + H("y") + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = gx_make_with_text(c.text);
        label->set_multilined(c.multi);
        // Labels start without a border, so a border is set only for the cases that have one.
        if (c.border > 0) label->set_border(std::make_shared<GX_LINE_BORDER>(gx_new_black_color(), c.border));
        EXPECT_EQ(label->optimal_width(), c.w);
        EXPECT_EQ(label->optimal_height(), c.h);
    }
}

TEST_F(LabelTest, SetTextMarksButDoesNotResize) {
    auto label = drawn(gx_make_with_text("a"), 20, 20);
    // set_text only marks the label changed; the width stays at the 20 set before.
    label->set_text("a much longer text");
    EXPECT_TRUE(label->is_changed());
    EXPECT_EQ(label->width(), 20);
}

TEST_F(LabelTest, SingleLineIsPlacedByItsAlignment) {
    const std::string s = "Hello";
    const int32_t oh = H(s) + 2;  // the optimal height
    // Vertical centring uses (h - optimal height + 2) / 2, e.g. h 30 gives (30 - H) / 2.
    // Horizontal centring uses (w - W) / 2 with no margin, so a difference of 7 gives 3 and -5
    // gives -2 by truncation toward zero.
    struct {
        const char* name;
        // Applied to a fresh label, which starts left-aligned and vertically centred; the lambdas
        // set several flags to show which one wins.
        std::function<void(GX_LABEL&)> set;
        // The label's size and the expected top-left corner of its text; right-aligned text ends
        // one pixel in, at w - W - 1, and bottom-aligned text starts at h - optimal height + 1.
        int32_t w, h, x, y;
    } cases[] = {
        {"left, centred", [](GX_LABEL&) {}, 60, 30, 1, (30 - oh + 2) / 2},
        {"right", [](GX_LABEL& l) { l.set_left_aligned(false), l.set_right_aligned(true); }, 60, 30,
         60 - W(s) - 1, (30 - oh + 2) / 2},
        {"left wins over right", [](GX_LABEL& l) { l.set_right_aligned(true); }, 60, 30, 1, (30 - oh + 2) / 2},
        {"centred, odd difference", [](GX_LABEL& l) { l.set_left_aligned(false), l.set_centered(true); },
         W(s) + 7, 30, 3, (30 - oh + 2) / 2},
        // Narrower than the text: half of -5 is -2, not -3.
        {"centred, narrower than the text", [](GX_LABEL& l) { l.set_left_aligned(false); }, W(s) - 5, 30, -2,
         (30 - oh + 2) / 2},
        {"top", [](GX_LABEL& l) { l.set_top_aligned(true); }, 60, 30, 1, 1},
        {"bottom", [](GX_LABEL& l) { l.set_bottom_aligned(true); }, 60, 30, 1, 30 - oh + 1},
        {"top wins over bottom", [](GX_LABEL& l) { l.set_top_aligned(true), l.set_bottom_aligned(true); }, 60, 30,
         1, 1},
        // Shorter than the text: half of (h - oh + 2) rounds toward zero.
        {"centred, shorter than the text", [](GX_LABEL&) {}, 60, oh - 5, 1, -1},
        {"by a fixed optimal height", [](GX_LABEL& l) { l.set_optimal_size(-1, 11); }, 60, 30, 1, (30 - 11 + 2) / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = gx_make_with_text(s);
        c.set(*label);
        drawn(label, c.w, c.h);
        // first_difference returns an empty string when the two surfaces match.
        EXPECT_EQ(first_difference(*label->surface(), *expected(c.w, c.h, {{s, c.x, c.y}})), "");
    }
}

// Multi-line text splits at '\n' and '\r', drops empty pieces, collapses runs of blanks, and fills
// each row with as many words as fit the inner width; a row exactly as wide as its words still
// fits.
TEST_F(LabelTest, MultiLineLabelBreaksAtLineEndsAndWrapsByMeasuredWords) {
    const int32_t h = 90;
    struct {
        const char* name;
        std::string text;
        // The inner width; the label is two pixels wider because of the one-pixel margin.
        int32_t m;  // width - 2
        std::vector<std::string> rows;
    } cases[] = {
        {"line breaks, empty pieces dropped", "one\n\rtwo\r\rthree", 100, {"one", "two", "three"}},
        {"a line exactly as wide fits", "one two", W("one two"), {"one two"}},
        {"wrap measures the joined words", "one two three", W("one two"), {"one two", "three"}},
        {"runs of blanks count once", "  one   two  three ", W("one two"), {"one two", "three"}},
        {"a word wider than the row stays whole", "a enormousword b", W("a"), {"a", "enormousword", "b"}},
        {"a too-wide line of blanks draws nothing", "          \nx", W(" "), {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = gx_make_with_text(c.text);
        label->set_multilined(true);
        label->set_top_aligned(true);
        drawn(label, c.m + 2, h);
        std::vector<text_at> rows;
        // Top-aligned rows start inside the margin at y 1, and each row moves down by its own
        // measured height.
        int32_t y = 1;
        for (const auto& r : c.rows) {
            rows.push_back({r, 1, y});
            y += H(r);
        }
        EXPECT_EQ(first_difference(*label->surface(), *expected(c.m + 2, h, rows)), "");
    }
}

TEST_F(LabelTest, MultiLineLabelCentresEachRowAndTheBlockByItsOptimalHeight) {
    auto label = gx_make_with_text("ab\nlonger line");
    label->set_multilined(true);
    label->set_left_aligned(false);
    const int32_t w = 100, h = 60;
    const int32_t oh = H("ab") + H("longer line") + 2;
    drawn(label, w, h);
    // The block of rows is centred by the optimal height, the sum of the row heights plus 2, while
    // each row is centred on its own across the full width.
    const int32_t y = (h - oh + 2) / 2;
    EXPECT_EQ(first_difference(*label->surface(), *expected(w, h, {{"ab", (w - W("ab")) / 2, y},
                                                                    {"longer line", (w - W("longer line")) / 2,
                                                                     y + H("ab")}})),
              "");
}

TEST_F(LabelTest, TextIsPlacedInsideTheBorder) {
    auto label = gx_make_with_text("Hi");
    // A 2-pixel red line border: the text then starts at 3, 3, the border plus the one-pixel
    // margin.
    label->set_border(std::make_shared<GX_LINE_BORDER>(shared_color_of(0xFF0000), 2));
    label->set_top_aligned(true);
    drawn(label, 40, 30);
    auto want = expected(40, 30, {{"Hi", 3, 3}});
    // Only the area inside the border is compared, because the expected surface has no border; the
    // pixel at 1, 1 checks that the border itself is red.
    EXPECT_EQ(first_difference(*label->surface(), *want, 2, 2, 37, 27), "");
    EXPECT_EQ(rgb_at(*label->surface(), 1, 1), 0xFF0000u);
}

// The shadow is the same text drawn one pixel right and down before the text, so the text covers
// it where they overlap.
TEST_F(LabelTest, ShadowIsDrawnFirstOnePixelRightAndDown) {
    const std::string s = "Shadow";
    const int32_t y = 1;
    struct {
        const char* name;
        // A null shadow colour means the colour is derived from the foreground colour.
        std::shared_ptr<GX_COLOR> shadow;
        uint32_t shadow_rgb;
    } cases[] = {
        {"derived from the foreground", nullptr, 0x1B4D7F},  // (27, 77, 127) from (200, 100, 0)
        {"its own colour", shared_color_of(0x00FF00), 0x00FF00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = gx_make_with_text(s);
        label->set_foreground_color(shared_color_of(0xC86400));
        label->set_shadow_color(c.shadow);
        label->set_shadow_enabled(true);
        label->set_top_aligned(true);
        drawn(label, 70, 20);
        // The shadow is listed first because later texts cover earlier ones in the expected
        // surface.
        auto want = expected(70, 20, {{s, 2, y + 1, c.shadow_rgb}, {s, 1, y, 0xC86400}});
        EXPECT_EQ(first_difference(*label->surface(), *want), "");
    }
}

TEST_F(LabelTest, EmptyTextDrawsNothing) {
    auto label = drawn(gx_make_with_text(""), 20, 20);
    // Even with the shadow enabled, an empty text leaves every pixel white.
    label->set_shadow_enabled(true);
    label->redraw();
    EXPECT_EQ(first_difference(*label->surface(), *expected(20, 20, {})), "");
}

TEST_F(LabelTest, TransparentLabelShowsTheScreenBehindIt) {
    // The screen is filled blue so that a pixel copied from it can be told apart from a painted
    // white background.
    screen().fill(GX_COLOR(0, 0, 255));
    auto label = gx_make_with_text("");
    label->set_position(10, 10);
    drawn(label, 8, 8);
    // Pixel 4, 4 of the label at 10, 10 is blue, so the label's surface takes what lies behind it
    // on the screen instead of painting a background.
    EXPECT_EQ(rgb_at(*label->surface(), 4, 4), 0x0000FFu);
}

TEST_F(LabelTest, LabelDelegateRefusesOtherWidgets) {
    auto button = gx_make_with_size<GX_BUTTON>(10, 10);
    GX_BASIC_LABEL_DELEGATE delegate;
    // The label delegate throws std::logic_error when asked to measure or draw a widget that is
    // not a label.
    EXPECT_THROW(delegate.optimal_width(*button), std::logic_error);
    EXPECT_THROW(delegate.draw_body(*button), std::logic_error);
}

}  // namespace
