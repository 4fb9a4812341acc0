// Does what a user of examples/hello_button.cpp does, from inside its own
// event loop: after a few frames it looks at the circle and clicks the
// button, which should end the program; a quit follows later should the
// click not. Shared by the example's test and the consumer project.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/platform/c/gx_event_queue.h"
#include "tests/support/graphics/pixels.h"

int hello_button_main();

namespace gx_test {

struct hello_button_outcome {
    uint32_t circle = 0;  // 0xRRGGBB at the circle's middle
    bool clicked = false;
    bool gave_up = false;  // the quit was needed
};

inline void push_left_mouse(Uint8 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.type = type;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    gx_eq_push(&event);
}

// Schedules the look, the click and the fallback quit. The outcome is shared
// with the procedures, which may outlive a failed run.
inline void drive_hello_button(const std::shared_ptr<hello_button_outcome>& seen) {
    // SDL's clock starts with the program's video, so the times count from
    // the first step of its loop.
    gx_time().add_procedure(
        [seen] {
            const int32_t start = gx_time().ticks();
            gx_time().add_procedure(
                [seen] {
                    seen->circle = rgb_at(*video_subsystem().video_surface(), 320, 140);
                    push_left_mouse(SDL_MOUSEMOTION, 320, 316);
                    push_left_mouse(SDL_MOUSEBUTTONDOWN, 320, 316);
                    push_left_mouse(SDL_MOUSEBUTTONUP, 320, 316);
                    seen->clicked = true;
                },
                start + 300);
            gx_time().add_procedure(
                [seen] {
                    seen->gave_up = true;
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    gx_eq_push(&quit);
                },
                start + 5000);
        },
        std::numeric_limits<int32_t>::min());
}

}  // namespace gx_test
