/*
 * Tests GX_EVENT_LOOP: how it turns each SDL record into a typed event on its own channel, how it
 * routes user-event codes to the network registry, the audio events or the application, and how it
 * paces a step within a time slice. The fixture puts the shared clock under test control, so tick
 * reads return `now` and sleeps are only recorded. Events go in through gx_eq_push and come out
 * through process_events, dispatch_event or dispatch. As these tests show, a step runs due delayed
 * procedures, takes queued events until the 30 ms slice ends, publishes one update, then sleeps
 * for whatever is left of the slice. Wait mode instead blocks for each event and sends no updates.
 */
#include "engine/platform/gx_event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/platform/gx_audio_events.h"
#include "engine/base/gx_error_handler.h"
#include "engine/platform/gx_network_subsystem.h"
#include "engine/base/gx_time.h"
#include "tests/platform/sdl_session.h"
#include "tests/support/held_back.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"
#include "engine/base/gx_vector_2d.h"

namespace {

using gx_test::user_event;
using trace = std::vector<std::string>;

// A loop over real SDL events, with the shared clock under the test's control:
// the tick count is `now`, and the loop's sleeps are recorded, not slept.
struct event_loop : testing::Test {
    gx_test::scoped_work_dir dir;  // error.txt lands here
    gx_test::sdl_session sdl;
    GX_EVENT_LOOP loop;
    // Starts at tick 1000 in record_only mode: each sleep is appended to `sleeps` and does not
    // advance `now`, so only the tests and their handlers move time.
    gx_test::fake_clock clock{1000, gx_test::fake_clock::delays::record_only};
    // References so that handlers can write `now += 11` and tests can read or clear the recorded
    // sleeps directly.
    int32_t& now = clock.now;
    std::vector<int32_t>& sleeps = clock.sleeps;
    trace calls;

