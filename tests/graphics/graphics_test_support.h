// Helpers of the surface tests: a dummy-driver video mode (the factory's
// conversions need one), plain SDL surfaces of known formats, and pixel maps
// that show a region of a surface as text, so a test states the expected
// picture directly.
#pragma once

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/gx_surface.h"

namespace gx_graphics_test {

// The screen format of the tests: 32 bits, no alpha.
constexpr uint32_t red_mask = 0x00FF0000u;
constexpr uint32_t green_mask = 0x0000FF00u;
constexpr uint32_t blue_mask = 0x000000FFu;
constexpr uint32_t alpha_mask = 0xFF000000u;

// Whether the tests run under a sanitizer, which makes drawing 10 to 20
// times slower: the heaviest storms then run shorter, within the same kept
// seeds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool under_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool under_sanitizer = true;
#else
constexpr bool under_sanitizer = false;
#endif
#else
constexpr bool under_sanitizer = false;
#endif

// Makes sure SDL runs with a video mode (another test may have shut it down).
inline void ensure_video_mode() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        FAIL() << "SDL_Init: " << SDL_GetError();
    }
    if (SDL_GetVideoSurface() == nullptr && SDL_SetVideoMode(64, 64, 32, SDL_SWSURFACE) == nullptr) {
        FAIL() << "SDL_SetVideoMode: " << SDL_GetError();
    }
}

// A 32-bit surface without alpha channel, filled with 0.
inline SDL_Surface* new_rgb(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, red_mask, green_mask, blue_mask, 0);
}
// A 32-bit surface with an alpha channel, filled with 0 (transparent black).
inline SDL_Surface* new_rgba(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, red_mask, green_mask, blue_mask, alpha_mask);
}

inline uint32_t read_pixel(GX_SURFACE& s, int x, int y) {
    s.lock();
    const uint32_t v = s.pixel_value(x, y);
    s.unlock();
    return v;
}

inline uint32_t rgb(const GX_SURFACE& s, int r, int g, int b) {
    return SDL_MapRGB(s.item()->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
}

// Rows of the region [x0, x1) x [y0, y1), one character per pixel: '.' for a
// pixel whose RGB is 0, '#' for any other.
inline std::string pixel_map(GX_SURFACE& s, int x0, int y0, int x1, int y1) {
    std::string out;
    s.lock();
    const uint32_t rgb_mask = s.item()->format->Rmask | s.item()->format->Gmask | s.item()->format->Bmask;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            out += (s.pixel_value(x, y) & rgb_mask) != 0 ? '#' : '.';
        }
        out += '\n';
    }
    s.unlock();
    return out;
}

// The number of pixels with a non-zero RGB in the region.
inline int lit_count(GX_SURFACE& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (char c : pixel_map(s, x0, y0, x1, y1)) n += c == '#' ? 1 : 0;
    return n;
}

// Joins rows into the text pixel_map returns.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

class graphics_test : public ::testing::Test {
protected:
    void SetUp() override { ensure_video_mode(); }
};

}  // namespace gx_graphics_test
