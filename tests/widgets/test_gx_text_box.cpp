// Text boxes and text areas: the cursor blink by the clock, preferred sizes of
// both looks, where the text and the cursor are drawn, the text area's line
// breaks and word wrapping, and editing in a running widget scene: focus by
// click, typing with and without Unicode, the editing keys, the notices, and
// text wider than the box.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/gx_standard_fonts.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_text_box.h"
#include "engine/widgets/gx_text_box_delegates.h"
#include "engine/widgets/gx_widget_scene.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_look_test;

// Fixture for the look tests; the tests set now_ to choose the tick that each update of a text box
// reads for its blink.
class TextBoxTest : public look_test {
protected:
    // Renders the widget and clears its mark; the clock stays where it is,
    // so a box with the focus may blink in the update that refresh runs.
    void render(GX_WIDGET& w) { w.refresh(); }
};

// Colours as 0xRRGGBB, the form rgb_at returns, so surface pixels can be compared with them
// directly.
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;

// Vera 12: every text 15 high, W("Hello") = 29, W("Hello world") = 66.
constexpr int32_t text_h = 15;

// --- blink ---------------------------------------------------------------------------------

TEST_F(TextBoxTest, CursorBlinksEvery300MillisecondsWhileTheBoxHasTheFocus) {
    // 60 by 19 is the preferred height of a basic box (15 of text plus 4), so the cursor line
    // fills the rows from 2 to 17.
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    // Before the first update no blink has been planned: the switch tick is 0 and the cursor is
    // hidden.
    EXPECT_EQ(box->cursor_switch_tick(), 0);
    EXPECT_FALSE(box->is_cursor_visible());
    // Inside a parent, so that its refresh renders without updating.
    auto parent = gx_widget_test::make_widget(100, 50);
    parent->add_widget(box);
    box->set_has_focus(true);
    // Each row gives the tick set before an update, then the visibility, the switch tick and the
    // changed mark expected after it. At 1000 the first update shows the cursor and plans the
    // switch for 1000 + 300 = 1300. At 1300 nothing happens, because the switch only comes once
    // the tick is past the planned one. At 1301 the cursor hides and the next switch is 1601. At
    // 1650 the cursor shows and the switch is 1950, counted from the tick of that update and not
    // from 1601.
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
        // Rendering first clears the changed mark, so the is_changed check afterwards sees only
        // what this update did.
        render(*box);  // clears the mark
        ASSERT_FALSE(box->is_changed());
        now_ = s.tick;
        box->update();
        EXPECT_EQ(box->is_cursor_visible(), s.visible);
        EXPECT_EQ(box->cursor_switch_tick(), s.switch_tick);
        EXPECT_EQ(box->is_changed(), s.changed);
    }
}

// Losing the focus freezes the blink: the cursor keeps its last state, visible here, and no update
// marks the box changed, however late the tick.
TEST_F(TextBoxTest, WithoutTheFocusUpdateChangesNothing) {
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    box->set_has_focus(true);
    now_ = 1000;
    box->update();
    ASSERT_TRUE(box->is_cursor_visible());
    box->set_has_focus(false);
    // Clears the mark that the focus change and the earlier update left, so the loop sees only the
    // updates it runs.
    render(*box);
    for (int32_t tick : {1000, 1400, 5000, 100000}) {
        now_ = tick;
        box->update();
        EXPECT_FALSE(box->is_changed());
        EXPECT_TRUE(box->is_cursor_visible()) << "the cursor stays as it was";
    }
}

// The switch tick is the current tick plus 300 with 32-bit wrap: INT32_MAX - 100 + 300 = INT32_MAX
// + 200 = INT32_MIN + 199. The comparison must treat INT32_MAX - 50 as before that tick and
// INT32_MIN + 250 as after it, although the first is numerically larger.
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

// The panel's refresh must update its child as well, or the box would never blink here.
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

// A text box's update runs its own blink only and does not call update on the widgets added to it;
// the test widget counts the calls.
TEST_F(TextBoxTest, UpdateDoesNotReachChildren) {
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    auto child = gx_widget_test::make_widget(5, 5);
    box->add_widget(child);
    box->update();
    EXPECT_EQ(child->updates, 0);
}

// --- sizes and looks -----------------------------------------------------------------------

TEST_F(TextBoxTest, PreferredSizesAndFramesOfEachLook) {
    // Each case chooses box or area, basic or bevelled theme and a text, then gives the preferred
    // size and the corner colour expected. A basic look adds 4 to the text size in each direction
    // and a bevel adds 6. An empty box still keeps one text line of height. In an area, lines
    // holding no text add no height: "Hello world\r\n\nHello" is two lines high, and a text of
    // line breaks only is just the frame, 4 by 4.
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
            // The theme must be switched before the widget is made, since the next test shows that
            // the delegate is taken from the theme slot at creation.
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
        // Pixel (2, h - 3) lies just inside the frame on both looks, on the standard white
        // background.
        EXPECT_EQ(rgb_at(*box->surface(), 0, 0), c.corner);
        EXPECT_EQ(rgb_at(*box->surface(), 2, c.h - 3), white) << "standard background inside";
    }
}

