/*
 * Implements the button's press-and-release click. make_widget resets the caption and pictures,
 * runs the widget steps and then subscribes to four mouse channels. Those handlers, plus enable,
 * disable and handle_press_lost, update the press and hover flags, and each change marks the
 * button changed.
 */
#include "engine/widgets/gx_button.h"

#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_theme.h"

void GX_BUTTON::make_widget() {
    text_.clear();
    image_.reset();
    disabled_image_.reset();
    GX_WIDGET::make_widget();
    // The button owns these channels, so capturing this is safe.
    mouse_button_down_event.subscribe(
        [this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>&, GX_WIDGET*) { set_pressed(true); });
    // A click is queued only when the press started on this button and was not cleared in between,
    // for instance by leaving it. The press flag is cleared afterwards either way.
    mouse_button_up_event.subscribe([this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>&, GX_WIDGET*) {
        if (is_pressed_) component_event_queue().add(*this, clicked_event);
        set_pressed(false);
    });
    mouse_entered_event.subscribe([this](GX_WIDGET*) { set_mouse_over(true); });
    mouse_exited_event.subscribe([this](GX_WIDGET*) {
        set_mouse_over(false);
        set_pressed(false);
    });
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_BUTTON::default_delegate() {
    return theme_delegates().button_delegate_factory(*this);
}

void GX_BUTTON::set_text(std::string text) {
    text_ = std::move(text);
    set_changed();
}

void GX_BUTTON::set_image(std::shared_ptr<GX_BITMAP> image) {
    image_ = std::move(image);
    set_changed();
}

void GX_BUTTON::set_disabled_image(std::shared_ptr<GX_BITMAP> image) {
    disabled_image_ = std::move(image);
    set_changed();
}

void GX_BUTTON::set_mouse_over(bool b) {
    is_mouse_over_ = b;
    set_changed();
}

void GX_BUTTON::set_pressed(bool b) {
    is_pressed_ = b;
    set_changed();
}

// Clearing hover and press after the widget step means a release arriving after the change queues
// no click.
void GX_BUTTON::enable() {
    GX_WIDGET::enable();
    set_mouse_over(false);
    set_pressed(false);
}

void GX_BUTTON::disable() {
    GX_WIDGET::disable();
    set_mouse_over(false);
    set_pressed(false);
}

void GX_BUTTON::handle_press_lost() {
    if (is_pressed_) set_pressed(false);
}
