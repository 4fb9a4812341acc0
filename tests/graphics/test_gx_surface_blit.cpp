// Blits, the drawing-coordinate transforms, clipping, zoom, draw_object and
// the stretched draw, checked by reading pixels back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_drawable.h"
#include "engine/graphics/gx_surface.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;

// A source whose every pixel is distinct: red x + 1, green y + 1.
SDL_Surface* new_pattern(int w, int h) {
    // Rows lie pitch bytes apart, so with the 32-bit pixels written here a row holds pitch / 4
    // values. The + 1 on red and green keeps source pixel (0, 0) apart from black, which source_of
    // reads as "nothing drawn here"; the Uint8 casts would wrap past 254, beyond any size these
    // tests use.
    SDL_Surface* s = new_rgb(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGB(s->format, static_cast<Uint8>(x + 1), static_cast<Uint8>(y + 1), 0);
        }
    }
    return s;
}

// The (red, green) of a pixel as the source coordinates of new_pattern, or
// (-1, -1) for a black pixel.
std::pair<int, int> source_of(GX_SURFACE& s, int x, int y) {
    // Decodes through the surface's own format, so the same code works for any destination layout;
    // blue is ignored because new_pattern leaves it at 0. For example, red 3 and green 1 give
    // source pixel (2, 0).
    Uint8 r, g, b;
    SDL_GetRGB(read_pixel(s, x, y), s.item()->format, &r, &g, &b);
    if (r == 0 && g == 0) return {-1, -1};
    return {r - 1, g - 1};
}

// Zooms the whole surface by an integer factor around the origin.
void zoom_in(GX_SURFACE& s, int factor) {
    // The clip is reset to the whole surface first, so the fitted window spans every pixel. For a
    // 40 x 20 surface and factor 2, the visible area becomes (0, 0)-(20, 10) and zoom_scale is 2,
    // so drawing point (3, 4.5) lands on pixel (6, 9).
    s.set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, s.width(), s.height()));
    s.fit_visible_area(GX_RECTANGLE(0.0, 0.0, static_cast<double>(s.width()) / factor,
                                    static_cast<double>(s.height()) / factor));
}

class Blits : public graphics_test {};

// Each position leaves part of the 4 x 3 source off one edge or corner. Two positions lie wholly
// off the surface: (-4, 2) ends exactly at column 0, and (10, 8) starts at the far corner. In
// those cases no pixel may be lit, yet the destination must still read as modified.
TEST_F(Blits, AWholeBlitIsClippedAtEveryEdge) {
    struct position_case {
        int x, y;
    };
    const position_case cases[] = {{3, 2}, {-2, 2}, {8, 2}, {3, -1}, {3, 6}, {-3, -2}, {8, 6}, {-4, 2}, {10, 8}};
    for (const auto& c : cases) {
        // A fresh destination per case, since blits accumulate and an earlier case's pixels would
        // count as inside.
        GX_SURFACE dst(new_rgb(10, 8));
        GX_SURFACE src(new_rgb(4, 3));
        src.fill(GX_COLOR(255, 255, 255));
        dst.blit_surface(src, c.x, c.y);
        EXPECT_TRUE(dst.is_modified());
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Half-open on both axes: at (-2, 2), columns 0..1 and rows 2..4 are lit.
                const bool inside = c.x <= x && x < c.x + 4 && c.y <= y && y < c.y + 3;
                EXPECT_EQ(read_pixel(dst, x, y) != 0, inside) << "blit at " << c.x << "," << c.y << " pixel " << x
                                                              << "," << y;
            }
        }
    }
}

TEST_F(Blits, APartLandsAtItsPositionAndTheClipRectangleHoldsItBack) {
    GX_SURFACE dst(new_rgb(8, 8));
    GX_SURFACE src(new_pattern(4, 4));
    // Arguments are source x, y, width, height, then destination x, y: the 2 x 2 block at source
    // (1, 2) lands at (5, 5), so pixel (6, 6) shows source (2, 3), and lit_count proves nothing
    // else was written.
    dst.blit_surface_part(src, 1, 2, 2, 2, 5, 5);
    EXPECT_EQ(source_of(dst, 5, 5), std::pair(1, 2));
    EXPECT_EQ(source_of(dst, 6, 6), std::pair(2, 3));
    EXPECT_EQ(lit_count(dst, 0, 0, 8, 8), 4);

    GX_SURFACE clipped(new_rgb(8, 8));
    // The clip covers pixels 2..4 on each axis and the 4 x 4 source covers 0..3, so only their 2 x
    // 2 overlap at (2, 2) is written.
    clipped.set_clip_rectangle(GX_BLITTING_RECTANGLE(2, 2, 3, 3));
    clipped.blit_surface(src, 0, 0);
    EXPECT_EQ(pixel_map(clipped, 0, 0, 6, 6), rows({"......", "......", "..##..", "..##..", "......", "......"}));
}

