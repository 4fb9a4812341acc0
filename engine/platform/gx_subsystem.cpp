#include "engine/platform/gx_subsystem.h"

#include <SDL/SDL.h>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/base/gx_error_handler.h"

namespace {
int32_t& base_use_count_cell() {
    static int32_t count = 0;
    return count;
}
}  // namespace

int32_t GX_SUBSYSTEM::base_use_count() { return base_use_count_cell(); }

void GX_SUBSYSTEM::initialize_base_system() {
    int32_t& count = base_use_count_cell();
    if (count == 0) {
        // A start that fails leaves SDL and the kit as it found them: the
        // parts of SDL it started go again, and the count stays where it was.
        const Uint32 wanted = SDL_INIT_TIMER | SDL_INIT_VIDEO;
        const Uint32 running_before = SDL_WasInit(wanted);
        auto undo_sdl = [running_before] {
            const Uint32 started = SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_VIDEO) & ~running_before;
            if (started != 0) SDL_QuitSubSystem(started);
        };
        if (SDL_Init(wanted) == -1) {
            undo_sdl();
            error_handler().raise_error(GX_ERROR_CODES::sdl_init_failed);
        }
        if (gx_eq_init() == -1) {
            undo_sdl();
            error_handler().raise_error(GX_ERROR_CODES::event_queue_init_failed);
        }
    }
    ++count;
}

void GX_SUBSYSTEM::finalize_base_system() {
    int32_t& count = base_use_count_cell();
    // An unbalanced stop must not drive the count below zero: the next start
    // would then skip starting the base.
    if (count == 0) return;
    --count;
    // SDL stays up: only the kit goes.
    if (count == 0) gx_eq_quit();
}
