/*
 * Tests GX_APPLICATION: its setters reaching the video subsystem, screen start-up in a good mode,
 * in an already enabled mode and in failing modes, the window caption and icon, and the scene
 * chain that launch runs. Two helper scenes write into one shared log. chain_scene names its
 * successor on its first update and then ends or quits. switching_scene asks the application for
 * another scene from a key handler. SetUp clears the log and makes time delays a no-op so the
 * loops never sleep; TearDown restores the delay and disables the video subsystem until it reports
 * disabled, so each test starts with a base use count of zero.
 */
#include "engine/application/gx_application.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_video_surface.h"
#include "tests/support/test_support.h"

namespace {

// What happened to the scenes of a chain, in order.
std::vector<std::string>& chain_log() {
    // A function-local static outlives every scene, so the entries that destructors write after
    // the application frees a scene are still there for the test to compare.
    static std::vector<std::string> log;
    return log;
}

// A scene that names its successor on its first update tick and ends.
class chain_scene : public GX_SCENE {
public:
    using successor_maker = std::function<std::unique_ptr<GX_SCENE>()>;

    // An empty successor maker means no successor; quits chooses quit() over end_scene().
    chain_scene(std::string name, successor_maker successor, bool quits = false)
        : name_(std::move(name)), successor_(std::move(successor)), quits_(quits) {}
    // The destructor's entry is how the tests see when, and in what order, the application frees a
    // scene.
    ~chain_scene() override { chain_log().push_back("release " + name_); }

    void initialize_scene() override { chain_log().push_back("initialize " + name_); }
    void handle_update_event() override {
        // The suffix appears only if the application has not made this scene the running one while
        // it updates.
        chain_log().push_back("run " + name_ + (running_scene() == this ? "" : " (not the running scene)"));
        // The successor is named before ending or quitting; under quit it is freed together with
        // this scene without being initialized or run.
        if (successor_) set_next_scene(successor_());
        if (quits_) {
            quit();
        } else {
            end_scene();
        }
    }
    void redraw() override {}

private:
    std::string name_;
    successor_maker successor_;
    bool quits_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        chain_log().clear();
        gx_time().set_delay_function([](int32_t) {});
    }
    // The loop disables as many times as needed, since a test may leave the subsystem enabled more
    // than once.
    void TearDown() override {
        gx_time().reset_delay_function();
        while (video_subsystem().is_enabled()) video_subsystem().disable();
    }

    // The video subsystem with the game's surface settings.
    static void prepare_video(GX_APPLICATION& app, int32_t width, int32_t height, int32_t bpp) {
        // The settings go through the application's setters, which write them into the video
        // subsystem too; the rest is set on the subsystem directly: windowed, software surface, no
        // OpenGL.
        app.set_window_width(width);
        app.set_window_height(height);
        app.set_screen_resolution(bpp);
        app.set_opengl_enabled(false);
        video_subsystem().set_fullscreen(false);
        video_subsystem().set_hardware_surface(false);
        video_subsystem().set_software_surface(true);
    }
};

TEST_F(ApplicationTest, SettersWriteTheApplicationAndTheVideoSubsystem) {
    GX_APPLICATION app;
    app.set_window_width(800);
    app.set_window_height(600);
    app.set_screen_resolution(24);
    app.set_opengl_enabled(true);
    EXPECT_EQ(app.window_width(), 800);
    EXPECT_EQ(app.window_height(), 600);
    EXPECT_EQ(app.screen_resolution(), 24);
    EXPECT_TRUE(app.is_opengl_enabled());
    // The setters write the surface settings of the video subsystem as well as the application's
    // own fields.
    EXPECT_EQ(video_subsystem().video_surface_width(), 800);
    EXPECT_EQ(video_subsystem().video_surface_height(), 600);
    EXPECT_EQ(video_subsystem().video_surface_bpp(), 24);
    EXPECT_TRUE(video_subsystem().opengl());
    app.set_opengl_enabled(false);
    EXPECT_FALSE(video_subsystem().opengl());
    // Fullscreen was never set, so it stays off.
    EXPECT_FALSE(app.is_fullscreen_enabled());

    app.set_application_id("tolvenar");
    ASSERT_TRUE(application_id().item().has_value());
    EXPECT_EQ(*application_id().item(), "tolvenar");
}

