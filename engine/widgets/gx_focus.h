// gx_focus.h: the three focus holders that steer input to components.
//
// GX_MOUSE_FOCUS remembers the component that last came under the pointer,
// GX_KEYBOARD_FOCUS decides which component receives key events (and tells
// components when they gain or lose it), GX_JOYSTICK_FOCUS is the list of
// components that receive every joystick event. The holders own nothing: they
// keep guards, so a destroyed component reads as none. Each exists once for
// the run (mouse_focus(), keyboard_focus(), joystick_focus(), made on first
// use, never destroyed) and keeps its focus across scenes.
//
// Inside classes that have a member named like an accessor (the scenes' and
// widgets' mouse_focus), reach the shared holder as ::mouse_focus().
#pragma once

#include <vector>

#include "engine/widgets/gx_component.h"

class GX_MOUSE_FOCUS {
public:
    GX_COMPONENT* current_focus() const { return current_focus_.get(); }
    // No notice.
    void set_focus(GX_COMPONENT* component) { current_focus_ = component; }
    bool has_focus() const { return current_focus() != nullptr; }

private:
    GX_GUARD<GX_COMPONENT> current_focus_;
};

class GX_KEYBOARD_FOCUS {
public:
    GX_COMPONENT* current_focus() const { return current_focus_.get(); }
    GX_COMPONENT* default_focus() const { return default_focus_.get(); }
    GX_COMPONENT* new_focus() const { return new_focus_.get(); }

    // The old focus hears focus_lost, then the new one focus_received; none
    // hands the focus to default_focus. Nothing when c is the focus already.
    // While focus_lost is published nothing has the focus; a focus set by
    // its subscribers stands, and c (or the default, when c is gone by then)
    // does not take it; nor does c when that notice took it away (hidden,
    // disabled or out of the scene): the default takes it instead.
    void set_focus(GX_COMPONENT* c);
    bool has_focus() const { return current_focus() != nullptr; }

    // The focus requested while a mouse press is being handled.
    void set_new_focus(GX_COMPONENT* c) { new_focus_ = c; }
    void clear_new_focus() { new_focus_.reset(); }
    // A requested focus that can no longer take input (hidden, disabled or
    // out of the scene meanwhile) counts as none.
    void apply_new_focus();
    // The focus holder was hidden, disabled or taken out: the focus goes at
    // once to default_focus when that can take input, else to none; the
    // loser's focus_lost and the default's focus_received are queued on the
    // component event queue (published at the scene's next flush).
    void drop_focus();

    void set_default_focus(GX_COMPONENT* c) { default_focus_ = c; }

private:
    GX_GUARD<GX_COMPONENT> current_focus_;
    GX_GUARD<GX_COMPONENT> default_focus_;
    GX_GUARD<GX_COMPONENT> new_focus_;
};

class GX_JOYSTICK_FOCUS {
public:
    // True while a listed component is alive.
    bool has_focus() const;
    // Appends (no check for duplicates); remove drops every occurrence.
    void add_focus(GX_COMPONENT& c) { focus_list_impl_.emplace_back(&c); }
    void remove_focus(GX_COMPONENT& c);
    // The live listed components, first to last.
    std::vector<GX_COMPONENT*> focus_list() const;

    // Publish the event on the channel of the same name of every listed
    // component that is reachable and could take the input when it arrived
    // (in whichever scene), first to last;
    // hidden or disabled ones stay listed and hear events again once shown.
    void publish_joystick_axis_event(const std::shared_ptr<GX_JOYSTICK_AXIS_EVENT>& event);
    void publish_joystick_ball_event(const std::shared_ptr<GX_JOYSTICK_BALL_EVENT>& event);
    void publish_joystick_button_down_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event);
    void publish_joystick_button_up_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event);
    void publish_joystick_hat_event(const std::shared_ptr<GX_JOYSTICK_HAT_EVENT>& event);

private:
    std::vector<GX_GUARD<GX_COMPONENT>> focus_list_impl_;
};

GX_MOUSE_FOCUS& mouse_focus();
GX_KEYBOARD_FOCUS& keyboard_focus();
GX_JOYSTICK_FOCUS& joystick_focus();
