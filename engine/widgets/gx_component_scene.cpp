#include "engine/widgets/gx_component_scene.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <optional>

#include "engine/application/gx_frame_counter.h"
#include "engine/base/gx_support.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/platform/c/gx_event_queue.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_label.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_options.h"


GX_COMPONENT_SCENE::GX_COMPONENT_SCENE() { is_make_component_scene_called_ = true; }

GX_COMPONENT_SCENE::~GX_COMPONENT_SCENE() = default;

// --- components ----------------------------------------------------------------

void GX_COMPONENT_SCENE::add_component(std::shared_ptr<GX_COMPONENT> component) {
    if (!component) return;
    GX_COMPONENT* raw = component.get();
    components_impl_.push_back(entry{std::move(component), GX_GUARD<GX_COMPONENT>(raw)});
    ++components_revision_;
}

void GX_COMPONENT_SCENE::add_component_unowned(GX_COMPONENT& component) {
    components_impl_.push_back(entry{nullptr, GX_GUARD<GX_COMPONENT>(&component)});
    ++components_revision_;
}

void GX_COMPONENT_SCENE::remove_component(const GX_COMPONENT& component) {
    // Held while it withdraws from input; it may die at the end.
    std::shared_ptr<GX_COMPONENT> keep;
    bool listed = false;
    std::erase_if(components_impl_, [&](const entry& e) {
        if (e.get() != &component) return false;
        listed = true;
        if (e.owner) keep = e.owner;
        return true;
    });
    ++components_revision_;
    if (listed) const_cast<GX_COMPONENT&>(component).withdraw_input();
}

void GX_COMPONENT_SCENE::raise_component(const GX_COMPONENT& component) {
    // An owning entry is kept before one that does not own.
    std::optional<entry> raised;
    std::erase_if(components_impl_, [&](const entry& e) {
        if (e.get() != &component) return false;
        if (!raised || (!raised->owner && e.owner)) raised = e;
        return true;
    });
    if (!raised) return;
    components_impl_.push_back(std::move(*raised));
    ++components_revision_;
}

bool GX_COMPONENT_SCENE::has_component(const GX_COMPONENT& component) const {
    return std::any_of(components_impl_.begin(), components_impl_.end(),
                       [&](const entry& e) { return e.get() == &component; });
}

std::vector<GX_COMPONENT*> GX_COMPONENT_SCENE::components() const {
    std::vector<GX_COMPONENT*> result;
    for (const entry& e : components_impl_) {
        if (GX_COMPONENT* c = e.get()) result.push_back(c);
    }
    return result;
}

// --- focus and hit test -----------------------------------------------------------

GX_COMPONENT* GX_COMPONENT_SCENE::component_at(int32_t x, int32_t y) const {
    for (auto it = components_impl_.rbegin(); it != components_impl_.rend(); ++it) {
        GX_COMPONENT* c = it->get();
        if (c != nullptr && c->is_visible() && c->x() < x && x < c->x() + c->width() && c->y() < y &&
            y < c->y() + c->height()) {
            return c;
        }
    }
    return nullptr;
}

void GX_COMPONENT_SCENE::set_mouse_focus(GX_COMPONENT* c) {
    GX_COMPONENT* old = mouse_focus();
    if (c == old) return;
    const GX_GUARD<GX_COMPONENT> next(c);
    if (old != nullptr) old->handle_mouse_exited();
    // The exit may have removed, hidden or disabled the new component: it
    // is the mouse focus, but hears no entry.
    c = next.get();
    mouse_focus_ = c;
    if (c != nullptr && c->takes_input_now()) c->handle_mouse_entered();
    // A disabled component under the pointer is still where its tooltip
    // comes from.
    if (GX_COMPONENT* still = next.get(); still != nullptr && still->is_visible()) ::mouse_focus().set_focus(still);
}

int32_t GX_COMPONENT_SCENE::screen_width() const { return video_subsystem().video_surface_width(); }
int32_t GX_COMPONENT_SCENE::screen_height() const { return video_subsystem().video_surface_height(); }

void GX_COMPONENT_SCENE::register_input_activity() {
    last_input_activity_ = gx_time().ticks();
    if (is_tooltip_visible_) hide_tooltip();
}

void GX_COMPONENT_SCENE::refresh_mouse_focus(bool even_none) {
    GX_COMPONENT* c = mouse_focus();
    if (c == nullptr ? !even_none : c->is_visible() && has_component(*c)) return;
    set_mouse_focus(component_at(screen_mouse_x_, screen_mouse_y_));
}

