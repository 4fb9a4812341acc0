// gx_2d_component.h: GX_2D_COMPONENT, a component that renders into a
// private surface of its own size and blits it to the screen.
//
// The component owns its surface (shared with whoever asks for it, e.g. a
// delegate drawing into it). The surface is made by make_with_size and
// replaced by a new one on every delivered resize_event, that is at the
// scene's next flush after set_size; until then the old surface is drawn,
// clipped to its old size. Without a surface (none made yet) drawing does
// nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/graphics/gx_surface.h"
#include "engine/widgets/gx_component.h"

class GX_2D_COMPONENT : public GX_COMPONENT {
public:
    const std::shared_ptr<GX_SURFACE>& surface() const { return surface_; }

    // make_component, keyboard insensitive, resize_surface subscribed to the
    // component's resize_event. Widgets replace it by make_widget.
    virtual void make_2d_component();
    // Creation procedure: make_2d_component through the object's class, then
    // the size (no notice) and its surface. Needs a video mode.
    void make_with_size(int32_t width, int32_t height);
    // A new opaque alpha surface of exactly width x height (sizes below 0 are
    // taken as 0 for the surface only), even when the size did not change.
    void resize_surface();

    // Turns OpenGL blitting on for the screen when the video mode is OpenGL.
    void prepare_drawing() override;
    // Blits part (0, 0, width, height) of the surface at (x, y) of the screen.
    void draw() override;

protected:
    GX_2D_COMPONENT() = default;

private:
    std::shared_ptr<GX_SURFACE> surface_;
};

// Makes a T and runs its creation procedure make_with_size.
template <class T, class... A>
std::shared_ptr<T> gx_make_with_size(int32_t width, int32_t height, A&&... arguments) {
    auto object = std::make_shared<T>(std::forward<A>(arguments)...);
    object->make_with_size(width, height);
    return object;
}
