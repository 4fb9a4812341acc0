/*
 * Supplies a bevelled look for buttons and checkboxes. The button delegate's prepare sets the
 * widget's colours and builds one background per state and the borders; optimal sizes come from
 * the shared gx_delegate helpers given this file's look constants. draw_body chooses a background
 * and a border from the button's state, then draws the background, the content and the border in
 * that order. The checkbox delegate only makes the widget transparent and hands all its drawing to
 * gx_delegate::draw_checkbox with a fixed look.
 */
#include "engine/widgets/gx_eclipse_delegates.h"

#include "engine/widgets/gx_backgrounds.h"
#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_theme.h"

using gx_delegate::widget_as;

// --- button -------------------------------------------------------------------------

namespace {
// The name is what widget_as receives for a widget that is not a button. The two numbers go
// unchanged to the sizing and content helpers.
constexpr gx_delegate::button_look bevelled_button = {"GX_ECLIPSE_BUTTON_DELEGATE", 6, 3};

// The greys of the button's states.
constexpr int32_t normal_grey = 230;
// Hover is lighter than normal (247 against 230), and pressed is the darkest of the four.
constexpr int32_t hover_grey = 247;
constexpr int32_t pressed_grey = 180;
constexpr int32_t disabled_grey = 210;

// Each call makes a new background object, so every prepare gets fresh ones.
std::shared_ptr<GX_BACKGROUND> grey_background(int32_t grey) {
    return std::make_shared<GX_COLOR_BACKGROUND>(gx_new_color(grey, grey, grey));
}
}  // namespace

void GX_ECLIPSE_BUTTON_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_foreground_color(theme_colors().button_text());
    widget.set_background_color(theme_colors().button_background());
    // These are delegate members that are replaced on every prepare. Hover and normal each get
    // their own up bevel.
    normal_background_ = grey_background(normal_grey);
    hover_background_ = grey_background(hover_grey);
    pressed_background_ = grey_background(pressed_grey);
    disabled_background_ = grey_background(disabled_grey);
    normal_border_ = GX_BEVEL_BORDER::make_up();
    hover_border_ = GX_BEVEL_BORDER::make_up();
    pressed_border_ = GX_BEVEL_BORDER::make_down();
}

int32_t GX_ECLIPSE_BUTTON_DELEGATE::optimal_width(GX_WIDGET& widget) {
    return gx_delegate::button_width(widget, bevelled_button);
}

int32_t GX_ECLIPSE_BUTTON_DELEGATE::optimal_height(GX_WIDGET& widget) {
    return gx_delegate::button_height(widget, bevelled_button);
}

void GX_ECLIPSE_BUTTON_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_BUTTON& button = widget_as<GX_BUTTON>(widget, bevelled_button.delegate_name);
    if (!button.surface()) return;
    // Local copies: a prepare for another button may replace the members.
    std::shared_ptr<GX_BACKGROUND> background = normal_background_;
    // Disabled takes precedence over pressed and hover; for example, a disabled button under the
    // pointer still gets grey 210.
    if (!button.is_enabled()) {
        background = disabled_background_;
    } else if (button.is_pressed()) {
        background = pressed_background_;
    } else if (button.is_mouse_over()) {
        background = hover_background_;
    }
    // The background is drawn first and the border last, so the border lies over the content.
    if (background) background->draw(button);
    gx_delegate::draw_button_content(button, bevelled_button);
    // The border ignores whether the button is enabled: a disabled button still shows the up
    // bevel, or the down bevel while it is pressed.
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
// An 11 x 11 box inside a sunken bevel, ticked while checked.
constexpr gx_delegate::checkbox_look bevelled_checkbox = {
    "GX_ECLIPSE_CHECKBOX_DELEGATE", 20, 20, 13, 15, true, {{5, 7, 8, 10}, {8, 10, 12, 5}}};
}

void GX_ECLIPSE_CHECKBOX_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    // The checkbox paints no background of its own.
    widget.set_transparent_background();
}

int32_t GX_ECLIPSE_CHECKBOX_DELEGATE::optimal_width(GX_WIDGET& widget) {
    return gx_delegate::checkbox_width(widget, bevelled_checkbox);
}

int32_t GX_ECLIPSE_CHECKBOX_DELEGATE::optimal_height(GX_WIDGET& widget) {
    return gx_delegate::checkbox_height(widget, bevelled_checkbox);
}

void GX_ECLIPSE_CHECKBOX_DELEGATE::draw_body(GX_WIDGET& widget) {
    // Box, bevel and tick all come from the look constant above.
    gx_delegate::draw_checkbox(widget, bevelled_checkbox);
}