    // gx_eq_push returns 0 when the record was queued. ASSERT in a helper ends only the helper,
    // not the calling test.
    void push(SDL_Event e) { ASSERT_EQ(gx_eq_push(&e), 0); }
    // Only type and symbol are set; the modifiers stay zero.
    void push_key(SDLKey sym, Uint8 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.keysym.sym = sym;
        push(e);
    }
    // "key N" prints the SDLKey value, so letters appear as their character codes (a is 97). The
    // update text tells whether the loop passed a non-null argument.
    void record_keys() {
        loop.key_down_event.subscribe([this](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) {
            calls.push_back("key " + std::to_string(e->key()));
        });
        loop.update_event.subscribe([this](void* argument) {
            calls.push_back(argument == nullptr ? "update" : "update with argument");
        });
    }
};

// One record of each kind is queued and then taken in a single process_events call. The order of
// `seen` therefore shows the channels fire in queue order. Each note reads a field that only the
// typed event exposes.
TEST_F(event_loop, EveryEventKindReachesItsChannelAsItsTypedEvent) {
    trace seen;
    auto note = [&seen](const std::string& what) { seen.push_back(what); };
    loop.active_event.subscribe([&](const std::shared_ptr<GX_ACTIVE_EVENT>& e) {
        note("active " + std::to_string(e->sdl_active_event_struct().gain));
    });
    loop.key_down_event.subscribe([&](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) { note("down " + e->key_name()); });
    loop.key_up_event.subscribe([&](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) { note("up " + e->key_name()); });
    loop.mouse_motion_event.subscribe([&](const std::shared_ptr<GX_MOUSEMOTION_EVENT>& e) {
        note("motion " + std::to_string(e->x()) + "," + std::to_string(e->y()));
    });
    loop.mouse_button_down_event.subscribe([&](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e) {
        note("button down " + std::to_string(e->button()) + " at " + std::to_string(e->proportional_position()->x()));
    });
    loop.mouse_button_up_event.subscribe([&](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e) {
        note("button up " + std::to_string(e->button()));
    });
    loop.joystick_axis_event.subscribe([&](const std::shared_ptr<GX_JOYSTICK_AXIS_EVENT>& e) {
        note("axis " + std::to_string(e->sdl_joystick_axis_event_struct().value));
    });
    loop.joystick_ball_event.subscribe([&](const std::shared_ptr<GX_JOYSTICK_BALL_EVENT>& e) { note(e->out()); });
    loop.joystick_hat_event.subscribe([&](const std::shared_ptr<GX_JOYSTICK_HAT_EVENT>& e) { note(e->out()); });
    loop.joystick_button_down_event.subscribe([&](const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& e) { note(e->out()); });
    loop.joystick_button_up_event.subscribe([&](const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& e) { note(e->out()); });
    loop.quit_event.subscribe([&](const std::shared_ptr<GX_QUIT_EVENT>& e) { note("quit " + std::to_string(e->type())); });
    loop.window_manager_event.subscribe([&](const std::shared_ptr<GX_WINDOWMANAGER_EVENT>& e) {
        note("wm " + std::to_string(e->type()));
    });
    loop.resize_event.subscribe([&](const std::shared_ptr<GX_RESIZE_EVENT>& e) {
        note("resize " + std::to_string(e->sdl_resize_event_struct().w) + "x" + std::to_string(e->sdl_resize_event_struct().h));
    });
    loop.expose_event.subscribe([&](const std::shared_ptr<GX_EXPOSE_EVENT>& e) { note("expose " + std::to_string(e->type())); });
    loop.user_event.subscribe([&](const std::shared_ptr<GX_USER_EVENT>& e) {
        note("user " + std::to_string(e->sdl_user_event_struct().code));
    });

    SDL_Event e{};
    // Aggregate order is type, gain, state.
    e.active = {SDL_ACTIVEEVENT, 1, SDL_APPINPUTFOCUS};
    push(e);
    push_key(SDLK_LEFT, SDL_KEYDOWN);
    push_key(SDLK_LEFT, SDL_KEYUP);
    e = {};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = 640;
    e.motion.y = 480;
    push(e);
    // The down and up records differ only in type. Button 4 at x 12 comes out as proportional x
    // "12.000000", std::to_string's form for a double.
    for (Uint8 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e = {};
        e.button.type = type;
        e.button.button = 4;
        e.button.x = 12;
        push(e);
    }
    e = {};
    e.jaxis.type = SDL_JOYAXISMOTION;
    e.jaxis.value = -32768;
    push(e);
    e = {};
    e.jball.type = SDL_JOYBALLMOTION;
    e.jball.xrel = 5;
    e.jball.yrel = -3;
    push(e);
    e = {};
    e.jhat.type = SDL_JOYHATMOTION;
    e.jhat.value = SDL_HAT_LEFTDOWN;
    push(e);
    for (Uint8 type : {SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP}) {
        e = {};
        e.jbutton.type = type;
        e.jbutton.button = 7;
        push(e);
    }
    // SDL copies the message of a queued window-manager event; its header
    // drags in X11's macros, so a roomy blank buffer stands in for it.
    alignas(16) static unsigned char message[1024] = {};
    // The reported types 12, 13 and 17 are SDL's values for quit, window-manager and expose
    // records, as returned by type().
    for (Uint8 type : {SDL_QUIT, SDL_SYSWMEVENT, SDL_VIDEOEXPOSE}) {
        e = {};
        e.type = type;
        e.syswm.msg = reinterpret_cast<SDL_SysWMmsg*>(message);
        push(e);
    }
    e = {};
    // Aggregate order is type, w, h.
    e.resize = {SDL_VIDEORESIZE, 800, 600};
    push(e);
    push(user_event(9));

    // The handlers never move the fake clock, so the slice does not end and all sixteen records
    // are taken in this one call. The zeroed ball and hat records report index 0.
    loop.process_events();
    EXPECT_EQ(seen, (trace{"active 1", "down left", "up left", "motion 640,480", "button down 4 at 12.000000",
                           "button up 4", "axis -32768", "GX_JOYSTICK_BALL_EVENT moved by5/-3 (Ball #0)",
                           "GX_JOYSTICK_HAT_EVENT leftdown (Hat #0)", "GX_JOYSTICK_BUTTON_EVENT button down (Button #7)",
                           "GX_JOYSTICK_BUTTON_EVENT button up (Button #7)", "quit 12", "wm 13", "expose 17",
                           "resize 800x600", "user 9"}));
}

// Two subscribers on one channel receive the same object, in subscription order. The caught flag
// set by the first is therefore what the second reads.
TEST_F(event_loop, AllSubscribersShareOneEventObject) {
    std::vector<GX_KEYBOARD_EVENT*> objects;
    loop.key_down_event.subscribe([&](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) {
        objects.push_back(e.get());
        e->set_caught(true);
    });
    loop.key_down_event.subscribe([&](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) {
        objects.push_back(e.get());
        EXPECT_TRUE(e->caught());  // as the earlier subscriber left it
    });
    push_key(SDLK_a);
    loop.process_events();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], objects[1]);
}

