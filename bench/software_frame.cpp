// One software frame (fill 1024 x 900, blit an opaque 1024 x 900 background,
// blit 30 colour-keyed 85 x 85 sprites, flip) through the engine against
// plain SDL 1.2 in the same process, and against the memory floor: one
// memset and one memcpy of the frame's bytes. Then one keyed sprite (also in
// alternating batches, the steadier ratio on a busy machine), and a keyed
// sprite that is written before every draw (RLE's worst case), drawn once or
// twice per write. Runs on SDL's dummy video driver; prints the medians and
// their ratios at the end.
//
//   bench_software_frame [--benchmark_repetitions=N]   (default 7, interleaved)
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_blit.h"
#include "engine/graphics/gx_video_surface.h"

namespace {

using gx_bench::screen_h;
using gx_bench::screen_w;
using gx_bench::video_mode;
constexpr int sprite_count = 30;

// A background with varied pixels (its contents do not matter to a copy).
std::shared_ptr<GX_BITMAP> background() {
    auto b = bitmap_factory().create_empty_bitmap(screen_w, screen_h);
    b->fill(GX_COLOR(90, 70, 50));
    for (int i = 0; i < 40; ++i) b->fill_circle((i * 97) % screen_w, (i * 61) % screen_h, 60, GX_COLOR(i * 6, 100, 200));
    return b;
}

// An 85 x 85 picture: a filled disc on a magenta background made transparent.
std::shared_ptr<GX_BITMAP> keyed_sprite() {
    auto b = bitmap_factory().create_empty_bitmap(85, 85);
    b->fill(GX_COLOR(255, 0, 255));
    b->fill_circle(42, 42, 36, GX_COLOR(40, 160, 60));
    b->fill_circle(30, 30, 8, GX_COLOR(250, 250, 250));
    b->set_transparent_color(255, 0, 255);
    return b;
}

SDL_Rect sprite_position(int i) {
    return {static_cast<Sint16>((i % 10) * 100 + 5), static_cast<Sint16>((i / 10) * 280 + 60), 0, 0};
}

// --- The frame ---

void engine_frame(benchmark::State& state, bool fast) {
    gx_blit::set_fast_paths_enabled(fast);
    GX_VIDEO_SURFACE screen(video_mode(), false);
    const auto back = background();
    std::vector<std::shared_ptr<GX_BITMAP>> sprites;
    for (int i = 0; i < sprite_count; ++i) {
        auto s = keyed_sprite();
        const SDL_Rect at = sprite_position(i);
        s->set_x_y(at.x, at.y);
        sprites.push_back(s);
    }
    for (auto _ : state) {
        screen.clear();
        screen.draw_object(*back);
        for (const auto& s : sprites) screen.draw_object(*s);
        screen.flip();
    }
    gx_blit::set_fast_paths_enabled(true);
}
void frame_engine(benchmark::State& state) { engine_frame(state, true); }
void frame_engine_sdl_paths(benchmark::State& state) { engine_frame(state, false); }
BENCHMARK(frame_engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_engine_sdl_paths)->Unit(benchmark::kMicrosecond);

void sdl_frame(benchmark::State& state, Uint32 key_flags) {
    SDL_Surface* screen = video_mode();
    const auto back = background();
    std::vector<std::shared_ptr<GX_BITMAP>> sprites;
    for (int i = 0; i < sprite_count; ++i) {
        auto s = keyed_sprite();
        SDL_SetColorKey(s->item(), key_flags, s->color_key());
        sprites.push_back(s);
    }
    for (auto _ : state) {
        SDL_FillRect(screen, nullptr, 0);
        SDL_BlitSurface(back->item(), nullptr, screen, nullptr);
        for (int i = 0; i < sprite_count; ++i) {
            SDL_Rect at = sprite_position(i);
            SDL_BlitSurface(sprites[i]->item(), nullptr, screen, &at);
        }
        SDL_Flip(screen);
    }
}
void frame_plain_sdl(benchmark::State& state) { sdl_frame(state, SDL_SRCCOLORKEY); }
void frame_plain_sdl_rle(benchmark::State& state) { sdl_frame(state, SDL_SRCCOLORKEY | SDL_RLEACCEL); }
BENCHMARK(frame_plain_sdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_plain_sdl_rle)->Unit(benchmark::kMicrosecond);

void frame_memory_floor(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(screen_w) * screen_h * 4;
    std::vector<uint8_t> frame(bytes, 1);
    std::vector<uint8_t> back(bytes, 2);
    for (auto _ : state) {
        std::memset(frame.data(), 0, bytes);
        benchmark::ClobberMemory();
        std::memcpy(frame.data(), back.data(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(frame_memory_floor)->Unit(benchmark::kMicrosecond);

// --- One keyed sprite onto a frame-sized bitmap ---

// One target for every sprite benchmark: with rows 4 KB apart, where the
// target's pages land decides much of a sprite's cost, so the engine and SDL
// are compared on the same memory.
GX_BITMAP& sprite_target() {
    video_mode();
    static const std::shared_ptr<GX_BITMAP> target = bitmap_factory().create_empty_bitmap(screen_w, screen_h);
    return *target;
}

void sprite_engine_draw_object(benchmark::State& state) {
    GX_BITMAP* const target = &sprite_target();
    const auto sprite = keyed_sprite();
    sprite->set_x_y(300, 400);
    for (auto _ : state) target->draw_object(*sprite);
}
BENCHMARK(sprite_engine_draw_object)->Unit(benchmark::kMicrosecond);

void sdl_sprite(benchmark::State& state, Uint32 key_flags) {
    GX_BITMAP* const target = &sprite_target();
    const auto sprite = keyed_sprite();
    SDL_SetColorKey(sprite->item(), key_flags, sprite->color_key());
    for (auto _ : state) {
        SDL_Rect at{300, 400, 0, 0};
        SDL_BlitSurface(sprite->item(), nullptr, target->item(), &at);
    }
}
void sprite_sdl_rle(benchmark::State& state) { sdl_sprite(state, SDL_SRCCOLORKEY | SDL_RLEACCEL); }
void sprite_sdl_default(benchmark::State& state) { sdl_sprite(state, SDL_SRCCOLORKEY); }
BENCHMARK(sprite_sdl_rle)->Unit(benchmark::kMicrosecond);
BENCHMARK(sprite_sdl_default)->Unit(benchmark::kMicrosecond);

// The same comparison made robust against a noisy machine: short batches of
// each, alternating (first one, then the other) on the same target; the
// median of the batch ratios is the figure.
void sprite_draw_object_to_rle_ratio(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    constexpr int batch = 200;
    GX_BITMAP& target = sprite_target();
    const auto sprite = keyed_sprite();
    sprite->set_x_y(300, 400);
    const auto rle = keyed_sprite();
    SDL_SetColorKey(rle->item(), SDL_SRCCOLORKEY | SDL_RLEACCEL, rle->color_key());
    const auto engine_batch = [&] {
        const auto start = clock::now();
        for (int i = 0; i < batch; ++i) target.draw_object(*sprite);
        return std::chrono::duration<double>(clock::now() - start).count();
    };
    const auto sdl_batch = [&] {
        const auto start = clock::now();
        for (int i = 0; i < batch; ++i) {
            SDL_Rect at{300, 400, 0, 0};
            SDL_BlitSurface(rle->item(), nullptr, target.item(), &at);
        }
        return std::chrono::duration<double>(clock::now() - start).count();
    };
    std::vector<double> ratios;
    bool engine_first = true;
    for (auto _ : state) {
        double engine = 0;
        double sdl = 0;
        if (engine_first) {
            engine = engine_batch();
            sdl = sdl_batch();
        } else {
            sdl = sdl_batch();
            engine = engine_batch();
        }
        engine_first = !engine_first;
        ratios.push_back(engine / sdl);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}
BENCHMARK(sprite_draw_object_to_rle_ratio)->Unit(benchmark::kMicrosecond);

// --- A keyed sprite written before every draw (an animated picture) ---
// Drawn fewer times per write than it takes the engine to learn its rows,
// nothing is learnt; drawn exactly that often, it is learnt at every last
// draw (the costliest case).

void written_sprite(benchmark::State& state, bool engine, Uint32 key_flags, int draws) {
    GX_BITMAP* const target = &sprite_target();
    const auto sprite = keyed_sprite();
    SDL_SetColorKey(sprite->item(), key_flags, sprite->color_key());
    sprite->set_x_y(300, 400);
    int n = 0;
    for (auto _ : state) {
        sprite->lock();  // decodes an RLE surface; re-encoded at the next blit
        sprite->put_pixel(n % 85, 42, GX_COLOR(n % 256, 0, 0));
        sprite->unlock();
        ++n;
        for (int i = 0; i < draws; ++i) {
            if (engine) {
                target->draw_object(*sprite);
            } else {
                SDL_Rect at{300, 400, 0, 0};
                SDL_BlitSurface(sprite->item(), nullptr, target->item(), &at);
            }
        }
    }
}
void written_sprite_engine(benchmark::State& state) { written_sprite(state, true, SDL_SRCCOLORKEY, 1); }
void written_sprite_sdl_default(benchmark::State& state) { written_sprite(state, false, SDL_SRCCOLORKEY, 1); }
void written_sprite_sdl_rle(benchmark::State& state) {
    written_sprite(state, false, SDL_SRCCOLORKEY | SDL_RLEACCEL, 1);
}
constexpr int learn = gx_blit::key_rows::blits_to_learn;
void written_sprite_learnt_engine(benchmark::State& state) { written_sprite(state, true, SDL_SRCCOLORKEY, learn); }
void written_sprite_learnt_sdl_default(benchmark::State& state) {
    written_sprite(state, false, SDL_SRCCOLORKEY, learn);
}
BENCHMARK(written_sprite_engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(written_sprite_sdl_default)->Unit(benchmark::kMicrosecond);
BENCHMARK(written_sprite_sdl_rle)->Unit(benchmark::kMicrosecond);
BENCHMARK(written_sprite_learnt_engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(written_sprite_learnt_sdl_default)->Unit(benchmark::kMicrosecond);

// Keeps the median of each benchmark (or its only run) for the summary.
class summary_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;
    std::map<std::string, double> ratio_counters;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            const bool median = (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") ||
                                (r.run_type == Run::RT_Iteration && r.repetitions <= 1);
            if (!median) continue;
            medians[name] = r.GetAdjustedRealTime();
            if (r.counters.count("ratio") != 0) ratio_counters[name] = r.counters.at("ratio");
        }
    }
};

void print_ratio(const std::map<std::string, double>& m, const char* what, const char* a, const char* b,
                 double goal) {
    if (m.count(a) == 0 || m.count(b) == 0) return;
    const double ratio = m.at(a) / m.at(b);
    std::printf("  %-46s %8.2f us / %8.2f us = %5.2fx  (goal <= %.2fx: %s)\n", what, m.at(a), m.at(b), ratio, goal,
                ratio <= goal ? "met" : "missed");
}

void print_ratio(const std::map<std::string, double>& m, const char* what, const char* a, const char* b) {
    if (m.count(a) == 0 || m.count(b) == 0) return;
    std::printf("  %-46s %8.2f us / %8.2f us = %5.2fx\n", what, m.at(a), m.at(b), m.at(a) / m.at(b));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitions_given = false;
    for (char* a : args) repetitions_given |= std::strncmp(a, "--benchmark_repetitions", 23) == 0;
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!repetitions_given) {
        args.push_back(repetitions);
        args.push_back(interleave);
        args.push_back(aggregates);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& m = reporter.medians;
    std::printf("\nMedians and ratios:\n");
    print_ratio(m, "frame: engine / plain SDL (SDL_SRCCOLORKEY)", "frame_engine", "frame_plain_sdl", 0.35);
    print_ratio(m, "frame: engine / memory floor", "frame_engine", "frame_memory_floor", 1.5);
    print_ratio(m, "frame: engine / plain SDL with RLE keys", "frame_engine", "frame_plain_sdl_rle");
    print_ratio(m, "frame: engine / engine on SDL paths", "frame_engine", "frame_engine_sdl_paths");
    print_ratio(m, "keyed sprite: draw_object / SDL RLE blit", "sprite_engine_draw_object", "sprite_sdl_rle", 1.10);
    if (reporter.ratio_counters.count("sprite_draw_object_to_rle_ratio") != 0) {
        const double ratio = reporter.ratio_counters.at("sprite_draw_object_to_rle_ratio");
        std::printf("  %-46s %29s %5.2fx  (goal <= 1.10x: %s)\n", "  the same, alternating batches on one target", "",
                    ratio, ratio <= 1.10 ? "met" : "missed");
    }
    print_ratio(m, "keyed sprite: draw_object / SDL default blit", "sprite_engine_draw_object",
                "sprite_sdl_default");
    print_ratio(m, "written sprite: engine / SDL default", "written_sprite_engine", "written_sprite_sdl_default");
    print_ratio(m, "written sprite: engine / SDL RLE", "written_sprite_engine", "written_sprite_sdl_rle");
    print_ratio(m, "written, drawn until learnt: engine / SDL default", "written_sprite_learnt_engine",
                "written_sprite_learnt_sdl_default");
    if (m.count("written_sprite_learnt_engine") != 0 && m.count("written_sprite_engine") != 0) {
        const double learnt = m.at("written_sprite_learnt_engine");
        const double once = m.at("written_sprite_engine");
        std::printf("  %-46s %8.2f us / %8.2f us = %5.2fx\n", "written, drawn until learnt / n x drawn once", learnt,
                    learn * once, learnt / (learn * once));
    }
    benchmark::Shutdown();
    return 0;
}
