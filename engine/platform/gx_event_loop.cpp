#include "engine/platform/gx_event_loop.h"

#include <cstring>
#include <vector>

#include "engine/platform/c/gx_audio_bridge.h"
#include "engine/platform/c/gx_event_queue.h"
#include "engine/platform/c/gxnet.h"
#include "engine/platform/gx_audio_events.h"
#include "engine/base/gx_error_handler.h"
#include "engine/platform/gx_network_subsystem.h"
#include "engine/platform/gx_sockets.h"
#include "engine/base/gx_support.h"
#include "engine/base/gx_time.h"

namespace {

// A user event's data word as the 32-bit integer the layers put into it.
int32_t word(void* data) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(data)); }

template <class E, class C>
void publish_new(C& channel, const SDL_Event& record) {
    const std::shared_ptr<E> event = std::make_shared<E>(record);
    channel.publish(event);
}

}  // namespace

GX_SOCKETS& GX_EVENT_LOOP::sockets() {
    // Taken once for the whole run; the first use makes the network subsystem.
    static GX_SOCKETS& registry = network_subsystem().sockets();
    return registry;
}

void GX_EVENT_LOOP::dispatch() {
    // Without the kit nothing would ever arrive (input, quit, the network's
    // and the audio's notices): the loop would run deaf.
    if (!gx_eq_is_running()) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {"GX_EVENT_LOOP.dispatch: the event-queue kit is not running, call gx_eq_init "
                                     "(or initialize_screen) first"});
    }
    if (wait_) {
        SDL_Event record;
        std::memset(&record, 0, sizeof record);
        while (!dispose_) {
            call_delayed_procedures();
            if (gxnet_take_kept_notice(&record) == 1 || gx_eq_wait(&record) == 1) {
                dispatch_event(record);
                publish_audio_finishes();
            } else {
                // The event-queue kit was stopped meanwhile, so nothing can arrive:
                // block as an empty queue would, waking as often as the kit
                // does, so that delayed procedures still run (and may stop us).
                gx_time().delay(GX_EQ_WAKE_UP_MS);
            }
        }
    } else {
        while (!dispose_) {
            call_delayed_procedures();
            process_events();
        }
    }
}

void GX_EVENT_LOOP::process_events() {
    SDL_Event record;
    std::memset(&record, 0, sizeof record);
    GX_TIME& time = gx_time();
    const int32_t end = gx_ticks_add(time.ticks(), time_for_event_processing_);
    // The time test comes first: no event is taken once the slice is over.
    // The network layer's kept notices are older than anything in SDL's
    // queue, and a handler may add to them: they are looked at before each.
    while (time.ticks() <= end && (gxnet_take_kept_notice(&record) == 1 || gx_eq_poll(&record) == 1)) {
        dispatch_event(record);
    }
    publish_audio_finishes();
    update_event.publish(nullptr);
    const int32_t now = time.ticks();
    if (now < end) time.delay(gx_ticks_sub(end, now));
}

void GX_EVENT_LOOP::call_delayed_procedures() { gx_time().call_due_procedures(); }

void GX_EVENT_LOOP::publish_audio_finishes() {
    if (gx_audio_pending_finishes() <= 0) return;
    // Only what is counted now: a handler that starts and halts sounds does
    // not keep this step going. Each is taken just before its publication,
    // so one that a handler's error leaves untaken comes next time.
    struct due_channel {
        int channel;
        int32_t count;
    };
    std::vector<due_channel> due;
    const int seen = gx_audio_channels_seen();
    for (int channel = 0; channel < seen; ++channel) {
        const int32_t count = gx_audio_pending_channel_finishes(channel);
        if (count > 0) due.push_back({channel, count});
    }
    const int32_t music = gx_audio_pending_music_finishes();
    for (const due_channel& d : due) {
        for (int32_t i = 0; i < d.count && gx_audio_take_channel_finish(d.channel) == 1; ++i) {
            audio_events().channel_finished_event.publish(d.channel + 1);
        }
    }
    for (int32_t i = 0; i < music && gx_audio_take_music_finish() == 1; ++i) {
        audio_events().music_finished_event.publish();
    }
}

