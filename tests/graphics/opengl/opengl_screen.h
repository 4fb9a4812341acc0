// The fixture of the OpenGL tests: an OpenGL video mode on a private Xvfb
// display (Mesa renders in software), the screen over it, and frames read
// back with glReadPixels. Without Xvfb the tests skip.
#pragma once

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/gx_video_surface.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/graphics/opengl/xvfb_display.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace gx_graphics_test {

// X11 and Mesa keep allocations of their own past the end of the program;
// the leak checker is told to ignore what they allocate while the display and
// the context are opened, first drawn on and closed (the engine's objects of
// each test are made afterwards and stay checked).
struct ignore_library_leaks {
#if defined(__SANITIZE_ADDRESS__)
    ignore_library_leaks() { __lsan_disable(); }
    ~ignore_library_leaks() { __lsan_enable(); }
#endif
};

// How far a pixel blended once may lie from SDL's in each channel (SDL
// divides by 256 and truncates, OpenGL by 255 and rounds); each further
// blend of the pixel may add as much.
constexpr int blend_tolerance = 2;

constexpr int screen_w = 200;
constexpr int screen_h = 120;

using rgba = std::array<int, 4>;

class OpenGlScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xvfb = new xvfb_display(); }
    static void TearDownTestSuite() {
        delete xvfb;
        xvfb = nullptr;
    }

    void SetUp() override {
        if (!xvfb->running()) GTEST_SKIP() << "no X display for the OpenGL tests: " << xvfb->problem();
        [[maybe_unused]] ignore_library_leaks ignore;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", xvfb->display().c_str(), 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot open the X display: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_Surface* raw = SDL_SetVideoMode(screen_w, screen_h, 32, SDL_OPENGL);
        if (raw == nullptr) GTEST_SKIP() << "no OpenGL video mode: " << SDL_GetError();
        ASSERT_EQ(glewInit(), static_cast<GLenum>(GLEW_OK));
        screen = std::make_unique<GX_VIDEO_SURFACE>(raw, true);
        // As the video subsystem sets it: SDL leaves an OpenGL mode's clip
        // rectangle empty.
        screen->set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, screen_w, screen_h));
        glReadBuffer(GL_BACK);
        // One textured draw, so that the renderer makes its lasting state now.
        {
            GX_SURFACE warm_up(new_rgb(1, 1));
            screen->enable_opengl_blitting();
            screen->blit_surface(warm_up, 0, 0);
            screen->disable_opengl_blitting();
            glFinish();
        }
    }

    void TearDown() override {
        screen.reset();
        [[maybe_unused]] ignore_library_leaks ignore;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    // The frame's pixel at (x, y), origin top left.
    static rgba frame_pixel(int x, int y) {
        GLubyte p[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, screen_h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], 255};
    }

    // A surface whose pixel (x, y) is (x + 1, y + 1, 77).
    static std::unique_ptr<GX_SURFACE> pattern(int w, int h) {
        auto s = std::make_unique<GX_SURFACE>(new_rgb(w, h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                static_cast<uint32_t*>(s->pixels())[y * s->pitch() / 4 + x] = rgb(*s, x + 1, y + 1, 77);
            }
        }
        return s;
    }

    // The whole frame, row by row from the top.
    static std::vector<rgba> frame() {
        std::vector<GLubyte> bytes(static_cast<std::size_t>(screen_w) * screen_h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, screen_w, screen_h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::vector<rgba> out(static_cast<std::size_t>(screen_w) * screen_h);
        for (int y = 0; y < screen_h; ++y) {
            for (int x = 0; x < screen_w; ++x) {
                const GLubyte* p = &bytes[(static_cast<std::size_t>(screen_h - 1 - y) * screen_w + x) * 4];
                out[static_cast<std::size_t>(y) * screen_w + x] = {p[0], p[1], p[2], 255};
            }
        }
        return out;
    }

    // A software surface of the screen's size, read the same way.
    static std::vector<rgba> frame_of(GX_SURFACE& s) {
        std::vector<rgba> out(static_cast<std::size_t>(screen_w) * screen_h);
        s.lock();
        for (int y = 0; y < screen_h; ++y) {
            for (int x = 0; x < screen_w; ++x) {
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(s.pixel_value(x, y), s.item()->format, &r, &g, &b);
                out[static_cast<std::size_t>(y) * screen_w + x] = {r, g, b, 255};
            }
        }
        s.unlock();
        return out;
    }

    // The first pixel where two frames differ by more than the tolerance in
    // a channel, as text; empty when there is none.
    static std::string first_difference(const std::vector<rgba>& opengl, const std::vector<rgba>& software,
                                        int tolerance = 0) {
        for (std::size_t i = 0; i < opengl.size(); ++i) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(opengl[i][c] - software[i][c]) > tolerance) {
                    const auto text = [](const rgba& p) {
                        return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                               std::to_string(p[2]) + ")";
                    };
                    return "at " + std::to_string(i % screen_w) + "," + std::to_string(i / screen_w) +
                           ": OpenGL " + text(opengl[i]) + ", software " + text(software[i]);
                }
            }
        }
        return "";
    }

    static inline xvfb_display* xvfb = nullptr;
    std::unique_ptr<GX_VIDEO_SURFACE> screen;
};


}  // namespace gx_graphics_test
