// gx_text_box.h: GX_TEXTBOX, a widget that shows one line of text the user
// edits with the keyboard, with a text cursor that blinks while the box
// holds the input focus, and GX_TEXTAREA, a text box whose text is shown
// over several lines (broken at line breaks, wrapped by words), without a
// cursor and without input.
//
// Focus. A text box is keyboard sensitive and takes the scene's keyboard
// focus like every keyboard-sensitive widget: a press on it requests the
// focus, which the scene hands over after the press (the old holder hears
// focus_lost first). A left press also puts the cursor at the character
// boundary nearest to the pointer. Receiving the focus sets has_focus; the
// blink starts with the next update. Losing it clears has_focus and hides
// the cursor.
//
// Keys. Only key presses count (a held key repeats them), and only the
// focus holder gets them:
//   - Return (or the keypad's Enter) queues return_pressed_event and changes
//     nothing;
//   - Backspace and Delete remove the character before or after the cursor;
//     Left, Right, Home and End move the cursor; nothing goes past either
//     end;
//   - any other key types the character it gives, inserted at the cursor.
//     With is_unicode_enabled (off at creation) that is the key's Unicode
//     value, which SDL fills in while its Unicode translation is on
//     (GX_KEYBOARD::enable_unicode), when it is a printable character of
//     the 8-bit text (32 to 126, 160 to 255). Without it, the printable
//     ASCII key symbols (32 to 126) and the keypad's digits and point type
//     themselves, with Shift giving
//     capitals and the shifted signs of a US keyboard and Caps Lock turning
//     letters to capitals; nothing is typed while Control or Alt is held.
//     Every other key and character is ignored.
// A key that edits or moves the cursor shows the cursor at once and starts
// the blink over, so the user sees where the text goes.
//
// Notices. Every change of text, by a key or by set_text, queues one
// text_changed_event on the shared component event queue; something that
// leaves the text as it was queues nothing. Like the other widgets'
// notices, both channels publish at the scene's next flush.
//
// The box follows its cursor. A text wider than the inside of the box is
// scrolled to the left by text_offset pixels so that the cursor always
// stands inside the border: moving the cursor past either edge scrolls just
// far enough, and no blank is scrolled in on the right while the text could
// fill it; a text that fits is not scrolled. The text is drawn from the
// inner left edge minus text_offset and clipped to the inside. cursor_x is
// where the cursor line stands from the inner left edge: the width, in the
// box's font, of the text before the cursor, minus text_offset; both follow
// every change of text, cursor, font and size. A click puts the cursor at
// the boundary nearest to the pointer in the text as shown.
//
// The text area shows its text only: it stays keyboard insensitive (a press
// on it takes the keyboard focus away from a text box, as a press on any
// insensitive widget does) and makes none of the subscriptions above; set_text
// works as for the text box. Its look draws no cursor, so typing into it
// would go where nobody sees.
//
// The blink reads the shared clock (gx_time()) in update, once per frame. A
// box keeps its own copy of the text and owns its channels; its look comes
// from the theme's text box or text area delegate. Made with
// gx_make_with_size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/gx_event_channel.h"
#include "engine/widgets/gx_widget.h"

class GX_TEXTBOX : public GX_WIDGET {
public:
    GX_TEXTBOX() = default;

    // The widget steps, keyboard sensitive, then the focus, key and press
    // subscriptions of editing.
    void make_widget() override;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    // No arguments; queued, published at the scene's flush.
    GX_EVENT_CHANNEL<> text_changed_event;
    GX_EVENT_CHANNEL<> return_pressed_event;

    const std::string& text() const { return text_; }
    bool is_unicode_enabled() const { return is_unicode_enabled_; }
    bool is_cursor_visible() const { return is_cursor_visible_; }
    bool has_focus() const { return has_focus_; }
    // 0 (before the first character) to the length of the text.
    int32_t cursor_position() const { return cursor_position_; }
    // Pixel offset of the cursor line from the inner left edge.
    int32_t cursor_x() const { return cursor_x_; }
    // How far a long text is scrolled to the left, in pixels (0 while the
    // text fits).
    int32_t text_offset() const { return text_offset_; }
    // The tick after which the cursor next toggles.
    int32_t cursor_switch_tick() const { return cursor_switch_tick_; }

    // Each marks the box changed (except set_unicode_enabled, which changes
    // nothing shown); none resizes it.
    // The cursor goes to the end; text_changed_event is queued when the text
    // differs from the old one.
    void set_text(std::string text);
    // Only the flag: the cursor blinks only while it is set; clearing it
    // leaves the cursor as it is. The keyboard focus sets and clears it
    // through its notices.
    void set_has_focus(bool b);
    // Kept between 0 and the length of the text; cursor_x follows.
    void set_cursor_position(int32_t position);
    // Places the cursor line by hand, until the next change of text, cursor
    // or font measures it again.
    void set_cursor_x(int32_t x);
    void set_unicode_enabled(bool b) { is_unicode_enabled_ = b; }
    // The widget's set_font, then cursor_x in the new font.
    void set_font(std::shared_ptr<GX_FONT> font) override;
    // A new border or size: the cursor back inside at once.
    void inside_changed() override { follow_cursor(); }

    // The widget's version; a box that loses the keyboard focus by it (its
    // channels are silent now) clears has_focus and the cursor itself.
    void disable() override;

    // The blink: with the focus, once the clock is past cursor_switch_tick,
    // the cursor toggles and the next switch is 300 ms later. Child widgets
    // are not updated.
    void update() override;

private:
    void handle_key(const GX_KEYBOARD_EVENT& event);
    // A left press at x (relative to the box).
    void place_cursor_at(int32_t x);
    void handle_focus_received();
    void handle_focus_lost();
    // The cursor at position, kept within the text, and cursor_x measured.
    void move_cursor(int32_t position);
    // text_offset and cursor_x for the cursor's place, the text and the
    // inner width.
    void follow_cursor();
    void insert_character(char c);
    // Removes the character at position (0-based).
    void erase_character(int32_t position);
    // With the focus: cursor shown now, next toggle a full interval later.
    void restart_blink();
    // The width of the text before the position, in the box's font.
    int32_t width_before(int32_t position) const;
    // The first position whose width_before reaches the width; one past
    // the end when none does.
    int32_t first_position_at_least(int64_t width) const;

    std::string text_;
    bool is_unicode_enabled_ = false;
    bool is_cursor_visible_ = false;
    bool has_focus_ = false;
    int32_t cursor_position_ = 0;
    int32_t cursor_x_ = 0;
    int32_t text_offset_ = 0;
    int32_t cursor_switch_tick_ = 0;
};

class GX_TEXTAREA : public GX_TEXTBOX {
public:
    GX_TEXTAREA() = default;
    // Only the widget steps: no keyboard sensitivity, no editing.
    void make_widget() override;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;
};
