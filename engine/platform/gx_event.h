// gx_event.h: GX_EVENT and its family, typed wrappers of one SDL 1.2 event.
//
// The event loop makes one object per SDL event it takes and publishes it, as
// a shared_ptr, on the channel of its kind; every subscriber gets the same
// object. Each object keeps its own copy of the SDL record, so its data stay
// valid for as long as a receiver keeps it. The state an event owns besides
// the record is `caught` (set by a receiver that consumed the event) and, for
// mouse events, the reported position and the proportional position vector,
// which is shared: set_proportional_position takes the caller's vector.
//
// Index: GX_EVENT, GX_QUIT_EVENT, GX_ACTIVE_EVENT, GX_RESIZE_EVENT,
// GX_WINDOWMANAGER_EVENT, GX_USER_EVENT, GX_EXPOSE_EVENT, GX_KEYBOARD_EVENT,
// GX_MOUSE_EVENT (GX_MOUSEMOTION_EVENT, GX_MOUSEBUTTON_EVENT), the joystick
// events, GX_JOYSTICK_HAT.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

class GX_VECTOR_2D;

class GX_EVENT {
public:
    explicit GX_EVENT(const SDL_Event& record) : sdl_event_(record) {}
    virtual ~GX_EVENT() = default;
    GX_EVENT(const GX_EVENT&) = delete;
    GX_EVENT& operator=(const GX_EVENT&) = delete;

    const SDL_Event& sdl_event() const { return sdl_event_; }
    // The SDL event type (the record's first byte, unsigned).
    virtual int32_t type() const { return sdl_event_.type; }

    bool caught() const { return caught_; }
    void set_caught(bool value) { caught_ = value; }

private:
    SDL_Event sdl_event_;
    bool caught_ = false;
};

class GX_QUIT_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;
};

class GX_ACTIVE_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;
    const SDL_ActiveEvent& sdl_active_event_struct() const { return sdl_event().active; }
};

class GX_RESIZE_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;
    const SDL_ResizeEvent& sdl_resize_event_struct() const { return sdl_event().resize; }
};

class GX_WINDOWMANAGER_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;
    const SDL_SysWMEvent& sdl_windowmanager_event_struct() const { return sdl_event().syswm; }
};

class GX_USER_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;
    const SDL_UserEvent& sdl_user_event_struct() const { return sdl_event().user; }
};

class GX_EXPOSE_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;
    const SDL_ExposeEvent& sdl_expose_event_struct() const { return sdl_event().expose; }
};

class GX_KEYBOARD_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;

    // SDL modifier bits.
    static constexpr int32_t shift_left = KMOD_LSHIFT;
    static constexpr int32_t shift_right = KMOD_RSHIFT;
    static constexpr int32_t control_left = KMOD_LCTRL;
    static constexpr int32_t control_right = KMOD_RCTRL;
    static constexpr int32_t alt_left = KMOD_LALT;
    static constexpr int32_t alt_right = KMOD_RALT;
    static constexpr int32_t num_lock = KMOD_NUM;
    static constexpr int32_t caps_lock = KMOD_CAPS;

    const SDL_KeyboardEvent& sdl_keyboard_event_struct() const { return sdl_event().key; }
    const SDL_keysym& sdl_keyboard_symbol_struct() const { return sdl_event().key.keysym; }

    int32_t type() const override { return sdl_event().key.type; }
    // Read as plain integers: a record may hold values outside SDL's enums.
    int32_t key() const;
    int32_t modifiers() const;

    bool is_key_down() const { return type() == SDL_KEYDOWN; }
    bool is_key_up() const { return type() == SDL_KEYUP; }
    // True when every bit of the mask is held (so mask 0 is always True).
    bool has_modifier(int32_t mask) const { return (modifiers() & mask) == mask; }
    bool is_shift_left_pressed() const { return has_modifier(shift_left); }
    bool is_shift_right_pressed() const { return has_modifier(shift_right); }
    bool is_control_left_pressed() const { return has_modifier(control_left); }
    bool is_control_right_pressed() const { return has_modifier(control_right); }
    bool is_alt_left_pressed() const { return has_modifier(alt_left); }
    bool is_alt_right_pressed() const { return has_modifier(alt_right); }
    bool is_num_lock_on() const { return has_modifier(num_lock); }
    bool is_caps_lock_on() const { return has_modifier(caps_lock); }

    // SDL's name of the key ("" when SDL gives none).
    std::string key_name() const;
    // "GX_KEYBOARD_EVENT  down: [SHIFT_LEFT] + a" and the like.
    std::string out() const;
};

// A mouse event reports a position (x, y), the raw screen position at first,
// which receivers may rewrite to their own coordinates, and the same position
// as a shared vector of doubles.
class GX_MOUSE_EVENT : public GX_EVENT {
public:
    virtual int32_t raw_x() const = 0;
    virtual int32_t raw_y() const = 0;

    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    const std::shared_ptr<GX_VECTOR_2D>& proportional_position() const { return proportional_position_; }