TEST_F(Blits, TheSourcesColorKeyAndAlphaApply) {
    GX_SURFACE dst(new_rgb(3, 1));
    dst.fill(GX_COLOR(0, 0, 200));
    GX_SURFACE src(new_rgb(3, 1));
    src.fill(GX_COLOR(255, 0, 255));
    // Only pixel 0 differs from the key colour, so only it may cover the blue destination; pixels
    // 1 and 2 must show it through.
    static_cast<uint32_t*>(src.pixels())[0] = rgb(src, 0, 255, 0);
    src.set_transparent_color(255, 0, 255);
    dst.blit_surface(src, 0, 0);
    EXPECT_EQ(read_pixel(dst, 0, 0), rgb(dst, 0, 255, 0));
    EXPECT_EQ(read_pixel(dst, 1, 0), rgb(dst, 0, 0, 200));
    EXPECT_EQ(read_pixel(dst, 2, 0), rgb(dst, 0, 0, 200));

    GX_SURFACE half(new_rgb(1, 1));
    half.fill(GX_COLOR(200, 200, 200));
    // Surface alpha 128 over black gives about 200 * 128 / 255, which is 100; the tolerance of 2
    // absorbs SDL's rounding in the blend.
    half.set_alpha(128);
    GX_SURFACE black(new_rgb(1, 1));
    black.blit_surface(half, 0, 0);
    Uint8 r, g, b;
    SDL_GetRGB(read_pixel(black, 0, 0), black.item()->format, &r, &g, &b);
    EXPECT_NEAR(r, 100, 2);
}

TEST_F(Blits, AFailedBlitWarnsAndStillMarksTheDestination) {
    struct failure_case {
        bool part;
        int32_t code;
    };
    // The whole blit and the part blit fail through different paths, each with its own warning
    // code and message, and both are checked.
    for (const auto& c : {failure_case{false, 2007}, failure_case{true, 2020}}) {
        GX_SURFACE dst(new_rgb(4, 4));
        GX_SURFACE src(new_rgb(2, 2));
        src.lock();  // SDL refuses to blit from a locked surface
        error_handler().clear_last_error();
        if (c.part) {
            dst.blit_surface_part(src, 0, 0, 1, 1, 0, 0);
        } else {
            dst.blit_surface(src, 0, 0);
        }
        // Unlocked before the checks so the source's lock count is balanced again before it is
        // destroyed.
        src.unlock();
        EXPECT_EQ(error_handler().last_error_code(), c.code);
        EXPECT_EQ(error_handler().last_error_message(), "Failed to blit surface" + std::string(c.part ? " part" : ""));
        // The destination reads as modified even though SDL wrote nothing.
        EXPECT_TRUE(dst.is_modified());
    }
}

class DrawingCoordinates : public graphics_test {};

TEST_F(DrawingCoordinates, TranslationMovesTheOriginAndBack) {
    GX_SURFACE s(new_rgb(40, 30));
    // The translation is added to each drawing point, and pixel_to_drawing subtracts it. The
    // second translate_by is cumulative, so moving by the opposite vector returns to the identity.
    s.translate_by(GX_VECTOR_2D(10, 5));
    GX_VECTOR_2D p = s.drawing_to_pixel(GX_VECTOR_2D(0, 0));
    EXPECT_EQ(p.x(), 10.0);
    EXPECT_EQ(p.y(), 5.0);
    GX_VECTOR_2D q = s.pixel_to_drawing(10, 5);
    EXPECT_EQ(q.x(), 0.0);
    EXPECT_EQ(q.y(), 0.0);
    s.translate_by(GX_VECTOR_2D(-10, -5));
    p = s.drawing_to_pixel(GX_VECTOR_2D(3, 4));
    EXPECT_EQ(p.x(), 3.0);
    EXPECT_EQ(p.y(), 4.0);
}

TEST_F(DrawingCoordinates, ClippingRoundsEachCornerToPixels) {
    GX_SURFACE s(new_rgb(40, 40));
    // Each corner is rounded on its own, halves upward: (10.4, 10.5) becomes (10, 11) and (20.6,
    // 30.5) becomes (21, 31). The width and height, 11 and 20, are the differences of the rounded
    // corners, not the rounded original sizes.
    s.set_clipping(GX_RECTANGLE(10.4, 10.5, 20.6, 30.5));
    const GX_BLITTING_RECTANGLE& c = s.clipping();
    EXPECT_EQ(c.x(), 10);
    EXPECT_EQ(c.y(), 11);
    EXPECT_EQ(c.width(), 11);
    EXPECT_EQ(c.height(), 20);
    const auto r = s.clipping_rectangle();
    EXPECT_EQ(r->out(), "(X1: 10, Y1: 11, X2: 21, Y2: 31)");
}

TEST_F(DrawingCoordinates, ZoomScalesPositionsAndLineWidths) {
    GX_SURFACE s(new_rgb(40, 20));
    zoom_in(s, 2);
    EXPECT_EQ(s.zoom_scale(), 2.0);
    const GX_VECTOR_2D p = s.drawing_to_pixel(GX_VECTOR_2D(3, 4.5));
    EXPECT_EQ(p.x(), 6.0);
    EXPECT_EQ(p.y(), 9.0);
    const GX_VECTOR_2D q = s.pixel_to_drawing(6, 9);
    EXPECT_EQ(q.x(), 3.0);
    EXPECT_EQ(q.y(), 4.5);
    // With scaling on, the pixel width is the line width times the zoom, rounded: 1.25 * 2 = 2.5
    // gives 3. With scaling off, the zoom is ignored: 1.25 rounds to 1 and 1.5 to 2.
    s.set_line_width(1.25);
    EXPECT_EQ(s.pixel_line_width(), 3);  // 2.5 rounds away from zero
    s.set_line_width_scaling(false);
    EXPECT_EQ(s.pixel_line_width(), 1);
    s.set_line_width(1.5);
    EXPECT_EQ(s.pixel_line_width(), 2);
}

