// Surfaces: creation state, pixels, locking, colour key, alpha, filling,
// blitting rectangles and release, on real SDL surfaces.
#include "engine/graphics/gx_surface.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_video_surface.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;

TEST(BlittingRectangle, EveryStoreKeepsTheLow16Bits) {
    struct field_case {
        int32_t x, y, w, h;
        int32_t ex, ey, ew, eh;
    };
    const field_case cases[] = {
        {1, 2, 3, 4, 1, 2, 3, 4},
        {-5, -32768, 0, 65535, -5, -32768, 0, 65535},
        {32768, 65536 + 7, 65536, -1, -32768, 7, 0, 65535},
        {-32769, 100000, 70000, 65537, 32767, -31072, 4464, 1},
    };
    for (const auto& c : cases) {
        GX_BLITTING_RECTANGLE r(c.x, c.y, c.w, c.h);
        EXPECT_EQ(r.x(), c.ex);
        EXPECT_EQ(r.y(), c.ey);
        EXPECT_EQ(r.width(), c.ew);
        EXPECT_EQ(r.height(), c.eh);
        GX_BLITTING_RECTANGLE s;
        s.set_x(c.x);
        s.set_y(c.y);
        s.set_width(c.w);
        s.set_height(c.h);
        EXPECT_EQ(s.x(), c.ex);
        EXPECT_EQ(s.y(), c.ey);
        EXPECT_EQ(s.width(), c.ew);
        EXPECT_EQ(s.height(), c.eh);
    }
}

class SurfaceCreation : public graphics_test {};

TEST_F(SurfaceCreation, StartsWithDrawingCoordinatesEqualToPixels) {
    GX_SURFACE s(new_rgb(30, 20));
    EXPECT_EQ(s.visible_area().min_x(), 0.0);
    EXPECT_EQ(s.visible_area().min_y(), 0.0);
    EXPECT_EQ(s.visible_area().max_x(), 30.0);
    EXPECT_EQ(s.visible_area().max_y(), 20.0);
    EXPECT_EQ(s.zoom_scale(), 1.0);
    const GX_VECTOR_2D p = s.drawing_to_pixel(GX_VECTOR_2D(7.25, 3.5));
    EXPECT_EQ(p.x(), 7.25);
    EXPECT_EQ(p.y(), 3.5);
    EXPECT_EQ(s.line_width(), 1.0);
    EXPECT_EQ(s.drawing_color()->red(), 255);
    EXPECT_EQ(s.drawing_color()->green(), 255);
    EXPECT_EQ(s.drawing_color()->blue(), 255);
    EXPECT_EQ(s.drawing_color()->alpha(), 255);
    EXPECT_TRUE(s.is_line_width_scaling_enabled());
    EXPECT_TRUE(s.is_line_point_rounding_enabled());
    EXPECT_FALSE(s.has_transparent_colorkey());
    EXPECT_FALSE(s.is_modified());
    EXPECT_EQ(s.lock_calls(), 0);
}

TEST_F(SurfaceCreation, WithoutAScreenAntiAliasingIsOn) {
    GX_SURFACE s(new_rgb(4, 4));
    EXPECT_TRUE(s.is_anti_aliasing_enabled());
}

TEST_F(SurfaceCreation, LeavesSdlsClipRectangleAlone) {
    SDL_Surface* raw = new_rgb(40, 40);
    SDL_Rect clip{5, 6, 7, 8};
    SDL_SetClipRect(raw, &clip);
    GX_SURFACE s(raw);
    const GX_BLITTING_RECTANGLE& c = s.clipping();
    EXPECT_EQ(c.x(), 5);
    EXPECT_EQ(c.y(), 6);
    EXPECT_EQ(c.width(), 7);
    EXPECT_EQ(c.height(), 8);
    EXPECT_EQ(&s.clipping(), &c);  // one buffer, refilled
}

TEST_F(SurfaceCreation, ASurfaceWithoutSdlSurfaceIsReleasedWithoutFreeing) {
    auto s = std::make_unique<GX_SURFACE>(nullptr);
    EXPECT_EQ(s->item(), nullptr);
    s.reset();  // must not touch SDL
}

