// bench_support.h: what the drawing benchmarks share.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <SDL/SDL.h>

#include "engine/graphics/gx_bitmap_factory.h"

namespace gx_bench {

constexpr int screen_w = 1024;
constexpr int screen_h = 900;

// The build tree this program sits in (its fonts and pictures), as GX
// unless GX is set already.
inline std::filesystem::path use_build_tree() {
    const auto build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    setenv("GX", build.c_str(), 0);
    return build;
}

// The video mode the game uses, on the dummy driver; set once per program.
inline SDL_Surface* video_mode() {
    static SDL_Surface* screen = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
        return SDL_SetVideoMode(screen_w, screen_h, 32, SDL_SWSURFACE);
    }();
    return screen;
}

// A bitmap of the screen's size and format to draw on, made once.
inline std::shared_ptr<GX_BITMAP> screen_sized_bitmap() {
    static std::shared_ptr<GX_BITMAP> bitmap = [] {
        use_build_tree();
        video_mode();
        return bitmap_factory().create_empty_bitmap(screen_w, screen_h);
    }();
    return bitmap;
}

}  // namespace gx_bench