void GX_COMPONENT_SCENE::point_at(int32_t x, int32_t y) {
    screen_mouse_x_ = x;
    screen_mouse_y_ = y;
    set_mouse_focus(component_at(x, y));
}

void GX_COMPONENT_SCENE::mark_input_arrival(const GX_INPUT_ARRIVAL& arrival) {
    for (const entry& e : components_impl_) {
        GX_COMPONENT* c = e.get();
        if (c != nullptr && c->is_visible() && c->is_enabled()) c->mark_input_arrival(arrival.number());
    }
    // The focus holders may lie anywhere; the input owner decides whether
    // the keyboard focus holder takes keys here.
    for (GX_COMPONENT* keys : {keyboard_focus().current_focus(), keyboard_focus().default_focus()}) {
        if (keys != nullptr && keys->is_input_reachable()) keys->mark_input_arrival(arrival.number());
    }
    for (GX_COMPONENT* listed : joystick_focus().focus_list()) {
        if (listed->is_input_reachable()) listed->mark_input_arrival(arrival.number());
    }
}

GX_COMPONENT* GX_COMPONENT_SCENE::key_receiver() const {
    const GX_KEYBOARD_FOCUS& keys = keyboard_focus();
    GX_COMPONENT* c = keys.current_focus();
    if (c == nullptr) return nullptr;
    // The default focus is the program's fallback: it takes keys wherever it
    // lies, while it is visible and enabled.
    if (c == keys.default_focus()) return c->is_input_reachable() && c->has_input_arrived() ? c : nullptr;
    return c->takes_input_now() ? c : nullptr;
}

GX_COMPONENT* GX_COMPONENT_SCENE::input_focus() const {
    GX_COMPONENT* c = mouse_focus();
    if (c == nullptr || !c->takes_input_now() || !has_component(*c)) return nullptr;
    return c;
}

void GX_COMPONENT_SCENE::make_relative(GX_MOUSE_EVENT& event) const {
    if (GX_COMPONENT* c = mouse_focus()) event.set_position(event.raw_x() - c->x(), event.raw_y() - c->y());
}

// --- scene operations ------------------------------------------------------------

void GX_COMPONENT_SCENE::initialize_scene() {
    const GX_INPUT_OWNER::scope owning(input_owner_);
    // A button held since another scene is held here too (its press went
    // elsewhere, so its drags and release reach nobody). SDL's state already
    // counts the button events still queued, which this scene will hear: a
    // button whose first queued event is a press was up before it.
    uint32_t held = SDL_GetMouseState(nullptr, nullptr);
    SDL_Event queued[GX_EQ_CAPACITY + 1];
    const int count = SDL_PeepEvents(queued, GX_EQ_CAPACITY + 1, SDL_PEEKEVENT,
                                     SDL_EVENTMASK(SDL_MOUSEBUTTONDOWN) | SDL_EVENTMASK(SDL_MOUSEBUTTONUP));
    uint32_t seen = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_MouseButtonEvent& e = queued[i].button;
        const uint32_t b = e.button >= 1 && e.button <= 32 ? uint32_t{1} << (e.button - 1) : 0;
        if (e.type == SDL_MOUSEBUTTONDOWN && (seen & b) == 0) held &= ~b;
        seen |= b;
    }
    held_buttons_ = held & ~uint32_t{SDL_BUTTON(SDL_BUTTON_WHEELUP) | SDL_BUTTON(SDL_BUTTON_WHEELDOWN)};
    gesture_button_ = 0;
    is_drag_started_ = false;
    is_mouse_dragged_ = false;
    input_owner_.release_press();
    // What an earlier scene left in the shared holders (a keyboard focus)
    // is checked against this one before anything is heard.
    input_owner_.check();
    component_event_queue().flush();
    input_owner_.check();
}

void GX_COMPONENT_SCENE::end_scene() {
    {
        const GX_INPUT_OWNER::scope owning(input_owner_);
        component_event_queue().flush();
    }
    GX_SCENE::end_scene();
}

void GX_COMPONENT_SCENE::handle_update_event() {
    const GX_INPUT_OWNER::scope owning(input_owner_);
    // A mouse focus hidden or taken out since the last input hears that the
    // pointer left it (its hover look clears) before the frame is drawn.
    {
        const GX_INPUT_ARRIVAL arrival;
        mark_input_arrival(arrival);
        input_owner_.check_before_input();
    }
    show_tooltip_if_due();
    component_event_queue().flush();
    input_owner_.check();
}

