/*
 * Implements the line and bevel borders. Each constructor fixes the border's sides, and each draw
 * paints into the widget's surface over the widget's full width and height. A draw returns without
 * painting when the surface is absent; a line border does the same when it has no colour.
 */
#include "engine/widgets/gx_borders.h"

#include "engine/widgets/gx_widget.h"

GX_LINE_BORDER::GX_LINE_BORDER(std::shared_ptr<GX_COLOR> color, int32_t width) {
    set_color(std::move(color));
    set_width(width);
}

void GX_LINE_BORDER::set_width(int32_t width) {
    width_ = width;
    set_sides(width, width, width, width);
}

void GX_LINE_BORDER::draw(GX_WIDGET& widget) {
    const auto& surface = widget.surface();
    if (!surface || !color_) return;
    const int32_t w = widget.width();
    const int32_t h = widget.height();
    // With width 3 on a 10x6 widget, this outlines (0,0)-(9,5), (1,1)-(8,4) and (2,2)-(7,3): one
    // nested rectangle for each pixel of side.
    for (int32_t i = 0; i < width_; ++i) {
        surface->draw_rectangle(i, i, w - i - 1, h - i - 1, *color_);
    }
}

GX_BEVEL_BORDER::GX_BEVEL_BORDER(bool is_up) : is_up_(is_up) { set_sides(2, 2, 2, 2); }

void GX_BEVEL_BORDER::draw(GX_WIDGET& widget) {
    const auto& surface = widget.surface();
    if (!surface) return;
    if (is_up_) {
        draw_raised_bevel(0, 0, widget.width() - 1, widget.height() - 1, *surface);
    } else {
        draw_sunken_bevel(0, 0, widget.width() - 1, widget.height() - 1, *surface);
    }
}
