// gx_backgrounds.h: the concrete backgrounds a widget paints first on every
// redraw: a plain colour, a vertical gradient, a transparent one (a copy of
// what lies behind the widget), a tiled picture, and a translucent colour
// (what lies behind, tinted).
//
// Backgrounds are shared between widgets through std::shared_ptr and own
// nothing of the widgets they draw. A colour or picture given as none draws
// nothing (a gradient needs both colours; the translucent background then
// shows only what lies behind). Colours are shared with whoever handed
// them in; a picture background shares its bitmap; the translucent colour
// background owns its 256 x 256 tile.
//
// Index: GX_COLOR_BACKGROUND, GX_VERTICAL_GRADIENT_BACKGROUND,
// GX_TRANSPARENT_BACKGROUND, GX_BITMAP_BACKGROUND, GX_ALPHA_COLOR_BACKGROUND.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/gx_bitmap.h"
#include "engine/base/gx_color.h"
#include "engine/widgets/gx_background.h"

// The whole surface in one colour.
class GX_COLOR_BACKGROUND : public GX_BACKGROUND {
public:
    explicit GX_COLOR_BACKGROUND(std::shared_ptr<GX_COLOR> color) : color_(std::move(color)) {}  // make
    const std::shared_ptr<GX_COLOR>& color() const { return color_; }
    void draw(GX_WIDGET& widget) override;

private:
    std::shared_ptr<GX_COLOR> color_;
};

// Row by row from the top colour (first row) to the bottom colour (last row),
// each channel top + floor(i * step).
class GX_VERTICAL_GRADIENT_BACKGROUND : public GX_BACKGROUND {
public:
    GX_VERTICAL_GRADIENT_BACKGROUND(std::shared_ptr<GX_COLOR> top_color, std::shared_ptr<GX_COLOR> bottom_color)
        : top_color_(std::move(top_color)), bottom_color_(std::move(bottom_color)) {}  // make
    const std::shared_ptr<GX_COLOR>& top_color() const { return top_color_; }
    const std::shared_ptr<GX_COLOR>& bottom_color() const { return bottom_color_; }
    void draw(GX_WIDGET& widget) override;

private:
    std::shared_ptr<GX_COLOR> top_color_;
    std::shared_ptr<GX_COLOR> bottom_color_;
};

// Copies the parent's surface behind the widget, or for a top-level widget
// the screen as last drawn (not with OpenGL). With the widget options'
// transparency refresh on, the widget is marked changed again after each copy
// so that it follows what changes behind it.
class GX_TRANSPARENT_BACKGROUND : public GX_BACKGROUND {
public:
    GX_TRANSPARENT_BACKGROUND() = default;  // make
    void draw(GX_WIDGET& widget) override { draw_transparent(widget); }
    // The drawing, shared with the translucent colour background.
    static void draw_transparent(GX_WIDGET& widget);
};

// The bitmap tiled from (0, 0) over the whole widget.
class GX_BITMAP_BACKGROUND : public GX_BACKGROUND {
public:
    GX_BITMAP_BACKGROUND() = default;
    explicit GX_BITMAP_BACKGROUND(std::shared_ptr<GX_BITMAP> bitmap) : bitmap_(std::move(bitmap)) {}
    // Loads the picture through the bitmap factory (its error
    // image_format_not_supported when the picture cannot be loaded).
    void make_from_file(const std::string& file_name);
    const std::shared_ptr<GX_BITMAP>& bitmap() const { return bitmap_; }
    void set_bitmap(std::shared_ptr<GX_BITMAP> bitmap) { bitmap_ = std::move(bitmap); }
    void draw(GX_WIDGET& widget) override { draw_tiles(widget, bitmap_.get()); }
    // The drawing, shared with the translucent colour background. A bitmap
    // without area (or none) draws nothing.
    static void draw_tiles(GX_WIDGET& widget, GX_BITMAP* bitmap);

private:
    std::shared_ptr<GX_BITMAP> bitmap_;
};

// What lies behind the widget (as the transparent background), then a
// 256 x 256 tile of the colour blended over it with the colour's alpha.
class GX_ALPHA_COLOR_BACKGROUND : public GX_BACKGROUND {
public:
    // make: the tile from the bitmap factory (needs the video mode), then
    // set_color.
    explicit GX_ALPHA_COLOR_BACKGROUND(std::shared_ptr<GX_COLOR> color);

    const std::shared_ptr<GX_BITMAP>& bitmap() const { return bitmap_; }
    const std::shared_ptr<GX_COLOR>& color() const { return color_; }
    // Fills the tile with the colour (alpha ignored), then set_alpha with the
    // colour's alpha.
    void set_color(std::shared_ptr<GX_COLOR> color);
    // The colour's alpha and the tile's surface alpha (0..255).
    void set_alpha(int32_t value);

    void draw(GX_WIDGET& widget) override;

private:
    std::shared_ptr<GX_BITMAP> bitmap_;
    std::shared_ptr<GX_COLOR> color_;
};
