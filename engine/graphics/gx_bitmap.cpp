// gx_bitmap.cpp: drawing a bitmap.
#include "engine/graphics/gx_bitmap.h"

#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_surface_scratch.h"

void GX_BITMAP::draw(GX_SURFACE& surface) {
    if (is_visible()) {
        surface.draw_bitmap(*this);
    }
}

void GX_BITMAP::draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface) {
    if (!is_visible()) {
        return;
    }
    const double px = part.x();
    const double py = part.y();
    const double left = x();
    const double top = y();
    GX_RECTANGLE& source = gx_scratch::part_source_rectangle();
    GX_RECTANGLE& target = gx_scratch::part_target_rectangle();
    source.make(px, py, px + part.width(), py + part.height());
    target.make(left, top, left + part.width(), top + part.height());
    surface.draw_surface_part_in_rectangle(*this, source, target);
}
