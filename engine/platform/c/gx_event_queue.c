#include "engine/platform/c/gx_event_queue.h"

static SDL_mutex* gx_eq_lock = NULL;
static SDL_cond* gx_eq_room_or_event = NULL;
/* The thread that drains the queue; under the lock once the kit runs. */
static Uint32 gx_eq_drainer = 0;
/* Main thread only. */
static gx_eq_stopper gx_eq_stoppers[GX_EQ_STOPPERS];
static int gx_eq_stopper_count = 0;

int gx_eq_add_stopper(gx_eq_stopper stop) {
    int i;
    if (stop == NULL) return -1; /* the quit would call address 0 */
    for (i = 0; i < gx_eq_stopper_count; ++i) {
        if (gx_eq_stoppers[i] == stop) return 0;
    }
    if (gx_eq_stopper_count == GX_EQ_STOPPERS) return -1;
    gx_eq_stoppers[gx_eq_stopper_count++] = stop;
    return 0;
}

void gx_eq_remove_stopper(gx_eq_stopper stop) {
    int i;
    for (i = 0; i < gx_eq_stopper_count; ++i) {
        if (gx_eq_stoppers[i] == stop) {
            for (; i + 1 < gx_eq_stopper_count; ++i) gx_eq_stoppers[i] = gx_eq_stoppers[i + 1];
            --gx_eq_stopper_count;
            return;
        }
    }
}

int gx_eq_init(void) {
    if (gx_eq_lock != NULL) return 0;
    gx_eq_lock = SDL_CreateMutex();
    if (gx_eq_lock == NULL) return -1;
    gx_eq_room_or_event = SDL_CreateCond();
    if (gx_eq_room_or_event == NULL) {
        /* Only what this init made goes: the stoppers are not called. */
        SDL_DestroyMutex(gx_eq_lock);
        gx_eq_lock = NULL;
        return -1;
    }
    gx_eq_drainer = SDL_ThreadID();
    return 0;
}

void gx_eq_quit(void) {
    /* A stopper may remove itself (or others) while it runs. */
    while (gx_eq_stopper_count > 0) gx_eq_stoppers[--gx_eq_stopper_count]();
    if (gx_eq_room_or_event != NULL) SDL_DestroyCond(gx_eq_room_or_event);
    if (gx_eq_lock != NULL) SDL_DestroyMutex(gx_eq_lock);
    gx_eq_room_or_event = NULL;
    gx_eq_lock = NULL;
}

int gx_eq_is_running(void) { return gx_eq_lock != NULL; }

/* Takes one event; the kit's lock is held. */
static int gx_eq_take(SDL_Event* event) {
    gx_eq_drainer = SDL_ThreadID();
    SDL_PumpEvents();
    if (SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_ALLEVENTS) == 1) {
        SDL_CondBroadcast(gx_eq_room_or_event); /* a pusher may be waiting for room */
        return 1;
    }
    return 0;
}

int gx_eq_poll(SDL_Event* event) {
    int took;
    if (gx_eq_lock == NULL || event == NULL) return 0;
    SDL_LockMutex(gx_eq_lock);
    took = gx_eq_take(event);
    SDL_UnlockMutex(gx_eq_lock);
    return took;
}

int gx_eq_wait(SDL_Event* event) {
    if (gx_eq_lock == NULL || event == NULL) return 0;
    SDL_LockMutex(gx_eq_lock);
    while (!gx_eq_take(event)) {
        SDL_CondWaitTimeout(gx_eq_room_or_event, gx_eq_lock, GX_EQ_WAKE_UP_MS);
    }
    SDL_UnlockMutex(gx_eq_lock);
    return 1;
}

/* How many events SDL's queue holds now; the kit's lock is held. */
static int gx_eq_count(void) {
    SDL_Event seen[GX_EQ_CAPACITY + 1];
    return SDL_PeepEvents(seen, GX_EQ_CAPACITY + 1, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

int gx_eq_push(SDL_Event* event) {
    int added;
    if (event == NULL) return GX_EQ_NO_EVENT;
    if (gx_eq_lock == NULL) return GX_EQ_NOT_RUNNING;
    SDL_LockMutex(gx_eq_lock);
    if (SDL_ThreadID() == gx_eq_drainer) {
        /* Waiting here would wait for ourselves. */
        added = SDL_PeepEvents(event, 1, SDL_ADDEVENT, 0);
    } else {
        /* Leave the reserve to the drainer and to SDL's own input. */
        for (;;) {
            const int queued = gx_eq_count();
            if (queued < 0) {
                added = -1;
                break;
            }
            if (queued < GX_EQ_CAPACITY - GX_EQ_RESERVED &&
                (added = SDL_PeepEvents(event, 1, SDL_ADDEVENT, 0)) != 0) {
                break;
            }
            SDL_CondWaitTimeout(gx_eq_room_or_event, gx_eq_lock, GX_EQ_WAKE_UP_MS);
        }
    }
    if (added == 1) SDL_CondBroadcast(gx_eq_room_or_event); /* wake a waiting reader */
    SDL_UnlockMutex(gx_eq_lock);
    if (added == 1) return 0;
    return added == 0 ? GX_EQ_FULL : GX_EQ_NOT_RUNNING;
}
