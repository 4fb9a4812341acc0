/*
 * Tests the engine's wrappers around SDL event records. Each test builds an SDL_Event by hand,
 * wraps it in a keyboard, mouse or joystick event class, and checks the accessors, predicates and
 * text forms against fixed expectations. key_record fills only the fields a keyboard event reads,
 * and the case tables run one fresh wrapper per row. The mouse test also checks how the
 * proportional position vector is held: it is shared, and set_position rewrites it in place.
 */
#include "engine/platform/gx_event.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/sdl_session.h"
#include "engine/base/gx_vector_2d.h"

namespace {

// Starts from a zeroed record, so scancode, unicode and state are zero and only type, symbol and
// modifier bits differ between cases. mod is an int so OR-ed KMOD flags can be passed; it is cast
// to SDLMod only when stored.
SDL_Event key_record(Uint8 type, SDLKey sym, int mod) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    return e;
}

// The expected strings give the layout: two spaces after the class name, then "up" or "down". Each
// held modifier appears in brackets before the key name, joined by " + ". Lock states follow the
// name as parenthesised suffixes with their spaces, as in "z (CAPS_LOCK)  (NUM_LOCK) ". Symbol 400
// lies outside SDL's key enum and prints "unknown key".
TEST(KeyboardEvent, TextFormListsModifiersInFixedOrder) {
    gx_test::sdl_session sdl;  // SDL's key names
    const struct {
        Uint8 type;
        SDLKey sym;
        int mod;
        const char* expected;
    } cases[] = {
        {SDL_KEYUP, SDLK_a, 0, "GX_KEYBOARD_EVENT  up: a"},
        {SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, "GX_KEYBOARD_EVENT  down: [SHIFT_LEFT] + a"},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL | KMOD_RCTRL, "GX_KEYBOARD_EVENT  down: [CONTROL_LEFT] + [CONTROL_RIGHT] + return"},
        // Shift is held in the lowest bits but written after control and alt.
        {SDL_KEYDOWN, SDLK_UP, KMOD_RSHIFT | KMOD_LALT | KMOD_RALT | KMOD_RCTRL,
         "GX_KEYBOARD_EVENT  down: [CONTROL_RIGHT] + [ALT_LEFT] + [ALT_RIGHT] + [SHIFT_RIGHT] + up"},
        {SDL_KEYUP, SDLK_z, KMOD_CAPS | KMOD_NUM, "GX_KEYBOARD_EVENT  up: z (CAPS_LOCK)  (NUM_LOCK) "},
        {SDL_KEYUP, static_cast<SDLKey>(400), 0, "GX_KEYBOARD_EVENT  up: unknown key"},
    };
    // out() is compared as an exact string, so every space and separator in the table matters.
    for (const auto& c : cases) {
        GX_KEYBOARD_EVENT event(key_record(c.type, c.sym, c.mod));
        EXPECT_EQ(event.out(), c.expected);
    }
}

// Type 2 is SDL_KEYDOWN's value and key 27 is SDLK_ESCAPE. has_modifier(mask) holds only when
// every bit of the mask is set. So 0 passes, and KMOD_SHIFT fails because it also asks for the
// right-shift bit.
TEST(KeyboardEvent, ReadsKeyModifiersAndPredicates) {
    GX_KEYBOARD_EVENT event(key_record(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LSHIFT | KMOD_NUM));
    EXPECT_EQ(event.type(), 2);
    EXPECT_TRUE(event.is_key_down());
    EXPECT_FALSE(event.is_key_up());
    EXPECT_EQ(event.key(), 27);
    EXPECT_EQ(event.modifiers(), KMOD_LSHIFT | KMOD_NUM);
    EXPECT_TRUE(event.has_modifier(0));
    EXPECT_TRUE(event.has_modifier(KMOD_LSHIFT | KMOD_NUM));
    EXPECT_FALSE(event.has_modifier(KMOD_SHIFT));  // only one of the two bits
    EXPECT_TRUE(event.is_shift_left_pressed());
    EXPECT_TRUE(event.is_num_lock_on());
    EXPECT_FALSE(event.is_shift_right_pressed());
    EXPECT_FALSE(event.is_caps_lock_on());
    // caught starts false and only set_caught changes it; the event loop tests show subscribers
    // sharing this flag.
    EXPECT_FALSE(event.caught());
    event.set_caught(true);
    EXPECT_TRUE(event.caught());

    // Symbols and modifiers outside SDL's enums (any bytes an application
    // may post) are read as they are and never index SDL's name table.
    for (int32_t symbol : {-5, 323, 100000}) {
        // The raw bytes are copied in rather than assigned, so no enum conversion touches them.
        // The modifier word of -1 sets every bit and must read back as -1.
        SDL_Event odd = key_record(SDL_KEYDOWN, SDLK_UNKNOWN, 0);
        std::memcpy(&odd.key.keysym.sym, &symbol, sizeof symbol);
        const int32_t all_bits = -1;
        std::memcpy(&odd.key.keysym.mod, &all_bits, sizeof all_bits);
        GX_KEYBOARD_EVENT event(odd);
        EXPECT_EQ(event.key(), symbol);
        EXPECT_EQ(event.modifiers(), -1);
        EXPECT_EQ(event.key_name(), "unknown key");
    }
}

