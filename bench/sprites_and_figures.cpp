// Per-frame costs of sprites, figures and tile patterns: choosing a sprite's
// frame, drawing a sprite, a filled circle and a wall of tiles onto a
// 1024 x 900 surface, polygon hit tests, and making a rectangle (every
// bounding box and clipping rectangle is one). Runs on SDL's dummy driver.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>

#include "bench/bench_support.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_circle.h"
#include "engine/graphics/gx_polygon.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_sprite.h"
#include "engine/graphics/gx_tile_pattern.h"
#include "tests/support/fake_clock.h"

namespace {

using gx_bench::video_mode;

// A looping sprite of eight 80 x 80 frames of 100 ms, the clock moved 30 ms
// (one game frame) per iteration.
std::unique_ptr<GX_SPRITE> eight_frame_sprite() {
    video_mode();
    auto s = std::make_unique<GX_SPRITE>(bitmap_factory().create_empty_bitmap(80, 80), 100, 100, 100);
    for (int i = 1; i < 8; ++i) s->add_frame(bitmap_factory().create_empty_bitmap(80, 80), 100);
    s->set_do_loop(true);
    return s;
}

void sprite_current_frame(benchmark::State& state) {
    auto s = eight_frame_sprite();
    gx_test::fake_clock clock;
    s->play();
    for (auto _ : state) {
        clock.now += 30;
        benchmark::DoNotOptimize(s->current_frame());
    }
}
BENCHMARK(sprite_current_frame);

void sprite_draw(benchmark::State& state) {
    auto s = eight_frame_sprite();
    auto target = bitmap_factory().create_empty_bitmap(gx_bench::screen_w, gx_bench::screen_h);
    gx_test::fake_clock clock;
    s->play();
    for (auto _ : state) {
        clock.now += 30;
        target->draw_object(*s);
    }
}
BENCHMARK(sprite_draw);

void circle_draw_filled(benchmark::State& state) {
    video_mode();
    auto target = bitmap_factory().create_empty_bitmap(gx_bench::screen_w, gx_bench::screen_h);
    GX_CIRCLE c(gx_new_vector_2d(500, 400), 40);
    c.set_line_width(1);
    for (auto _ : state) c.draw(*target);
}
BENCHMARK(circle_draw_filled);

void polygon_hit_test(benchmark::State& state) {
    GX_POLYGON p(12, GX_VECTOR_2D(100, 100), GX_VECTOR_2D(20, 0));
    double x = 90;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.is_hit_at(GX_VECTOR_2D(x, 130)));
        x = x > 160 ? 90 : x + 0.7;
    }
}
BENCHMARK(polygon_hit_test);

void tile_wall_draw(benchmark::State& state) {
    video_mode();
    auto target = bitmap_factory().create_empty_bitmap(gx_bench::screen_w, gx_bench::screen_h);
    GX_TILE_PATTERN_HORIZONTAL wall(bitmap_factory().create_empty_bitmap(32, 32), 32);
    wall.set_x_y(0, 868);
    for (auto _ : state) target->draw_object(wall);
}
BENCHMARK(tile_wall_draw);

void rectangle_make(benchmark::State& state) {
    double x = 0;
    for (auto _ : state) {
        GX_RECTANGLE r(x, 0, x + 10, 10);
        benchmark::DoNotOptimize(r.width());
        x += 0.5;
    }
}
BENCHMARK(rectangle_make);

}  // namespace

BENCHMARK_MAIN();
