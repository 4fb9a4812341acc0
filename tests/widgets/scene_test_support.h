// Helpers of the scene tests: a component that writes down every notice it
// gets (with positions), and a component scene run for real through its
// event loop on stages of SDL events pushed through the event-queue kit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/gx_component_scene.h"
#include "tests/widgets/widget_test_support.h"

namespace gx_widget_test {

inline std::string at(const GX_MOUSE_EVENT& e) { return std::to_string(e.x()) + "," + std::to_string(e.y()); }

// Subscribes to every input channel of c and logs "<name> <notice> [x,y]".
inline void record_input(GX_COMPONENT& c, const std::string& name, log_type& log) {
    auto ev = [&log, name](const char* what) {
        return [&log, name, what](const auto& e, GX_WIDGET*) { log.push_back(name + " " + what + " " + at(*e)); };
    };
    auto plain = [&log, name](const char* what) {
        return [&log, name, what](GX_WIDGET*) { log.push_back(name + " " + what); };
    };
    c.mouse_button_down_event.subscribe(ev("down"));
    c.mouse_button_up_event.subscribe(ev("up"));
    c.mouse_clicked_event.subscribe(ev("clicked"));
    c.mouse_moved_event.subscribe(ev("moved"));
    c.mouse_dragged_event.subscribe(ev("dragged"));
    c.mouse_drag_start_event.subscribe(ev("drag start"));
    c.mouse_drag_stop_event.subscribe(ev("drag stop"));
    c.mouse_wheel_up_event.subscribe(plain("wheel up"));
    c.mouse_wheel_down_event.subscribe(plain("wheel down"));
    c.mouse_entered_event.subscribe(plain("entered"));
    c.mouse_exited_event.subscribe(plain("exited"));
    c.key_down_event.subscribe([&log, name](const auto& e) { log.push_back(name + " key down " + std::to_string(e->key())); });
    c.key_up_event.subscribe([&log, name](const auto& e) { log.push_back(name + " key up " + std::to_string(e->key())); });
    c.focus_received_event.subscribe([&log, name] { log.push_back(name + " focus received"); });
    c.focus_lost_event.subscribe([&log, name] { log.push_back(name + " focus lost"); });
}

// A 2-D component of one colour that logs its refreshes.
class box_component : public GX_2D_COMPONENT {
public:
    box_component(uint32_t rgb = 0xFFFFFF, log_type* log = nullptr, std::string name = "box")
        : rgb_(rgb), log_(log), name_(std::move(name)) {}
    void redraw() override {
        if (log_) log_->push_back(name_ + " redraw");
        if (surface()) surface()->fill(GX_COLOR((rgb_ >> 16) & 255, (rgb_ >> 8) & 255, rgb_ & 255));
    }

private:
    uint32_t rgb_;
    log_type* log_;
    std::string name_;
};

inline std::shared_ptr<box_component> make_box(int x, int y, int w, int h, uint32_t rgb = 0xFFFFFF,
                                               log_type* log = nullptr, std::string name = "box") {
    auto b = std::make_shared<box_component>(rgb, log, std::move(name));
    b->make_with_size(w, h);
    b->set_position(x, y);
    return b;
}

// "A" at (10, 10) and "B" at (60, 10), 30 x 30 each, logging their input,
// added to the scene.
struct logged_pair {
    std::shared_ptr<box_component> a, b;
};

inline logged_pair add_logged_pair(GX_COMPONENT_SCENE& scene, log_type& log) {
    logged_pair pair{make_box(10, 10, 30, 30), make_box(60, 10, 30, 30)};
    record_input(*pair.a, "A", log);
    record_input(*pair.b, "B", log);
    scene.add_component(pair.a);
    scene.add_component(pair.b);
    return pair;
}

// A component scene whose update runs a script; run_stages pushes stage 0
// before the loop starts and stage k after the k-th update, and ends the
// scene after the last stage has been taken.
template <class BASE = GX_COMPONENT_SCENE>
class scripted_scene : public BASE {
public:
    using BASE::BASE;
    std::function<void(int)> on_update;
    int updates = 0;

    void handle_update_event() override {
        ++updates;
        if (on_update) on_update(updates);
        BASE::handle_update_event();
    }

    void run_stages(const std::vector<std::vector<SDL_Event>>& stages) {
        auto push = [](std::vector<SDL_Event> events) {
            for (SDL_Event& e : events) gx_eq_push(&e);
        };
        if (!stages.empty()) push(stages[0]);
        auto script = on_update;
        on_update = [this, stages, push, script](int n) {
            if (script) script(n);
            if (static_cast<std::size_t>(n) < stages.size()) {
                push(stages[n]);
            } else {
                this->end_scene();
            }
        };
        this->initialize_scene();
        this->run(video_subsystem().video_surface());
        on_update = script;
    }
};

// A plain component scene (the base is abstract only through GX_SCENE).
class component_scene : public GX_COMPONENT_SCENE {
public:
    component_scene() = default;
};

}  // namespace gx_widget_test
