/*
 * Wraps an SDL cursor, freeing it in the destructor only when owned and not null.
 */
#include "engine/platform/gx_cursor.h"

GX_CURSOR::GX_CURSOR(SDL_Cursor* sdl_cursor, bool is_freeing_on_dispose)
    : sdl_cursor_(sdl_cursor), is_freeing_on_dispose_(is_freeing_on_dispose) {}

GX_CURSOR::~GX_CURSOR() {
    if (is_freeing_on_dispose_ && sdl_cursor_ != nullptr) {
        SDL_FreeCursor(sdl_cursor_);
    }
}
