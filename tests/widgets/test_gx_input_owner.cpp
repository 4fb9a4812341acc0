// A scene's input state has one keeper: a release and its click go only to
// what took the press, a press and a release go where they are, focus and
// pop-ups follow moves between parents, submenus and tooltips go with their
// owners, a notice that takes its receiver away ends the input there, a
// modal layer goes with its window, a scrolled text box keeps its cursor
// inside, and a drop-down near the bottom opens where it can be used.
// Driven with SDL events through running scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/gx_standard_fonts.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_combo_box.h"
#include "engine/widgets/gx_context_menu.h"
#include "engine/widgets/gx_menu_item.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_text_box.h"
#include "engine/widgets/gx_widget_options.h"
#include "engine/widgets/gx_widget_scene.h"
#include "engine/widgets/gx_window.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_widget_test;
using widget_scene = scripted_scene<GX_WIDGET_SCENE>;
using plain_scene = scripted_scene<component_scene>;

// Fixture with the look test's setup; the tooltip test reaches its now_ clock from here and moves
// it forward to get past the show delay.
class InputOwnerTest : public gx_look_test::look_test {};

// Counts only exact matches, so a logged line with other coordinates does not count. The result is
// cast to int so it can be compared with the plain int expectations.
int count_of(const log_type& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// Adds elements named e1 to eN, sizes the box to fit them and places it. It then flushes the
// component event queue before the box joins a scene, so anything queued while building it is
// settled before the first stage runs.
std::shared_ptr<GX_COMBOBOX<std::string>> combo_box(int32_t x, int32_t y, int elements) {
    auto box = gx_make_combo_box();
    for (int i = 1; i <= elements; ++i) box->add_element("e" + std::to_string(i));
    box->resize_to_optimal_size();
    box->set_position(x, y);
    component_event_queue().flush();
    return box;
}

// Every text box in these tests is 60 by 19, which leaves room for the long text that the scroll
// test pushes past its width.
std::shared_ptr<GX_TEXTBOX> text_box(GX_WIDGET& parent, int32_t x, int32_t y) {
    return add_placed<GX_TEXTBOX>(parent, 60, 19, x, y);
}

// --- 1. a press holds the pointer until its release ---------------------------------

TEST_F(InputOwnerTest, ReleaseAndClickGoOnlyToWhatTookThePress) {
    // Combo box at (10, 5), 20 high: its list opens at y 25, rows 15 high.
    struct press_case {
        // Shown by SCOPED_TRACE so a failure names its case.
        const char* name;
        // Each inner vector is the events of one frame. The trailing empty frame lets a frame run
        // with no new input after the last event.
        std::vector<std::vector<SDL_Event>> stages;
    };
    // Both cases open the list with a click on the box at (15, 8) and then press at (30, 60). That
    // point is on the checkbox at (10, 45), at its local (20, 15). Whichever widget takes that
    // press, the checkbox must get neither the release nor a click.
    const press_case cases[] = {
        {"a press outside the open drop-down closes it and its release goes nowhere",
         {{motion(15, 8), button(true, 15, 8), button(false, 15, 8)},
          {motion(30, 60), button(true, 30, 60), button(false, 30, 60)},
          {}}},
        {"a row picked from the drop-down, released in the next frame",
         {{motion(15, 8), button(true, 15, 8), button(false, 15, 8)},
          {motion(30, 60), button(true, 30, 60)},
          {button(false, 30, 60)},
          {}}},
    };
    // A fresh scene, checkbox and box for each case, so the list state from one case cannot leak
    // into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plain_scene scene;
        auto check = gx_make_with_size<GX_CHECKBOX>(60, 30);
        check->set_position(10, 45);
        scene.add_component(check);
        auto box = combo_box(10, 5, 4);
        scene.add_component(box);
        log_type log;
        // Logged lines carry coordinates local to the checkbox: (30, 60) becomes 20,15.
        record_input(*check, "check", log);
        scene.run_stages(c.stages);
        EXPECT_EQ(count_of(log, "check up 20,15"), 0);
        EXPECT_EQ(count_of(log, "check clicked 20,15"), 0);
        // A click delivered to the checkbox would have toggled it, so this catches a click that
        // skipped the log.
        EXPECT_FALSE(check->is_checked());
        // In both cases the list has to be closed by the end, whether it was closed by the outside
        // press or by the row pick.
        EXPECT_FALSE(box->is_list_visible());
    }
}