TEST_F(DrawingCoordinates, UnzoomAroundAWholePointRestoresZoomOne) {
    GX_SURFACE s(new_rgb(40, 20));
    zoom_in(s, 2);
    // The zoom drops back to 1 about the given point, so drawing point (5, 5) keeps the pixel (10,
    // 10) it had at zoom 2, and the whole drawing is shifted rather than returned to the identity.
    s.unzoom_around(GX_VECTOR_2D(5, 5));
    EXPECT_EQ(s.zoom_scale(), 1.0);
    const GX_VECTOR_2D p = s.drawing_to_pixel(GX_VECTOR_2D(5, 5));
    EXPECT_EQ(p.x(), 10.0);  // where the zoom put it
    EXPECT_EQ(p.y(), 10.0);
}

// A drawable that records how it was asked to draw.
class probe : public GX_DRAWABLE {
public:
    // Made visible and placed through the drawable's own setters, so only its position, size and
    // size-fixed flag decide how draw_object treats it.
    probe(int32_t x, int32_t y, int32_t w, int32_t h, bool fixed = false) : w_(w), h_(h) {
        set_x_y(x, y);
        set_visibility(true);
        set_size_fixed(fixed);
    }
    // Records the zoom and its centre's pixel at the moment it is drawn, so a test can see the
    // surface state that draw_object sets up for the call, not the state afterwards.
    void draw(GX_SURFACE& surface) override {
        ++draws;
        zoom_when_drawn = surface.zoom_scale();
        center_pixel = surface.drawing_to_pixel(center());
    }
    int32_t width() const override { return w_; }
    int32_t height() const override { return h_; }

    int draws = 0;
    double zoom_when_drawn = 0.0;
    GX_VECTOR_2D center_pixel;

private:
    int32_t w_, h_;
};

