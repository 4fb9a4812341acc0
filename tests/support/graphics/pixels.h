// Reading back what was drawn.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>

#include "engine/graphics/gx_surface.h"

namespace gx_test {

// Red, green and blue of a pixel, packed as 0xRRGGBB (alpha left out).
inline uint32_t rgb_at(GX_SURFACE& s, int x, int y) {
    s.lock();
    const uint32_t v = s.pixel_value(x, y);
    s.unlock();
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(v, s.item()->format, &r, &g, &b);
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

}  // namespace gx_test
