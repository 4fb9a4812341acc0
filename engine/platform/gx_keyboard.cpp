/*
 * Gives the key state as a view over SDL's own array and passes Unicode translation and key repeat
 * through to SDL.
 */
#include "engine/platform/gx_keyboard.h"

#include <SDL/SDL.h>

#include "engine/base/gx_error_handler.h"

static_assert(SDLK_LAST == GX_KEYBOARD::key_count);

GX_KEYBOARD::GX_KEYBOARD() : keyboard_state_(SDL_GetKeyState(nullptr), key_count) {}

void GX_KEYBOARD::enable_unicode() {
    SDL_EnableUNICODE(1);
    // An argument of -1 only reads the current setting back, so this checks that the switch took
    // hold.
    if (SDL_EnableUNICODE(-1) != 1) {
        error_handler().raise_warning(GX_ERROR_CODES::unicode_enable_failed);
    }
}

int gx_enable_key_repeat(int32_t delay, int32_t interval) { return SDL_EnableKeyRepeat(delay, interval); }
