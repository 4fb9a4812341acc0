// A running SDL (dummy video driver, timer) with the event-queue kit started
// and SDL's queue empty, for the lifetime of the object.
#pragma once

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/c/gx_event_queue.h"

namespace gx_test {

class sdl_session {
public:
    sdl_session() {
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
        if (gx_eq_init() != 0) ADD_FAILURE() << "gx_eq_init failed";
        SDL_Event discard;
        while (gx_eq_poll(&discard)) {
        }
    }
    ~sdl_session() {
        gx_eq_quit();
        SDL_Quit();
    }
    sdl_session(const sdl_session&) = delete;
    sdl_session& operator=(const sdl_session&) = delete;
};

// An SDL user event with the given code and data words.
inline SDL_Event user_event(int code, intptr_t data1 = 0, intptr_t data2 = 0) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    e.user.data1 = reinterpret_cast<void*>(data1);
    e.user.data2 = reinterpret_cast<void*>(data2);
    return e;
}

}  // namespace gx_test
