// gx_scene.h: GX_SCENE, one state of the program's screen, and the cell that
// holds the running scene.
//
// A scene owns its event loop, its animation channel, its optional frame
// counter and the scene named as its successor (until the application takes
// it). It shares the screen with the application. While run() is active the
// scene answers its loop's channels with its own (virtual) handlers; every
// update tick runs the per-frame logic, the animation tick, the redraw and the
// next-scene check, in that order. A scene runs once: its loop cannot be
// restarted.
//
// running_scene() names the scene whose run() is active (none outside run).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/gx_event.h"
#include "engine/base/gx_event_channel.h"
#include "engine/platform/gx_event_loop.h"

class GX_VIDEO_SURFACE;
class GX_FRAME_COUNTER;

class GX_SCENE {
public:
    using scene_factory = std::function<std::unique_ptr<GX_SCENE>()>;

    virtual ~GX_SCENE();
    GX_SCENE(const GX_SCENE&) = delete;
    GX_SCENE& operator=(const GX_SCENE&) = delete;

    // The scene the application runs after this one; none ends the chain.
    GX_SCENE* next_scene() const { return next_scene_.get(); }
    void set_next_scene(std::unique_ptr<GX_SCENE> scene) { next_scene_ = std::move(scene); }
    // Hands the successor over (the application takes it before it releases
    // this scene).
    std::unique_ptr<GX_SCENE> take_next_scene() { return std::move(next_scene_); }

    GX_EVENT_LOOP& event_loop() { return event_loop_; }
    const std::shared_ptr<GX_VIDEO_SURFACE>& screen() const { return screen_; }
    GX_EVENT_CHANNEL<int32_t>& animation_event() { return animation_event_; }
    const std::shared_ptr<GX_FRAME_COUNTER>& frame_counter() const { return frame_counter_; }

    bool is_make_scene_called() const { return is_make_scene_called_; }
    bool is_running() const { return is_running_; }
    bool next_scene_is_set() const { return next_scene_is_set_; }
    bool is_frame_counter_displayed() const { return is_frame_counter_displayed_; }
    void set_frame_counter_displayed(bool b) { is_frame_counter_displayed_ = b; }

    // On the next update tick the scene's successor becomes what `factory`
    // makes (none when the factory is empty), and the scene ends. The
    // factory may call this again while it runs: what it returns stands.
    void set_next_scene_and_start(scene_factory factory);

    // The scene's own preparation, called by the application just before run.
    virtual void initialize_scene() = 0;
    // Runs the scene on `screen` until its event loop stops.
    void run(std::shared_ptr<GX_VIDEO_SURFACE> screen);
    // Ends the scene after the current loop step.
    virtual void end_scene();
    // Ends the scene and, with no successor, the program.
    void quit();

    // Handlers of the loop's channels; the base versions do nothing.
    virtual void handle_update_event() {}
    virtual void redraw() = 0;
    virtual void handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event);
    virtual void handle_key_up_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event);
    virtual void handle_mouse_button_down_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event);
    virtual void handle_mouse_button_up_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event);
    virtual void handle_mouse_motion_event(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event);
    virtual void handle_joystick_axis_event(const std::shared_ptr<GX_JOYSTICK_AXIS_EVENT>& event);
    virtual void handle_joystick_ball_event(const std::shared_ptr<GX_JOYSTICK_BALL_EVENT>& event);
    virtual void handle_joystick_button_down_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event);
    virtual void handle_joystick_button_up_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& event);
    virtual void handle_joystick_hat_event(const std::shared_ptr<GX_JOYSTICK_HAT_EVENT>& event);
    // Closing the window quits.
    void handle_quit_event(const std::shared_ptr<GX_QUIT_EVENT>& event);

    // Publishes the current tick count on animation_event.
    void publish_animation_event();
    // Acts on set_next_scene_and_start; does nothing otherwise.
    void check_next_scene();

protected:
    GX_SCENE();  // make_scene

    std::shared_ptr<GX_FRAME_COUNTER> frame_counter_;

private:
    std::unique_ptr<GX_SCENE> next_scene_;
    GX_EVENT_LOOP event_loop_;
    std::shared_ptr<GX_VIDEO_SURFACE> screen_;
    scene_factory callback_for_set_next_scene_and_start_;
    GX_EVENT_CHANNEL<int32_t> animation_event_;
    bool is_make_scene_called_ = false;
    bool is_running_ = false;
    bool next_scene_is_set_ = false;
    bool is_frame_counter_displayed_ = false;
};

// The scene whose run() is active, or none.
GX_SCENE* running_scene();
void set_running_scene(GX_SCENE* scene);
