#include "engine/widgets/gx_eclipse_delegates.h"

#include <algorithm>

#include "engine/widgets/gx_backgrounds.h"
#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_theme.h"

using gx_delegate::draw_text;
using gx_delegate::widget_as;

// --- button -------------------------------------------------------------------------

namespace {
constexpr const char* button_delegate_name = "GX_ECLIPSE_BUTTON_DELEGATE";
}

void GX_ECLIPSE_BUTTON_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_foreground_color(theme_colors().button_text());
    widget.set_background_color(theme_colors().button_background());
    normal_background_ = std::make_shared<GX_COLOR_BACKGROUND>(gx_new_color(230, 230, 230));
    hover_background_ = std::make_shared<GX_COLOR_BACKGROUND>(gx_new_color(247, 247, 247));
    pressed_background_ = std::make_shared<GX_COLOR_BACKGROUND>(gx_new_color(180, 180, 180));
    disabled_background_ = std::make_shared<GX_COLOR_BACKGROUND>(gx_new_color(210, 210, 210));
    normal_border_ = GX_BEVEL_BORDER::make_up();
    hover_border_ = GX_BEVEL_BORDER::make_up();
    pressed_border_ = GX_BEVEL_BORDER::make_down();
}

int32_t GX_ECLIPSE_BUTTON_DELEGATE::optimal_width(GX_WIDGET& widget) {
    return gx_delegate::button_width(widget, button_delegate_name, 6);
}

int32_t GX_ECLIPSE_BUTTON_DELEGATE::optimal_height(GX_WIDGET& widget) {
    return gx_delegate::button_height(widget, button_delegate_name, 6);
}

void GX_ECLIPSE_BUTTON_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_BUTTON& button = widget_as<GX_BUTTON>(widget, button_delegate_name);
    if (!button.surface()) return;
    // Local copies: a prepare for another button may replace the members.
    std::shared_ptr<GX_BACKGROUND> background = normal_background_;
    if (!button.is_enabled()) {
        background = disabled_background_;
    } else if (button.is_pressed()) {
        background = pressed_background_;
    } else if (button.is_mouse_over()) {
        background = hover_background_;
    }
    if (background) background->draw(button);
    gx_delegate::draw_button_content(button, 3);
    std::shared_ptr<GX_BORDER> border = normal_border_;
    if (button.is_pressed()) {
        border = pressed_border_;
    } else if (button.is_mouse_over()) {
        border = hover_border_;
    }
    if (border) border->draw(button);
}

// --- checkbox -----------------------------------------------------------------------

namespace {
constexpr const char* checkbox_delegate_name = "GX_ECLIPSE_CHECKBOX_DELEGATE";
}

void GX_ECLIPSE_CHECKBOX_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_transparent_background();
}

int32_t GX_ECLIPSE_CHECKBOX_DELEGATE::optimal_width(GX_WIDGET& widget) {
    return gx_delegate::checkbox_width(widget, checkbox_delegate_name, 20);
}

int32_t GX_ECLIPSE_CHECKBOX_DELEGATE::optimal_height(GX_WIDGET& widget) {
    return gx_delegate::checkbox_height(widget, checkbox_delegate_name, 20);
}

void GX_ECLIPSE_CHECKBOX_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_CHECKBOX& box = widget_as<GX_CHECKBOX>(widget, checkbox_delegate_name);
    const auto& surface = box.surface();
    const auto& foreground = box.foreground_color();
    if (!surface || !foreground) return;
    const int32_t p = box.border()->left() + 1;
    const int32_t q = box.border()->top() + 1;
    draw_text(box, foreground, box.text(), p + 20, q + 1);
    surface->draw_box(p + 3, q + 3, p + 13, q + 13, *theme_colors().standard_background());
    draw_sunken_bevel(p + 2, q + 2, p + 15, q + 15, *surface);
    if (box.is_checked()) {
        surface->draw_wide_line(p + 5, q + 7, p + 8, q + 10, 2, *foreground);
        surface->draw_wide_line(p + 8, q + 10, p + 12, q + 5, 2, *foreground);
    }
}