TEST_F(DrawingCoordinates, DrawObjectSkipsWhatLiesOutsideTheClipping) {
    struct placement_case {
        int32_t x, y, w, h;
        bool drawn;
    };
    // Clipping rectangle (10, 10)-(20, 20).
    const placement_case cases[] = {
        {12, 12, 2, 2, true},  {0, 0, 10, 10, true},  {20, 20, 5, 5, true},  {0, 12, 10, 2, true},
        {0, 0, 9, 30, false},  {21, 0, 5, 30, false}, {0, 0, 30, 9, false},  {0, 21, 30, 5, false},
    };
    // The cases touching the clip's edges, such as (0, 0) with size 10 x 10 ending at 10 and (20,
    // 20) starting at 20, are drawn. Those a pixel short, ending at 9 or starting at 21, are
    // skipped, so both edges count as inside.
    for (const auto& c : cases) {
        GX_SURFACE s(new_rgb(40, 40));
        s.set_clipping(GX_RECTANGLE(10, 10, 20, 20));
        probe d(c.x, c.y, c.w, c.h);
        s.draw_object(d);
        EXPECT_EQ(d.draws, c.drawn ? 1 : 0) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST_F(DrawingCoordinates, ASizeFixedDrawableIsDrawnUnzoomedAroundItsCentre) {
    GX_SURFACE s(new_rgb(40, 40));
    zoom_in(s, 2);
    probe d(4, 4, 4, 4, true);
    // At zoom 2, the fixed 4 x 4 drawable at (4, 4) has its centre (6, 6) on pixel (12, 12). While
    // it is drawn the zoom is 1, and afterwards the zoom and the visible area (0, 0)-(20, 20) are
    // back as they were.
    s.draw_object(d);
    EXPECT_EQ(d.draws, 1);
    EXPECT_EQ(d.zoom_when_drawn, 1.0);
    EXPECT_EQ(d.center_pixel.x(), 12.0);  // the centre (6, 6) follows the zoom
    EXPECT_EQ(d.center_pixel.y(), 12.0);
    EXPECT_EQ(s.zoom_scale(), 2.0);
    EXPECT_EQ(s.visible_area().out(), "(X1: 0, Y1: 0, X2: 20, Y2: 20)");

    GX_SURFACE plain(new_rgb(40, 40));
    probe e(3, 7, 5, 5, true);
    // On an unzoomed surface the visible area is also unchanged by drawing a size-fixed drawable.
    plain.draw_object(e);
    EXPECT_EQ(plain.visible_area().out(), "(X1: 0, Y1: 0, X2: 40, Y2: 40)");
}

TEST_F(DrawingCoordinates, ASizeFixedDrawableUnderAnEmptyClipKeepsTheVisibleArea) {
    GX_SURFACE s(new_rgb(40, 40));
    // A zero-width clip rectangle: drawing the size-fixed drawable must leave the visible area as
    // it was. Whether it is drawn at all is not checked here.
    s.set_clip_rectangle(GX_BLITTING_RECTANGLE(10, 10, 0, 5));
    probe d(10, 10, 4, 4, true);
    s.draw_object(d);
    EXPECT_EQ(s.visible_area().out(), "(X1: 0, Y1: 0, X2: 40, Y2: 40)");
}

class SelfDraw : public graphics_test {};

// A picture of its depth (8 bits with a palette holding every colour used)
// whose pixels are all different, with a key-coloured diagonal, in the state
// the row gives it; encoded states are encoded by a blit onto `encoder`, a
// surface of the picture's format.
struct self_draw_picture {
    std::shared_ptr<GX_BITMAP> bitmap;
    std::unique_ptr<GX_SURFACE> encoder;
};

self_draw_picture picture_for_self_draw(int bits, const std::string& state) {
    // Called twice, so the bitmap and the encoder get identical formats. In 8 bits the palette
    // entries are computed from the index, and entry 255 is set to the key magenta, which no other
    // pixel uses (the others are 0..119). Only the "alpha channel" state gives the 32-bit format
    // an alpha mask.
    const auto new_surface = [bits, &state] {
        switch (bits) {
            case 8: {
                SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 10, 8, 0, 0, 0, 0);
                SDL_Color colors[256];
                for (int i = 0; i < 256; ++i) {
                    colors[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i * 7), static_cast<Uint8>(255 - i), 0};
                }
                colors[255] = {255, 0, 255, 0};
                SDL_SetColors(s, colors, 0, 256);
                return s;
            }
            case 16: return SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 10, 16, 0xF800, 0x07E0, 0x001F, 0);
            case 24: return SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 10, 24, red_mask, green_mask, blue_mask, 0);
            default:
                return SDL_CreateRGBSurface(SDL_SWSURFACE, 12, 10, 32, red_mask, green_mask, blue_mask,
                                            state == "alpha channel" ? alpha_mask : 0);
        }
    };
    self_draw_picture p{std::make_shared<GX_BITMAP>(new_surface()), std::make_unique<GX_SURFACE>(new_surface())};
    GX_BITMAP& b = *p.bitmap;
    b.set_visibility(true);
    b.set_anti_aliasing(false);
    // The key is mapped in the bitmap's own format. In 8 bits this is the palette index of the
    // exact magenta entry.
    const uint32_t key = SDL_MapRGB(b.item()->format, 255, 0, 255);
    // Locked around the raw writes. Each pixel's value is computed once and its bytes_per_pixel
    // bytes are copied to the pixel's address, so one loop serves 1, 2, 3 and 4 bytes per pixel.
    b.lock();
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            // Red and green grow with x and y, staying within 10..230 and 5..221. The alpha, x *
            // 20, only shows in the alpha-channel format, and the diagonal gets the key.
            uint32_t v = bits == 8 ? static_cast<uint32_t>(y * 12 + x)
                                   : SDL_MapRGBA(b.item()->format, static_cast<Uint8>(x * 20 + 10),
                                                 static_cast<Uint8>(y * 24 + 5), 90, static_cast<Uint8>(x * 20));
            if (x == y) v = key;
            std::memcpy(static_cast<uint8_t*>(b.pixels()) + y * b.pitch() + x * b.bytes_per_pixel(), &v,
                        b.bytes_per_pixel());
        }
    }
    b.unlock();
    // The states are set through SDL directly, not the surface's setters, so the picture's own
    // modified state and format are left alone. "plain" and "alpha channel" set nothing here.
    if (state == "keyed") SDL_SetColorKey(b.item(), SDL_SRCCOLORKEY, key);
    if (state == "surface alpha") SDL_SetAlpha(b.item(), SDL_SRCALPHA, 140);
    // Setting an RLE colour key and blitting once onto the encoder makes SDL run-length encode the
    // bitmap's pixels, which is the encoded state the self-draws must cope with.
    if (state == "encoded") {
        SDL_SetColorKey(b.item(), SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
        p.encoder->blit_surface(b, 0, 0);
    }
    return p;
}

