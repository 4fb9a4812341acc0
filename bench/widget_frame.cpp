// Cost of one frame of a widget tree the size of the game's window: an idle
// tree (no widget renders; the top-level surface is blitted to the screen)
// against a tree in which one leaf changes every frame (the leaf and its
// ancestors render again). Runs on SDL's dummy video driver.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_blit.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_widget.h"

namespace {

// Fills the body with one colour: the work of a plain panel.
class fill_delegate : public GX_WIDGET_DELEGATE {
public:
    void prepare(GX_WIDGET& w) override { w.set_changed(); }
    void draw_body(GX_WIDGET& w) override { w.surface()->fill(GX_COLOR(200, 200, 200)); }
};

class plain_widget : public GX_WIDGET {
public:
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override {
        static auto delegate = std::make_shared<fill_delegate>();
        return delegate;
    }
};

struct window {
    window() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        video_subsystem().set_video_surface_width(1024);
        video_subsystem().set_video_surface_height(900);
        video_subsystem().set_video_surface_bpp(32);
        video_subsystem().set_software_surface(true);
        video_subsystem().enable();
    }
    ~window() { video_subsystem().disable(); }
};

// A full-window root with 4 panels of 6 buttons each; returns the root and
// sets `leaf` to one of the buttons.
std::shared_ptr<plain_widget> make_menu(std::shared_ptr<plain_widget>& leaf) {
    auto root = std::make_shared<plain_widget>();
    root->make_with_size(1024, 900);
    for (int p = 0; p < 4; ++p) {
        auto panel = std::make_shared<plain_widget>();
        panel->make_with_size(240, 400);
        panel->set_position(10 + p * 250, 100);
        for (int b = 0; b < 6; ++b) {
            auto button = std::make_shared<plain_widget>();
            button->make_with_size(200, 40);
            button->set_position(20, 20 + b * 60);
            panel->add_widget(button);
            leaf = button;
        }
        root->add_widget(panel);
    }
    component_event_queue().flush();
    root->refresh();
    return root;
}

void BM_IdleWidgetTreeFrame(benchmark::State& state) {
    window w;
    std::shared_ptr<plain_widget> leaf;
    auto root = make_menu(leaf);
    for (auto _ : state) root->refresh();
    benchmark::DoNotOptimize(root->is_changed());
}
BENCHMARK(BM_IdleWidgetTreeFrame)->Unit(benchmark::kMicrosecond);

// The idle frame with every blit and fill through SDL (the engine before its
// software fast paths), for comparison in one run.
void BM_IdleWidgetTreeFrameSdlPaths(benchmark::State& state) {
    gx_blit::set_fast_paths_enabled(false);
    BM_IdleWidgetTreeFrame(state);
    gx_blit::set_fast_paths_enabled(true);
}
BENCHMARK(BM_IdleWidgetTreeFrameSdlPaths)->Unit(benchmark::kMicrosecond);

void BM_OneLeafChangedFrame(benchmark::State& state) {
    window w;
    std::shared_ptr<plain_widget> leaf;
    auto root = make_menu(leaf);
    for (auto _ : state) {
        leaf->set_changed();
        root->refresh();
    }
    benchmark::DoNotOptimize(root->is_changed());
}
BENCHMARK(BM_OneLeafChangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
