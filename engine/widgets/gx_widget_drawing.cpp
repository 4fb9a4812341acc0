/*
 * Draws the two-pixel bevel frame into a given surface: the raised and sunken forms each pass
 * their four colours to draw_bevel, which draws eight lines in an order that decides who owns the
 * corners.
 */
#include "engine/widgets/gx_widget_drawing.h"

#include "engine/graphics/gx_surface.h"

void GX_WIDGET_DRAWING::draw_raised_bevel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GX_SURFACE& surface) {
    draw_bevel(x1, y1, x2, y2, surface, raised_outer_top_left_color(), raised_inner_top_left_color(),
               raised_outer_bottom_right_color(), raised_inner_bottom_right_color());
}

void GX_WIDGET_DRAWING::draw_sunken_bevel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GX_SURFACE& surface) {
    draw_bevel(x1, y1, x2, y2, surface, sunken_outer_top_left_color(), sunken_inner_top_left_color(),
               sunken_outer_bottom_right_color(), sunken_inner_bottom_right_color());
}

void GX_WIDGET_DRAWING::draw_bevel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GX_SURFACE& surface,
                                   const GX_COLOR& c1, const GX_COLOR& c2, const GX_COLOR& c3, const GX_COLOR& c4) {
    surface.draw_line(x1, y1, x2, y1, c1);
    surface.draw_line(x1 + 1, y1 + 1, x2 - 1, y1 + 1, c2);
    surface.draw_line(x1, y1, x1, y2, c1);
    surface.draw_line(x1 + 1, y1 + 1, x1 + 1, y2 - 1, c2);
    // Starting at y1 + 1 leaves (x2, y1) in c1; for the box (0,0)-(9,9) the right edge runs from
    // (9,1) to (9,9), so the bottom-right pixel takes c3.
    surface.draw_line(x2, y1 + 1, x2, y2, c3);
    surface.draw_line(x2 - 1, y1 + 2, x2 - 1, y2 - 1, c4);
    surface.draw_line(x1 + 1, y2, x2, y2, c3);
    surface.draw_line(x1 + 2, y2 - 1, x2 - 1, y2 - 1, c4);
}