void GX_COMPONENT_SCENE::redraw() {
    const auto& video_surface = video_subsystem().video_surface();
    if (video_subsystem().opengl()) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A refresh may add or remove components: the walk keeps to the list as
    // it was, without those removed meanwhile.
    const uint64_t revision = components_revision_;
    gx_walk_snapshot(
        components_impl_,
        [this, revision](const entry& e) {
            const GX_COMPONENT* c = e.get();
            return c != nullptr && (components_revision_ == revision || has_component(*c));
        },
        [](const entry& e) {
            GX_COMPONENT* c = e.get();
            if (c->is_visible()) c->refresh();
        });
    GX_VIDEO_SURFACE* target = screen() ? screen().get() : video_surface.get();
    if (target == nullptr) return;
    if (is_frame_counter_displayed() && frame_counter()) {
        if (video_subsystem().opengl() && !target->is_opengl_blitting_enabled()) target->enable_opengl_blitting();
        frame_counter()->draw(*target);
    }
    target->flip();
}

// --- input handlers ----------------------------------------------------------------

void GX_COMPONENT_SCENE::handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    if (GX_COMPONENT* c = key_receiver()) {
        // The receiver lives through its notice, whatever its subscribers drop.
        const auto held = gx_keep_alive(*c);
        c->key_down_event.publish(event);
    }
    input_owner_.check();
}

void GX_COMPONENT_SCENE::handle_key_up_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    if (GX_COMPONENT* c = key_receiver()) {
        // The receiver lives through its notice, whatever its subscribers drop.
        const auto held = gx_keep_alive(*c);
        c->key_up_event.publish(event);
    }
    input_owner_.check();
}

namespace {
// SDL's bit of a button; the wheel's two are never held.
uint32_t button_bit(const GX_MOUSEBUTTON_EVENT& event) {
    const int b = event.button();
    return b >= 1 && b <= 32 && b != SDL_BUTTON_WHEELUP && b != SDL_BUTTON_WHEELDOWN ? uint32_t{1} << (b - 1) : 0;
}
}  // namespace

void GX_COMPONENT_SCENE::handle_mouse_motion_event(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    point_at(event->x(), event->y());
    if (is_mouse_down()) {
        // The drag belongs to the press: only what heard it hears the drag,
        // wherever the pointer is; what lies under the pointer only hears
        // that the pointer came or left.
        is_mouse_dragged_ = true;
        follow_pointer(*event);
        // The drag starts with the first drag that the receiver hears (it
        // may have been out of reach at the first motion).
        if (GX_COMPONENT* r = gesture_receiver(); r != nullptr && !is_drag_started_) {
            is_drag_started_ = true;
            deliver_gesture(*r, *event, [&] { r->handle_mouse_drag_start(event); });
        }
        if (GX_COMPONENT* r = gesture_receiver()) deliver_gesture(*r, *event, [&] { r->handle_mouse_dragged(event); });
        input_owner_.check();
        return;
    }
    GX_COMPONENT* c = input_focus();
    if (c == nullptr) return;
    make_relative(*event);
    c->handle_mouse_moved(event);
    input_owner_.check();
}

void GX_COMPONENT_SCENE::handle_mouse_button_down_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    // Where the press is, not where the last motion was (a new scene has
    // seen none).
    point_at(event->x(), event->y());
    const uint32_t bit = button_bit(*event);
    if (bit == 0) {
        // Wheel notices come on release; over nothing the keyboard focus
        // goes, but not in the middle of a press.
        if (held_buttons_ == 0 && input_focus() == nullptr) keyboard_focus().set_focus(nullptr);
        input_owner_.check();
        return;
    }
    if ((held_buttons_ & bit) != 0) {
        // A button pressed again was released where this scene did not
        // hear it: the press it began, if any, is over. The other buttons
        // are still held.
        held_buttons_ &= ~bit;
        if (event->button() == gesture_button_) {
            gesture_button_ = 0;
            is_mouse_dragged_ = false;
            // What heard the press hears that it is over: with another
            // button still held no new press reaches it, and it would
            // otherwise stay pressed after every button is up.
            const GX_GUARD<GX_COMPONENT> lost(input_owner_.press_receiver());
            input_owner_.release_press();
            if (GX_COMPONENT* r = lost.get()) {
                const auto held = gx_keep_alive(*r);
                r->handle_press_lost();
            }
        }
    }
    const bool is_first = held_buttons_ == 0;
    held_buttons_ |= bit;
    // Another button in the middle of a press is heard by nobody: the
    // press owns the pointer until its own button goes up.
    if (!is_first) {
        input_owner_.check();
        return;
    }
    gesture_button_ = event->button();
    is_mouse_dragged_ = false;
    is_drag_started_ = false;
    input_owner_.release_press();
    GX_COMPONENT* c = input_focus();
    drag_start_component_ = c;
    if (c == nullptr) {
        keyboard_focus().set_focus(nullptr);
        input_owner_.check();
        return;
    }
    input_owner_.take_press(*c);
    make_relative(*event);
    GX_KEYBOARD_FOCUS& keys = keyboard_focus();
    keys.clear_new_focus();
    c->handle_mouse_button_down(event);
    input_owner_.check();
    c = input_focus();
    if (keys.new_focus() == nullptr && c != nullptr && c->is_keyboard_sensitive()) keys.set_new_focus(c);
    keys.apply_new_focus();
    input_owner_.check();
}