// b and a cover the same 40 by 40 square at (20, 20). The press at (30, 30) goes to a, whose press
// handler hides it. The release that follows must not fall through to b underneath; b's local
// point would be 10,10.
TEST_F(InputOwnerTest, PressWhoseHandlerHidesItsTargetReleasesIntoNothing) {
    plain_scene scene;
    auto b = make_box(20, 20, 40, 40);
    auto a = make_box(20, 20, 40, 40);
    scene.add_component(b);
    scene.add_component(a);
    log_type log;
    record_input(*b, "B", log);
    // The hide runs inside the press notice, before the release event of the same frame is
    // handled.
    a->mouse_button_down_event.subscribe([&](const auto&, GX_WIDGET*) { a->hide(); });
    scene.run_stages({{motion(30, 30), button(true, 30, 30), button(false, 30, 30)}, {}});
    EXPECT_EQ(count_of(log, "B up 10,10"), 0);
    EXPECT_EQ(count_of(log, "B clicked 10,10"), 0);
}

// A press kept over nothing is ended by the next press, which lands on
// nothing: the release that follows belongs to that one.
TEST_F(InputOwnerTest, PressOnNothingEndsTheLastPressAndItsReleaseGoesNowhere) {
    // Trace: the press on A at local 5,5 is released at (50, 50), off A. A press at (100, 100)
    // then lands on nothing, and the final release at (15, 15) belongs to that press. So A must
    // log its one down and never an up or drag stop at 5,5.
    plain_scene scene;
    auto a = make_box(10, 10, 30, 30);
    scene.add_component(a);
    log_type log;
    record_input(*a, "A", log);
    scene.run_stages({{motion(15, 15), button(true, 15, 15), motion(50, 50), button(false, 50, 50),
                       button(true, 100, 100), motion(15, 15), button(false, 15, 15)},
                      {}});
    EXPECT_EQ(count_of(log, "A down 5,5"), 1);
    EXPECT_EQ(count_of(log, "A up 5,5"), 0);
    EXPECT_EQ(count_of(log, "A drag stop 5,5"), 0);
}

// --- 2. a press and a release go where they are --------------------------------------

TEST_F(InputOwnerTest, PressAndReleaseAreRoutedByTheirOwnPosition) {
    // One case for each way of reaching the click: with and without an earlier motion.
    struct position_case {
        const char* name;
        std::vector<SDL_Event> events;
    };
    // B sits at (60, 10), so the press at (65, 15) is B's local 5,5. In the second case the
    // pointer was last seen over A at (15, 15).
    const position_case cases[] = {
        {"the first click of a new scene, without a motion", {button(true, 65, 15), button(false, 65, 15)}},
        {"a click away from the last motion", {motion(15, 15), button(true, 65, 15), button(false, 65, 15)}},
    };
    // A fresh scene per case; the first case relies on the scene never having seen a motion.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plain_scene scene;
        auto a = make_box(10, 10, 30, 30);
        auto b = make_box(60, 10, 30, 30);
        scene.add_component(a);
        scene.add_component(b);
        log_type log;
        record_input(*a, "A", log);
        record_input(*b, "B", log);
        scene.run_stages({c.events, {}});
        // Routing by the button event's own position puts the down and the click on B. A must get
        // nothing, even though the last motion was over it.
        EXPECT_EQ(count_of(log, "B down 5,5"), 1);
        EXPECT_EQ(count_of(log, "B clicked 5,5"), 1);
        EXPECT_EQ(count_of(log, "A down 5,5"), 0);
    }
}

