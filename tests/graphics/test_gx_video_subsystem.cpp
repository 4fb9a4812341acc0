/*
 * Tests GX_VIDEO_SUBSYSTEM in two groups: first the switches and the flag word they produce, the
 * GL attributes passed to a setter, cursor visibility and the shared instance, all without a
 * screen. Then enabling and disabling against the base use count and the event-queue kit, and the
 * errors for refused modes and an SDL that cannot start. Every test builds its own object, but the
 * enable tests share the process-wide base count, which must be zero when they begin. So each test
 * must give back every use of the base it takes.
 */
#include "engine/graphics/gx_video_subsystem.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(VideoSubsystemSwitches, MakeLeavesADoubleBufferedSoftwareSurfaceWithPalette) {
    GX_VIDEO_SUBSYSTEM video;
    EXPECT_TRUE(video.doublebuffered());
    EXPECT_TRUE(video.software_surface());
    EXPECT_FALSE(video.hardware_surface());
    EXPECT_TRUE(video.hwpalette());
    EXPECT_FALSE(video.fullscreen());
    EXPECT_FALSE(video.opengl());
    EXPECT_FALSE(video.multisampled());
    EXPECT_FALSE(video.is_enabled());
    // These are only the requested mode values. No screen or cursor exists until enable(), so both
    // pointers are still null.
    EXPECT_EQ(video.video_surface_width(), 1024);
    EXPECT_EQ(video.video_surface_height(), 768);
    EXPECT_EQ(video.video_surface_bpp(), 32);
    EXPECT_EQ(video.video_surface(), nullptr);
    EXPECT_EQ(video.default_cursor(), nullptr);
    // Double buffering and the palette bit, and no hardware bit.
    EXPECT_EQ(video.video_mode_flags(), 0x60000000u);
}

// Every row starts from a fresh default object (flag word 0x60000000) and applies only its own
// lambda. For example, "software on" clears double buffering, so the word drops to 0x20000000.
// Changing double buffering in either direction turns software off and hardware on.
TEST(VideoSubsystemSwitches, SurfaceSwitchesDecideTheFlagWord) {
    struct step_case {
        const char* name;
        void (*apply)(GX_VIDEO_SUBSYSTEM&);
        bool software, hardware, doublebuffered;
        uint32_t flags;
    };
    const step_case cases[] = {
        {"software on drops double buffering",
         [](GX_VIDEO_SUBSYSTEM& v) { v.set_software_surface(true); }, true, false, false, 0x20000000u},
        {"software off means hardware",
         [](GX_VIDEO_SUBSYSTEM& v) { v.set_software_surface(false); }, false, true, false, 0x20000001u},
        {"double buffering off still selects hardware",
         [](GX_VIDEO_SUBSYSTEM& v) { v.set_doublebuffered(false); }, false, true, false, 0x20000001u},
        {"double buffering on selects hardware",
         [](GX_VIDEO_SUBSYSTEM& v) { v.set_doublebuffered(true); }, false, true, true, 0x60000001u},
        {"hardware on",
         [](GX_VIDEO_SUBSYSTEM& v) { v.set_hardware_surface(true); }, false, true, true, 0x60000001u},
        {"game settings",
         [](GX_VIDEO_SUBSYSTEM& v) {
             v.set_fullscreen(false);
             v.set_hardware_surface(false);
             v.set_software_surface(true);
         },
         true, false, false, 0x20000000u},
        {"full screen OpenGL without palette",
         [](GX_VIDEO_SUBSYSTEM& v) {
             v.set_fullscreen(true);
             v.set_opengl(true);
             v.set_hwpalette(false);
         },
         true, false, true, 0xC0000002u},
    };
    // A new object per row keeps one row's switches from leaking into the next row's expected
    // word.
    for (const auto& c : cases) {
        GX_VIDEO_SUBSYSTEM video;
        c.apply(video);
        EXPECT_EQ(video.software_surface(), c.software) << c.name;
        EXPECT_EQ(video.hardware_surface(), c.hardware) << c.name;
        EXPECT_EQ(video.doublebuffered(), c.doublebuffered) << c.name;
        EXPECT_EQ(video.video_mode_flags(), c.flags) << c.name;
    }
}

// A function-local static lets record_attribute stay a plain, capture-free function that can be
// passed where a setter is expected. It lives for the whole run, so each use must clear it first.
std::vector<std::pair<SDL_GLattr, int>>& recorded_attributes() {
    static std::vector<std::pair<SDL_GLattr, int>> recorded;
    return recorded;
}

// Returns 0 for every attribute, so the setter reports success each time.
int record_attribute(SDL_GLattr attribute, int value) {
    recorded_attributes().emplace_back(attribute, value);
    return 0;
}

