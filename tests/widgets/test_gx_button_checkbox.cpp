// Buttons and checkboxes: their behaviour under the mouse, and their basic and
// bevelled looks (fill by state, content placement, frames, box and cross or
// tick), compared with the same parts drawn straight onto a surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/graphics/gx_standard_fonts.h"
#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_eclipse_delegates.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_widget_drawing.h"
#include "engine/widgets/gx_widget_scene.h"
#include "tests/widgets/hand_support.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_look_test;
using gx_widget_test::button_event;
using gx_widget_test::motion_event;

// Fixture for button and checkbox behaviour and looks. It measures text in the theme's default
// text font, builds buttons and solid pictures, and redraws the expected content onto plain
// surfaces for comparison.
class ButtonTest : public look_test {
public:
    GX_FONT& font() { return *theme_fonts().default_text_font(); }
    // W and H give the expected text sizes in the optimal-size tables.
    int32_t W(const std::string& s) { return font().string_width(s); }
    int32_t H(const std::string& s) { return font().string_height(s); }

    std::shared_ptr<GX_BUTTON> button(int32_t w, int32_t h, const std::string& text = "",
                                      std::shared_ptr<GX_BITMAP> image = nullptr) {
        // The button's text is empty and its image null unless given.
        auto b = gx_make_with_size<GX_BUTTON>(w, h);
        b->set_text(text);
        b->set_image(std::move(image));
        return b;
    }
    // A solid picture of one colour, used both as button content and in the expected drawings.
    std::shared_ptr<GX_BITMAP> picture(int32_t w, int32_t h, uint32_t rgb) {
        auto p = bitmap_factory().create_empty_bitmap(w, h);
        p->fill(color_of(rgb));
        return p;
    }
    // Text is expected in black, in the same font the button uses.
    void text_onto(GX_SURFACE& s, const std::string& text, int32_t x, int32_t y) {
        s.set_drawing_color(gx_new_black_color());
        font().draw_string(text, s, x, y);
    }

    // Loops reset this count before each case.
    int clicks = 0;
    void count_clicks(GX_BUTTON& b) {
        // Clicks arrive through the component event queue, so the count changes only when the
        // queue is flushed.
        b.clicked_event.subscribe([this] { ++clicks; });
    }
};

// --- behaviour --------------------------------------------------------------------

