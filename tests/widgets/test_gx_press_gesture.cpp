// A press, its drags and its release are one gesture: every release ends
// its press wherever it lands, the drags reach only what took the press and
// follow it outside itself, the scene's button state is SDL's, and a
// disabled widget still shows its tooltip. Driven with SDL events through
// running scenes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_slider.h"
#include "engine/widgets/gx_widget_options.h"
#include "engine/widgets/gx_widget_scene.h"
#include "engine/widgets/gx_window.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_widget_test;
using widget_scene = scripted_scene<GX_WIDGET_SCENE>;
using plain_scene = scripted_scene<component_scene>;

class PressGestureTest : public gx_look_test::look_test {};

// A slider at (20, 20), 110 x 14, from 0 to 100.
std::shared_ptr<GX_SLIDER> slider_at(int32_t x, int32_t y) {
    auto s = gx_make_horizontal<GX_SLIDER>(0, 100);
    s->set_size(110, 14);
    s->set_position(x, y);
    component_event_queue().flush();
    return s;
}

bool has_drag_notice(const log_type& log) {
    for (const std::string& line : log) {
        if (line.find("drag") != std::string::npos) return true;
    }
    return false;
}

struct point {
    int32_t x, y;
};

// Where a dialog (80 x 40, shown at x, y in a running widget scene, free to
// be dragged anywhere) is after the stages.
point dialog_after_stages(int32_t x, int32_t y, const std::vector<std::vector<SDL_Event>>& stages) {
    widget_options().set_dialog_dragging_restriction_enabled(false);
    widget_scene scene;
    set_running_scene(&scene);
    auto d = gx_make_dialog("Drag", 80, 40);
    d->set_position(x, y);
    d->show_window();
    scene.run_stages(stages);
    const point at{d->x(), d->y()};
    d->hide_window();
    set_running_scene(nullptr);
    return at;
}

// --- every release ends its press ------------------------------------------------

