/* gx_event_queue.h: the event-queue kit, a thread-safe layer over SDL's own
 * event queue.
 *
 * Any thread may push; only the main thread polls or waits (polling pumps
 * SDL's input, which SDL allows on the main thread only). SDL's queue holds
 * GX_EQ_CAPACITY events. A push from another thread waits while fewer than
 * GX_EQ_RESERVED places are free, so no event is dropped and a flood from
 * the layers' threads (network notices) still leaves room for what the main
 * thread posts and for the input SDL queues by itself (keys, mouse, quit),
 * which SDL drops when the queue is full. The thread that drains the queue
 * cannot wait for room, since nobody else would make it: its push takes
 * the reserve too, and when even that is gone it fails at once with
 * GX_EQ_FULL. The draining thread is the one that polled or waited last (before
 * any poll, the one that started the kit). Waiting readers and pushers look
 * again at least every 10 ms, so events that SDL queues by itself are seen
 * too.
 *
 * The kit is started by the first subsystem that starts SDL and shut down by
 * the last one (gx_eq_init / gx_eq_quit); SDL's video (or event) subsystem
 * must be initialised before anything is pushed or polled. A layer whose own
 * threads push (the network layer) registers a stopper while they may push:
 * gx_eq_quit calls it first, so the kit never goes while one of them still
 * uses it, whichever of the two a program stops first.
 */
#ifndef GX_EVENT_QUEUE_H
#define GX_EVENT_QUEUE_H

#include <SDL/SDL.h>

/* How long a waiting reader or pusher sleeps before it looks again. */
#define GX_EQ_WAKE_UP_MS 10
/* How many events SDL 1.2's queue holds. */
#define GX_EQ_CAPACITY 127
/* The places that pushes from threads other than the draining one leave free. */
#define GX_EQ_RESERVED 32

/* What gx_eq_push gives besides 0. */
#define GX_EQ_NOT_RUNNING (-1)
#define GX_EQ_FULL (-2)
#define GX_EQ_NO_EVENT (-3)

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the lock and the wake-up condition: 0, or -1 on failure, which
 * leaves nothing behind (what it made is released, no stopper is called).
 * A second init while running succeeds and changes nothing. */
int gx_eq_init(void);
/* Main thread: calls the registered stoppers (the last registered first) and
 * forgets them, then releases the lock and the condition; nothing more when
 * not initialised. Threads that did not register may not be pushing or
 * waiting any more. */
void gx_eq_quit(void);
/* Ends every push of a layer's threads before it returns; it runs on the
 * thread that stops the kit, while the kit still runs. */
typedef void (*gx_eq_stopper)(void);
/* Main thread: registers a stopper (once, however often it is added);
 * 0, or -1 when GX_EQ_STOPPERS are registered already or `stop` is null. */
#define GX_EQ_STOPPERS 8
int gx_eq_add_stopper(gx_eq_stopper stop);
/* Main thread: forgets a stopper; nothing when it is not registered. */
void gx_eq_remove_stopper(gx_eq_stopper stop);
/* 1 while the kit runs (after gx_eq_init, before gx_eq_quit), else 0. */
int gx_eq_is_running(void);
/* Main thread: takes at most one event into *event. 1 when it took one, 0 when
 * the queue was empty (or the kit is not running, or `event` is null: nothing
 * is taken). */
int gx_eq_poll(SDL_Event* event);
/* Main thread: blocks until one event is taken into *event; 1, or 0 when the
 * kit is not running or `event` is null (then it does not block). */
int gx_eq_wait(SDL_Event* event);
/* Any thread: appends a copy of *event. 0 when it was queued; GX_EQ_NOT_RUNNING
 * when the kit or SDL's queue is not running; GX_EQ_FULL, at once, when the
 * caller is the draining thread and the queue is full; GX_EQ_NO_EVENT for a
 * null `event`. Other threads wait for room instead (see above). */
int gx_eq_push(SDL_Event* event);

#ifdef __cplusplus
}
#endif

#endif
