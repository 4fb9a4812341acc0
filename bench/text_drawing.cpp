// Text drawing, as the screens and the frame counter do it every frame: a
// 20-character text in the small standard bitmap font (by the font and as a
// GX_STRING), rebuilding a string's characters, the frame counter's draw, and
// the same text in the 16-point TrueType Vera. Onto a 1024 x 900 surface of
// the screen's format, on SDL's dummy video driver. The fonts come from $GX,
// or from the build tree this program lies in.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "engine/application/gx_frame_counter.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_standard_fonts.h"
#include "engine/graphics/gx_string.h"

namespace {

const std::string text = "Score 001250  Lives 3";

std::shared_ptr<GX_BITMAP> target() {
    static std::shared_ptr<GX_BITMAP> screen_sized = [] {
        gx_bench::use_build_tree();
        gx_bench::video_mode();
        return bitmap_factory().create_empty_bitmap(gx_bench::screen_w, gx_bench::screen_h);
    }();
    return screen_sized;
}

void bitmap_font_draw_string(benchmark::State& state) {
    const auto surface = target();
    const auto& font = standard_bmp_fonts().small_vera_font();
    for (auto _ : state) {
        font->draw_string(text, *surface, 100, 200);
    }
}
BENCHMARK(bitmap_font_draw_string);

void bitmap_string_draw(benchmark::State& state) {
    const auto surface = target();
    GX_STRING s(text, standard_bmp_fonts().small_vera_font());
    s.set_x_y(100, 200);
    for (auto _ : state) {
        surface->draw_object(s);
    }
}
BENCHMARK(bitmap_string_draw);

void bitmap_string_set_value(benchmark::State& state) {
    target();
    GX_STRING s(text, standard_bmp_fonts().small_vera_font());
    for (auto _ : state) {
        s.set_value(text);
        benchmark::DoNotOptimize(s.width());
    }
}
BENCHMARK(bitmap_string_set_value);

void frame_counter_draw(benchmark::State& state) {
    const auto surface = target();
    GX_FRAME_COUNTER counter;
    counter.set_x_y(10, 10);
    for (auto _ : state) {
        surface->draw_object(counter);
    }
}
BENCHMARK(frame_counter_draw);

void ttf_font_draw_string(benchmark::State& state) {
    const auto surface = target();
    const auto font = standard_ttf_fonts().vera_normal_font(16);
    for (auto _ : state) {
        font->draw_string(text, *surface, 100, 200);
    }
}
BENCHMARK(ttf_font_draw_string);

}  // namespace

BENCHMARK_MAIN();