// A picture drawn onto itself, by every draw that takes a source, shows what
// the same draw of an identical copy shows: SDL blits read pixels the same
// blit has written (and crash on an encoded picture), so the engine draws a
// copy of it. At every depth, keyed, encoded and blending.
TEST_F(SelfDraw, APictureDrawnOntoItselfShowsWhatACopyOfItShows) {
    struct self_draw {
        const char* name;
        std::function<void(GX_BITMAP& target, GX_BITMAP& source)> draw;
    };
    // Each entry is called once with the same bitmap as both target and source, and once with two
    // independent copies. The draw_object entries move the source first, the zoomed one fits a 6 x
    // 5 window on the 12 x 10 bitmap (zoom 2) and restores it afterwards, and draw_part is called
    // on the source with the target as argument.
    const self_draw draws[] = {
        {"blit_surface", [](GX_BITMAP& t, GX_BITMAP& s) { t.blit_surface(s, 3, 2); }},
        {"blit_surface onto its own place", [](GX_BITMAP& t, GX_BITMAP& s) { t.blit_surface(s, 0, 0); }},
        {"blit_surface_part", [](GX_BITMAP& t, GX_BITMAP& s) { t.blit_surface_part(s, 1, 1, 6, 5, 4, 3); }},
        {"draw_surface_in_rectangle at its size",
         [](GX_BITMAP& t, GX_BITMAP& s) { t.draw_surface_in_rectangle(s, GX_RECTANGLE(-2, 1, 10, 11)); }},
        {"draw_surface_in_rectangle stretched",
         [](GX_BITMAP& t, GX_BITMAP& s) { t.draw_surface_in_rectangle(s, GX_RECTANGLE(1, 1, 19, 16)); }},
        {"draw_surface_part_in_rectangle of a small part",
         [](GX_BITMAP& t, GX_BITMAP& s) {
             t.draw_surface_part_in_rectangle(s, GX_RECTANGLE(2, 2, 5, 4), GX_RECTANGLE(0, 3, 9, 9));
         }},
        {"draw_object",
         [](GX_BITMAP& t, GX_BITMAP& s) {
             s.set_x_y(2, -1);
             t.draw_object(s);
         }},
        {"draw_part",
         [](GX_BITMAP& t, GX_BITMAP& s) {
             s.set_x_y(5, 4);
             s.draw_part(GX_BLITTING_RECTANGLE(1, 2, 6, 5), t);
         }},
        {"draw_object zoomed",
         [](GX_BITMAP& t, GX_BITMAP& s) {
             s.set_x_y(1, 1);
             t.fit_visible_area(GX_RECTANGLE(0, 0, 6, 5));
             t.draw_object(s);
             t.fit_visible_area(GX_RECTANGLE(0, 0, 12, 10));
         }},
    };
    // Every depth is paired with the states it can take. The surface-alpha and alpha-channel
    // states are only built at 32 bits, and 24 bits has no plain case. All 9 draws run for each of
    // the 13 states.
    const std::pair<int, const char*> states[] = {
        {8, "plain"},   {8, "keyed"},  {8, "encoded"},  {16, "plain"},         {16, "keyed"},
        {16, "encoded"}, {24, "keyed"}, {24, "encoded"}, {32, "plain"},         {32, "keyed"},
        {32, "encoded"}, {32, "surface alpha"},         {32, "alpha channel"},
    };
    for (const auto& [bits, state] : states) {
        for (const self_draw& d : draws) {
            const std::string what = std::to_string(bits) + " bits, " + state + ", " + d.name;
            // Three fresh pictures per pair, because each draw changes its target. The first is
            // drawn onto itself, and the other two give the expected result from an identical but
            // separate source.
            self_draw_picture picture = picture_for_self_draw(bits, state);
            self_draw_picture target = picture_for_self_draw(bits, state);
            self_draw_picture source = picture_for_self_draw(bits, state);
            error_handler().clear_last_error();
            d.draw(*picture.bitmap, *picture.bitmap);
            // The self-draw must succeed without any warning, not merely end up with matching
            // pixels.
            EXPECT_EQ(error_handler().last_error_code(), 0) << what;
            d.draw(*target.bitmap, *source.bitmap);
            std::string first_difference;
            // Both loops stop at the first differing pixel, so a failure reports one position and
            // both values instead of up to 120 messages.
            for (int y = 0; y < 10 && first_difference.empty(); ++y) {
                for (int x = 0; x < 12 && first_difference.empty(); ++x) {
                    const uint32_t drawn = read_pixel(*picture.bitmap, x, y);
                    const uint32_t expected = read_pixel(*target.bitmap, x, y);
                    if (drawn != expected) {
                        first_difference = "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                                           std::to_string(drawn) + " where a copy draws " + std::to_string(expected);
                    }
                }
            }
            EXPECT_EQ(first_difference, "") << what;
        }
    }
}

class StretchedDraw : public graphics_test {};

TEST_F(StretchedDraw, AtZoomOneAPartIsBlittedWithoutACopy) {
    GX_SURFACE dst(new_rgb(40, 40));
    GX_SURFACE src(new_pattern(32, 32));
    // A marker bitmap is made just before the draw. If the factory still returns it as the last
    // bitmap afterwards, the draw created no scaled copy, because a 32 x 32 part onto a 32 x 32
    // target at zoom 1 needs none.
    const auto marker = bitmap_factory().create_empty_bitmap(1, 1);
    dst.draw_surface_part_in_rectangle(src, GX_RECTANGLE(0, 0, 32, 32), GX_RECTANGLE(4, 4, 36, 36));
    EXPECT_EQ(bitmap_factory().last_bitmap(), marker);
    // The corners map one to one, and the pixels just outside the target stay black.
    EXPECT_EQ(source_of(dst, 4, 4), std::pair(0, 0));
    EXPECT_EQ(source_of(dst, 35, 35), std::pair(31, 31));
    EXPECT_EQ(source_of(dst, 3, 3), std::pair(-1, -1));
    EXPECT_EQ(source_of(dst, 36, 36), std::pair(-1, -1));
}

