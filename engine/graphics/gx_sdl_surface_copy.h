// gx_sdl_surface_copy.h: plain SDL surfaces the engine makes for a moment
// (copies and views of a surface's pixels), owned by a unique_ptr that frees
// them.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>

struct gx_sdl_surface_free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using owned_sdl_surface = std::unique_ptr<SDL_Surface, gx_sdl_surface_free>;

// A copy of the part (x, y, w, h) of a surface, in its format with its
// palette and the part's pixels as they are (an encoded surface is decoded
// whole for it); how the copy blends is left to the caller. The part lies
// within the surface, which has pixels and is unlocked. Null when SDL cannot
// make the copy or lock the surface.
owned_sdl_surface gx_copy_pixels(SDL_Surface* from, int32_t x, int32_t y, int32_t w, int32_t h);
