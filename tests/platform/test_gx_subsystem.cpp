// The shared start of SDL's base and the event-queue kit: a start that fails
// at any of its steps leaves SDL, the kit and the use count as it found them,
// and the next start works.
#include "engine/platform/gx_subsystem.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/platform/c/gx_event_queue.h"
#include "tests/platform/failing_sdl.h"

namespace {

class test_subsystem : public GX_SUBSYSTEM {
public:
    void start() { initialize_base_system(); }
    void stop() { finalize_base_system(); }
};

// SDL_VIDEODRIVER set to a driver SDL does not have, while it lives.
class unknown_video_driver {
public:
    unknown_video_driver() {
        const char* now = std::getenv("SDL_VIDEODRIVER");
        if (now != nullptr) saved_ = now;
        had_ = now != nullptr;
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    }
    ~unknown_video_driver() {
        if (had_) {
            setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

private:
    std::string saved_;
    bool had_ = false;
};

// How many calls of the kind SDL's own start makes on this thread (SDL's
// first start in a process makes a few more, which it keeps).
int calls_in_sdl_init(gx_test::sdl_creation kind) {
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    SDL_Quit();
    gx_test::failing_sdl_creation counting(kind, 1000);
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    SDL_Quit();
    return counting.calls();
}

TEST(BaseSystem, AStartThatFailsAtAnyStepLeavesEverythingAsItWas) {
    SDL_Quit();
    ASSERT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
    // The kit's lock and condition come right after SDL's own.
    const int kit_lock = calls_in_sdl_init(gx_test::sdl_creation::mutex) + 1;
    const int kit_condition = calls_in_sdl_init(gx_test::sdl_creation::condition) + 1;
    struct failing_step {
        const char* name;
        std::function<std::shared_ptr<void>()> make_it_fail;
        int32_t error_code;
    };
    const std::vector<failing_step> steps = {
        {"SDL's video", [] { return std::make_shared<unknown_video_driver>(); }, GX_ERROR_CODES::sdl_init_failed},
        // SDL starts its timer thread after the video: the video must go again.
        {"SDL's timer",
         [] { return std::make_shared<gx_test::failing_sdl_creation>(gx_test::sdl_creation::thread, 1); },
         GX_ERROR_CODES::sdl_init_failed},
        {"the kit's lock",
         [&] { return std::make_shared<gx_test::failing_sdl_creation>(gx_test::sdl_creation::mutex, kit_lock); },
         GX_ERROR_CODES::event_queue_init_failed},
        {"the kit's condition",
         [&] {
             return std::make_shared<gx_test::failing_sdl_creation>(gx_test::sdl_creation::condition, kit_condition);
         },
         GX_ERROR_CODES::event_queue_init_failed},
    };
    test_subsystem subsystem;
    for (const failing_step& step : steps) {
        SCOPED_TRACE(step.name);
        {
            const std::shared_ptr<void> failure = step.make_it_fail();
            EXPECT_THROW(subsystem.start(), GX_ERROR_EXCEPTION);
            EXPECT_EQ(error_handler().last_error_code(), step.error_code);
        }
        EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
        EXPECT_FALSE(gx_eq_is_running());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "SDL was left half started";
        // The next start works, and its stop brings the count back.
        subsystem.start();
        EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 1);
        EXPECT_TRUE(gx_eq_is_running());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_VIDEO), static_cast<Uint32>(SDL_INIT_TIMER | SDL_INIT_VIDEO));
        subsystem.stop();
        EXPECT_EQ(GX_SUBSYSTEM::base_use_count(), 0);
        EXPECT_FALSE(gx_eq_is_running());
        SDL_Quit();
    }
}

}  // namespace
