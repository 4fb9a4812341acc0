// SDL's own count of the held mouse buttons, for tests on the dummy video
// driver, which never reports a button: an event posted with
// post_mouse_event is counted as SDL counts what its driver queues (a press
// sets its button's bit, a release clears it, whatever the bit was) and then
// queued, and SDL_GetMouseState answers with that count. Events pushed
// otherwise are not counted, as with SDL_PushEvent. The fixture of the widget
// tests starts every test with no button held.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>

namespace gx_widget_test {

// Counts the event if it is a mouse button event, then queues it.
void post_mouse_event(SDL_Event e);
// What SDL counts as held from now on: buttons pressed elsewhere.
void set_sdl_mouse_buttons(uint8_t held);
// SDL's count, without the wheel's two buttons (never held).
uint32_t sdl_held_buttons();

}  // namespace gx_widget_test
