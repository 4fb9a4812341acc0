#include "engine/widgets/gx_widget_options.h"

void GX_WIDGET_OPTIONS::make() {
    are_tooltips_enabled_ = true;
    tooltip_show_delay_ = 1000;
    is_transparency_refresh_enabled_ = false;
    is_dialog_dragging_restriction_enabled_ = true;
}

GX_WIDGET_OPTIONS& widget_options() {
    // Never destroyed, like the other shared objects of the toolkit.
    static GX_WIDGET_OPTIONS* options = new GX_WIDGET_OPTIONS();
    return *options;
}
