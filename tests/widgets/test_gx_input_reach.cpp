// Input reaches only what the user can see: widgets hidden, disabled or taken
// out (themselves or a parent) get no pointer, key or joystick input, give up
// the keyboard focus and lose their hover and pressed looks; a press under a
// resting pointer reaches what is shown there now. Driven through widget
// scenes with SDL events.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_text_box.h"
#include "engine/widgets/gx_widget_scene.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_widget_test;
using scene_type = scripted_scene<GX_WIDGET_SCENE>;

class InputReachTest : public gx_look_test::look_test {};

std::shared_ptr<GX_PANEL> page_at(GX_WIDGET& parent, int32_t x, int32_t y) {
    return add_placed<GX_PANEL>(parent, 100, 80, x, y);
}

std::shared_ptr<GX_BUTTON> button_on(GX_WIDGET& parent, int32_t x, int32_t y) {
    return add_placed<GX_BUTTON>(parent, 40, 20, x, y);
}

// Page 1's Next hides page 1 and shows page 2, whose Next lies at the same
// spot; the user clicks twice without moving the mouse.
TEST_F(InputReachTest, TwoPageWizardClickedTwiceInPlaceGoesThroughBothPages) {
    scene_type scene;
    auto page1 = page_at(scene, 10, 10);
    auto page2 = page_at(scene, 10, 10);
    page2->hide();
    auto next1 = button_on(*page1, 50, 50);
    auto next2 = button_on(*page2, 50, 50);
    int next1_clicks = 0;
    int next2_clicks = 0;
    next1->clicked_event.subscribe([&] {
        ++next1_clicks;
        page1->hide();
        page2->show();
    });
    next2->clicked_event.subscribe([&] { ++next2_clicks; });
    scene.run_stages({{motion(70, 70), button(true, 70, 70), button(false, 70, 70)},
                      {button(true, 70, 70), button(false, 70, 70)},
                      {}});
    EXPECT_EQ(next1_clicks, 1);
    EXPECT_EQ(next2_clicks, 1);
    EXPECT_FALSE(next1->is_mouse_over());  // the hidden page's button lost its hover look
    EXPECT_FALSE(next1->is_pressed());
    EXPECT_TRUE(next2->is_mouse_over());
}

TEST_F(InputReachTest, ButtonHiddenFromItsOwnEntryIsNeitherPressedNorClickedNorHovered) {
    scene_type scene;
    auto b = button_on(scene, 20, 20);
    log_type log;
    record_input(*b, "B", log);
    int clicks = 0;
    b->clicked_event.subscribe([&] { ++clicks; });
    b->mouse_entered_event.subscribe([&](GX_WIDGET*) { b->hide(); });
    scene.run_stages({{motion(30, 30), button(true, 30, 30), button(false, 30, 30), button(true, 30, 30),
                       button(false, 30, 30)},
                      {}});
    EXPECT_EQ(log, (log_type{"B entered", "B exited"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->is_mouse_over());
    EXPECT_FALSE(b->is_pressed());
}

// A release handler that takes its component away cancels the click of the
// same release, at the top level and inside a panel.
TEST_F(InputReachTest, ReleaseHandlerThatTakesItsComponentAwayGetsNoClick) {
    struct action_case {
        const char* name;
        std::function<void(GX_WIDGET_SCENE&, GX_WIDGET&)> act;
    };
    const action_case actions[] = {
        {"hide", [](GX_WIDGET_SCENE&, GX_WIDGET& w) { w.hide(); }},
        {"disable", [](GX_WIDGET_SCENE&, GX_WIDGET& w) { w.disable(); }},
        {"remove",
         [](GX_WIDGET_SCENE& s, GX_WIDGET& w) {
             if (GX_WIDGET* p = w.parent_widget()) {
                 p->remove_widget(w);
             } else {
                 s.remove_component(w);
             }
         }},
    };
    for (const auto& a : actions) {
        for (bool nested : {false, true}) {
            SCOPED_TRACE(std::string(a.name) + (nested ? " nested" : " top level"));
            scene_type scene;
            auto holder = page_at(scene, 10, 10);
            auto w = gx_make_with_size<GX_PANEL>(40, 20);
            w->set_position(20, 20);
            std::shared_ptr<GX_WIDGET> keep = w;
            if (nested) {
                holder->add_widget(w);
            } else {
                scene.add_component(w);
            }
            log_type log;
            record_input(*w, "W", log);
            record_input(*holder, "H", log);
            w->mouse_button_up_event.subscribe([&](const auto&, GX_WIDGET*) { a.act(scene, *w); });
            const int x = nested ? 40 : 30;
            scene.run_stages({{motion(x, 35), button(true, x, 35), button(false, x, 35)}, {}});
            EXPECT_EQ(std::count(log.begin(), log.end(), "W clicked 10,5"), 0) << testing::PrintToString(log);
            EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("H clicked", 0) == 0; }), 0)
                << testing::PrintToString(log);
            EXPECT_FALSE(scene.is_mouse_down());
            EXPECT_FALSE(scene.is_mouse_dragged());
        }
    }
}

