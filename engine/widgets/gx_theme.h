// gx_theme.h: the widget theme, the look all widgets share: GX_THEME_COLORS
// (18 named colours), GX_THEME_FONTS (three fonts) and GX_THEME_DELEGATES (one
// drawing-delegate factory per widget kind), with set_default_theme.
//
// Each part exists once for the run behind theme_colors(), theme_fonts() and
// theme_delegates(), made on first use and never destroyed. The theme owns its
// colour objects and delegate objects and shares them (std::shared_ptr) with
// the widgets it hands them to; a widget keeps what it was given, so a later
// set_defaults or delegate install only affects widgets styled afterwards.
// Fonts are the standard fonts' cached objects.
//
// Index: GX_THEME_COLORS, GX_THEME_FONTS, GX_DELEGATE_FACTORY,
// GX_THEME_DELEGATES, accessors.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/gx_color.h"
#include "engine/graphics/gx_font.h"

class GX_WIDGET;
class GX_WIDGET_DELEGATE;

// --- GX_THEME_COLORS -----------------------------------------------------------

class GX_THEME_COLORS {
public:
    GX_THEME_COLORS() { make(); }
    GX_THEME_COLORS(const GX_THEME_COLORS&) = delete;
    GX_THEME_COLORS& operator=(const GX_THEME_COLORS&) = delete;

    void make() { set_defaults(); }
    // Every colour a new object with its default value (the old objects,
    // held by widgets, keep theirs).
    void set_defaults();

    using color = std::shared_ptr<GX_COLOR>;
    const color& standard_background() const { return standard_background_; }
    const color& standard_text() const { return standard_text_; }
    const color& selected_background() const { return selected_background_; }
    const color& selected_text() const { return selected_text_; }
    const color& window_background() const { return window_background_; }
    const color& window_text() const { return window_text_; }
    const color& button_background() const { return button_background_; }
    const color& button_text() const { return button_text_; }
    const color& button_border() const { return button_border_; }
    const color& window_title_background() const { return window_title_background_; }
    const color& window_title_background_fade() const { return window_title_background_fade_; }
    const color& window_title_text() const { return window_title_text_; }
    const color& window_border() const { return window_border_; }
    const color& tooltip_background() const { return tooltip_background_; }
    const color& tooltip_text() const { return tooltip_text_; }
    const color& progress_bar_color() const { return progress_bar_color_; }
    const color& progress_bar_fade() const { return progress_bar_fade_; }
    const color& list_border() const { return list_border_; }

private:
    color standard_background_;
    color standard_text_;
    color selected_background_;
    color selected_text_;
    color window_background_;
    color window_text_;
    color button_background_;
    color button_text_;
    color button_border_;
    color window_title_background_;
    color window_title_background_fade_;
    color window_title_text_;
    color window_border_;
    color tooltip_background_;
    color tooltip_text_;
    color progress_bar_color_;
    color progress_bar_fade_;
    color list_border_;
};

// --- GX_THEME_FONTS ----------------------------------------------------------------

class GX_THEME_FONTS {
public:
    // Opens the fonts at once: needs "Vera.ttf" and "VeraBd.ttf" in the
    // standard TrueType font directory.
    GX_THEME_FONTS() { make(); }
    GX_THEME_FONTS(const GX_THEME_FONTS&) = delete;
    GX_THEME_FONTS& operator=(const GX_THEME_FONTS&) = delete;

    // Vera 12 for text and buttons (one object), Vera bold 12 for titles.
    void make();

    const std::shared_ptr<GX_FONT>& default_text_font() const { return default_text_font_; }
    const std::shared_ptr<GX_FONT>& button_text_font() const { return button_text_font_; }
    const std::shared_ptr<GX_FONT>& window_title_font() const { return window_title_font_; }

private:
    std::shared_ptr<GX_FONT> default_text_font_;
    std::shared_ptr<GX_FONT> button_text_font_;
    std::shared_ptr<GX_FONT> window_title_font_;
};

// --- GX_DELEGATE_FACTORY ----------------------------------------------------------------

