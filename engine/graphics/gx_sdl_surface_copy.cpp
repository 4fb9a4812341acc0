/*
 * Makes a new w by h software surface in the source's pixel format and gives it the source's
 * palette. It then copies the part row by row while the source is locked through gx_rle::lock.
 */
#include "engine/graphics/gx_sdl_surface_copy.h"

#include <cstddef>
#include <cstring>

#include "engine/graphics/gx_rle.h"

owned_sdl_surface gx_copy_pixels(SDL_Surface* from, int32_t x, int32_t y, int32_t w, int32_t h) {
    const SDL_PixelFormat* f = from->format;
    owned_sdl_surface to(
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask));
    if (to == nullptr) return to;
    if (f->palette != nullptr) SDL_SetColors(to.get(), f->palette->colors, 0, f->palette->ncolors);
    if (gx_rle::lock(from) < 0) return nullptr;
    // Pitches may differ, so each row is copied on its own: w = 10 at 4 bytes per pixel gives 40
    // bytes a row.
    const std::size_t row = static_cast<std::size_t>(w) * f->BytesPerPixel;
    for (int32_t r = 0; r < h; ++r) {
        std::memcpy(static_cast<uint8_t*>(to->pixels) + static_cast<std::ptrdiff_t>(r) * to->pitch,
                    static_cast<const uint8_t*>(from->pixels) + static_cast<std::ptrdiff_t>(y + r) * from->pitch +
                        static_cast<std::ptrdiff_t>(x) * f->BytesPerPixel,
                    row);
    }
    SDL_UnlockSurface(from);
    return to;
}