void GX_EVENT_LOOP::dispatch_event(const SDL_Event& record) {
    switch (record.type) {
        case SDL_ACTIVEEVENT: publish_new<GX_ACTIVE_EVENT>(active_event, record); break;
        case SDL_KEYDOWN: publish_new<GX_KEYBOARD_EVENT>(key_down_event, record); break;
        case SDL_KEYUP: publish_new<GX_KEYBOARD_EVENT>(key_up_event, record); break;
        case SDL_MOUSEMOTION: publish_new<GX_MOUSEMOTION_EVENT>(mouse_motion_event, record); break;
        case SDL_MOUSEBUTTONDOWN: publish_new<GX_MOUSEBUTTON_EVENT>(mouse_button_down_event, record); break;
        case SDL_MOUSEBUTTONUP: publish_new<GX_MOUSEBUTTON_EVENT>(mouse_button_up_event, record); break;
        case SDL_JOYAXISMOTION: publish_new<GX_JOYSTICK_AXIS_EVENT>(joystick_axis_event, record); break;
        case SDL_JOYBALLMOTION: publish_new<GX_JOYSTICK_BALL_EVENT>(joystick_ball_event, record); break;
        case SDL_JOYHATMOTION: publish_new<GX_JOYSTICK_HAT_EVENT>(joystick_hat_event, record); break;
        case SDL_JOYBUTTONDOWN: publish_new<GX_JOYSTICK_BUTTON_EVENT>(joystick_button_down_event, record); break;
        case SDL_JOYBUTTONUP: publish_new<GX_JOYSTICK_BUTTON_EVENT>(joystick_button_up_event, record); break;
        case SDL_QUIT: publish_new<GX_QUIT_EVENT>(quit_event, record); break;
        case SDL_SYSWMEVENT: publish_new<GX_WINDOWMANAGER_EVENT>(window_manager_event, record); break;
        case SDL_VIDEORESIZE: publish_new<GX_RESIZE_EVENT>(resize_event, record); break;
        case SDL_VIDEOEXPOSE: publish_new<GX_EXPOSE_EVENT>(expose_event, record); break;
        case SDL_USEREVENT: dispatch_user_event(record); break;
        default:
            error_handler().raise_error(GX_ERROR_CODES::unknown_event, {static_cast<int32_t>(record.type)});
    }
}

void GX_EVENT_LOOP::dispatch_user_event(const SDL_Event& record) {
    const SDL_UserEvent& user = record.user;
    switch (user.code) {
        case network_error_code: {
            // An application may post code 0 without a text: that reads as "".
            const char* text = static_cast<const char*>(user.data2);
            error_handler().raise_warning(GX_ERROR_CODES::network_layer_error, {std::string(text ? text : "")});
            break;
        }
        case tcp_accept_code: sockets().handle_tcp_accept_event(word(user.data2), word(user.data1)); break;
        case tcp_receive_code:
            sockets().handle_tcp_receive_event(word(user.data1), gxnet_event_generation(&record));
            break;
        case tcp_close_code:
            sockets().handle_tcp_close_event(word(user.data1), gxnet_event_generation(&record));
            break;
        case tcp_connect_code: sockets().handle_tcp_connect_event(word(user.data1), user.data2); break;
        case tcp_connect_failed_code: sockets().handle_tcp_connect_failed_event(word(user.data1), user.data2); break;
        case udp_receive_code:
            sockets().handle_udp_receive_event(word(user.data1), gxnet_event_generation(&record));
            break;
        case udp_send_failed_code:
            sockets().handle_udp_send_event(word(user.data1), word(user.data2), gxnet_event_generation(&record));
            break;
        case resolve_finished_code: sockets().handle_resolve_finished_event(word(user.data1)); break;
        case channel_finished_code:
        case music_finished_code:
            if (user.data2 == gx_audio_doorbell()) {
                publish_audio_finishes();
            } else if (user.code == channel_finished_code) {
                audio_events().channel_finished_event.publish(gx_ticks_add(word(user.data1), 1));
            } else {
                audio_events().music_finished_event.publish();
            }
            break;
        default: publish_new<GX_USER_EVENT>(user_event, record); break;
    }
}
