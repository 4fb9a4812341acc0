/*
 * Draws a progress bar in two looks: the basic one gets a black line border of width 1, the
 * bevelled one a sunken bevel border, and both take the theme's progress bar colour as foreground.
 * Optimal widths come from the step count plus the border: one pixel per step for the basic look,
 * ten for the bevelled one. Both looks paint through the same static draw_bar, which reads the
 * border, size, colour and steps from the widget at each paint.
 */
#include "engine/widgets/gx_progress_bar_delegates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/gx_support.h"
#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_progress_bar.h"
#include "engine/widgets/gx_theme.h"

using gx_delegate::widget_as;

namespace {
constexpr const char* basic_name = "GX_BASIC_PROGRESS_BAR_DELEGATE";
constexpr const char* eclipse_name = "GX_ECLIPSE_PROGRESS_BAR_DELEGATE";
constexpr const char* any_name = "a progress bar delegate";

// Saturates a 64-bit sum to the int32 range, so a huge step count or width gives the largest value
// instead of wrapping.
int32_t clamp_to_int32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void GX_BASIC_PROGRESS_BAR_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_border(std::make_shared<GX_LINE_BORDER>(std::make_shared<GX_COLOR>(0, 0, 0), 1));
    widget.set_foreground_color(theme_colors().progress_bar_color());
}

int32_t GX_BASIC_PROGRESS_BAR_DELEGATE::optimal_width(GX_WIDGET& widget) {
    GX_PROGRESS_BAR& bar = widget_as<GX_PROGRESS_BAR>(widget, basic_name);
    const GX_BORDER& border = *bar.border();
    // Summed in 64 bits: 10 steps with a one-pixel border give 12.
    return clamp_to_int32(int64_t{bar.steps()} + border.left() + border.right());
}

int32_t GX_BASIC_PROGRESS_BAR_DELEGATE::optimal_height(GX_WIDGET& widget) {
    const GX_BORDER& border = *widget.border();
    return border.top() + border.bottom() + 10;
}

void GX_BASIC_PROGRESS_BAR_DELEGATE::draw_body(GX_WIDGET& widget) { draw_bar(widget); }

void GX_BASIC_PROGRESS_BAR_DELEGATE::draw_bar(GX_WIDGET& widget) {
    GX_PROGRESS_BAR& bar = widget_as<GX_PROGRESS_BAR>(widget, any_name);
    const auto& surface = bar.surface();
    const auto& color = bar.foreground_color();
    // Without steps the fraction has no meaning: no bar.
    if (!surface || !color || bar.current_step() <= 0 || bar.steps() <= 0) return;
    const GX_BORDER& border = *bar.border();
    const int64_t inner = int64_t{bar.width()} - border.left() - border.right();
    const int32_t f = gx_floor_int32(static_cast<double>(bar.current_step()) / static_cast<double>(bar.steps()) *
                                     static_cast<double>(inner));
    surface->draw_box(border.left(), border.top(), clamp_to_int32(int64_t{border.left()} + f),
                      bar.height() - border.bottom(), *color);
}

void GX_ECLIPSE_PROGRESS_BAR_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_border(GX_BEVEL_BORDER::make_down());
    widget.set_foreground_color(theme_colors().progress_bar_color());
}

int32_t GX_ECLIPSE_PROGRESS_BAR_DELEGATE::optimal_width(GX_WIDGET& widget) {
    GX_PROGRESS_BAR& bar = widget_as<GX_PROGRESS_BAR>(widget, eclipse_name);
    const GX_BORDER& border = *bar.border();
    // Example: 10 steps give 100 plus the bevel's left and right widths; the 64-bit product keeps
    // steps times 10 from overflowing before the clamp.
    return clamp_to_int32(int64_t{bar.steps()} * 10 + border.left() + border.right());
}
