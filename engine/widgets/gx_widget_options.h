// gx_widget_options.h: GX_WIDGET_OPTIONS, the global switches of the widget
// toolkit: tooltips and their delay, transparency refresh, and the dialog
// dragging restriction.
//
// The program's one options object is widget_options(), made on first use
// with the defaults below and never destroyed.
#pragma once

#include <cstdint>

class GX_WIDGET_OPTIONS {
public:
    GX_WIDGET_OPTIONS() { make(); }
    GX_WIDGET_OPTIONS(const GX_WIDGET_OPTIONS&) = delete;
    GX_WIDGET_OPTIONS& operator=(const GX_WIDGET_OPTIONS&) = delete;

    // Tooltips on after 1000 ms, no transparency refresh, dragging restricted.
    void make();

    bool are_tooltips_enabled() const { return are_tooltips_enabled_; }
    // A transparent background copies what lies behind it on every frame.
    bool is_transparency_refresh_enabled() const { return is_transparency_refresh_enabled_; }
    bool is_dialog_dragging_restriction_enabled() const { return is_dialog_dragging_restriction_enabled_; }
    // Milliseconds without input before the tooltip shows.
    int32_t tooltip_show_delay() const { return tooltip_show_delay_; }

    void set_tooltips_enabled(bool b) { are_tooltips_enabled_ = b; }
    void set_transparency_refresh_enabled(bool b) { is_transparency_refresh_enabled_ = b; }
    void set_dialog_dragging_restriction_enabled(bool b) { is_dialog_dragging_restriction_enabled_ = b; }
    void set_tooltip_show_delay(int32_t ms) { tooltip_show_delay_ = ms; }

private:
    bool are_tooltips_enabled_ = true;
    bool is_transparency_refresh_enabled_ = false;
    bool is_dialog_dragging_restriction_enabled_ = true;
    int32_t tooltip_show_delay_ = 1000;
};

GX_WIDGET_OPTIONS& widget_options();