// The twelve attributes must arrive in exactly this order with these values. No multisampling
// attributes appear, because multisampling is off by default.
TEST(VideoSubsystemGl, AttributesGoToSdlInOrderWithoutMultisampling) {
    GX_VIDEO_SUBSYSTEM video;
    video.set_opengl(true);
    recorded_attributes().clear();
    video.set_gl_attributes(record_attribute);
    const std::vector<std::pair<SDL_GLattr, int>> expected = {
        {SDL_GL_DOUBLEBUFFER, 1},   {SDL_GL_RED_SIZE, 8},         {SDL_GL_GREEN_SIZE, 8},
        {SDL_GL_BLUE_SIZE, 8},      {SDL_GL_ALPHA_SIZE, 0},       {SDL_GL_ACCUM_RED_SIZE, 0},
        {SDL_GL_ACCUM_GREEN_SIZE, 0}, {SDL_GL_ACCUM_BLUE_SIZE, 0}, {SDL_GL_ACCUM_ALPHA_SIZE, 0},
        {SDL_GL_BUFFER_SIZE, 24},   {SDL_GL_DEPTH_SIZE, 16},      {SDL_GL_STENCIL_SIZE, 8},
    };
    EXPECT_EQ(recorded_attributes(), expected);

    // Turning the software surface on clears double buffering, so the first attribute sent now
    // carries 0.
    video.set_software_surface(true);
    recorded_attributes().clear();
    video.set_gl_attributes(record_attribute);
    ASSERT_FALSE(recorded_attributes().empty());
    EXPECT_EQ(recorded_attributes().front(), std::make_pair(SDL_GL_DOUBLEBUFFER, 0));
}

// SDL_ShowCursor(-1) only reports the current state without changing it, so each check reads back
// the state the call before it left.
TEST(VideoSubsystemCursor, ShowAndHideSwitchSdlsCursor) {
    GX_VIDEO_SUBSYSTEM video;
    video.hide_cursor();
    EXPECT_EQ(SDL_ShowCursor(-1), 0);
    video.show_cursor();
    EXPECT_EQ(SDL_ShowCursor(-1), 1);
    video.set_mouse_cursor_visible(false);
    EXPECT_EQ(SDL_ShowCursor(-1), 0);
    video.set_mouse_cursor_visible(true);
    EXPECT_EQ(SDL_ShowCursor(-1), 1);
}

// video_subsystem() must return the same object on every call.
TEST(VideoSubsystemShared, OneObjectForTheWholeRun) {
    EXPECT_EQ(&video_subsystem(), &video_subsystem());
}

}  // namespace

// --- enabling: the base, the video mode and its errors ---

#include "engine/platform/c/gx_event_queue.h"
#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_video_surface.h"
#include "tests/support/test_support.h"

namespace {

// True while the event-queue kit accepts events (the event is taken back).
bool kit_is_running() {
    // The push fails once the kit has stopped. The poll loop drains the whole queue, not just this
    // event, so nothing pushed here reaches a later test.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = 4711;
    if (gx_eq_push(&event) != 0) return false;
    SDL_Event taken{};
    while (gx_eq_poll(&taken) == 1) {
    }
    return true;
}

// Requires a zero count on entry. Each enable adds one use, and the kit keeps running until the
// last user's disable brings the count back to zero.
TEST(VideoSubsystemEnable, TwoUsersStartTheBaseOnceAndTheLastStopsTheKit) {
    ASSERT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
    GX_VIDEO_SUBSYSTEM first, second;
    first.set_software_surface(true);
    second.set_software_surface(true);
    first.enable();
    EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_VIDEO), Uint32(SDL_INIT_TIMER | SDL_INIT_VIDEO));
    second.enable();
    EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 2);
    EXPECT_TRUE(kit_is_running());

    first.disable();
    EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 1);
    EXPECT_TRUE(kit_is_running());
    second.disable();
    EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
    EXPECT_FALSE(kit_is_running());
    // SDL itself stays up.
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    // A stop too many leaves the count at zero, so the next start starts the kit.
    first.disable();
    // The extra disable leaves the count at zero rather than below it. So the enable that follows
    // is again a first start and brings the kit back.
    EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
    first.enable();
    EXPECT_TRUE(kit_is_running());
    first.disable();
}

