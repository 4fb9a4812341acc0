/*
 * Tests GX_KEYBOARD, gx_enable_key_repeat and GX_CURSOR against SDL 1.2 itself. Each test changes
 * SDL's state through one side and reads it back through the other, restoring what it changed.
 */
#include "engine/platform/gx_keyboard.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "engine/platform/gx_cursor.h"
#include "engine/base/gx_error_handler.h"

namespace {

TEST(Keyboard, StateIsALiveViewOfSdlsKeyArray) {
    GX_KEYBOARD keyboard;
    // 323 is SDL 1.2's SDLK_LAST and 273 is SDLK_UP, so a write to SDL's array shows at once
    // through keyboard_state().
    ASSERT_EQ(keyboard.keyboard_state().size(), 323u);
    Uint8* sdl_keys = SDL_GetKeyState(nullptr);
    const Uint8 saved = sdl_keys[SDLK_UP];
    sdl_keys[SDLK_UP] = 1;
    EXPECT_EQ(keyboard.keyboard_state()[273], 1);
    sdl_keys[SDLK_UP] = 0;
    EXPECT_EQ(keyboard.keyboard_state()[273], 0);
    sdl_keys[SDLK_UP] = saved;
}

TEST(Keyboard, EnableUnicodeSwitchesTranslationOnWithoutWarning) {
    SDL_EnableUNICODE(0);
    error_handler().clear_last_error();
    GX_KEYBOARD keyboard;
    keyboard.enable_unicode();
    // With -1, SDL_EnableUNICODE only reports the current setting, 1 meaning translation is on.
    EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
    EXPECT_EQ(error_handler().last_error_code(), 0);
}

TEST(Keyboard, KeyRepeatReachesSdl) {
    EXPECT_EQ(gx_enable_key_repeat(500, 30), 0);
    int delay = 0, interval = 0;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 500);
    EXPECT_EQ(interval, 30);
    // A negative delay is refused with -1; a delay of 0 is accepted, and SDL then reports a delay
    // of 0.
    EXPECT_EQ(gx_enable_key_repeat(-1, 30), -1);
    EXPECT_EQ(gx_enable_key_repeat(0, 0), 0);
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 0);
}

// With true, the GX_CURSOR frees the cursor it holds; with false, SDL's current cursor survives
// and stays current.
TEST(Cursor, OwnedCursorIsFreedAndSdlsCursorIsKept) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_NE(SDL_SetVideoMode(64, 64, 32, SDL_SWSURFACE), nullptr);
    Uint8 data[32] = {}, mask[32] = {};
    {
        // A leak here shows in the sanitizer build.
        GX_CURSOR owned(SDL_CreateCursor(data, mask, 16, 16, 0, 0), true);
        ASSERT_NE(owned.sdl_cursor(), nullptr);
        EXPECT_TRUE(owned.is_freeing_on_dispose());
    }
    SDL_Cursor* sdl_default = SDL_GetCursor();
    {
        GX_CURSOR borrowed(sdl_default, false);
        EXPECT_EQ(borrowed.sdl_cursor(), sdl_default);
    }
    EXPECT_EQ(SDL_GetCursor(), sdl_default);
    SDL_SetCursor(sdl_default);
}

}  // namespace