TEST_F(ButtonTest, PressAndReleaseOnTheButtonClicksOnceAtTheFlush) {
    // Left, right and middle buttons all click alike.
    for (int which : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
        SCOPED_TRACE(which);
        clicks = 0;
        auto b = button(20, 10);
        count_clicks(*b);
        b->handle_mouse_entered();
        b->handle_mouse_button_down(button_event(true, 3, 3, which));
        EXPECT_TRUE(b->is_pressed());
        b->handle_mouse_button_up(button_event(false, 3, 3, which));
        EXPECT_FALSE(b->is_pressed());
        EXPECT_TRUE(b->is_mouse_over());
        // Releasing only queues the click; nothing has been delivered before the flush.
        EXPECT_EQ(clicks, 0);
        component_event_queue().flush();
        EXPECT_EQ(clicks, 1);
        // A release without a press in between queues nothing.
        b->handle_mouse_button_up(button_event(false, 3, 3, which));  // not pressed any more
        component_event_queue().flush();
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(ButtonTest, LeavingDuringThePressCancelsTheClick) {
    auto b = button(20, 10);
    count_clicks(*b);
    b->handle_mouse_entered();
    b->handle_mouse_button_down(button_event(true, 3, 3));
    // Exiting clears both the pressed and the hover state, so the release after re-entering has no
    // press to finish.
    b->handle_mouse_exited();
    EXPECT_FALSE(b->is_pressed());
    EXPECT_FALSE(b->is_mouse_over());
    b->handle_mouse_entered();
    b->handle_mouse_button_up(button_event(false, 3, 3));
    component_event_queue().flush();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, NestedButtonHearsTheDragLeaveAndGivesNoClick) {
    // The button covers x 10 to 29 and y 10 to 19 in the panel, so (15, 15) is inside and (50, 35)
    // outside. The panel passes the mouse events on to it.
    auto panel = gx_widget_test::make_widget(60, 40);
    auto b = button(20, 10);
    b->set_position(10, 10);
    panel->add_widget(b);
    component_event_queue().flush();
    count_clicks(*b);
    panel->handle_mouse_moved(motion_event(15, 15));
    EXPECT_TRUE(b->is_mouse_over());
    panel->handle_mouse_button_down(button_event(true, 15, 15));
    EXPECT_TRUE(b->is_pressed());
    // Dragging out of the button while pressed clears the press, and dragging back in does not
    // restore it.
    panel->handle_mouse_dragged(motion_event(50, 35));
    EXPECT_FALSE(b->is_pressed());
    panel->handle_mouse_dragged(motion_event(15, 15));
    panel->handle_mouse_button_up(button_event(false, 15, 15));
    component_event_queue().flush();
    EXPECT_EQ(clicks, 0);
    // A plain click through the panel does click.
    panel->handle_mouse_button_down(button_event(true, 15, 15));
    panel->handle_mouse_button_up(button_event(false, 15, 15));
    component_event_queue().flush();
    EXPECT_EQ(clicks, 1);
}

// scene -> panel (20,20 60x40) -> button flush against the panel's right
// edge (40,10 20x10: x 60 to 80, y 30 to 40 on the screen). Leaving the
// button by leaving the panel in the same motion clears its hover and
// pressed state, so a press taken off and back does not click.
TEST_F(ButtonTest, LeavingThePanelAndTheButtonInOneMotionClearsTheButton) {
    using gx_widget_test::motion;
    // These build SDL press and release events at screen coordinates.
    auto down = [](int x, int y) { return gx_widget_test::button(true, x, y); };
    auto up = [](int x, int y) { return gx_widget_test::button(false, x, y); };
    // Each case is a script of SDL events, the clicks expected after it, and whether the pointer
    // should end over the button.
    struct {
        const char* name;
        std::vector<SDL_Event> events;
        int clicks;
        bool over_at_end;
    } cases[] = {
        {"a one-pixel step off the edge", {motion(79, 35), motion(80, 35)}, 0, false},
        {"press, drag off, drag back, release",
         {motion(70, 35), down(70, 35), motion(100, 35), motion(70, 35), up(70, 35)}, 0, true},
        {"press, one pixel off and back, release",
         {motion(79, 35), down(79, 35), motion(80, 35), motion(79, 35), up(79, 35)}, 0, true},
        {"press and release", {motion(70, 35), down(70, 35), up(70, 35)}, 1, true},
    };
    // In the first and third cases, x 80 is past both the button (x 60 to 79) and the panel (x 20
    // to 79), so one step leaves both at once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        // Built afresh for each case, so no hover or press state carries over between cases.
        gx_widget_test::scripted_scene<GX_WIDGET_SCENE> scene;
        auto panel = gx_make_with_size<GX_PANEL>(60, 40);
        panel->set_position(20, 20);
        auto b = button(20, 10);
        b->set_position(40, 10);
        panel->add_widget(b);
        scene.add_widget(panel);
        count_clicks(*b);
        // The whole script runs as a single stage.
        scene.run_stages({c.events});
        EXPECT_EQ(clicks, c.clicks);
        // No case may leave the button pressed.
        EXPECT_FALSE(b->is_pressed());
        EXPECT_EQ(b->is_mouse_over(), c.over_at_end);
    }
}

// Another mouse button held, and SDL posting a press again after a release
// it lost: at every frame the scene holds what SDL holds, and once no
// button is held the button does not show pressed. The button at (20, 20),
// 40 x 20, alone in a widget scene; a hand's events, one per frame.
TEST_F(ButtonTest, NoButtonShowsPressedOnceEveryMouseButtonIsUp) {
    using gx_widget_test::motion;
    // The button covers x 20 to 59 and y 20 to 39, so the default (30, 30) is inside it and (5, 5)
    // is not.
    const int left = SDL_BUTTON_LEFT, middle = SDL_BUTTON_MIDDLE, right = SDL_BUTTON_RIGHT;
    auto down = [](int which, int x = 30, int y = 30) { return gx_widget_test::button(true, x, y, which); };
    auto up = [](int which, int x = 30, int y = 30) { return gx_widget_test::button(false, x, y, which); };
    // Only the first and last scripts, where the left press comes with no other button held before
    // it, give a click.
    struct {
        const char* name;
        std::vector<SDL_Event> events;
        int clicks;
    } cases[] = {
        {"left pressed while the middle is held, the left press posted again",
         {motion(30, 30), down(middle), down(left), down(left), up(middle), up(left)}, 1},
        {"the left press, then the middle, then the left press posted again",
         {motion(30, 30), down(left), down(middle), down(left), up(middle), up(left)}, 0},
        {"the same with the right button",
         {motion(30, 30), down(left), down(right), down(left), up(right), up(left)}, 0},
        {"the middle held from a press over nothing, then the left on the button twice",
         {motion(5, 5), down(middle, 5, 5), motion(30, 30), down(left), down(left), up(middle), up(left)}, 0},
        {"the left press posted again with no other button held",
         {motion(30, 30), down(left), down(left), up(left)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        gx_widget_test::hand_scene<GX_WIDGET_SCENE> scene;
        auto b = button(40, 20);
        b->set_position(20, 20);
        scene.add_widget(b);
        count_clicks(*b);
        std::vector<std::string> wrong;
        // Runs once per frame: it records each frame where the scene's mouse-down state disagrees
        // with the buttons SDL reports as held, and each frame where the button shows pressed
        // while nothing is held.
        scene.run_by_hand(c.events, [&](std::size_t frame) {
            const uint32_t held = gx_widget_test::sdl_held_buttons();
            if (scene.is_mouse_down() != (held != 0)) wrong.push_back("frame " + std::to_string(frame) + ": held");
            if (held == 0 && b->is_pressed()) wrong.push_back("frame " + std::to_string(frame) + ": pressed");
        });
        EXPECT_EQ(wrong, std::vector<std::string>{});
        EXPECT_EQ(clicks, c.clicks);
        // Every script ends with the pointer at (30, 30), over the button.
        EXPECT_TRUE(b->is_mouse_over());
    }
}

TEST_F(ButtonTest, DisabledButtonIsIdleAndDeaf) {
    auto b = button(20, 10);
    count_clicks(*b);
    b->handle_mouse_entered();
    b->handle_mouse_button_down(button_event(true, 3, 3));
    // Disabling while hovered and pressed drops both states and marks the button for redrawing.
    b->disable();
    EXPECT_FALSE(b->is_pressed());
    EXPECT_FALSE(b->is_mouse_over());
    EXPECT_TRUE(b->is_changed());
    b->handle_mouse_entered();
    b->handle_mouse_button_down(button_event(true, 3, 3));
    b->handle_mouse_button_up(button_event(false, 3, 3));
    component_event_queue().flush();
    // While disabled, even mouse_entered is ignored.
    EXPECT_FALSE(b->is_mouse_over());
    EXPECT_EQ(clicks, 0);
    // After enable, a press and release clicks once without a fresh mouse_entered.
    b->enable();
    b->handle_mouse_button_down(button_event(true, 3, 3));
    b->handle_mouse_button_up(button_event(false, 3, 3));
    component_event_queue().flush();
    EXPECT_EQ(clicks, 1);
}

// --- basic look -------------------------------------------------------------------

TEST_F(ButtonTest, BasicFillFollowsTheStateAndTheThemeColoursAtDrawingTime) {
    // The theme colours are changed here and the buttons are built afterwards; the fills below are
    // computed from these values.
    GX_COLOR& background = *theme_colors().button_background();
    background.set_red(200), background.set_green(100), background.set_blue(50);
    theme_colors().button_border()->set_red(255);
    // From background (200, 100, 50). Hovered adds half the distance to 255, floored: 200 + 27 =
    // 227 (0xE3), 100 + 77 = 177 (0xB1), 50 + 102 = 152 (0x98). Pressed takes c / 4 * 3: 150, 75
    // and 12 * 3 = 36. Pressed wins over hovered.
    struct { const char* name; bool over, pressed; uint32_t fill; } cases[] = {
        {"idle", false, false, 0xC86432},
        {"hovered", true, false, 0xE3B198},  // c + half(255 - c)
        {"pressed", false, true, 0x964B24},  // c / 4 * 3
        {"pressed and hovered", true, true, 0x964B24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(20, 12);  // neither text nor picture: fill and frame only
        b->set_mouse_over(c.over);
        b->set_pressed(c.pressed);
        b->redraw();
        GX_SURFACE& s = *b->surface();
        EXPECT_EQ(rgb_at(s, 1, 1), c.fill);
        EXPECT_EQ(rgb_at(s, 10, 6), c.fill);
        // With red set to 255 on the border colour, the one-pixel frame corners read 0xFF0000.
        EXPECT_EQ(rgb_at(s, 0, 0), 0xFF0000u);
        EXPECT_EQ(rgb_at(s, 19, 11), 0xFF0000u);
    }
    // 210 pressed: the division comes first, 156 and not 157.
    background.set_red(210);
    auto b = button(20, 12);
    b->set_pressed(true);
    b->redraw();
    EXPECT_EQ(rgb_at(*b->surface(), 5, 5) >> 16, 156u);
}

TEST_F(ButtonTest, BasicContentIsCentredByTheOptimalSize) {
    const std::string t = "OK";
    // (210, 210, 210), the body fill expected behind the content.
    const uint32_t fill = 0xD2D2D2;
    struct {
        const char* name;
        std::string text;
        int32_t image_w, image_h;  // 0: none
        int32_t w, h;
        bool disabled;
        // Draws the expected content at ox and oy, half the space left over once the optimal size
        // is taken from the button's size.
        std::function<void(ButtonTest&, GX_SURFACE&, int32_t ox, int32_t oy)> draw;
    } cases[] = {
        {"text", t, 0, 0, 50, 27, false,
         [&](ButtonTest& f, GX_SURFACE& s, int32_t ox, int32_t oy) { f.text_onto(s, t, ox + 4, oy + 2); }},
        {"picture", "", 10, 6, 21, 17, false,
         [](ButtonTest& f, GX_SURFACE& s, int32_t ox, int32_t oy) {
             s.blit_surface(*f.picture(10, 6, 0xFF0000), ox + 2, oy + 2);
         }},
        {"disabled picture", "", 10, 6, 21, 17, true,
         [](ButtonTest& f, GX_SURFACE& s, int32_t ox, int32_t oy) {
             s.blit_surface(*f.picture(10, 6, 0x0000FF), ox + 2, oy + 2);
         }},
        {"picture smaller than its place", "", 10, 6, 11, 7, false,
         [](ButtonTest& f, GX_SURFACE& s, int32_t ox, int32_t oy) {
             s.blit_surface(*f.picture(10, 6, 0xFF0000), ox + 2, oy + 2);
         }},
        {"text and picture", t, 10, 30, 70, 41, false,
         [&](ButtonTest& f, GX_SURFACE& s, int32_t ox, int32_t) {
             // With both, the picture is centred vertically in the whole height, (41 - 30) / 2 =
             // 5. The text follows 8 pixels past the picture's 10 columns and is centred on its
             // own height.
             s.blit_surface(*f.picture(10, 30, 0xFF0000), ox + 4, (41 - 30) / 2);
             f.text_onto(s, t, ox + 10 + 8, (41 - f.H(t)) / 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(c.w, c.h, c.text, c.image_w ? picture(c.image_w, c.image_h, 0xFF0000) : nullptr);
        // The blue disabled image is what a disabled button shows in place of its red image.
        if (c.image_w) b->set_disabled_image(picture(c.image_w, c.image_h, 0x0000FF));
        if (c.disabled) b->disable();
        b->redraw();
        auto want = filled_surface(c.w, c.h, fill);
        // For the 21 x 17 picture case: optimal 14 x 10 gives ox = oy = 3, so the picture goes to
        // (5, 5).
        c.draw(*this, *want, (c.w - b->optimal_width()) / 2, (c.h - b->optimal_height()) / 2);
        // The expected drawing ends with a black one-pixel frame over the edges.
        want->draw_rectangle(0, 0, c.w - 1, c.h - 1, GX_COLOR(0, 0, 0));
        // An empty string means the surfaces matched everywhere.
        EXPECT_EQ(first_difference(*b->surface(), *want), "");
    }
}

TEST_F(ButtonTest, OptimalSizesOfBothLooks) {
    const std::string t = "Go";
    struct { const char* name; std::string text; bool image; int32_t border; int32_t basic_w, basic_h, bevel_w, bevel_h; }
        // Basic: a 4-pixel margin with no text, W + 8 by H + 4 with text, and the picture plus 4
        // on each axis. Both side by side gives W + 22 wide and the picture's 34 tall. The
        // bevelled look adds 2 more each way, and 4 to the width when both are present. A line
        // border of 2 adds 4 to each size in both looks.
        cases[] = {
            {"neither", "", false, 0, 4, 4 + H(""), 4, 6 + H("")},
            {"text", t, false, 0, W(t) + 8, H(t) + 4, W(t) + 10, H(t) + 6},
            {"picture 10 x 30", "", true, 0, 14, 34, 14, 36},
            {"both", t, true, 0, W(t) + 22, 34, W(t) + 26, 36},
            {"text in a border of 2", t, false, 2, W(t) + 12, H(t) + 8, W(t) + 14, H(t) + 10},
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(10, 10, c.text, c.image ? picture(10, 30, 0) : nullptr);
        if (c.border) b->set_border(std::make_shared<GX_LINE_BORDER>(gx_new_black_color(), c.border));
        EXPECT_EQ(b->optimal_width(), c.basic_w);
        EXPECT_EQ(b->optimal_height(), c.basic_h);
        // The bevelled delegate is queried on its own, with the basic-look button passed in.
        GX_ECLIPSE_BUTTON_DELEGATE bevel;
        EXPECT_EQ(bevel.optimal_width(*b), c.bevel_w);
        EXPECT_EQ(bevel.optimal_height(*b), c.bevel_h);
    }
}

// --- bevelled look ------------------------------------------------------------------

TEST_F(ButtonTest, BevelledButtonShowsItsStateBackgroundAndFrame) {
    // Buttons made after this call get the bevelled delegate, as checked below.
    theme_delegates().set_bevel_delegates();
    // The corner is white for the raised bevel. When pressed it is 0xA7A7A7, the outer top-left
    // colour of a sunken bevel.
    struct { const char* name; bool over, pressed, disabled; uint32_t fill, corner; } cases[] = {
        {"idle", false, false, false, 0xE6E6E6, 0xFFFFFF},
        {"hovered", true, false, false, 0xF7F7F7, 0xFFFFFF},
        {"pressed", true, true, false, 0xB4B4B4, 0xA7A7A7},
        // Disabled, with the pointer over it: still the disabled look, raised.
        {"disabled", true, false, true, 0xD2D2D2, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(20, 12);
        // Fails the case at once if the delegate is not the bevelled one, since the fills below
        // would be meaningless.
        ASSERT_TRUE(dynamic_cast<GX_ECLIPSE_BUTTON_DELEGATE*>(b->delegate().get()));
        if (c.disabled) b->disable();
        b->set_mouse_over(c.over);
        b->set_pressed(c.pressed);
        b->redraw();
        GX_SURFACE& s = *b->surface();
        EXPECT_EQ(rgb_at(s, 10, 6), c.fill);
        EXPECT_EQ(rgb_at(s, 0, 0), c.corner);
        EXPECT_EQ(rgb_at(s, 2, 2), c.fill);  // the frame is two pixels wide
    }
}

// Bevelled offsets: the picture sits at (3, 3) and the text at (4, 2), both measured from the
// centring offset. The raised bevel is drawn last over the edges.
TEST_F(ButtonTest, BevelledContentUsesItsOwnOffsets) {
    theme_delegates().set_bevel_delegates();
    struct { const char* name; std::string text; bool image; int32_t w, h; } cases[] = {
        {"picture", "", true, 30, 20},
        {"text", "Go", false, 60, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(c.w, c.h, c.text, c.image ? picture(8, 5, 0xFF0000) : nullptr);
        b->redraw();
        const int32_t ox = (c.w - b->optimal_width()) / 2, oy = (c.h - b->optimal_height()) / 2;
        auto want = filled_surface(c.w, c.h, 0xE6E6E6);
        if (c.image) want->blit_surface(*picture(8, 5, 0xFF0000), ox + 3, oy + 3);
        if (!c.text.empty()) text_onto(*want, c.text, ox + 4, oy + 2);
        GX_WIDGET_DRAWING::draw_raised_bevel(0, 0, c.w - 1, c.h - 1, *want);
        EXPECT_EQ(first_difference(*b->surface(), *want), "");
    }
}

TEST_F(ButtonTest, BevelledPrepareMakesTheStateObjectsAnew) {
    theme_delegates().set_bevel_delegates();
    auto first = button(10, 10);
    auto& delegate = dynamic_cast<GX_ECLIPSE_BUTTON_DELEGATE&>(*first->delegate());
    // Kept so it can be compared with the border after another button is built.
    auto old = delegate.pressed_border();
    auto second = button(10, 10);
    // Both buttons share one delegate object.
    EXPECT_EQ(second->delegate().get(), &delegate);
    // Building the second button replaced the delegate's pressed border with a new object.
    EXPECT_NE(delegate.pressed_border(), old);
    EXPECT_FALSE(dynamic_cast<GX_BEVEL_BORDER&>(*delegate.pressed_border()).is_up());
    EXPECT_TRUE(dynamic_cast<GX_BEVEL_BORDER&>(*delegate.hover_border()).is_up());
}

// --- checkboxes ---------------------------------------------------------------------

class CheckboxTest : public ButtonTest {
protected:
    // The flush delivers the queued checked notice, and the redraw leaves the box ready for
    // comparison.
    std::shared_ptr<GX_CHECKBOX> box(int32_t w, int32_t h, const std::string& text, bool checked) {
        auto b = gx_make_with_size<GX_CHECKBOX>(w, h);
        b->set_text(text);
        b->set_checked(checked);
        component_event_queue().flush();
        b->redraw();  // over the white screen
        return b;
    }
};

TEST_F(CheckboxTest, SetCheckedQueuesANoticeOnEachChange) {
    auto b = gx_make_with_size<GX_CHECKBOX>(20, 20);
    std::string log;
    b->checked_event.subscribe([&] { log += "+"; });
    b->unchecked_event.subscribe([&] { log += "-"; });
    // Setting the same value twice queues one notice. Nothing is logged until the flush.
    b->set_checked(true);
    b->set_checked(true);
    EXPECT_TRUE(b->is_checked());
    EXPECT_EQ(log, "");
    component_event_queue().flush();
    b->set_checked(false);
    component_event_queue().flush();
    // One notice per change, in order, and neither call touches the mouse state.
    EXPECT_EQ(log, "+-");
    EXPECT_FALSE(b->is_mouse_down());
}

TEST_F(CheckboxTest, OptimalSizesOfBothLooks) {
    const std::string t = "Sound";
    // Basic: W + 16 wide and H + 2 tall, at least 16 tall. Bevelled: W + 20 wide, at least 20
    // tall.
    struct { std::string text; int32_t basic_w, basic_h, bevel_w, bevel_h; } cases[] = {
        {t, W(t) + 16, H(t) + 2, W(t) + 20, std::max(H(t) + 2, 20)},
        {"", 16, std::max(H("") + 2, 16), 20, std::max(H("") + 2, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto b = gx_make_with_size<GX_CHECKBOX>(10, 10);
        b->set_text(c.text);
        EXPECT_EQ(b->optimal_width(), c.basic_w);
        EXPECT_EQ(b->optimal_height(), c.basic_h);
        GX_ECLIPSE_CHECKBOX_DELEGATE bevel;
        EXPECT_EQ(bevel.optimal_width(*b), c.bevel_w);
        EXPECT_EQ(bevel.optimal_height(*b), c.bevel_h);
    }
    auto tiny = gx_make_with_size<GX_CHECKBOX>(10, 10);
    tiny->set_font(standard_ttf_fonts().vera_normal_font(6));
    // A 6-point font is shorter than the box, so the height stays at the 16 minimum.
    EXPECT_EQ(tiny->optimal_height(), 16);
}

TEST_F(CheckboxTest, BasicBoxWithTextAndWithAndWithoutItsCross) {
    const std::string t = "Music";
    const int32_t w = 60, h = 20;
    // P = Q = 1: text at (16, 2), box (4, 4)-(12, 12) in white, outline (3, 3)-(13, 13).
    auto want = filled_surface(w, h, 0xFFFFFF);
    text_onto(*want, t, 16, 2);
    want->draw_box(4, 4, 12, 12, GX_COLOR(255, 255, 255));
    want->draw_rectangle(3, 3, 13, 13, GX_COLOR(0, 0, 0));
    auto plain = box(w, h, t, false);
    EXPECT_EQ(first_difference(*plain->surface(), *want), "");

    auto crossed = box(w, h, t, true);
    // Outside the box nothing changes; inside, both diagonals are inked, the
    // middles of the sides are not.
    EXPECT_EQ(first_difference(*crossed->surface(), *want, 14, 0, w - 1, h - 1), "");
    // So are the rows above the box's interior.
    EXPECT_EQ(first_difference(*crossed->surface(), *want, 0, 0, 13, 3), "");
    GX_SURFACE& s = *crossed->surface();
    EXPECT_GT(dark_pixels(s, 5, 5, 6, 6), 0);
    EXPECT_GT(dark_pixels(s, 10, 10, 11, 11), 0);
    EXPECT_GT(dark_pixels(s, 5, 10, 6, 11), 0);
    EXPECT_GT(dark_pixels(s, 10, 5, 11, 6), 0);
    // The top middle of the box stays clear, so the ink lies on the diagonals and not on a plus
    // shape.
    EXPECT_EQ(dark_pixels(s, 8, 4, 8, 5), 0);
}

TEST_F(CheckboxTest, BevelledBoxIsSunkenAndTicked) {
    theme_delegates().set_bevel_delegates();
    const std::string t = "Music";
    const int32_t w = 70, h = 22;
    // P = Q = 1: text at (21, 2), box (4, 4)-(14, 14), sunken bevel (3, 3)-(16, 16).
    auto want = filled_surface(w, h, 0xFFFFFF);
    text_onto(*want, t, 21, 2);
    want->draw_box(4, 4, 14, 14, GX_COLOR(255, 255, 255));
    GX_WIDGET_DRAWING::draw_sunken_bevel(3, 3, 16, 16, *want);
    auto plain = box(w, h, t, false);
    ASSERT_TRUE(dynamic_cast<GX_ECLIPSE_CHECKBOX_DELEGATE*>(plain->delegate().get()));
    EXPECT_EQ(first_difference(*plain->surface(), *want), "");

    auto ticked = box(w, h, t, true);
    // Only the area right of the sunken bevel (x 17 onward) is compared, where the text lies. The
    // tick itself is probed by dark pixel counts.
    EXPECT_EQ(first_difference(*ticked->surface(), *want, 17, 0, w - 1, h - 1), "");
    GX_SURFACE& s = *ticked->surface();
    EXPECT_GT(dark_pixels(s, 8, 10, 10, 12), 0);  // the tick's bottom
    EXPECT_GT(dark_pixels(s, 12, 6, 13, 7), 0);   // its long arm
    // Corners of the box stay clear, unlike the basic cross.
    EXPECT_EQ(dark_pixels(s, 5, 5, 6, 6), 0);     // no cross in the corners
    EXPECT_EQ(dark_pixels(s, 5, 12, 6, 13), 0);
}

}  // namespace
