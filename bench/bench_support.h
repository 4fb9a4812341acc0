// bench_support.h: what the drawing benchmarks share.
#pragma once

#include <cstdlib>
#include <filesystem>

#include <SDL/SDL.h>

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

}  // namespace gx_bench
