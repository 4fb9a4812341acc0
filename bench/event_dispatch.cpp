// Cost of one keyboard event through the event loop's dispatch: the typed
// event is made and published to a channel with three subscribers.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/platform/gx_event_loop.h"

namespace {

void BM_KeyboardEventDispatch(benchmark::State& state) {
    GX_EVENT_LOOP loop;
    int64_t keys = 0;
    for (int i = 0; i < 3; ++i) {
        loop.key_down_event.subscribe([&keys](const std::shared_ptr<GX_KEYBOARD_EVENT>& e) { keys += e->key(); });
    }
    SDL_Event record{};
    record.type = SDL_KEYDOWN;
    record.key.type = SDL_KEYDOWN;
    record.key.keysym.sym = SDLK_LEFT;
    constexpr int events = 100000;
    for (auto _ : state) {
        for (int i = 0; i < events; ++i) loop.dispatch_event(record);
    }
    benchmark::DoNotOptimize(keys);
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["ns_per_event"] = benchmark::Counter(static_cast<double>(state.iterations()) * events,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeyboardEventDispatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
