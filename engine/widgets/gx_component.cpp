/*
 * Implements the input side of components. Position, size and visibility changes queue component
 * events, and disabling and enabling silence and resume every input channel. A shared stamp is
 * bumped by make, show, hide, enable, disable and destruction; answers() then lazily recomputes
 * visibility, reachability and the top ancestor along the input parent chain. Each mouse handler
 * keeps its component alive while publishing and tells the current input owner afterwards.
 * GX_INPUT_ARRIVAL numbers nested input deliveries, so has_input_arrived can compare them with a
 * component's recorded arrival.
 */
#include "engine/widgets/gx_component.h"

#include <vector>

#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_input_owner.h"

// --- GX_INPUT_SENSITIVE ----------------------------------------------------

template <class F>
void GX_INPUT_SENSITIVE::for_each_input_channel(F f) {
    // The one list of channels that both suspend and resume walk, so the two always reach the same
    // set.
    f(joystick_axis_event);
    f(joystick_ball_event);
    f(joystick_button_down_event);
    f(joystick_button_up_event);
    f(joystick_hat_event);
    f(mouse_button_down_event);
    f(mouse_button_up_event);
    f(mouse_clicked_event);
    f(mouse_moved_event);
    f(mouse_dragged_event);
    f(mouse_drag_start_event);
    f(mouse_drag_stop_event);
    f(mouse_wheel_up_event);
    f(mouse_wheel_down_event);
    f(mouse_entered_event);
    f(mouse_exited_event);
    f(key_down_event);
    f(key_up_event);
    f(focus_received_event);
    f(focus_lost_event);
}

void GX_INPUT_SENSITIVE::make_input_channels() {
    is_mouse_sensitive_ = true;
    is_keyboard_sensitive_ = true;
    is_joystick_sensitive_ = true;
}

void GX_INPUT_SENSITIVE::suspend_input_channels() {
    for_each_input_channel([](auto& input) { input.suspend(); });
}

void GX_INPUT_SENSITIVE::resume_input_channels() {
    for_each_input_channel([](auto& input) { input.resume(); });
}

// --- GX_COMPONENT ----------------------------------------------------------

GX_COMPONENT::GX_COMPONENT() : lifetime_token_(std::make_shared<const int>(0)) {}

GX_COMPONENT::~GX_COMPONENT() {
    // Guards read as none from here on, even while members are torn down.
    lifetime_token_.reset();
    // A child that outlives this component has no parent from now on.
    input_structure_changed();
}

void GX_COMPONENT::make_component() {
    is_make_component_called_ = true;
    make_input_channels();
    is_visible_ = true;
    is_enabled_ = true;
    input_structure_changed();
    tooltip_.reset();
}

void GX_COMPONENT::set_position(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
    component_event_queue().add(*this, move_event);
}

void GX_COMPONENT::set_size(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    size_assigned();
    component_event_queue().add(*this, resize_event);
}

void GX_COMPONENT::show() {
    is_visible_ = true;
    input_structure_changed();
    component_event_queue().add(*this, show_event);
}

void GX_COMPONENT::hide() {
    is_visible_ = false;
    input_structure_changed();
    component_event_queue().add(*this, hide_event);
    // Hiding drops keyboard focus when it sits on this component or on anything below it in the
    // input parent chain.
    withdraw_input();
}

void GX_COMPONENT::enable() {
    is_enabled_ = true;
    input_structure_changed();
    resume_input_channels();
}

void GX_COMPONENT::disable() {
    is_enabled_ = false;
    input_structure_changed();
    // Before the channels fall silent, so the focus holder hears its loss.
    withdraw_input();
    suspend_input_channels();
}

namespace {
// Counts the changes that may change a component's kept answers.
uint64_t& input_structure_stamp() {
    // This stamp is shared by all components, so one bump invalidates every component's kept
    // answers at once.
    static uint64_t stamp = 1;
    return stamp;
}
}  // namespace

void GX_COMPONENT::input_structure_changed() { ++input_structure_stamp(); }

const GX_COMPONENT::kept_answers& GX_COMPONENT::answers() const {
    const uint64_t stamp = input_structure_stamp();
    // Fast path: nothing in the input structure has changed since these answers were computed.
    if (kept_.stamp == stamp) return kept_;
    // Up to the first parent that knows its answers (or the top), then down
    // again: each component on the way is asked once per structure.
    std::vector<const GX_COMPONENT*> chain;
    const GX_COMPONENT* c = this;
    // For a chain button, panel, window where only the window holds current answers, chain
    // collects button and then panel, and c stops at the window.
    for (; c != nullptr && c->kept_.stamp != stamp; c = c->input_parent()) chain.push_back(c);
    // When no ancestor holds current answers, the outermost component starts from visible,
    // reachable and no top, so it becomes its own top.
    kept_answers above{stamp, true, true, nullptr};
    if (c != nullptr) above = c->kept_;
    // The loop walks the chain outermost first, so each component derives its answers from a
    // parent that is already up to date.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GX_COMPONENT* k = *it;
        k->kept_.stamp = stamp;
        // Visibility ignores enablement, while reachability needs every ancestor visible and
        // enabled. A visible button inside a disabled panel is therefore input-visible but not
        // reachable.
        k->kept_.is_visible = above.is_visible && k->is_visible_;
        k->kept_.is_reachable = above.is_reachable && k->is_visible_ && k->is_enabled_;
        k->kept_.top = above.top != nullptr ? above.top : k;
        above = k->kept_;
    }
    return kept_;
}

