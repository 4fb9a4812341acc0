#include "engine/widgets/gx_panel.h"

#include <string>

#include "engine/base/gx_error_handler.h"
#include "engine/widgets/gx_theme.h"

std::shared_ptr<GX_WIDGET_DELEGATE> GX_PANEL::default_delegate() {
    return theme_delegates().panel_delegate_factory(*this);
}

namespace {
// The panel's size and look are its bitmap's.
void require_bitmap(const GX_BITMAP* bitmap, const char* operation) {
    if (bitmap == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {std::string("GX_IMAGEPANEL.") + operation + ": no bitmap"});
    }
}
}  // namespace

void GX_IMAGEPANEL::make_with_bitmap(std::shared_ptr<GX_BITMAP> bitmap) {
    require_bitmap(bitmap.get(), "make_with_bitmap");
    bitmap_ = std::move(bitmap);
    make_widget();
    resize_to_optimal_size();
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_IMAGEPANEL::default_delegate() {
    return theme_delegates().imagepanel_delegate_factory(*this);
}

void GX_IMAGEPANEL::set_bitmap(std::shared_ptr<GX_BITMAP> bitmap) {
    require_bitmap(bitmap.get(), "set_bitmap");
    bitmap_ = std::move(bitmap);
    set_changed();
}