TEST_F(ApplicationTest, InitializeScreenEnablesAndReportsTheGrantedMode) {
    GX_APPLICATION app;
    prepare_video(app, 1024, 900, 32);
    app.initialize_screen();
    ASSERT_TRUE(video_subsystem().is_enabled());
    // After a successful start, the application's screen is the very surface the video subsystem
    // holds.
    EXPECT_EQ(app.screen(), video_subsystem().video_surface());
    EXPECT_EQ(app.window_width(), 1024);
    EXPECT_EQ(app.window_height(), 900);
    EXPECT_EQ(app.screen_resolution(), 32);
}

TEST_F(ApplicationTest, InitializeScreenKeepsAnEnabledModeAndOverwritesTheSettings) {
    GX_APPLICATION app;
    prepare_video(app, 320, 200, 24);
    video_subsystem().enable();
    SDL_Surface* screen = SDL_GetVideoSurface();
    // Settings changed after the mode was set do not reach SDL without a new enable.
    app.set_window_width(640);
    app.set_screen_resolution(32);
    app.initialize_screen();
    // An already enabled mode is kept: the same SDL surface, a use count of 1, and the
    // application's settings are overwritten with the enabled 320×200×24 mode rather than the 640
    // and 32 set afterwards.
    EXPECT_EQ(SDL_GetVideoSurface(), screen);
    EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 1);
    EXPECT_EQ(app.window_width(), 320);
    EXPECT_EQ(app.window_height(), 200);
    EXPECT_EQ(app.screen_resolution(), 24);
}

// A start that fails keeps nothing: no screen, the base's start undone, the
// kit not left running. The next start works.
TEST_F(ApplicationTest, AScreenThatCannotStartKeepsNothing) {
    struct failing_mode {
        const char* name;
        int32_t width, height, bpp;
        int32_t error_code;
    };
    // Both depths are expected to fail with video_mode_not_supported.
    const failing_mode modes[] = {
        {"a depth SDL has no mode for", 64, 48, 7, GX_ERROR_CODES::video_mode_not_supported},
        {"a depth above any mode", 64, 48, 33, GX_ERROR_CODES::video_mode_not_supported},
    };
    // This relies on TearDown having brought the base count back to zero after earlier tests.
    ASSERT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
    for (const failing_mode& m : modes) {
        SCOPED_TRACE(m.name);
        GX_APPLICATION app;
        prepare_video(app, m.width, m.height, m.bpp);
        EXPECT_THROW(app.initialize_screen(), GX_ERROR_EXCEPTION);
        EXPECT_EQ(error_handler().last_error_code(), m.error_code);
        EXPECT_FALSE(video_subsystem().is_enabled());
        EXPECT_EQ(video_subsystem().video_surface(), nullptr);
        EXPECT_EQ(app.screen(), nullptr);
        EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
        EXPECT_FALSE(gx_eq_is_running());
        // A valid 32-bit mode on the same application must now start, which shows the failure left
        // nothing behind; the disable below brings the count back to zero for the next mode.
        prepare_video(app, 64, 48, 32);
        app.initialize_screen();
        EXPECT_NE(app.screen(), nullptr);
        EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 1);
        video_subsystem().disable();
        EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
        EXPECT_FALSE(gx_eq_is_running());
    }
}

TEST_F(ApplicationTest, CaptionWithEmptyIconCaption) {
    GX_APPLICATION app;
    prepare_video(app, 64, 48, 32);
    app.initialize_screen();
    app.set_window_title("Tolvenar");
    EXPECT_EQ(app.window_title(), "Tolvenar");
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(title, "Tolvenar");
    // Only the window title is set, and SDL reports the icon caption as an empty string, not null.
    EXPECT_STREQ(icon, "");
}

TEST_F(ApplicationTest, IconIsLoadedWithBlackTransparent) {
    gx_test::scoped_work_dir dir;
    GX_APPLICATION app;
    prepare_video(app, 64, 48, 32);
    app.initialize_screen();
    // A 4×4 picture, all zero and so black, saved as a BMP into the scoped working directory.
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(SDL_SaveBMP(picture, "icon.bmp"), 0);
    SDL_FreeSurface(picture);

    app.set_window_icon("icon.bmp");
    EXPECT_EQ(app.icon_filename(), "icon.bmp");
    const auto& icon = bitmap_factory().last_bitmap();
    ASSERT_NE(icon, nullptr);
    // The colour-key flag is set and the key's colour bits are zero, i.e. black; the top byte is
    // masked off before comparing.
    EXPECT_TRUE((icon->item()->flags & SDL_SRCCOLORKEY) != 0);
    EXPECT_EQ(icon->item()->format->colorkey & 0x00FFFFFFu, 0u);

    EXPECT_THROW(app.set_window_icon("missing.png"), GX_ERROR_EXCEPTION);
    EXPECT_EQ(error_handler().last_error_code(), 2212);
    // The failed load still throws, yet the requested name is recorded, so the name is stored
    // before the picture is loaded.
    EXPECT_EQ(app.icon_filename(), "missing.png");
}

