// Helpers of the end-to-end tests of the game: the real tolvenar executable
// started as a child process, a private Xvfb server, real key presses through
// xdotool, screenshots of the window (gx_x11_shot, PPM) and the game's own
// pictures read with SDL_image for comparison.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace tl_e2e {

using gx_test::capture;
using gx_test::child;
using gx_test::has_xvfb;
using gx_test::program_path;
using gx_test::scoped_child;
using gx_test::start;
using gx_test::stop;
using gx_test::wait_for;
using gx_test::word_after;
using gx_test::xvfb_server;

inline std::string game_path() { return TL_GAME_EXECUTABLE; }
inline std::string pics_dir() { return gx_test::binary_dir() + "/run/pics"; }

// An RGB picture (a screenshot or a game picture); alpha 0 marks the
// see-through pixels of a game picture.
struct picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    bool empty() const { return argb.empty(); }
    uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
    uint32_t rgb(int x, int y) const { return at(x, y) & 0xFFFFFF; }
    bool opaque(int x, int y) const { return (at(x, y) >> 24) != 0; }
};

// Reads a binary PPM (P6, maxval 255); empty when it cannot.
inline picture read_ppm(const std::string& path) {
    picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    if (!in || magic != "P6" || maxval != 255 || p.width <= 0 || p.height <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(p.width) * p.height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return {};
    p.argb.resize(static_cast<std::size_t>(p.width) * p.height);
    for (std::size_t i = 0; i < p.argb.size(); ++i) {
        p.argb[i] =
            0xFF000000u | (uint32_t(bytes[3 * i]) << 16) | (uint32_t(bytes[3 * i + 1]) << 8) | bytes[3 * i + 2];
    }
    return p;
}

// A game picture as SDL_image reads it (colour key or alpha 0: see-through).
inline picture load_picture(const std::string& path) {
    picture p;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s == nullptr) return p;
    p.width = s->w;
    p.height = s->h;
    p.argb.resize(static_cast<std::size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* at = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
            uint32_t value = 0;
            if (bpp == 1) {
                value = *at;
            } else if (bpp == 2) {
                value = *reinterpret_cast<const uint16_t*>(at);
            } else if (bpp == 3) {
                value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (at[0] | at[1] << 8 | at[2] << 16)
                                                        : (at[2] | at[1] << 8 | at[0] << 16);
            } else {
                value = *reinterpret_cast<const uint32_t*>(at);
            }
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
            if ((s->flags & SDL_SRCCOLORKEY) != 0 && value == s->format->colorkey) a = 0;
            p.argb[static_cast<std::size_t>(y) * s->w + x] =
                (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

// How the bitmap font of "arial256.gif" draws `text` on black.
inline picture render_bitmap_text(const picture& font, const std::string& text) {
    const int cw = font.width / 16;
    const int ch = font.height / 16;
    picture p;
    p.width = cw * static_cast<int>(text.size());
    p.height = ch;
    p.argb.assign(static_cast<std::size_t>(p.width) * p.height, 0xFF000000u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                const int fx = (c % 16) * cw + x;
                const int fy = (c / 16) * ch + y;
                if (font.opaque(fx, fy)) {
                    p.argb[static_cast<std::size_t>(y) * p.width + static_cast<int>(i) * cw + x] =
                        0xFF000000u | font.rgb(fx, fy);
                }
            }
        }
    }
    return p;
}

// Share of the opaque pixels of `part` that `shot` shows unchanged at
// (x0, y0).
inline double match_ratio(const picture& shot, const picture& part, int x0, int y0) {
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            if (!part.opaque(x, y)) continue;
            ++opaque;
            const int sx = x0 + x;
            const int sy = y0 + y;
            if (sx < shot.width && sy < shot.height && shot.rgb(sx, sy) == part.rgb(x, y)) ++same;
        }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
}

}  // namespace tl_e2e
