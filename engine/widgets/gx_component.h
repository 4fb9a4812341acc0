// gx_component.h: the input mix-ins (GX_KEYBOARD_SENSITIVE,
// GX_MOUSE_SENSITIVE, GX_JOYSTICK_SENSITIVE, joined in GX_INPUT_SENSITIVE),
// GX_COMPONENT, the abstract base of everything a component scene places on
// the screen and feeds with input, and GX_GUARD, a non-owning reference to a
// component that reads as none once the component is destroyed.
//
// A component owns its channels and whatever their callbacks capture. Mouse
// channels carry the widget form of their arguments: the event (if any) and
// then the widget that publishes; a plain component publishes nullptr as the
// widget. gx_subscribe_leading lets a callback take only the leading ones.
// Position, size and visibility notices are queued on the shared component
// event queue and published when a scene flushes it; mouse notices are
// published at once.
//
// Creation is two-phase: the constructor only defaults the members, the
// creation procedure (make_component, or make_with_size of a 2-D component)
// runs on the finished object, so that its polymorphic steps reach the
// object's own class.
//
// Components made through std::make_shared (gx_make_with_size and the like)
// keep themselves alive while they publish (gx_keep_alive, gx_lifetime.h).
//
// Index: gx_subscribe_leading, GX_GUARD, the input mix-ins, GX_COMPONENT,
// GX_INPUT_ARRIVAL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/platform/gx_event.h"
#include "engine/base/gx_event_channel.h"
#include "engine/base/gx_lifetime.h"

class GX_WIDGET;
class GX_COMPONENT;

// --- gx_subscribe_leading --------------------------------------------------

namespace gx_detail {
template <class F, class Tuple, std::size_t... I>
constexpr bool invocable_with_prefix(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}
// The largest N such that F takes the first N arguments of Tuple.
template <class F, class Tuple, std::size_t N>
constexpr std::size_t leading_count() {
    if constexpr (invocable_with_prefix<F, Tuple>(std::make_index_sequence<N>{})) {
        return N;
    } else {
        static_assert(N > 0, "callback takes no leading part of the channel's arguments");
        return leading_count<F, Tuple, N - 1>();
    }
}
}  // namespace gx_detail

// Subscribes a callback that takes the leading arguments of the channel's
// publication only (for example a mouse handler that does not want the widget).
template <class... A, class F>
void gx_subscribe_leading(GX_EVENT_CHANNEL<A...>& channel, F callback) {
    using arguments = std::tuple<A...>;
    constexpr std::size_t n = gx_detail::leading_count<F, arguments, sizeof...(A)>();
    channel.subscribe([callback = std::move(callback)](A... values) mutable {
        auto all = std::forward_as_tuple(values...);
        [&]<std::size_t... I>(std::index_sequence<I...>) { callback(std::get<I>(all)...); }
        (std::make_index_sequence<n>{});
    });
}

// --- GX_GUARD --------------------------------------------------------------

