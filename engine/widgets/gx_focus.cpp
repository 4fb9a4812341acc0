#include "engine/widgets/gx_focus.h"

#include <algorithm>

#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_input_owner.h"

void GX_KEYBOARD_FOCUS::set_focus(GX_COMPONENT* c) {
    GX_COMPONENT* old = current_focus();
    if (c == old) return;
    // The loser's subscribers may destroy c, or set the focus themselves:
    // during the notice nothing has the focus, so a nested set_focus tells
    // nobody else that it was lost, and the later request stands.
    const GX_GUARD<GX_COMPONENT> requested(c);
    const bool could_take_input = c != nullptr && c->can_take_input();
    if (old != nullptr) {
        current_focus_.reset();
        // Each holder lives through its own notice (gx_lifetime.h, rule 2).
        const auto held = gx_keep_alive(*old);
        old->focus_lost_event.publish();
        GX_INPUT_OWNER::notice_published();
        if (current_focus() != nullptr) return;
    }
    // A component that the loser's notice took away (hid, disabled, took
    // out of the scene) does not take the focus.
    GX_COMPONENT* taker = requested.get();
    if (taker != nullptr && could_take_input && !taker->can_take_input()) taker = nullptr;
    current_focus_ = taker != nullptr ? taker : default_focus_.get();
    if (GX_COMPONENT* now = current_focus()) {
        const auto held = gx_keep_alive(*now);
        now->focus_received_event.publish();
        GX_INPUT_OWNER::notice_published();
    }
}

void GX_KEYBOARD_FOCUS::apply_new_focus() {
    GX_COMPONENT* c = new_focus();
    set_focus(c != nullptr && c->can_take_input() ? c : nullptr);
}

void GX_KEYBOARD_FOCUS::drop_focus() {
    GX_COMPONENT* old = current_focus();
    if (old == nullptr) return;
    GX_COMPONENT* fallback = default_focus();
    if (fallback == old || (fallback != nullptr && !fallback->is_input_reachable())) fallback = nullptr;
    current_focus_ = fallback;
    // Queued: the caller (a hide or a removal in the middle of other work)
    // must not see its world changed by the notices' subscribers.
    GX_COMPONENT_EVENT_QUEUE& queue = component_event_queue();
    queue.add(*old, old->focus_lost_event);
    if (fallback != nullptr) queue.add(*fallback, fallback->focus_received_event);
}

bool GX_JOYSTICK_FOCUS::has_focus() const {
    return std::any_of(focus_list_impl_.begin(), focus_list_impl_.end(),
                       [](const GX_GUARD<GX_COMPONENT>& g) { return g.get() != nullptr; });
}

void GX_JOYSTICK_FOCUS::remove_focus(GX_COMPONENT& c) {
    std::erase_if(focus_list_impl_, [&c](const GX_GUARD<GX_COMPONENT>& g) { return g.get() == &c; });
}

std::vector<GX_COMPONENT*> GX_JOYSTICK_FOCUS::focus_list() const {
    std::vector<GX_COMPONENT*> result;
    for (const auto& g : focus_list_impl_) {
        if (GX_COMPONENT* c = g.get()) result.push_back(c);
    }
    return result;
}

namespace {
// A subscriber may change the list, or destroy a listed component, while
// the event is published: the walk keeps to the live components that are
// still listed.
template <class E, class C>
void publish_to_all(const std::vector<GX_GUARD<GX_COMPONENT>>& list, C GX_JOYSTICK_SENSITIVE::*channel,
                    const std::shared_ptr<E>& event) {
    gx_walk_snapshot(
        list,
        [&list](const GX_GUARD<GX_COMPONENT>& g) {
            const GX_COMPONENT* c = g.get();
            return c != nullptr && std::any_of(list.begin(), list.end(),
                                               [c](const GX_GUARD<GX_COMPONENT>& l) { return l.get() == c; });
        },
        [channel, &event](const GX_GUARD<GX_COMPONENT>& g) {
            // Wherever the component is: the list is the program's, not a scene's.
            GX_COMPONENT* c = g.get();
            if (c->is_input_reachable() && c->has_input_arrived()) {
                const auto held = gx_keep_alive(*c);
                (c->*channel).publish(event);
                GX_INPUT_OWNER::notice_published();
            }
        });
}
}  // namespace

void GX_JOYSTICK_FOCUS::publish_joystick_axis_event(const std::shared_ptr<GX_JOYSTICK_AXIS_EVENT>& event) {
    publish_to_all(focus_list_impl_, &GX_JOYSTICK_SENSITIVE::joystick_axis_event, event);
}
void GX_JOYSTICK_FOCUS::publish_joystick_ball_event(const std::shared_ptr<GX_JOYSTICK_BALL_EVENT>& event) {
    publish_to_all(focus_list_impl_, &GX_JOYSTICK_SENSITIVE::joystick_ball_event, event);
}
void GX_JOYSTICK_FOCUS::publish_joystick_button_down_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event) {
    publish_to_all(focus_list_impl_, &GX_JOYSTICK_SENSITIVE::joystick_button_down_event, event);
}
void GX_JOYSTICK_FOCUS::publish_joystick_button_up_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event) {
    publish_to_all(focus_list_impl_, &GX_JOYSTICK_SENSITIVE::joystick_button_up_event, event);
}
void GX_JOYSTICK_FOCUS::publish_joystick_hat_event(const std::shared_ptr<GX_JOYSTICK_HAT_EVENT>& event) {
    publish_to_all(focus_list_impl_, &GX_JOYSTICK_SENSITIVE::joystick_hat_event, event);
}

// The holders are never destroyed: guards in them must not be torn down
// after the components' own statics.
GX_MOUSE_FOCUS& mouse_focus() {
    static GX_MOUSE_FOCUS* holder = new GX_MOUSE_FOCUS();
    return *holder;
}
GX_KEYBOARD_FOCUS& keyboard_focus() {
    static GX_KEYBOARD_FOCUS* holder = new GX_KEYBOARD_FOCUS();
    return *holder;
}
GX_JOYSTICK_FOCUS& joystick_focus() {
    static GX_JOYSTICK_FOCUS* holder = new GX_JOYSTICK_FOCUS();
    return *holder;
}
