/*
 * Implements the drawing of the concrete backgrounds, each painting into the widget's own surface
 * with (0, 0) at its top-left and doing nothing while that surface is missing. The translucent
 * colour background reuses the two static routines in order: draw_transparent copies what lies
 * behind the widget, then draw_tiles blends the colour tile over that copy. Bitmaps come from the
 * bitmap factory, which leaves its result in last_bitmap.
 */
#include "engine/widgets/gx_backgrounds.h"

#include "engine/base/gx_support.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/widgets/gx_widget.h"
#include "engine/widgets/gx_widget_options.h"

// --- GX_COLOR_BACKGROUND -------------------------------------------------------

void GX_COLOR_BACKGROUND::draw(GX_WIDGET& widget) {
    const auto& surface = widget.surface();
    if (!surface || !color_) return;
    // Inclusive corners one past the surface: clipped, covers every pixel.
    surface->draw_box(0, 0, surface->width(), surface->height(), *color_);
}

// --- GX_VERTICAL_GRADIENT_BACKGROUND -------------------------------------------------

void GX_VERTICAL_GRADIENT_BACKGROUND::draw(GX_WIDGET& widget) {
    const auto& surface = widget.surface();
    if (!surface || !top_color_ || !bottom_color_) return;
    const int32_t height = widget.height();
    const int32_t x2 = widget.width() - 1;
    const GX_COLOR& top = *top_color_;
    const GX_COLOR& bottom = *bottom_color_;
    // One row has the top colour; the step would divide by zero.
    const double rows = height > 1 ? static_cast<double>(height - 1) : 1.0;
    // Example: height 5, top red 0, bottom red 100 gives rows 4 and step_red 25, so rows 0 to 4
    // get red 0, 25, 50, 75 and 100, and the last row lands on the bottom colour. On a falling
    // channel floor rounds down, so a step of -25.5 gives -26 at row 1.
    const double step_red = (bottom.red() - top.red()) / rows;
    const double step_green = (bottom.green() - top.green()) / rows;
    const double step_blue = (bottom.blue() - top.blue()) / rows;
    GX_COLOR line;
    for (int32_t i = 0; i < height; ++i) {
        line.set_red(top.red() + gx_floor_int32(i * step_red));
        line.set_green(top.green() + gx_floor_int32(i * step_green));
        line.set_blue(top.blue() + gx_floor_int32(i * step_blue));
        surface->draw_line(0, i, x2, i, line);
    }
}

// --- GX_TRANSPARENT_BACKGROUND ------------------------------------------------------

void GX_TRANSPARENT_BACKGROUND::draw_transparent(GX_WIDGET& widget) {
    const auto& surface = widget.surface();
    if (!surface) return;
    bool copied = false;
    // A child copies from its parent's surface at its own x and y, which count from the parent; a
    // top-level widget copies from the screen at absolute coordinates. Under OpenGL a top-level
    // widget copies nothing and keeps what its surface held.
    if (GX_WIDGET* parent = widget.parent_widget()) {
        if (const auto& source = parent->surface()) {
            surface->blit_surface_part(*source, widget.x(), widget.y(), widget.width(), widget.height(), 0, 0);
            copied = true;
        }
    } else if (!video_subsystem().opengl()) {
        if (const auto& screen = video_subsystem().video_surface()) {
            surface->blit_surface_part(*screen, widget.absolute_x(), widget.absolute_y(), widget.width(),
                                       widget.height(), 0, 0);
            copied = true;
        }
    }
    // Only a real copy marks the widget changed; when nothing was copied, the refresh option has
    // no effect.
    if (copied && widget_options().is_transparency_refresh_enabled()) widget.set_changed();
}

// --- GX_BITMAP_BACKGROUND -------------------------------------------------------------

void GX_BITMAP_BACKGROUND::make_from_file(const std::string& file_name) {
    bitmap_factory().create_bitmap_from_image(file_name);
    // The factory returns the bitmap through last_bitmap, so the two calls must stay adjacent.
    set_bitmap(bitmap_factory().last_bitmap());
}

void GX_BITMAP_BACKGROUND::draw_tiles(GX_WIDGET& widget, GX_BITMAP* bitmap) {
    const auto& surface = widget.surface();
    // A bitmap without area would step by zero for ever.
    if (!surface || bitmap == nullptr || bitmap->width() <= 0 || bitmap->height() <= 0) return;
    const int32_t step_x = bitmap->width();
    const int32_t step_y = bitmap->height();
    // 64-bit counters: the steps may pass the end of int32 on huge widgets.
    for (int64_t y = 0; y <= widget.height(); y += step_y) {
        for (int64_t x = 0; x <= widget.width(); x += step_x) {
            surface->blit_surface(*bitmap, static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
    }
}

// --- GX_ALPHA_COLOR_BACKGROUND -----------------------------------------------------------

GX_ALPHA_COLOR_BACKGROUND::GX_ALPHA_COLOR_BACKGROUND(std::shared_ptr<GX_COLOR> color) {
    // The tile is fixed at 256 x 256; wider or taller widgets are covered by draw_tiles repeating
    // it.
    bitmap_factory().create_empty_bitmap(256, 256);
    bitmap_ = bitmap_factory().last_bitmap();
    set_color(std::move(color));
}

void GX_ALPHA_COLOR_BACKGROUND::set_color(std::shared_ptr<GX_COLOR> color) {
    color_ = std::move(color);
    if (!color_) return;
    bitmap_->fill(*color_);
    set_alpha(color_->alpha());
}

void GX_ALPHA_COLOR_BACKGROUND::set_alpha(int32_t value) {
    // The colour object is shared with whoever handed it in, so the new alpha shows in their
    // colour as well.
    if (color_) color_->set_alpha(value);
    bitmap_->set_alpha(value);
}

void GX_ALPHA_COLOR_BACKGROUND::draw(GX_WIDGET& widget) {
    // The copy of what lies behind must come first; the tinted tile is then blended over it.
    GX_TRANSPARENT_BACKGROUND::draw_transparent(widget);
    // Without a colour the tile holds no tint (or an old one).
    if (color_) GX_BITMAP_BACKGROUND::draw_tiles(widget, bitmap_.get());
}
