// Rendering of the widgets' looks, as a changed widget costs it in the frame
// it is redrawn: labels (one line, wrapped lines, with shadow), basic and
// bevelled buttons, a checkbox, and the gradient and translucent backgrounds.
// Each widget lies in a 400 x 300 parent, so transparent backgrounds copy from
// it. On SDL's dummy video driver; the fonts come from $GX, or from the build
// tree this program lies in.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "engine/widgets/gx_backgrounds.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_label.h"
#include "engine/widgets/gx_theme.h"

namespace {

// The parent, made once with the video mode and the default theme; every
// benchmark asks for it first, before any widget or theme object is made.
GX_BUTTON& parent() {
    static std::shared_ptr<GX_BUTTON> p = [] {
        gx_bench::use_build_tree();
        gx_bench::video_mode();
        set_default_theme();
        auto b = gx_make_with_size<GX_BUTTON>(400, 300);
        b->redraw();
        return b;
    }();
    return *p;
}

template <class W>
std::shared_ptr<W> placed(std::shared_ptr<W> w, int32_t width, int32_t height) {
    parent().add_widget(w);
    w->set_position(20, 20);
    w->set_size(width, height);
    component_event_queue().flush();
    return w;
}

void label_one_line(benchmark::State& state) {
    parent();
    auto label = placed(gx_make_with_text("Instructions"), 200, 30);
    for (auto _ : state) label->redraw();
}
BENCHMARK(label_one_line);

void label_wrapped_with_shadow(benchmark::State& state) {
    parent();
    auto label = placed(gx_make_with_text("Steer the dragon with the arrow keys and push the stones out of the way.\n"
                                          "Collect bonuses and chests, avoid the aliens, find the door."),
                        200, 120);
    label->set_multilined(true);
    label->set_shadow_enabled(true);
    for (auto _ : state) label->redraw();
}
BENCHMARK(label_wrapped_with_shadow);

void button(benchmark::State& state, bool bevelled) {
    parent();
    if (bevelled) {
        theme_delegates().set_bevel_delegates();
    } else {
        theme_delegates().set_basic_delegates();
    }
    auto b = gx_make_with_size<GX_BUTTON>(1, 1);
    b->set_text("Start");
    placed(b, 120, 30);
    for (auto _ : state) b->redraw();
}
BENCHMARK_CAPTURE(button, basic, false);
BENCHMARK_CAPTURE(button, bevelled, true);

void checkbox(benchmark::State& state) {
    parent();
    auto box = gx_make_with_size<GX_CHECKBOX>(1, 1);
    box->set_text("Sound");
    box->set_checked(true);
    placed(box, 100, 20);
    for (auto _ : state) box->redraw();
}
BENCHMARK(checkbox);

void gradient_background(benchmark::State& state) {
    parent();
    auto label = placed(gx_make_with_text(""), 300, 30);
    label->set_background(std::make_shared<GX_VERTICAL_GRADIENT_BACKGROUND>(gx_new_color(0, 0, 200),
                                                                           gx_new_color(0, 0, 255)));
    for (auto _ : state) label->redraw();
}
BENCHMARK(gradient_background);

void translucent_background(benchmark::State& state) {
    parent();
    auto label = placed(gx_make_with_text(""), 200, 100);
    auto tint = gx_new_color(0, 0, 255);
    tint->set_alpha(128);
    label->set_background_color(tint);
    for (auto _ : state) label->redraw();
}
BENCHMARK(translucent_background);

}  // namespace

BENCHMARK_MAIN();
