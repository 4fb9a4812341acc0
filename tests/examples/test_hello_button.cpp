// The example program runs in this process on the dummy video driver (the
// build renames its main): it draws its circle and ends, with status 0, on a
// click on its button.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/platform/c/gx_event_queue.h"
#include "tests/support/graphics/pixels.h"

int hello_button_main();

namespace {

void push_mouse(Uint8 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.type = type;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    ASSERT_EQ(gx_eq_push(&event), 0);
}

TEST(HelloButtonExample, DrawsItsCircleAndAClickOnTheButtonEndsIt) {
    // Shared with the procedures, which may outlive the test when it fails.
    struct outcome {
        uint32_t circle = 0;
        bool clicked = false;
        bool gave_up = false;
    };
    auto seen = std::make_shared<outcome>();
    // SDL's clock starts with the program's video, so the times are taken
    // from the first step of its loop.
    gx_time().add_procedure(
        [seen] {
            const int32_t start = gx_time().ticks();
            // After some frames: the circle's middle, then a click in the
            // button's middle.
            gx_time().add_procedure(
                [seen] {
                    seen->circle = gx_test::rgb_at(*video_subsystem().video_surface(), 320, 140);
                    push_mouse(SDL_MOUSEMOTION, 320, 316);
                    push_mouse(SDL_MOUSEBUTTONDOWN, 320, 316);
                    push_mouse(SDL_MOUSEBUTTONUP, 320, 316);
                    seen->clicked = true;
                },
                start + 300);
            // A quit, should the click not end the program.
            gx_time().add_procedure(
                [seen] {
                    seen->gave_up = true;
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    gx_eq_push(&quit);
                },
                start + 5000);
        },
        std::numeric_limits<int32_t>::min());

    EXPECT_EQ(hello_button_main(), 0);
    EXPECT_TRUE(seen->clicked);
    EXPECT_FALSE(seen->gave_up) << "the click did not end the scene";
    EXPECT_EQ(seen->circle, 0xC81E1Eu);
}

}  // namespace
