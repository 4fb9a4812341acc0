// The screen without OpenGL: clear, flip and blits through SDL, and the SDL
// surface left to SDL.
#include "engine/graphics/gx_video_surface.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "graphics_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace gx_graphics_test;

class Screen : public graphics_test {};

TEST_F(Screen, ClearZeroesEveryPixelAndFlipShowsTheFrame) {
    GX_VIDEO_SURFACE screen(SDL_GetVideoSurface(), false);
    EXPECT_FALSE(screen.is_opengl_enabled());
    EXPECT_FALSE(screen.is_opengl_blitting_enabled());
    screen.fill(GX_COLOR(9, 9, 9));
    screen.reset_modified();
    GX_SURFACE& as_surface = screen;
    as_surface.clear();  // the screen's own clear through a plain surface
    EXPECT_TRUE(screen.is_modified());
    EXPECT_EQ(lit_count(screen, 0, 0, screen.width(), screen.height()), 0);
    error_handler().clear_last_error();
    screen.flip();
    EXPECT_EQ(error_handler().last_error_code(), 0);
}

TEST_F(Screen, BlitsGoThroughSdl) {
    GX_VIDEO_SURFACE screen(SDL_GetVideoSurface(), false);
    screen.clear();
    GX_SURFACE src(new_rgb(3, 3));
    src.fill(GX_COLOR(255, 255, 255));
    GX_SURFACE& as_surface = screen;
    as_surface.blit_surface(src, 1, 1);
    as_surface.blit_surface_part(src, 0, 0, 2, 1, 10, 10);
    EXPECT_EQ(lit_count(screen, 0, 0, 20, 20), 11);
    EXPECT_FALSE(src.has_texture());
}

TEST_F(Screen, TheSdlSurfaceUnderTheScreenIsNotFreed) {
    SDL_Surface* raw = new_rgb(4, 4);
    {
        GX_VIDEO_SURFACE screen(raw, false);
        screen.fill(GX_COLOR(1, 2, 3));
    }
    EXPECT_EQ(raw->refcount, 1);
    EXPECT_EQ(raw->w, 4);
    SDL_FreeSurface(raw);
}

// A screen made over no SDL surface, in either mode, warns as the software
// screen does wherever it cannot draw, and nothing crashes: an OpenGL screen
// has no clip rectangle to clear or blit in, and no frame to flip.
TEST_F(Screen, AScreenWithoutSdlSurfaceWarnsInEitherMode) {
    struct screen_call {
        const char* name;
        int32_t warning;
        std::function<void(GX_VIDEO_SURFACE&, GX_SURFACE&)> call;
    };
    const screen_call calls[] = {
        {"clear", GX_ERROR_CODES::draw_box_failed, [](GX_VIDEO_SURFACE& s, GX_SURFACE&) { s.clear(); }},
        {"clear through a plain surface", GX_ERROR_CODES::draw_box_failed,
         [](GX_VIDEO_SURFACE& s, GX_SURFACE&) { static_cast<GX_SURFACE&>(s).clear(); }},
        {"flip", GX_ERROR_CODES::flip_failed, [](GX_VIDEO_SURFACE& s, GX_SURFACE&) { s.flip(); }},
        {"blit_surface", GX_ERROR_CODES::blit_failed,
         [](GX_VIDEO_SURFACE& s, GX_SURFACE& source) { s.blit_surface(source, 1, 1); }},
        {"blit_surface_part", GX_ERROR_CODES::blit_part_failed,
         [](GX_VIDEO_SURFACE& s, GX_SURFACE& source) { s.blit_surface_part(source, 0, 0, 2, 2, 1, 1); }},
        {"fill", GX_ERROR_CODES::draw_box_failed,
         [](GX_VIDEO_SURFACE& s, GX_SURFACE&) { s.fill(GX_COLOR(1, 2, 3)); }},
    };
    GX_SURFACE source(new_rgb(3, 3));
    source.fill(GX_COLOR(255, 255, 255));
    for (const bool opengl : {false, true}) {
        GX_VIDEO_SURFACE screen(nullptr, opengl);
        for (const screen_call& c : calls) {
            error_handler().clear_last_error();
            c.call(screen, source);
            EXPECT_EQ(error_handler().last_error_code(), c.warning) << c.name << (opengl ? ", OpenGL" : "");
        }
        // Switching the 2-D state on and off needs no screen.
        screen.enable_opengl_blitting();
        screen.disable_opengl_blitting();
    }
}

}  // namespace

namespace {

using namespace gx_graphics_test;

TEST(ScreenSettings, NewSurfacesStartWithTheScreensAntiAliasing) {
    gx_test::scoped_work_dir dir;
    GX_VIDEO_SUBSYSTEM& video = video_subsystem();
    video.set_video_surface_width(64);
    video.set_video_surface_height(48);
    video.set_software_surface(true);
    video.enable();
    ASSERT_NE(video.video_surface(), nullptr);
    EXPECT_TRUE(video.video_surface()->is_anti_aliasing_enabled());  // made while there was no screen
    video.video_surface()->set_anti_aliasing(false);
    {
        GX_SURFACE s(new_rgb(2, 2));
        EXPECT_FALSE(s.is_anti_aliasing_enabled());
    }
    video.video_surface()->set_anti_aliasing(true);
    {
        GX_SURFACE s(new_rgb(2, 2));
        EXPECT_TRUE(s.is_anti_aliasing_enabled());
    }
    video.disable();
    GX_SURFACE s(new_rgb(2, 2));
    EXPECT_TRUE(s.is_anti_aliasing_enabled());
}

}  // namespace