TEST_F(StretchedDraw, ZoomAndTargetSizeStretchEachAxis) {
    struct stretch_case {
        const char* name;
        int zoom;
        double tx1, ty1, tx2, ty2;  // target in drawing coordinates
        int fx, fy;                 // pixels per source pixel
        int px, py;                 // where the source's corner lands
    };
    // In the "zoom 2" case, target (1, 1)-(5, 5) is 4 drawing units, which is 8 pixels for 4
    // source pixels, so factor 2 and the corner lands at pixel (2, 2). The wide target is 8 x 4
    // units, giving factors 2 and 1. The tall one is 4 x 16 units, giving factors 1 and 4. Zoom 2
    // with an 8 x 4 target gives 16 x 8 pixels, so factors 4 and 2.
    const stretch_case cases[] = {
        {"zoom 2", 2, 1, 1, 5, 5, 2, 2, 2, 2},
        {"wide target", 1, 3, 2, 11, 6, 2, 1, 3, 2},
        {"tall target", 1, 0, 0, 4, 16, 1, 4, 0, 0},
        {"zoom 2 and wide target", 2, 0, 0, 8, 4, 4, 2, 0, 0},
    };
    for (const auto& c : cases) {
        GX_SURFACE dst(new_rgb(40, 40));
        if (c.zoom != 1) zoom_in(dst, c.zoom);
        GX_SURFACE src(new_pattern(4, 4));
        // Without anti-aliasing each source pixel is copied as a solid block, which is what lets
        // the expected source be computed exactly as (sx / fx, sy / fy).
        src.set_anti_aliasing(false);
        dst.draw_surface_in_rectangle(src, GX_RECTANGLE(c.tx1, c.ty1, c.tx2, c.ty2));
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const int sx = x - c.px;
                const int sy = y - c.py;
                const bool inside = sx >= 0 && sy >= 0 && sx < 4 * c.fx && sy < 4 * c.fy;
                const std::pair<int, int> expected = inside ? std::pair(sx / c.fx, sy / c.fy) : std::pair(-1, -1);
                ASSERT_EQ(source_of(dst, x, y), expected) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(StretchedDraw, OnlyTheVisiblePartOfALargeSourceIsScaled) {
    GX_SURFACE dst(new_rgb(8, 8));
    // At zoom 2 the 8 x 8 surface shows drawing (0, 0)-(4, 4), which is source pixels 10..13 of
    // the 24 x 24 picture placed at (-10, -10).
    zoom_in(dst, 2);
    GX_SURFACE src(new_pattern(24, 24));
    src.set_anti_aliasing(false);
    // The source spans (-10, -10)-(14, 14): only its pixels 10..13 show.
    dst.draw_surface_in_rectangle(src, GX_RECTANGLE(-10, -10, 14, 14));
    // The factory's last bitmap is the scaled copy, which is 8 pixels wide: 4 visible pixels
    // doubled, not 48 from scaling the whole source.
    const std::shared_ptr<GX_BITMAP> scaled = bitmap_factory().last_bitmap();
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->width(), 8);  // the 4 x 4 visible part, doubled
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Each destination pixel x shows source pixel 10 + x / 2, so the block offset of the
            // visible part survives the cropping.
            ASSERT_EQ(source_of(dst, x, y), std::pair(10 + x / 2, 10 + y / 2)) << x << "," << y;
        }
    }
}

// A picture that blends (by its alpha channel, by its surface alpha, or not
// at all with its channel switched off or a key set) blends onto the target
// zoomed as it does unzoomed: each of its pixels becomes a 2 x 2 block of the
// colour it blends to at zoom 1. Small pictures are scaled whole, large ones
// (of which less than half shows) by their visible part.
TEST_F(StretchedDraw, AZoomedPictureBlendsAsItDoesUnzoomed) {
    struct alpha_case {
        const char* name;
        std::function<void(GX_SURFACE&)> blending;
    };
    // "alpha channel" keeps per-pixel blending at full surface alpha, "surface alpha" sets 128,
    // and the remaining three switch the channel off or set a key, the last one also with an RLE
    // key as in picture_for_self_draw.
    const alpha_case cases[] = {
        {"alpha channel", [](GX_SURFACE& s) { SDL_SetAlpha(s.item(), SDL_SRCALPHA, 255); }},
        {"surface alpha", [](GX_SURFACE& s) { SDL_SetAlpha(s.item(), SDL_SRCALPHA, 128); }},
        {"alpha channel switched off", [](GX_SURFACE& s) { s.disable_alpha(); }},
        {"alpha channel and key", [](GX_SURFACE& s) { s.set_transparent_color(1, 2, 3); }},
        {"alpha channel and key, encoded",
         [](GX_SURFACE& s) {
             s.set_transparent_color(1, 2, 3);
             SDL_SetColorKey(s.item(), SDL_SRCCOLORKEY | SDL_RLEACCEL, s.color_key());
         }},
    };
    for (const alpha_case& c : cases) {
        // On the 40-pixel surface at zoom 2, 20 drawing units show: an 8-pixel picture fits whole,
        // while only 20 of a 48-pixel picture's 48 columns show, so the two sizes take the
        // whole-scaling and the visible-part paths.
        for (const int size : {8, 48}) {
            const std::string what = std::string(c.name) + (size == 8 ? ", scaled whole" : ", scaled by its part");
            // Red and green follow the position, alpha runs through its range,
            // and every third pixel is the key colour, opaque.
            auto picture = std::make_unique<GX_SURFACE>(new_rgba(size, size));
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // The key pixels are made opaque so that they only disappear when a key is
                    // set. The other pixels spread their alpha over 0..255 so every blend level is
                    // exercised.
                    const bool key = (x + y) % 3 == 0;
                    static_cast<uint32_t*>(picture->pixels())[y * picture->pitch() / 4 + x] =
                        key ? SDL_MapRGBA(picture->item()->format, 1, 2, 3, 255)
                            : SDL_MapRGBA(picture->item()->format, static_cast<Uint8>(8 * x + 20),
                                          static_cast<Uint8>(5 * y + 30), 250,
                                          static_cast<Uint8>((x * 37 + y * 11) % 256));
                }
            }
            picture->set_anti_aliasing(false);
            c.blending(*picture);
            GX_SURFACE unzoomed(new_rgb(40, 40));
            GX_SURFACE zoomed(new_rgb(40, 40));
            // Both surfaces get the same backdrop before one is zoomed, so any difference comes
            // only from how the picture blends.
            for (GX_SURFACE* s : {&unzoomed, &zoomed}) s->fill(GX_COLOR(30, 90, 160));
            zoom_in(zoomed, 2);
            for (GX_SURFACE* s : {&unzoomed, &zoomed}) {
                s->draw_surface_in_rectangle(*picture, GX_RECTANGLE(0, 0, size, size));
            }
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 40; ++x) {
                    Uint8 a[3], b[3];
                    SDL_GetRGB(read_pixel(zoomed, x, y), zoomed.item()->format, &a[0], &a[1], &a[2]);
                    // Zoomed pixel (x, y) must match unzoomed pixel (x / 2, y / 2) within 2 per
                    // channel, allowing for rounding differences between blending at zoom 1 and
                    // blending the scaled copy.
                    SDL_GetRGB(read_pixel(unzoomed, x / 2, y / 2), unzoomed.item()->format, &b[0], &b[1], &b[2]);
                    for (int k = 0; k < 3; ++k) {
                        ASSERT_LE(std::abs(a[k] - b[k]), 2) << what << " at " << x << "," << y << ", channel " << k;
                    }
                }
            }
        }
    }
}

