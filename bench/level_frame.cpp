// One frame of level 5 (the level with the most objects: eight aliens, a
// stone, three bonuses, the walls and the door): the per-frame logic
// (aliens, dragon, both collision detectors, bookkeeping) and the redraw
// (clear, draw, flip), without the event loop's sleep. Runs on SDL's dummy
// video driver with the generated pictures of the build's run directory and
// a clock that advances 30 ms per frame.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_blit.h"
#include "game/zlevels.h"
#include "tests/support/fake_clock.h"

namespace {

// The clock of every benchmark here, made once for the run.
gx_test::fake_clock& bench_clock() {
    static gx_test::fake_clock fake{1000};
    return fake;
}

// The build's run directory (./pics) and font tree, beside this program's
// directory; the game's video mode.
void set_up_once() {
    static const bool done = [] {
        const std::filesystem::path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("GX", build.c_str(), 0);
        if (chdir((build / "run").c_str()) != 0) std::abort();
        GX_VIDEO_SUBSYSTEM& video = video_subsystem();
        video.set_video_surface_width(1024);
        video.set_video_surface_height(900);
        video.set_video_surface_bpp(32);
        video.set_software_surface(true);
        video.enable();
        bench_clock();
        return true;
    }();
    (void)done;
}

// The dragon walks down and pushes the stone against the bottom wall; the
// aliens patrol.
std::unique_ptr<ZLEVEL05> prepared_level() {
    auto level = std::make_unique<ZLEVEL05>();
    level->set_lives(8);
    level->initialize_scene();
    SDL_Event record{};
    record.type = SDL_KEYDOWN;
    record.key.keysym.sym = SDLK_DOWN;
    level->handle_key_down_event(std::make_shared<GX_KEYBOARD_EVENT>(record));
    return level;
}

void level5_frame(benchmark::State& state) {
    set_up_once();
    auto level = prepared_level();
    for (auto _ : state) {
        bench_clock().now += 30;
        level->handle_update_event();
        level->redraw();
    }
}
BENCHMARK(level5_frame)->Unit(benchmark::kMicrosecond);

// The same frame with every blit and fill through SDL (the engine before its
// software fast paths), for comparison in one run.
void level5_frame_sdl_paths(benchmark::State& state) {
    gx_blit::set_fast_paths_enabled(false);
    level5_frame(state);
    gx_blit::set_fast_paths_enabled(true);
}
BENCHMARK(level5_frame_sdl_paths)->Unit(benchmark::kMicrosecond);

void level5_frame_logic_only(benchmark::State& state) {
    set_up_once();
    auto level = prepared_level();
    for (auto _ : state) {
        bench_clock().now += 30;
        level->handle_update_event();
    }
}
BENCHMARK(level5_frame_logic_only)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
