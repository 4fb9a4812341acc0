// Drawing through the engine against plain SDL: an 85 x 85 colour-keyed
// bitmap onto a 1024 x 900 surface of the screen's format, and one frame as a
// level draws it (clear, background, 60 sprites, flip) in software mode. Runs
// on SDL's dummy video driver.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_video_surface.h"

namespace {

using gx_bench::screen_h;
using gx_bench::screen_w;
using gx_bench::video_mode;

// An 85 x 85 picture: a filled disc on a magenta background made transparent.
std::shared_ptr<GX_BITMAP> keyed_sprite() {
    auto b = bitmap_factory().create_empty_bitmap(85, 85);
    b->fill(GX_COLOR(255, 0, 255));
    b->fill_circle(42, 42, 36, GX_COLOR(40, 160, 60));
    b->set_transparent_color(255, 0, 255);
    return b;
}

void engine_draw_keyed_bitmap(benchmark::State& state) {
    video_mode();
    const auto target = bitmap_factory().create_empty_bitmap(screen_w, screen_h);
    const auto sprite = keyed_sprite();
    sprite->set_x_y(300, 400);
    for (auto _ : state) {
        target->draw_object(*sprite);
    }
}
BENCHMARK(engine_draw_keyed_bitmap);

void sdl_blit_keyed_bitmap(benchmark::State& state) {
    video_mode();
    const auto target = bitmap_factory().create_empty_bitmap(screen_w, screen_h);
    const auto sprite = keyed_sprite();
    for (auto _ : state) {
        SDL_Rect at{300, 400, 0, 0};
        SDL_BlitSurface(sprite->item(), nullptr, target->item(), &at);
    }
}
BENCHMARK(sdl_blit_keyed_bitmap);

void engine_level_frame(benchmark::State& state) {
    GX_VIDEO_SURFACE screen(video_mode(), false);
    const auto background = bitmap_factory().create_empty_bitmap(screen_w, screen_h);
    background->fill(GX_COLOR(90, 70, 50));
    std::vector<std::shared_ptr<GX_BITMAP>> sprites;
    for (int i = 0; i < 60; ++i) {
        auto s = keyed_sprite();
        s->set_x_y((i % 12) * 85, (i / 12) * 170 + (i % 2) * 40);
        sprites.push_back(s);
    }
    for (auto _ : state) {
        screen.clear();
        screen.draw_object(*background);
        for (const auto& s : sprites) {
            screen.draw_object(*s);
        }
        screen.flip();
    }
}
BENCHMARK(engine_level_frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
