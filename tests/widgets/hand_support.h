// A hand on the mouse and keyboard: a scene driven with each event in a
// frame of its own, as a person's gestures come. Every event goes through
// the real event queue (mouse buttons counted as SDL counts them), and a
// whole frame runs between two events: the scene's update with its input
// checks and flush, then its drawing. The fixture's clock moves on with
// each frame's wait.
#pragma once

#include <SDL/SDL.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/widgets/scene_test_support.h"

namespace gx_widget_test {

template <class BASE = GX_COMPONENT_SCENE>
class hand_scene : public scripted_scene<BASE> {
public:
    using scripted_scene<BASE>::scripted_scene;

    // Runs the scene through events.size() + 1 looks: look 0 before the
    // first event, look k once event k - 1 has been handled and a whole
    // frame (update and drawing) has run after it. after_frame(k) runs at
    // look k, before the next event is posted; it may change the scene, as
    // a program's own frame work does.
    void run_by_hand(std::vector<SDL_Event> events, std::function<void(std::size_t)> after_frame = {}) {
        events_ = std::move(events);
        after_frame_ = std::move(after_frame);
        frames_ = 0;
        is_by_hand_ = true;
        this->initialize_scene();
        this->run(video_subsystem().video_surface());
        is_by_hand_ = false;
        after_frame_ = nullptr;
    }

    // Every other update is a look: the update after it handles the posted
    // event's frame, so a frame with no new event lies between two events.
    void handle_update_event() override {
        if (is_by_hand_ && frames_++ % 2 == 0) {
            const std::size_t look = frames_ / 2;
            if (after_frame_) after_frame_(look);
            if (look < events_.size()) {
                post_mouse_event(events_[look]);
            } else {
                this->end_scene();
            }
        }
        scripted_scene<BASE>::handle_update_event();
    }

private:
    std::vector<SDL_Event> events_;
    std::function<void(std::size_t)> after_frame_;
    std::size_t frames_ = 0;
    bool is_by_hand_ = false;
};

// A click at (x, y) as a hand makes it: move there, press, release.
inline std::vector<SDL_Event> hand_click(int x, int y, int which = SDL_BUTTON_LEFT) {
    return {motion(x, y), button(true, x, y, which), button(false, x, y, which)};
}

// A drag from (x1, y1) to (x2, y2) in `steps` moves, the left button held.
inline std::vector<SDL_Event> hand_drag(int x1, int y1, int x2, int y2, int steps = 5) {
    std::vector<SDL_Event> events{motion(x1, y1), button(true, x1, y1)};
    for (int i = 1; i <= steps; ++i) events.push_back(motion(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps));
    events.push_back(button(false, x2, y2));
    return events;
}

// The events of several gestures, one after the other.
inline std::vector<SDL_Event> hand_sequence(std::initializer_list<std::vector<SDL_Event>> gestures) {
    std::vector<SDL_Event> all;
    for (const auto& g : gestures) all.insert(all.end(), g.begin(), g.end());
    return all;
}

}  // namespace gx_widget_test
