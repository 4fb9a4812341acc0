// Drawing on a surface its caller has locked: every drawing call leaves the
// lock as it found it (SDL's count and the engine's), a blit of the surface
// is refused for as long as the caller holds the lock, and what was drawn
// under the lock is the same picture as without it, on the software screen
// and, once unlocked, on the OpenGL screen.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/graphics/opengl/opengl_screen.h"
#include "tests/graphics/surface_drawing_calls.h"

namespace {

using namespace gx_graphics_test;

// The formats a locked surface comes in; SDL locks a run-length encoded one
// for real (it decodes the pixels and encodes them again at the last unlock).
// An encoded surface keeps no pixels while unlocked (the engine draws on it
// only under a lock), so the picture expected of it is drawn on the same
// format unencoded.
struct locked_format {
    const char* name;
    std::function<SDL_Surface*()> make;
    bool encoded = false;
};

const locked_format locked_formats[] = {
    {"32 bits", [] { return new_rgb(20, 20); }},
    {"32 bits with an alpha channel", [] { return new_rgba(20, 20); }},
    {"16 bits", [] { return SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 16, 0xF800, 0x07E0, 0x001F, 0); }},
    {"8 bits", [] { return SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 8, 0, 0, 0, 0); }},
    {"run-length encoded",
     [] {
         SDL_Surface* s = new_rgb(20, 20);
         SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x123456);
         SDL_Surface* target = new_rgb(20, 20);
         SDL_BlitSurface(s, nullptr, target, nullptr);  // encodes it
         SDL_FreeSurface(target);
         return s;
     },
     true},
};

// What a drawing call must leave as it was.
struct sdl_state {
    Uint32 locked;
    int32_t lock_calls;
    Uint32 flags;
    SDL_Rect clip;
    Uint32 key;
    Uint8 alpha;
    Uint32 amask;

    explicit sdl_state(const GX_SURFACE& s)
        : locked(s.item()->locked),
          lock_calls(s.lock_calls()),
          flags(s.item()->flags),
          clip(s.item()->clip_rect),
          key(s.item()->format->colorkey),
          alpha(s.item()->format->alpha),
          amask(s.item()->format->Amask) {}

    std::string differences(const sdl_state& after) const {
        std::string out;
        if (locked != after.locked) {
            out += " SDL lock count " + std::to_string(locked) + " -> " + std::to_string(after.locked);
        }
        if (lock_calls != after.lock_calls) out += " lock_calls";
        if (flags != after.flags) out += " flags";
        if (std::memcmp(&clip, &after.clip, sizeof clip) != 0) out += " clip rectangle";
        if (key != after.key || alpha != after.alpha || amask != after.amask) out += " format";
        return out;
    }
};

// The surface's pixels, read under a lock of the test's own.
std::vector<uint32_t> pixels_of(GX_SURFACE& s) {
    std::vector<uint32_t> out;
    s.lock();
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) out.push_back(s.pixel_value(x, y));
    }
    s.unlock();
    return out;
}

class SurfaceLocks : public graphics_test {};

// Every drawing call, smooth and not, on every format, unlocked and locked
// once and twice.
TEST_F(SurfaceLocks, EveryDrawingCallKeepsTheCallersLock) {
    drawing_materials with;
    for (const locked_format& format : locked_formats) {
        for (const bool smooth : {false, true}) {
            for (const drawing_call& call : drawing_calls()) {
                if (call.kind != call_kind::draws) continue;
                // The same call on a surface nobody locked draws the expected picture.
                GX_SURFACE unlocked(format.encoded ? new_rgb(20, 20) : format.make());
                unlocked.set_anti_aliasing(smooth);
                unlocked.fill(GX_COLOR(10, 20, 30));
                call.draw(unlocked, with, 3, 6);
                const std::vector<uint32_t> expected = pixels_of(unlocked);
                for (const int depth : {0, 1, 2}) {
                    if (format.encoded && depth == 0) continue;
                    const std::string what = std::string(format.name) + ", " + call.name + (smooth ? ", smooth" : "") +
                                             ", locked " + std::to_string(depth) + " times";
                    GX_SURFACE s(format.make());
                    s.set_anti_aliasing(smooth);
                    for (int i = 0; i < depth; ++i) s.lock();
                    s.fill(GX_COLOR(10, 20, 30));
                    const sdl_state before(s);
                    call.draw(s, with, 3, 6);
                    EXPECT_EQ(before.differences(sdl_state(s)), "") << what;
                    if (depth > 0) {
                        error_handler().clear_last_error();
                        with.reader->blit_surface(s, 0, 0);
                        EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::blit_failed) << what;
                    }
                    for (int i = 0; i < depth; ++i) s.unlock();
                    EXPECT_EQ(s.item()->locked, 0u) << what;
                    EXPECT_EQ(s.lock_calls(), 0) << what;
                    EXPECT_TRUE(pixels_of(s) == expected) << what << ": not the picture drawn without a lock";
                }
            }
        }
    }
}

// Drawn under a lock, a picture is refused by the OpenGL screen as by the
// software one while the lock is held (also after pixels were written
// directly), and shows the same as in software once unlocked.
TEST_F(OpenGlScreen, WhatIsDrawnUnderALockShowsOnceUnlocked) {
    drawing_materials with;
    screen->enable_opengl_blitting();
    for (const bool smooth : {false, true}) {
        for (const drawing_call& call : drawing_calls()) {
            if (call.kind != call_kind::draws) continue;
            const std::string what = std::string(call.name) + (smooth ? ", smooth" : "");
            GX_SURFACE picture(new_rgb(20, 20));
            picture.set_anti_aliasing(smooth);
            picture.fill(GX_COLOR(10, 20, 30));
            GX_SURFACE software(new_rgb(screen_w, screen_h));
            screen->clear();
            screen->blit_surface(picture, 40, 40);  // the texture holds the picture before the lock

            picture.lock();
            call.draw(picture, with, 3, 6);
            static_cast<uint32_t*>(picture.pixels())[0] = rgb(picture, 0, 250, 0);
            for (GX_SURFACE* s : {static_cast<GX_SURFACE*>(screen.get()), &software}) {
                error_handler().clear_last_error();
                s->blit_surface(picture, 40, 40);
                EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::blit_failed)
                    << what << (s == &software ? ", software" : ", OpenGL");
            }
            static_cast<uint32_t*>(picture.pixels())[1] = rgb(picture, 0, 0, 250);
            picture.unlock();

            screen->clear();
            screen->blit_surface(picture, 40, 40);
            software.blit_surface(picture, 40, 40);
            EXPECT_EQ(first_difference(frame(), frame_of(software)), "") << what;
        }
    }
    screen->disable_opengl_blitting();
}

}  // namespace
