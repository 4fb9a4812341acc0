// Component scenes driven through their event loop: the component under the
// pointer, clicks and drags in component coordinates, keyboard and joystick
// routing, the queue flushes and the redraw.
#include "engine/widgets/gx_component_scene.h"

#include <gtest/gtest.h>

#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_widget_test;
using scene_type = scripted_scene<component_scene>;

class ComponentSceneTest : public widget_test {};

// A point on a box's left or top edge (x 10 or y 10 for a) or on its right edge (x 30) is outside.
// At (25, 25), inside both boxes, the later-added b wins. A hidden b is skipped, and a removed a
// is no longer found.
TEST_F(ComponentSceneTest, ComponentAtFindsTheTopmostVisibleStrictlyInside) {
    scene_type scene;
    auto a = make_box(10, 10, 20, 20);
    auto b = make_box(20, 20, 20, 20);
    scene.add_component(a);
    scene.add_component(b);
    struct { int x, y; GX_COMPONENT* want; } cases[] = {
        {15, 15, a.get()}, {25, 25, b.get()}, {10, 15, nullptr}, {15, 10, nullptr},
        {30, 15, nullptr}, {29, 19, a.get()}, {39, 39, b.get()}, {40, 39, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(scene.component_at(c.x, c.y), c.want) << c.x << "," << c.y;
    b->hide();
    EXPECT_EQ(scene.component_at(25, 25), a.get());
    scene.remove_component(*a);
    EXPECT_FALSE(scene.has_component(*a));
    EXPECT_EQ(scene.component_at(25, 25), nullptr);
}

// A named input scenario: the SDL events grouped into stages as run_stages takes them, and the log
// the components are expected to produce.
struct input_case {
    const char* name;
    std::vector<std::vector<SDL_Event>> stages;
    log_type want;
};

// A at (10, 10) 30 x 30, B at (60, 10) 30 x 30.
TEST_F(ComponentSceneTest, MouseSequencesReachTheComponentsInTheirCoordinates) {
    // Positions are reported relative to the component: pointer (15, 16) over A at (10, 10) gives
    // 5,6. In a drag, the first motion after the press reports the drag start at the new position.
    // Once a drag has happened, the release gives "up" and "drag stop" but no "clicked".
    const input_case cases[] = {
        {"click",
         {{motion(15, 16), button(true, 15, 16), button(false, 15, 16)}},
         {"A entered", "A moved 5,6", "A down 5,6", "A up 5,6", "A clicked 5,6"}},
        {"drag within one component",
         {{motion(15, 15), button(true, 15, 15), motion(16, 15), motion(18, 20), button(false, 18, 20)}},
         {"A entered", "A moved 5,5", "A down 5,5", "A drag start 6,5", "A dragged 6,5", "A dragged 8,10",
          "A up 8,10", "A drag stop 8,10"}},
        {"the drag and the release go to the pressed component wherever the pointer is",
         {{motion(15, 15), button(true, 15, 15), motion(65, 15), button(false, 66, 16)}},
         {"A entered", "A moved 5,5", "A down 5,5", "A exited", "B entered", "A drag start 55,5", "A dragged 55,5",
          "A up 56,6", "A drag stop 56,6"}},
        {"a release outside every component ends the press",
         {{motion(15, 15), button(true, 15, 15), motion(50, 50), button(false, 50, 50), motion(65, 15)}},
         {"A entered", "A moved 5,5", "A down 5,5", "A exited", "A drag start 40,40", "A dragged 40,40",
          "A up 40,40", "A drag stop 40,40", "B entered", "B moved 5,5"}},
        {"wheel notices come on release",
         {{motion(15, 15), button(true, 15, 15, SDL_BUTTON_WHEELUP), button(false, 15, 15, SDL_BUTTON_WHEELUP),
           button(true, 15, 15, SDL_BUTTON_WHEELDOWN), button(false, 15, 15, SDL_BUTTON_WHEELDOWN)}},
         {"A entered", "A moved 5,5", "A wheel up", "A wheel down"}},
        {"a click before any motion goes where it is",
         {{button(true, 15, 15), button(false, 15, 15)}},
         {"A entered", "A down 5,5", "A up 5,5", "A clicked 5,5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_type log;
        scene_type scene;
        // add_logged_pair adds the A and B boxes described above and records their input in log.
        add_logged_pair(scene, log);
        scene.run_stages(c.stages);
        EXPECT_EQ(log, c.want);
    }
}

// The scene forgets its mouse focus after the release over nothing, but it keeps the drag start
// component. The shared mouse focus holder still points at a.
TEST_F(ComponentSceneTest, PressAndDragFlagsFollowThePress) {
    scene_type scene;
    auto a = make_box(10, 10, 30, 30);
    scene.add_component(a);
    scene.run_stages({{motion(15, 15), button(true, 15, 15), motion(16, 15), motion(50, 50), button(false, 50, 50)}});
    EXPECT_FALSE(scene.is_mouse_down());  // the release over nothing ended the press
    EXPECT_FALSE(scene.is_mouse_dragged());
    EXPECT_EQ(scene.drag_start_component(), a.get());
    EXPECT_EQ(scene.mouse_focus(), nullptr);
    EXPECT_EQ(mouse_focus().current_focus(), a.get());  // the shared focus keeps it
    EXPECT_EQ(scene.screen_mouse_x(), 50);
}

// The first 'x' arrives before anyone holds the focus and is lost. A press on keyboard-sensitive B
// gives B the focus; a press on A, which is not keyboard-sensitive, passes the focus to the
// default D.
TEST_F(ComponentSceneTest, KeysGoToTheComponentThatTookTheFocusByAPress) {
    log_type log;
    scene_type scene;
    auto a = make_box(10, 10, 30, 30);
    auto b = make_box(60, 10, 30, 30);
    auto d = make_box(0, 100, 5, 5);
    record_input(*a, "A", log);
    record_input(*b, "B", log);
    record_input(*d, "D", log);
    b->set_keyboard_sensitive(true);
    scene.add_component(a);
    scene.add_component(b);
    keyboard_focus().set_default_focus(d.get());
    // A is still pressed when the pointer reaches (150, 110), so A gets the drag at 140,100. The
    // press there hits no component, and the focus falls back to D again, emitting lost and
    // received.
    scene.run_stages({{key(true, 'x'), motion(65, 15), button(true, 65, 15), key(true, 'a'), key(false, 'a'),
                       button(false, 65, 15), motion(15, 15), button(true, 15, 15), key(true, 'b'),
                       motion(150, 110), button(true, 150, 110)}});
    EXPECT_EQ(log, (log_type{"B entered", "B moved 5,5", "B down 5,5", "B focus received", "B key down 97",
                             "B key up 97", "B up 5,5", "B clicked 5,5", "B exited", "A entered", "A moved 5,5",
                             "A down 5,5", "B focus lost", "D focus received", "D key down 98", "A exited",
                             "A drag start 140,100", "A dragged 140,100", "D focus lost", "D focus received"}));
}

// With no holder and no default focus, keys reach nobody.
TEST_F(ComponentSceneTest, KeyWithoutFocusIsDropped) {
    log_type log;
    scene_type scene;
    auto a = make_box(10, 10, 30, 30);
    record_input(*a, "A", log);
    scene.add_component(a);
    scene.run_stages({{key(true, 'x'), key(false, 'x')}});
    EXPECT_TRUE(log.empty());
}

// It hears at the next frame that the pointer left it.
TEST_F(ComponentSceneTest, HiddenOrRemovedComponentUnderTheOldPointerIsNotPressed) {
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "hidden");
        log_type log;
        scene_type scene;
        auto a = make_box(10, 10, 30, 30);
        record_input(*a, "A", log);
        scene.add_component(a);
        // After the first stage, A is hidden or removed, so the press in the second stage finds no
        // component and A hears only that the pointer left it.
        scene.on_update = [&](int n) {
            if (n != 1) return;
            if (remove) {
                scene.remove_component(*a);
            } else {
                a->hide();
            }
        };
        scene.run_stages({{motion(15, 15)}, {button(true, 15, 15), button(false, 15, 15)}});
        EXPECT_EQ(log, (log_type{"A entered", "A moved 5,5", "A exited"}));
        EXPECT_FALSE(scene.is_mouse_down());
    }
}

// Joystick input goes only to components listed in joystick_focus, never to the scene's own
// components. The list is shared, so a second scene with no components still reaches A.
TEST_F(ComponentSceneTest, JoystickEventsGoToTheListedComponentsOnly) {
    log_type log;
    scene_type scene;
    auto a = make_box(10, 10, 30, 30);
    a->joystick_button_down_event.subscribe([&](const auto& e) { log.push_back("A button " + std::to_string(e->button())); });
    scene.add_component(a);
    SDL_Event press{};
    press.type = SDL_JOYBUTTONDOWN;
    press.jbutton.button = 3;
    scene.run_stages({{press}});
    EXPECT_TRUE(log.empty());
    joystick_focus().add_focus(*a);
    scene_type second;
    second.run_stages({{press}});
    joystick_focus().remove_focus(*a);
    EXPECT_EQ(log, (log_type{"A button 3"}));
}

// Traced log: initialize_scene flushes the two earlier moves before "started". The move queued in
// update 1 is flushed before that frame's redraw. The frame of update 2 is still drawn after
// end_scene is asked for. The final end_scene flushes the move made after run.
TEST_F(ComponentSceneTest, QueueIsFlushedAtTheStartEveryFrameBeforeDrawingAndAtTheEnd) {
    log_type log;
    scene_type scene;
    auto a = make_box(10, 10, 30, 30, 0xFFFFFF, &log, "A");
    a->move_event.subscribe([&] { log.push_back("A move"); });
    scene.add_component(a);
    a->set_position(11, 11);  // before the start
    scene.on_update = [&](int n) {
        log.push_back("update " + std::to_string(n));
        if (n == 1) a->set_position(12, 12);
        if (n == 2) scene.end_scene();
    };
    scene.initialize_scene();
    log.push_back("started");
    scene.run(video_subsystem().video_surface());
    a->set_position(13, 13);
    scene.end_scene();
    // make_box's own move and the one made before the start come first.
    EXPECT_EQ(log, (log_type{"A move", "A move", "started", "update 1", "A move", "A redraw", "update 2", "A redraw",
                             "A move"}));
}

// The single empty stage runs one frame. Visible components are refreshed in the order they were
// added, so at (25, 25) B's blue covers A's red, and the hidden H is never redrawn.
TEST_F(ComponentSceneTest, RedrawRefreshesVisibleComponentsInOrderOverTheLastFrame) {
    log_type log;
    scene_type scene;
    auto a = make_box(10, 10, 30, 30, 0xFF0000, &log, "A");
    auto b = make_box(20, 20, 30, 30, 0x0000FF, &log, "B");
    auto hidden = make_box(0, 0, 5, 5, 0x00FF00, &log, "H");
    hidden->hide();
    scene.add_component(a);
    scene.add_component(b);
    scene.add_component(hidden);
    screen().fill(GX_COLOR(1, 2, 3));
    scene.run_stages({{}});
    EXPECT_EQ(log, (log_type{"A redraw", "B redraw"}));
    EXPECT_EQ(rgb_at(screen(), 15, 15), 0xFF0000u);
    EXPECT_EQ(rgb_at(screen(), 25, 25), 0x0000FFu);  // later on top
    EXPECT_EQ(rgb_at(screen(), 2, 2), 0x010203u);   // not cleared without OpenGL
}

// A box that runs a hook each time it renders.
class hook_box : public box_component {
public:
    using box_component::box_component;
    // Hook called after each redraw; an empty function means no hook.
    std::function<void()> on_redraw;
    void redraw() override {
        // The base redraw runs first, so the hook runs after this box has painted itself.
        box_component::redraw();
        if (on_redraw) on_redraw();
    }
};

// A component's redraw takes components out of the scene or puts new ones
// in: the frame draws the others as they were when it began, and the last
// owner of the removed one may be the scene.
TEST_F(ComponentSceneTest, RedrawKeepsToTheComponentsItBeganWith) {
    // After a.reset(), the scene is A's last owner, and B was moved in, so the scene is B's last
    // owner too. Removing either one destroys it, as the guards show. A removed B is skipped for
    // the rest of the frame, and the added D is not drawn until a later frame.
    enum class change { remove_itself, remove_the_next, add_one };
    struct expectation {
        change what;
        log_type frame;
    } cases[] = {
        {change::remove_itself, {"A redraw", "B redraw", "C redraw"}},
        {change::remove_the_next, {"A redraw", "C redraw"}},
        {change::add_one, {"A redraw", "B redraw", "C redraw"}},
    };
    for (const expectation& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        log_type log;
        scene_type scene;
        auto a = std::make_shared<hook_box>(0xFF0000, &log, "A");
        a->make_with_size(10, 10);
        GX_GUARD<GX_COMPONENT> watch_a(a.get());
        scene.add_component(a);
        auto b = make_box(20, 20, 10, 10, 0x00FF00, &log, "B");
        GX_GUARD<GX_COMPONENT> watch_b(b.get());
        scene.add_component(std::move(b));
        scene.add_component(make_box(40, 40, 10, 10, 0x0000FF, &log, "C"));
        hook_box* raw = a.get();
        a.reset();
        raw->on_redraw = [&] {
            switch (c.what) {
                case change::remove_itself: scene.remove_component(*raw); break;
                // b was moved into the scene, so the guard is the only remaining way to reach B.
                case change::remove_the_next: scene.remove_component(*watch_b.get()); break;
                case change::add_one: scene.add_component(make_box(60, 60, 10, 10, 0, &log, "D")); break;
            }
        };
        scene.run_stages({{}});  // one frame
        EXPECT_EQ(log, c.frame);
        EXPECT_EQ(watch_a.get() == nullptr, c.what == change::remove_itself);
        EXPECT_EQ(watch_b.get() == nullptr, c.what == change::remove_the_next);
    }
}

// The counter is looked for as any non-black pixel in the top-left 64 x 16 of a screen filled with
// black.
TEST_F(ComponentSceneTest, FrameCounterIsDrawnOnlyWhenDisplayed) {
    for (bool displayed : {false, true}) {
        SCOPED_TRACE(displayed ? "displayed" : "not displayed");
        scene_type scene;
        scene.set_frame_counter_displayed(displayed);
        screen().fill(GX_COLOR(0, 0, 0));
        scene.run_stages({{}});
        int lit = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) lit += rgb_at(screen(), x, y) != 0 ? 1 : 0;
        }
        EXPECT_EQ(lit > 0, displayed);
    }
}

// The layer takes the screen's full size and both sensitivities, so component_at finds it above
// the box. It paints nothing, which lets the box's green show through, and it stops pointing at
// the window once the window is destroyed.
TEST_F(ComponentSceneTest, WindowLayerCoversTheScreenAndDrawsNothing) {
    auto window = make_widget(10, 10);
    auto layer = std::make_shared<GX_WINDOW_LAYER>();
    layer->make(*window);
    EXPECT_EQ(layer->window(), window.get());
    EXPECT_EQ(layer->width(), screen_width);
    EXPECT_EQ(layer->height(), screen_height);
    EXPECT_TRUE(layer->is_keyboard_sensitive());
    EXPECT_TRUE(layer->is_mouse_sensitive());
    scene_type scene;
    auto below = make_box(10, 10, 30, 30, 0x00FF00);
    scene.add_component(below);
    scene.add_component(layer);
    EXPECT_EQ(scene.component_at(15, 15), layer.get());
    scene.run_stages({{}});
    EXPECT_EQ(rgb_at(screen(), 15, 15), 0x00FF00u);
    window.reset();
    EXPECT_EQ(layer->window(), nullptr);
}

}  // namespace
