/*
 * Drives GX_SCENE's run loop with scripted scenes and checks the order of one tick's work: queued
 * input first, then the update, the animation event with the current tick, the redraw, and last
 * the hand-over to the next scene. logging_scene appends each callback it receives to a log the
 * fixture owns, and runs optional hooks from its update and key-down handlers, so a test can end
 * the scene, name a successor or quit from inside the loop. SceneTest brings up a 64 by 48
 * software video surface and empties leftover events before each test. Its helpers push SDL events
 * through the event-queue kit before run is called.
 */
#include "engine/application/gx_scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"
#include "tests/support/fake_clock.h"
#include "tests/support/platform/stale_events.h"

namespace {

// A scene that writes down what reaches it and runs a script at chosen points.
class logging_scene : public GX_SCENE {
public:
    // Every published animation tick is logged with its tick value, which places it among the
    // other callbacks in the log.
    explicit logging_scene(std::vector<std::string>& log) : log_(log) {
        animation_event().subscribe([this](int32_t ticks) { log_.push_back("animation " + std::to_string(ticks)); });
    }

    std::function<void(logging_scene&, int)> on_update;
    std::function<void(logging_scene&, int32_t)> on_key_down;

    void initialize_scene() override { log_.push_back("initialize"); }
    // updates_ counts from 1, and the hook receives that count so a script can act on a chosen
    // tick.
    void handle_update_event() override {
        ++updates_;
        log_.push_back("update " + std::to_string(updates_));
        if (on_update) on_update(*this, updates_);
    }
    // The log shows whether, at redraw time, this scene is both the running scene and still
    // running.
    void redraw() override {
        log_.push_back(running_scene() == this && is_running() ? "redraw while running" : "redraw outside");
    }
    void handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& e) override {
        log_.push_back("key down " + std::to_string(e->key()));
        if (on_key_down) on_key_down(*this, e->key());
    }
    void handle_key_up_event(const std::shared_ptr<GX_KEYBOARD_EVENT>&) override { log_.push_back("key up"); }
    void handle_mouse_button_down_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>&) override { log_.push_back("mouse button down"); }
    void handle_mouse_button_up_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>&) override { log_.push_back("mouse button up"); }
    void handle_mouse_motion_event(const std::shared_ptr<GX_MOUSEMOTION_EVENT>&) override { log_.push_back("mouse motion"); }
    void handle_joystick_axis_event(const std::shared_ptr<GX_JOYSTICK_AXIS_EVENT>&) override { log_.push_back("joystick axis"); }
    void handle_joystick_ball_event(const std::shared_ptr<GX_JOYSTICK_BALL_EVENT>&) override { log_.push_back("joystick ball"); }
    void handle_joystick_button_down_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>&) override {
        log_.push_back("joystick button down");
    }
    void handle_joystick_button_up_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>&) override { log_.push_back("joystick button up"); }
    void handle_joystick_hat_event(const std::shared_ptr<GX_JOYSTICK_HAT_EVENT>&) override { log_.push_back("joystick hat"); }

private:
    // The log is held by reference, so the vector must outlive the scene; the fixture owns it.
    std::vector<std::string>& log_;
    int updates_ = 0;
};

class plain_scene : public GX_SCENE {
public:
    void initialize_scene() override {}
    void redraw() override {}
};

// SDL and the event-queue kit up, a small screen, and a clock that only moves
// when the loop sleeps (so no test waits for real time).
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        GX_VIDEO_SUBSYSTEM& video = video_subsystem();
        video.set_video_surface_width(64);
        video.set_video_surface_height(48);
        video.set_software_surface(true);
        video.enable();
        // Events left over from earlier tests would otherwise reach the handlers and change the
        // log.
        gx_test::drain_stale_events();
    }
    void TearDown() override {
        video_subsystem().disable();
    }

    static void push(const SDL_Event& event) {
        SDL_Event copy = event;
        // A failing ASSERT here only returns from push; the test is marked failed but goes on.
        ASSERT_EQ(gx_eq_push(&copy), 0);
    }
    static void push_key_down(SDLKey key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        push(event);
    }
    static void push_quit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    }

    // The clock starts at 1000, hence "animation 1000"; 30 ticks pass before the second update.
    gx_test::fake_clock clock_{1000};
    std::vector<std::string> log_;
};

