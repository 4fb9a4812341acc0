// Drawing on a surface its caller has locked: every drawing call leaves the
// lock as it found it (SDL's count and the engine's), a blit of the surface
// is refused for as long as the caller holds the lock, and what was drawn
// under the lock is the same picture as without it, on the software screen
// and, once unlocked, on the OpenGL screen.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/graphics/opengl/opengl_screen.h"
#include "tests/graphics/surface_drawing_calls.h"

namespace {

using namespace gx_graphics_test;

// The formats a locked surface comes in; SDL locks a run-length encoded one
// for real (it decodes the pixels and encodes them again at the last unlock).
// An encoded surface keeps no pixels while unlocked, so the picture expected
// of it is drawn on the same format unencoded (drawing on it without a lock
// is checked on its own below).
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

// Surfaces that SDL run-length encodes, each made twice: encoded (by a
// first blit) and the same not yet encoded.
struct encoded_format {
    const char* name;
    std::function<SDL_Surface*(bool encode)> make;
};

// SDL encodes an alpha channel for the surface it last blitted onto and
// reads that surface's format again whenever it encodes anew: the target
// stays for the whole program.
SDL_Surface* encoded_by_a_blit(SDL_Surface* s) {
    static SDL_Surface* const target = new_rgb(64, 64);
    SDL_BlitSurface(s, nullptr, target, nullptr);
    return s;
}

const encoded_format encoded_formats[] = {
    {"colour-keyed",
     [](bool encode) {
         SDL_Surface* s = new_rgb(20, 20);
         SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x123456);
         return encode ? encoded_by_a_blit(s) : s;
     }},
    {"with an alpha channel",
     [](bool encode) {
         SDL_Surface* s = new_rgba(20, 20);
         SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
         return encode ? encoded_by_a_blit(s) : s;
     }},
};

// An encoded surface has no pixels while unlocked; every call draws on it,
// copies onto it and reads it as on the same surface unencoded, without a
// warning and without a lock of the caller's, and leaves it unlocked and
// encoded.
TEST_F(SurfaceLocks, AnEncodedSurfaceIsDrawnOnWithoutTheCallersLock) {
    for (const encoded_format& format : encoded_formats) {
        for (const bool smooth : {false, true}) {
            for (const drawing_call& call : drawing_calls()) {
                if (call.kind == call_kind::reads && call.warnings.empty()) continue;  // pixel_value locks itself
                if (call.kind == call_kind::sets) continue;  // the setters' own test follows
                const std::string what = std::string(format.name) + ", " + call.name + (smooth ? ", smooth" : "");
                drawing_materials plain_with;
                drawing_materials encoded_with;
                GX_SURFACE plain(format.make(false));
                GX_SURFACE encoded(format.make(true));
                ASSERT_EQ(encoded.pixels(), nullptr) << what << ": not encoded";
                for (GX_SURFACE* s : {&plain, &encoded}) {
                    s->set_anti_aliasing(smooth);
                    s->fill(GX_COLOR(10, 20, 30));
                }
                call.draw(plain, plain_with, 3, 6);
                error_handler().clear_last_error();
                call.draw(encoded, encoded_with, 3, 6);
                EXPECT_EQ(error_handler().last_error_code(), 0) << what;
                EXPECT_EQ(encoded.item()->locked, 0u) << what;
                EXPECT_EQ(encoded.lock_calls(), 0) << what;
                EXPECT_NE(encoded.flags() & SDL_RLEACCELOK, 0u) << what;
                EXPECT_TRUE(pixels_of(encoded) == pixels_of(plain)) << what << ": not the unencoded picture";
                EXPECT_TRUE(pixels_of(*encoded_with.reader) == pixels_of(*plain_with.reader))
                    << what << ": read differently from the unencoded surface";
            }
        }
    }
}