// One slot of the delegate table: a named function from a widget to its
// delegate. Calling a slot that holds no function is an internal error
// (std::logic_error naming the slot), never a null delegate. A function may
// refill its own slot while it runs; the call ends with the running one.
class GX_DELEGATE_FACTORY {
public:
    using function_type = std::function<std::shared_ptr<GX_WIDGET_DELEGATE>(GX_WIDGET&)>;

    explicit GX_DELEGATE_FACTORY(const char* name) : name_(name) {}
    GX_DELEGATE_FACTORY(const GX_DELEGATE_FACTORY&) = delete;
    GX_DELEGATE_FACTORY& operator=(const GX_DELEGATE_FACTORY&) = delete;

    std::shared_ptr<GX_WIDGET_DELEGATE> operator()(GX_WIDGET& widget) const;

    const char* name() const { return name_; }
    bool is_empty() const { return !function_; }
    void set_function(function_type f) { function_ = std::move(f); }
    // A factory that answers this one delegate for every widget (none: the
    // widgets of its kind get no delegate, see GX_WIDGET::set_delegate).
    void set_delegate(std::shared_ptr<GX_WIDGET_DELEGATE> delegate);
    void clear() { function_ = nullptr; }

private:
    const char* name_;
    function_type function_;
};

// --- GX_THEME_DELEGATES ----------------------------------------------------------------

class GX_THEME_DELEGATES {
public:
    GX_THEME_DELEGATES() { make(); }
    GX_THEME_DELEGATES(const GX_THEME_DELEGATES&) = delete;
    GX_THEME_DELEGATES& operator=(const GX_THEME_DELEGATES&) = delete;

    void make() { set_basic_delegates(); }
    // Every slot a factory of a new delegate of the basic set (slots whose
    // widget kind the engine does not have yet stay empty).
    void set_basic_delegates();
    // The basic set, then the bevelled delegates in place of theirs.
    void set_bevel_delegates();

    GX_DELEGATE_FACTORY window_delegate_factory{"window_delegate_factory"};
    GX_DELEGATE_FACTORY dialog_delegate_factory{"dialog_delegate_factory"};
    GX_DELEGATE_FACTORY message_dialog_delegate_factory{"message_dialog_delegate_factory"};
    GX_DELEGATE_FACTORY panel_delegate_factory{"panel_delegate_factory"};
    GX_DELEGATE_FACTORY imagepanel_delegate_factory{"imagepanel_delegate_factory"};
    GX_DELEGATE_FACTORY drawable_panel_delegate_factory{"drawable_panel_delegate_factory"};
    GX_DELEGATE_FACTORY label_delegate_factory{"label_delegate_factory"};
    GX_DELEGATE_FACTORY textbox_delegate_factory{"textbox_delegate_factory"};
    GX_DELEGATE_FACTORY textarea_delegate_factory{"textarea_delegate_factory"};
    GX_DELEGATE_FACTORY textlist_delegate_factory{"textlist_delegate_factory"};
    GX_DELEGATE_FACTORY combobox_delegate_factory{"combobox_delegate_factory"};
    GX_DELEGATE_FACTORY button_delegate_factory{"button_delegate_factory"};
    GX_DELEGATE_FACTORY checkbox_delegate_factory{"checkbox_delegate_factory"};
    GX_DELEGATE_FACTORY slider_delegate_factory{"slider_delegate_factory"};
    GX_DELEGATE_FACTORY progress_bar_delegate_factory{"progress_bar_delegate_factory"};
    GX_DELEGATE_FACTORY scrollpanel_delegate_factory{"scrollpanel_delegate_factory"};
    GX_DELEGATE_FACTORY scrollbar_delegate_factory{"scrollbar_delegate_factory"};
    GX_DELEGATE_FACTORY context_menu_delegate_factory{"context_menu_delegate_factory"};
};

// --- accessors ----------------------------------------------------------------------------

GX_THEME_COLORS& theme_colors();
GX_THEME_FONTS& theme_fonts();
GX_THEME_DELEGATES& theme_delegates();

// Default colours, the fonts made again, and the bevelled delegate set.
void set_default_theme();