// A text box in a dialog panel: hiding, disabling or removing the box or
// the panel takes the keyboard focus to the default focus; typing and
// Return then reach nothing. (A disabled box's channels are silent, so it
// does not hear its loss, but it knows it has no focus.)
TEST_F(InputReachTest, TextBoxGivesUpTheKeyboardFocusWhenItOrItsPanelGoesAway) {
    struct action_case {
        const char* name;
        std::function<void(GX_WIDGET_SCENE&, GX_PANEL&, GX_TEXTBOX&)> act;
        bool box_hears_loss;
    };
    const action_case actions[] = {
        {"box hidden", [](GX_WIDGET_SCENE&, GX_PANEL&, GX_TEXTBOX& b) { b.hide(); }, true},
        {"panel hidden", [](GX_WIDGET_SCENE&, GX_PANEL& p, GX_TEXTBOX&) { p.hide(); }, true},
        {"box disabled", [](GX_WIDGET_SCENE&, GX_PANEL&, GX_TEXTBOX& b) { b.disable(); }, false},
        {"panel disabled", [](GX_WIDGET_SCENE&, GX_PANEL& p, GX_TEXTBOX&) { p.disable(); }, true},
        {"box removed", [](GX_WIDGET_SCENE&, GX_PANEL& p, GX_TEXTBOX& b) { p.remove_widget(b); }, true},
        {"panel removed", [](GX_WIDGET_SCENE& s, GX_PANEL& p, GX_TEXTBOX&) { s.remove_component(p); }, true},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.name);
        scene_type scene;
        auto panel = gx_make_with_size<GX_PANEL>(120, 60);
        panel->set_position(10, 10);
        scene.add_component(panel);
        auto box = gx_make_with_size<GX_TEXTBOX>(80, 19);
        box->set_position(10, 10);
        box->set_unicode_enabled(true);
        panel->add_widget(box);
        auto fallback = gx_make_with_size<GX_TEXTBOX>(40, 19);
        fallback->set_position(100, 90);
        scene.add_widget(fallback);
        keyboard_focus().set_default_focus(fallback.get());
        log_type log;
        box->focus_lost_event.subscribe([&] { log.push_back("box lost"); });
        box->return_pressed_event.subscribe([&] { log.push_back("box return"); });
        fallback->focus_received_event.subscribe([&] { log.push_back("fallback received"); });
        scene.on_update = [&](int n) {
            if (n == 1) a.act(scene, *panel, *box);
        };
        auto type = [](int c) {
            SDL_Event e = key(true, c);
            e.key.keysym.unicode = static_cast<Uint16>(c);
            return e;
        };
        scene.run_stages({{motion(30, 30), button(true, 30, 30), button(false, 30, 30), type('a')},
                          {type('b'), type(SDLK_RETURN)},
                          {}});
        EXPECT_EQ(box->text(), "a");
        EXPECT_FALSE(box->has_focus());
        EXPECT_EQ(keyboard_focus().current_focus(), fallback.get());
        EXPECT_EQ(fallback->text(), "b");
        const log_type heard = a.box_hears_loss ? log_type{"box lost", "fallback received"} : log_type{"fallback received"};
        EXPECT_EQ(log, heard);
        EXPECT_FALSE(box->is_cursor_visible());
        keyboard_focus().set_default_focus(nullptr);
    }
}

TEST_F(InputReachTest, JoystickFocusSkipsHiddenAndDisabledComponentsUntilTheyAreBack) {
    scene_type scene;
    auto panel = page_at(scene, 10, 10);
    auto b = button_on(*panel, 5, 5);
    joystick_focus().add_focus(*b);
    int presses = 0;
    b->joystick_button_down_event.subscribe([&](const auto&) { ++presses; });
    SDL_Event press{};
    press.type = SDL_JOYBUTTONDOWN;
    scene.on_update = [&](int n) {
        if (n == 1) panel->hide();
        if (n == 2) {
            panel->show();
            b->disable();
        }
        if (n == 3) b->enable();
    };
    scene.run_stages({{press}, {press}, {press}, {press}, {}});
    joystick_focus().remove_focus(*b);
    EXPECT_EQ(presses, 2);
}

}  // namespace
