// Every drawing call of a surface as one table, so that each kind of surface
// (software, zoomed, locked, without pixel memory, the OpenGL screen) is
// driven through all of them. A row draws with two coordinates a and b
// (small ones draw on a 20 x 20 surface, the ends of the range draw far off)
// and names the warnings it reports when its surface cannot take it (a
// setter's only when the surface has no SDL surface at all: draw_box_failed).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/gx_color.h"
#include "engine/base/gx_vector_2d.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_circle.h"
#include "engine/graphics/gx_polygon.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_surface.h"
#include "tests/graphics/graphics_test_support.h"

namespace gx_graphics_test {

// What the rows draw with: a 4 x 4 white source, the same as a bitmap, and
// a 20 x 20 surface onto which the rows that read their surface copy it.
struct drawing_materials {
    std::unique_ptr<GX_SURFACE> source;
    std::shared_ptr<GX_BITMAP> bitmap;
    std::unique_ptr<GX_SURFACE> reader;

    drawing_materials()
        : source(std::make_unique<GX_SURFACE>(new_rgb(4, 4))),
          bitmap(bitmap_factory().create_empty_bitmap(4, 4)),
          reader(std::make_unique<GX_SURFACE>(new_rgb(20, 20))) {
        source->fill(GX_COLOR(255, 255, 255));
        bitmap->fill(GX_COLOR(255, 255, 255));
    }
};

enum class call_kind {
    draws,   // software drawing onto the surface
    clears,  // the clear (through OpenGL on the OpenGL screen)
    blits,   // copies onto the surface (textured quads on the OpenGL screen)
    reads,   // takes the surface's pixels (as a blit source or one by one)
    sets,    // changes how the surface blends (colour key, alpha), not its pixels
};

struct drawing_call {
    const char* name;
    call_kind kind;
    std::vector<int32_t> warnings;
    std::function<void(GX_SURFACE&, drawing_materials&, int32_t, int32_t)> draw;
};

inline int16_t clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

inline const std::vector<drawing_call>& drawing_calls() {
    static const GX_COLOR white(255, 255, 255);
    using m = drawing_materials;
    using k = call_kind;
    static const std::vector<drawing_call> calls = {
        {"fill", k::draws, {2004}, [](GX_SURFACE& s, m&, int32_t, int32_t) { s.fill(white); }},
        {"clear", k::clears, {2004}, [](GX_SURFACE& s, m&, int32_t, int32_t) { s.clear(); }},
        {"put_pixel", k::draws, {2009}, [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.put_pixel(a, b, white); }},
        {"draw_line", k::draws, {2010},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.draw_line(a, b, b, a, white); }},
        {"draw_wide_line", k::draws, {2006},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.draw_wide_line(a, b, b, a, 3, white); }},
        {"draw_wide_line of width 1", k::draws, {2010},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.draw_wide_line(a, b, b, a, 1, white); }},
        {"draw_rectangle", k::draws, {2003},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.draw_rectangle(a, b, b, a, white); }},
        {"draw_box", k::draws, {2004}, [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.draw_box(a, b, b, a, white); }},
        {"draw_circle", k::draws, {2011},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.draw_circle(a, b, 3, white); }},
        {"fill_circle", k::draws, {2012},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.fill_circle(a, b, 3, white); }},
        {"fill_polygon", k::draws, {2006},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             const int16_t xs[] = {clamp16(a), clamp16(b), clamp16(a)};
             const int16_t ys[] = {clamp16(a), clamp16(a), clamp16(b)};
             s.fill_polygon(xs, ys, 3, white);
         }},
        {"draw_point", k::draws, {2011},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             s.set_line_width(3.0);
             s.draw_point(GX_VECTOR_2D(a, b));
         }},
        {"draw_point of width 1", k::draws, {2009, 2011},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             s.set_line_width(1.0);
             s.draw_point(GX_VECTOR_2D(a, b));
         }},
        {"draw_polyline", k::draws, {2006, 2012},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             s.set_line_width(3.0);
             s.draw_polyline({GX_VECTOR_2D(a, b), GX_VECTOR_2D(b, a), GX_VECTOR_2D(a, a)}, false);
         }},
        {"draw_closed_polyline", k::draws, {2006, 2012, 2010},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             s.set_line_width(1.0);
             s.draw_closed_polyline({GX_VECTOR_2D(a, b), GX_VECTOR_2D(b, a), GX_VECTOR_2D(a, a)});
         }},
        {"draw_filled_polygon", k::draws, {2006},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             s.draw_filled_polygon({GX_VECTOR_2D(a, b), GX_VECTOR_2D(b, a), GX_VECTOR_2D(a, a)});
         }},
        {"draw_rectangle_figure", k::draws, {2006, 2012},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             s.set_line_width(3.0);
             s.draw_rectangle_figure(GX_RECTANGLE(a, b, b, a));
         }},
        {"draw_rectangle_figure of width 1", k::draws, {2003, 2006, 2012},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             s.set_line_width(1.0);
             s.draw_rectangle_figure(GX_RECTANGLE(a, b, b, a));
         }},
        {"fill_rectangle_figure", k::draws, {2004},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.fill_rectangle_figure(GX_RECTANGLE(a, b, b, a)); }},
        {"draw_object of a rectangle figure", k::draws, {2004, 2006, 2012},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             GX_RECTANGLE r(a, b, b, a);
             r.set_line_width(2.0);
             s.draw_object(r);
         }},
        {"draw_object of a circle figure", k::draws, {2006, 2012},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             GX_CIRCLE c(std::make_shared<GX_VECTOR_2D>(a, b), 3.0);
             c.set_line_width(2.0);
             s.draw_object(c);
         }},
        {"draw_object of a polygon figure", k::draws, {2006, 2012},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             GX_POLYGON p(4, GX_VECTOR_2D(a, b), GX_VECTOR_2D(3, 0));
             p.set_line_width(2.0);
             s.draw_object(p);
         }},
        {"blit_surface", k::blits, {2007},
         [](GX_SURFACE& s, m& with, int32_t a, int32_t b) { s.blit_surface(*with.source, a, b); }},
        {"blit_surface_part", k::blits, {2020},
         [](GX_SURFACE& s, m& with, int32_t a, int32_t b) { s.blit_surface_part(*with.source, 1, 1, 2, 2, a, b); }},
        {"draw_surface_in_rectangle (zoomed)", k::blits, {2020},
         [](GX_SURFACE& s, m& with, int32_t a, int32_t b) {
             s.draw_surface_in_rectangle(*with.source, GX_RECTANGLE(a, b, b + 3.0, a));
         }},
        {"draw_object of a bitmap", k::blits, {2020},
         [](GX_SURFACE& s, m& with, int32_t a, int32_t b) {
             with.bitmap->set_x_y(a, b);
             s.draw_object(*with.bitmap);
         }},
        {"blit_surface from it", k::reads, {2007},
         [](GX_SURFACE& s, m& with, int32_t a, int32_t b) { with.reader->blit_surface(s, a, b); }},
        {"draw_surface_part_in_rectangle from it (zoomed)", k::reads, {2020},
         [](GX_SURFACE& s, m& with, int32_t a, int32_t b) {
             with.reader->draw_surface_part_in_rectangle(s, GX_RECTANGLE(0, 0, 8, 8),
                                                         GX_RECTANGLE(a, b, a + 3.0, b + 3.0));
         }},
        {"create_stretched_bitmap of it", k::reads, {2206},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             bitmap_factory().create_stretched_bitmap(s, 1.0 + (a & 1), 1.0 + (b & 1));
         }},
        {"pixel_value under lock", k::reads, {},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) {
             s.lock();
             (void)s.pixel_value(a, b);
             s.unlock();
         }},
        // The setters last, each undone by a later one: on the OpenGL
        // screen, which every row shares, the table ends as it began.
        {"set_color_key", k::sets, {}, [](GX_SURFACE& s, m&, int32_t a, int32_t) { s.set_color_key(a); }},
        {"set_transparent_color", k::sets, {},
         [](GX_SURFACE& s, m&, int32_t a, int32_t b) { s.set_transparent_color(a, b, a); }},
        {"disable_color_key", k::sets, {}, [](GX_SURFACE& s, m&, int32_t, int32_t) { s.disable_color_key(); }},
        {"set_alpha", k::sets, {}, [](GX_SURFACE& s, m&, int32_t a, int32_t) { s.set_alpha(a); }},
        {"clear_alpha_mask", k::sets, {}, [](GX_SURFACE& s, m&, int32_t, int32_t) { s.clear_alpha_mask(); }},
        {"disable_alpha", k::sets, {}, [](GX_SURFACE& s, m&, int32_t, int32_t) { s.disable_alpha(); }},
    };
    return calls;
}

}  // namespace gx_graphics_test
