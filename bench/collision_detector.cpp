// Collision checks: a detector's check over three sets of rectangles as the
// sets grow, two large sets with and without a removal during the check, a
// level-sized detector, and single pairwise tests.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/collision/gx_circle_collidable.h"
#include "engine/collision/gx_collision_detector.h"
#include "engine/collision/gx_polygon_convex_collidable.h"
#include "engine/collision/gx_rectangle_collidable.h"

namespace {

using V = GX_VECTOR_2D;

std::shared_ptr<GX_RECTANGLE_COLLIDABLE> box(double x, double y, double w, double h) {
    return std::make_shared<GX_RECTANGLE_COLLIDABLE>(std::make_shared<V>(x, y), w, h);
}

// A small fixed pseudo-random sequence, so that every run checks the same field.
struct FIELD {
    uint32_t state = 12345;
    double next(double range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0 * range;
    }
};

// Three sets of n boxes of 20 to 60 pixels, spread over a square whose area
// grows with n, so that each box touches about as many others at every size.
void detector_check_three_sets(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    const double side = std::sqrt(3.0 * n) * 120.0;
    FIELD field;
    GX_COLLISION_DETECTOR detector(3);
    for (int32_t set = 1; set <= 3; ++set) {
        for (int32_t i = 0; i < n; ++i) {
            detector.add(box(field.next(side), field.next(side), 20 + field.next(40), 20 + field.next(40)), set);
        }
    }
    std::size_t records = 0;
    for (auto _ : state) {
        detector.check();
        records = 0;
        for (const auto& group : detector.last_collisions()) records += group->records().size();
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetComplexityN(n);
}
BENCHMARK(detector_check_three_sets)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMicrosecond);

// Two sets of 800 boxes, checked plainly and with one removal from inside the
// check: the first box's first test takes a far box of the other set out
// (and it is put back after the check, outside the count). The two should
// cost about the same.
class REMOVING_BOX : public GX_RECTANGLE_COLLIDABLE {
public:
    REMOVING_BOX(double x, double y, double w, double h)
        : GX_RECTANGLE_COLLIDABLE(std::make_shared<V>(x, y), w, h) {}
    bool collides_with(const GX_COLLIDABLE& other) const override {
        if (detector != nullptr && victim != nullptr) std::exchange(detector, nullptr)->remove(*victim);
        return GX_RECTANGLE_COLLIDABLE::collides_with(other);
    }
    mutable GX_COLLISION_DETECTOR* detector = nullptr;
    std::shared_ptr<GX_COLLIDABLE> victim;
};

void detector_check_two_sets_of_800(benchmark::State& state) {
    const bool removal = state.range(0) != 0;
    const int32_t n = 800;
    const double side = std::sqrt(2.0 * n) * 120.0;
    FIELD field;
    GX_COLLISION_DETECTOR detector(2);
    const auto remover = std::make_shared<REMOVING_BOX>(0, 0, 40, 40);
    detector.add(remover, 1);
    for (int32_t set = 1; set <= 2; ++set) {
        for (int32_t i = (set == 1 ? 1 : 0); i < n; ++i) {
            detector.add(box(field.next(side), field.next(side), 20 + field.next(40), 20 + field.next(40)), set);
        }
    }
    // Far from everything, so that it is in no record either way.
    remover->victim = box(-10000, -10000, 20, 20);
    detector.add(remover->victim, 2);
    std::size_t records = 0;
    for (auto _ : state) {
        remover->detector = removal ? &detector : nullptr;
        detector.check();
        state.PauseTiming();
        if (removal) detector.add(remover->victim, 2);
        records = 0;
        for (const auto& group : detector.last_collisions()) records += group->records().size();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(detector_check_two_sets_of_800)->ArgName("removal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A level's main detector: the dragon, four aliens, and 25 walls, stones and
// bonuses, with the dragon pressed against a wall.
void detector_check_level(benchmark::State& state) {
    GX_COLLISION_DETECTOR detector(3);
    detector.add(box(500, 400, 45, 45), 1);
    for (int i = 0; i < 4; ++i) detector.add(box(150 + 200 * i, 200, 65, 65), 2);
    detector.add(box(510, 30, 1020, 85), 3);
    detector.add(box(42, 380, 85, 595), 3);
    detector.add(box(977, 380, 85, 595), 3);
    detector.add(box(510, 722, 1020, 85), 3);
    for (int i = 0; i < 21; ++i) detector.add(box(130 + 40 * i, 450 + (i % 3) * 90, 85, 85), 3);
    for (auto _ : state) detector.check();
}
BENCHMARK(detector_check_level)->Unit(benchmark::kMicrosecond);

void rectangles_apart(benchmark::State& state) {
    const auto a = box(0, 0, 40, 40);
    const auto b = box(200, 0, 40, 40);
    for (auto _ : state) benchmark::DoNotOptimize(a->collides_with(*b));
}
BENCHMARK(rectangles_apart);

void rectangles_touching_with_contact(benchmark::State& state) {
    const auto a = box(0, 0, 40, 40);
    const auto b = box(30, 10, 40, 40);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a->collides_with(*b));
        benchmark::DoNotOptimize(a->find_collision(*b));
    }
}
BENCHMARK(rectangles_touching_with_contact);

void polygon_rectangle_within_circumcircles(benchmark::State& state) {
    const GX_POLYGON_CONVEX_COLLIDABLE p(V(0, 0), {V(-10, -10), V(10, -10), V(0, 10)});
    const auto r = box(0, -17, 8, 12);
    for (auto _ : state) benchmark::DoNotOptimize(p.collides_with(*r));
}
BENCHMARK(polygon_rectangle_within_circumcircles);

}  // namespace

BENCHMARK_MAIN();