// --- 3. moves between parents --------------------------------------------------------

TEST_F(InputOwnerTest, FocusedTextBoxMovedWhereItCannotTakeInputGivesTheKeysToTheDefault) {
    // true puts the text box into a panel that is in the scene but hidden; false puts it into a
    // panel that was never added to the scene.
    for (bool into_the_scene : {true, false}) {
        SCOPED_TRACE(into_the_scene ? "into a hidden panel" : "into a panel outside the scene");
        widget_scene scene;
        auto fallback = text_box(scene, 10, 90);
        // The default focus is where the keys must go once the typed box can no longer hold them.
        keyboard_focus().set_default_focus(fallback.get());
        auto typed = text_box(scene, 10, 10);
        auto panel = gx_make_with_size<GX_PANEL>(60, 40);
        panel->set_position(90, 10);
        if (into_the_scene) {
            scene.add_widget(panel);
            panel->hide();
        }
        // Update 1 falls between the frame that types 'a' and the frame that types 'b' (the
        // expectations on both texts show this), so the move happens while the box holds the
        // focus.
        scene.on_update = [&](int n) {
            if (n == 1) panel->add_widget(typed);
        };
        scene.run_stages({{motion(15, 15), button(true, 15, 15), button(false, 15, 15), key(true, 'a')},
                          {key(true, 'b')},
                          {}});
        EXPECT_EQ(typed->text(), "a");
        EXPECT_EQ(fallback->text(), "b");
        EXPECT_FALSE(typed->has_focus());
        EXPECT_EQ(keyboard_focus().current_focus(), fallback.get());
        // keyboard_focus() is reached without a scene, so the default is cleared here, before the
        // fallback box is destroyed with this iteration's scene.
        keyboard_focus().set_default_focus(nullptr);
    }
}

// The panel is either hidden or disabled before the box is moved into it.
TEST_F(InputOwnerTest, OpenComboBoxMovedIntoAPanelThatCannotTakeInputCloses) {
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden panel" : "disabled panel");
        widget_scene scene;
        auto box = combo_box(10, 5, 2);
        scene.add_widget(box);
        auto panel = gx_make_with_size<GX_PANEL>(40, 30);
        panel->set_position(110, 80);
        scene.add_widget(panel);
        // The panel is made unable to take input before the move, not after it.
        hidden ? panel->hide() : panel->disable();
        auto other = make_box(100, 20, 30, 30);
        scene.add_component(other);
        log_type log;
        record_input(*other, "other", log);
        // A reference to the list is taken before the move, so the test can still ask whether the
        // scene holds the list after the box has changed parent.
        const std::shared_ptr<GX_TEXTLIST<std::string>> list = box->list();
        // Update 1 runs after the first frame has opened the list. So the box changes parent while
        // its drop-down is shown.
        scene.on_update = [&](int n) {
            if (n == 1) panel->add_widget(box);
        };
        // The second click at (110, 30) is on other, at (100, 20), local 10,10. It must arrive as
        // a normal down and click, so neither a closed list nor the moved box may hold the
        // pointer.
        scene.run_stages({{motion(15, 8), button(true, 15, 8), button(false, 15, 8)},
                          {motion(110, 30), button(true, 110, 30), button(false, 110, 30)},
                          {}});
        EXPECT_FALSE(box->is_list_visible());
        EXPECT_FALSE(scene.has_component(*list));
        EXPECT_EQ(count_of(log, "other down 10,10"), 1);
        EXPECT_EQ(count_of(log, "other clicked 10,10"), 1);
    }
}

// --- 4. a submenu goes with its menu -------------------------------------------------

