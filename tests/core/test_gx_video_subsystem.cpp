/*
 * Tests GX_VIDEO_SUBSYSTEM's surface switches through their getters and the flag word they add up
 * to, each case on a fresh object. Software and hardware surfaces exclude each other, and double
 * buffering follows that choice. The OpenGL attributes are checked with a recording function
 * handed to set_gl_attributes, and the cursor calls are checked against SDL's own cursor state.
 */
#include "engine/core/gx_video_subsystem.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A new object has no surface and no cursor, is not enabled, and asks for 1024 by 768 at 32 bits.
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
    EXPECT_EQ(video.video_surface_width(), 1024);
    EXPECT_EQ(video.video_surface_height(), 768);
    EXPECT_EQ(video.video_surface_bpp(), 32);
    EXPECT_EQ(video.video_surface(), nullptr);
    EXPECT_EQ(video.default_cursor(), nullptr);
    // Double buffering and the palette bit, and no hardware bit.
    EXPECT_EQ(video.video_mode_flags(), 0x60000000u);
}

TEST(VideoSubsystemSwitches, SurfaceSwitchesDecideTheFlagWord) {
    struct step_case {
        const char* name;
        void (*apply)(GX_VIDEO_SUBSYSTEM&);
        bool software, hardware, doublebuffered;
        uint32_t flags;
    };
    // Each case starts from the defaults, so each step is tested alone: turning software on clears
    // double buffering, while turning software off or touching double buffering selects hardware.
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
             // Full screen, OpenGL and the palette change only the flag word; the surface switches
             // keep their defaults.
             v.set_fullscreen(true);
             v.set_opengl(true);
             v.set_hwpalette(false);
         },
         true, false, true, 0xC0000002u},
    };
    for (const auto& c : cases) {
        GX_VIDEO_SUBSYSTEM video;
        c.apply(video);
        EXPECT_EQ(video.software_surface(), c.software) << c.name;
        EXPECT_EQ(video.hardware_surface(), c.hardware) << c.name;
        EXPECT_EQ(video.doublebuffered(), c.doublebuffered) << c.name;
        EXPECT_EQ(video.video_mode_flags(), c.flags) << c.name;
    }
}

// A function-local static, so that record_attribute can reach it, since a plain function pointer
// can't capture; each test clears it before use.
std::vector<std::pair<SDL_GLattr, int>>& recorded_attributes() {
    static std::vector<std::pair<SDL_GLattr, int>> recorded;
    return recorded;
}

// Returns 0, as SDL_GL_SetAttribute does on success.
int record_attribute(SDL_GLattr attribute, int value) {
    recorded_attributes().emplace_back(attribute, value);
    return 0;
}

TEST(VideoSubsystemGl, AttributesGoToSdlInOrderWithoutMultisampling) {
    GX_VIDEO_SUBSYSTEM video;
    video.set_opengl(true);
    recorded_attributes().clear();
    // With OpenGL on and the default double buffering, twelve attributes arrive in this order, and
    // none of them for multisampling.
    video.set_gl_attributes(record_attribute);
    const std::vector<std::pair<SDL_GLattr, int>> expected = {
        {SDL_GL_DOUBLEBUFFER, 1},   {SDL_GL_RED_SIZE, 8},         {SDL_GL_GREEN_SIZE, 8},
        {SDL_GL_BLUE_SIZE, 8},      {SDL_GL_ALPHA_SIZE, 0},       {SDL_GL_ACCUM_RED_SIZE, 0},
        {SDL_GL_ACCUM_GREEN_SIZE, 0}, {SDL_GL_ACCUM_BLUE_SIZE, 0}, {SDL_GL_ACCUM_ALPHA_SIZE, 0},
        {SDL_GL_BUFFER_SIZE, 24},   {SDL_GL_DEPTH_SIZE, 16},      {SDL_GL_STENCIL_SIZE, 8},
    };
    EXPECT_EQ(recorded_attributes(), expected);

    // A software surface drops double buffering, which shows as the first attribute being set to
    // 0.
    video.set_software_surface(true);
    recorded_attributes().clear();
    video.set_gl_attributes(record_attribute);
    ASSERT_FALSE(recorded_attributes().empty());
    EXPECT_EQ(recorded_attributes().front(), std::make_pair(SDL_GL_DOUBLEBUFFER, 0));
}

TEST(VideoSubsystemCursor, ShowAndHideSwitchSdlsCursor) {
    GX_VIDEO_SUBSYSTEM video;
    video.hide_cursor();
    // SDL_ShowCursor(-1) only queries the state: 1 means shown, 0 means hidden.
    EXPECT_EQ(SDL_ShowCursor(-1), 0);
    video.show_cursor();
    EXPECT_EQ(SDL_ShowCursor(-1), 1);
    video.set_mouse_cursor_visible(false);
    EXPECT_EQ(SDL_ShowCursor(-1), 0);
    video.set_mouse_cursor_visible(true);
    EXPECT_EQ(SDL_ShowCursor(-1), 1);
}

TEST(VideoSubsystemShared, OneObjectForTheWholeRun) {
    // video_subsystem() hands out the same object on every call.
    EXPECT_EQ(&video_subsystem(), &video_subsystem());
}

}  // namespace