TEST_F(StretchedDraw, ATargetOutsideTheSurfaceDrawsNothing) {
    GX_SURFACE dst(new_rgb(10, 10));
    GX_SURFACE src(new_pattern(4, 4));
    // One target lies right of the 10-pixel surface and one above-left of it.
    for (const GX_RECTANGLE* target : {new GX_RECTANGLE(20, 0, 24, 4), new GX_RECTANGLE(-8, -8, -4, -4)}) {
        dst.draw_surface_in_rectangle(src, *target);
        delete target;
    }
    // Source part (5, 5)-(9, 9) lies wholly outside the 4 x 4 source, so there is nothing to draw
    // either.
    dst.draw_surface_part_in_rectangle(src, GX_RECTANGLE(5, 5, 9, 9), GX_RECTANGLE(0, 0, 4, 4));
    // Unlike blit_surface, which marks the destination even when nothing lands, these stretched
    // draws leave it unmodified.
    EXPECT_FALSE(dst.is_modified());
    EXPECT_EQ(lit_count(dst, 0, 0, 10, 10), 0);
}

TEST_F(StretchedDraw, APartHangingOffTheSourceShowsOnlyWhatExists) {
    GX_SURFACE dst(new_rgb(10, 10));
    GX_SURFACE src(new_pattern(4, 4));
    // Part (2, 2)-(6, 6) of a 4 x 4 source onto (0, 0)-(4, 4): only (2, 2)-(4, 4) exists.
    dst.draw_surface_part_in_rectangle(src, GX_RECTANGLE(2, 2, 6, 6), GX_RECTANGLE(0, 0, 4, 4));
    EXPECT_EQ(pixel_map(dst, 0, 0, 4, 4), rows({"##..", "##..", "....", "...."}));
    EXPECT_EQ(source_of(dst, 0, 0), std::pair(2, 2));
    EXPECT_EQ(source_of(dst, 1, 1), std::pair(3, 3));
}

}  // namespace

namespace {

// Where a target in drawing coordinates lands: from the pixel below its
// top-left corner to the pixel above its bottom-right one, on the surface.
struct pixel_box {
    // Half-open: x0..x1 - 1 and y0..y1 - 1 are the pixels expected to be lit.
    int x0, y0, x1, y1;
};

// The top-left corner is floored and the bottom-right one ceiled, then clamped to the surface, so
// any pixel the target touches even partly is expected to be lit. At zoom 1, target (2.25,
// 3)-(4.5, 4) gives columns 2..4 and row 3. A box that ends up inverted is emptied by check_cover.
pixel_box landing_of(GX_SURFACE& s, double x1, double y1, double x2, double y2) {
    const GX_VECTOR_2D a = s.drawing_to_pixel(GX_VECTOR_2D(x1, y1));
    const GX_VECTOR_2D b = s.drawing_to_pixel(GX_VECTOR_2D(x2, y2));
    return {std::max(0, static_cast<int>(std::floor(a.x()))), std::max(0, static_cast<int>(std::floor(a.y()))),
            std::min(s.width(), static_cast<int>(std::ceil(b.x()))),
            std::min(s.height(), static_cast<int>(std::ceil(b.y())))};
}

// The lit pixels of the surface are exactly the box.
::testing::AssertionResult covers_exactly(GX_SURFACE& s, const pixel_box& box) {
    // pixel_map gives one character per pixel, with each row followed by one separator, hence the
    // row stride of width + 1 and '#' for a lit pixel.
    const std::string map = pixel_map(s, 0, 0, s.width(), s.height());
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const bool lit = map[static_cast<std::size_t>(y) * (s.width() + 1) + x] == '#';
            const bool inside = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
            // Returns at the first mismatch, naming the pixel and the expected box, so a failure
            // stays one message long.
            if (lit != inside) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << (lit ? " lit" : " not lit")
                                                     << ", target pixels " << box.x0 << "," << box.y0 << " - "
                                                     << box.x1 << "," << box.y1;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Shows the drawing-coordinate window (x, y)-(x + width / zoom, ...) on the
// whole surface.
void zoom_to(GX_SURFACE& s, double zoom, double x, double y) {
    s.set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, s.width(), s.height()));
    // The window is width / zoom by height / zoom drawing units from (x, y). On the 160 x 96
    // surface at zoom 2 from (0, 0), it is (0, 0)-(80, 48).
    s.fit_visible_area(GX_RECTANGLE(x, y, x + s.width() / zoom, y + s.height() / zoom));
}