TEST_F(InputOwnerTest, SubmenuClosesWithItsMenuTakenOutOfTheScene) {
    // false only takes the menu out of the scene. true also drops the test's references to the
    // menu and its items, so they can be destroyed while the submenu may live on.
    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "taken out and dropped" : "taken out");
        plain_scene scene;
        auto menu = gx_make_context_menu();
        auto first = gx_make_with_text<GX_MENU_ITEM>("first");
        auto more = gx_make_with_text<GX_MENU_ITEM>("more");
        auto go = gx_make_with_size<GX_BUTTON>(30, 10);
        int clicks = 0;
        go->clicked_event.subscribe([&clicks] { ++clicks; });
        more->add_item(go);
        menu->add_item(first);
        menu->add_item(more);
        menu->set_position(10, 10);
        component_event_queue().flush();
        scene.add_component(menu);
        menu->show_menu();
        // A weak reference keeps the test from holding the submenu alive; in the dropped case it
        // may expire, hence the check on still below.
        std::weak_ptr<GX_CONTEXT_MENU> submenu = more->menu();
        // Screen y 5 pixels into the more item: the menu's y of 10 plus the item's offset inside
        // it.
        const int more_y = 10 + more->y() + 5;
        // These aim at the go button inside the open submenu. The x is 10 pixels in from a point 5
        // short of the menu's right edge; the y is 5 into a row that starts 2 below the more item.
        const int sub_x = 10 + menu->width() - 5 + 10;
        const int sub_y = 10 + more->y() + 2 + 5;
        bool opened = false;
        scene.on_update = [&](int n) {
            if (n != 1) return;
            // Records at update 1 that hovering more in the first frame opened the submenu and put
            // it in the scene, so the later checks test a submenu that was really open.
            opened = !submenu.expired() && submenu.lock()->is_visible() && scene.has_component(*submenu.lock());
            scene.remove_component(*menu);
            if (dropped) {
                menu.reset();
                first.reset();
                more.reset();
            }
        };
        scene.run_stages({{motion(20, more_y)},
                          {motion(sub_x, sub_y), button(true, sub_x, sub_y), button(false, sub_x, sub_y)},
                          {}});
        EXPECT_TRUE(opened);
        const auto still = submenu.lock();
        if (still) {
            EXPECT_FALSE(still->is_visible());
            EXPECT_FALSE(scene.has_component(*still));
        }
        // The second frame clicks where go would be. A submenu that stayed behind after its menu
        // left must not pass that click on.
        EXPECT_EQ(clicks, 0);
    }
}

// --- 5. tooltips ------------------------------------------------------------------------

