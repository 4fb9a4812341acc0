// gx_panel.h: the plain container widgets. GX_PANEL groups child widgets and
// draws nothing of its own; GX_IMAGEPANEL shows one bitmap at its inner
// top-left corner and prefers the bitmap's size.
//
// A panel owns its children (GX_WIDGET); an image panel shares its bitmap
// with whoever handed it in.
#pragma once

#include <memory>

#include "engine/graphics/gx_bitmap.h"
#include "engine/widgets/gx_widget.h"

class GX_PANEL : public GX_WIDGET {
public:
    GX_PANEL() = default;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;
};

class GX_IMAGEPANEL : public GX_WIDGET {
public:
    GX_IMAGEPANEL() = default;
    // The bitmap, make_widget, then the bitmap's size (the surface arrives
    // with the queued resize notice). An image panel needs a bitmap: none is
    // error should_never_happen (here and in set_bitmap).
    void make_with_bitmap(std::shared_ptr<GX_BITMAP> bitmap);
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    const std::shared_ptr<GX_BITMAP>& bitmap() const { return bitmap_; }
    // Marks the panel changed; the size stays (resize_to_optimal_size fits it).
    void set_bitmap(std::shared_ptr<GX_BITMAP> bitmap);

private:
    std::shared_ptr<GX_BITMAP> bitmap_;
};

// Makes an image panel with make_with_bitmap.
inline std::shared_ptr<GX_IMAGEPANEL> gx_make_with_bitmap(std::shared_ptr<GX_BITMAP> bitmap) {
    auto panel = std::make_shared<GX_IMAGEPANEL>();
    panel->make_with_bitmap(std::move(bitmap));
    return panel;
}
