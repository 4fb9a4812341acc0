// gx_widget_scene.h: GX_WIDGET_SCENE, a component scene that is at the same
// time the root widget covering the whole screen, drawn like a panel.
//
// The scene is its own first (bottom-most) component; that entry does not
// own it (the application owns the scene). Widgets added to it with
// add_widget are its children; other top-level components go in with
// add_component. The scene's mouse_focus is the component scene's; the
// widget's child under the pointer is widget_mouse_focus.
//
// The scene's per-frame redraw (GX_COMPONENT_SCENE::redraw, called by the
// event loop) and the root widget's rendering into its surface
// (GX_WIDGET::redraw, called by refresh) are two operations of the same name;
// a call on the scene itself must say which.
//
// The creation steps (make) run in the constructor, so a descendant's own
// make_widget or default_delegate is not reached by them; descendants carry
// on from a finished root widget.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/widgets/gx_component_scene.h"
#include "engine/widgets/gx_widget.h"

class GX_WIDGET_SCENE : public GX_COMPONENT_SCENE, public GX_WIDGET {
public:
    // make: a component scene with a root widget of the video mode's size,
    // whose optimal size is the same, placed as the scene's first component.
    GX_WIDGET_SCENE();

    using GX_COMPONENT_SCENE::mouse_focus;
    GX_WIDGET* widget_mouse_focus() const { return GX_WIDGET::mouse_focus(); }
    int32_t widget_width() const { return GX_WIDGET::width(); }
    int32_t widget_height() const { return GX_WIDGET::height(); }

    // Turns OpenGL blitting on in an OpenGL mode, then flushes the queue.
    void initialize_scene() override;
    // The theme's panel delegate.
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;
};
