// gx_event_loop.h: GX_EVENT_LOOP, the heartbeat of a scene.
//
// Each step calls the delayed procedures that are due, then takes SDL events
// from the event-queue kit for at most one time slice (30 ms by default),
// turns each into its typed event and publishes it on the channel of its kind,
// publishes update_event once, and sleeps what remains of the slice. SDL user
// events carry the notices of the layers below: network notices (codes 1 to
// 8) go straight to the shared socket registry; code 0 is a network layer
// error (warning network_layer_error); every other code is a plain
// GX_USER_EVENT. An SDL type the loop does not know is error unknown_event.
// The notices the network layer kept rather than queue (see gxnet.h) are
// taken before each event of SDL's queue, so none is lost however full that
// queue gets.
// The audio bridge counts the mixer's finishes: each step (before its update
// tick), and each doorbell event of the bridge (codes 20 and 21), publishes
// those counted so far on the shared audio events, each once. A code 20 or
// 21 that the program posts itself is published as it is (channel data1 + 1).
//
// stop() ends dispatch() when the current step is over: events already taken
// in that slice and its update tick are still published. A stopped loop stays
// stopped. The loop owns its channels; subscribers are called on the main
// thread, and each channel's subscribers share the one event object.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>

#include "engine/platform/gx_event.h"
#include "engine/base/gx_event_channel.h"

class GX_SOCKETS;

class GX_EVENT_LOOP {
public:
    template <class E>
    using channel = GX_EVENT_CHANNEL<const std::shared_ptr<E>&>;

    // SDL user-event codes of the layers below the engine.
    static constexpr int32_t network_error_code = 0;
    static constexpr int32_t tcp_accept_code = 1;
    static constexpr int32_t tcp_receive_code = 2;
    static constexpr int32_t tcp_close_code = 3;
    static constexpr int32_t tcp_connect_code = 4;
    static constexpr int32_t tcp_connect_failed_code = 5;
    static constexpr int32_t udp_receive_code = 6;
    static constexpr int32_t udp_send_failed_code = 7;
    static constexpr int32_t resolve_finished_code = 8;
    static constexpr int32_t channel_finished_code = 20;
    static constexpr int32_t music_finished_code = 21;

    static constexpr int32_t default_time_for_event_processing = 30;

    GX_EVENT_LOOP() = default;  // make: polling mode, not stopped, 30 ms slice
    GX_EVENT_LOOP(const GX_EVENT_LOOP&) = delete;
    GX_EVENT_LOOP& operator=(const GX_EVENT_LOOP&) = delete;

    channel<GX_ACTIVE_EVENT> active_event;
    channel<GX_KEYBOARD_EVENT> key_down_event;
    channel<GX_KEYBOARD_EVENT> key_up_event;
    channel<GX_MOUSEMOTION_EVENT> mouse_motion_event;
    channel<GX_MOUSEBUTTON_EVENT> mouse_button_down_event;
    channel<GX_MOUSEBUTTON_EVENT> mouse_button_up_event;
    channel<GX_JOYSTICK_AXIS_EVENT> joystick_axis_event;
    channel<GX_JOYSTICK_BALL_EVENT> joystick_ball_event;
    channel<GX_JOYSTICK_BUTTON_EVENT> joystick_button_down_event;
    channel<GX_JOYSTICK_BUTTON_EVENT> joystick_button_up_event;
    channel<GX_JOYSTICK_HAT_EVENT> joystick_hat_event;
    channel<GX_RESIZE_EVENT> resize_event;
    channel<GX_WINDOWMANAGER_EVENT> window_manager_event;
    channel<GX_USER_EVENT> user_event;
    channel<GX_EXPOSE_EVENT> expose_event;
    channel<GX_QUIT_EVENT> quit_event;
    // Once per step in polling mode; the argument is always null (handlers
    // read the tick count from gx_time()).
    GX_EVENT_CHANNEL<void*> update_event;

    bool wait() const { return wait_; }
    // Wait mode blocks for each event and publishes no update tick. Should
    // the event-queue kit stop while it runs, it still blocks (no event can
    // come), calling the delayed procedures every GX_EQ_WAKE_UP_MS, as the
    // kit wakes up.
    void set_wait(bool value) { wait_ = value; }
    bool dispose() const { return dispose_; }
    int32_t time_for_event_processing() const { return time_for_event_processing_; }
    void set_time_for_event_processing(int32_t milliseconds) { time_for_event_processing_ = milliseconds; }

    // Runs steps until stop() has been called. Without the event-queue kit
    // (gx_eq_init) nothing could reach it: error should_never_happen naming
    // the kit.
    void dispatch();
    // One step in polling mode (without the delayed procedures).
    void process_events();
    // Turns one SDL event into its engine form and delivers it.
    void dispatch_event(const SDL_Event& record);
    void call_delayed_procedures();
    // Publishes the finishes the audio bridge counted (see above).
    void publish_audio_finishes();
    void stop() { dispose_ = true; }

private:
    void dispatch_user_event(const SDL_Event& record);
    static GX_SOCKETS& sockets();

    bool wait_ = false;
    bool dispose_ = false;
    int32_t time_for_event_processing_ = default_time_for_event_processing;
};
