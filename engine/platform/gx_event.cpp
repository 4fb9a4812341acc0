/*
 * Builds text forms of keyboard and joystick events and keeps a mouse event's reported position
 * and proportional vector in step. Key and modifier values are copied bytewise from the SDL
 * record, so any integer stored there reads back unchanged; only the name lookup clamps it to
 * SDL's table.
 */
#include "engine/platform/gx_event.h"

#include <cstring>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_vector_2d.h"

// The bytewise copies below read exactly four bytes, so both SDL enum types must be int32_t-sized.
static_assert(sizeof(SDLKey) == sizeof(int32_t) && sizeof(SDLMod) == sizeof(int32_t));

int32_t GX_KEYBOARD_EVENT::key() const {
    int32_t value;
    std::memcpy(&value, &sdl_event().key.keysym.sym, sizeof value);
    return value;
}

int32_t GX_KEYBOARD_EVENT::modifiers() const {
    int32_t value;
    std::memcpy(&value, &sdl_event().key.keysym.mod, sizeof value);
    return value;
}

std::string GX_KEYBOARD_EVENT::key_name() const {
    // SDL indexes its name table with the symbol: keep other values out.
    const int32_t symbol = key() >= 0 && key() < SDLK_LAST ? key() : SDLK_UNKNOWN;
    const char* name = SDL_GetKeyName(static_cast<SDLKey>(symbol));
    // A null name from SDL becomes an empty string, since building a std::string from a null
    // pointer is undefined.
    return name != nullptr ? name : "";
}

std::string GX_KEYBOARD_EVENT::out() const {
    std::string text = "GX_KEYBOARD_EVENT ";
    if (is_key_down()) {
        text += " down: ";
    } else if (is_key_up()) {
        text += " up: ";
    }
    // Each held modifier adds its tag before the key name, so left control with x gives
    // "[CONTROL_LEFT] + x".
    if (is_control_left_pressed()) text += "[CONTROL_LEFT] + ";
    if (is_control_right_pressed()) text += "[CONTROL_RIGHT] + ";
    if (is_alt_left_pressed()) text += "[ALT_LEFT] + ";
    if (is_alt_right_pressed()) text += "[ALT_RIGHT] + ";
    if (is_shift_left_pressed()) text += "[SHIFT_LEFT] + ";
    if (is_shift_right_pressed()) text += "[SHIFT_RIGHT] + ";
    text += key_name();
    // Lock states follow the key name, each framed by spaces, such as " (CAPS_LOCK) ".
    if (is_caps_lock_on()) text += " (CAPS_LOCK) ";
    if (is_num_lock_on()) text += " (NUM_LOCK) ";
    return text;
}

GX_MOUSE_EVENT::GX_MOUSE_EVENT(const SDL_Event& record, int32_t raw_x, int32_t raw_y)
    : GX_EVENT(record), proportional_position_(gx_new_vector_2d(raw_x, raw_y)), x_(raw_x), y_(raw_y) {}

void GX_MOUSE_EVENT::set_position(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
    // Works on the vector the event already holds, not a new one, so other holders of it are
    // affected.
    proportional_position_->make(x, y);
}

void GX_MOUSE_EVENT::set_proportional_position(std::shared_ptr<GX_VECTOR_2D> position) {
    if (!position) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {"GX_MOUSE_EVENT.set_proportional_position: no vector"});
    }
    // Moves the caller's pointer in, so the event and the caller share one vector.
    proportional_position_ = std::move(position);
}

std::string GX_JOYSTICK_BALL_EVENT::out() const {
    return "GX_JOYSTICK_BALL_EVENT moved by" + std::to_string(x_relative()) + "/" + std::to_string(y_relative()) +
           " (Ball #" + std::to_string(ball()) + ")";
}

std::string GX_JOYSTICK_BUTTON_EVENT::out() const {
    std::string text = "GX_JOYSTICK_BUTTON_EVENT";
    // A record that is neither down nor up adds no state word, leaving only the button number.
    if (is_button_down()) {
        text += " button down";
    } else if (is_button_up()) {
        text += " button up";
    }
    return text + " (Button #" + std::to_string(button()) + ")";
}

std::string GX_JOYSTICK_HAT_EVENT::out() const {
    std::string text = "GX_JOYSTICK_HAT_EVENT";
    // The combined directions come first.
    if (is_right_up()) {
        text += " rightup";
    } else if (is_right_down()) {
        text += " rightdown";
    } else if (is_left_up()) {
        text += " leftup";
    } else if (is_left_down()) {
        text += " leftdown";
    } else if (is_centered()) {
        text += " centered";
    } else if (is_up()) {
        text += " up";
    } else if (is_right()) {
        text += " right";
    } else if (is_down()) {
        text += " down";
    } else if (is_left()) {
        // A value matching none of the nine names adds no direction word.
        text += " left";
    }
    return text + " (Hat #" + std::to_string(hat()) + ")";
}