struct cover_case {
    int source_w, source_h;
    double zoom, origin_x, origin_y;
    double x1, y1, x2, y2;  // the target; a bitmap drawn with draw_object when it has whole corners
    // When true, a bitmap of the source size is placed at (x1, y1) and drawn with draw_object, and
    // x2 and y2 are not used.
    bool as_object;
    bool smooth;
};

void check_cover(GX_SURFACE& dst, const cover_case& c, const std::string& name) {
    // The destination is reused across cases, so the zoom-1 view over the whole surface is
    // restored before filling black. That way the fill covers every pixel and the next zoom starts
    // from the same state.
    dst.fit_visible_area(GX_RECTANGLE(0, 0, dst.width(), dst.height()));
    dst.fill(GX_COLOR(0, 0, 0));
    if (c.zoom != 1.0) zoom_to(dst, c.zoom, c.origin_x, c.origin_y);
    pixel_box box{};
    if (c.as_object) {
        const std::shared_ptr<GX_BITMAP> b = bitmap_factory().create_empty_bitmap(c.source_w, c.source_h);
        b->fill(GX_COLOR(255, 255, 255));
        b->set_anti_aliasing(c.smooth);
        // The casts drop nothing, since object cases draw x1 and y1 on whole numbers. The box is
        // computed from the bitmap's actual position and size.
        b->set_x_y(static_cast<int32_t>(c.x1), static_cast<int32_t>(c.y1));
        box = landing_of(dst, b->x(), b->y(), static_cast<double>(b->x()) + c.source_w,
                         static_cast<double>(b->y()) + c.source_h);
        dst.draw_object(*b);
    } else {
        GX_SURFACE src(new_rgb(c.source_w, c.source_h));
        src.fill(GX_COLOR(255, 255, 255));
        src.set_anti_aliasing(c.smooth);
        // The box is computed before the draw, from the zoom and origin in effect, so it is
        // exactly the target's landing.
        box = landing_of(dst, c.x1, c.y1, c.x2, c.y2);
        dst.draw_surface_in_rectangle(src, GX_RECTANGLE(c.x1, c.y1, c.x2, c.y2));
    }
    // A target that misses the surface becomes the all-zero box, which expects no pixel to be lit.
    if (box.x1 <= box.x0 || box.y1 <= box.y0) box = {0, 0, 0, 0};
    EXPECT_TRUE(covers_exactly(dst, box)) << name;
}

}  // namespace

// Every size pair and zoom: the stretched picture covers the pixels its
// target lands on, no column or row short or beyond.
TEST_F(StretchedDraw, AZoomedDrawCoversItsTargetToThePixel) {
    GX_SURFACE dst(new_rgb(160, 96));
    // Fixed cases, each with its own comment. The zoomed bitmap cases use a fractional zoom and
    // origin, so their target corners fall between pixels.
    const cover_case named[] = {
        {7, 23, 1.0, 0, 0, 15, 57, 49, 76, false, true},   // fell 4 columns short
        {7, 1, 1.0, 0, 0, 2, 3, 118, 4, false, false},      // 7 into 116 covered 102
        {3, 4, 5.95, 0, 0, 4, 2, 7, 6, true, false},        // a bitmap on a zoomed surface, too narrow
        {5, 5, 2.5, 0.3, 0.7, 10, 10, 15, 15, true, true},
        {24, 24, 2.0, 0, 0, -10, -10, 14, 14, false, false},  // only the visible part is scaled
    };
    // The pointer difference is the case's index in the array.
    for (const cover_case& c : named) check_cover(dst, c, "named case " + std::to_string(&c - named));

    // A fixed seed makes the engine's sequence repeatable. The distributions' outputs are
    // implementation-defined, though, so another standard library may draw other cases.
    std::mt19937 random(1215);
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    for (int i = 0; i < 1500; ++i) {
        cover_case c{};
        c.source_w = whole(1, 40);
        c.source_h = whole(1, 12);
        // A third of the cases stay at zoom 1, and half keep each origin at 0. Zooms from 0.3 to 7
        // both shrink and enlarge.
        c.zoom = whole(0, 2) == 0 ? 1.0 : uniform(0.3, 7.0);
        c.origin_x = whole(0, 1) == 0 ? 0.0 : uniform(-20, 20);
        c.origin_y = whole(0, 1) == 0 ? 0.0 : uniform(-20, 20);
        c.as_object = whole(0, 1) == 0;
        c.smooth = whole(0, 1) == 0;
        // Stretched targets sit on a quarter-pixel grid and object positions on whole units, so
        // corners fall both on and between pixels.
        const double quarter = c.as_object ? 1.0 : 0.25;
        c.x1 = std::floor(uniform(-40, 170) / quarter) * quarter;
        c.y1 = std::floor(uniform(-20, 100) / quarter) * quarter;
        c.x2 = c.x1 + whole(1, 130) * quarter;
        c.y2 = c.y1 + whole(1, 40) * quarter;
        check_cover(dst, c, "random case " + std::to_string(i));
        // Stops at the first failing case, since later random cases would mostly repeat the same
        // fault.
        if (HasFailure()) break;
    }
}