// 65535 is the largest unsigned 16-bit coordinate and must come back unchanged rather than as -1.
// The proportional position starts as the raw coordinates turned into doubles.
TEST(MouseEvent, PositionStartsRawAndCanBeRewritten) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = 3;
    e.button.x = 300;
    e.button.y = 65535;  // unsigned 16 bits
    GX_MOUSEBUTTON_EVENT event(e);
    EXPECT_EQ(event.x(), 300);
    EXPECT_EQ(event.y(), 65535);
    EXPECT_EQ(event.proportional_position()->x(), 300.0);
    EXPECT_EQ(event.proportional_position()->y(), 65535.0);

    // The shared_ptr is kept to show that set_position writes into the same vector object. raw_x
    // and raw_y still give the record's original 300 and 65535.
    const auto vector = event.proportional_position();
    event.set_position(10, 20);
    EXPECT_EQ(event.x(), 10);
    EXPECT_EQ(event.y(), 20);
    EXPECT_EQ(event.proportional_position(), vector);  // the same vector, changed in place
    EXPECT_EQ(vector->x(), 10.0);
    EXPECT_EQ(vector->y(), 20.0);
    EXPECT_EQ(event.raw_x(), 300);
    EXPECT_EQ(event.raw_y(), 65535);

    // A caller-supplied vector is stored as the pointer itself, so the next set_position
    // overwrites it: x goes from 0.25 to 1.0.
    auto mine = gx_new_vector_2d(0.25, 0.5);
    event.set_proportional_position(mine);
    EXPECT_EQ(event.proportional_position(), mine);  // held, not copied
    event.set_position(1, 2);
    EXPECT_EQ(mine->x(), 1.0);
}

// Buttons 4 and 5 are the wheel; 1 to 3 answer false to both predicates. The motion event's type()
// of 4 matches SDL_MOUSEMOTION's value.
TEST(MouseEvent, WheelButtons) {
    for (int button = 1; button <= 5; ++button) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.type = SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(button);
        GX_MOUSEBUTTON_EVENT event(e);
        EXPECT_EQ(event.button(), button);
        EXPECT_EQ(event.is_wheel_up(), button == 4);
        EXPECT_EQ(event.is_wheel_down(), button == 5);
    }
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 7;
    m.motion.y = 9;
    GX_MOUSEMOTION_EVENT motion(m);
    EXPECT_EQ(motion.x(), 7);
    EXPECT_EQ(motion.y(), 9);
    EXPECT_EQ(motion.type(), 4);
}

// The ball text has no space after "by", and type() is the constant 8 even though the record's
// type byte is zero. The button text depends on jbutton.type: "down", "up", or no word for any
// other type. The axis event prints an empty string and reports type 7.
TEST(JoystickEvent, TextForms) {
    SDL_Event ball{};
    ball.jball.ball = 1;
    ball.jball.xrel = 5;
    ball.jball.yrel = -3;
    GX_JOYSTICK_BALL_EVENT ball_event(ball);
    EXPECT_EQ(ball_event.out(), "GX_JOYSTICK_BALL_EVENT moved by5/-3 (Ball #1)");
    EXPECT_EQ(ball_event.type(), 8);  // a constant, the record is not read

    SDL_Event button{};
    button.type = SDL_JOYBUTTONDOWN;
    button.jbutton.type = SDL_JOYBUTTONDOWN;
    button.jbutton.button = 2;
    EXPECT_EQ(GX_JOYSTICK_BUTTON_EVENT(button).out(), "GX_JOYSTICK_BUTTON_EVENT button down (Button #2)");
    button.jbutton.type = SDL_JOYBUTTONUP;
    EXPECT_EQ(GX_JOYSTICK_BUTTON_EVENT(button).out(), "GX_JOYSTICK_BUTTON_EVENT button up (Button #2)");
    button.jbutton.type = 0;
    EXPECT_EQ(GX_JOYSTICK_BUTTON_EVENT(button).out(), "GX_JOYSTICK_BUTTON_EVENT (Button #2)");

    SDL_Event axis{};
    GX_JOYSTICK_AXIS_EVENT axis_event(axis);
    EXPECT_EQ(axis_event.type(), 7);
    EXPECT_EQ(axis_event.out(), "");
}

// Hat values are bit sets from SDL: up 1, right 2, down 4, left 8, and diagonals are their sums. 5
// is up and down together, matches no named direction, and prints nothing between the name and the
// hat number.
TEST(JoystickEvent, HatDirectionsMatchExactly) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, " centered"}, {1, " up"},       {2, " right"},   {3, " rightup"}, {4, " down"},
        {6, " rightdown"}, {8, " left"},    {9, " leftup"},  {12, " leftdown"},
        {5, ""},  // up and down at once: no direction
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.jhat.hat = 3;
        e.jhat.value = static_cast<Uint8>(c.value);
        GX_JOYSTICK_HAT_EVENT event(e);
        EXPECT_EQ(event.type(), 9);
        EXPECT_EQ(event.value(), c.value);
        EXPECT_EQ(event.out(), std::string("GX_JOYSTICK_HAT_EVENT") + c.text + " (Hat #3)");
        // The predicates and values arrays line up index by index. For each row exactly one
        // predicate is true, and none is true for 5.
        const bool predicates[] = {event.is_centered(), event.is_up(),   event.is_right(),
                                   event.is_right_up(), event.is_down(), event.is_right_down(),
                                   event.is_left(),     event.is_left_up(), event.is_left_down()};
        const int values[] = {0, 1, 2, 3, 4, 6, 8, 9, 12};
        for (int i = 0; i < 9; ++i) EXPECT_EQ(predicates[i], values[i] == c.value) << c.value << " vs " << values[i];
    }
    // Built from a bare value: 9 is left (8) plus up (1).
    GX_JOYSTICK_HAT plain(9);
    EXPECT_TRUE(plain.is_left_up());
}

}  // namespace