TEST_F(SceneTest, EveryUpdateRunsLogicAnimationRedrawThenTheHandOver) {
    logging_scene scene(log_);
    scene.on_update = [](logging_scene& s, int n) {
        // At the second update the hook starts the hand-over; that tick's animation and redraw
        // still run, then the loop stops, so exactly two ticks are logged.
        if (n == 2) s.set_next_scene_and_start([] { return std::make_unique<plain_scene>(); });
    };
    EXPECT_EQ(running_scene(), nullptr);
    scene.run(video_subsystem().video_surface());
    const std::vector<std::string> expected = {
        "update 1", "animation 1000", "redraw while running",
        "update 2", "animation 1030", "redraw while running",
    };
    EXPECT_EQ(log_, expected);
    // The hand-over ran last in the second tick: the frame in which the scene
    // ended was still drawn, and the loop stopped after it.
    ASSERT_NE(scene.next_scene(), nullptr);
    EXPECT_NE(dynamic_cast<plain_scene*>(scene.next_scene()), nullptr);
    EXPECT_EQ(running_scene(), nullptr);
    EXPECT_FALSE(scene.is_running());
    // After run, running_scene() is null again and the scene keeps the surface it ran on as its
    // screen.
    EXPECT_EQ(scene.screen(), video_subsystem().video_surface());
}

TEST_F(SceneTest, HandOverWithoutFactoryLeavesNoSuccessor) {
    plain_scene scene;
    scene.set_next_scene(std::make_unique<plain_scene>());
    // A hand-over with no factory drops the successor named just before it.
    scene.set_next_scene_and_start(nullptr);
    scene.run(video_subsystem().video_surface());
    EXPECT_EQ(scene.next_scene(), nullptr);
}

// The scene and a mark the factory below reach without its own captures.
plain_scene* factory_scene = nullptr;
// A fixed value copied into the factory's captures; comparing it after the inner call shows those
// captures were still intact.
constexpr std::array<uint64_t, 4> factory_mark{0x5ce4e0015ce4e001u, 0x5ce4e0025ce4e002u, 0x5ce4e0035ce4e003u,
                                               0x5ce4e0045ce4e004u};

// A factory that names another successor while it runs (and so replaces
// itself) still reads its own captures afterwards: what it returns stands.
TEST_F(SceneTest, AFactoryThatNamesAnotherSuccessorLivesThroughItsCall) {
    plain_scene scene;
    factory_scene = &scene;
    bool intact = false;
    // A static is reachable from the lambda without a capture, so the mark is the factory's only
    // captured state.
    static bool* intact_cell = nullptr;
    intact_cell = &intact;
    scene.set_next_scene_and_start([mark = factory_mark] {
        // This replaces the stored factory while that factory is still running.
        factory_scene->set_next_scene_and_start(nullptr);
        *intact_cell = mark == factory_mark;
        return std::make_unique<plain_scene>();
    });
    scene.run(video_subsystem().video_surface());
    EXPECT_TRUE(intact);
    EXPECT_NE(scene.next_scene(), nullptr);
    factory_scene = nullptr;
}

TEST_F(SceneTest, ClosingTheWindowQuitsAfterTheIterationEnds) {
    logging_scene scene(log_);
    scene.set_next_scene(std::make_unique<plain_scene>());
    // The quit is queued before the key, yet both are handled in the same slice, and the quit
    // drops the successor named before run.
    push_quit();
    push_key_down(SDLK_a);
    scene.run(video_subsystem().video_surface());
    // The key queued after the quit is still delivered in the same slice, and
    // the update tick of that iteration still runs once.
    const std::vector<std::string> expected = {"key down 97", "update 1", "animation 1000", "redraw while running"};
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(scene.next_scene(), nullptr);
}