TEST_F(ApplicationTest, LaunchWithoutSceneReturnsAtOnce) {
    GX_APPLICATION app;
    app.launch();
    EXPECT_EQ(app.scene(), nullptr);
    // With no scene, launch returns without initializing or running anything.
    EXPECT_TRUE(chain_log().empty());
}

TEST_F(ApplicationTest, ChainRunsEachSceneAfterReleasingTheOneBefore) {
    GX_APPLICATION app;
    prepare_video(app, 64, 48, 32);
    app.initialize_screen();
    // A names B, B names a new A, which names nobody.
    app.set_scene(std::make_unique<chain_scene>("A", [] {
        return std::make_unique<chain_scene>("B", [] { return std::make_unique<chain_scene>("A'", nullptr); });
    }));
    app.launch();
    const std::vector<std::string> expected = {
        "initialize A",  "run A",  "release A",  "initialize B", "run B",
        "release B",     "initialize A'", "run A'", "release A'",
    };
    // Each scene is released before the next is initialized, so two scenes never live side by
    // side; A' names nobody, so the chain ends after it.
    EXPECT_EQ(chain_log(), expected);
    EXPECT_EQ(app.scene(), nullptr);
    // After the chain, neither the application nor the running-scene query holds a scene.
    EXPECT_EQ(running_scene(), nullptr);
}

TEST_F(ApplicationTest, QuitEndsTheChainEvenWithASuccessorNamed) {
    GX_APPLICATION app;
    prepare_video(app, 64, 48, 32);
    app.initialize_screen();
    app.set_scene(std::make_unique<chain_scene>(
        "A", [] { return std::make_unique<chain_scene>("B", nullptr); }, true));
    app.launch();
    // B was made by A and released with it, never prepared nor run.
    const std::vector<std::string> expected = {"initialize A", "run A", "release B", "release A"};
    EXPECT_EQ(chain_log(), expected);
    EXPECT_EQ(app.scene(), nullptr);
}

// A scene that, from a key handler of its running loop, asks the
// application for another scene.
class switching_scene : public GX_SCENE {
public:
    switching_scene(GX_APPLICATION& app, std::string name, std::function<std::unique_ptr<GX_SCENE>()> other)
        : app_(app), name_(std::move(name)), other_(std::move(other)) {}
    ~switching_scene() override { chain_log().push_back("release " + name_); }
    void initialize_scene() override {
        chain_log().push_back("initialize " + name_);
        // Pushing a key-down event during initialize makes the loop deliver a key event to this
        // scene in its first iteration.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_a;
        gx_eq_push(&e);
    }
    void handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>&) override {
        chain_log().push_back("key " + name_);
        // Asking for the other scene from inside the handler is the case under test; B has no
        // maker and does nothing here.
        if (other_) app_.set_scene(other_());
    }
    void handle_update_event() override {
        chain_log().push_back("update " + name_);
        // The scene without another scene to ask for ends the run by quitting at its update.
        if (!other_) quit();
    }
    void redraw() override {}

private:
    GX_APPLICATION& app_;
    std::string name_;
    std::function<std::unique_ptr<GX_SCENE>()> other_;
};

TEST_F(ApplicationTest, SetSceneFromAHandlerOfTheRunningSceneHandsOverAfterItsIteration) {
    GX_APPLICATION app;
    prepare_video(app, 64, 48, 32);
    app.initialize_screen();
    SDL_Event stale;
    // Events left over from the screen's start are drained, so the only key events are those the
    // scenes push.
    while (gx_eq_poll(&stale) == 1) {
    }
    app.set_scene(std::make_unique<switching_scene>(app, "A", [&app] {
        return std::make_unique<switching_scene>(app, "B", nullptr);
    }));
    app.launch();
    // A finishes the iteration in which it asked (its update still runs),
    // is released, and B runs.
    const std::vector<std::string> expected = {"initialize A", "key A",     "update A", "release A",
                                               "initialize B", "key B",     "update B", "release B"};
    // B also logs a key, because its own initialize pushes an event too.
    EXPECT_EQ(chain_log(), expected);
    EXPECT_EQ(app.scene(), nullptr);
}

}  // namespace