// SDL decodes an encoded surface before its key or alpha changes, from an
// encoding a lock has already freed: every setter under a lock leaves the
// surface as on one never encoded, and it draws the same once unlocked.
TEST_F(SurfaceLocks, AnEncodedSurfaceTakesEverySetterUnderALock) {
    struct setter {
        const char* name;
        std::function<void(GX_SURFACE&)> apply;
    };
    const setter setters[] = {
        {"set_color_key", [](GX_SURFACE& s) { s.set_color_key(0x0A141E); }},
        {"set_transparent_color", [](GX_SURFACE& s) { s.set_transparent_color(1, 2, 3); }},
        {"disable_color_key", [](GX_SURFACE& s) { s.disable_color_key(); }},
        {"set_alpha", [](GX_SURFACE& s) { s.set_alpha(128); }},
        {"disable_alpha", [](GX_SURFACE& s) { s.disable_alpha(); }},
        {"clear_alpha_mask", [](GX_SURFACE& s) { s.clear_alpha_mask(); }},
        {"forget_blit_map", [](GX_SURFACE& s) { s.forget_blit_map(); }},
    };
    for (const encoded_format& format : encoded_formats) {
        for (const setter& set : setters) {
            const std::string what = std::string(format.name) + ", " + set.name;
            GX_SURFACE plain(format.make(false));
            GX_SURFACE encoded(format.make(true));
            encoded.lock();
            for (GX_SURFACE* s : {&plain, &encoded}) {
                static_cast<uint32_t*>(s->pixels())[5] = SDL_MapRGB(s->item()->format, 10, 20, 30);
                set.apply(*s);
            }
            encoded.unlock();
            EXPECT_EQ(encoded.flags() & ~SDL_RLEACCEL, plain.flags() & ~SDL_RLEACCEL) << what;
            EXPECT_EQ(encoded.color_key(), plain.color_key()) << what;
            EXPECT_EQ(encoded.surface_alpha(), plain.surface_alpha()) << what;
            EXPECT_EQ(encoded.pixel_format().amask(), plain.pixel_format().amask()) << what;
            GX_SURFACE from_plain(new_rgb(20, 20));
            GX_SURFACE from_encoded(new_rgb(20, 20));
            for (int i = 0; i < 2; ++i) {  // the second blit reads the surface encoded anew
                from_plain.blit_surface(plain, 0, 0);
                from_encoded.blit_surface(encoded, 0, 0);
                EXPECT_TRUE(pixels_of(from_encoded) == pixels_of(from_plain)) << what << ", blit " << i;
            }
        }
    }
}

// SDL decodes an encoded, colour-keyed picture by filling it with the key
// within its clip rectangle and drawing the encoded pixels over that: every
// pixel outside a clip rectangle of the picture's own would keep what the
// memory held, and be encoded again as drawn. Every path that locks or
// decodes the picture (its lock, the locks of the drawing calls, fills,
// blits onto it, zooms and copies of it, the setters) leaves it as on a
// picture never encoded, at every depth. Memory of the picture's size is
// filled before each call, so that what a decoding leaves undefined shows.
struct clip_lock_path {
    std::string name;
    std::function<void(GX_SURFACE& picture, drawing_materials& with)> run;
};