// The known bytes are the SDL event types the loop dispatches; 24 is SDL_USEREVENT. One counting
// lambda is subscribed to all sixteen channels, so each known type must publish exactly once.
// Every other byte must throw, print Error 9000 and publish nothing.
TEST_F(event_loop, EveryTypeByteIsEitherDispatchedOrError9000) {
    const std::vector<int> known = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 24};
    int published = 0;
    auto count = [&published](const auto&) { ++published; };
    loop.active_event.subscribe(count);
    loop.key_down_event.subscribe(count);
    loop.key_up_event.subscribe(count);
    loop.mouse_motion_event.subscribe(count);
    loop.mouse_button_down_event.subscribe(count);
    loop.mouse_button_up_event.subscribe(count);
    loop.joystick_axis_event.subscribe(count);
    loop.joystick_ball_event.subscribe(count);
    loop.joystick_hat_event.subscribe(count);
    loop.joystick_button_down_event.subscribe(count);
    loop.joystick_button_up_event.subscribe(count);
    loop.quit_event.subscribe(count);
    loop.window_manager_event.subscribe(count);
    loop.resize_event.subscribe(count);
    loop.expose_event.subscribe(count);
    loop.user_event.subscribe(count);

    for (int type = 0; type < 256; ++type) {
        SDL_Event record;
        // The 0xA5 fill means no dispatch can depend on zeroed fields.
        std::memset(&record, 0xA5, sizeof record);  // any other byte in the record
        record.type = static_cast<Uint8>(type);
        // 99 lies outside the codes the next test routes to the network (0 to 8) and audio (20,
        // 21), so type 24 reaches the application's user channel.
        record.user.code = 99;  // a plain user event for type 24
        const bool is_known = std::find(known.begin(), known.end(), type) != known.end();
        const int before = published;
        if (is_known) {
            loop.dispatch_event(record);
            EXPECT_EQ(published, before + 1) << "type " << type;
        } else {
            // The error text is printed to stderr before the exception, so it is captured around
            // the call.
            testing::internal::CaptureStderr();
            EXPECT_THROW(loop.dispatch_event(record), GX_ERROR_EXCEPTION) << "type " << type;
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "\nError 9000: Unknown event of type '" + std::to_string(type) + "' occured in event loop\n");
            EXPECT_EQ(published, before);
        }
    }
}