// The screen must be SDL's own video surface, at the requested size and the default depth of 32.
// Its clip rectangle covers the whole surface. The default cursor wraps SDL's current cursor and
// reports that it does not free it on dispose.
TEST(VideoSubsystemEnable, SetsTheRequestedModeAndMakesTheScreen) {
    GX_VIDEO_SUBSYSTEM video;
    video.set_video_surface_width(1024);
    video.set_video_surface_height(900);
    video.set_software_surface(true);
    video.enable();
    ASSERT_TRUE(video.is_enabled());
    ASSERT_NE(video.video_surface(), nullptr);
    SDL_Surface* screen = video.video_surface()->item();
    EXPECT_EQ(screen, SDL_GetVideoSurface());
    EXPECT_EQ(screen->w, 1024);
    EXPECT_EQ(screen->h, 900);
    EXPECT_EQ(screen->format->BitsPerPixel, 32);
    EXPECT_FALSE(video.video_surface()->is_opengl_enabled());
    EXPECT_EQ(screen->clip_rect.x, 0);
    EXPECT_EQ(screen->clip_rect.y, 0);
    EXPECT_EQ(screen->clip_rect.w, 1024);
    EXPECT_EQ(screen->clip_rect.h, 900);
    ASSERT_NE(video.default_cursor(), nullptr);
    EXPECT_EQ(video.default_cursor()->sdl_cursor(), SDL_GetCursor());
    EXPECT_FALSE(video.default_cursor()->is_freeing_on_dispose());

    video.disable();
    EXPECT_FALSE(video.is_enabled());
    EXPECT_EQ(video.video_surface(), nullptr);
}

// One refused mode: the settings that provoke it, and the error code and message the error handler
// must hold afterwards.
struct failing_mode_case {
    const char* name;
    int32_t bpp;
    bool fullscreen;
    bool opengl;
    int32_t code;
    std::string message;
};

// Another user of the base, as a second subsystem would be.
struct base_user : GX_SUBSYSTEM {
    // Each start adds one use of the base and each stop removes one, just as a second subsystem's
    // enable and disable would.
    void start() { initialize_base_system(); }
    void stop() { finalize_base_system(); }
};

// A refused mode keeps no screen and gives its use of the base back: with
// another user holding the base, the count and the kit are as before the
// enable, and a disable after the failure takes nothing from the other user.
TEST(VideoSubsystemEnable, RefusedModesRaiseTheirErrorsBeforeAnyScreen) {
    // 536870912 is 0x20000000. In the full-screen row the word becomes 0xA0000000, which prints as
    // the negative -1610612736. The last row passes the availability check but fails when SDL sets
    // the mode, so it gets its own code.
    const failing_mode_case cases[] = {
        {"bpp 7 is not available", 7, false, false, 2081,
         "Requested video mode not supported. (width=640 / height=480 / bpp=7 / flags=536870912)"},
        {"flag word shown signed", 7, true, false, 2081,
         "Requested video mode not supported. (width=640 / height=480 / bpp=7 / flags=-1610612736)"},
        {"SDL refuses the mode it called available", 32, false, true, 2083,
         "Could not set the video mode: OpenGL not available."},
    };
    // The error handler writes error.txt into the working directory. The scoped directory keeps
    // that file out of the tree, and the file is checked at the end.
    gx_test::scoped_work_dir dir;
    base_user other;
    other.start();
    // This count includes other's use. Each failed enable must return the count to exactly this
    // value.
    const int32_t uses = GX_SUBSYSTEM::base_use_count();
    for (const auto& c : cases) {
        GX_VIDEO_SUBSYSTEM video;
        video.set_video_surface_width(640);
        video.set_video_surface_height(480);
        video.set_video_surface_bpp(c.bpp);
        video.set_software_surface(true);
        video.set_fullscreen(c.fullscreen);
        video.set_opengl(c.opengl);
        EXPECT_THROW(video.enable(), GX_ERROR_EXCEPTION) << c.name;
        EXPECT_EQ(error_handler().last_error_code(), c.code) << c.name;
        EXPECT_EQ(error_handler().last_error_message(), c.message) << c.name;
        EXPECT_FALSE(video.is_enabled()) << c.name;
        EXPECT_EQ(video.video_surface(), nullptr) << c.name;
        EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), uses) << c.name;
        // A disable after a refused enable must not take other's use away, or the kit would stop
        // beneath it.
        video.disable();
        EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), uses) << c.name;
        EXPECT_TRUE(kit_is_running()) << c.name;
    }
    other.stop();
    // Only other's own use goes, which shows the failed enables left no use behind.
    EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), uses - 1);
    EXPECT_NE(gx_test::read_file("error.txt").find("Error 2081: Requested video mode not supported."),
              std::string::npos);
}

// With SDL's video shut down and SDL_VIDEODRIVER naming no real driver, SDL cannot start, and
// enable() raises error 100. The variable is restored before the checks run. If it was unset, it
// is set to "dummy" rather than removed.
TEST(VideoSubsystemEnable, SdlThatCannotStartRaisesError100) {
    gx_test::scoped_work_dir dir;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* previous = getenv("SDL_VIDEODRIVER");
    const std::string saved = previous != nullptr ? previous : "dummy";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    GX_VIDEO_SUBSYSTEM video;
    EXPECT_THROW(video.enable(), GX_ERROR_EXCEPTION);
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_EQ(error_handler().last_error_code(), 100);
    EXPECT_EQ(error_handler().last_error_message(),
              "Errorcode '100' - See gx.utility.GX_ERROR_CODES for more information");
    // A failed start must leave no use of the base behind.
    EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
    EXPECT_FALSE(video.is_enabled());
}

}  // namespace
