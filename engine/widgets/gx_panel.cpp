/*
 * Creates panels and image panels and takes their delegates from the theme's factories; an image
 * panel must be given a bitmap.
 */
#include "engine/widgets/gx_panel.h"

#include <string>

#include "engine/base/gx_error_handler.h"
#include "engine/widgets/gx_theme.h"

std::shared_ptr<GX_WIDGET_DELEGATE> GX_PANEL::default_delegate() {
    return theme_delegates().panel_delegate_factory(*this);
}

void GX_IMAGEPANEL::make_with_bitmap(std::shared_ptr<GX_BITMAP> bitmap) {
    gx_require_object(bitmap.get(), "GX_IMAGEPANEL", "make_with_bitmap", "bitmap");
    bitmap_ = std::move(bitmap);
    // make_widget runs first, then resize_to_optimal_size, whose size the delegate reads from the
    // bitmap just stored.
    make_widget();
    resize_to_optimal_size();
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_IMAGEPANEL::default_delegate() {
    return theme_delegates().imagepanel_delegate_factory(*this);
}

void GX_IMAGEPANEL::set_bitmap(std::shared_ptr<GX_BITMAP> bitmap) {
    gx_require_object(bitmap.get(), "GX_IMAGEPANEL", "set_bitmap", "bitmap");
    bitmap_ = std::move(bitmap);
    set_changed();
}