// Socket doubles registered in the program's registry for one test.
struct recording_client : GX_TCP_CLIENT_SOCKET_BASE {
    // id starts at -1 until handle_connection_established stores the one it is given.
    // connect_record is the address of this object's own `record` member, which the tests put into
    // the connect notices.
    explicit recording_client(trace& calls) : calls(calls) {}
    int32_t gxnet_socket_id() const override { return id; }
    void handle_data_received() override { calls.push_back("tcp data " + std::to_string(id)); }
    const void* connect_record() const override { return &record; }
    void handle_connection_established(int32_t socket_id) override {
        id = socket_id;
        calls.push_back("connected " + std::to_string(socket_id));
    }
    void handle_connection_failed(int32_t code) override { calls.push_back("connect failed " + std::to_string(code)); }
    void handle_connection_closed() override { calls.push_back("closed " + std::to_string(id)); }
    trace& calls;
    int32_t id = -1;
    int record = 0;
};
// Reports socket id 900 and records each accepted client's id. It is registered under port 4000,
// the value the accept notice carries.
struct recording_server : GX_TCP_SERVER_SOCKET_BASE {
    explicit recording_server(trace& calls) : calls(calls) {}
    int32_t gxnet_socket_id() const override { return 900; }
    void handle_data_received() override {}
    void handle_connection_accepted(const std::shared_ptr<GX_TCP_CLIENT_SOCKET_BASE>& c) override {
        calls.push_back("accepted " + std::to_string(c->gxnet_socket_id()));
    }
    trace& calls;
};
// Its id 901 matches the key it is registered under and the value in the udp notices.
struct recording_udp : GX_UDP_SOCKET_BASE {
    explicit recording_udp(trace& calls) : calls(calls) {}
    int32_t gxnet_socket_id() const override { return 901; }
    void handle_data_received() override { calls.push_back("udp data"); }
    void handle_send_failed(int32_t code) override { calls.push_back("udp send failed " + std::to_string(code)); }
    trace& calls;
};
// Exposes one channel, which the test subscribes to and the loop publishes on when resolve code 8
// names transaction 77.
struct recording_address : GX_INET_ADDRESS_BASE {
    GX_EVENT_CHANNEL<>& resolve_finished_event() override { return channel; }
    GX_EVENT_CHANNEL<> channel;
};

