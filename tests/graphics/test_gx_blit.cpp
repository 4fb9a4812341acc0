// The surface's blit and fill against SDL's own calls: random surfaces of
// several formats, sizes, positions (negative and off-surface), parts, clip
// rectangles, colour keys and alpha settings, built twice from one seed; one
// copy goes through GX_SURFACE, the other through SDL_UpperBlit and
// SDL_FillRect. Pixels, the clipped rectangle written back, the result and
// the warning must be the same. A failure prints the seed of its case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_blit.h"
#include "engine/graphics/gx_surface.h"
#include "engine/graphics/gx_surface_scratch.h"
#include "engine/base/gx_color.h"

namespace {

struct pixel_format {
    int bits;
    uint32_t r, g, b, a;
};

const pixel_format formats[] = {
    {32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0},            // the screen's
    {32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u},  // with alpha
    {32, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0},
    {32, 0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu},
    {16, 0xF800u, 0x07E0u, 0x001Fu, 0},
    {16, 0x7C00u, 0x03E0u, 0x001Fu, 0},  // bit 15 unused
    {16, 0x0F00u, 0x00F0u, 0x000Fu, 0xF000u},
    {24, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0},
    {8, 0, 0, 0, 0},
};

// Everything about one surface, so that it can be built twice.
struct surface_recipe {
    int format = 0;
    int w = 0, h = 0;
    uint32_t pixel_seed = 0;
    uint32_t palette[4] = {};  // the few values the pixels take, so keys match
    bool keyed = false;
    bool sprite_rows = false;  // key-coloured margins of random widths, rare holes
    bool rle = false;
    uint32_t key = 0;
    int alpha_mode = 0;  // 0 as created, 1 SDL_SRCALPHA with `alpha`, 2 alpha off
    int alpha = 255;
    SDL_Rect clip{0, 0, 0, 0};
    bool set_clip = false;
};

uint32_t random_value(std::mt19937& rng, const pixel_format& f) {
    const uint32_t v = rng();
    return f.bits == 32 ? v : v & ((1u << f.bits) - 1);
}

surface_recipe random_recipe(std::mt19937& rng, int format) {
    surface_recipe r;
    r.format = format;
    r.w = static_cast<int>(rng() % 41);
    r.h = static_cast<int>(rng() % 41);
    if (rng() % 8 == 0) r.w = 60 + static_cast<int>(rng() % 40);
    r.pixel_seed = rng();
    const pixel_format& f = formats[format];
    for (uint32_t& v : r.palette) v = random_value(rng, f);
    // Cut-out pictures: alpha 0 or 255 only.
    if (f.a == 0xFF000000u && rng() % 2 == 0) {
        for (uint32_t& v : r.palette) v = (v & 0x00FFFFFFu) | (rng() % 2 == 0 ? 0xFF000000u : 0);
    }
    r.keyed = rng() % 2 == 0;
    r.sprite_rows = rng() % 2 == 0;
    r.rle = r.keyed && rng() % 6 == 0;
    // Mostly a key the pixels use, sometimes one with the alpha bits changed
    // or one wider than the pixel.
    r.key = r.palette[rng() % 4];
    if (rng() % 6 == 0) r.key ^= f.a;
    if (rng() % 12 == 0) r.key = rng();
    r.alpha_mode = static_cast<int>(rng() % 5 < 3 ? 0 : 1 + rng() % 2);
    r.alpha = rng() % 2 == 0 ? 255 : static_cast<int>(rng() % 256);
    r.set_clip = rng() % 3 == 0;
    r.clip = {static_cast<Sint16>(static_cast<int>(rng() % 60) - 15),
              static_cast<Sint16>(static_cast<int>(rng() % 60) - 15), static_cast<Uint16>(rng() % 50),
              static_cast<Uint16>(rng() % 50)};
    return r;
}

SDL_Surface* build(const surface_recipe& r) {
    const pixel_format& f = formats[r.format];
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, r.w, r.h, f.bits, f.r, f.g, f.b, f.a);
    if (s == nullptr) return nullptr;
    if (f.bits == 8) {
        SDL_Color colors[256];
        for (int i = 0; i < 256; ++i) {
            colors[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 7), 0};
        }
        SDL_SetColors(s, colors, 0, 256);
    }
    std::mt19937 rng(r.pixel_seed);
    auto* bytes = static_cast<uint8_t*>(s->pixels);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < r.h; ++y) {
        // Padding and every pixel byte get a value, as in real memory.
        for (int i = 0; i < s->pitch; ++i) bytes[y * s->pitch + i] = static_cast<uint8_t>(rng());
        const int left = static_cast<int>(rng() % (r.w + 1));
        const int right = r.w - static_cast<int>(rng() % (r.w + 1));
        for (int x = 0; x < r.w; ++x) {
            if (rng() % 64 == 0) continue;  // keep the random bytes
            uint32_t v = r.palette[rng() % 4];
            if (r.sprite_rows) {
                const bool margin = x < left || x >= right || rng() % 32 == 0;
                v = margin ? r.key : v != r.key ? v : r.palette[0] ^ 1;
            }
            std::memcpy(bytes + y * s->pitch + x * bpp, &v, bpp);
        }
    }
    if (r.keyed) SDL_SetColorKey(s, SDL_SRCCOLORKEY | (r.rle ? SDL_RLEACCEL : 0), r.key);
    if (r.alpha_mode == 1) SDL_SetAlpha(s, SDL_SRCALPHA, static_cast<Uint8>(r.alpha));
    if (r.alpha_mode == 2) SDL_SetAlpha(s, 0, 0);
    if (r.set_clip) SDL_SetClipRect(s, &r.clip);
    return s;
}

