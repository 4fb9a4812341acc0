/*
 * Fills the three process-wide theme objects: the default colours, the standard fonts, and the
 * delegate factories from which widgets get their looks. A factory wraps a function that receives
 * the widget and returns its delegate. set_delegate turns one delegate into a function that hands
 * that same instance to every widget that asks. set_bevel_delegates starts from the full basic set
 * and replaces only the kinds that have a bevelled look, so windows, panels, labels and the others
 * keep their basic delegates. set_default_theme runs all three fillings: colours, then fonts, then
 * the bevelled delegates.
 */
#include "engine/widgets/gx_theme.h"

#include <stdexcept>
#include <string>

#include "engine/graphics/gx_standard_fonts.h"
#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_eclipse_delegates.h"
#include "engine/widgets/gx_panel_delegates.h"
#include "engine/widgets/gx_list_delegates.h"
#include "engine/widgets/gx_menu_delegates.h"
#include "engine/widgets/gx_progress_bar_delegates.h"
#include "engine/widgets/gx_slider_delegates.h"
#include "engine/widgets/gx_text_box_delegates.h"

// --- GX_THEME_COLORS -----------------------------------------------------------

void GX_THEME_COLORS::set_defaults() {
    // standard_background and standard_text are the white background and black text used by the
    // text box and text area delegates' prepare.
    standard_background_ = gx_new_color(255, 255, 255);
    standard_text_ = gx_new_color(0, 0, 0);
    selected_background_ = gx_new_color(50, 50, 255);
    selected_text_ = gx_new_color(255, 255, 255);
    window_background_ = gx_new_color(239, 239, 239);
    window_text_ = gx_new_color(255, 255, 255);
    button_background_ = gx_new_color(210, 210, 210);
    button_text_ = gx_new_color(0, 0, 0);
    button_border_ = gx_new_color(0, 0, 0);
    window_title_background_ = gx_new_color(0, 0, 200);
    window_title_background_fade_ = gx_new_color(0, 0, 255);
    window_title_text_ = gx_new_color(255, 255, 255);
    window_border_ = gx_new_color(0, 0, 0);
    tooltip_background_ = gx_new_color(200, 255, 255);
    tooltip_text_ = gx_new_color(0, 0, 0);
    progress_bar_color_ = gx_new_color(100, 100, 200);
    progress_bar_fade_ = gx_new_color(200, 100, 100);
    list_border_ = gx_new_color(0, 0, 0);
}

// --- GX_THEME_FONTS ----------------------------------------------------------------

void GX_THEME_FONTS::make() {
    // The default text and button fonts are 12-point normal Vera; window titles use the same size
    // in bold.
    GX_STANDARD_TTF_FONTS& fonts = standard_ttf_fonts();
    default_text_font_ = fonts.vera_normal_font(12);
    button_text_font_ = fonts.vera_normal_font(12);
    window_title_font_ = fonts.vera_bold_font(12);
}

// --- GX_DELEGATE_FACTORY ----------------------------------------------------------------

std::shared_ptr<GX_WIDGET_DELEGATE> GX_DELEGATE_FACTORY::operator()(GX_WIDGET& widget) const {
    // An empty slot throws logic_error naming the slot, instead of calling an empty std::function,
    // which would give bad_function_call with no hint of which kind of widget lacked a look.
    if (!function_) {
        throw std::logic_error(std::string("theme delegate factory ") + name_ +
                               " is empty: no delegate for this kind of widget");
    }
    // Called through a copy: the function may refill its own slot (a factory
    // that makes its delegate once and hands that one out from then on),
    // which would destroy it under its own call.
    const function_type function = function_;
    return function(widget);
}

void GX_DELEGATE_FACTORY::set_delegate(std::shared_ptr<GX_WIDGET_DELEGATE> delegate) {
    // The lambda owns the moved-in shared_ptr, so the factory keeps the delegate alive and ignores
    // which widget asks.
    function_ = [delegate = std::move(delegate)](GX_WIDGET&) { return delegate; };
}

// --- GX_THEME_DELEGATES ----------------------------------------------------------------