// Codes 1 to 8 reach registry sockets, 20 and 21 reach the audio events, and every other code,
// including -1 and 1 << 30, goes to the application's user channel. Each row must make exactly one
// call. Code 20 reports its value plus one: 0 gives channel 1, 7 gives channel 8.
TEST_F(event_loop, UserCodesTakeTheirRows) {
    GX_SOCKETS& registry = network_subsystem().sockets();
    auto connecting = std::make_shared<recording_client>(calls);
    auto accepted = std::make_shared<recording_client>(calls);
    auto failing = std::make_shared<recording_client>(calls);
    auto server = std::make_shared<recording_server>(calls);
    auto udp = std::make_shared<recording_udp>(calls);
    auto address = std::make_shared<recording_address>();
    address->channel.subscribe([this] { calls.push_back("resolved"); });
    registry.add_waiting_socket(connecting);
    registry.add_waiting_socket(failing);
    registry.add_tcp_server(4000, server);
    registry.register_socket(901, udp);
    registry.add_resolve_transaction(77, address);
    // The registry calls this with the new socket's id to get the client for an accept. It stores
    // the id in the prebuilt `accepted`, so the accept row prints 18 and the later close row can
    // name it.
    registry.set_accepted_socket_maker([&](int32_t id) {
        accepted->id = id;
        return accepted;
    });
    audio_events().channel_finished_event.subscribe([this](int32_t channel) {
        calls.push_back("channel finished " + std::to_string(channel));
    });
    audio_events().music_finished_event.subscribe([this] { calls.push_back("music finished"); });
    loop.user_event.subscribe([this](const std::shared_ptr<GX_USER_EVENT>& e) {
        calls.push_back("user " + std::to_string(e->sdl_user_event_struct().code));
    });

    // The text that the code-0 warning must quote.
    const char* layer_text = "GXNET: the CheckSockets call failed";
    const struct {
        SDL_Event event;
        const char* expected;  // the last call it makes
    } cases[] = {
        {user_event(4, 17, reinterpret_cast<intptr_t>(connecting->connect_record())), "connected 17"},
        {user_event(2, 17), "tcp data 17"},
        {user_event(1, 18, 4000), "accepted 18"},
        {user_event(3, 18), "closed 18"},
        {user_event(5, 3051, reinterpret_cast<intptr_t>(failing->connect_record())), "connect failed 3051"},
        {user_event(6, 901), "udp data"},
        {user_event(7, 901, 3052), "udp send failed 3052"},
        {user_event(8, 77), "resolved"},
        {user_event(20, 0), "channel finished 1"},
        {user_event(20, 7), "channel finished 8"},
        {user_event(21), "music finished"},
        {user_event(22), "user 22"},
        {user_event(-1), "user -1"},
        {user_event(1 << 30), "user 1073741824"},
    };
    // calls is cleared for each row; ASSERT stops at the first row that makes other than exactly
    // one call.
    for (const auto& c : cases) {
        calls.clear();
        loop.dispatch_event(c.event);
        ASSERT_EQ(calls.size(), 1u) << c.expected;
        EXPECT_EQ(calls.back(), c.expected);
    }
    // Codes 9 to 19 fall between the network's 8 and audio's 20 and go to the user channel
    // unchanged.
    for (int code = 9; code <= 19; ++code) {  // the application's codes between the layers'
        calls.clear();
        loop.dispatch_event(user_event(code));
        EXPECT_EQ(calls, (trace{"user " + std::to_string(code)}));
    }

    // Code 0: a warning with the layer's text; a missing text reads as empty.
    calls.clear();
    // Code 0 prints Warning 3100 quoting the string its data points to, with a null pointer giving
    // empty quotes. It calls no channel.
    testing::internal::CaptureStderr();
    loop.dispatch_event(user_event(0, 0, reinterpret_cast<intptr_t>(layer_text)));
    loop.dispatch_event(user_event(0, 0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning 3100: Network layer error occured: 'GXNET: the CheckSockets call failed'\n"
              "Warning 3100: Network layer error occured: ''\n");
    EXPECT_TRUE(calls.empty());

    // Takes the udp and connecting doubles and the socket maker back out of the program-wide
    // registry, so later tests do not reach them.
    registry.remove_socket(*udp);
    registry.remove_socket(*connecting);
    registry.set_accepted_socket_maker(nullptr);
}

// A tcp data notice (code 2) for socket 1000, which nobody registered, throws and leaves 9003 as
// the last error code. Stderr is captured only to keep the output quiet.
TEST_F(event_loop, NetworkNoticeForAnUnknownSocketEndsTheProgram) {
    testing::internal::CaptureStderr();
    EXPECT_THROW(loop.dispatch_event(user_event(2, 1000)), GX_ERROR_EXCEPTION);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(error_handler().last_error_code(), 9003);
}

// With nothing queued, each process_events publishes one update with a null argument. It then
// sleeps the whole 30 ms, because the fake clock never moved.
TEST_F(event_loop, EmptyQueueGivesOneUpdateAndSleepsTheSlice) {
    record_keys();
    loop.process_events();
    loop.process_events();
    EXPECT_EQ(calls, (trace{"update", "update"}));
    EXPECT_EQ(sleeps, (std::vector<int32_t>{30, 30}));
}

TEST_F(event_loop, SliceEndsBeforeTakingTheNextEvent) {
    record_keys();
    // Each key handler takes 11 ms. Slice 1000..1030: a at 1000, b at 1011,
    // c at 1022; at 1033 the slice is over and d stays queued.
    loop.key_down_event.subscribe([this](const auto&) { now += 11; });
    push_key(SDLK_a);
    push_key(SDLK_b);
    push_key(SDLK_c);
    push_key(SDLK_d);
    loop.process_events();
    EXPECT_EQ(calls, (trace{"key 97", "key 98", "key 99", "update"}));
    EXPECT_TRUE(sleeps.empty());  // past the slice's end: no sleep

    // The next step calls its due procedures first, then takes d.
    calls.clear();
    // The procedure is due at 1032 and the clock already reads 1033, so call_delayed_procedures
    // runs it before the next events are taken.
    gx_time().add_procedure([this] { calls.push_back("procedure"); }, 1032);
    loop.call_delayed_procedures();
    loop.process_events();  // slice 1033..1063, d takes until 1044
    EXPECT_EQ(calls, (trace{"procedure", "key 100", "update"}));
    // The sleep is the slice end minus the clock after the update: 1063 - 1044 = 19.
    EXPECT_EQ(sleeps, (std::vector<int32_t>{19}));

    // Slice 0: only events taken while the clock still reads the start; no sleep.
    calls.clear();
    sleeps.clear();
    // A zero slice starts and ends at 2000. The +11 handler is still subscribed, so e moves the
    // clock to 2011, the slice is over, and f stays queued.
    now = 2000;
    loop.set_time_for_event_processing(0);
    push_key(SDLK_e);
    push_key(SDLK_f);
    loop.process_events();
    EXPECT_EQ(calls, (trace{"key 101", "update"}));
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(event_loop, SliceArithmeticWrapsAtTheEndOfTheTickRange) {
    record_keys();
    // The slice end, start + 30, overflows past the maximum by 20 and wraps to INT32_MIN + 19.
    now = std::numeric_limits<int32_t>::max() - 10;  // the slice ends past the wrap
    loop.process_events();
    EXPECT_EQ(calls, (trace{"update"}));
    // The end wrapped to a negative tick, so the signed test finds the slice over.
    EXPECT_TRUE(sleeps.empty());
}

// A stop from a handler does not cut the step short: a is still dispatched, the update is
// published, and the 30 ms sleep is taken before dispatch returns. dispose() returns true
// afterwards. A second dispatch on the stopped loop dispatches nothing, so b is never seen.
TEST_F(event_loop, StopFinishesTheStepThenDispatchReturns) {
    record_keys();
    loop.key_down_event.subscribe([this](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) {
        if (e->key() == SDLK_ESCAPE) loop.stop();
    });
    push_key(SDLK_ESCAPE);
    push_key(SDLK_a);
    loop.dispatch();
    EXPECT_TRUE(loop.dispose());
    EXPECT_EQ(calls, (trace{"key 27", "key 97", "update"}));
    EXPECT_EQ(sleeps, (std::vector<int32_t>{30}));

    // A stopped loop stays stopped.
    push_key(SDLK_b);
    loop.dispatch();
    EXPECT_EQ(calls.size(), 3u);
}

// Each update moves the clock 40 ms. Step 1 starts at 1000, before the procedure is due at 1030,
// and leaves the clock at 1040. Step 2 therefore runs the procedure first, and the third update
// stops the loop.
TEST_F(event_loop, StepsRunUntilStoppedWithProceduresFirst) {
    record_keys();
    int steps = 0;
    loop.update_event.subscribe([&](void*) {
        now += 40;
        if (++steps == 3) loop.stop();
    });
    gx_time().add_procedure([this] { calls.push_back("procedure"); }, 1030);
    loop.dispatch();
    // The procedure is due in the second step (at 1040), before that step's events.
    EXPECT_EQ(calls, (trace{"update", "procedure", "update", "update"}));
}

// In wait mode no update is published. Stopping on b ends dispatch while c is still queued, which
// gx_eq_poll's return of 1 confirms.
TEST_F(event_loop, WaitModeBlocksForEventsWithoutUpdates) {
    record_keys();
    loop.set_wait(true);
    loop.key_down_event.subscribe([this](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) {
        if (e->key() == SDLK_b) loop.stop();
    });
    push_key(SDLK_a);
    push_key(SDLK_b);
    push_key(SDLK_c);
    loop.dispatch();
    EXPECT_EQ(calls, (trace{"key 97", "key 98"}));
    SDL_Event left{};
    EXPECT_EQ(gx_eq_poll(&left), 1);  // c is still queued
}

// Delayed procedures run before each wait, so one that falls due while the
// loop waits runs only once the next event has arrived and been dispatched.
TEST_F(event_loop, WaitModeRunsDueProceduresOnlyAfterTheNextEvent) {
    record_keys();
    loop.set_wait(true);
    // Atomics because the loop's thread reads the tick source while the sender thread changes
    // ticks and watches reads.
    std::atomic<int32_t> ticks{1000};
    std::atomic<int> reads{0};
    gx_time().set_tick_source([&] {
        ++reads;
        return ticks.load();
    });
    loop.key_down_event.subscribe([this](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) {
        if (e->key() == SDLK_b) loop.stop();
    });
    gx_time().add_procedure([this] { calls.push_back("procedure"); }, 1050);
    std::thread sender([&] {
        // The loop has looked at the procedures and waits: it is due from now.
        while (reads == 0) std::this_thread::yield();
        ticks = 1100;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SDL_Event e{};
        e.type = e.key.type = SDL_KEYDOWN;
        for (SDLKey key : {SDLK_a, SDLK_b}) {
            e.key.keysym.sym = key;
            gx_eq_push(&e);
        }
    });
    // The loop blocks on the empty queue until the sender pushes a. That dispatch is followed by
    // the now-due procedure, then b stops it.
    loop.dispatch();
    sender.join();
    EXPECT_EQ(calls, (trace{"key 97", "procedure", "key 98"}));
}

// Nothing could reach a loop without the kit: not even the quit event.
TEST_F(event_loop, DispatchWithoutTheEventQueueKitIsAnErrorNamingIt) {
    // Shuts the event queue kit before dispatch. In both modes dispatch must throw Error 9003,
    // with a message naming gx_eq_init, before any update is published.
    gx_eq_quit();
    // A loop that runs all the same ends at its first sleep.
    gx_time().set_delay_function([this](int32_t) { loop.stop(); });
    for (const bool wait : {false, true}) {
        loop.set_wait(wait);
        int steps = 0;
        loop.update_event.subscribe([&](void*) { ++steps; });
        testing::internal::CaptureStderr();
        EXPECT_THROW(loop.dispatch(), GX_ERROR_EXCEPTION) << "wait mode " << wait;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Error 9003"), std::string::npos) << said;
        EXPECT_NE(said.find("gx_eq_init"), std::string::npos) << said;
        EXPECT_EQ(steps, 0);
    }
}

// The kit stopped while the loop waits: it blocks instead of spinning.
TEST_F(event_loop, WaitModeWhoseKitStopsBlocksInsteadOfSpinning) {
    // reads guards against spinning: a loop that never sleeps never advances `now`, so after
    // 100000 reads it is stopped and the EXPECT_LT fails. The delay function advances `now` by
    // each sleep.
    loop.set_wait(true);
    int reads = 0;
    gx_time().set_tick_source([&] {
        // A loop that never sleeps never moves this clock: give up.
        if (++reads == 100000) loop.stop();
        return now;
    });
    gx_time().set_delay_function([this](int32_t ms) {
        sleeps.push_back(ms);
        now += ms;
    });
    // Due one tick before the start, so it runs in the first step and shuts the kit while the loop
    // is in wait mode.
    gx_time().add_procedure([] { gx_eq_quit(); }, now - 1);  // due at once
    // Due 95 ms after the start; once it runs and stops the loop, dispatch returns.
    gx_time().add_procedure([this] { loop.stop(); }, now + 95);
    loop.dispatch();
    EXPECT_LT(reads, 100000);
    // Blocked in steps of the kit's wake-up period: ten until the procedure was
    // due, one more in the step in which it stopped the loop.
    EXPECT_EQ(sleeps, std::vector<int32_t>(11, GX_EQ_WAKE_UP_MS));
}

// Uses the real clock: five steps, each sleeping out its 30 ms slice, must take at least 140 ms.
// The upper bound of 250 ms is checked after subtracting the time the thread spent waiting for a
// processor. That check is skipped when own_run_delay_ms gave a negative value before the run.
TEST(EventLoopPacing, RealClockStepsLastAboutTheSlice) {
    gx_test::sdl_session sdl;
    GX_EVENT_LOOP loop;
    int steps = 0;
    loop.update_event.subscribe([&](void*) {
        if (++steps == 5) loop.stop();
    });
    const double held_back_before = gx_test::own_run_delay_ms();
    const auto start = std::chrono::steady_clock::now();
    loop.dispatch();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(steps, 5);
    EXPECT_GE(elapsed, 5 * 30 - 10);  // the last millisecond of a slice may be cut short
    // Beyond the slices: what the machine kept the thread waiting for a
    // processor (a late wake-up), and a margin for the steps' own work.
    if (held_back_before >= 0) {
        const double held_back = gx_test::own_run_delay_ms() - held_back_before;
        EXPECT_LT(static_cast<double>(elapsed) - held_back, 5 * 30 + 100) << "held back " << held_back << " ms";
    }
}

}  // namespace
