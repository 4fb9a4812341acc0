/*
 * Runs one scene: run subscribes the scene's virtual handlers to its own event loop and dispatches
 * the loop until it stops. end_scene stops the loop, quit stops it and drops any successor, and
 * check_next_scene turns a pending set_next_scene_and_start into a successor and then ends the
 * scene. While run is active, a file-static cell names the scene as the running one; run clears
 * the cell when it returns, and so does the destructor if it still names this scene.
 */
#include "engine/application/gx_scene.h"

#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_surface.h"

#include "engine/application/gx_frame_counter.h"

GX_SCENE::GX_SCENE() { is_make_scene_called_ = true; }

GX_SCENE::~GX_SCENE() {
    // The cell is cleared only when it names this scene, so destroying some other scene leaves the
    // running one named.
    if (running_scene() == this) set_running_scene(nullptr);
}

void GX_SCENE::set_next_scene_and_start(scene_factory factory) {
    callback_for_set_next_scene_and_start_ = std::move(factory);
    // The flag is separate from the factory, so an empty factory still ends the scene, with no
    // successor.
    next_scene_is_set_ = true;
}

void GX_SCENE::run(std::shared_ptr<GX_VIDEO_SURFACE> screen) {
    // The counter is made only here, so set_frame_counter_displayed has effect only when called
    // before run.
    if (is_frame_counter_displayed_) {
        frame_counter_ = std::make_shared<GX_FRAME_COUNTER>();
    }
    screen_ = std::move(screen);
    // The order of subscription is the order in which one channel's handlers
    // run: every update tick is logic, animation, redraw, then the hand-over.
    GX_EVENT_LOOP& loop = event_loop_;
    loop.key_down_event.subscribe([this](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) { handle_key_down_event(e); });
    loop.key_up_event.subscribe([this](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) { handle_key_up_event(e); });
    loop.mouse_button_down_event.subscribe([this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e) { handle_mouse_button_down_event(e); });
    loop.mouse_button_up_event.subscribe([this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e) { handle_mouse_button_up_event(e); });
    loop.mouse_motion_event.subscribe([this](const std::shared_ptr<GX_MOUSEMOTION_EVENT>& e) { handle_mouse_motion_event(e); });
    loop.quit_event.subscribe([this](const std::shared_ptr<GX_QUIT_EVENT>& e) { handle_quit_event(e); });
    loop.update_event.subscribe([this](void*) { handle_update_event(); });
    loop.update_event.subscribe([this](void*) { publish_animation_event(); });
    loop.update_event.subscribe([this](void*) { redraw(); });
    loop.joystick_axis_event.subscribe([this](const std::shared_ptr<GX_JOYSTICK_AXIS_EVENT>& e) { handle_joystick_axis_event(e); });
    loop.joystick_ball_event.subscribe([this](const std::shared_ptr<GX_JOYSTICK_BALL_EVENT>& e) { handle_joystick_ball_event(e); });
    loop.joystick_button_down_event.subscribe(
        [this](const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& e) { handle_joystick_button_down_event(e); });
    loop.joystick_button_up_event.subscribe(
        [this](const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>& e) { handle_joystick_button_up_event(e); });
    loop.joystick_hat_event.subscribe([this](const std::shared_ptr<GX_JOYSTICK_HAT_EVENT>& e) { handle_joystick_hat_event(e); });
    // Subscribed last on update_event, so a tick's logic, animation and redraw all finish before a
    // pending hand-over ends the scene.
    loop.update_event.subscribe([this](void*) { check_next_scene(); });

    is_running_ = true;
    set_running_scene(this);
    // The guard clears the running cell and is_running_ whether dispatch returns or throws.
    struct leave_running {
        GX_SCENE* scene;
        ~leave_running() {
            set_running_scene(nullptr);
            scene->is_running_ = false;
        }
    } leave{this};
    loop.dispatch();
}

void GX_SCENE::end_scene() { event_loop_.stop(); }

void GX_SCENE::quit() {
    // Dropping the successor makes the application's launch loop end after this scene.
    next_scene_.reset();
    event_loop_.stop();
}

void GX_SCENE::handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>&) {}
void GX_SCENE::handle_key_up_event(const std::shared_ptr<GX_KEYBOARD_EVENT>&) {}
void GX_SCENE::handle_mouse_button_down_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>&) {}
void GX_SCENE::handle_mouse_button_up_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>&) {}
void GX_SCENE::handle_mouse_motion_event(const std::shared_ptr<GX_MOUSEMOTION_EVENT>&) {}
void GX_SCENE::handle_joystick_axis_event(const std::shared_ptr<GX_JOYSTICK_AXIS_EVENT>&) {}
void GX_SCENE::handle_joystick_ball_event(const std::shared_ptr<GX_JOYSTICK_BALL_EVENT>&) {}
void GX_SCENE::handle_joystick_button_down_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>&) {}
void GX_SCENE::handle_joystick_button_up_event(const std::shared_ptr<GX_JOYSTICK_BUTTON_EVENT>&) {}
void GX_SCENE::handle_joystick_hat_event(const std::shared_ptr<GX_JOYSTICK_HAT_EVENT>&) {}

// A closed window therefore ends the whole chain unless a subclass handler names a new successor
// afterwards.
void GX_SCENE::handle_quit_event(const std::shared_ptr<GX_QUIT_EVENT>&) { quit(); }

// Animation subscribers receive gx_time's tick count once per update tick, after
// handle_update_event.
void GX_SCENE::publish_animation_event() { animation_event_.publish(gx_time().ticks()); }

void GX_SCENE::check_next_scene() {
    // next_scene_is_set_ is never cleared here, so the check would run again on every later tick
    // the loop still delivers.
    if (!next_scene_is_set_) return;
    if (callback_for_set_next_scene_and_start_) {
        // Called through a copy: the factory may name another one meanwhile,
        // which would destroy the running one under its own call.
        const scene_factory factory = callback_for_set_next_scene_and_start_;
        next_scene_ = factory();
    } else {
        // An empty factory means the chain ends with this scene.
        next_scene_.reset();
    }
    // The stop takes effect after the current loop step, so the remaining update handlers of this
    // tick still run.
    end_scene();
}

namespace {
GX_SCENE*& running_scene_cell() {
    // A function-local static, so the cell starts out empty before any scene runs.
    static GX_SCENE* scene = nullptr;
    return scene;
}
}  // namespace

GX_SCENE* running_scene() { return running_scene_cell(); }
void set_running_scene(GX_SCENE* scene) { running_scene_cell() = scene; }