void GX_COMPONENT_SCENE::handle_mouse_button_up_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    point_at(event->x(), event->y());
    const uint32_t bit = button_bit(*event);
    if (bit == 0) {
        // During a press a wheel tick belongs to what heard the press; it
        // does not end the press.
        if (held_buttons_ != 0) {
            if (GX_COMPONENT* r = gesture_receiver()) {
                deliver_gesture(*r, *event, [&] {
                    event->is_wheel_down() ? r->handle_mouse_wheel_down() : r->handle_mouse_wheel_up();
                });
            }
        } else if (GX_COMPONENT* c = input_focus()) {
            event->is_wheel_down() ? c->handle_mouse_wheel_down() : c->handle_mouse_wheel_up();
        }
        input_owner_.check();
        return;
    }
    // A release whose press this scene did not hear changes nothing.
    if ((held_buttons_ & bit) == 0) return;
    held_buttons_ &= ~bit;
    if (event->button() != gesture_button_) {
        input_owner_.check();
        return;
    }
    // Every release ends its press, wherever it lands: its up notice, then
    // the drag stop or (without motion, on the pressed component) the click
    // reach only what heard the press.
    gesture_button_ = 0;
    const bool was_dragged = is_mouse_dragged_;
    const bool was_drag_started = is_drag_started_;
    is_mouse_dragged_ = false;
    is_drag_started_ = false;
    const GX_GUARD<GX_COMPONENT> pressed(input_owner_.press_target());
    const GX_GUARD<GX_COMPONENT> receiver(gesture_receiver());
    input_owner_.release_press();
    follow_pointer(*event);
    GX_COMPONENT* r = receiver.get();
    if (r == nullptr || !r->takes_input_now()) {
        input_owner_.check();
        return;
    }
    const bool delivered = deliver_gesture(*r, *event, [&] { r->handle_mouse_button_up(event); });
    input_owner_.check();
    // A handler that hid, disabled or removed it cancels the rest.
    r = receiver.get();
    if (!delivered || r == nullptr || !r->takes_input_now()) return;
    if (was_drag_started) {
        deliver_gesture(*r, *event, [&] { r->handle_mouse_drag_stop(event); });
    } else if (!was_dragged && pressed.get() != nullptr && input_focus() == pressed.get()) {
        deliver_gesture(*r, *event, [&] { r->handle_mouse_clicked(event); });
    }
    input_owner_.check();
}

GX_COMPONENT* GX_COMPONENT_SCENE::gesture_receiver() const {
    GX_COMPONENT* target = input_owner_.press_target();
    GX_COMPONENT* r = input_owner_.press_receiver();
    if (target == nullptr || r == nullptr || !target->takes_input_now() || !r->takes_input_now()) return nullptr;
    return r;
}

void GX_COMPONENT_SCENE::follow_pointer(const GX_MOUSE_EVENT& event) {
    auto* w = dynamic_cast<GX_WIDGET*>(input_focus());
    if (w == nullptr) return;
    w->follow_pointer(gx_saturate_int32(int64_t{event.raw_x()} - w->x()),
                      gx_saturate_int32(int64_t{event.raw_y()} - w->y()));
}

template <class F>
bool GX_COMPONENT_SCENE::deliver_gesture(GX_COMPONENT& receiver, GX_MOUSE_EVENT& event, F notice) {
    // The receiver's place on the screen: its own and its parents' offsets.
    int64_t x = event.raw_x();
    int64_t y = event.raw_y();
    for (const GX_COMPONENT* c = &receiver; c != nullptr; c = c->input_parent()) {
        x -= c->x();
        y -= c->y();
    }
    event.set_position(gx_saturate_int32(x), gx_saturate_int32(y));
    struct delivering {
        GX_INPUT_OWNER& owner;
        delivering(GX_INPUT_OWNER& o, GX_COMPONENT* r) : owner(o) { owner.begin_release(r); }
        ~delivering() { owner.end_release(); }
    } delivery(input_owner_, &receiver);
    notice();
    return input_owner_.is_release_delivered();
}