// A surface over no SDL surface is 0 x 0: filling, clearing and blitting it
// or from it warn as the drawing primitives do, and so do the colour key and
// alpha setters, a bitmap and a screen over none; a part of it cut out is the
// factory's error (the drawing calls on it
// are in test_extreme_coordinates.cpp).
TEST_F(SurfaceCreation, ASurfaceWithoutSdlSurfaceWarnsInsteadOfDrawing) {
    GX_SURFACE empty(nullptr);
    GX_SURFACE other(new_rgb(4, 4));
    GX_BITMAP empty_bitmap(nullptr);
    empty_bitmap.set_visibility(true);
    GX_VIDEO_SURFACE empty_screen(nullptr, false);
    struct call {
        const char* name;
        std::function<void()> draw;
        int32_t warning;
    };
    const call calls[] = {
        {"fill", [&] { empty.fill(GX_COLOR(1, 2, 3)); }, 2004},
        {"clear", [&] { empty.clear(); }, 2004},
        {"blit onto it", [&] { empty.blit_surface(other, 0, 0); }, 2007},
        {"blit from it", [&] { other.blit_surface(empty, 0, 0); }, 2007},
        {"stretched draw from it", [&] { other.draw_surface_in_rectangle(empty, GX_RECTANGLE(0, 0, 3, 3)); }, 2020},
        {"set_color_key", [&] { empty.set_color_key(5); }, 2004},
        {"set_transparent_color", [&] { empty.set_transparent_color(1, 2, 3); }, 2004},
        {"disable_color_key", [&] { empty.disable_color_key(); }, 2004},
        {"set_alpha", [&] { empty.set_alpha(128); }, 2004},
        {"disable_alpha", [&] { empty.disable_alpha(); }, 2004},
        {"clear_alpha_mask", [&] { empty.clear_alpha_mask(); }, 2004},
        {"forget_blit_map", [&] { empty.forget_blit_map(); }, 2004},
        // Nothing to copy: the factory's error, not a black copy.
        {"a part of it cut out",
         [&] {
             EXPECT_THROW(bitmap_factory().create_bitmap_from_surface_part(empty, 0, 0, 2, 2), GX_ERROR_EXCEPTION);
         },
         2204},
        {"a bitmap over none drawn", [&] { other.draw_object(empty_bitmap); }, 2020},
        {"a part of a bitmap over none drawn",
         [&] { empty_bitmap.draw_part(GX_BLITTING_RECTANGLE(0, 0, 2, 2), other); }, 2020},
        {"a screen over none flipped", [&] { empty_screen.flip(); }, 2002},
        {"a screen over none cleared", [&] { empty_screen.clear(); }, 2004},
        {"a blit onto a screen over none", [&] { empty_screen.blit_surface_part(other, 0, 0, 2, 2, 0, 0); }, 2020},
    };
    for (const call& c : calls) {
        error_handler().clear_last_error();
        c.draw();
        EXPECT_EQ(error_handler().last_error_code(), c.warning) << c.name;
    }
    EXPECT_EQ(empty.width(), 0);
    EXPECT_TRUE(empty.is_modified());
    EXPECT_FALSE(empty.has_transparent_colorkey());
}

// The queries of a surface over no SDL surface read as those of an empty
// one; its lock only counts, and its clipping is empty.
TEST_F(SurfaceCreation, ASurfaceWithoutSdlSurfaceReadsAsAnEmptyOne) {
    GX_SURFACE empty(nullptr);
    error_handler().clear_last_error();
    EXPECT_EQ(empty.flags(), 0u);
    EXPECT_EQ(empty.pitch(), 0);
    EXPECT_EQ(empty.pixels(), nullptr);
    EXPECT_EQ(empty.pixel_format_address(), nullptr);
    EXPECT_EQ(empty.bytes_per_pixel(), 0);
    EXPECT_EQ(empty.surface_alpha(), 0);
    EXPECT_EQ(empty.color_key(), 0u);
    EXPECT_FALSE(empty.is_alpha_enabled());
    EXPECT_FALSE(empty.is_per_pixel_alpha_enabled());
    const GX_PIXELFORMAT format = empty.pixel_format();
    EXPECT_EQ(format.sdl_pixel_format_struct(), nullptr);
    GX_PIXELFORMAT writable = empty.pixel_format();
    writable.set_amask(0xFF000000u);
    EXPECT_EQ(writable.amask(), 0u);
    EXPECT_EQ(format.bytes_per_pixel(), 0);
    EXPECT_EQ(format.colorkey(), 0u);
    EXPECT_EQ(format.alpha(), 0);
    EXPECT_FALSE(empty.can_be_read());
    empty.lock();
    EXPECT_EQ(empty.lock_calls(), 1);
    EXPECT_EQ(empty.pixel_value(0, 0), 0u);
    empty.unlock();
    EXPECT_EQ(empty.lock_calls(), 0);
    empty.set_clip_rectangle(GX_BLITTING_RECTANGLE(1, 2, 3, 4));
    const GX_BLITTING_RECTANGLE& clip = empty.clipping();
    EXPECT_EQ(clip.width(), 0);
    EXPECT_EQ(clip.height(), 0);
    EXPECT_EQ(error_handler().last_error_code(), 0);
}

class SurfacePixels : public graphics_test {};

TEST_F(SurfacePixels, PixelValueReadsTheBytesOfThePixel) {
    GX_SURFACE s32(new_rgb(3, 2));
    static_cast<uint32_t*>(s32.pixels())[1 * s32.pitch() / 4 + 2] = 0xA1B2C3D4u;
    EXPECT_EQ(read_pixel(s32, 2, 1), 0xA1B2C3D4u);
    EXPECT_EQ(read_pixel(s32, 0, 0), 0u);

    GX_SURFACE s16(SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 16, 0xF800, 0x07E0, 0x001F, 0));
    ASSERT_EQ(s16.bytes_per_pixel(), 2);
    static_cast<uint16_t*>(s16.pixels())[1 * s16.pitch() / 2 + 1] = 0xBEEF;
    static_cast<uint16_t*>(s16.pixels())[1 * s16.pitch() / 2 + 2] = 0xFFFF;
    EXPECT_EQ(read_pixel(s16, 1, 1), 0x0000BEEFu);
}