// The paths, each on a 16 x 8 picture clipped to (0, 0, 4, 4).
std::vector<clip_lock_path> clip_lock_paths() {
    std::vector<clip_lock_path> paths = {
        {"lock and unlock",
         [](GX_SURFACE& p, drawing_materials&) {
             p.lock();
             p.unlock();
         }},
        {"pixel_value under a lock",
         [](GX_SURFACE& p, drawing_materials&) {
             p.lock();
             (void)p.pixel_value(1, 1);
             p.unlock();
         }},
        {"a blit into the clip rectangle",
         [](GX_SURFACE& p, drawing_materials& with) { p.blit_surface(*with.source, 1, 1); }},
        {"a blit that lands outside the clip rectangle",
         [](GX_SURFACE& p, drawing_materials& with) { p.blit_surface_part(*with.source, 0, 0, 4, 4, 9, 3); }},
        {"a zoomed draw of it",
         [](GX_SURFACE& p, drawing_materials& with) {
             with.reader->draw_surface_in_rectangle(p, GX_RECTANGLE(0, 0, 20, 13));
         }},
        {"a zoomed draw of a small part of it",
         [](GX_SURFACE& p, drawing_materials& with) {
             with.reader->draw_surface_part_in_rectangle(p, GX_RECTANGLE(0, 0, 4, 3), GX_RECTANGLE(0, 0, 12, 9));
         }},
        {"create_stretched_bitmap of it",
         [](GX_SURFACE& p, drawing_materials&) { bitmap_factory().create_stretched_bitmap(p, 2.0, 1.5); }},
        {"create_bitmap_from_surface_part of it",
         [](GX_SURFACE& p, drawing_materials&) { bitmap_factory().create_bitmap_from_surface_part(p, 2, 2, 9, 5); }},
        {"set_color_key", [](GX_SURFACE& p, drawing_materials&) { p.set_color_key(p.color_key()); }},
        {"disable_color_key", [](GX_SURFACE& p, drawing_materials&) { p.disable_color_key(); }},
        {"set_alpha", [](GX_SURFACE& p, drawing_materials&) { p.set_alpha(200); }},
        {"disable_alpha", [](GX_SURFACE& p, drawing_materials&) { p.disable_alpha(); }},
        {"forget_blit_map", [](GX_SURFACE& p, drawing_materials&) { p.forget_blit_map(); }},
    };
    for (const drawing_call& call : drawing_calls()) {
        if (call.kind != call_kind::draws && call.kind != call_kind::clears) continue;
        paths.push_back({call.name, [&call](GX_SURFACE& p, drawing_materials& with) { call.draw(p, with, 1, 2); }});
    }
    return paths;
}

// A surface of 8 (with a palette holding the key colour, red and green),
// 16, 24 or 32 bits.
SDL_Surface* new_of_depth(int bits, int w, int h) {
    switch (bits) {
        case 8: {
            SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
            SDL_Color colors[256];
            for (int i = 0; i < 256; ++i) {
                colors[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 3), 0};
            }
            colors[1] = {255, 0, 255, 0};
            colors[2] = {255, 0, 0, 0};
            SDL_SetColors(s, colors, 0, 256);
            return s;
        }
        case 16: return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
        default: return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bits, red_mask, green_mask, blue_mask, 0);
    }
}

// A 16 x 8 picture in the key colour with a red stripe across rows 3 and 4,
// keyed (and asked to be encoded).
SDL_Surface* striped_picture(int bits, bool encode) {
    SDL_Surface* s = new_of_depth(bits, 16, 8);
    const Uint32 key = SDL_MapRGB(s->format, 255, 0, 255);
    SDL_FillRect(s, nullptr, key);
    SDL_Rect stripe{0, 3, 16, 2};
    SDL_FillRect(s, &stripe, SDL_MapRGB(s->format, 255, 0, 0));
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | (encode ? SDL_RLEACCEL : 0), key);
    return s;
}

// What a picture shows, blitted with its key onto green in its own format.
// SDL encodes a picture at its first blit onto a surface of its format and
// blits it encoded as long as it is blitted onto the same surface: the view
// reads the picture without decoding it.
class picture_view {
public:
    explicit picture_view(int bits) : on_(new_of_depth(bits, 16, 8)) {}
    std::vector<uint32_t> of(GX_SURFACE& picture) {
        on_.fill(GX_COLOR(0, 255, 0));
        on_.blit_surface(picture, 0, 0);
        return pixels_of(on_);
    }

private:
    GX_SURFACE on_;
};

// Memory of the given size, written and given back: the allocator hands it
// to the next request of that size, so that a pixel left undefined is not
// by chance the one the picture held before.
void fill_free_memory(std::size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) return;
    std::memset(block, 0x5A, size);
    std::free(block);
}