bool GX_COMPONENT::is_input_reachable() const { return answers().is_reachable; }

bool GX_COMPONENT::is_input_visible() const { return answers().is_visible; }

const GX_COMPONENT& GX_COMPONENT::input_top() const { return *answers().top; }

bool GX_COMPONENT::can_take_input() const {
    // With no input owner, reachability alone decides; with one, the owner must also count the
    // component as part of its scene.
    if (!is_input_reachable()) return false;
    const GX_INPUT_OWNER* owner = GX_INPUT_OWNER::current();
    return owner == nullptr || owner->is_in_scene(*this);
}

bool GX_COMPONENT::has_input_arrived() const {
    const uint64_t arrival = GX_INPUT_ARRIVAL::current();
    // Outside any delivery the current number is 0 and every component counts as arrived. Inside a
    // delivery, only a component whose stored number equals the current one counts.
    return arrival == 0 || input_arrival_ == arrival;
}

bool GX_COMPONENT::contains_component(const GX_COMPONENT* c) const {
    // The walk starts at c itself, so a component contains itself and all its descendants, and
    // null is contained by nothing.
    for (; c != nullptr; c = c->input_parent()) {
        if (c == this) return true;
    }
    return false;
}

void GX_COMPONENT::withdraw_input() {
    GX_KEYBOARD_FOCUS& keys = keyboard_focus();
    // Focus is dropped only when it lies within this component; focus held elsewhere is left
    // alone.
    if (contains_component(keys.current_focus())) keys.drop_focus();
}

void GX_COMPONENT::refresh() {
    // The three drawing steps always run in this order, each as a virtual call.
    prepare_drawing();
    redraw();
    draw();
}

// Each handler holds the component while it publishes: a subscriber may
// drop its last owner and then still read it (gx_lifetime.h, rule 2).
void GX_COMPONENT::handle_mouse_button_down(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    const auto self = gx_keep_alive(*this);
    // The input owner learns which component took the press before any subscriber runs.
    if (GX_INPUT_OWNER* owner = GX_INPUT_OWNER::current()) owner->note_press_receiver(*this);
    mouse_button_down_event.publish(event, nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_button_up(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    const auto self = gx_keep_alive(*this);
    // The input owner is told the release was delivered before subscribers run; notice_published
    // follows in every handler.
    if (GX_INPUT_OWNER* owner = GX_INPUT_OWNER::current()) owner->note_release_delivered();
    mouse_button_up_event.publish(event, nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_clicked(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    const auto self = gx_keep_alive(*this);
    mouse_clicked_event.publish(event, nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_moved(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) {
    const auto self = gx_keep_alive(*this);
    mouse_moved_event.publish(event, nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_dragged(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) {
    const auto self = gx_keep_alive(*this);
    mouse_dragged_event.publish(event, nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_drag_start(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    const auto self = gx_keep_alive(*this);
    mouse_drag_start_event.publish(event, nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_drag_stop(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    const auto self = gx_keep_alive(*this);
    mouse_drag_stop_event.publish(event, nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_wheel_up() {
    const auto self = gx_keep_alive(*this);
    mouse_wheel_up_event.publish(nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_wheel_down() {
    const auto self = gx_keep_alive(*this);
    mouse_wheel_down_event.publish(nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_entered() {
    const auto self = gx_keep_alive(*this);
    mouse_entered_event.publish(nullptr);
    GX_INPUT_OWNER::notice_published();
}
void GX_COMPONENT::handle_mouse_exited() {
    const auto self = gx_keep_alive(*this);
    mouse_exited_event.publish(nullptr);
    GX_INPUT_OWNER::notice_published();
}

// --- GX_INPUT_ARRIVAL --------------------------------------------------------

namespace {
struct input_arrivals {
    uint64_t last = 0;
    uint64_t current = 0;
};
input_arrivals& arrivals() {
    static input_arrivals state;
    return state;
}
}  // namespace

// Numbers only grow and are never reused. The first arrival gets 1 and becomes current. One made
// inside it gets 2 and keeps 1 as outer_.
GX_INPUT_ARRIVAL::GX_INPUT_ARRIVAL() : number_(++arrivals().last), outer_(arrivals().current) {
    arrivals().current = number_;
}

// Restores the enclosing delivery's number, or 0 at the outermost level, so nested arrivals must
// end in reverse order.
GX_INPUT_ARRIVAL::~GX_INPUT_ARRIVAL() { arrivals().current = outer_; }

uint64_t GX_INPUT_ARRIVAL::current() { return arrivals().current; }
