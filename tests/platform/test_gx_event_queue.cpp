#include "engine/platform/c/gx_event_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/platform/sdl_session.h"

namespace {

using gx_test::user_event;

TEST(EventQueue, NotRunningKitTakesAndQueuesNothing) {
    SDL_Event e = user_event(1);
    EXPECT_EQ(gx_eq_poll(&e), 0);
    EXPECT_EQ(gx_eq_wait(&e), 0);
    EXPECT_EQ(gx_eq_push(&e), -1);
    gx_eq_quit();  // harmless twice
}

TEST(EventQueue, PushedEventsComeOutInOrderOnce) {
    gx_test::sdl_session sdl;
    EXPECT_EQ(gx_eq_init(), 0);  // a second init changes nothing
    for (int code = 0; code < 5; ++code) {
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
    EXPECT_EQ(gx_eq_poll(&e), 0);
}

TEST(EventQueue, PollSeesEventsSdlQueuedByItself) {
    gx_test::sdl_session sdl;
    // SDL_PushEvent bypasses the kit, like SDL's own input handling does.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    SDL_Event e{};
    ASSERT_EQ(gx_eq_wait(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
}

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
    for (;;) {
        SDL_Event e = user_event(queued);
        if (SDL_PushEvent(&e) != 0) break;
        ++queued;
    }
    ASSERT_GT(queued, 0);
    std::atomic<bool> pushed{false};
    std::thread pusher([&] {
        SDL_Event e = user_event(queued);
        EXPECT_EQ(gx_eq_push(&e), 0);
        pushed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(pushed.load());  // still waiting for room
    SDL_Event e{};
    std::vector<int> codes;
    while (codes.size() < static_cast<std::size_t>(queued) + 1) {
        if (gx_eq_poll(&e)) codes.push_back(e.user.code);
    }
    pusher.join();
    EXPECT_TRUE(pushed.load());
    for (int i = 0; i <= queued; ++i) EXPECT_EQ(codes[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(gx_eq_poll(&e), 0);
}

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

}  // namespace