TEST_F(InputOwnerTest, NoTooltipForWhatCannotBeSeenAndAShownOneGoesWithItsWidget) {
    // Each act runs at update 2 while the pointer rests on the button. In the shown_first case the
    // tooltip is already up; in the others it is still waiting on its delay.
    struct tip_case {
        const char* name;
        bool shown_first;
        std::function<void(GX_WIDGET_SCENE&, GX_PANEL&, GX_BUTTON&)> act;
    };
    const tip_case cases[] = {
        {"hidden before the delay", false, [](GX_WIDGET_SCENE&, GX_PANEL&, GX_BUTTON& b) { b.hide(); }},
        {"parent hidden before the delay", false, [](GX_WIDGET_SCENE&, GX_PANEL& p, GX_BUTTON&) { p.hide(); }},
        {"removed before the delay", false, [](GX_WIDGET_SCENE&, GX_PANEL& p, GX_BUTTON& b) { p.remove_widget(b); }},
        {"parent out of the scene before the delay", false,
         [](GX_WIDGET_SCENE& s, GX_PANEL& p, GX_BUTTON&) { s.remove_widget(p); }},
        {"hidden while shown", true, [](GX_WIDGET_SCENE&, GX_PANEL&, GX_BUTTON& b) { b.hide(); }},
    };
    // Tooltips are switched on with a 1000 delay once for all cases, so one step of 1001 on the
    // clock is always enough to pass it.
    widget_options().set_tooltips_enabled(true);
    widget_options().set_tooltip_show_delay(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widget_scene scene;
        auto panel = gx_make_with_size<GX_PANEL>(80, 60);
        panel->set_position(10, 10);
        scene.add_widget(panel);
        auto tipped = gx_make_with_size<GX_BUTTON>(40, 20);
        tipped->set_position(10, 10);
        tipped->set_tooltip("Tip");
        panel->add_widget(tipped);
        bool shown_before = false;
        bool shown_after = false;
        scene.on_update = [&](int n) {
            // Passes the delay before update 2, so the tooltip is visible when the act runs.
            if (n == 1 && c.shown_first) now_ += 1001;
            if (n == 2) {
                shown_before = scene.is_tooltip_visible();
                c.act(scene, *panel, *tipped);
                // Moves the clock past the delay again, so a tooltip still pending for the button
                // would be due by update 4.
                now_ += 1001;
            }
            if (n == 4) shown_after = scene.is_tooltip_visible();
        };
        // (25, 25) is inside the button, which spans 20 to 60 across and 20 to 40 down once the
        // panel's offset is added.
        scene.run_stages({{motion(25, 25)}, {}, {}, {}, {}});
        EXPECT_EQ(shown_before, c.shown_first);
        EXPECT_FALSE(shown_after);
        // Besides being hidden, the shared tooltip label must be gone from the scene.
        EXPECT_FALSE(scene.has_component(GX_COMPONENT_SCENE::tooltip_label()));
    }
}

// --- 6. a notice that takes its receiver away ends the input there --------------------

TEST_F(InputOwnerTest, EntryThatTakesTheParentAwayEndsThePressThere) {
    // The parent covers 10 to 90 across and 10 to 70 down; its child covers 20 to 40 both ways.
    for (bool out_of_the_scene : {false, true}) {
        SCOPED_TRACE(out_of_the_scene ? "parent taken out of the scene" : "parent hidden");
        widget_scene scene;
        auto parent = make_widget(80, 60, "P");
        parent->set_position(10, 10);
        scene.add_widget(parent);
        auto child = make_widget(20, 20, "C");
        child->set_position(10, 10);
        parent->add_widget(child);
        log_type log;
        record_input(*parent, "P", log);
        // The press at (25, 25) is the first event over the child, so the child's entry notice
        // comes from the press itself. Its handler takes the parent away before the press is
        // delivered.
        child->mouse_entered_event.subscribe([&](GX_WIDGET*) {
            out_of_the_scene ? scene.remove_widget(*parent) : parent->hide();
        });
        // The motion to (70, 60) puts the pointer over the parent but off the child. The press and
        // release at parent-local 15,15 must then go nowhere.
        scene.run_stages({{motion(70, 60), button(true, 25, 25), button(false, 25, 25)}, {}});
        EXPECT_EQ(count_of(log, "P down 15,15"), 0);
        EXPECT_EQ(count_of(log, "P up 15,15"), 0);
    }
}

// The press on the child at (25, 25) starts a drag. Moving to (80, 70) leaves the child, whose
// exit handler takes its parent out of the scene. The final motion must not reach the parent as a
// drag.
TEST_F(InputOwnerTest, DragGoesNoFurtherToAParentTakenOutOfTheScene) {
    plain_scene scene;
    auto parent = make_widget(100, 80, "P");
    parent->set_position(10, 10);
    scene.add_component(parent);
    auto child = make_widget(30, 30, "C");
    child->set_position(10, 10);
    parent->add_widget(child);
    log_type log;
    record_input(*parent, "P", log);
    child->mouse_exited_event.subscribe([&](GX_WIDGET*) { scene.remove_component(*parent); });
    scene.run_stages({{motion(25, 25), button(true, 25, 25), motion(26, 26), motion(80, 70), motion(81, 70)}, {}});
    // rfind with position 0 only matches at the start, so any line that begins with "P dragged"
    // fails the test.
    for (const std::string& line : log) EXPECT_EQ(line.rfind("P dragged", 0), std::string::npos) << line;
}

