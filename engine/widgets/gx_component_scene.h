// gx_component_scene.h: GX_COMPONENT_SCENE, the scene that shows components
// and turns the raw input of its event loop into component notices.
//
// It finds the component under the pointer (mouse focus), detects clicks and
// drags, hands mouse events to the component's handlers with positions made
// relative to the component, publishes keys on the channels of the shared
// keyboard focus and joystick events to the joystick focus, shows the tooltip
// of the component the pointer rests on, flushes the component event queue
// (at the start, at the end and every frame before drawing) and refreshes
// every visible component each frame.
//
// The scene owns its components (std::shared_ptr, drawing order, the last on
// top), except the entry a widget scene makes for itself. Its mouse focus and
// the component where a press began are guards. Handlers may add and remove
// components at any time; the per-frame walk keeps to the list as it was
// when the frame began (gx_lifetime.h). The tooltip label is one
// label for all component scenes, made on first use and never destroyed.
//
// GX_WINDOW_LAYER is an invisible full-screen component that a window puts
// into its scene; it refers to its window through a guard.
//
// The scene's input state has one keeper, its GX_INPUT_OWNER (input_owner):
// before every input, after every notice of one and at every frame it
// closes or moves whatever can no longer take input (see
// gx_input_owner.h). Only a component that can take input when the input
// arrives, and still when it is handed over (takes_input_now), gets
// pointer, key or joystick input. A press is routed by its own position
// (the mouse focus moves there first) and owns the pointer until its
// button goes up: its drag start, drags, release, and drag stop or click,
// and the wheel ticks in between, reach only the component (in a widget:
// the child) that heard the press, with positions relative to it, wherever
// the pointer is, while it can take input. A click needs a release without
// motion on the pressed component. Every release of that button ends the
// press, wherever it lands (at x = 0 or y = 0, where SDL puts a release
// outside the window, or over nothing). The scene holds a button exactly
// while SDL does: is_mouse_down follows every button but the wheel's; a
// press of another button during a press, and its release, reach nobody.
// The press's own button pressed again means SDL lost its release: the
// press ends there, and what heard it is told (handle_press_lost).
//
// Index: GX_COMPONENT_SCENE (components, focus and hit test, input handlers,
// frame), GX_WINDOW_LAYER.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/application/gx_scene.h"
#include "engine/widgets/gx_component.h"
#include "engine/widgets/gx_input_owner.h"
#include "engine/widgets/gx_widget.h"

class GX_LABEL;

class GX_COMPONENT_SCENE : public GX_SCENE {
public:
    ~GX_COMPONENT_SCENE() override;

    bool is_make_component_scene_called() const { return is_make_component_scene_called_; }
    GX_COMPONENT* drag_start_component() const { return drag_start_component_.get(); }
    GX_COMPONENT* mouse_focus() const { return mouse_focus_.get(); }
    // A button other than the wheel is held (as SDL reports it).
    bool is_mouse_down() const { return held_buttons_ != 0; }
    // The pointer moved while a button was held.
    bool is_mouse_dragged() const { return is_mouse_dragged_; }
    bool is_tooltip_visible() const { return is_tooltip_visible_; }
    int32_t screen_mouse_x() const { return screen_mouse_x_; }
    int32_t screen_mouse_y() const { return screen_mouse_y_; }
    int32_t last_input_activity() const { return last_input_activity_; }
    // The keeper of the scene's input state.
    GX_INPUT_OWNER& input_owner() { return input_owner_; }
    const GX_INPUT_OWNER& input_owner() const { return input_owner_; }
    // Observed by GX_GUARD (a window's parent_scene); expires with the scene.
    std::weak_ptr<const void> lifetime_token() const { return lifetime_token_; }

    // --- components ---
    // Appends on top (no check for duplicates); the scene holds it. None adds
    // nothing.
    void add_component(std::shared_ptr<GX_COMPONENT> component);
    // Removes every occurrence.
    void remove_component(const GX_COMPONENT& component);
    // Moves the component to the top (one entry, the last) without taking
    // it out: its press, its pointer and its keyboard focus stay. Nothing
    // when it is not in the scene.
    void raise_component(const GX_COMPONENT& component);
    bool has_component(const GX_COMPONENT& component) const;
    // The components, first (bottom) to last (top).
    std::vector<GX_COMPONENT*> components() const;

    // --- focus and hit test ---
    // The topmost visible component strictly containing (x, y), or none.
    GX_COMPONENT* component_at(int32_t x, int32_t y) const;
    // Tells the old focus that the pointer left and the new one that it came;
    // the shared mouse focus keeps its component when c is none.
    void set_mouse_focus(GX_COMPONENT* c);
    int32_t screen_width() const;
    int32_t screen_height() const;
    // Notes the time and takes a visible tooltip away.
    void register_input_activity();
    // The tooltip label shared by all component scenes, styled with the
    // theme's tooltip colours and a line border of width 1.
    static GX_LABEL& tooltip_label();

