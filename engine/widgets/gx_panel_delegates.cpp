/*
 * Delegates for image panels, drawable panels, scroll panels and dialogs. Each prepare runs its
 * base prepare first, then sets borders, backgrounds, fonts or colours from the theme. The image
 * panel takes its sizes and drawing from its bitmap, and the drawable panel takes its sizes and
 * drawing from its container. Both skip drawing while the widget has no surface.
 */
#include "engine/widgets/gx_panel_delegates.h"

#include "engine/widgets/gx_backgrounds.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_drawable_panel.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_scroll_panel.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_window.h"

using gx_delegate::widget_as;

namespace {

constexpr const char* imagepanel_name = "GX_BASIC_IMAGEPANEL_DELEGATE";
constexpr const char* drawable_panel_name = "GX_BASIC_DRAWABLE_PANEL_DELEGATE";

// The image panel's bitmap; a panel without one is an internal error.
GX_BITMAP& bitmap_of(GX_WIDGET& widget) {
    GX_IMAGEPANEL& panel = widget_as<GX_IMAGEPANEL>(widget, imagepanel_name);
    // A missing bitmap raises std::logic_error naming this delegate instead of being dereferenced.
    if (!panel.bitmap()) throw std::logic_error(std::string(imagepanel_name) + ": the image panel has no bitmap");
    return *panel.bitmap();
}

}  // namespace

// --- image panel ---------------------------------------------------------------------

void GX_BASIC_IMAGEPANEL_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    // With no background, the bitmap alone fills the body; the border is reset by passing nullptr.
    widget.set_background(nullptr);
    widget.set_border(nullptr);
}

int32_t GX_BASIC_IMAGEPANEL_DELEGATE::optimal_width(GX_WIDGET& widget) { return bitmap_of(widget).width(); }

int32_t GX_BASIC_IMAGEPANEL_DELEGATE::optimal_height(GX_WIDGET& widget) { return bitmap_of(widget).height(); }

void GX_BASIC_IMAGEPANEL_DELEGATE::draw_body(GX_WIDGET& widget) {
    // The bitmap is fetched before the surface check, so a missing bitmap raises the error even
    // when nothing would be drawn.
    GX_BITMAP& bitmap = bitmap_of(widget);
    if (!widget.surface()) return;
    // The bitmap is blitted at the inner top-left corner, past the left and top border widths.
    widget.surface()->blit_surface(bitmap, widget.border()->left(), widget.border()->top());
}

// --- drawable panel ----------------------------------------------------------------

void GX_BASIC_DRAWABLE_PANEL_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_border(nullptr);
}

int32_t GX_BASIC_DRAWABLE_PANEL_DELEGATE::optimal_width(GX_WIDGET& widget) {
    // The panel's size is the container's own size, with no border added.
    return widget_as<GX_DRAWABLE_PANEL>(widget, drawable_panel_name).container()->width();
}

int32_t GX_BASIC_DRAWABLE_PANEL_DELEGATE::optimal_height(GX_WIDGET& widget) {
    return widget_as<GX_DRAWABLE_PANEL>(widget, drawable_panel_name).container()->height();
}

void GX_BASIC_DRAWABLE_PANEL_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_DRAWABLE_PANEL& panel = widget_as<GX_DRAWABLE_PANEL>(widget, drawable_panel_name);
    if (!widget.surface()) return;
    // The container paints itself straight onto the panel's surface.
    panel.container()->draw(*widget.surface());
}

// --- scroll panel --------------------------------------------------------------------

void GX_BASIC_SCROLLPANEL_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_BASIC_PANEL_DELEGATE::prepare(widget);
    GX_SCROLLPANEL& panel = widget_as<GX_SCROLLPANEL>(widget, "GX_BASIC_SCROLLPANEL_DELEGATE");
    // Only the inner viewport gets a border: a new black line one pixel wide on each prepare.
    panel.viewport_panel()->set_border(std::make_shared<GX_LINE_BORDER>(std::make_shared<GX_COLOR>(0, 0, 0), 1));
}

void GX_ECLIPSE_SCROLLPANEL_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_BASIC_PANEL_DELEGATE::prepare(widget);
    GX_SCROLLPANEL& panel = widget_as<GX_SCROLLPANEL>(widget, "GX_ECLIPSE_SCROLLPANEL_DELEGATE");
    panel.viewport_panel()->set_border(GX_BEVEL_BORDER::make_down());
}

// --- dialog ----------------------------------------------------------------------------

void GX_BASIC_DIALOG_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_BASIC_WINDOW_DELEGATE::prepare(widget);
    GX_DIALOG& dialog = widget_as<GX_DIALOG>(widget, "GX_BASIC_DIALOG_DELEGATE");
    // title_label is dereferenced here, so the dialog must already have its title label when
    // prepare runs.
    GX_LABEL& title = *dialog.title_label();
    title.set_font(theme_fonts().window_title_font());
    title.set_foreground_color(theme_colors().window_title_text());
    title.set_shadow_enabled(true);
    // The title's gradient runs from window_title_background to window_title_background_fade.
    title.set_background(std::make_shared<GX_VERTICAL_GRADIENT_BACKGROUND>(
        theme_colors().window_title_background(), theme_colors().window_title_background_fade()));
}
