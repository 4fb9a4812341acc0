/*
 * Tests the kit's event queue, the gx_eq_* calls, which share SDL's own queue: pushes go into it,
 * and poll and wait also take events that SDL queued itself. Each test runs inside a
 * gx_test::sdl_session, and the global stopper_calls counts calls to counting_stopper across
 * tests. The tests cover a kit that is not running refusing everything, a failed init cleaning up,
 * order kept for each pusher, and a full queue. On a full queue other threads wait for room, while
 * the draining thread gets GX_EQ_FULL at once. They also check that quit calls each registered
 * stopper once before stopping and then forgets it. Tests that call gx_eq_quit themselves call
 * gx_eq_init again, so the session's end finds the kit running.
 */
#include "engine/platform/c/gx_event_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/platform/gx_event_loop.h"
#include "tests/platform/failing_sdl.h"
#include "tests/platform/sdl_session.h"
#include "tests/support/run_until.h"

namespace {

using gx_test::user_event;

// Runs outside any sdl_session, so the kit is not running: poll and wait give 0 without blocking,
// and push gives -1.
TEST(EventQueue, NotRunningKitTakesAndQueuesNothing) {
    SDL_Event e = user_event(1);
    EXPECT_EQ(gx_eq_poll(&e), 0);
    EXPECT_EQ(gx_eq_wait(&e), 0);
    EXPECT_EQ(gx_eq_push(&e), -1);
    gx_eq_quit();  // harmless twice
}

// Shared by several tests, so each one sets it to zero before it registers counting_stopper.
int stopper_calls = 0;
void counting_stopper() { ++stopper_calls; }

// A null stopper would be called at the kit's quit, far from the mistake;
// null events are refused too, and nothing of them is queued or taken.
TEST(EventQueue, NullStoppersAndEventsAreRefused) {
    gx_test::sdl_session sdl;
    stopper_calls = 0;
    EXPECT_EQ(gx_eq_add_stopper(nullptr), -1);
    gx_eq_remove_stopper(nullptr);  // nothing
    ASSERT_EQ(gx_eq_add_stopper(counting_stopper), 0);
    SDL_Event queued = user_event(5);
    ASSERT_EQ(gx_eq_push(&queued), 0);
    // Each case names its call for the failure message: a null push gives GX_EQ_NO_EVENT, while a
    // null poll or wait gives 0.
    struct null_case {
        const char* call;
        std::function<int()> result;
        int expected;
    };
    const std::vector<null_case> cases = {
        {"gx_eq_push", [] { return gx_eq_push(nullptr); }, GX_EQ_NO_EVENT},
        {"gx_eq_poll", [] { return gx_eq_poll(nullptr); }, 0},
        {"gx_eq_wait", [] { return gx_eq_wait(nullptr); }, 0},  // and does not block
    };
    for (const null_case& c : cases) EXPECT_EQ(c.result(), c.expected) << c.call;
    SDL_Event e{};
    ASSERT_EQ(gx_eq_poll(&e), 1);  // the event queued before is still there, alone
    EXPECT_EQ(e.user.code, 5);
    EXPECT_EQ(gx_eq_poll(&e), 0);
    gx_eq_quit();  // calls the one real stopper
    EXPECT_EQ(stopper_calls, 1);
    // Quit stopped the kit and forgot its stopper, so after this init the session's own quit calls
    // nothing more.
    ASSERT_EQ(gx_eq_init(), 0);
}

// An init that fails gives back what it made and calls no stopper.
TEST(EventQueue, AFailedInitLeavesNothingBehind) {
    // A failing_sdl_creation is in scope only around the init, first for the lock and then for the
    // condition.
    for (const auto failing_kind : {gx_test::sdl_creation::mutex, gx_test::sdl_creation::condition}) {
        SCOPED_TRACE(failing_kind == gx_test::sdl_creation::mutex ? "the lock" : "the condition");
        gx_test::sdl_session sdl;
        // Stops the kit the session started, so that the init below really creates its lock and
        // condition and can fail.
        gx_eq_quit();
        stopper_calls = 0;
        ASSERT_EQ(gx_eq_add_stopper(counting_stopper), 0);  // a layer that stays registered
        // Counts taken before the init: equal counts afterwards show that whatever the failed init
        // created was destroyed.
        const long mutexes = gx_test::live_sdl_mutexes(), conditions = gx_test::live_sdl_conditions();
        {
            gx_test::failing_sdl_creation failure(failing_kind, 1);
            EXPECT_EQ(gx_eq_init(), -1);
            EXPECT_TRUE(failure.has_failed());
        }
        EXPECT_FALSE(gx_eq_is_running());
        EXPECT_EQ(stopper_calls, 0);
        EXPECT_EQ(gx_test::live_sdl_mutexes(), mutexes);
        EXPECT_EQ(gx_test::live_sdl_conditions(), conditions);
        SDL_Event e = user_event(1);
        // The failed init left the kit stopped, yet the stopper registered before it survives: the
        // next init and quit call it exactly once.
        EXPECT_EQ(gx_eq_push(&e), GX_EQ_NOT_RUNNING);
        ASSERT_EQ(gx_eq_init(), 0);
        ASSERT_EQ(gx_eq_push(&e), 0);
        ASSERT_EQ(gx_eq_poll(&e), 1);
        gx_eq_quit();
        EXPECT_EQ(stopper_calls, 1);
        ASSERT_EQ(gx_eq_init(), 0);  // for the session's end
    }
}

TEST(EventQueue, PushedEventsComeOutInOrderOnce) {
    gx_test::sdl_session sdl;
    EXPECT_EQ(gx_eq_init(), 0);  // a second init changes nothing
    for (int code = 0; code < 5; ++code) {
        // The second argument of user_event comes out as data1, so the event with code 3 carries
        // 30.
        SDL_Event e = user_event(code, code * 10);
        ASSERT_EQ(gx_eq_push(&e), 0);
    }
    SDL_Event e{};
    for (int code = 0; code < 5; ++code) {
        ASSERT_EQ(gx_eq_poll(&e), 1);
        EXPECT_EQ(e.type, SDL_USEREVENT);
        EXPECT_EQ(e.user.code, code);
        EXPECT_EQ(reinterpret_cast<intptr_t>(e.user.data1), code * 10);
    }
    // Five polls emptied the queue, so each event came out once.
    EXPECT_EQ(gx_eq_poll(&e), 0);
}

TEST(EventQueue, PollSeesEventsSdlQueuedByItself) {
    gx_test::sdl_session sdl;
    // SDL_PushEvent bypasses the kit, like SDL's own input handling does.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    SDL_Event e{};
    // Wait returns at once, because the SDL_QUIT is already in the shared queue.
    ASSERT_EQ(gx_eq_wait(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
}

// The pusher sleeps 30 ms first, so wait must block on the empty queue rather than return 0.
TEST(EventQueue, WaitBlocksUntilAnotherThreadPushes) {
    gx_test::sdl_session sdl;
    std::thread pusher([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SDL_Event e = user_event(77);
        gx_eq_push(&e);
    });
    SDL_Event e{};
    EXPECT_EQ(gx_eq_wait(&e), 1);
    pusher.join();
    EXPECT_EQ(e.user.code, 77);
}

TEST(EventQueue, FullQueueMakesThePusherWaitNotDrop) {
    gx_test::sdl_session sdl;
    // Fill SDL's queue to the brim (it holds 127 events).
    int queued = 0;
    // SDL_PushEvent fails once SDL's queue is full, and queued ends as the number of events taken,
    // with codes 0 to queued-1.
    for (;;) {
        SDL_Event e = user_event(queued);
        if (SDL_PushEvent(&e) != 0) break;
        ++queued;
    }
    ASSERT_GT(queued, 0);
    std::atomic<bool> pushed{false};
    std::thread pusher([&] {
        // Its code is queued, the next code after the filler events, so the drained codes must run
        // 0..queued in order.
        SDL_Event e = user_event(queued);
        EXPECT_EQ(gx_eq_push(&e), 0);
        pushed = true;
    });
    // 50 ms gives a push that did not wait time to return, so pushed still being false shows that
    // it blocks.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(pushed.load());  // still waiting for room
    SDL_Event e{};
    std::vector<int> codes;
    // Spins until queued+1 events have arrived; the blocked push gets room as soon as the first
    // event is taken.
    while (codes.size() < static_cast<std::size_t>(queued) + 1) {
        if (gx_eq_poll(&e)) codes.push_back(e.user.code);
    }
    pusher.join();
    EXPECT_TRUE(pushed.load());
    for (int i = 0; i <= queued; ++i) EXPECT_EQ(codes[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(gx_eq_poll(&e), 0);
}

// Fills SDL's queue past the kit, as SDL's own input does; how many it took.
int fill_sdl_queue() {
    int queued = 0;
    for (;;) {
        SDL_Event e = user_event(queued);
        if (SDL_PushEvent(&e) != 0) return queued;
        ++queued;
    }
}

// Makes room after a while, so that a push that waits for room comes back.
class rescuer {
public:
    // The thread checks done_ every 5 ms for up to gx_test::patience. If the test is still going
    // by then, it empties SDL's queue, so a push stuck on a full queue returns and the test can
    // fail instead of hanging. The destructor sets done_ before joining, so a finished test ends
    // the thread without draining.
    rescuer()
        : thread_([this] {
              const auto give_up = std::chrono::steady_clock::now() + gx_test::patience;
              while (!done_.load() && std::chrono::steady_clock::now() < give_up) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
              SDL_Event e;
              // SDL_PeepEvents with SDL_GETEVENT takes one event per call and returns 0 once the
              // queue is empty.
              if (!done_.load()) while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {}
          }) {}
    ~rescuer() {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The calling thread is the one that drains the queue, whether it pushes directly or from an event
// loop handler. Its push into a full queue must return GX_EQ_FULL at once rather than wait.
TEST(EventQueue, TheDrainingThreadFindsAFullQueueFullAtOnce) {
    struct push_case {
        const char* name;
        bool from_loop_handler;
    };
    for (const push_case c : {push_case{"plain call", false}, push_case{"event loop handler", true}}) {
        SCOPED_TRACE(c.name);
        gx_test::sdl_session sdl;
        // The first failure comes exactly at GX_EQ_CAPACITY, which ties the constant to SDL's
        // queue size.
        ASSERT_EQ(fill_sdl_queue(), GX_EQ_CAPACITY);
        rescuer rescue;
        int result = 0;
        SDL_Event e = user_event(500);
        if (c.from_loop_handler) {
            // The loop's slice is over before it takes anything: 0 ms.
            GX_EVENT_LOOP loop;
            loop.set_time_for_event_processing(-1);
            // The handler pushes once and stops the loop, so dispatch returns after a single
            // update.
            loop.update_event.subscribe([&](void*) {
                result = gx_eq_push(&e);
                loop.stop();
            });
            loop.dispatch();
        } else {
            result = gx_eq_push(&e);
        }
        // A push that waited for room would have got it from the rescuer.
        EXPECT_EQ(result, GX_EQ_FULL);
    }
}

// A flooding thread fills the queue up to GX_EQ_CAPACITY - GX_EQ_RESERVED and then waits; the last
// GX_EQ_RESERVED slots stay for SDL and the draining thread.
TEST(EventQueue, OtherThreadsLeaveTheReserveToTheDrainingThreadAndSdl) {
    gx_test::sdl_session sdl;
    std::atomic<int> pushed{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> flood_ended{false};
    std::thread flood([&] {
        while (!stop.load()) {
            SDL_Event e = user_event(1);
            if (gx_eq_push(&e) == 0) ++pushed;
        }
        flood_ended = true;
    });
    // Returns once the flood reaches its share; the 50 ms sleep afterwards shows that it pushes no
    // more.
    gx_test::wait_until([&] { return pushed.load() >= GX_EQ_CAPACITY - GX_EQ_RESERVED; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pushed.load(), GX_EQ_CAPACITY - GX_EQ_RESERVED);  // then it waits

    // SDL's own input and the draining thread's posts still find room.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(SDL_PushEvent(&quit), 0);
    // The SDL_QUIT took one reserved slot, so the test thread fills the other GX_EQ_RESERVED - 1.
    // If the reserve were 4, three pushes succeed and the fourth gives GX_EQ_FULL.
    for (int i = 1; i < GX_EQ_RESERVED; ++i) {
        SDL_Event e = user_event(2);
        ASSERT_EQ(gx_eq_push(&e), 0) << i;
    }
    SDL_Event e = user_event(2);
    EXPECT_EQ(gx_eq_push(&e), GX_EQ_FULL);

    stop = true;
    std::vector<int> codes;
    auto take = [&] {
        if (!gx_eq_poll(&e)) return false;
        codes.push_back(e.type == SDL_QUIT ? 0 : e.user.code);
        return true;
    };
    while (!flood_ended.load()) take();
    flood.join();
    while (take()) {
    }
    // SDL_QUIT is recorded as code 0. Each kind must appear exactly as often as it was accepted,
    // so nothing was lost or duplicated.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2), GX_EQ_RESERVED - 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), pushed.load());
}

// Four threads push 5000 events each, with code 100+t and the thread's own index in data1. However
// the threads interleave, each thread's indices must arrive as 0, 1, 2 and so on.
TEST(EventQueue, ManyPushersEveryEventOnceInPerThreadOrder) {
    gx_test::sdl_session sdl;
    constexpr int threads = 4;
    constexpr int per_thread = 5000;
    std::vector<std::thread> pushers;
    for (int t = 0; t < threads; ++t) {
        pushers.emplace_back([t] {
            for (int i = 0; i < per_thread; ++i) {
                SDL_Event e = user_event(100 + t, i);
                if (gx_eq_push(&e) != 0) ADD_FAILURE() << "push failed";
            }
        });
    }
    std::vector<int> next(threads, 0);
    int received = 0;
    SDL_Event e{};
    // The 60 s limit keeps a lost event from looping forever; the count is checked after the loop.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (received < threads * per_thread && std::chrono::steady_clock::now() < give_up) {
        if (!gx_eq_poll(&e)) continue;
        ASSERT_EQ(e.type, SDL_USEREVENT);
        const int t = e.user.code - 100;
        ASSERT_TRUE(t >= 0 && t < threads);
        ASSERT_EQ(reinterpret_cast<intptr_t>(e.user.data1), next[static_cast<std::size_t>(t)]) << "thread " << t;
        ++next[static_cast<std::size_t>(t)];
        ++received;
    }
    for (auto& p : pushers) p.join();
    EXPECT_EQ(received, threads * per_thread);
    EXPECT_EQ(gx_eq_poll(&e), 0);
}

// A layer's thread that floods the kit and is stopped by its stopper: it
// may be waiting for room when the kit is asked to stop.
struct flooding_layer {
    // Lets the argument-free static stopper reach the live layer; the constructor sets it and the
    // destructor clears it.
    static flooding_layer* current;
    std::atomic<bool> stopping{false};
    std::thread thread;
    // Stays -1 until stop runs, then holds what gx_eq_is_running() returned at that moment.
    int stopped_with_kit_running = -1;  // what the stopper saw
    int stops = 0;

    flooding_layer() {
        current = this;
        thread = std::thread([this] {
            while (!stopping.load()) {
                SDL_Event e = user_event(1);
                gx_eq_push(&e);
            }
        });
    }
    ~flooding_layer() {
        // Stops a thread that is still running; after stop the thread is no longer joinable, so a
        // layer already stopped is not stopped twice.
        if (thread.joinable()) stop();
        current = nullptr;
    }
    void stop() {
        ++stops;
        stopped_with_kit_running = gx_eq_is_running();
        stopping = true;
        SDL_Event e;
        // Emptying the queue lets a push that waits for room return, so the thread sees stopping
        // and the join cannot hang.
        while (gx_eq_poll(&e)) {  // its push may be waiting for room
        }
        thread.join();
    }
    static void stopper() { current->stop(); }
};
flooding_layer* flooding_layer::current = nullptr;

TEST(EventQueue, QuitStopsTheRegisteredPushersFirstAndForgetsThem) {
    {
        gx_test::sdl_session sdl;
        flooding_layer layer;
        ASSERT_EQ(gx_eq_add_stopper(flooding_layer::stopper), 0);
        ASSERT_EQ(gx_eq_add_stopper(flooding_layer::stopper), 0);  // once however often
        SDL_Event e;
        // Waits until the flood has queued something, so the layer is pushing when quit comes.
        while (!gx_eq_poll(&e)) {
        }
        gx_eq_quit();
        EXPECT_EQ(layer.stops, 1);
        // The stopper ran while the kit was still running, that is, before quit tore the queue
        // down.
        EXPECT_EQ(layer.stopped_with_kit_running, 1);
        EXPECT_FALSE(layer.thread.joinable());
        EXPECT_FALSE(gx_eq_is_running());
        ASSERT_EQ(gx_eq_init(), 0);  // the session's end quits again: nothing is called
    }
    {
        gx_test::sdl_session sdl;
        flooding_layer layer;
        ASSERT_EQ(gx_eq_add_stopper(flooding_layer::stopper), 0);
        // After removal quit must not call it, so the layer is stopped by hand and stops stays 1.
        gx_eq_remove_stopper(flooding_layer::stopper);
        layer.stop();
        gx_eq_quit();
        EXPECT_EQ(layer.stops, 1);
        ASSERT_EQ(gx_eq_init(), 0);
    }
}

}  // namespace