TEST_F(SceneTest, KeyHandlerNamesTheSuccessorAndEndsTheScene) {
    logging_scene scene(log_);
    scene.on_key_down = [](logging_scene& s, int32_t key) {
        if (key == SDLK_RETURN) {
            s.set_next_scene(std::make_unique<plain_scene>());
            // Unlike quit, end_scene keeps the successor just named.
            s.end_scene();
        }
    };
    push_key_down(SDLK_RETURN);
    scene.run(video_subsystem().video_surface());
    const std::vector<std::string> expected = {"key down 13", "update 1", "animation 1000", "redraw while running"};
    EXPECT_EQ(log_, expected);
    EXPECT_NE(scene.next_scene(), nullptr);
}

TEST_F(SceneTest, QuitDropsANamedSuccessor) {
    logging_scene scene(log_);
    scene.on_update = [](logging_scene& s, int) {
        s.set_next_scene(std::make_unique<plain_scene>());
        // Naming a successor and then quitting in the same tick leaves none.
        s.quit();
    };
    scene.run(video_subsystem().video_surface());
    EXPECT_EQ(scene.next_scene(), nullptr);
}

TEST_F(SceneTest, EachInputKindReachesItsOwnHandler) {
    struct input_case {
        Uint8 type;
        const char* handler;  // nullptr: the scene does not listen
    };
    const input_case cases[] = {
        {SDL_KEYDOWN, "key down 0"},
        {SDL_KEYUP, "key up"},
        {SDL_MOUSEMOTION, "mouse motion"},
        {SDL_MOUSEBUTTONDOWN, "mouse button down"},
        {SDL_MOUSEBUTTONUP, "mouse button up"},
        {SDL_JOYAXISMOTION, "joystick axis"},
        {SDL_JOYBALLMOTION, "joystick ball"},
        {SDL_JOYHATMOTION, "joystick hat"},
        {SDL_JOYBUTTONDOWN, "joystick button down"},
        {SDL_JOYBUTTONUP, "joystick button up"},
        {SDL_ACTIVEEVENT, nullptr},
        {SDL_VIDEORESIZE, nullptr},
        {SDL_VIDEOEXPOSE, nullptr},
        {SDL_USEREVENT, nullptr},
    };
    for (const auto& c : cases) {
        log_.clear();
        logging_scene scene(log_);
        // Each scene ends after its first update, so run returns after one tick.
        scene.on_update = [](logging_scene& s, int) { s.end_scene(); };
        SDL_Event event{};
        event.type = c.type;
        if (c.type == SDL_USEREVENT) event.user.code = 9;
        push(event);
        scene.run(video_subsystem().video_surface());
        // The handler (if any) first, then the tick: update, animation, redraw.
        const std::size_t expected_size = c.handler != nullptr ? 4 : 3;
        ASSERT_EQ(log_.size(), expected_size) << int(c.type);
        EXPECT_EQ(log_.front(), c.handler != nullptr ? c.handler : "update 1") << int(c.type);
    }
}

TEST_F(SceneTest, NoFrameCounterUnlessAskedForAtRun) {
    plain_scene scene;
    // Without set_frame_counter_displayed(true), run does not create a counter.
    scene.set_next_scene_and_start(nullptr);
    scene.run(video_subsystem().video_surface());
    EXPECT_EQ(scene.frame_counter(), nullptr);
}

TEST_F(SceneTest, MakeSceneGivesALoopNotYetRunning) {
    plain_scene scene;
    // A freshly built scene already reports make_scene as called, but has no loop running, no
    // successor, no counter and no screen.
    EXPECT_TRUE(scene.is_make_scene_called());
    EXPECT_FALSE(scene.is_running());
    EXPECT_FALSE(scene.next_scene_is_set());
    EXPECT_FALSE(scene.is_frame_counter_displayed());
    EXPECT_EQ(scene.next_scene(), nullptr);
    EXPECT_EQ(scene.screen(), nullptr);
}

}  // namespace