TEST_F(SurfaceLocks, NoLockChangesAnEncodedPictureWithAClipRectangleOfItsOwn) {
    for (const int bits : {8, 16, 24, 32}) {
        for (const clip_lock_path& path : clip_lock_paths()) {
            const std::string what = std::to_string(bits) + " bits, " + path.name;
            drawing_materials plain_with;
            drawing_materials encoded_with;
            GX_SURFACE plain(striped_picture(bits, false));
            GX_SURFACE encoded(striped_picture(bits, true));
            picture_view plain_view(bits);
            picture_view encoded_view(bits);
            const std::vector<uint32_t> drawn = plain_view.of(plain);
            ASSERT_EQ(encoded_view.of(encoded), drawn) << what;
            ASSERT_EQ(encoded.pixels(), nullptr) << what << ": not encoded";
            for (GX_SURFACE* p : {&plain, &encoded}) p->set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, 4, 4));
            const SDL_Rect clip = encoded.item()->clip_rect;
            path.run(plain, plain_with);
            fill_free_memory(static_cast<std::size_t>(encoded.height()) * encoded.pitch());
            error_handler().clear_last_error();
            path.run(encoded, encoded_with);
            EXPECT_EQ(error_handler().last_error_code(), 0) << what;
            EXPECT_EQ(std::memcmp(&encoded.item()->clip_rect, &clip, sizeof clip), 0) << what << ": clip rectangle";
            EXPECT_EQ(encoded.item()->locked, 0u) << what;
            fill_free_memory(static_cast<std::size_t>(encoded.height()) * encoded.pitch());
            EXPECT_TRUE(encoded_view.of(encoded) == plain_view.of(plain)) << what << ": not the unencoded picture";
            EXPECT_TRUE(pixels_of(*encoded_with.reader) == pixels_of(*plain_with.reader))
                << what << ": read differently from the unencoded picture";
        }
    }
}

// The OpenGL upload decodes an encoded picture too (for the copy of a
// picture of another depth, which is made without its key): a picture with
// a clip rectangle of its own shows whole, at every depth, as in software.
TEST_F(OpenGlScreen, AnEncodedPictureWithAClipRectangleOfItsOwnIsUploadedWhole) {
    screen->enable_opengl_blitting();
    for (const int bits : {8, 16, 24, 32}) {
        GX_SURFACE picture(striped_picture(bits, true));
        picture_view view(bits);
        view.of(picture);
        ASSERT_EQ(picture.pixels(), nullptr) << bits << " bits: not encoded";
        picture.set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, 4, 4));
        GX_SURFACE software(new_rgb(screen_w, screen_h));
        fill_free_memory(static_cast<std::size_t>(picture.height()) * picture.pitch());
        screen->clear();
        screen->blit_surface(picture, 10, 10);
        software.blit_surface(picture, 10, 10);
        EXPECT_EQ(first_difference(frame(), frame_of(software)), "") << bits << " bits";
        GX_SURFACE plain(striped_picture(bits, false));
        GX_SURFACE expected(new_rgb(screen_w, screen_h));
        expected.blit_surface(plain, 10, 10);
        EXPECT_EQ(first_difference(frame(), frame_of(expected)), "") << bits << " bits: not the unencoded picture";
    }
    screen->disable_opengl_blitting();
}

// Every path that draws a source onto a surface, each with the warning of
// the blit it ends in: zoomed or not, a locked source is refused as the
// plain blit refuses it.
struct source_draw {
    const char* name;
    int32_t warning;
    std::function<void(GX_SURFACE& target, GX_BITMAP& source)> draw;
};

// Zooms the target by 2 around its origin for one draw.
void zoomed_by_2(GX_SURFACE& target, const std::function<void()>& draw) {
    target.set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, target.width(), target.height()));
    target.fit_visible_area(GX_RECTANGLE(0.0, 0.0, target.width() / 2.0, target.height() / 2.0));
    draw();
    target.fit_visible_area(GX_RECTANGLE(0.0, 0.0, target.width(), target.height()));
}

