// gx_bitmap_factory.h: GX_BITMAP_FACTORY, which makes bitmaps and plain
// surfaces: pictures loaded from files, empty ones, cut-out parts and
// stretched copies.
//
// Every creation routine leaves its result in last_bitmap (or last_surface)
// and returns it as well; the factory shares the result with the caller and
// keeps it until the next creation replaces it. Every failure is an error
// (it raises GX_ERROR_EXCEPTION through the error handler). The program's one
// factory is bitmap_factory(). Pictures need the video mode to be set, since
// they are converted to the screen's format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/gx_bitmap.h"

class GX_BITMAP_FACTORY {
public:
    GX_BITMAP_FACTORY() = default;
    GX_BITMAP_FACTORY(const GX_BITMAP_FACTORY&) = delete;
    GX_BITMAP_FACTORY& operator=(const GX_BITMAP_FACTORY&) = delete;

    const std::shared_ptr<GX_BITMAP>& last_bitmap() const { return last_bitmap_; }
    const std::shared_ptr<GX_SURFACE>& last_surface() const { return last_surface_; }

    // The picture in the file (relative to the working directory), in the
    // screen's format with alpha. Errors 2212 (no such file), 2211 (not a
    // picture SDL_image can read).
    std::shared_ptr<GX_BITMAP> create_bitmap_from_image(const std::string& file_name);
    // In the screen's format, without alpha channel. Error 2201.
    std::shared_ptr<GX_BITMAP> create_empty_bitmap(int32_t width, int32_t height);
    // A plain surface in the screen's format with alpha, in last_surface. Error 2210.
    std::shared_ptr<GX_SURFACE> create_empty_alpha_surface(int32_t width, int32_t height);
    // 32-bit with bytes red, green, blue, alpha in memory. Error 2203.
    std::shared_ptr<GX_BITMAP> create_empty_opengl_bitmap(int32_t width, int32_t height);
    // Both copies read any surface that has pixels, also one its owner holds
    // locked (which SDL does not blit) or one that is encoded, and leave its
    // state as they found it. A colour key counts as SDL blits with it (set
    // through the engine or SDL itself).
    // A copy of that part of the surface, its key-coloured pixels as they
    // are, keeping its colour key. Error 2204, also for a surface without
    // pixels (none at all, or the OpenGL screen); a part too large to make is
    // error 2201 of the empty bitmap.
    std::shared_ptr<GX_BITMAP> create_bitmap_from_surface_part(GX_SURFACE& surface, int32_t x, int32_t y,
                                                               int32_t width, int32_t height);
    // A zoomed copy, smooth when the surface has anti-aliasing on. Error 2206
    // (also for a surface without pixels, and for a factor whose zoomed size
    // no int holds, or NaN).
    std::shared_ptr<GX_BITMAP> create_stretched_bitmap(GX_SURFACE& surface, double factor_x, double factor_y);

private:
    std::shared_ptr<GX_BITMAP> last_bitmap_;
    std::shared_ptr<GX_SURFACE> last_surface_;
};

// The program's one bitmap factory, made on first use.
GX_BITMAP_FACTORY& bitmap_factory();