// Moving from (20, 100) to (70, 20) leaves the scene widget for the top-level box at (60, 10). The
// scene's exit handler hides the box, which must then hear no entry.
TEST_F(InputOwnerTest, TopLevelComponentHiddenByTheSceneWidgetsExitHearsNoEntry) {
    widget_scene scene;
    auto top = make_box(60, 10, 30, 30);
    scene.add_component(top);
    log_type log;
    record_input(*top, "T", log);
    scene.mouse_exited_event.subscribe([&](GX_WIDGET*) { top->hide(); });
    scene.run_stages({{motion(20, 100), motion(70, 20)}, {}});
    EXPECT_EQ(count_of(log, "T entered"), 0);
}

// The first click gives the focus to the first box. The second click moves the focus to the second
// box, and the first box's focus_lost handler hides or disables that second box during the
// hand-off.
TEST_F(InputOwnerTest, TextBoxTakenAwayByTheOldHoldersFocusLostDoesNotTakeTheFocus) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        widget_scene scene;
        auto fallback = text_box(scene, 10, 90);
        keyboard_focus().set_default_focus(fallback.get());
        auto first = text_box(scene, 10, 10);
        auto second = text_box(scene, 10, 40);
        first->focus_lost_event.subscribe([&] { hide ? second->hide() : second->disable(); });
        scene.run_stages({{motion(15, 15), button(true, 15, 15), button(false, 15, 15)},
                          {motion(15, 45), button(true, 15, 45), button(false, 15, 45), key(true, 'x')},
                          {}});
        // The focus must settle on the default instead, so the 'x' typed in the same frame lands
        // in the fallback box.
        EXPECT_NE(keyboard_focus().current_focus(), second.get());
        EXPECT_FALSE(second->has_focus());
        EXPECT_EQ(fallback->text(), "x");
        keyboard_focus().set_default_focus(nullptr);
    }
}

// --- 7. windows ----------------------------------------------------------------------

TEST_F(InputOwnerTest, ModalWindowPutAwayWithHideTakesItsLayerAlong) {
    // The scene starts with one empty frame; the window is shown at update 1 and hidden with plain
    // hide at update 2.
    plain_scene scene;
    auto below = make_box(10, 10, 30, 30);
    scene.add_component(below);
    log_type log;
    record_input(*below, "below", log);
    auto window = gx_make_with_size<GX_WINDOW>(50, 40);
    window->set_position(90, 60);
    window->set_modal(true);
    bool layered = false;
    scene.on_update = [&](int n) {
        if (n == 1) window->show_window();
        if (n == 2) {
            // Checks that the modal layer was really in the scene before the hide, so the check
            // after the run means the layer was taken out.
            layered = scene.has_component(*window->window_layer());
            window->hide();
        }
    };
    // The click in the third frame is on the box below at local 10,10; the modal layer would
    // otherwise take it.
    scene.run_stages({{}, {}, {motion(20, 20), button(true, 20, 20), button(false, 20, 20)}, {}});
    EXPECT_TRUE(layered);
    EXPECT_FALSE(scene.has_component(*window->window_layer()));
    EXPECT_EQ(count_of(log, "below clicked 10,10"), 1);
}