std::string bytes_of(SDL_Surface* s) {
    SDL_LockSurface(s);  // decodes RLE
    std::string out(static_cast<const char*>(s->pixels), static_cast<std::size_t>(s->h) * s->pitch);
    SDL_UnlockSurface(s);
    return out;
}

std::string rect_text(const SDL_Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// The first seed: GX_TEST_SEED repeats a printed failing case first.
uint32_t first_seed() {
    const char* given = std::getenv("GX_TEST_SEED");
    return given != nullptr ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
}

class BlitEquivalence : public ::testing::Test {
protected:
    void TearDown() override {
        gx_blit::set_fast_paths_enabled(true);
        gx_blit::limit_vector_width(gx_blit::vector_width::avx512);
    }
};

const gx_blit::vector_width vector_widths[] = {gx_blit::vector_width::scalar, gx_blit::vector_width::sse2,
                                               gx_blit::vector_width::avx2, gx_blit::vector_width::avx512};

TEST_F(BlitEquivalence, RandomBlitsGiveSdlsPixelsRectanglesAndWarnings) {
    const uint32_t base = first_seed();
    int fast = 0;
    const uint32_t cases = 2500;
    for (uint32_t i = 0; i < cases; ++i) {
        const uint32_t seed = base + i;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const int source_format = static_cast<int>(rng() % std::size(formats));
        const int destination_format =
            rng() % 4 == 0 ? static_cast<int>(rng() % std::size(formats)) : source_format;
        const surface_recipe source_recipe = random_recipe(rng, source_format);
        const surface_recipe destination_recipe = random_recipe(rng, destination_format);
        const bool whole = rng() % 3 == 0;
        const int lock = static_cast<int>(rng() % 60);  // 0 locks the source, 1 the destination
        const int px = static_cast<int>(rng() % 80) - 30;
        const int py = static_cast<int>(rng() % 80) - 30;
        const int pw = static_cast<int>(rng() % 70);
        const int ph = static_cast<int>(rng() % 70);
        const int x = static_cast<int>(rng() % 120) - 50;
        const int y = static_cast<int>(rng() % 120) - 50;

        // Most cases first draw the source elsewhere, on both sides, until
        // the engine knows its keyed rows, as it would for a sprite in a game.
        // Not RLE sources, which never take a fast path: once one is drawn
        // into a second destination, SDL's RLE blit reads memory its encoder
        // left uninitialised, and the two sides would differ by chance.
        const bool drawn_before = rng() % 4 != 0 && !source_recipe.rle;
        // Each key loop this machine can run, whatever its widest.
        gx_blit::limit_vector_width(vector_widths[rng() % 4]);

        // SDL's side.
        SDL_Surface* sdl_destination = build(destination_recipe);
        SDL_Surface* sdl_source = build(source_recipe);
        ASSERT_NE(sdl_destination, nullptr);
        ASSERT_NE(sdl_source, nullptr);
        if (drawn_before) {
            SDL_Surface* elsewhere = build(destination_recipe);
            for (int i = 0; i < gx_blit::key_rows::blits_to_learn; ++i) {
                SDL_Rect at{static_cast<Sint16>(i % 2), static_cast<Sint16>(i % 2), 0, 0};
                SDL_UpperBlit(sdl_source, nullptr, elsewhere, &at);
            }
            SDL_FreeSurface(elsewhere);
        }
        SDL_Rect sdl_part{static_cast<Sint16>(px), static_cast<Sint16>(py), static_cast<Uint16>(pw),
                          static_cast<Uint16>(ph)};
        SDL_Rect sdl_rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(whole ? 0 : pw),
                          static_cast<Uint16>(whole ? 0 : ph)};
        if (lock == 0) SDL_LockSurface(sdl_source);
        if (lock == 1) SDL_LockSurface(sdl_destination);
        const int sdl_result = SDL_UpperBlit(sdl_source, whole ? nullptr : &sdl_part, sdl_destination, &sdl_rect);
        if (lock == 0) SDL_UnlockSurface(sdl_source);
        if (lock == 1) SDL_UnlockSurface(sdl_destination);

        // The engine's side.
        GX_SURFACE destination(build(destination_recipe));
        auto own_source = std::make_unique<GX_SURFACE>(build(source_recipe));
        GX_SURFACE* source = own_source.get();
        if (drawn_before) {
            GX_SURFACE elsewhere(build(destination_recipe));
            for (int i = 0; i < gx_blit::key_rows::blits_to_learn; ++i) elsewhere.blit_surface(*source, i % 2, i % 2);
        }
        if (lock == 0) source->lock();
        if (lock == 1) destination.lock();
        error_handler().clear_last_error();
        SDL_Rect engine_rect;
        if (whole) {
            destination.blit_surface(*source, x, y);
            engine_rect = *gx_scratch::blit_rectangle().sdl_rect();
        } else {
            destination.blit_surface_part(*source, px, py, pw, ph, x, y);
            engine_rect = *gx_scratch::part_destination_rectangle().sdl_rect();
        }
        const int32_t warning = error_handler().last_error_code();
        if (lock == 0) source->unlock();
        if (lock == 1) destination.unlock();

        EXPECT_EQ(warning, sdl_result < 0 ? (whole ? GX_ERROR_CODES::blit_failed : GX_ERROR_CODES::blit_part_failed)
                                          : 0);
        EXPECT_EQ(rect_text(engine_rect), rect_text(sdl_rect));
        EXPECT_TRUE(bytes_of(destination.item()) == bytes_of(sdl_destination)) << "destination pixels differ";
        // (SDL's RLE round trip leaves bytes it does not restore.)
        if (!source_recipe.rle) {
            EXPECT_TRUE(bytes_of(source->item()) == bytes_of(sdl_source)) << "source pixels differ";
        }

        // The fast path itself: taken or not, the same rectangle and result.
        if (lock > 1) {
            SDL_Surface* d = build(destination_recipe);
            SDL_Surface* s = build(source_recipe);
            SDL_Rect fast_rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(whole ? 0 : pw),
                               static_cast<Uint16>(whole ? 0 : ph)};
            if (gx_blit::try_blit(s, whole ? nullptr : &sdl_part, d, &fast_rect)) {
                ++fast;
                EXPECT_EQ(sdl_result, 0);
                EXPECT_EQ(rect_text(fast_rect), rect_text(sdl_rect));
                EXPECT_TRUE(bytes_of(d) == bytes_of(sdl_destination)) << "fast path pixels differ";
            }
            SDL_FreeSurface(s);
            SDL_FreeSurface(d);
        }
        SDL_FreeSurface(sdl_source);
        SDL_FreeSurface(sdl_destination);
        if (HasFailure()) break;
    }
    // The cases must exercise the fast path, not only the fallback.
    EXPECT_GT(fast, static_cast<int>(cases / 6));
}