const source_draw source_draws[] = {
    {"blit_surface", 2007, [](GX_SURFACE& t, GX_BITMAP& s) { t.blit_surface(s, 2, 3); }},
    {"blit_surface_part", 2020, [](GX_SURFACE& t, GX_BITMAP& s) { t.blit_surface_part(s, 1, 1, 8, 8, 2, 3); }},
    {"draw_surface_in_rectangle at its size", 2020,
     [](GX_SURFACE& t, GX_BITMAP& s) { t.draw_surface_in_rectangle(s, GX_RECTANGLE(2, 3, 18, 19)); }},
    {"draw_surface_in_rectangle stretched", 2020,
     [](GX_SURFACE& t, GX_BITMAP& s) { t.draw_surface_in_rectangle(s, GX_RECTANGLE(2, 3, 42, 27)); }},
    {"draw_surface_part_in_rectangle of a small part, stretched", 2020,
     [](GX_SURFACE& t, GX_BITMAP& s) {
         t.draw_surface_part_in_rectangle(s, GX_RECTANGLE(1, 1, 5, 5), GX_RECTANGLE(2, 3, 18, 19));
     }},
    {"draw_object of a bitmap", 2020,
     [](GX_SURFACE& t, GX_BITMAP& s) {
         s.set_x_y(2, 3);
         t.draw_object(s);
     }},
    {"draw_object of a bitmap, zoomed", 2020,
     [](GX_SURFACE& t, GX_BITMAP& s) {
         s.set_x_y(2, 3);
         zoomed_by_2(t, [&] { t.draw_object(s); });
     }},
    {"draw_part of a bitmap, zoomed", 2020,
     [](GX_SURFACE& t, GX_BITMAP& s) {
         s.set_x_y(2, 3);
         zoomed_by_2(t, [&] { s.draw_part(GX_BLITTING_RECTANGLE(0, 0, 4, 4), t); });
     }},
};

// A locked 16 x 16 white picture (once locked, once twice).
std::shared_ptr<GX_BITMAP> locked_picture(int depth) {
    auto picture = bitmap_factory().create_empty_bitmap(16, 16);
    picture->fill(GX_COLOR(255, 255, 255));
    for (int i = 0; i < depth; ++i) picture->lock();
    return picture;
}

TEST_F(SurfaceLocks, EveryDrawOfALockedSourceIsRefused) {
    for (const int depth : {1, 2}) {
        for (const source_draw& d : source_draws) {
            const std::string what = std::string(d.name) + ", locked " + std::to_string(depth) + " times";
            const auto picture = locked_picture(depth);
            GX_SURFACE target(new_rgb(60, 40));
            target.fill(GX_COLOR(0, 0, 200));
            const std::vector<uint32_t> before = pixels_of(target);
            error_handler().clear_last_error();
            d.draw(target, *picture);
            EXPECT_EQ(error_handler().last_error_code(), d.warning) << what;
            EXPECT_TRUE(pixels_of(target) == before) << what << ": drawn";
            EXPECT_EQ(picture->item()->locked, static_cast<Uint32>(depth)) << what;
            for (int i = 0; i < depth; ++i) picture->unlock();
        }
    }
}

TEST_F(OpenGlScreen, EveryDrawOfALockedSourceIsRefused) {
    GX_SURFACE background(new_rgb(screen_w, screen_h));
    background.fill(GX_COLOR(0, 0, 200));
    screen->enable_opengl_blitting();
    for (const source_draw& d : source_draws) {
        const auto picture = locked_picture(1);
        screen->clear();
        screen->blit_surface(background, 0, 0);
        const std::vector<rgba> before = frame();
        error_handler().clear_last_error();
        d.draw(*screen, *picture);
        EXPECT_EQ(error_handler().last_error_code(), d.warning) << d.name;
        EXPECT_EQ(first_difference(frame(), before), "") << d.name << ": drawn";
        picture->unlock();
    }
    screen->disable_opengl_blitting();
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