TEST_F(SurfacePixels, PixelValueOutsideTheSurfaceIsZero) {
    GX_SURFACE s(new_rgb(3, 2));
    s.fill(GX_COLOR(255, 255, 255));
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {100000, 5}}) {
        EXPECT_EQ(read_pixel(s, x, y), 0u) << x << "," << y;
    }
    EXPECT_NE(read_pixel(s, 2, 1), 0u);
}

TEST_F(SurfacePixels, LockCallsCountWithoutChecks) {
    GX_SURFACE s(new_rgb(2, 2));
    s.lock();
    s.unlock();
    EXPECT_EQ(s.lock_calls(), 0);
    s.unlock();
    EXPECT_EQ(s.lock_calls(), -1);
}

TEST_F(SurfacePixels, ClearWritesZeroAndFillIgnoresTheColoursAlpha) {
    GX_SURFACE s(new_rgba(2, 2));
    GX_COLOR c(10, 20, 30);
    c.set_alpha(7);
    s.fill(c);
    EXPECT_TRUE(s.is_modified());
    EXPECT_EQ(read_pixel(s, 1, 1), 0xFF0A141Eu);  // opaque: MapRGB
    s.reset_modified();
    s.clear();
    EXPECT_TRUE(s.is_modified());
    EXPECT_EQ(read_pixel(s, 1, 1), 0u);
}

class SurfaceTransparency : public graphics_test {};

TEST_F(SurfaceTransparency, ColorKeyOnAnAlphaPictureClearsItsAlphaMask) {
    GX_SURFACE s(new_rgba(4, 4));
    ASSERT_TRUE(s.is_per_pixel_alpha_enabled());
    s.set_transparent_color(255, 0, 255);
    EXPECT_TRUE(s.has_transparent_colorkey());
    EXPECT_TRUE(s.is_modified());
    EXPECT_EQ(s.color_key(), 0xFFFF00FFu);  // mapped while the alpha channel was still there
    EXPECT_EQ(s.pixel_format().amask(), 0u);
    EXPECT_TRUE(s.is_alpha_enabled());
}

TEST_F(SurfaceTransparency, ColorKeyOnAPictureWithoutAlphaLeavesTheFormatAlone) {
    GX_SURFACE s(new_rgb(4, 4));
    s.set_color_key(0x00123456u);
    EXPECT_EQ(s.color_key(), 0x00123456u);
    EXPECT_EQ(s.pixel_format().amask(), 0u);
    EXPECT_FALSE(s.is_alpha_enabled());
}

// The OpenGL texture showed the key-coloured pixels as transparent, and a
// locked surface may have been written: both must reach the texture.
TEST_F(SurfaceTransparency, DisablingTheKeyAndLockingMarkTheSurfaceModified) {
    GX_SURFACE s(new_rgb(4, 4));
    s.set_color_key(5);
    s.reset_modified();
    s.disable_color_key();
    EXPECT_FALSE(s.has_transparent_colorkey());
    EXPECT_TRUE(s.is_modified());
    EXPECT_EQ(s.flags() & SDL_SRCCOLORKEY, 0u);
    s.reset_modified();
    s.lock();
    s.unlock();
    EXPECT_TRUE(s.is_modified());
}

// Without its alpha mask a picture blits opaque: what it shows has changed,
// so its OpenGL texture must take it again. A surface alpha alone changes
// nothing in the texture.
// Whatever changes how the surface blends marks it (its OpenGL texture
// carries that alpha); setting what is already set does not.
TEST_F(SurfaceTransparency, ChangingHowTheSurfaceBlendsMarksIt) {
    GX_SURFACE s(new_rgba(4, 4));
    s.set_alpha(128);
    EXPECT_EQ(s.surface_alpha(), 128);
    EXPECT_EQ(s.pixel_format().amask(), 0u);
    EXPECT_TRUE(s.is_modified());
    s.reset_modified();
    s.set_alpha(128);  // as it was, and no mask left to clear
    EXPECT_FALSE(s.is_modified());
    s.set_alpha(255);
    EXPECT_TRUE(s.is_modified());
    s.reset_modified();
    s.disable_alpha();
    EXPECT_FALSE(s.is_alpha_enabled());
    EXPECT_TRUE(s.is_modified());
    s.reset_modified();
    s.disable_alpha();
    EXPECT_FALSE(s.is_modified());

    GX_SURFACE masked(new_rgba(4, 4));
    masked.clear_alpha_mask();
    EXPECT_TRUE(masked.is_modified());
    GX_SURFACE plain(new_rgb(4, 4));
    plain.set_alpha(128);
    EXPECT_TRUE(plain.is_modified());
    plain.reset_modified();
    plain.clear_alpha_mask();
    EXPECT_FALSE(plain.is_modified());
}

}  // namespace
