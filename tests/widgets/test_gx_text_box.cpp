// Text boxes and text areas: the cursor blink by the clock, preferred sizes of
// both looks, where the text and the cursor are drawn, and the text area's
// line breaks and word wrapping.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/widgets/gx_text_box.h"
#include "engine/widgets/gx_text_box_delegates.h"
#include "tests/widgets/look_test_support.h"

namespace {

using namespace gx_look_test;

class TextBoxTest : public look_test {
protected:
    // Renders the widget and clears its mark; the clock stays where it is,
    // so a box with the focus may blink in the update that refresh runs.
    void render(GX_WIDGET& w) { w.refresh(); }
};

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;

// Vera 12: every text 15 high, W("Hello") = 29, W("Hello world") = 66.
constexpr int32_t text_h = 15;

// --- blink ---------------------------------------------------------------------------------

TEST_F(TextBoxTest, CursorBlinksEvery300MillisecondsWhileTheBoxHasTheFocus) {
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    EXPECT_EQ(box->cursor_switch_tick(), 0);
    EXPECT_FALSE(box->is_cursor_visible());
    // Inside a parent, so that its refresh renders without updating.
    auto parent = gx_widget_test::make_widget(100, 50);
    parent->add_widget(box);
    box->set_has_focus(true);
    struct {
        int32_t tick;
        bool visible;
        int32_t switch_tick;
        bool changed;
    } steps[] = {
        {1000, true, 1300, true},  {1100, true, 1300, false}, {1300, true, 1300, false},
        {1301, false, 1601, true}, {1601, false, 1601, false}, {1650, true, 1950, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tick);
        render(*box);  // clears the mark
        ASSERT_FALSE(box->is_changed());
        now_ = s.tick;
        box->update();
        EXPECT_EQ(box->is_cursor_visible(), s.visible);
        EXPECT_EQ(box->cursor_switch_tick(), s.switch_tick);
        EXPECT_EQ(box->is_changed(), s.changed);
    }
}

TEST_F(TextBoxTest, WithoutTheFocusUpdateChangesNothing) {
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    box->set_has_focus(true);
    now_ = 1000;
    box->update();
    ASSERT_TRUE(box->is_cursor_visible());
    box->set_has_focus(false);
    render(*box);
    for (int32_t tick : {1000, 1400, 5000, 100000}) {
        now_ = tick;
        box->update();
        EXPECT_FALSE(box->is_changed());
        EXPECT_TRUE(box->is_cursor_visible()) << "the cursor stays as it was";
    }
}

TEST_F(TextBoxTest, BlinkGoesOnWhenTheTickCountWraps) {
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    box->set_has_focus(true);
    now_ = INT32_MAX - 100;
    box->update();
    EXPECT_TRUE(box->is_cursor_visible());
    EXPECT_EQ(box->cursor_switch_tick(), INT32_MIN + 199);
    now_ = INT32_MAX - 50;
    box->update();
    EXPECT_TRUE(box->is_cursor_visible()) << "before the switch";
    now_ = INT32_MIN + 250;
    box->update();
    EXPECT_FALSE(box->is_cursor_visible()) << "after the switch, past the wrap";
}

TEST_F(TextBoxTest, BoxInsideAPanelBlinksThroughThePanelsRefresh) {
    auto panel = gx_widget_test::make_widget(100, 40, "panel");
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    box->set_position(10, 10);
    box->set_cursor_x(5);
    box->set_has_focus(true);
    panel->add_widget(box);
    // The cursor line of the box lies at x 16 of the panel.
    const uint32_t expected[] = {black, black, white, white, black};
    const int32_t ticks[] = {1000, 1300, 1301, 1601, 1602};
    for (int i = 0; i < 5; ++i) {
        now_ = ticks[i];
        panel->refresh();
        EXPECT_EQ(rgb_at(*panel->surface(), 16, 19), expected[i]) << "tick " << ticks[i];
    }
}

TEST_F(TextBoxTest, UpdateDoesNotReachChildren) {
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    auto child = gx_widget_test::make_widget(5, 5);
    box->add_widget(child);
    box->update();
    EXPECT_EQ(child->updates, 0);
}

// --- sizes and looks -----------------------------------------------------------------------

TEST_F(TextBoxTest, PreferredSizesAndFramesOfEachLook) {
    struct {
        const char* what;
        bool area;
        bool bevel;
        const char* text;
        int32_t w, h;
        uint32_t corner;  // pixel (0, 0): the border's outer colour
    } cases[] = {
        {"basic box", false, false, "Hello", 29 + 4, text_h + 4, black},
        {"bevelled box", false, true, "Hello", 29 + 6, text_h + 6, 0xA7A7A7},
        {"empty box", false, false, "", 4, text_h + 4, black},
        {"basic area: widest line, lines summed", true, false, "Hello world\r\n\nHello", 66 + 4, 2 * text_h + 4,
         black},
        {"bevelled area", true, true, "Hello world\nHello", 66 + 6, 2 * text_h + 6, 0xA7A7A7},
        {"area of line breaks only", true, false, "\n\r\n", 4, 4, black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bevel) {
            theme_delegates().set_bevel_delegates();
        } else {
            theme_delegates().set_basic_delegates();
        }
        std::shared_ptr<GX_TEXTBOX> box =
            c.area ? gx_make_with_size<GX_TEXTAREA>(10, 10) : gx_make_with_size<GX_TEXTBOX>(10, 10);
        box->set_text(c.text);
        box->resize_to_optimal_size();
        component_event_queue().flush();
        EXPECT_EQ(box->width(), c.w);
        EXPECT_EQ(box->height(), c.h);
        render(*box);
        EXPECT_EQ(rgb_at(*box->surface(), 0, 0), c.corner);
        EXPECT_EQ(rgb_at(*box->surface(), 2, c.h - 3), white) << "standard background inside";
    }
}

TEST_F(TextBoxTest, EachKindTakesItsThemeSlot) {
    auto box = gx_make_with_size<GX_TEXTBOX>(10, 10);
    auto area = gx_make_with_size<GX_TEXTAREA>(10, 10);
    EXPECT_TRUE(dynamic_cast<GX_BASIC_TEXTBOX_DELEGATE*>(box->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_BASIC_TEXTAREA_DELEGATE*>(area->delegate().get()));
    EXPECT_FALSE(dynamic_cast<GX_ECLIPSE_TEXTAREA_DELEGATE*>(area->delegate().get()));
    theme_delegates().set_bevel_delegates();
    box = gx_make_with_size<GX_TEXTBOX>(10, 10);
    area = gx_make_with_size<GX_TEXTAREA>(10, 10);
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_TEXTBOX_DELEGATE*>(box->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_TEXTAREA_DELEGATE*>(area->delegate().get()));
}

// --- drawing -------------------------------------------------------------------------------

// The first and last row of the area (x1..x2) with a dark pixel, or -1.
std::pair<int, int> dark_rows(GX_SURFACE& s, int x1, int x2, int y1, int y2) {
    int first = -1, last = -1;
    for (int y = y1; y <= y2; ++y) {
        if (dark_pixels(s, x1, y, x2, y) > 0) {
            if (first < 0) first = y;
            last = y;
        }
    }
    return {first, last};
}

TEST_F(TextBoxTest, TextIsCentredOnThePreferredHeightFromTheInnerLeftEdge) {
    auto box = gx_make_with_size<GX_TEXTBOX>(80, 39);
    box->set_text("Hello");
    render(*box);
    GX_SURFACE& out = *box->surface();
    // Preferred height 19: text box at y = (39 - 19) / 2 + 1 = 11, 15 high.
    const auto rows = dark_rows(out, 1, 78, 1, 37);
    EXPECT_GE(rows.first, 11);
    EXPECT_LE(rows.second, 25);
    EXPECT_EQ(dark_pixels(out, 1, 1, 1, 37), 0) << "nothing left of x 2";
    EXPECT_GT(dark_pixels(out, 2, 11, 40, 25), 0);
}

TEST_F(TextBoxTest, CursorLineAtCursorXWhileVisible) {
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    box->set_cursor_x(5);
    render(*box);
    EXPECT_EQ(rgb_at(*box->surface(), 6, 9), white) << "hidden cursor";
    box->set_has_focus(true);
    box->refresh();  // the update in refresh shows it
    ASSERT_TRUE(box->is_cursor_visible());
    GX_SURFACE& out = *box->surface();
    // From (1 + 5, 2) to (6, 19 - 1 - 1).
    for (int y = 2; y <= 17; ++y) EXPECT_EQ(rgb_at(out, 6, y), black) << y;
    EXPECT_EQ(rgb_at(out, 6, 1), white);
    EXPECT_EQ(rgb_at(out, 5, 9), white);
    EXPECT_EQ(rgb_at(out, 7, 9), white);
}

TEST_F(TextBoxTest, TextAreaWrapsLinesWiderThanItsInnerWidthAtBlanks) {
    struct {
        const char* what;
        const char* text;
        int32_t width;
        int rows;
    } cases[] = {
        {"exactly fits: one row", "Hello world", 66 + 4, 1},
        {"one pixel short: wrapped", "Hello world", 66 + 3, 2},
        {"runs of blanks count once", "  Hello    world ", 66 + 3, 2},
        {"a line break", "Hello\r\nworld", 200, 2},
        {"a word wider than the area stays whole", "Hello", 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto area = gx_make_with_size<GX_TEXTAREA>(c.width, 60);
        area->set_text(c.text);
        render(*area);
        GX_SURFACE& out = *area->surface();
        const int x2 = c.width - 2;
        // Rows from y = 2, 15 pixels each.
        EXPECT_GT(dark_pixels(out, 1, 2, x2, 16), 0);
        EXPECT_EQ(dark_pixels(out, 1, 17, x2, 31) > 0, c.rows >= 2);
        EXPECT_EQ(dark_pixels(out, 1, 32, x2, 58), 0);
    }
}

TEST_F(TextBoxTest, TextAreaDrawsNoCursor) {
    auto area = gx_make_with_size<GX_TEXTAREA>(60, 30);
    area->set_cursor_x(20);
    area->set_has_focus(true);
    render(*area);
    ASSERT_TRUE(area->is_cursor_visible());
    EXPECT_EQ(dark_pixels(*area->surface(), 1, 1, 58, 28), 0);
}

}  // namespace
