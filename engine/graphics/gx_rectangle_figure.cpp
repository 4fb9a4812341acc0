// gx_rectangle_figure.cpp: GX_RECTANGLE as a figure: its rounded outline and
// its drawing. Its geometry is in gx_rectangle.cpp.
#include <algorithm>

#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_surface.h"

// Starts on the top edge beside the left corner, then runs down the left side, along the bottom
// and up the right side. Each corner gets three points: the two ends of its arc and the 45-degree
// point between them. The polygon closes from the last point back to the first.
std::vector<GX_VECTOR_2D> GX_RECTANGLE::rounded_outline() const {
    // For example, a 10 by 4 rectangle with radius 5 gets r = min(5, 5, 2) = 2, and k is about
    // 0.586.
    const double r = std::min({rounded_corner_radius_, real_width() / 2.0, real_height() / 2.0});
    // The inset of the 45-degree point of a quarter circle: r * (1 - 1 / sqrt 2).
    const double k = r * 0.2928932188134;
    const double left = min_x();
    const double top = min_y();
    const double right = max_x();
    const double bottom = max_y();
    return {{left + r, top},     {left + k, top + k},     {left, top + r},      {left, bottom - r},
            {left + k, bottom - k}, {left + r, bottom},   {right - r, bottom},  {right - k, bottom - k},
            {right, bottom - r}, {right, top + r},        {right - k, top + k}, {right - r, top}};
}

void GX_RECTANGLE::draw(GX_SURFACE& surface) {
    if (!is_visible()) return;
    // Only a radius of exactly zero uses the surface's rectangle primitives; any other radius goes
    // through the 12-point outline.
    if (rounded_corner_radius_ == 0.0) {
        if (is_filled_) {
            surface.set_drawing_color(fill_color_);
            surface.fill_rectangle_figure(*this);
        }
        if (line_width_ > 0.0) {
            surface.set_drawing_color(line_color_);
            surface.set_line_width(line_width_);
            surface.draw_rectangle_figure(*this);
        }
        return;
    }
    // Computed once and shared by the fill and the line.
    const std::vector<GX_VECTOR_2D> outline = rounded_outline();
    if (is_filled_) {
        surface.set_drawing_color(fill_color_);
        surface.draw_filled_polygon(outline);
    }
    // Drawn after the fill so the line lies on top of it; a line width of 0 leaves only the fill.
    if (line_width_ > 0.0) {
        surface.set_drawing_color(line_color_);
        surface.set_line_width(line_width_);
        surface.draw_polyline(outline, true);
    }
}
