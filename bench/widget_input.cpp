// Cost of one pointer motion in a widget scene with a deep chain of nested
// panels whose innermost one holds the keyboard focus: the pointer moves
// into the innermost panel (every level hears its entry) and out again
// (every level hears its exit). The scene checks its input state after
// each of those notices, so this shows whether the cost of a motion grows
// with the depth or with its square. Runs on SDL's dummy video driver.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>

#include "bench/bench_support.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_widget_scene.h"

namespace {

struct window {
    window() {
        gx_bench::use_build_tree();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        video_subsystem().set_video_surface_width(320);
        video_subsystem().set_video_surface_height(240);
        video_subsystem().set_video_surface_bpp(32);
        video_subsystem().set_software_surface(true);
        video_subsystem().enable();
    }
    ~window() { video_subsystem().disable(); }
};

class scene_type : public GX_WIDGET_SCENE {};

std::shared_ptr<GX_MOUSEMOTION_EVENT> motion_to(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    return std::make_shared<GX_MOUSEMOTION_EVENT>(e);
}

// state.range(0) panels, each at (0, 0) of the one outside it, the outermost
// at (10, 10) in the scene; one motion into the chain and one out of it per
// iteration.
void BM_PointerInAndOutOfADeepChain(benchmark::State& state) {
    window w;
    const auto depth = static_cast<int>(state.range(0));
    {
        scene_type scene;
        GX_WIDGET* outer = &scene;
        std::shared_ptr<GX_PANEL> inner;
        for (int i = 0; i < depth; ++i) {
            inner = gx_make_with_size<GX_PANEL>(100, 100);
            inner->set_position(i == 0 ? 10 : 0, i == 0 ? 10 : 0);
            outer->add_widget(inner);
            outer = inner.get();
        }
        inner->set_keyboard_sensitive(true);
        keyboard_focus().set_focus(inner.get());
        component_event_queue().flush();
        const auto in = motion_to(50, 50);
        const auto out = motion_to(5, 5);
        for (auto _ : state) {
            scene.handle_mouse_motion_event(in);
            scene.handle_mouse_motion_event(out);
            // The queued exits and entries are published as in a frame.
            component_event_queue().flush();
        }
        keyboard_focus().set_focus(nullptr);
    }
    component_event_queue().flush();
}
BENCHMARK(BM_PointerInAndOutOfADeepChain)->Arg(100)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