TEST_F(InputOwnerTest, DisabledWindowShownTakesNoKeyboardFocus) {
    widget_scene scene;
    auto fallback = text_box(scene, 10, 90);
    keyboard_focus().set_default_focus(fallback.get());
    // The fallback already holds the focus, so the test checks that showing the window does not
    // take it away.
    keyboard_focus().set_focus(fallback.get());
    auto window = gx_make_with_size<GX_WINDOW>(50, 40);
    window->set_position(90, 10);
    scene.on_update = [&](int n) {
        if (n == 1) {
            // The window is disabled before it is shown, in the same update.
            window->disable();
            window->show_window();
        }
    };
    // The key comes in the frame after the show, so any focus change from the show has happened by
    // then.
    scene.run_stages({{}, {key(true, 'x')}, {}});
    EXPECT_NE(keyboard_focus().current_focus(), window.get());
    EXPECT_EQ(fallback->text(), "x");
    keyboard_focus().set_default_focus(nullptr);
}

// --- 8. a scrolled text box keeps its cursor inside ------------------------------------

TEST_F(InputOwnerTest, ScrolledTextBoxKeepsItsCursorInsideAfterBorderSizeOrFontChange) {
    // Each act changes the room inside the box after the End key has scrolled to the end of the
    // text.
    struct inside_case {
        const char* name;
        std::function<void(GX_TEXTBOX&)> act;
    };
    const inside_case cases[] = {
        {"border", [](GX_TEXTBOX& b) { b.set_border(std::make_shared<frame_border>(0x000000, 12)); }},
        {"size", [](GX_TEXTBOX& b) { b.set_size(30, 19); }},
        {"font", [](GX_TEXTBOX& b) { b.set_font(standard_ttf_fonts().vera_normal_font(20)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widget_scene scene;
        auto box = text_box(scene, 10, 10);
        box->set_text("Hello world, and more words");
        // -1 stays if update 1 never runs, and then fails the check that cursor_x is at least 0.
        int32_t cursor_x = -1;
        int32_t inner = -1;
        scene.on_update = [&](int n) {
            if (n != 1) return;
            c.act(*box);
            cursor_x = box->cursor_x();
            inner = box->inner_width();
        };
        // The click focuses the box and End moves the cursor past the visible width, which scrolls
        // the text.
        scene.run_stages({{motion(15, 15), button(true, 15, 15), button(false, 15, 15), key(true, SDLK_END)}, {}});
        // The text must still be scrolled, so the check covers a box with a non-zero offset and
        // not one reset to the start.
        EXPECT_GT(box->text_offset(), 0);
        EXPECT_GE(cursor_x, 0);
        // The max keeps the range from being empty: if the inner width reached 0, the bound
        // becomes 1 and cursor_x 0 still passes.
        EXPECT_LT(cursor_x, std::max(inner, 1));
    }
}

// --- 9. a drop-down near the bottom ---------------------------------------------------

TEST_F(InputOwnerTest, DropDownWithoutRoomBelowOpensAboveAndEveryRowCanBePicked) {
    // With no room below, the list has to open upward, and every row must stay on the screen and
    // take a pick.
    plain_scene scene;
    // Six rows of 15 and a border: 92 high; the box ends at 120, the screen's bottom.
    auto box = combo_box(10, 100, 6);
    scene.add_component(box);
    int32_t list_y = -1;
    int32_t list_bottom = -1;
    // The list's place is read at update 1, after the first frame's click has opened it.
    scene.on_update = [&](int n) {
        if (n == 1) {
            list_y = box->list()->y();
            list_bottom = box->list()->y() + box->list()->height();
        }
    };
    // 91: the list's top at 8, its 1-pixel border, five rows of 15 skipped, then 7 into the sixth
    // row.
    const int32_t last_row = 8 + 1 + 5 * 15 + 7;
    scene.run_stages({{motion(15, 105), button(true, 15, 105), button(false, 15, 105)},
                      {motion(15, last_row), button(true, 15, last_row), button(false, 15, last_row)},
                      {}});
    // 8 is 100 minus 92, so the list ends exactly at the box's top.
    EXPECT_EQ(list_y, 8);
    EXPECT_LE(list_bottom, screen_height);
    // Picking the sixth, last row must select it; the box reports it as index 6.
    EXPECT_EQ(box->selected_index(), 6);
}

}  // namespace
