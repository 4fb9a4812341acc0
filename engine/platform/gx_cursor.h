// gx_cursor.h: GX_CURSOR, a mouse cursor of SDL.
//
// The object wraps an SDL cursor. Whether it owns it is fixed when it is made:
// with is_freeing_on_dispose the cursor is freed when the object goes away,
// otherwise SDL keeps it (the default cursor of the video mode belongs to SDL).
#pragma once

#include <SDL/SDL.h>

class GX_CURSOR {
public:
    // Wraps an existing SDL cursor.
    GX_CURSOR(SDL_Cursor* sdl_cursor, bool is_freeing_on_dispose);
    ~GX_CURSOR();
    GX_CURSOR(const GX_CURSOR&) = delete;
    GX_CURSOR& operator=(const GX_CURSOR&) = delete;

    SDL_Cursor* sdl_cursor() const { return sdl_cursor_; }
    bool is_freeing_on_dispose() const { return is_freeing_on_dispose_; }

private:
    SDL_Cursor* sdl_cursor_;
    bool is_freeing_on_dispose_;
};
