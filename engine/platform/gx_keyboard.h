// gx_keyboard.h: GX_KEYBOARD, the state of the keys, and key repeat.
//
// keyboard_state() is a view of SDL's own key state array (one byte per SDL
// key symbol, 1 while the key is down); SDL owns and updates it while it
// processes events, so the view is never stale and never copied.
#pragma once

#include <cstdint>
#include <span>

class GX_KEYBOARD {
public:
    // Number of SDL 1.2 key symbols (SDLK_LAST).
    static constexpr int32_t key_count = 323;

    GX_KEYBOARD();  // make

    std::span<const uint8_t> keyboard_state() const { return keyboard_state_; }

    // Switches Unicode translation of key events on; warning unicode_enable_failed when SDL
    // still reports it off afterwards.
    void enable_unicode();

private:
    std::span<const uint8_t> keyboard_state_;
};

// Plain wrapper of SDL_EnableKeyRepeat (delay and interval in milliseconds;
// 0 delay switches repeating off); returns SDL's result.
int gx_enable_key_repeat(int32_t delay, int32_t interval);