// Text boxes and text areas each take their own delegate slot; under the basic theme an area gets
// the basic area delegate and not the bevel one.
TEST_F(TextBoxTest, EachKindTakesItsThemeSlot) {
    auto box = gx_make_with_size<GX_TEXTBOX>(10, 10);
    auto area = gx_make_with_size<GX_TEXTAREA>(10, 10);
    EXPECT_TRUE(dynamic_cast<GX_BASIC_TEXTBOX_DELEGATE*>(box->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_BASIC_TEXTAREA_DELEGATE*>(area->delegate().get()));
    EXPECT_FALSE(dynamic_cast<GX_ECLIPSE_TEXTAREA_DELEGATE*>(area->delegate().get()));
    // Only widgets made after the switch are checked, so both are made anew.
    theme_delegates().set_bevel_delegates();
    box = gx_make_with_size<GX_TEXTBOX>(10, 10);
    area = gx_make_with_size<GX_TEXTAREA>(10, 10);
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_TEXTBOX_DELEGATE*>(box->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_TEXTAREA_DELEGATE*>(area->delegate().get()));
}

// --- drawing -------------------------------------------------------------------------------

// The first and last row of the area (x1..x2) with a dark pixel, or -1.
std::pair<int, int> dark_rows(GX_SURFACE& s, int x1, int x2, int y1, int y2) {
    // Scans rows y1..y2 one at a time; first stays -1 if no row in the range has a dark pixel.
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
    // The text is 15 high from row 11, so every dark row must lie in 11..25.
    EXPECT_GE(rows.first, 11);
    EXPECT_LE(rows.second, 25);
    EXPECT_EQ(dark_pixels(out, 1, 1, 1, 37), 0) << "nothing left of x 2";
    // Some text must fall inside the expected band, from the inner left edge at x 2 and rows
    // 11..25.
    EXPECT_GT(dark_pixels(out, 2, 11, 40, 25), 0);
}

TEST_F(TextBoxTest, CursorLineAtCursorXWhileVisible) {
    auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
    box->set_cursor_x(5);
    render(*box);
    // Without the focus no update shows the cursor, so its column at row 9 is still background.
    EXPECT_EQ(rgb_at(*box->surface(), 6, 9), white) << "hidden cursor";
    box->set_has_focus(true);
    box->refresh();  // the update in refresh shows it
    ASSERT_TRUE(box->is_cursor_visible());
    GX_SURFACE& out = *box->surface();
    // From (1 + 5, 2) to (6, 19 - 1 - 1).
    for (int y = 2; y <= 17; ++y) EXPECT_EQ(rgb_at(out, 6, y), black) << y;
    EXPECT_EQ(rgb_at(out, 6, 1), white);
    // The columns beside 6 stay white, so the line is exactly one pixel wide.
    EXPECT_EQ(rgb_at(out, 5, 9), white);
    EXPECT_EQ(rgb_at(out, 7, 9), white);
}

TEST_F(TextBoxTest, TextAreaWrapsLinesWiderThanItsInnerWidthAtBlanks) {
    // Each case gives a text, an area width and how many text rows must be drawn. 66 + 4 leaves an
    // inner width of exactly W("Hello world") = 66, so it stays one row, while 66 + 3 forces a
    // wrap. Leading, trailing and repeated blanks do not widen the line, so the padded text also
    // needs 66 and wraps at 69. A single word wider than the area is drawn whole on one row rather
    // than broken.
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
        // x2 is the last column inside the one-pixel border on the right.
        const int x2 = c.width - 2;
        // Rows from y = 2, 15 pixels each.
        EXPECT_GT(dark_pixels(out, 1, 2, x2, 16), 0);
        EXPECT_EQ(dark_pixels(out, 1, 17, x2, 31) > 0, c.rows >= 2);
        EXPECT_EQ(dark_pixels(out, 1, 32, x2, 58), 0);
    }
}

// The area runs the blink, so the cursor counts as visible, yet its delegate draws no cursor line
// and the empty area stays blank.
TEST_F(TextBoxTest, TextAreaDrawsNoCursor) {
    auto area = gx_make_with_size<GX_TEXTAREA>(60, 30);
    area->set_cursor_x(20);
    area->set_has_focus(true);
    render(*area);
    ASSERT_TRUE(area->is_cursor_visible());
    EXPECT_EQ(dark_pixels(*area->surface(), 1, 1, 58, 28), 0);
}

// --- editing ------------------------------------------------------------------------------

using gx_widget_test::button;
using gx_widget_test::log_type;
using gx_widget_test::motion;
using events = std::vector<SDL_Event>;

