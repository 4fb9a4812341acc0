/*
 * Gives a component a private alpha surface sized to it and blits that surface onto the screen.
 * make_2d_component ties resize_event to resize_surface, so every delivered size change rebuilds
 * the surface. make_with_size sets the size without a notice and so builds the first surface
 * itself.
 */
#include "engine/widgets/gx_2d_component.h"

#include <algorithm>

#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_video_surface.h"

void GX_2D_COMPONENT::make_2d_component() {
    make_component();
    set_keyboard_sensitive(false);
    // The component owns the channel, so capturing this is safe.
    resize_event.subscribe([this]() { resize_surface(); });
}

void GX_2D_COMPONENT::make_with_size(int32_t width, int32_t height) {
    make_2d_component();
    assign_size(width, height);
    resize_surface();
}

void GX_2D_COMPONENT::resize_surface() {
    // SDL takes a negative size without complaint and makes a broken surface.
    bitmap_factory().create_empty_alpha_surface(std::max(0, width()), std::max(0, height()));
    // The factory hands its new surface back through last_surface, so no other factory call may
    // come between these two lines.
    surface_ = bitmap_factory().last_surface();
}

void GX_2D_COMPONENT::prepare_drawing() {
    const auto& screen = video_subsystem().video_surface();
    if (video_subsystem().opengl() && screen && !screen->is_opengl_blitting_enabled()) {
        screen->enable_opengl_blitting();
    }
}

void GX_2D_COMPONENT::draw() {
    const auto& screen = video_subsystem().video_surface();
    if (!screen || !surface_) return;
    screen->blit_surface_part(*surface_, 0, 0, width(), height(), x(), y());
}