// A weak reference to a component (or anything with lifetime_token()). It
// never keeps its target alive; get() is nullptr once the target is gone.
template <class T>
class GX_GUARD {
public:
    GX_GUARD() = default;
    GX_GUARD(T* target) : target_(target) {
        if (target != nullptr) token_ = target->lifetime_token();
    }
    T* get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = GX_GUARD(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

// --- Input mix-ins ---------------------------------------------------------

class GX_JOYSTICK_SENSITIVE {
public:
    template <class E>
    using channel = GX_EVENT_CHANNEL<const std::shared_ptr<E>&>;

    channel<GX_JOYSTICK_AXIS_EVENT> joystick_axis_event;
    channel<GX_JOYSTICK_BALL_EVENT> joystick_ball_event;
    channel<GX_JOYSTICK_BUTTON_EVENT> joystick_button_down_event;
    channel<GX_JOYSTICK_BUTTON_EVENT> joystick_button_up_event;
    channel<GX_JOYSTICK_HAT_EVENT> joystick_hat_event;

protected:
    GX_JOYSTICK_SENSITIVE() = default;
    ~GX_JOYSTICK_SENSITIVE() = default;
};

class GX_MOUSE_SENSITIVE {
public:
    // (event, publishing widget or nullptr)
    template <class E>
    using event_channel = GX_EVENT_CHANNEL<const std::shared_ptr<E>&, GX_WIDGET*>;
    // (publishing widget or nullptr)
    using notice_channel = GX_EVENT_CHANNEL<GX_WIDGET*>;

    event_channel<GX_MOUSEBUTTON_EVENT> mouse_button_down_event;
    event_channel<GX_MOUSEBUTTON_EVENT> mouse_button_up_event;
    event_channel<GX_MOUSEBUTTON_EVENT> mouse_clicked_event;
    event_channel<GX_MOUSEMOTION_EVENT> mouse_moved_event;
    event_channel<GX_MOUSEMOTION_EVENT> mouse_dragged_event;
    event_channel<GX_MOUSE_EVENT> mouse_drag_start_event;
    event_channel<GX_MOUSE_EVENT> mouse_drag_stop_event;
    notice_channel mouse_wheel_up_event;
    notice_channel mouse_wheel_down_event;
    notice_channel mouse_entered_event;
    notice_channel mouse_exited_event;

protected:
    GX_MOUSE_SENSITIVE() = default;
    ~GX_MOUSE_SENSITIVE() = default;
};

class GX_KEYBOARD_SENSITIVE {
public:
    GX_EVENT_CHANNEL<const std::shared_ptr<GX_KEYBOARD_EVENT>&> key_down_event;
    GX_EVENT_CHANNEL<const std::shared_ptr<GX_KEYBOARD_EVENT>&> key_up_event;
    GX_EVENT_CHANNEL<> focus_received_event;
    GX_EVENT_CHANNEL<> focus_lost_event;

protected:
    GX_KEYBOARD_SENSITIVE() = default;
    ~GX_KEYBOARD_SENSITIVE() = default;
};

// The 20 input channels and the three flags that steer the scene.
class GX_INPUT_SENSITIVE : public GX_KEYBOARD_SENSITIVE, public GX_MOUSE_SENSITIVE, public GX_JOYSTICK_SENSITIVE {
public:
    bool is_mouse_sensitive() const { return is_mouse_sensitive_; }
    bool is_keyboard_sensitive() const { return is_keyboard_sensitive_; }
    bool is_joystick_sensitive() const { return is_joystick_sensitive_; }
    void set_mouse_sensitive(bool b) { is_mouse_sensitive_ = b; }
    void set_keyboard_sensitive(bool b) { is_keyboard_sensitive_ = b; }

    // The channels exist from construction; this turns the three flags on.
    void make_input_channels();
    // suspend / resume on all 20 input channels (and only those).
    void suspend_input_channels();
    void resume_input_channels();

protected:
    GX_INPUT_SENSITIVE() = default;
    ~GX_INPUT_SENSITIVE() = default;

private:
    template <class F>
    void for_each_input_channel(F f);

    bool is_mouse_sensitive_ = false;
    bool is_keyboard_sensitive_ = false;
    bool is_joystick_sensitive_ = false;
};

// --- GX_COMPONENT ----------------------------------------------------------

class GX_COMPONENT : public GX_INPUT_SENSITIVE, public std::enable_shared_from_this<GX_COMPONENT> {
public:
    virtual ~GX_COMPONENT();
    GX_COMPONENT(const GX_COMPONENT&) = delete;
    GX_COMPONENT& operator=(const GX_COMPONENT&) = delete;

    // Queued by set_position, set_size, show and hide.
    GX_EVENT_CHANNEL<> move_event;
    GX_EVENT_CHANNEL<> resize_event;
    GX_EVENT_CHANNEL<> show_event;
    GX_EVENT_CHANNEL<> hide_event;

    const std::optional<std::string>& tooltip() const { return tooltip_; }
    void set_tooltip(std::optional<std::string> text) { tooltip_ = std::move(text); }

    bool is_make_component_called() const { return is_make_component_called_; }
    bool is_visible() const { return is_visible_; }
    bool is_enabled() const { return is_enabled_; }
    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // The creation steps shared by all components: all input flags on,
    // visible, enabled, no tooltip.
    void make_component();

    // Each assigns at once and queues its notice, even when nothing changed.
    // hide also takes input away from the component (withdraw_input).
    void set_position(int32_t x, int32_t y);
    void set_size(int32_t width, int32_t height);
    void set_width(int32_t width) { set_size(width, height_); }
    void show();
    void hide();

    // disable suspends the 20 input channels and takes input away from the
    // component (withdraw_input), enable resumes them; the position, size
    // and visibility channels are never touched.
    virtual void enable();
    virtual void disable();

    // The component that hands this one its input (a widget's parent), or none.
    virtual GX_COMPONENT* input_parent() const { return nullptr; }
    // Visible and enabled, with every input parent: only such a component
    // takes pointer, key or joystick input.
    bool is_input_reachable() const;
    // Visible with every input parent (enabled or not).
    bool is_input_visible() const;
    // The last of the input parents, or this component without one.
    const GX_COMPONENT& input_top() const;
    // The three answers above are kept by each component and asked again
    // only after something that may change them (show, hide, enable,
    // disable, a new parent, a component's end): the checks that run after
    // every notice of an input then cost a step each, not a walk to the
    // top.
    static void input_structure_changed();
    // Whether c is this component or lies inside it.
    bool contains_component(const GX_COMPONENT* c) const;
    // Reachable and, while a scene's input owner is current
    // (GX_INPUT_OWNER), in that scene.
    bool can_take_input() const;
    // While a scene hands out an input (GX_INPUT_ARRIVAL): whether the
    // component could take input when that input arrived; true otherwise.
    bool has_input_arrived() const;
    // Whether the component takes the input being handled now: it can take
    // input and it could already when that input arrived. So a component
    // shown, enabled or put into the scene by a notice of an input gets
    // nothing of that input.
    bool takes_input_now() const { return can_take_input() && has_input_arrived(); }
    // Notes that the component could take the input `arrival` when it
    // arrived (a widget: also its visible and enabled children).
    virtual void mark_input_arrival(uint64_t arrival) { input_arrival_ = arrival; }
    // Called when the component is hidden, disabled or taken out of what
    // showed it: a keyboard focus held by it, or by a component inside it,
    // goes to the default focus (the loser's focus_lost is queued). Widgets
    // also leave the pointer's chain, so hover and pressed looks clear.
    // Publishes nothing at once.
    virtual void withdraw_input();
    // The press this component heard is over without its release reaching
    // it (SDL posted the press's button down again: the release was lost):
    // what the press started ends here, without a click. Publishes nothing.
    virtual void handle_press_lost() {}
    // prepare_drawing, redraw, draw (the scene calls it once per frame for
    // every visible component).
    virtual void refresh();
    virtual void prepare_drawing() = 0;
    virtual void redraw() = 0;
    virtual void draw() = 0;

    // Each publishes the channel of the same name at once.
    virtual void handle_mouse_button_down(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event);
    virtual void handle_mouse_button_up(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event);
    virtual void handle_mouse_clicked(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event);
    virtual void handle_mouse_moved(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event);
    virtual void handle_mouse_dragged(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event);
    virtual void handle_mouse_drag_start(const std::shared_ptr<GX_MOUSE_EVENT>& event);
    virtual void handle_mouse_drag_stop(const std::shared_ptr<GX_MOUSE_EVENT>& event);
    virtual void handle_mouse_wheel_up();
    virtual void handle_mouse_wheel_down();
    virtual void handle_mouse_entered();
    virtual void handle_mouse_exited();

    // Observed by GX_GUARD; expires when the component is destroyed.
    std::weak_ptr<const void> lifetime_token() const { return lifetime_token_; }

protected:
    GX_COMPONENT();
    // After set_size has assigned the new size (the notice is still queued).
    virtual void size_assigned() {}
    // For descendants that set the size without a notice (make_with_size).
    void assign_size(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }

private:
    std::shared_ptr<const int> lifetime_token_;
    uint64_t input_arrival_ = 0;
    // The kept answers and the structure they were found in (0: none).
    struct kept_answers {
        uint64_t stamp = 0;
        bool is_reachable = false;
        bool is_visible = false;
        const GX_COMPONENT* top = nullptr;
    };
    const kept_answers& answers() const;
    mutable kept_answers kept_;
    std::optional<std::string> tooltip_;
    bool is_make_component_called_ = false;
    bool is_visible_ = false;
    bool is_enabled_ = false;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// One input being handed out by a scene, from its arrival to the end of its
// handling: numbers the input; components marked with the number take it.
class GX_INPUT_ARRIVAL {
public:
    GX_INPUT_ARRIVAL();
    ~GX_INPUT_ARRIVAL();
    GX_INPUT_ARRIVAL(const GX_INPUT_ARRIVAL&) = delete;
    GX_INPUT_ARRIVAL& operator=(const GX_INPUT_ARRIVAL&) = delete;

    uint64_t number() const { return number_; }
    // The number of the input being handed out, 0 when there is none.
    static uint64_t current();

private:
    uint64_t number_;
    uint64_t outer_;
};