// The unicode argument fills the key event's translated character and mods its modifier mask;
// release never carries a character.
SDL_Event press(int sym, int unicode = 0, int mods = 0) { return gx_widget_test::key(true, sym, unicode, mods); }
SDL_Event release(int sym, int mods = 0) { return gx_widget_test::key(false, sym, 0, mods); }
// A press followed by its release, as a single tap of the key gives.
events stroke(int sym, int unicode = 0, int mods = 0) { return {press(sym, unicode, mods), release(sym, mods)}; }
// Lower-case letters, digits and blanks typed with SDL's Unicode translation on.
events typing(const std::string& text) {
    events out;
    for (char c : text) {
        for (const SDL_Event& e : stroke(c, c)) out.push_back(e);
    }
    return out;
}
// Motion first, so the scene knows the pointer is over the target before the button goes down and
// up.
events click(int x, int y) { return {motion(x, y), button(true, x, y), button(false, x, y)}; }
events operator+(events a, const events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Editing tests run key and mouse events through a scripted widget scene and log every notice a
// box sends.
class TextBoxEditingTest : public look_test {
protected:
    using scene_type = gx_widget_test::scripted_scene<GX_WIDGET_SCENE>;

    // A basic text box at (x, y) in the scene, its notices written to
    // `notices` under its name.
    std::shared_ptr<GX_TEXTBOX> add_box(scene_type& scene, int x, int y, const std::string& name,
                                        const std::string& text = "", int w = 80, bool unicode = true) {
        auto box = gx_make_with_size<GX_TEXTBOX>(w, 19);
        box->set_position(x, y);
        box->set_text(text);
        box->set_unicode_enabled(unicode);
        scene.add_widget(box);
        // set_text queues a change notice; flushing before subscribing lets that notice pass
        // unlogged, so each test's log starts empty.
        component_event_queue().flush();
        box->text_changed_event.subscribe([this, name] { notices.push_back(name + " changed"); });
        box->return_pressed_event.subscribe([this, name] { notices.push_back(name + " return"); });
        return box;
    }
    int32_t width_of(const std::string& s) { return theme_fonts().default_text_font()->string_width(s); }
    // The cursor column of a basic box at (x, y) on the screen is black from
    // its top to its bottom row.
    bool cursor_shown_at(int32_t x, int32_t y, int32_t cursor_x) {
        // Rows y + 2 to y + 17 are the cursor's rows in a 19-high basic box, as in the drawing
        // test above, and the column is offset by the one-pixel border.
        for (int32_t row = y + 2; row <= y + 17; ++row) {
            if (rgb_at(screen(), x + 1 + cursor_x, row) != black) return false;
        }
        return true;
    }

    log_type notices;
};

TEST_F(TextBoxEditingTest, ClickThenTypingInsertsAtTheCursorAndShowsItWhereTheNextCharacterGoes) {
    scene_type scene;
    auto box = add_box(scene, 10, 10, "box");
    EXPECT_TRUE(box->is_keyboard_sensitive());
    // The first stage clicks into the box and types "ac", the second presses Left and types "b",
    // so "b" lands between "a" and "c".
    scene.run_stages({click(50, 18) + typing("ac"), stroke(SDLK_LEFT) + typing("b")});
    EXPECT_EQ(keyboard_focus().current_focus(), box.get());
    EXPECT_TRUE(box->has_focus());
    EXPECT_EQ(box->text(), "abc");
    EXPECT_EQ(box->cursor_position(), 2);
    EXPECT_EQ(box->cursor_x(), width_of("ab"));
    // One change per typed character; the click and the Left key send none.
    EXPECT_EQ(notices, (log_type{"box changed", "box changed", "box changed"}));
    // The cursor line between "ab" and "c", text on both sides of it.
    EXPECT_TRUE(box->is_cursor_visible());
    // Screen column of the cursor: box x 10 plus border 1 plus W("ab").
    const int32_t cursor = 10 + 1 + width_of("ab");
    EXPECT_TRUE(cursor_shown_at(10, 10, width_of("ab")));
    EXPECT_GT(dark_pixels(screen(), 12, 11, cursor - 1, 25), 0);
    EXPECT_GT(dark_pixels(screen(), cursor + 1, 11, 10 + 1 + width_of("abc"), 25), 0);
    // The text ends at 10 + 1 + W("abc"); everything from one pixel further to the inner right
    // edge must stay blank.
    EXPECT_EQ(dark_pixels(screen(), 10 + 2 + width_of("abc"), 12, 10 + 78, 25), 0) << "nothing after the text";
}

TEST_F(TextBoxEditingTest, EditingKeysStopAtBothEndsAndOnlyChangesAreAnnounced) {
    // Each case gives a starting text, the keys pressed after the click, then the text, the cursor
    // position and the number of change notices expected.
    struct {
        const char* what;
        const char* text;
        events keys;
        const char* after;
        int32_t position;
        size_t notices;
    } cases[] = {
        {"Backspace at the start", "abc", stroke(SDLK_HOME) + stroke(SDLK_BACKSPACE, 8), "abc", 0, 0},
        {"Delete at the end", "abc", stroke(SDLK_DELETE, 127), "abc", 3, 0},
        {"Backspace at the end", "abc", stroke(SDLK_BACKSPACE, 8), "ab", 2, 1},
        {"Delete at the start", "abc", stroke(SDLK_HOME) + stroke(SDLK_DELETE, 127), "bc", 0, 1},
        {"Backspace in the middle", "abc", stroke(SDLK_LEFT) + stroke(SDLK_BACKSPACE, 8), "ac", 1, 1},
        {"Delete in the middle", "abc", stroke(SDLK_LEFT) + stroke(SDLK_LEFT) + stroke(SDLK_DELETE, 127), "ac", 1,
         1},
        {"Left past the start", "abc", stroke(SDLK_HOME) + stroke(SDLK_LEFT) + stroke(SDLK_LEFT), "abc", 0, 0},
        {"Right past the end", "abc", stroke(SDLK_RIGHT) + stroke(SDLK_RIGHT), "abc", 3, 0},
        {"Home, then Right", "abc", stroke(SDLK_HOME) + stroke(SDLK_RIGHT), "abc", 1, 0},
        {"Home, then End", "abc", stroke(SDLK_HOME) + stroke(SDLK_END), "abc", 3, 0},
        {"held Backspace repeats its presses", "abc",
         {press(SDLK_BACKSPACE, 8), press(SDLK_BACKSPACE, 8), press(SDLK_BACKSPACE, 8), press(SDLK_BACKSPACE, 8),
          release(SDLK_BACKSPACE)},
         "", 0, 3},
        {"empty box: every editing key", "",
         stroke(SDLK_BACKSPACE, 8) + stroke(SDLK_DELETE, 127) + stroke(SDLK_LEFT) + stroke(SDLK_RIGHT) +
             stroke(SDLK_HOME) + stroke(SDLK_END),
         "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        scene_type scene;
        auto box = add_box(scene, 10, 10, "box", c.text);
        // A click right of the text puts the cursor at the end.
        scene.run_stages({click(85, 18), c.keys});
        EXPECT_EQ(box->text(), c.after);
        EXPECT_EQ(box->cursor_position(), c.position);
        // cursor_x must always equal the width of the text before the cursor, whatever the keys
        // did.
        EXPECT_EQ(box->cursor_x(), width_of(std::string(c.after).substr(0, c.position)));
        EXPECT_EQ(notices.size(), c.notices);
    }
}

TEST_F(TextBoxEditingTest, ReturnIsAnnouncedInOrderAndChangesNothing) {
    scene_type scene;
    auto box = add_box(scene, 10, 10, "box");
    // Return and keypad Enter each carry code 13; both must send a return notice in sequence
    // between the changes and insert nothing, leaving "ab" with the cursor at 2.
    scene.run_stages({click(50, 18) + typing("a") + stroke(SDLK_RETURN, 13) + typing("b") +
                      stroke(SDLK_KP_ENTER, 13)});
    EXPECT_EQ(box->text(), "ab");
    EXPECT_EQ(box->cursor_position(), 2);
    EXPECT_EQ(notices, (log_type{"box changed", "box return", "box changed", "box return"}));
}

TEST_F(TextBoxEditingTest, FocusMovesBetweenBoxesByClickAndByTheKeyboardFocusAndAClickBesideTakesItAway) {
    scene_type scene;
    auto a = add_box(scene, 10, 10, "a");
    auto b = add_box(scene, 10, 40, "b");
    // Only a's losses and b's gains are logged, so the focus that a gains back by the keyboard
    // focus and b's loss leave no entry.
    log_type focus;
    a->focus_lost_event.subscribe([&] { focus.push_back("a lost"); });
    b->focus_received_event.subscribe([&] { focus.push_back("b received"); });
    bool a_hidden_when_b_typed = false;
    // Update n sees the events of stage n. At update 2 b has just taken the focus by the click, so
    // a must have lost it and hidden its cursor. At update 3 the keyboard focus is handed back to
    // a, so the "z" typed in stage 4 goes to a.
    scene.on_update = [&](int n) {
        if (n == 2) a_hidden_when_b_typed = !a->has_focus() && !a->is_cursor_visible() && b->has_focus();
        if (n == 3) keyboard_focus().set_focus(a.get());
    };
    // The last stage clicks at (120, 100), where no box lies, which clears the focus, so the "w"
    // typed after it reaches no box.
    scene.run_stages({click(50, 18) + typing("x"), click(50, 48) + typing("y"), {}, typing("z"),
                      click(120, 100) + typing("w")});
    EXPECT_EQ(focus, (log_type{"a lost", "b received", "a lost"}));
    EXPECT_TRUE(a_hidden_when_b_typed);
    EXPECT_EQ(a->text(), "xz");
    EXPECT_EQ(b->text(), "y");
    EXPECT_EQ(notices, (log_type{"a changed", "b changed", "a changed"}));
    // After the click beside the boxes neither box holds the focus and neither draws a cursor on
    // the screen.
    EXPECT_EQ(keyboard_focus().current_focus(), nullptr);
    EXPECT_FALSE(a->has_focus());
    EXPECT_FALSE(b->has_focus());
    EXPECT_FALSE(a->is_cursor_visible());
    EXPECT_FALSE(b->is_cursor_visible());
    EXPECT_FALSE(cursor_shown_at(10, 10, a->cursor_x()));
    EXPECT_FALSE(cursor_shown_at(10, 40, b->cursor_x()));
}

TEST_F(TextBoxEditingTest, UnicodeInputTakesPrintableCharactersOfTheEightBitTextOnly) {
    // Each case presses one key between "<" and ">" with the given symbol, Unicode value and
    // modifiers, and names the character that must be inserted, or none. Only the Unicode value
    // decides: keys with symbol 0 still type 0xE9 and 0xFF. Control codes below 32, the code 0x85
    // and values past 0xFF are refused and send no notice.
    struct {
        const char* what;
        int sym, unicode, mods;
        const char* typed;
    } cases[] = {
        {"letter", 'a', 'a', 0, "a"},
        {"capital with Shift", 'a', 'A', KMOD_LSHIFT, "A"},
        {"blank", ' ', ' ', 0, " "},
        {"tilde", '`', '~', KMOD_LSHIFT, "~"},
        {"e acute of a Latin-1 keyboard", SDLK_WORLD_73, 0xE9, 0, "\xE9"},
        {"y diaeresis, the last of the 8 bits", 0, 0xFF, 0, "\xFF"},
        {"control code of Ctrl+A", 'a', 1, KMOD_LCTRL, ""},
        {"tab", SDLK_TAB, 9, 0, ""},
        {"escape", SDLK_ESCAPE, 27, 0, ""},
        {"a control code above 127", 0, 0x85, 0, ""},
        {"euro sign, past 8 bits", 0, 0x20AC, 0, ""},
        {"function key without a character", SDLK_F1, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        scene_type scene;
        auto box = add_box(scene, 10, 10, "box", "<>");
        // A click at 11 + W("<") lands on the boundary after "<", so the typed character goes
        // between the brackets.
        scene.run_stages({click(10 + 1 + width_of("<"), 18) + stroke(c.sym, c.unicode, c.mods)});
        EXPECT_EQ(box->text(), "<" + std::string(c.typed) + ">");
        EXPECT_EQ(box->cursor_position(), 1 + static_cast<int32_t>(std::string(c.typed).size()));
        EXPECT_EQ(notices.size(), std::string(c.typed).empty() ? 0u : 1u);
    }
}

// With Unicode off the box translates the key symbol and modifiers itself. Caps Lock upper-cases
// letters only, and Caps Lock with Shift cancels back to lower case. Shift gives the US symbols of
// digits and punctuation. Keypad digits and the point type without regard to Shift. Control or Alt
// held types nothing, and world and function keys have no character.
TEST_F(TextBoxEditingTest, WithoutUnicodeKeySymbolsTypeAsOnAUsKeyboard) {
    EXPECT_FALSE(gx_make_with_size<GX_TEXTBOX>(10, 10)->is_unicode_enabled()) << "off at creation";
    struct {
        const char* what;
        int sym, mods;
        const char* typed;
    } cases[] = {
        {"letter", 'q', 0, "q"},
        {"left Shift", 'q', KMOD_LSHIFT, "Q"},
        {"right Shift", 'q', KMOD_RSHIFT, "Q"},
        {"Caps Lock", 'q', KMOD_CAPS, "Q"},
        {"Caps Lock and Shift", 'q', KMOD_CAPS | KMOD_LSHIFT, "q"},
        {"Caps Lock leaves digits", '5', KMOD_CAPS, "5"},
        {"digit", '1', 0, "1"},
        {"shifted digit", '1', KMOD_LSHIFT, "!"},
        {"shifted slash", '/', KMOD_RSHIFT, "?"},
        {"shifted quote", '\'', KMOD_LSHIFT, "\""},
        {"shifted backslash", '\\', KMOD_LSHIFT, "|"},
        {"tilde", '`', KMOD_LSHIFT, "~"},
        {"blank", ' ', 0, " "},
        {"Control held", 'q', KMOD_LCTRL, ""},
        {"Alt held", 'q', KMOD_RALT, ""},
        {"keypad digit", SDLK_KP5, 0, "5"},
        {"keypad zero", SDLK_KP0, KMOD_LSHIFT, "0"},
        {"keypad point", SDLK_KP_PERIOD, 0, "."},
        {"keypad digit with Control held", SDLK_KP7, KMOD_LCTRL, ""},
        {"world key", SDLK_WORLD_73, 0, ""},
        {"function key", SDLK_F1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        scene_type scene;
        auto box = add_box(scene, 10, 10, "box", "", 80, false);
        // The Unicode value that SDL reports is not read.
        scene.run_stages({click(50, 18) + stroke(c.sym, 'x', c.mods)});
        EXPECT_EQ(box->text(), c.typed);
        EXPECT_EQ(notices.size(), std::string(c.typed).empty() ? 0u : 1u);
    }
}

TEST_F(TextBoxEditingTest, ClickPutsTheCursorAtTheNearestCharacterBoundary) {
    scene_type scene;
    auto box = add_box(scene, 10, 10, "box", "Hello");
    // b2 and b3 are the boundaries after "He" and after "Hel", measured from the inner left edge.
    const int32_t b2 = width_of("He");
    const int32_t b3 = width_of("Hel");
    // At least 3 pixels between the two boundaries, so that b2 + 1 lies nearer b2 and b3 - 1
    // nearer b3.
    ASSERT_GE(b3 - b2, 3);
    // Box x 10, border 1: the boundary i lies at screen x 11 + W(first i).
    struct {
        int x;
        int32_t position;
    } cases[] = {
        {11 + b2, 2},     {11 + b2 + 1, 2}, {11 + b3 - 1, 3}, {11, 0},
        {10 + 78, 5},     {12, 0},          {11 + width_of("Hello"), 5},
    };
    std::vector<std::vector<SDL_Event>> stages;
    for (const auto& c : cases) stages.push_back(click(c.x, 18));
    // A trailing empty stage makes the scene run one more update, which sees the last click.
    stages.push_back({});
    // Each update sees the clicks of the stage before it.
    std::vector<int32_t> positions;
    scene.on_update = [&](int n) {
        // Only the first updates are recorded, one per click; the extra update after the empty
        // stage would add a duplicate.
        if (n <= static_cast<int>(std::size(cases))) positions.push_back(box->cursor_position());
    };
    scene.run_stages(stages);
    ASSERT_EQ(positions.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(positions[i], cases[i].position) << "click at " << cases[i].x;
    }
    EXPECT_EQ(box->cursor_x(), width_of("Hello"));
    // Moving the cursor by clicks changes no text and sends no notice.
    EXPECT_TRUE(notices.empty());
}

// A seeded storm of texts, box sizes, scroll offsets and press positions:
// every press puts the cursor where the nearest boundary lies, the one
// found by measuring every position (on a tie the left one, and of
// boundaries at the same place the first), also in fonts whose glyphs are
// kerned, bold or of no width.
TEST_F(TextBoxEditingTest, APressPutsTheCursorAtTheNearestBoundaryAsMeasuringEveryPositionWould) {
    const std::vector<std::shared_ptr<GX_FONT>> fonts = {
        theme_fonts().default_text_font(), standard_ttf_fonts().vera_bold_font(17),
        standard_ttf_fonts().vera_font(9, GX_STANDARD_TTF_FONTS::italic_style)};
    // The alphabet mixes pairs that are kerned, narrow and wide letters, a blank and bytes outside
    // printable ASCII, so that prefix widths are uneven and may stay equal across a character.
    const std::string alphabet = std::string("AVWTo.ij lm_") + '\x01' + '\xE9' + '\xC5' + '\x7F';
    // A fixed seed makes every run draw the same 300 cases, so a failure can be repeated.
    std::mt19937 random(4406);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto& font = fonts[random() % fonts.size()];
        std::string text;
        for (int n = static_cast<int>(random() % 25); n > 0; --n) text += alphabet[random() % alphabet.size()];
        auto box = gx_make_with_size<GX_TEXTBOX>(20 + static_cast<int32_t>(random() % 120), 19);
        box->set_font(font);
        box->set_text(text);
        // A random cursor position gives the box a random scroll offset before the press.
        box->set_cursor_position(static_cast<int32_t>(random() % (text.size() + 1)));
        // The press may land anywhere in the box or up to 9 pixels beyond its right edge.
        const int32_t x = static_cast<int32_t>(random() % (box->width() + 10));
        // The pointer lies on the text as shown before the press.
        const int64_t target = int64_t{x} - box->border()->left() + box->text_offset();
        // The press is published straight to the box, with no scene; the box must place the cursor
        // from the press alone.
        box->mouse_button_down_event.publish(gx_widget_test::button_event(true, x, 5), box.get());
        std::size_t best = 0;
        // Position 0 is the empty prefix, whose width is 0, so its distance is just |target|.
        int64_t best_distance = std::llabs(target);
        for (std::size_t i = 1; i <= text.size(); ++i) {
            const int64_t distance = std::llabs(font->string_width(text.substr(0, i)) - target);
            // Strictly less keeps the leftmost candidate: on a tie the left boundary wins, and of
            // several boundaries at the same width the first does.
            if (distance < best_distance) {
                best = i;
                best_distance = distance;
            }
        }
        ASSERT_EQ(box->cursor_position(), static_cast<int32_t>(best)) << "'" << text << "' pressed at " << x;
    }
}

// A text of 4 MiB set into a box and edited by a hand: SDL_ttf would copy
// it onto the stack to measure it (8 MiB), and measuring every position
// for a press would take hours. The box follows the cursor as for any long
// text, and every key and press is handled at once.
TEST_F(TextBoxEditingTest, AFourMebibyteTextIsSetAndEditedWithoutOverflowingTheStack) {
    scene_type scene;
    // 4 << 20 = 4194304 copies of "W".
    const std::string huge(std::size_t{4} << 20, 'W');
    const auto end = static_cast<int32_t>(huge.size());
    auto box = add_box(scene, 10, 10, "box", huge, 80);
    // 80 wide with a border of 1 each side leaves columns 0..77 inside.
    const int32_t last = 80 - 2 - 1;  // the last inner column
    const int32_t full = width_of(huge);
    EXPECT_EQ(box->cursor_position(), end);
    // set_text put the cursor at the end and scrolled just far enough for it to stand on the last
    // inner column, so the offset is the full width less 77.
    EXPECT_EQ(box->text_offset(), full - last);
    EXPECT_EQ(box->cursor_x(), last);
    struct seen {
        int32_t position, cursor_x, offset;
        std::size_t length;
    };
    std::vector<seen> frames;
    // Every update logs the cursor, the offset and the text length, one frame per update.
    scene.on_update = [&](int) {
        frames.push_back({box->cursor_position(), box->cursor_x(), box->text_offset(), box->text().size()});
    };
    const int32_t w = width_of("W");
    // A press two characters left of the end, "a" typed there, Backspace,
    // Home, End: each event in a frame of its own.
    const int32_t x = 11 + last - 2 * w;
    scene.run_stages({{motion(x, 18)}, {button(true, x, 18)}, {button(false, x, 18)}, {press('a', 'a')},
                      {release('a')}, {press(SDLK_BACKSPACE)}, {press(SDLK_HOME)}, {press(SDLK_END)}, {}});
    // Frame k sees the events of stage k.
    ASSERT_EQ(frames.size(), 9u);
    // Frame 1 saw the button press: the cursor moved two characters back. Frame 3 saw the "a"
    // typed there, one longer and one further along. Frame 5 saw Backspace remove it again.
    // Backspace, Home and End are sent without a Unicode value and still act by their key symbol.
    EXPECT_EQ(frames[1].position, end - 2);
    EXPECT_EQ(frames[3].length, huge.size() + 1);
    EXPECT_EQ(frames[3].position, end - 1);
    EXPECT_EQ(frames[5].length, huge.size());
    EXPECT_EQ(frames[5].position, end - 2);
    // Home scrolls the text back to its start: offset 0, cursor at the inner left edge.
    EXPECT_EQ(frames[6].position, 0);
    EXPECT_EQ(frames[6].offset, 0);
    EXPECT_EQ(frames[6].cursor_x, 0);
    EXPECT_EQ(frames[7].position, end);
    EXPECT_EQ(frames[7].offset, full - last);
    EXPECT_EQ(box->text(), huge);
    // Only the insertion and the Backspace changed the text; the moves and the press sent no
    // notice.
    EXPECT_EQ(notices, (log_type{"box changed", "box changed"}));
}

// A border of three pixels on each side that paints nothing, so that
// whatever the body draws there stays visible.
class bare_border : public GX_BORDER {
public:
    // Three pixels on each side, so the body's inner area starts at 3 and ends 3 short of each
    // edge.
    bare_border() { set_sides(3, 3, 3, 3); }
    // Draws nothing, so any ink found on these strips comes from the body drawing outside its
    // inner area.
    void draw(GX_WIDGET&) override {}
};

TEST_F(TextBoxEditingTest, TextWiderThanTheBoxScrollsSoTheCursorStaysInsideTheBorder) {
    scene_type scene;
    // Inside: from x 13 to 10 + w - 4 on the screen.
    const int32_t w = width_of("Hello") + 5;
    const int32_t last = w - 6 - 1;  // the last inner column the cursor may stand on
    auto box = add_box(scene, 10, 10, "box", "Hello world", w);
    // Set after add_box, so the box is 12 high: rows 10..21, and 13..18 inside the border.
    box->set_size(w, 12);
    box->set_border(std::make_shared<bare_border>());
    struct seen {
        int32_t position, cursor_x, offset;
        bool cursor_visible;
        int right_strip;
    };
    std::vector<seen> frames;
    // Update n + 1 sees the keys of stage n; update n + 2 the screen drawn after them.
    scene.on_update = [&](int) {
        frames.push_back({box->cursor_position(), box->cursor_x(), box->text_offset(), box->is_cursor_visible(),
                          dark_pixels(screen(), 10 + w - 3, 10, 10 + w - 1, 21)});
    };
    // Home then five presses of Right bring the cursor to position 5, after "Hello".
    events to_five = stroke(SDLK_HOME);
    for (int i = 0; i < 5; ++i) to_five = to_five + stroke(SDLK_RIGHT);
    // The two empty stages give updates that see the screen drawn after the Left key.
    scene.run_stages({click(15, 15) + stroke(SDLK_END), to_five, stroke(SDLK_LEFT), {}, {}});
    ASSERT_EQ(frames.size(), 5u);
    const int32_t full = width_of("Hello world");
    // End: the end of the text at the last inner column.
    EXPECT_EQ(frames[0].position, 11);
    EXPECT_EQ(frames[0].cursor_x, last);
    EXPECT_EQ(frames[0].offset, full - last);
    // Home, then five steps right: back to the left edge, then scrolled just
    // far enough for the cursor after "Hello".
    EXPECT_EQ(frames[1].position, 5);
    EXPECT_EQ(frames[1].cursor_x, last);
    EXPECT_EQ(frames[1].offset, width_of("Hello") - last);
    // Left: the cursor moves within what is shown, nothing scrolls.
    EXPECT_EQ(frames[2].cursor_x, last - (width_of("Hello") - width_of("Hell")));
    EXPECT_EQ(frames[2].offset, frames[1].offset);
    // Across all frames, text scrolled past the right edge must never be drawn over the three
    // right border columns.
    for (const seen& f : frames) EXPECT_EQ(f.right_strip, 0) << "the right border strip stays clear";
    // The cursor line stands inside the border, where cursor_x says.
    EXPECT_TRUE(box->is_cursor_visible());
    // The cursor line stands at box x 10 plus the 3-pixel border plus cursor_x, covering the inner
    // rows below the top one.
    for (int32_t y = 14; y <= 18; ++y) EXPECT_EQ(rgb_at(screen(), 10 + 3 + box->cursor_x(), y), black) << y;
    // The left, top and bottom border strips stay clear too, though the text runs off to the left.
    EXPECT_EQ(dark_pixels(screen(), 10, 10, 12, 21), 0) << "left";
    EXPECT_EQ(dark_pixels(screen(), 10, 10, 10 + w - 1, 12), 0) << "top";
    EXPECT_EQ(dark_pixels(screen(), 10, 19, 10 + w - 1, 21), 0) << "bottom";
}

// Thirty "m" typed into an 80-pixel box: the cursor and the last characters
// stay in sight, Backspace takes the one seen before the cursor, a click
// lands on the character shown under the pointer, Home shows the text as a
// short text is shown.
TEST_F(TextBoxEditingTest, TypingPastTheRightEdgeKeepsTheCursorAndTheLastCharactersInSight) {
    scene_type scene;
    auto box = add_box(scene, 10, 10, "box", "", 80);
    const int32_t m = width_of("m");
    const std::string thirty(30, 'm');
    // Thirty "m" must be wider than the box, or no scrolling would take place.
    ASSERT_GT(width_of(thirty), 80);
    int32_t typed_offset = -1;
    bool cursor_seen = false;
    int32_t after_backspace_offset = -1;
    int32_t clicked_position = -1;
    bool home_like_short_text = false;
    // Update 1 sees the typing, update 3 the screen drawn after the Backspace stage and the empty
    // stage, update 4 the click, and update 6 the state after Home.
    scene.on_update = [&](int n) {
        if (n == 1) typed_offset = box->text_offset();
        if (n == 3) {
            cursor_seen = cursor_shown_at(10, 10, box->cursor_x());
            after_backspace_offset = box->text_offset();
        }
        if (n == 4) clicked_position = box->cursor_position();
        if (n == 6) home_like_short_text = box->text_offset() == 0 && box->cursor_x() == 0;
    };
    // 77 is the last inner column of the box (border 1, 78 inside).
    scene.run_stages({click(50, 18) + typing(thirty), stroke(SDLK_BACKSPACE), {},
                      {motion(11 + 77 - 2 * m, 18), button(true, 11 + 77 - 2 * m, 18), button(false, 11 + 77 - 2 * m, 18)},
                      stroke(SDLK_HOME), {}, {}});
    // After typing, the cursor after the last "m" stands on column 77, so the offset is the text
    // width less 77.
    EXPECT_EQ(typed_offset, width_of(thirty) - 77);
    EXPECT_EQ(box->text(), std::string(29, 'm'));
    // Backspace scrolls back by one character, so the new last character stays on the last column.
    EXPECT_EQ(after_backspace_offset, width_of(std::string(29, 'm')) - 77);
    EXPECT_TRUE(cursor_seen) << "the cursor after the last character is drawn inside the box";
    // Two characters before the end of what is shown.
    EXPECT_EQ(clicked_position, 27);
    EXPECT_TRUE(home_like_short_text);
    // After Home the first "m" is drawn from the inner left edge at x 12, as an unscrolled text
    // is.
    EXPECT_GT(dark_pixels(screen(), 12, 12, 12 + m, 26), 0) << "the first character at the inner left edge";
}

TEST_F(TextBoxEditingTest, NarrowBoxKeepsItsLineBorderWhileTheTextRunsOn) {
    scene_type scene;
    auto box = add_box(scene, 10, 10, "box", "", 24);
    scene.run_stages({click(20, 18) + typing("mmmmmmmm")});
    ASSERT_GT(box->text_offset(), 0);
    // However far the text runs, the cursor stays on the last inner column, 24 - 2 - 1 = 21.
    EXPECT_EQ(box->cursor_x(), 24 - 2 - 1);
    // Column 33 is the right border of the 24-wide box and stays black on every row, so text
    // scrolled past never covers it.
    for (int32_t y = 10; y <= 28; ++y) EXPECT_EQ(rgb_at(screen(), 10 + 23, y), black) << y;
    // The column just right of the box matches a far-off background pixel, so nothing is drawn
    // outside the box.
    EXPECT_EQ(rgb_at(screen(), 10 + 24, 19), rgb_at(screen(), 100, 100)) << "nothing right of the box";
}

TEST_F(TextBoxEditingTest, SetTextAnnouncesAChangeAndPutsTheCursorAtTheEnd) {
    auto box = gx_make_with_size<GX_TEXTBOX>(80, 19);
    int changes = 0;
    box->text_changed_event.subscribe([&] { ++changes; });
    // The cursor goes to the end at once, but the change notice waits in the component event queue
    // until it is flushed.
    box->set_text("Hello");
    EXPECT_EQ(box->cursor_position(), 5);
    EXPECT_EQ(box->cursor_x(), width_of("Hello"));
    box->set_cursor_position(2);
    EXPECT_EQ(box->cursor_x(), width_of("He"));
    // Setting the same text again still moves the cursor to its end, though it sends no second
    // notice.
    box->set_text("Hello");
    EXPECT_EQ(box->cursor_position(), 5) << "the same text still moves the cursor";
    box->set_text("");
    EXPECT_EQ(box->cursor_position(), 0);
    EXPECT_EQ(box->cursor_x(), 0);
    EXPECT_EQ(changes, 0) << "queued";
    component_event_queue().flush();
    // "" to "Hello" and "Hello" to "" count; the second "Hello" does not, giving 2.
    EXPECT_EQ(changes, 2) << "the same text again is no change";
}

TEST_F(TextBoxEditingTest, CursorPositionStaysWithinTheTextAndCursorXFollowsTheFont) {
    auto box = gx_make_with_size<GX_TEXTBOX>(80, 19);
    box->set_text("Hello");
    // Negative positions, down to INT32_MIN, clamp to 0; positions past the end, up to INT32_MAX,
    // clamp to the length, 5.
    for (int32_t p : {-1, INT32_MIN}) {
        box->set_cursor_position(p);
        EXPECT_EQ(box->cursor_position(), 0);
    }
    for (int32_t p : {6, INT32_MAX}) {
        box->set_cursor_position(p);
        EXPECT_EQ(box->cursor_position(), 5);
    }
    auto big = standard_ttf_fonts().vera_normal_font(20);
    // Changing the font recomputes cursor_x from the new widths without moving the position.
    box->set_font(big);
    EXPECT_EQ(box->cursor_x(), big->string_width("Hello"));
    EXPECT_GT(box->cursor_x(), width_of("Hello"));
}

TEST_F(TextBoxEditingTest, TypingShowsTheCursorAtOnceAndStartsTheBlinkOver) {
    auto box = gx_make_with_size<GX_TEXTBOX>(80, 19);
    box->set_unicode_enabled(true);
    keyboard_focus().set_focus(box.get());
    // Updates at 1000 and 1301 put the blink in its hidden half, switching back at 1601.
    now_ = 1000;
    box->update();
    now_ = 1301;
    box->update();
    ASSERT_FALSE(box->is_cursor_visible()) << "in the hidden half of the blink";
    now_ = 1400;
    // A key press shows the cursor at once and restarts the blink from the press: 1400 + 300 =
    // 1700, so 1601 no longer applies.
    box->key_down_event.publish(std::make_shared<GX_KEYBOARD_EVENT>(press('a', 'a')));
    EXPECT_TRUE(box->is_cursor_visible());
    EXPECT_EQ(box->cursor_switch_tick(), 1700);
    // At 1700 exactly it stays shown, and one tick later it hides.
    now_ = 1700;
    box->update();
    EXPECT_TRUE(box->is_cursor_visible());
    now_ = 1701;
    box->update();
    EXPECT_FALSE(box->is_cursor_visible());
}

TEST_F(TextBoxEditingTest, FocusStartsTheBlinkWithTheNextUpdateAfterAFocusWasLost) {
    auto box = gx_make_with_size<GX_TEXTBOX>(80, 19);
    keyboard_focus().set_focus(box.get());
    now_ = 1000;
    box->update();
    ASSERT_TRUE(box->is_cursor_visible());
    // Losing the keyboard focus hides the cursor at once, without waiting for an update.
    keyboard_focus().set_focus(nullptr);
    EXPECT_FALSE(box->has_focus());
    EXPECT_FALSE(box->is_cursor_visible());
    now_ = 1010;
    // Gaining the focus shows nothing until the next update. That update at 1010 shows the cursor,
    // though the switch planned from 1000 was for 1300.
    keyboard_focus().set_focus(box.get());
    EXPECT_TRUE(box->has_focus());
    EXPECT_FALSE(box->is_cursor_visible());
    box->update();
    EXPECT_TRUE(box->is_cursor_visible()) << "not held back by the blink of the earlier focus";
}

TEST_F(TextBoxEditingTest, TextAreaTakesNoKeyInputAndAClickOnItTakesNoFocus) {
    scene_type scene;
    // A box beside the area shows where clicks and typing would otherwise go.
    auto box = add_box(scene, 10, 10, "box");
    auto area = gx_make_with_size<GX_TEXTAREA>(80, 40);
    area->set_position(10, 40);
    area->set_unicode_enabled(true);
    area->set_text("Hi");
    scene.add_widget(area);
    // Unlike a text box, the area does not take keyboard input.
    EXPECT_FALSE(area->is_keyboard_sensitive());
    // At update 2 the keyboard focus is handed to the area by code, so the "b" and Backspace of
    // stage 3 reach it while it holds the focus.
    scene.on_update = [&](int n) {
        if (n == 2) keyboard_focus().set_focus(area.get());
    };
    // The click on the area takes the focus from the box without giving it to the area, so the "a"
    // typed after it reaches no widget.
    scene.run_stages({click(50, 18) + click(50, 50) + typing("a"), {}, typing("b") + stroke(SDLK_BACKSPACE, 8)});
    // The keyboard focus points at the area, yet the area reports no focus and keeps its text
    // "Hi".
    EXPECT_EQ(keyboard_focus().current_focus(), area.get());
    EXPECT_EQ(area->text(), "Hi");
    EXPECT_FALSE(area->has_focus());
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(box->has_focus()) << "the click on the area took the focus away";
    EXPECT_TRUE(notices.empty());
}

}  // namespace