// A source with an alpha channel, blitted once, then given a surface alpha
// (which drops the alpha channel from its format in place): the next blit
// onto the same destination must draw what SDL draws for a fresh surface in
// that state, not what SDL's blitter cached for the old format.
TEST_F(BlitEquivalence, SurfaceAlphaSetAfterABlitDrawsAsAFreshSurfaceWould) {
    const uint32_t base = first_seed();
    const int with_alpha[] = {1, 3, 6};
    for (uint32_t i = 0; i < 800; ++i) {
        const uint32_t seed = base + i;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const int source_format = with_alpha[rng() % std::size(with_alpha)];
        const int destination_format =
            rng() % 3 == 0 ? static_cast<int>(rng() % std::size(formats)) : source_format;
        surface_recipe source_recipe = random_recipe(rng, source_format);
        source_recipe.rle = false;
        source_recipe.alpha_mode = 0;
        surface_recipe destination_recipe = random_recipe(rng, destination_format);
        destination_recipe.set_clip = false;
        const int alpha = rng() % 3 == 0 ? 255 : static_cast<int>(rng() % 256);
        const int x0 = static_cast<int>(rng() % 40) - 10;
        const int y0 = static_cast<int>(rng() % 40) - 10;
        const int x = static_cast<int>(rng() % 40) - 10;
        const int y = static_cast<int>(rng() % 40) - 10;
        gx_blit::limit_vector_width(vector_widths[rng() % 4]);

        // SDL's side: the second blit from a fresh surface in the new state.
        SDL_Surface* sdl_destination = build(destination_recipe);
        SDL_Surface* first = build(source_recipe);
        SDL_Surface* second = build(source_recipe);
        ASSERT_NE(sdl_destination, nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        SDL_Rect at0{static_cast<Sint16>(x0), static_cast<Sint16>(y0), 0, 0};
        SDL_UpperBlit(first, nullptr, sdl_destination, &at0);
        SDL_SetAlpha(second, SDL_SRCALPHA, static_cast<Uint8>(alpha));
        second->format->Amask = 0;
        SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_UpperBlit(second, nullptr, sdl_destination, &at);

        // The engine's side: one surface through both blits.
        GX_SURFACE destination(build(destination_recipe));
        GX_SURFACE source(build(source_recipe));
        destination.blit_surface(source, x0, y0);
        source.set_alpha(alpha);
        EXPECT_EQ(source.item()->format->Amask, 0u);
        destination.blit_surface(source, x, y);

        EXPECT_TRUE(bytes_of(destination.item()) == bytes_of(sdl_destination)) << "destination pixels differ";
        SDL_FreeSurface(first);
        SDL_FreeSurface(second);
        SDL_FreeSurface(sdl_destination);
        if (HasFailure()) break;
    }
}

TEST_F(BlitEquivalence, RandomFillsAndClearsGiveSdlsPixels) {
    const uint32_t base = first_seed();
    for (uint32_t i = 0; i < 1500; ++i) {
        const uint32_t seed = base + i;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const surface_recipe recipe = random_recipe(rng, static_cast<int>(rng() % std::size(formats)));
        const bool clear = rng() % 4 == 0;
        const int locked = rng() % 20 == 0;
        const GX_COLOR color(static_cast<int32_t>(rng() % 256), static_cast<int32_t>(rng() % 256),
                             static_cast<int32_t>(rng() % 256));

        SDL_Surface* sdl_surface = build(recipe);
        ASSERT_NE(sdl_surface, nullptr);
        const Uint32 value = clear ? 0
                                   : SDL_MapRGB(sdl_surface->format, static_cast<Uint8>(color.red()),
                                                static_cast<Uint8>(color.green()), static_cast<Uint8>(color.blue()));
        // SDL's 16-bit fill of an empty clip rectangle at an odd address
        // writes far past the row; the engine fills nothing there.
        const bool empty = sdl_surface->clip_rect.w == 0 || sdl_surface->clip_rect.h == 0;
        if (locked) SDL_LockSurface(sdl_surface);
        if (!empty) SDL_FillRect(sdl_surface, nullptr, value);
        if (locked) SDL_UnlockSurface(sdl_surface);

        GX_SURFACE surface(build(recipe));
        if (locked) surface.lock();
        if (clear) {
            surface.clear();
        } else {
            surface.fill(color);
        }
        if (locked) surface.unlock();
        EXPECT_TRUE(surface.is_modified());
        EXPECT_TRUE(bytes_of(surface.item()) == bytes_of(sdl_surface)) << "pixels differ";
        SDL_FreeSurface(sdl_surface);
        if (HasFailure()) break;
    }
}

// A keyed sprite whose rows are known (drawn before) gives SDL's pixels with
// every key loop, in formats where the copy keeps or drops the pixels' unused
// bits, whatever part of it is blitted: empty rows, rows with margins, holes,
// and rows whose shown run ends at every distance from a vector step.
TEST_F(BlitEquivalence, AKnownSpriteGivesSdlsPixelsWithEveryLoopAndPart) {
    const int sprite_formats[] = {0, 1, 4};  // unused top byte, alpha channel, 16 bits
    for (const gx_blit::vector_width width : vector_widths) {
        for (const int format : sprite_formats) {
            SCOPED_TRACE("vector width " + std::to_string(static_cast<int>(width)) + ", format " +
                         std::to_string(format));
            const pixel_format& f = formats[format];
            const int w = 37;
            const int h = 21;
            surface_recipe recipe;
            recipe.format = format;
            recipe.w = w;
            recipe.h = h;
            SDL_Surface* pixels = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.bits, f.r, f.g, f.b, f.a);
            ASSERT_NE(pixels, nullptr);
            const uint32_t key = f.bits == 32 ? 0x00FF00FFu : 0xF81Fu;
            std::mt19937 rng(static_cast<uint32_t>(format) * 31 + 7);
            for (int y = 0; y < h; ++y) {
                // Row y shows from `left` to `right`; row 0 shows nothing, row 3 has a hole.
                const int left = y % 5;
                const int right = y == 0 ? left : std::min(w, left + 1 + 2 * y);
                for (int x = 0; x < w; ++x) {
                    uint32_t v = random_value(rng, f);
                    if ((v & ~f.a) == (key & ~f.a)) v ^= 1;
                    if (x < left || x >= right || (y == 3 && x == left + 2)) v = key;
                    std::memcpy(static_cast<uint8_t*>(pixels->pixels) + y * pixels->pitch + x * f.bits / 8, &v,
                                f.bits / 8);
                }
            }
            GX_SURFACE sprite(pixels);
            sprite.set_color_key(key);
            gx_blit::limit_vector_width(width);
            GX_SURFACE warm(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.bits, f.r, f.g, f.b, f.a));
            for (int i = 0; i < gx_blit::key_rows::blits_to_learn; ++i) warm.blit_surface(sprite, 0, 0);
            const SDL_Rect parts[] = {{0, 0, 37, 21}, {3, 2, 30, 19}, {17, 5, 20, 9}, {0, 10, 1, 11}};
            for (const SDL_Rect& part : parts) {
                for (const int x : {-20, -3, 0, 6}) {
                    SCOPED_TRACE("part " + rect_text(part) + " at x " + std::to_string(x));
                    GX_SURFACE fast(SDL_CreateRGBSurface(SDL_SWSURFACE, 48, 24, f.bits, f.r, f.g, f.b, f.a));
                    GX_SURFACE sdl(SDL_CreateRGBSurface(SDL_SWSURFACE, 48, 24, f.bits, f.r, f.g, f.b, f.a));
                    fast.fill(GX_COLOR(0, 0, 200));
                    sdl.fill(GX_COLOR(0, 0, 200));
                    fast.blit_surface_part(sprite, part.x, part.y, part.w, part.h, x, 1);
                    gx_blit::set_fast_paths_enabled(false);
                    sdl.blit_surface_part(sprite, part.x, part.y, part.w, part.h, x, 1);
                    gx_blit::set_fast_paths_enabled(true);
                    EXPECT_TRUE(bytes_of(fast.item()) == bytes_of(sdl.item())) << "pixels differ";
                }
            }
        }
    }
}

