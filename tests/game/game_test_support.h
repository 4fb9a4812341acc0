// Shared set-up of the game tests: the dummy video driver at the game's
// 1024 x 900 x 32, the generated pictures (the working directory is the
// build's run directory, where ./pics lies), and a clock that only moves when
// the event loop sleeps or a test moves it.
#pragma once

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"
#include "game/zlevel.h"
#include "tests/support/test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/platform/stale_events.h"

namespace tl_test {

class game_test : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        previous_dir_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
        ASSERT_EQ(chdir((gx_test::binary_dir() + "/run").c_str()), 0);
        GX_VIDEO_SUBSYSTEM& video = video_subsystem();
        video.set_video_surface_width(1024);
        video.set_video_surface_height(900);
        video.set_video_surface_bpp(32);
        video.set_software_surface(true);
        video.enable();
        gx_test::drain_stale_events();
        gx_time().set_timed_procedures_paused(false);
    }
    void TearDown() override {
        gx_time().set_timed_procedures_paused(false);
        video_subsystem().disable();
        if (chdir(previous_dir_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_dir_;
    }

    static void push_key(bool down, int key) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = static_cast<SDLKey>(key);
        ASSERT_EQ(gx_eq_push(&event), 0);
    }
    static void key_down(int key) { push_key(true, key); }
    static void key_up(int key) { push_key(false, key); }

    // Prepares the level as the application does and runs it. `after_frame`
    // is called after each frame's logic (before its redraw) with the frame's
    // number from 1; keys it pushes arrive in the next frame. The level is
    // ended after `max_frames` frames if it has not ended itself. Returns the
    // number of frames run.
    int play(ZLEVEL& level, const std::function<void(int)>& after_frame, int max_frames = 200) {
        level.initialize_scene();
        int frame = 0;
        level.animation_event().subscribe([&](int32_t) {
            ++frame;
            if (after_frame) after_frame(frame);
            if (frame >= max_frames) level.end_scene();
        });
        level.run(video_subsystem().video_surface());
        return frame;
    }

    gx_test::fake_clock clock_{5000};
    int32_t& now_ = clock_.now;

private:
    std::string previous_dir_;
};

}  // namespace tl_test
