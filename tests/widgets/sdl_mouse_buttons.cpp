#include "tests/widgets/sdl_mouse_buttons.h"

#include <dlfcn.h>

#include "engine/platform/c/gx_event_queue.h"

namespace {
uint8_t& counted() {
    static uint8_t held = 0;
    return held;
}
}  // namespace

namespace gx_widget_test {

void post_mouse_event(SDL_Event e) {
    if (e.type == SDL_MOUSEBUTTONDOWN) counted() |= static_cast<uint8_t>(SDL_BUTTON(e.button.button));
    if (e.type == SDL_MOUSEBUTTONUP) counted() &= static_cast<uint8_t>(~SDL_BUTTON(e.button.button));
    gx_eq_push(&e);
}

void set_sdl_mouse_buttons(uint8_t held) { counted() = held; }

uint32_t sdl_held_buttons() {
    return SDL_GetMouseState(nullptr, nullptr) & ~uint32_t{SDL_BUTTON(SDL_BUTTON_WHEELUP) | SDL_BUTTON(SDL_BUTTON_WHEELDOWN)};
}

}  // namespace gx_widget_test

// Takes the place of SDL's own for the whole test program: SDL's answer
// (the pointer's position, and no button on the dummy driver) with the
// counted buttons added.
extern "C" Uint8 SDL_GetMouseState(int* x, int* y) {
    using get_state = Uint8 (*)(int*, int*);
    static const auto sdl = reinterpret_cast<get_state>(dlsym(RTLD_NEXT, "SDL_GetMouseState"));
    const Uint8 own = sdl != nullptr ? sdl(x, y) : 0;
    return own | counted();
}
