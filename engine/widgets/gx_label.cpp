/*
 * Holds a label's text, optional shadow colour and eight independent alignment and style flags.
 * make_with_text puts every flag back to its made state before building and sizing the widget;
 * every setter stores its value and then marks the label changed.
 */
#include "engine/widgets/gx_label.h"

#include "engine/widgets/gx_theme.h"

void GX_LABEL::make_with_text(std::string text) {
    text_ = std::move(text);
    shadow_color_.reset();
    // Left and vertically centred, every other flag false, so a label made again keeps none of its
    // earlier settings.
    is_left_aligned_ = true;
    is_centered_ = false;
    is_right_aligned_ = false;
    is_shadow_enabled_ = false;
    is_multilined_ = false;
    is_top_aligned_ = false;
    is_vertical_centered_ = true;
    is_bottom_aligned_ = false;
    make_widget();
    // Sizing comes last, after the text and flags it measures are in place.
    resize_to_optimal_size();
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_LABEL::default_delegate() {
    return theme_delegates().label_delegate_factory(*this);
}

void GX_LABEL::set_text(std::string text) {
    text_ = std::move(text);
    set_changed();
}

void GX_LABEL::set_shadow_color(std::shared_ptr<GX_COLOR> color) {
    shadow_color_ = std::move(color);
    set_changed();
}

// set_flag stores even an unchanged value and still marks the label changed.
void GX_LABEL::set_shadow_enabled(bool b) { set_flag(is_shadow_enabled_, b); }
void GX_LABEL::set_multilined(bool b) { set_flag(is_multilined_, b); }
void GX_LABEL::set_left_aligned(bool b) { set_flag(is_left_aligned_, b); }
void GX_LABEL::set_centered(bool b) { set_flag(is_centered_, b); }
void GX_LABEL::set_right_aligned(bool b) { set_flag(is_right_aligned_, b); }
void GX_LABEL::set_top_aligned(bool b) { set_flag(is_top_aligned_, b); }
void GX_LABEL::set_vertical_centered(bool b) { set_flag(is_vertical_centered_, b); }
void GX_LABEL::set_bottom_aligned(bool b) { set_flag(is_bottom_aligned_, b); }