void GX_THEME_DELEGATES::set_basic_delegates() {
    // The other slots get their delegates with their widget kinds.
    window_delegate_factory.set_delegate(std::make_shared<GX_BASIC_WINDOW_DELEGATE>());
    panel_delegate_factory.set_delegate(std::make_shared<GX_BASIC_PANEL_DELEGATE>());
    label_delegate_factory.set_delegate(std::make_shared<GX_BASIC_LABEL_DELEGATE>());
    textbox_delegate_factory.set_delegate(std::make_shared<GX_BASIC_TEXTBOX_DELEGATE>());
    textarea_delegate_factory.set_delegate(std::make_shared<GX_BASIC_TEXTAREA_DELEGATE>());
    button_delegate_factory.set_delegate(std::make_shared<GX_BASIC_BUTTON_DELEGATE>());
    checkbox_delegate_factory.set_delegate(std::make_shared<GX_BASIC_CHECKBOX_DELEGATE>());
    slider_delegate_factory.set_delegate(std::make_shared<GX_BASIC_SLIDER_DELEGATE>());
    progress_bar_delegate_factory.set_delegate(std::make_shared<GX_BASIC_PROGRESS_BAR_DELEGATE>());
    scrollbar_delegate_factory.set_delegate(std::make_shared<GX_BASIC_SCROLLBAR_DELEGATE>());
    dialog_delegate_factory.set_delegate(std::make_shared<GX_BASIC_DIALOG_DELEGATE>());
    message_dialog_delegate_factory.set_delegate(std::make_shared<GX_BASIC_MESSAGE_DIALOG_DELEGATE>());
    imagepanel_delegate_factory.set_delegate(std::make_shared<GX_BASIC_IMAGEPANEL_DELEGATE>());
    drawable_panel_delegate_factory.set_delegate(std::make_shared<GX_BASIC_DRAWABLE_PANEL_DELEGATE>());
    scrollpanel_delegate_factory.set_delegate(std::make_shared<GX_BASIC_SCROLLPANEL_DELEGATE>());
    textlist_delegate_factory.set_delegate(std::make_shared<GX_BASIC_TEXTLIST_DELEGATE>());
    combobox_delegate_factory.set_delegate(std::make_shared<GX_BASIC_COMBOBOX_DELEGATE>());
    context_menu_delegate_factory.set_delegate(std::make_shared<GX_BASIC_CONTEXT_MENU_DELEGATE>());
}

void GX_THEME_DELEGATES::set_bevel_delegates() {
    // The basic set goes first, so every slot this function does not replace still holds a
    // delegate.
    set_basic_delegates();
    textbox_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_TEXTBOX_DELEGATE>());
    textarea_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_TEXTAREA_DELEGATE>());
    button_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_BUTTON_DELEGATE>());
    checkbox_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_CHECKBOX_DELEGATE>());
    slider_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_SLIDER_DELEGATE>());
    progress_bar_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_PROGRESS_BAR_DELEGATE>());
    scrollbar_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_SCROLLBAR_DELEGATE>());
    scrollpanel_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_SCROLLPANEL_DELEGATE>());
    textlist_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_TEXTLIST_DELEGATE>());
    combobox_delegate_factory.set_delegate(std::make_shared<GX_ECLIPSE_COMBOBOX_DELEGATE>());
}

// --- accessors ----------------------------------------------------------------------------

// Never destroyed: destroying them at exit would close fonts and free
// surfaces in no particular order.
GX_THEME_COLORS& theme_colors() {
    // Built on first use, so a caller in another static initialiser still finds it constructed;
    // C++ makes that first construction happen once even with several threads.
    static GX_THEME_COLORS* colors = new GX_THEME_COLORS();
    return *colors;
}

GX_THEME_FONTS& theme_fonts() {
    static GX_THEME_FONTS* fonts = new GX_THEME_FONTS();
    return *fonts;
}

GX_THEME_DELEGATES& theme_delegates() {
    static GX_THEME_DELEGATES* delegates = new GX_THEME_DELEGATES();
    return *delegates;
}

// Colours and fonts are filled before the delegates, and all of this must run before widgets are
// made. A factory slot left without a function throws when a widget asks it for its delegate.
void set_default_theme() {
    theme_colors().set_defaults();
    theme_fonts().make();
    theme_delegates().set_bevel_delegates();
}
