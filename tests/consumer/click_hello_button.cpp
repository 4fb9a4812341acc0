// Runs examples/hello_button.cpp (its main renamed) and does what its user
// does: looks at the window after a few frames and clicks the button. The
// program must then end by itself with status 0, the red circle drawn.
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/platform/c/gx_event_queue.h"

int hello_button_main();

namespace {

void push_mouse(Uint8 type, int x, int y) {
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

uint32_t rgb_at(GX_SURFACE& surface, int x, int y) {
    surface.lock();
    const uint32_t value = surface.pixel_value(x, y);
    surface.unlock();
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface.item()->format, &r, &g, &b);
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

}  // namespace

int main() {
    uint32_t circle = 0;
    bool clicked = false;
    bool gave_up = false;
    // SDL's clock starts with the program's video: the times count from the
    // first step of its loop.
    gx_time().add_procedure(
        [&] {
            const int32_t start = gx_time().ticks();
            gx_time().add_procedure(
                [&] {
                    circle = rgb_at(*video_subsystem().video_surface(), 320, 140);
                    push_mouse(SDL_MOUSEMOTION, 320, 316);
                    push_mouse(SDL_MOUSEBUTTONDOWN, 320, 316);
                    push_mouse(SDL_MOUSEBUTTONUP, 320, 316);
                    clicked = true;
                },
                start + 300);
            // A quit, should the click not end the program.
            gx_time().add_procedure(
                [&] {
                    gave_up = true;
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    gx_eq_push(&quit);
                },
                start + 5000);
        },
        std::numeric_limits<int32_t>::min());

    const int status = hello_button_main();
    if (status != 0 || !clicked || gave_up || circle != 0xC81E1Eu) {
        std::fprintf(stderr, "hello_button: status %d, clicked %d, ended by the click %d, circle %06X (want C81E1E)\n",
                     status, clicked, !gave_up, static_cast<unsigned>(circle));
        return 1;
    }
    std::puts("hello_button: circle drawn, ended by a click on its button");
    return 0;
}
