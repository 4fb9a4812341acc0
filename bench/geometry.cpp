// Per-frame geometry: vector arithmetic, the engine's sine, and the rectangle
// operations that clipping and collision checks call many times a frame.
#include <benchmark/benchmark.h>

#include "engine/graphics/gx_rectangle.h"
#include "engine/base/gx_vector_2d.h"

namespace {

void vector_plus_and_add(benchmark::State& state) {
    GX_VECTOR_2D position(10, 20);
    const GX_VECTOR_2D step(0.25, -0.5);
    for (auto _ : state) {
        GX_VECTOR_2D next = position.plus(step);
        next.add(step);
        benchmark::DoNotOptimize(next);
        // Moving position by step each iteration gives the next iteration's plus a different
        // operand, so the sum cannot be computed once and reused.
        position.translate(step);
    }
}
BENCHMARK(vector_plus_and_add);

void vector_rotate(benchmark::State& state) {
    GX_VECTOR_2D v(1, 0);
    double angle = 0.1;
    for (auto _ : state) {
        v.rotate(angle);
        benchmark::DoNotOptimize(v);
        // The angle grows by 0.37 per iteration and wraps once past 40: from 39.9 it becomes
        // 40.27, then -40. It therefore stays between -40 and about 40.37, and rotate sees a new
        // angle each time.
        angle += 0.37;
        if (angle > 40) angle = -40;
    }
}
BENCHMARK(vector_rotate);

void vector_length_and_distance(benchmark::State& state) {
    const GX_VECTOR_2D a(3, 4);
    const GX_VECTOR_2D b(-1, 7.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.length());
        benchmark::DoNotOptimize(a.distance(b));
    }
}
BENCHMARK(vector_length_and_distance);

void rectangle_intersects_and_has_point(benchmark::State& state) {
    const GX_RECTANGLE a(0, 0, 100, 80);
    const GX_RECTANGLE b(50, 60, 150, 120);
    const GX_VECTOR_2D p(99, 79);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.intersects(b));
        benchmark::DoNotOptimize(a.has_point(p));
    }
}
BENCHMARK(rectangle_intersects_and_has_point);

void rectangle_intersection(benchmark::State& state) {
    const GX_RECTANGLE a(0, 0, 100, 80);
    const GX_RECTANGLE b(50, 60, 150, 120);
    for (auto _ : state) {
        auto r = a.intersection(b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(rectangle_intersection);

void rectangle_move_by(benchmark::State& state) {
    GX_RECTANGLE r(0, 0, 1024, 900);
    const GX_VECTOR_2D there(12.5, -3);
    const GX_VECTOR_2D back(-12.5, 3);
    for (auto _ : state) {
        // Moving by there and then by back returns r to where it started. Its coordinates stay
        // bounded however many iterations run.
        r.move_by(there);
        r.move_by(back);
        // Reading x through DoNotOptimize keeps both moves from being dropped as unused.
        benchmark::DoNotOptimize(r.x());
    }
}
BENCHMARK(rectangle_move_by);

}  // namespace

BENCHMARK_MAIN();
