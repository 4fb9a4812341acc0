// gx_drawable_panel.h: GX_DRAWABLE_PANEL, a widget that shows a container of
// drawables (sprites, figures, text) and hands them the pointer notices that
// reach it, with the panel-relative position.
//
// The panel owns its container. It renders itself again every frame so that
// animated drawables move.
//
// The drawables draw onto the panel's own surface (surface()), which is made
// with the panel's size and made again at the flush after a set_size. Text
// (GX_STRING in a TrueType font) takes that surface's drawing colour, white
// on a new surface, and polygons and rectangle figures drawn on it leave
// theirs: set it with surface()->set_drawing_color once the panel has its
// size, or put a drawable that sets it just before the text
// (docs/own_program.md, "The colour of text").
#pragma once

#include <memory>

#include "engine/graphics/gx_drawable_container.h"
#include "engine/widgets/gx_widget.h"

class GX_DRAWABLE_PANEL : public GX_WIDGET {
public:
    GX_DRAWABLE_PANEL() = default;
    // A new empty container, the widget steps, then the forwarding of press,
    // release, motion and drag notices to the container.
    void make_widget() override;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    const std::shared_ptr<GX_DRAWABLE_CONTAINER>& container() const { return container_; }

    // Marks the panel changed; children get no update.
    void update() override { set_changed(); }

private:
    std::shared_ptr<GX_DRAWABLE_CONTAINER> container_;
};