void GX_COMPONENT_SCENE::handle_joystick_axis_event(const std::shared_ptr<GX_JOYSTICK_AXIS_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    if (joystick_focus().has_focus()) joystick_focus().publish_joystick_axis_event(event);
}

void GX_COMPONENT_SCENE::handle_joystick_ball_event(const std::shared_ptr<GX_JOYSTICK_BALL_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    if (joystick_focus().has_focus()) joystick_focus().publish_joystick_ball_event(event);
}

void GX_COMPONENT_SCENE::handle_joystick_button_down_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    if (joystick_focus().has_focus()) joystick_focus().publish_joystick_button_down_event(event);
}

void GX_COMPONENT_SCENE::handle_joystick_button_up_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    if (joystick_focus().has_focus()) joystick_focus().publish_joystick_button_up_event(event);
}

void GX_COMPONENT_SCENE::handle_joystick_hat_event(const std::shared_ptr<GX_JOYSTICK_HAT_EVENT>& event) {
    register_input_activity();
    const GX_INPUT_OWNER::scope owning(input_owner_);
    const GX_INPUT_ARRIVAL arrival;
    mark_input_arrival(arrival);
    input_owner_.check_before_input();
    if (joystick_focus().has_focus()) joystick_focus().publish_joystick_hat_event(event);
}

// --- tooltip ------------------------------------------------------------------------

namespace {
// The one tooltip label of all component scenes; never destroyed.
std::shared_ptr<GX_LABEL>& tooltip_cell() {
    static std::shared_ptr<GX_LABEL>* cell = new std::shared_ptr<GX_LABEL>();
    return *cell;
}
}  // namespace

GX_LABEL& GX_COMPONENT_SCENE::tooltip_label() {
    std::shared_ptr<GX_LABEL>& cell = tooltip_cell();
    if (!cell) {
        cell = std::make_shared<GX_LABEL>();
        cell->make();
    }
    // Styled anew on every access: the theme may have changed.
    const GX_THEME_COLORS& colors = theme_colors();
    cell->set_background_color(colors.tooltip_background());
    cell->set_foreground_color(colors.tooltip_text());
    cell->set_border(std::make_shared<GX_LINE_BORDER>(colors.tooltip_text(), 1));
    return *cell;
}

void GX_COMPONENT_SCENE::show_tooltip_if_due() {
    if (!widget_options().are_tooltips_enabled() || is_tooltip_visible_) return;
    const int32_t due = gx_ticks_add(last_input_activity_, widget_options().tooltip_show_delay());
    if (gx_ticks_sub(gx_time().ticks(), due) <= 0) return;
    GX_COMPONENT* focus = ::mouse_focus().current_focus();
    // What can be seen shows its tip, enabled or not (a disabled one often
    // tells why): not what was hidden or taken out under the resting pointer.
    if (focus == nullptr || !focus->tooltip() || !input_owner_.can_be_seen(*focus)) return;
    const std::string text = *focus->tooltip();
    GX_LABEL& label = tooltip_label();
    label.set_text(text);
    label.resize_to_optimal_size();
    const GX_VIDEO_SURFACE* target = screen() ? screen().get() : video_subsystem().video_surface().get();
    const int32_t screen_w = target != nullptr ? target->width() : screen_width();
    const int32_t screen_h = target != nullptr ? target->height() : screen_height();
    int32_t x = screen_mouse_x_;
    if (screen_mouse_x_ + label.width() > screen_w) x = screen_w - 10 - label.width();
    int32_t y = screen_mouse_y_ + 20;
    if (screen_mouse_y_ + label.height() + 20 > screen_h) y = screen_mouse_y_ - 30;
    label.set_position(x, y);
    add_component(tooltip_cell());
    is_tooltip_visible_ = true;
    input_owner_.set_tooltip_owner(focus);
}

void GX_COMPONENT_SCENE::hide_tooltip() {
    is_tooltip_visible_ = false;
    input_owner_.set_tooltip_owner(nullptr);
    if (const std::shared_ptr<GX_LABEL>& label = tooltip_cell()) remove_component(*label);
}

// --- GX_WINDOW_LAYER ------------------------------------------------------------------

void GX_WINDOW_LAYER::make(GX_WIDGET& window) {
    make_component();
    set_position(0, 0);
    set_size(video_subsystem().video_surface_width(), video_subsystem().video_surface_height());
    set_keyboard_sensitive(true);
    set_mouse_sensitive(true);
    window_ = &window;
}
