// gx_button.h: GX_BUTTON, a widget with a caption and/or a picture that
// reports clicks.
//
// A press on the button marks it pressed; the release on it queues
// clicked_event on the component event queue (its subscribers run when the
// scene flushes) and clears the mark; leaving the button clears it too, so a
// release elsewhere clicks nothing, and so does a press whose release SDL
// lost (handle_press_lost). Entering and leaving toggle the hover
// mark. The button shares its pictures with whoever handed them in; its look
// comes from the theme's button delegate. Made with gx_make_with_size.
#pragma once

#include <memory>
#include <string>

#include "engine/base/gx_event_channel.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/widgets/gx_widget.h"

class GX_BUTTON : public GX_WIDGET {
public:
    GX_BUTTON() = default;

    // Empty text, no pictures, then the widget steps, then the four mouse
    // subscriptions (down, up, entered, exited).
    void make_widget() override;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    // No arguments; queued, published at the scene's flush.
    GX_EVENT_CHANNEL<> clicked_event;

    const std::string& text() const { return text_; }
    const std::shared_ptr<GX_BITMAP>& image() const { return image_; }
    // Shown instead of image while the button is disabled.
    const std::shared_ptr<GX_BITMAP>& disabled_image() const { return disabled_image_; }
    bool is_mouse_over() const { return is_mouse_over_; }
    bool is_pressed() const { return is_pressed_; }

    // Each marks the button changed; none resizes it. A picture may be none:
    // no picture (while disabled, image is shown without a disabled one).
    void set_text(std::string text);
    void set_image(std::shared_ptr<GX_BITMAP> image);
    void set_disabled_image(std::shared_ptr<GX_BITMAP> image);
    void set_mouse_over(bool b);
    void set_pressed(bool b);

    // The widget versions, then not hovered and not pressed.
    void enable() override;
    void disable() override;
    // Not pressed (no click).
    void handle_press_lost() override;

private:
    std::string text_;
    std::shared_ptr<GX_BITMAP> image_;
    std::shared_ptr<GX_BITMAP> disabled_image_;
    bool is_mouse_over_ = false;
    bool is_pressed_ = false;
};