// After a keyed source has been drawn often enough for its transparent
// margins to be known, every way of changing it shows in the next blit as
// SDL draws it.
TEST_F(BlitEquivalence, AKeyedSourceChangedAfterManyBlitsIsDrawnAsSdlDrawsIt) {
    struct change {
        const char* name;
        void (*apply)(GX_SURFACE& sprite);
    };
    const change changes[] = {
        {"put_pixel in the margin", [](GX_SURFACE& s) { s.put_pixel(0, 1, GX_COLOR(1, 2, 3)); }},
        {"draw_box", [](GX_SURFACE& s) { s.draw_box(0, 0, 2, 2, GX_COLOR(7, 7, 7)); }},
        {"fill", [](GX_SURFACE& s) { s.fill(GX_COLOR(5, 6, 7)); }},
        {"blit onto it",
         [](GX_SURFACE& s) {
             GX_SURFACE dot(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0));
             dot.fill(GX_COLOR(9, 9, 9));
             s.blit_surface(dot, 9, 2);
         }},
        {"written while locked",
         [](GX_SURFACE& s) {
             s.lock();
             static_cast<uint32_t*>(s.pixels())[s.width() - 1] = 0x123456u;
             s.unlock();
         }},
        {"another key", [](GX_SURFACE& s) { s.set_color_key(0x00FF00u); }},
        {"another key through SDL", [](GX_SURFACE& s) { SDL_SetColorKey(s.item(), SDL_SRCCOLORKEY, 0x00FF00u); }},
        {"key off", [](GX_SURFACE& s) { s.disable_color_key(); }},
    };
    for (const change& c : changes) {
        SCOPED_TRACE(c.name);
        // Key 0 around a green run in the middle of each row.
        GX_SURFACE sprite(SDL_CreateRGBSurface(SDL_SWSURFACE, 10, 3, 32, 0xFF0000, 0xFF00, 0xFF, 0));
        sprite.set_color_key(0);
        sprite.draw_box(4, 0, 5, 2, GX_COLOR(0, 255, 0));
        GX_SURFACE warm(SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0));
        for (int i = 0; i < gx_blit::key_rows::blits_to_learn; ++i) warm.blit_surface(sprite, i % 2, 0);
        c.apply(sprite);

        GX_SURFACE fast(SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0));
        GX_SURFACE sdl(SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0));
        fast.fill(GX_COLOR(0, 0, 200));
        sdl.fill(GX_COLOR(0, 0, 200));
        fast.blit_surface(sprite, 1, 1);
        gx_blit::set_fast_paths_enabled(false);
        sdl.blit_surface(sprite, 1, 1);
        gx_blit::set_fast_paths_enabled(true);
        EXPECT_TRUE(bytes_of(fast.item()) == bytes_of(sdl.item())) << "pixels differ";
    }
}

// A colour-keyed surface written after it was drawn shows the new pixels in
// the next blit, whichever path draws it.
TEST_F(BlitEquivalence, AKeyedSourceWrittenBetweenBlitsShowsItsNewPixels) {
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast paths" : "SDL only");
        gx_blit::set_fast_paths_enabled(fast);
        GX_SURFACE sprite(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0));
        sprite.set_color_key(0);
        GX_SURFACE target(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0));
        target.fill(GX_COLOR(0, 0, 9));
        sprite.put_pixel(1, 0, GX_COLOR(255, 0, 0));
        target.blit_surface(sprite, 0, 0);
        sprite.put_pixel(2, 0, GX_COLOR(0, 255, 0));
        target.blit_surface(sprite, 0, 0);
        const uint32_t* p = static_cast<const uint32_t*>(target.pixels());
        EXPECT_EQ(p[0], 9u);
        EXPECT_EQ(p[1], 0xFF0000u);
        EXPECT_EQ(p[2], 0xFF00u);
        EXPECT_EQ(p[3], 9u);
    }
}

}  // namespace
