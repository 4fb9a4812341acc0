// gx_checkbox.h: GX_CHECKBOX, a widget that shows a small box, crossed (or
// ticked, in the bevelled look) while checked, and a caption right of it.
//
// The checkbox shows its state and does not react to input: the application
// sets it. Its look comes from the theme's checkbox delegate. Made with
// gx_make_with_size.
#pragma once

#include <memory>
#include <string>

#include "engine/base/gx_event_channel.h"
#include "engine/widgets/gx_widget.h"

class GX_CHECKBOX : public GX_WIDGET {
public:
    GX_CHECKBOX() = default;

    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    // No arguments; queued by set_checked when the state changes.
    GX_EVENT_CHANNEL<> checked_event;
    GX_EVENT_CHANNEL<> unchecked_event;

    const std::string& text() const { return text_; }
    bool is_checked() const { return is_checked_; }
    bool is_mouse_down() const { return is_mouse_down_; }

    // Marks the checkbox changed; does not resize it.
    void set_text(std::string text);
    // A change of state queues checked_event or unchecked_event and marks the
    // checkbox changed; setting the state it has does nothing.
    void set_checked(bool b);

private:
    std::string text_;
    bool is_checked_ = false;
    bool is_mouse_down_ = false;
};
