// gx_widget_drawing.h: GX_WIDGET_DRAWING, the bevel drawing shared by the bevel
// border and the bevelled delegates: a two-pixel frame, light at the top left
// and dark at the bottom right (raised) or the reverse (sunken).
//
// A stateless mix-in: its operations draw into the surface they are given and
// own nothing. The eight frame colours are plain values.
#pragma once

#include <cstdint>

#include "engine/base/gx_color.h"

class GX_SURFACE;

class GX_WIDGET_DRAWING {
public:
    // The raised set: c1 to c4 of draw_bevel.
    static GX_COLOR raised_outer_top_left_color() { return {255, 255, 255}; }
    static GX_COLOR raised_inner_top_left_color() { return {211, 211, 211}; }
    static GX_COLOR raised_outer_bottom_right_color() { return {167, 167, 167}; }
    static GX_COLOR raised_inner_bottom_right_color() { return {0, 0, 0}; }
    // The sunken set.
    static GX_COLOR sunken_outer_top_left_color() { return {167, 167, 167}; }
    static GX_COLOR sunken_inner_top_left_color() { return {0, 0, 0}; }
    static GX_COLOR sunken_outer_bottom_right_color() { return {255, 255, 255}; }
    static GX_COLOR sunken_inner_bottom_right_color() { return {211, 211, 211}; }

    static void draw_raised_bevel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GX_SURFACE& surface);
    static void draw_sunken_bevel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GX_SURFACE& surface);
    // Eight one-pixel lines: top and left in c1 (outer) and c2 (inner), right
    // and bottom in c3 (outer) and c4 (inner). The order decides the corners:
    // the top-left colours own them, the bottom-right lines start one pixel in.
    static void draw_bevel(int32_t x1, int32_t y1, int32_t x2, int32_t y2, GX_SURFACE& surface, const GX_COLOR& c1,
                           const GX_COLOR& c2, const GX_COLOR& c3, const GX_COLOR& c4);

protected:
    GX_WIDGET_DRAWING() = default;
    ~GX_WIDGET_DRAWING() = default;
};
