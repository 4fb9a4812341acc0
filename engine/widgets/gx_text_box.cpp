#include "engine/widgets/gx_text_box.h"

#include "engine/core/gx_support.h"
#include "engine/core/gx_time.h"
#include "engine/widgets/gx_theme.h"

namespace {
constexpr int32_t blink_interval = 300;
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_TEXTBOX::default_delegate() {
    return theme_delegates().textbox_delegate_factory(*this);
}

void GX_TEXTBOX::set_text(std::string text) {
    text_ = std::move(text);
    set_changed();
}

void GX_TEXTBOX::set_has_focus(bool b) {
    has_focus_ = b;
    set_changed();
}

void GX_TEXTBOX::set_cursor_position(int32_t position) {
    cursor_position_ = position;
    set_changed();
}

void GX_TEXTBOX::set_cursor_x(int32_t x) {
    cursor_x_ = x;
    set_changed();
}

void GX_TEXTBOX::update() {
    if (!has_focus_) return;
    const int32_t now = gx_time().ticks();
    // Compared by the wrapping difference, so the blink goes on when the tick
    // count wraps.
    if (gx_ticks_sub(now, cursor_switch_tick_) <= 0) return;
    cursor_switch_tick_ = gx_ticks_add(now, blink_interval);
    is_cursor_visible_ = !is_cursor_visible_;
    set_changed();
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_TEXTAREA::default_delegate() {
    return theme_delegates().textarea_delegate_factory(*this);
}
