/*
 * Keeps an integer value between a left and a right bound, and changes it on pointer presses,
 * drags and four keys. The slider's delegate turns pointer positions into values; it must be a
 * GX_SLIDER_DELEGATE, or the pointer is ignored. The keys step by one or jump to a bound. Every
 * change from input goes through set_current_value, which queues position_changed_event.
 */
#include "engine/widgets/gx_slider.h"

#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_slider_delegates.h"
#include "engine/widgets/gx_theme.h"

namespace {
constexpr int32_t key_right = 275;
constexpr int32_t key_left = 276;
constexpr int32_t key_home = 278;
constexpr int32_t key_end = 279;
}  // namespace

void GX_SLIDER::make_widget() {
    left_value_ = 0;
    right_value_ = 100;
    current_value_ = 0;
    GX_WIDGET::make_widget();
    set_keyboard_sensitive(true);
    // The slider owns these channels, so capturing this is safe.
    mouse_button_down_event.subscribe([this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event, GX_WIDGET*) {
        move_to(event->x(), event->y());
    });
    mouse_dragged_event.subscribe([this](const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event, GX_WIDGET*) {
        move_to(event->x(), event->y());
    });
    key_down_event.subscribe([this](const std::shared_ptr<GX_KEYBOARD_EVENT>& event) { handle_key(event->key()); });
}

void GX_SLIDER::make_oriented(int32_t left, int32_t right, bool vertical) {
    make_widget();
    // Set after make_widget, which resets the range to 0 to 100.
    left_value_ = left;
    right_value_ = right;
    current_value_ = left;
    is_vertical_ = vertical;
    // The optimal size depends on the range and the orientation, so it comes last.
    resize_to_optimal_size();
}

void GX_SLIDER::make_horizontal(int32_t left, int32_t right) { make_oriented(left, right, false); }

void GX_SLIDER::make_vertical(int32_t left, int32_t right) { make_oriented(left, right, true); }

std::shared_ptr<GX_WIDGET_DELEGATE> GX_SLIDER::default_delegate() {
    return theme_delegates().slider_delegate_factory(*this);
}

void GX_SLIDER::set_current_value(int32_t v) {
    current_value_ = v;
    set_changed();
    component_event_queue().add(*this, position_changed_event, v);
}

void GX_SLIDER::set_right_value(int32_t v) {
    right_value_ = v;
    if (v < current_value_) current_value_ = v;
    set_changed();
}

void GX_SLIDER::set_left_value(int32_t v) {
    left_value_ = v;
    if (v > current_value_) current_value_ = v;
    set_changed();
}

void GX_SLIDER::set_vertical(bool b) {
    is_vertical_ = b;
    set_changed();
}

void GX_SLIDER::move_to(int32_t x, int32_t y) {
    auto* slider_delegate = dynamic_cast<GX_SLIDER_DELEGATE*>(delegate().get());
    if (slider_delegate == nullptr) return;
    const int32_t v = slider_delegate->value_at(*this, x, y);
    // Values outside the bounds are dropped, not clamped: a press on a basic slider left of its
    // groove gives a value below left_value, and the value stays as it was.
    if (left_value_ <= v && v <= right_value_) set_current_value(v);
}

void GX_SLIDER::handle_key(int32_t key) {
    if (key == key_left) {
        // The arrows stop at the bounds. Home and End set a bound even when the value already
        // holds it, so they still queue an event.
        if (current_value_ > left_value_) set_current_value(current_value_ - 1);
    } else if (key == key_right) {
        if (current_value_ < right_value_) set_current_value(current_value_ + 1);
    } else if (key == key_home) {
        set_current_value(left_value_);
    } else if (key == key_end) {
        set_current_value(right_value_);
    }
}

// A scrollbar differs from a slider only in the delegate that its theme factory gives.
std::shared_ptr<GX_WIDGET_DELEGATE> GX_SCROLLBAR::default_delegate() {
    return theme_delegates().scrollbar_delegate_factory(*this);
}
