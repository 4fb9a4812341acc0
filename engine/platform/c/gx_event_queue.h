/* gx_event_queue.h: the event-queue kit, a thread-safe layer over SDL's own
 * event queue.
 *
 * Any thread may push; only the main thread polls or waits (polling pumps
 * SDL's input, which SDL allows on the main thread only). A push into a full
 * SDL queue (127 events) waits until a reader makes room, so no event is
 * dropped. Waiting readers and pushers look again at least every 10 ms, so
 * events that SDL queues by itself (keyboard, mouse, quit) are seen too.
 *
 * The kit is started by the first subsystem that starts SDL and shut down by
 * the last one (gx_eq_init / gx_eq_quit); SDL's video (or event) subsystem
 * must be initialised before anything is pushed or polled.
 */
#ifndef GX_EVENT_QUEUE_H
#define GX_EVENT_QUEUE_H

#include <SDL/SDL.h>

/* How long a waiting reader or pusher sleeps before it looks again. */
#define GX_EQ_WAKE_UP_MS 10

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the lock and the wake-up condition: 0, or -1 on failure.
 * A second init while running succeeds and changes nothing. */
int gx_eq_init(void);
/* Releases them; nothing when not initialised. No thread may be pushing or
 * waiting any more. */
void gx_eq_quit(void);
/* 1 while the kit runs (after gx_eq_init, before gx_eq_quit), else 0. */
int gx_eq_is_running(void);
/* Main thread: takes at most one event into *event. 1 when it took one, 0 when
 * the queue was empty (or the kit is not running). */
int gx_eq_poll(SDL_Event* event);
/* Main thread: blocks until one event is taken into *event; 1, or 0 when the
 * kit is not running. */
int gx_eq_wait(SDL_Event* event);
/* Any thread: appends a copy of *event, waiting while the queue is full.
 * 0 when it was queued, -1 when the kit or SDL's queue is not running. */
int gx_eq_push(SDL_Event* event);

#ifdef __cplusplus
}
#endif

#endif
