// gx_drawable.h: GX_DRAWABLE, the abstract base of everything that is drawn
// onto a surface at an integer position: bitmaps, sprites, figures, text,
// tile patterns, containers.
//
// A drawable knows its position (top-left corner, drawing coordinates), its
// size (width and height, defined by each concrete class), whether it is
// visible, and how to draw itself onto a GX_SURFACE. Surfaces call draw()
// through GX_SURFACE::draw_object, which skips drawables outside the clipping
// rectangle. Drawables own nothing of the surfaces they are drawn on.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/gx_blitting_rectangle.h"

class GX_SURFACE;
class GX_RECTANGLE;
class GX_VECTOR_2D;

class GX_DRAWABLE {
public:
    virtual ~GX_DRAWABLE() = default;

    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    bool is_visible() const { return is_visible_; }
    bool is_size_fixed() const { return is_size_fixed_; }

    virtual void draw(GX_SURFACE& surface) = 0;
    // Draws the area `part` (in the drawable's own coordinates) with its
    // top-left corner at the drawable's position, clipped to the part.
    virtual void draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface);
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    virtual void set_x_y(int32_t x, int32_t y);

    void set_x(int32_t x) { set_x_y(x, y_); }
    void set_y(int32_t y) { set_x_y(x_, y); }
    void set_visibility(bool flag) { is_visible_ = flag; }

    // (x, y) to (x + width, y + height).
    std::shared_ptr<GX_RECTANGLE> bounding_box() const;
    GX_VECTOR_2D center() const;

protected:
    GX_DRAWABLE() = default;
    void set_size_fixed(bool flag) { is_size_fixed_ = flag; }

    int32_t x_ = 0;
    int32_t y_ = 0;
    bool is_visible_ = false;
    bool is_size_fixed_ = false;
};
