// gx_slider.h: GX_SLIDER, a widget that holds an integer value between two
// bounds and lets the user change it with the pointer (press or drag on the
// groove) and the keys (left and right arrow, Home, End), and GX_SCROLLBAR,
// the same with the scrollbar look, whose end zones step the value by 10.
//
// Every change of the value is queued on the component event queue as
// position_changed_event (the new value); subscribers run when the scene
// flushes. Which value lies under the pointer is the delegate's answer
// (GX_SLIDER_DELEGATE::value_at), so a slider behaves according to its look.
// A slider owns its channel; its look is shared with the theme.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/gx_event_channel.h"
#include "engine/widgets/gx_widget.h"

class GX_SLIDER : public GX_WIDGET {
public:
    GX_SLIDER() = default;

    // --- creation ---
    // A new channel, range 0 to 100, the widget steps, keyboard sensitive,
    // then the pointer press, pointer drag and key subscriptions.
    void make_widget() override;
    // make_widget, the range, the value at its lowest end, the orientation,
    // then resize_to_optimal_size (the surface arrives with the queued
    // resize notice).
    void make_horizontal(int32_t left, int32_t right);
    void make_vertical(int32_t left, int32_t right);
    void make_default_horizontal() { make_horizontal(0, 100); }
    void make_default_vertical() { make_vertical(0, 100); }
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    // The new value; queued, published at the scene's flush.
    GX_EVENT_CHANNEL<int32_t> position_changed_event;

    bool is_vertical() const { return is_vertical_; }
    int32_t left_value() const { return left_value_; }
    int32_t right_value() const { return right_value_; }
    int32_t current_value() const { return current_value_; }

    // Takes the value as it is (no range check), marks the slider changed and
    // queues position_changed_event.
    void set_current_value(int32_t v);
    // Lowers the value silently when it lies above the new end.
    void set_right_value(int32_t v);
    // Raises the value silently when it lies below the new end.
    void set_left_value(int32_t v);
    void set_vertical(bool b);

private:
    // Pointer press or drag at (x, y), relative to the slider.
    void move_to(int32_t x, int32_t y);
    void handle_key(int32_t key);
    void make_oriented(int32_t left, int32_t right, bool vertical);

    bool is_vertical_ = false;
    int32_t left_value_ = 0;
    int32_t right_value_ = 100;
    int32_t current_value_ = 0;
};

class GX_SCROLLBAR : public GX_SLIDER {
public:
    GX_SCROLLBAR() = default;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;
};

// Makes a slider or scrollbar with make_horizontal or make_vertical.
template <class T = GX_SLIDER>
std::shared_ptr<T> gx_make_horizontal(int32_t left, int32_t right) {
    auto object = std::make_shared<T>();
    object->make_horizontal(left, right);
    return object;
}

template <class T = GX_SLIDER>
std::shared_ptr<T> gx_make_vertical(int32_t left, int32_t right) {
    auto object = std::make_shared<T>();
    object->make_vertical(left, right);
    return object;
}
