// gx_bitmap.cpp: drawing a bitmap.
#include "engine/graphics/gx_bitmap.h"

#include "engine/base/gx_support.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_surface_scratch.h"
#include "engine/platform/gx_event.h"

// An invisible bitmap draws nothing.
void GX_BITMAP::draw(GX_SURFACE& surface) {
    if (is_visible()) {
        surface.draw_bitmap(*this);
    }
}

void GX_BITMAP::draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface) {
    if (!is_visible()) {
        return;
    }
    // The source has the part's size at the part's offset inside the bitmap, the target the same
    // size at the bitmap's position: part (16, 0, 16, 16) at bitmap (100, 50) copies (16, 0)-(32,
    // 16) onto (100, 50)-(116, 66).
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

void GX_BITMAP::handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    // Floored position relative to the bitmap's top-left, computed in 64 bits.
    const int64_t px = static_cast<int64_t>(gx_floor_int32(event->proportional_position()->x())) - x();
    const int64_t py = static_cast<int64_t>(gx_floor_int32(event->proportional_position()->y())) - y();
    // Outside the bitmap the event is left uncaught.
    if (px < 0 || px >= width() || py < 0 || py >= height()) {
        return;
    }
    if (!has_transparent_colorkey()) {
        publish_mouse_event(event);
        event->set_caught(true);
        return;
    }
    // Pixels equal to the colour key count as transparent, so the event passes through them; the
    // pixel is read under lock.
    lock();
    if (pixel_value(static_cast<int32_t>(px), static_cast<int32_t>(py)) != color_key()) {
        publish_mouse_event(event);
        event->set_caught(true);
    }
    unlock();
}
