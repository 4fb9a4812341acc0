// gx_label.h: GX_LABEL, a widget that shows one or more lines of text.
//
// The label keeps its own copy of the text and shares its shadow colour (if
// any) with whoever handed it in. Its look (font, colours, transparent
// background, layout and wrapping) comes from the theme's label delegate.
// A label made with make_with_text is sized to its text at once; its surface
// arrives with the resize notice at the next flush of the component event
// queue. Setters mark the label changed but do not resize it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/widgets/gx_widget.h"

class GX_LABEL : public GX_WIDGET {
public:
    GX_LABEL() = default;

    // --- creation ---
    // make_with_text with the empty text.
    void make() { make_with_text(std::string()); }
    // The text, left and vertically centred alignment, make_widget, then
    // resize_to_optimal_size. Also the first step of label-based widgets.
    void make_with_text(std::string text);
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    // --- attributes ---
    const std::string& text() const { return text_; }
    const std::shared_ptr<GX_COLOR>& shadow_color() const { return shadow_color_; }
    bool is_left_aligned() const { return is_left_aligned_; }
    bool is_centered() const { return is_centered_; }
    bool is_right_aligned() const { return is_right_aligned_; }
    bool is_shadow_enabled() const { return is_shadow_enabled_; }
    bool is_multilined() const { return is_multilined_; }
    bool is_top_aligned() const { return is_top_aligned_; }
    bool is_vertical_centered() const { return is_vertical_centered_; }
    bool is_bottom_aligned() const { return is_bottom_aligned_; }

    // --- setters (each marks the label changed) ---
    void set_text(std::string text);
    // None: the delegate derives the shadow from the foreground colour.
    void set_shadow_color(std::shared_ptr<GX_COLOR> color);
    void set_shadow_enabled(bool b);
    // Line breaks separate lines; lines wider than the label wrap by words.
    void set_multilined(bool b);
    // The alignment flags are independent: drawing takes left, then right,
    // and centres otherwise; top, then bottom, and centres otherwise.
    void set_left_aligned(bool b);
    void set_centered(bool b);
    void set_right_aligned(bool b);
    void set_top_aligned(bool b);
    void set_vertical_centered(bool b);
    void set_bottom_aligned(bool b);

private:
    void set_flag(bool& flag, bool b) {
        flag = b;
        set_changed();
    }

    std::string text_;
    std::shared_ptr<GX_COLOR> shadow_color_;
    bool is_left_aligned_ = false;
    bool is_centered_ = false;
    bool is_right_aligned_ = false;
    bool is_shadow_enabled_ = false;
    bool is_multilined_ = false;
    bool is_top_aligned_ = false;
    bool is_vertical_centered_ = false;
    bool is_bottom_aligned_ = false;
};

// Makes a T (a label or a label-based widget) and runs make_with_text.
template <class T = GX_LABEL, class... A>
std::shared_ptr<T> gx_make_with_text(std::string text, A&&... arguments) {
    auto object = std::make_shared<T>(std::forward<A>(arguments)...);
    object->make_with_text(std::move(text));
    return object;
}
