// gx_bitmap.h: GX_BITMAP, a picture that can be placed in a scene: a
// GX_SURFACE that is also a GX_DRAWABLE.
//
// A bitmap owns its SDL surface (through GX_SURFACE). It is drawn at its
// integer position and pixel size through the surface's zooming blit, and
// takes a mouse event only on a pixel that is not transparent. Bitmaps are
// made by the bitmap factory (gx_bitmap_factory.h) and shared through
// std::shared_ptr. A new bitmap is at (0, 0) and not visible; the factory
// makes its results visible.
#pragma once

#include "engine/graphics/gx_drawable.h"
#include "engine/graphics/gx_surface.h"

class GX_BITMAP : public GX_SURFACE, public GX_DRAWABLE {
public:
    explicit GX_BITMAP(SDL_Surface* item) : GX_SURFACE(item) {}

    // The pixel size of the picture (the surface's).
    int32_t width() const override { return GX_SURFACE::width(); }
    int32_t height() const override { return GX_SURFACE::height(); }

    void draw(GX_SURFACE& surface) override;
    // Draws that part of the picture with its corner at the bitmap's position.
    void draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface) override;
    // Takes the event on a pixel inside the picture whose value is not the
    // colour key (any pixel when there is no key).
    void handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) override;
};