    // Sets x and y and changes the existing proportional position vector in place.
    void set_position(int32_t x, int32_t y);
    // Takes the given vector itself (not a copy) as the proportional position;
    // a null one is refused (error should_never_happen): receivers read it.
    void set_proportional_position(std::shared_ptr<GX_VECTOR_2D> position);

protected:
    GX_MOUSE_EVENT(const SDL_Event& record, int32_t raw_x, int32_t raw_y);

private:
    std::shared_ptr<GX_VECTOR_2D> proportional_position_;
    int32_t x_;
    int32_t y_;
};

class GX_MOUSEMOTION_EVENT : public GX_MOUSE_EVENT {
public:
    explicit GX_MOUSEMOTION_EVENT(const SDL_Event& record)
        : GX_MOUSE_EVENT(record, record.motion.x, record.motion.y) {}
    const SDL_MouseMotionEvent& sdl_mousemotion_event_struct() const { return sdl_event().motion; }
    int32_t raw_x() const override { return sdl_event().motion.x; }
    int32_t raw_y() const override { return sdl_event().motion.y; }
};

class GX_MOUSEBUTTON_EVENT : public GX_MOUSE_EVENT {
public:
    static constexpr int32_t button_left = 1;
    static constexpr int32_t button_middle = 2;
    static constexpr int32_t button_right = 3;
    static constexpr int32_t button_wheel_up = 4;
    static constexpr int32_t button_wheel_down = 5;

    explicit GX_MOUSEBUTTON_EVENT(const SDL_Event& record)
        : GX_MOUSE_EVENT(record, record.button.x, record.button.y) {}
    const SDL_MouseButtonEvent& sdl_mousebutton_event_struct() const { return sdl_event().button; }
    int32_t type() const override { return sdl_event().button.type; }
    int32_t raw_x() const override { return sdl_event().button.x; }
    int32_t raw_y() const override { return sdl_event().button.y; }
    int32_t button() const { return sdl_event().button.button; }
    bool is_wheel_up() const { return button() == button_wheel_up; }
    bool is_wheel_down() const { return button() == button_wheel_down; }
};

class GX_JOYSTICK_AXIS_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;
    const SDL_JoyAxisEvent& sdl_joystick_axis_event_struct() const { return sdl_event().jaxis; }
    int32_t type() const override { return SDL_JOYAXISMOTION; }
    // An axis event has no text form.
    std::string out() const { return ""; }
};

class GX_JOYSTICK_BALL_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;
    const SDL_JoyBallEvent& sdl_joystick_ball_event_struct() const { return sdl_event().jball; }
    int32_t type() const override { return SDL_JOYBALLMOTION; }
    int32_t ball() const { return sdl_event().jball.ball; }
    int32_t x_relative() const { return sdl_event().jball.xrel; }
    int32_t y_relative() const { return sdl_event().jball.yrel; }
    // "GX_JOYSTICK_BALL_EVENT moved by5/-3 (Ball #1)"
    std::string out() const;
};

class GX_JOYSTICK_BUTTON_EVENT : public GX_EVENT {
public:
    using GX_EVENT::GX_EVENT;
    const SDL_JoyButtonEvent& sdl_joystick_button_event_struct() const { return sdl_event().jbutton; }
    int32_t type() const override { return sdl_event().jbutton.type; }
    int32_t button() const { return sdl_event().jbutton.button; }
    bool is_button_down() const { return type() == SDL_JOYBUTTONDOWN; }
    bool is_button_up() const { return type() == SDL_JOYBUTTONUP; }
    // "GX_JOYSTICK_BUTTON_EVENT button down (Button #2)"
    std::string out() const;
};

// A joystick hat position and its nine named directions.
class GX_JOYSTICK_HAT {
public:
    explicit GX_JOYSTICK_HAT(int32_t value = 0) : internal_value_(value) {}
    virtual ~GX_JOYSTICK_HAT() = default;

    virtual int32_t value() const { return internal_value_; }
    bool is_centered() const { return value() == SDL_HAT_CENTERED; }
    bool is_up() const { return value() == SDL_HAT_UP; }
    bool is_right() const { return value() == SDL_HAT_RIGHT; }
    bool is_right_up() const { return value() == SDL_HAT_RIGHTUP; }
    bool is_down() const { return value() == SDL_HAT_DOWN; }
    bool is_right_down() const { return value() == SDL_HAT_RIGHTDOWN; }
    bool is_left() const { return value() == SDL_HAT_LEFT; }
    bool is_left_up() const { return value() == SDL_HAT_LEFTUP; }
    bool is_left_down() const { return value() == SDL_HAT_LEFTDOWN; }

private:
    int32_t internal_value_;
};

class GX_JOYSTICK_HAT_EVENT : public GX_EVENT, public GX_JOYSTICK_HAT {
public:
    explicit GX_JOYSTICK_HAT_EVENT(const SDL_Event& record) : GX_EVENT(record) {}
    const SDL_JoyHatEvent& sdl_joystick_hat_event_struct() const { return sdl_event().jhat; }
    int32_t type() const override { return SDL_JOYHATMOTION; }
    int32_t hat() const { return sdl_event().jhat.hat; }
    int32_t value() const override { return sdl_event().jhat.value; }
    // "GX_JOYSTICK_HAT_EVENT rightup (Hat #0)"
    std::string out() const;
};