    // --- scene operations ---
    void initialize_scene() override;
    void end_scene() override;
    // Shows a due tooltip, then flushes the component event queue.
    void handle_update_event() override;
    // Clears the screen only in an OpenGL mode, refreshes the visible
    // components, draws the frame counter, flips.
    void redraw() override;

    void handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) override;
    void handle_key_up_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) override;
    void handle_mouse_motion_event(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) override;
    void handle_mouse_button_down_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) override;
    void handle_mouse_button_up_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) override;
    void handle_joystick_axis_event(const std::shared_ptr<GX_JOYSTICK_AXIS_EVENT>& event) override;
    void handle_joystick_ball_event(const std::shared_ptr<GX_JOYSTICK_BALL_EVENT>& event) override;
    void handle_joystick_button_down_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event) override;
    void handle_joystick_button_up_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event) override;
    void handle_joystick_hat_event(const std::shared_ptr<GX_JOYSTICK_HAT_EVENT>& event) override;

protected:
    GX_COMPONENT_SCENE();  // make_component_scene

    // For a scene that is its own component: an entry that does not own.
    void add_component_unowned(GX_COMPONENT& component);

private:
    struct entry {
        std::shared_ptr<GX_COMPONENT> owner;  // none for an unowned entry
        GX_GUARD<GX_COMPONENT> component;
        GX_COMPONENT* get() const { return component.get(); }
    };

    friend class GX_INPUT_OWNER;
    // When the mouse focus is none, hidden or no longer in the scene (with
    // `even_none` false: only when it is hidden or taken out), the mouse
    // focus becomes the component under the pointer's last position.
    void refresh_mouse_focus(bool even_none);
    // The pointer is at (x, y): the mouse focus moves to what is there.
    void point_at(int32_t x, int32_t y);
    // Each input handler numbers its input and marks the components that
    // can take it as it arrives (visible and enabled, with their parents).
    void mark_input_arrival(const GX_INPUT_ARRIVAL& arrival);
    // The keyboard focus holder when it takes the key being handed out.
    GX_COMPONENT* key_receiver() const;
    // mouse_focus, when it is in the scene and takes input; else none.
    GX_COMPONENT* input_focus() const;
    // The event's position relative to the mouse focus (from its raw position).
    void make_relative(GX_MOUSE_EVENT& event) const;
    // The component that heard the press, while it and the component that
    // took the press can take input; else none.
    GX_COMPONENT* gesture_receiver() const;
    // The widget under the pointer updates its chain of children under the
    // pointer (entries and exits only).
    void follow_pointer(const GX_MOUSE_EVENT& event);
    // Hands `receiver` a notice of the press's gesture with the event
    // relative to it, wherever the pointer is; whether a release was
    // published.
    template <class F>
    bool deliver_gesture(GX_COMPONENT& receiver, GX_MOUSE_EVENT& event, F notice);
    void show_tooltip_if_due();
    void hide_tooltip();

    std::vector<entry> components_impl_;
    // Counts changes of components_impl_, so walks know when to look again.
    uint64_t components_revision_ = 0;
    GX_GUARD<GX_COMPONENT> drag_start_component_;
    GX_GUARD<GX_COMPONENT> mouse_focus_;
    bool is_make_component_scene_called_ = false;
    bool is_mouse_dragged_ = false;
    // SDL's bits of the buttons held (wheel excepted), and the button whose
    // press is under way (0: none).
    uint32_t held_buttons_ = 0;
    int gesture_button_ = 0;
    // The receiver of the press heard its drag start.
    bool is_drag_started_ = false;
    bool is_tooltip_visible_ = false;
    int32_t screen_mouse_x_ = 0;
    int32_t screen_mouse_y_ = 0;
    int32_t last_input_activity_ = 0;
    std::shared_ptr<const int> lifetime_token_ = std::make_shared<const int>(0);
    GX_INPUT_OWNER input_owner_{*this};
};

class GX_WINDOW_LAYER : public GX_COMPONENT {
public:
    GX_WINDOW_LAYER() = default;
    // make: at (0, 0) with the video mode's size, keyboard and mouse
    // sensitive, standing for `window`.
    void make(GX_WIDGET& window);

    GX_WIDGET* window() const { return window_.get(); }

    // Nothing to draw.
    void prepare_drawing() override {}
    void redraw() override {}
    void draw() override {}

private:
    GX_GUARD<GX_WIDGET> window_;
};
