// Empties the event-queue kit's queue, so that a test does not start with
// events an earlier test or SDL itself (a video mode's first expose) left in it.
#pragma once

#include <SDL/SDL.h>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/platform/c/gxnet.h"

namespace gx_test {

inline void drain_stale_events() {
    SDL_Event stale;
    while (gxnet_take_kept_notice(&stale) == 1 || gx_eq_poll(&stale) == 1) {
    }
}

}  // namespace gx_test
