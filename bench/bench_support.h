// bench_support.h: what the drawing benchmarks share.
#pragma once

#include <cstdlib>

#include <SDL/SDL.h>

namespace gx_bench {

constexpr int screen_w = 1024;
constexpr int screen_h = 900;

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
