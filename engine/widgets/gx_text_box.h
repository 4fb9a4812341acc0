// gx_text_box.h: GX_TEXTBOX, a widget that shows one line of text with a text
// cursor that blinks while the box holds the input focus, and GX_TEXTAREA, a
// text box whose text is shown over several lines (broken at line breaks,
// wrapped by words) and without a cursor.
//
// The boxes show their state and take no input of their own: the application
// sets the text, the cursor and the focus flag. The blink reads the shared
// clock (gx_time()) in update, once per frame. A box keeps its own copy of
// the text and owns its channels; its look comes from the theme's text box
// or text area delegate. Made with gx_make_with_size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/gx_event_channel.h"
#include "engine/widgets/gx_widget.h"

class GX_TEXTBOX : public GX_WIDGET {
public:
    GX_TEXTBOX() = default;

    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    // No arguments; for the notices of editing, which the box itself does not
    // publish.
    GX_EVENT_CHANNEL<> text_changed_event;
    GX_EVENT_CHANNEL<> return_pressed_event;

    const std::string& text() const { return text_; }
    bool is_unicode_enabled() const { return is_unicode_enabled_; }
    bool is_cursor_visible() const { return is_cursor_visible_; }
    bool has_focus() const { return has_focus_; }
    int32_t cursor_position() const { return cursor_position_; }
    // Pixel offset of the cursor line from the inner left edge.
    int32_t cursor_x() const { return cursor_x_; }
    // The tick after which the cursor next toggles.
    int32_t cursor_switch_tick() const { return cursor_switch_tick_; }

    // Each marks the box changed (except set_unicode_enabled, which changes
    // nothing shown); none resizes it.
    void set_text(std::string text);
    // The cursor blinks only while the box has the focus; losing it leaves
    // the cursor as it is.
    void set_has_focus(bool b);
    void set_cursor_position(int32_t position);
    void set_cursor_x(int32_t x);
    void set_unicode_enabled(bool b) { is_unicode_enabled_ = b; }

    // The blink: with the focus, once the clock is past cursor_switch_tick,
    // the cursor toggles and the next switch is 300 ms later. Child widgets
    // are not updated.
    void update() override;

private:
    std::string text_;
    bool is_unicode_enabled_ = false;
    bool is_cursor_visible_ = false;
    bool has_focus_ = false;
    int32_t cursor_position_ = 0;
    int32_t cursor_x_ = 0;
    int32_t cursor_switch_tick_ = 0;
};

class GX_TEXTAREA : public GX_TEXTBOX {
public:
    GX_TEXTAREA() = default;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;
};
