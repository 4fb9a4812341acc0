#include "engine/widgets/gx_text_box.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/gx_support.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_font.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_theme.h"

namespace {
constexpr int32_t blink_interval = 300;

// The printable characters of the 8-bit (Latin-1) text; the control codes
// 0 to 31 and 127 to 159 are not.
bool is_printable(uint32_t c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

// The sign that Shift gives on a US keyboard, or 0 for a key without one.
char us_shifted(char c) {
    static constexpr char plain[] = "`1234567890-=[]\\;',./";
    static constexpr char shifted[] = "~!@#$%^&*()_+{}|:\"<>?";
    const char* at = std::strchr(plain, c);
    return at == nullptr ? 0 : shifted[at - plain];
}

// The character a key press types, or 0 when it types none.
char typed_character(const GX_KEYBOARD_EVENT& event, bool unicode) {
    if (unicode) {
        const uint32_t u = event.sdl_keyboard_symbol_struct().unicode;
        return is_printable(u) ? static_cast<char>(static_cast<unsigned char>(u)) : 0;
    }
    const int32_t mods = event.modifiers();
    constexpr int32_t control = GX_KEYBOARD_EVENT::control_left | GX_KEYBOARD_EVENT::control_right;
    constexpr int32_t alt = GX_KEYBOARD_EVENT::alt_left | GX_KEYBOARD_EVENT::alt_right;
    constexpr int32_t shift = GX_KEYBOARD_EVENT::shift_left | GX_KEYBOARD_EVENT::shift_right;
    if ((mods & (control | alt)) != 0) return 0;
    const int32_t key = event.key();
    if (key >= SDLK_KP0 && key <= SDLK_KP9) return static_cast<char>('0' + (key - SDLK_KP0));
    if (key == SDLK_KP_PERIOD) return '.';
    if (key < 32 || key > 126) return 0;
    const char c = static_cast<char>(key);
    const bool shifted = (mods & shift) != 0;
    if (c >= 'a' && c <= 'z') {
        const bool capital = shifted != event.is_caps_lock_on();
        return capital ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (!shifted) return c;
    const char sign = us_shifted(c);
    return sign != 0 ? sign : c;
}
}  // namespace

// --- text box --------------------------------------------------------------------------

void GX_TEXTBOX::make_widget() {
    GX_WIDGET::make_widget();
    set_keyboard_sensitive(true);
    // The channels belong to the box, so the callbacks go with it.
    focus_received_event.subscribe([this] { handle_focus_received(); });
    focus_lost_event.subscribe([this] { handle_focus_lost(); });
    key_down_event.subscribe([this](const std::shared_ptr<GX_KEYBOARD_EVENT>& event) { handle_key(*event); });
    gx_subscribe_leading(mouse_button_down_event, [this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
        if (event->button() == SDL_BUTTON_LEFT) place_cursor_at(event->x());
    });
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_TEXTBOX::default_delegate() {
    return theme_delegates().textbox_delegate_factory(*this);
}

void GX_TEXTBOX::set_text(std::string text) {
    const bool differs = text != text_;
    text_ = std::move(text);
    move_cursor(static_cast<int32_t>(text_.size()));
    set_changed();
    if (differs) component_event_queue().add(*this, text_changed_event);
}

void GX_TEXTBOX::set_has_focus(bool b) {
    has_focus_ = b;
    set_changed();
}

void GX_TEXTBOX::set_cursor_position(int32_t position) {
    move_cursor(position);
    set_changed();
}

void GX_TEXTBOX::set_cursor_x(int32_t x) {
    cursor_x_ = x;
    set_changed();
}

void GX_TEXTBOX::set_font(std::shared_ptr<GX_FONT> font) {
    GX_WIDGET::set_font(std::move(font));
    follow_cursor();
}

void GX_TEXTBOX::disable() {
    GX_WIDGET::disable();
    // Its focus_lost, queued by the withdrawal, reaches a suspended channel.
    if (has_focus_ && keyboard_focus().current_focus() != this) handle_focus_lost();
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

void GX_TEXTBOX::handle_key(const GX_KEYBOARD_EVENT& event) {
    const int32_t end = static_cast<int32_t>(text_.size());
    switch (event.key()) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            component_event_queue().add(*this, return_pressed_event);
            return;
        case SDLK_BACKSPACE:
            if (cursor_position_ > 0) {
                move_cursor(cursor_position_ - 1);
                erase_character(cursor_position_);
            }
            break;
        case SDLK_DELETE:
            if (cursor_position_ < end) erase_character(cursor_position_);
            break;
        case SDLK_LEFT:
            move_cursor(cursor_position_ - 1);
            break;
        case SDLK_RIGHT:
            move_cursor(cursor_position_ + 1);
            break;
        case SDLK_HOME:
            move_cursor(0);
            break;
        case SDLK_END:
            move_cursor(end);
            break;
        default: {
            const char c = typed_character(event, is_unicode_enabled_);
            if (c == 0) return;
            insert_character(c);
            break;
        }
    }
    restart_blink();
    set_changed();
}

void GX_TEXTBOX::place_cursor_at(int32_t x) {
    // In the text's own coordinates: what is shown is scrolled by text_offset.
    const int64_t target = int64_t{x} - border()->left() + text_offset_;
    const int32_t end = static_cast<int32_t>(text_.size());
    // Widths grow with the position, so the nearest boundary is the first
    // one that reaches the pointer or the last one before it, found by
    // halving (a long text is measured a few dozen times, not once per
    // character). On a tie the left boundary wins, and of boundaries at the
    // same place the first.
    const int32_t reaching = first_position_at_least(target);
    int32_t best = reaching;
    if (reaching > 0) {
        const int32_t before = first_position_at_least(width_before(reaching - 1));
        if (reaching > end || target - width_before(before) <= int64_t{width_before(reaching)} - target) {
            best = before;
        }
    }
    move_cursor(best);
    restart_blink();
    set_changed();
}

void GX_TEXTBOX::handle_focus_received() { set_has_focus(true); }

void GX_TEXTBOX::handle_focus_lost() {
    has_focus_ = false;
    is_cursor_visible_ = false;
    // The next focus starts the blink with its first update.
    cursor_switch_tick_ = gx_time().ticks();
    set_changed();
}

void GX_TEXTBOX::move_cursor(int32_t position) {
    const int32_t end = static_cast<int32_t>(text_.size());
    cursor_position_ = position < 0 ? 0 : (position > end ? end : position);
    follow_cursor();
}

void GX_TEXTBOX::follow_cursor() {
    const int64_t at = width_before(cursor_position_);
    // The last column of the inside on which the cursor line can stand.
    const int64_t last = std::max<int64_t>(int64_t{inner_width()} - 1, 0);
    const int64_t full = width_before(static_cast<int32_t>(text_.size()));
    // No blank scrolled in on the right while the text could fill it, so a
    // text that fits is never scrolled; then the cursor inside.
    int64_t offset = std::clamp<int64_t>(text_offset_, 0, std::max<int64_t>(full - last, 0));
    if (at - offset > last) offset = at - last;
    if (at < offset) offset = at;
    if (offset != text_offset_) set_changed();
    text_offset_ = static_cast<int32_t>(offset);
    cursor_x_ = static_cast<int32_t>(at - offset);
}

void GX_TEXTBOX::insert_character(char c) {
    text_.insert(static_cast<std::size_t>(cursor_position_), 1, c);
    move_cursor(cursor_position_ + 1);
    component_event_queue().add(*this, text_changed_event);
}

void GX_TEXTBOX::erase_character(int32_t position) {
    text_.erase(static_cast<std::size_t>(position), 1);
    move_cursor(cursor_position_);
    component_event_queue().add(*this, text_changed_event);
}

void GX_TEXTBOX::restart_blink() {
    if (!has_focus_) return;
    is_cursor_visible_ = true;
    cursor_switch_tick_ = gx_ticks_add(gx_time().ticks(), blink_interval);
}

int32_t GX_TEXTBOX::width_before(int32_t position) const {
    if (position <= 0 || !font()) return 0;
    return font()->string_width(text_.substr(0, static_cast<std::size_t>(position)));
}

int32_t GX_TEXTBOX::first_position_at_least(int64_t width) const {
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(text_.size()) + 1;  // past the end: no boundary reaches it
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (width_before(middle) >= width) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// --- text area -------------------------------------------------------------------------

void GX_TEXTAREA::make_widget() { GX_WIDGET::make_widget(); }

std::shared_ptr<GX_WIDGET_DELEGATE> GX_TEXTAREA::default_delegate() {
    return theme_delegates().textarea_delegate_factory(*this);
}