TEST_F(PressGestureTest, ReleaseAtTheWindowEdgeOrOverNothingEndsThePress) {
    struct edge_case {
        const char* name;
        bool in_widget_scene;  // else a plain scene where the slider is alone
        int end_x, end_y;      // where the drag leaves and the button goes up
    };
    const edge_case cases[] = {
        {"past the left edge (SDL reports x = 0)", true, 0, 27},
        {"past the top edge (SDL reports y = 0)", true, 60, 0},
        {"over nothing", false, 80, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_type log;
        std::unique_ptr<widget_scene> ws;
        std::unique_ptr<plain_scene> ps;
        auto slider = slider_at(20, 20);
        auto target = gx_make_with_size<GX_BUTTON>(40, 20);
        target->set_position(20, 80);
        record_input(*target, "button", log);
        GX_COMPONENT_SCENE* scene = nullptr;
        if (c.in_widget_scene) {
            ws = std::make_unique<widget_scene>();
            ws->add_widget(slider);
            ws->add_widget(target);
            scene = ws.get();
        } else {
            ps = std::make_unique<plain_scene>();
            ps->add_component(slider);
            ps->add_component(target);
            scene = ps.get();
        }
        component_event_queue().flush();
        int32_t at_release = -1;
        const std::vector<std::vector<SDL_Event>> stages{
            {motion(60, 27), button(true, 60, 27), motion(40, 20), motion(c.end_x, c.end_y),
             button(false, c.end_x, c.end_y)},
            // Bare moves, along the slider and over the button.
            {motion(40, 27), motion(80, 27), motion(120, 27), motion(30, 90), motion(35, 92)},
            {}};
        auto note = [&](int n) {
            if (n == 1) at_release = slider->current_value();
        };
        if (ws) {
            ws->on_update = note;
            ws->run_stages(stages);
        } else {
            ps->on_update = note;
            ps->run_stages(stages);
        }
        EXPECT_FALSE(scene->is_mouse_down());
        EXPECT_FALSE(scene->is_mouse_dragged());
        EXPECT_EQ(slider->current_value(), at_release);
        EXPECT_FALSE(has_drag_notice(log)) << log.back();
    }
}

// --- the drags reach only what took the press ------------------------------------

TEST_F(PressGestureTest, DragFromTheBackgroundMovesNothingItCrosses) {
    {
        SCOPED_TRACE("a slider crossed");
        widget_scene scene;
        auto slider = slider_at(20, 20);
        scene.add_widget(slider);
        scene.run_stages({{motion(5, 5), button(true, 5, 5), motion(30, 27), motion(70, 27), motion(100, 27),
                           button(false, 100, 27)}});
        EXPECT_EQ(slider->current_value(), 0);
    }
    {
        SCOPED_TRACE("a dialog's title bar crossed, after an earlier drag of the dialog");
        const point at = dialog_after_stages(
            40, 40,
            {{motion(50, 45), button(true, 50, 45), motion(45, 45), button(false, 45, 45)},
             {motion(2, 100), button(true, 2, 100), motion(30, 42), motion(60, 42), motion(100, 44),
              button(false, 100, 44)}});
        EXPECT_EQ(at.x, 35);
        EXPECT_EQ(at.y, 40);
    }
}

// --- the pressed component keeps its drag outside itself --------------------------

TEST_F(PressGestureTest, PressedSliderFollowsThePointerOutsideItself) {
    // The same horizontal path, once along the slider and once beside it
    // (or with wheel ticks in between): the value ends the same.
    struct path_case {
        const char* name;
        bool scrollbar;  // a vertical scroll bar, left sideways
        std::vector<SDL_Event> inside;
        std::vector<SDL_Event> outside;
    };
    const path_case cases[] = {
        {"a slider left sideways", false,
         {motion(40, 27), button(true, 40, 27), motion(60, 27), motion(90, 27)},
         {motion(40, 27), button(true, 40, 27), motion(60, 50), motion(90, 100)}},
        {"a scroll bar left sideways", true,
         {motion(27, 40), button(true, 27, 40), motion(27, 60), motion(27, 90)},
         {motion(27, 40), button(true, 27, 40), motion(60, 60), motion(150, 90)}},
        {"a wheel tick in the middle of the drag", false,
         {motion(40, 27), button(true, 40, 27), motion(60, 27), motion(90, 27)},
         {motion(40, 27), button(true, 40, 27), motion(60, 27), button(true, 60, 27, SDL_BUTTON_WHEELDOWN),
          button(false, 60, 27, SDL_BUTTON_WHEELDOWN), motion(90, 27)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t want = -1;
        for (const auto* path : {&c.inside, &c.outside}) {
            widget_scene scene;
            std::shared_ptr<GX_SLIDER> s;
            if (c.scrollbar) {
                s = gx_make_vertical<GX_SCROLLBAR>(0, 100);
                s->set_size(14, 100);
                s->set_position(20, 10);
            } else {
                s = slider_at(20, 20);
            }
            scene.add_widget(s);
            component_event_queue().flush();
            scene.run_stages({*path});
            EXPECT_TRUE(scene.is_mouse_down());
            if (path == &c.inside) {
                want = s->current_value();
                EXPECT_GT(want, 0);
            } else {
                EXPECT_EQ(s->current_value(), want);
            }
        }
    }
}

TEST_F(PressGestureTest, DialogFollowsAFastDragOfItsTitleBar) {
    const point at = dialog_after_stages(
        10, 10, {{motion(20, 13), button(true, 20, 13), motion(140, 13), motion(140, 73)}, {button(false, 140, 73)}});
    EXPECT_EQ(at.x, 130);
    EXPECT_EQ(at.y, 70);
}

// --- the scene's button state is SDL's ----------------------------------------------

// The logged pair A and B in a plain scene.
TEST_F(PressGestureTest, OtherButtonsAndLostReleasesKeepTheGestureWhole) {
    struct gesture_case {
        const char* name;
        std::vector<SDL_Event> events;
        log_type want;
        bool down_at_end;
    };
    const gesture_case cases[] = {
        {"another button during the press is heard by nobody; the press ends with its own button",
         {motion(15, 15), button(true, 15, 15), motion(65, 15), button(true, 65, 15, SDL_BUTTON_RIGHT),
          button(false, 66, 15, SDL_BUTTON_RIGHT), motion(67, 15), button(false, 67, 15)},
         {"A entered", "A moved 5,5", "A down 5,5", "A exited", "B entered", "A drag start 55,5", "A dragged 55,5",
          "A dragged 57,5", "A up 57,5", "A drag stop 57,5"},
         false},
        {"the other button still held after the press ended: its moves reach nobody",
         {motion(15, 15), button(true, 15, 15), button(true, 15, 15, SDL_BUTTON_RIGHT), button(false, 15, 15),
          motion(65, 15), motion(66, 15)},
         {"A entered", "A moved 5,5", "A down 5,5", "A up 5,5", "A clicked 5,5", "A exited", "B entered"},
         true},
        {"a button pressed again without a release heard starts a new gesture",
         {motion(15, 15), button(true, 15, 15), motion(65, 15), button(true, 65, 15), button(false, 65, 15)},
         {"A entered", "A moved 5,5", "A down 5,5", "A exited", "B entered", "A drag start 55,5", "A dragged 55,5",
          "B down 5,5", "B up 5,5", "B clicked 5,5"},
         false},
        {"a release without its press changes nothing",
         {motion(15, 15), button(false, 15, 15), motion(16, 15)},
         {"A entered", "A moved 5,5", "A moved 6,5"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_type log;
        plain_scene scene;
        add_logged_pair(scene, log);
        scene.run_stages({c.events});
        EXPECT_EQ(log, c.want);
        EXPECT_EQ(scene.is_mouse_down(), c.down_at_end);
    }
}

// SDL counts a button as held from its press to its release, whatever came
// before: a press it posts again after a lost release leaves the other
// buttons held, and a scene that starts while button events are queued
// starts from what SDL held before them. Each case starts with the buttons
// SDL holds from before the scene, posts its first stage before the scene
// starts and each later one after a frame; after every stage the scene
// holds a button exactly while SDL does. The logged pair A and B in a plain
// scene.
TEST_F(PressGestureTest, SceneHoldsTheButtonsSdlHoldsThroughLostReleasesAndAtItsStart) {
    const int left = SDL_BUTTON_LEFT, middle = SDL_BUTTON_MIDDLE, right = SDL_BUTTON_RIGHT;
    const log_type middle_click_on_a = {"A entered", "A moved 5,5", "A down 5,5", "A up 5,5", "A clicked 5,5"};
    struct held_case {
        const char* name;
        uint8_t held_before;
        std::vector<std::vector<SDL_Event>> stages;
        log_type want;
    };
    const held_case cases[] = {
        {"a left press posted again while the middle is held: the middle stays held and a left click is ignored",
         0,
         {{motion(15, 15)},
          {button(true, 15, 15, middle), button(true, 15, 15, left)},
          {button(true, 15, 15, left), button(false, 15, 15, left)},
          {button(true, 15, 15, left), button(false, 15, 15, left)},
          {button(false, 15, 15, middle)}},
         middle_click_on_a},
        {"the same without a lost release",
         0,
         {{motion(15, 15)},
          {button(true, 15, 15, middle), button(true, 15, 15, left)},
          {button(false, 15, 15, left)},
          {button(true, 15, 15, left), button(false, 15, 15, left)},
          {button(false, 15, 15, middle)}},
         middle_click_on_a},
        {"a right press posted again during a left press: the left press goes on",
         0,
         {{motion(15, 15)},
          {button(true, 15, 15, left), button(true, 15, 15, right)},
          {button(true, 15, 15, right), button(false, 15, 15, right), motion(16, 15)},
          {button(false, 16, 15, left)}},
         {"A entered", "A moved 5,5", "A down 5,5", "A drag start 6,5", "A dragged 6,5", "A up 6,5",
          "A drag stop 6,5"}},
        {"a left press queued as the scene starts, with the middle held since before: the middle stays held",
         SDL_BUTTON(middle),
         {{motion(15, 15), button(true, 15, 15, left)}, {button(false, 15, 15, left)}, {button(false, 15, 15, middle)}},
         {"A entered"}},
        {"two presses queued as the scene starts: the first begins the press, the second is another button",
         0,
         {{motion(15, 15), button(true, 15, 15, left), button(true, 15, 15, right)},
          {button(false, 15, 15, right), button(false, 15, 15, left)}},
         {"A entered", "A moved 5,5", "A down 5,5", "A up 5,5", "A clicked 5,5"}},
        {"a release queued as the scene starts ends a button held since before",
         SDL_BUTTON(left),
         {{motion(15, 15), button(false, 15, 15, left)}, {motion(65, 15)}},
         {"A entered", "A moved 5,5", "A exited", "B entered", "B moved 5,5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_sdl_mouse_buttons(c.held_before);
        log_type log;
        plain_scene scene;
        add_logged_pair(scene, log);
        std::vector<std::string> differences;
        auto post = [](const std::vector<SDL_Event>& stage) {
            for (const SDL_Event& e : stage) post_mouse_event(e);
        };
        scene.on_update = [&](int n) {
            if (scene.is_mouse_down() != (sdl_held_buttons() != 0)) {
                differences.push_back("after stage " + std::to_string(n - 1) + ": SDL holds " +
                                      std::to_string(sdl_held_buttons()));
            }
            if (static_cast<std::size_t>(n) < c.stages.size()) {
                post(c.stages[static_cast<std::size_t>(n)]);
            } else {
                scene.end_scene();
            }
        };
        post(c.stages[0]);
        scene.initialize_scene();
        scene.run(video_subsystem().video_surface());
        EXPECT_EQ(differences, std::vector<std::string>{});
        EXPECT_EQ(log, c.want);
    }
}

TEST_F(PressGestureTest, PressedComponentTakenOutMidDragHearsNoMoreAndTheReleaseStillEndsThePress) {
    log_type log;
    plain_scene scene;
    const logged_pair boxes = add_logged_pair(scene, log);
    scene.on_update = [&](int n) {
        if (n == 1) scene.remove_component(*boxes.a);
    };
    scene.run_stages({{motion(15, 15), button(true, 15, 15), motion(20, 15)},
                      {motion(65, 15), motion(66, 15), button(false, 66, 15)},
                      {motion(67, 15)}});
    EXPECT_EQ(log, (log_type{"A entered", "A moved 5,5", "A down 5,5", "A drag start 10,5", "A dragged 10,5",
                             "A exited", "B entered", "B moved 7,5"}));
    EXPECT_FALSE(scene.is_mouse_down());
}

// --- tooltips ----------------------------------------------------------------------------

TEST_F(PressGestureTest, VisibleWidgetShowsItsTooltipEnabledOrNot) {
    widget_options().set_tooltips_enabled(true);
    widget_options().set_tooltip_show_delay(1000);
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        widget_scene scene;
        auto b = add_placed<GX_BUTTON>(scene, 40, 20, 20, 20);
        b->set_tooltip("Why not");
        if (!enabled) b->disable();
        bool shown = false;
        scene.on_update = [&](int) {
            now_ += 600;
            shown = shown || scene.is_tooltip_visible();
        };
        scene.run_stages({{motion(30, 30)}, {}, {}, {}});
        EXPECT_TRUE(shown);
        EXPECT_EQ(GX_COMPONENT_SCENE::tooltip_label().text(), "Why not");
    }
}

// --- the kept answers of the input checks --------------------------------------------

// A chain of nested panels changed at random: the answers each component
// keeps (reachable, visible, top) always agree with a walk to the top.
TEST_F(PressGestureTest, KeptReachAnswersFollowEveryChangeOfADeepChain) {
    std::mt19937 rng(5);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::vector<std::shared_ptr<GX_PANEL>> panels;
    for (int i = 0; i < 60; ++i) {
        panels.push_back(gx_make_with_size<GX_PANEL>(10, 10));
        if (i > 0) panels[static_cast<std::size_t>(i - 1)]->add_widget(panels.back());
    }
    auto walk = [](const GX_COMPONENT& c, bool need_enabled) {
        for (const GX_COMPONENT* a = &c; a != nullptr; a = a->input_parent()) {
            if (!a->is_visible() || (need_enabled && !a->is_enabled())) return false;
        }
        return true;
    };
    auto top_of = [](const GX_COMPONENT& c) {
        const GX_COMPONENT* t = &c;
        while (t->input_parent() != nullptr) t = t->input_parent();
        return t;
    };
    for (int step = 0; step < 3000; ++step) {
        auto& p = panels[static_cast<std::size_t>(pick(static_cast<int>(panels.size())))];
        switch (pick(7)) {
            case 0: p->hide(); break;
            case 1: p->show(); break;
            case 2: p->disable(); break;
            case 3: p->enable(); break;
            case 4: {  // to another parent that it does not hold
                auto& to = panels[static_cast<std::size_t>(pick(static_cast<int>(panels.size())))];
                bool holds = false;
                for (const GX_COMPONENT* a = to.get(); a != nullptr; a = a->input_parent()) holds = holds || a == p.get();
                if (!holds) to->add_widget(p);
                break;
            }
            case 5:
                if (GX_WIDGET* parent = p->parent_widget()) parent->remove_widget(*p);
                break;
            case 6: {  // a panel's end: its children have no parent after
                const std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(panels.size())));
                if (GX_WIDGET* parent = panels[i]->parent_widget()) parent->remove_widget(*panels[i]);
                panels[i] = gx_make_with_size<GX_PANEL>(10, 10);
                break;
            }
        }
        // Asked in a random order, so kept answers of parents are reused.
        for (int k = 0; k < 5; ++k) {
            const GX_PANEL& q = *panels[static_cast<std::size_t>(pick(static_cast<int>(panels.size())))];
            ASSERT_EQ(q.is_input_reachable(), walk(q, true)) << "step " << step;
            ASSERT_EQ(q.is_input_visible(), walk(q, false)) << "step " << step;
            ASSERT_EQ(&q.input_top(), top_of(q)) << "step " << step;
        }
    }
    component_event_queue().flush();
}

}  // namespace
