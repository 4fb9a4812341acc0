// Text drawing, as the screens and the frame counter do it every frame: a
// 20-character text in the small standard bitmap font (by the font and as a
// GX_STRING), rebuilding a string's characters, the frame counter's draw, and
// the same text in the 16-point TrueType Vera (plain and bold, italic and
// underlined), and every code of a TrueType font opened anew at 72 points:
// Vera, and Vera with its units-per-em made 16 (every glyph thousands of
// pixels wide, drawn as nothing). Then each setting of a TrueType handle
// toggled before every draw of the text in 14-point Vera, by the engine and,
// on the next line, by SDL_ttf's blended renderer drawn the same way. And a
// 220-point font drawing every code in turn, alone and while 60 other fonts
// fill the glyph cache, beside SDL_ttf (styles and sizes: bench_ttf_fonts). Onto a 1024 x 900 surface of the screen's
// format, on SDL's dummy video driver. The fonts come from $GX, or from the
// build tree this program lies in.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/application/gx_frame_counter.h"
#include "engine/base/gx_color.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_standard_fonts.h"
#include "engine/graphics/gx_string.h"
#include "engine/graphics/gx_ttf_font.h"

namespace {

const std::string text = "Score 001250  Lives 3";

std::shared_ptr<GX_BITMAP> target() { return gx_bench::screen_sized_bitmap(); }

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

void ttf_font_draw_string_styled(benchmark::State& state) {
    const auto surface = target();
    GX_TTF_FONT font(gx_bench::use_build_tree() / "resource/font/ttf/bitstream/Vera.ttf", 16);
    TTF_SetFontStyle(font.font(), TTF_STYLE_BOLD | TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE);
    for (auto _ : state) {
        font.draw_string(text, *surface, 100, 200);
    }
}
BENCHMARK(ttf_font_draw_string_styled);

// Vera with the units-per-em of its head table set to 16, as a file.
std::string huge_glyph_font() {
    static const std::string path = [] {
        const auto vera = gx_bench::use_build_tree() / "resource/font/ttf/bitstream/Vera.ttf";
        std::ifstream in(vera, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto u16 = [&](std::size_t at) {
            return (std::size_t{static_cast<uint8_t>(bytes[at])} << 8) | static_cast<uint8_t>(bytes[at + 1]);
        };
        for (std::size_t i = 0; i < u16(4); ++i) {
            const std::size_t entry = 12 + 16 * i;
            if (bytes.compare(entry, 4, "head") != 0) continue;
            const std::size_t at = ((u16(entry + 8) << 16) | u16(entry + 10)) + 18;
            bytes[at] = 0;
            bytes[at + 1] = 16;
        }
        const std::string out = std::filesystem::temp_directory_path() / "bench-huge-glyphs.ttf";
        std::ofstream(out, std::ios::binary) << bytes;
        return out;
    }();
    return path;
}

// A font opened anew each time (nothing cached), every code drawn once.
void ttf_font_draw_every_code(benchmark::State& state, const std::string& path) {
    const auto surface = target();
    for (auto _ : state) {
        GX_TTF_FONT font(path, 72);
        for (int c = 0; c < 256; ++c) font.draw_char(static_cast<uint8_t>(c), *surface, 100, 200);
    }
}
BENCHMARK_CAPTURE(ttf_font_draw_every_code, vera_72, std::string(gx_bench::use_build_tree() /
                                                                  "resource/font/ttf/bitstream/Vera.ttf"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ttf_font_draw_every_code, huge_glyphs_72, huge_glyph_font())->Unit(benchmark::kMillisecond);

// A setting of the handle switched between two values before each draw.
enum class toggled { underline, strikethrough, bold, italic, outline, hinting, kerning };

void toggle(TTF_Font* font, toggled setting, bool on) {
    switch (setting) {
        case toggled::underline: TTF_SetFontStyle(font, on ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL); break;
        case toggled::strikethrough: TTF_SetFontStyle(font, on ? TTF_STYLE_STRIKETHROUGH : TTF_STYLE_NORMAL); break;
        case toggled::bold: TTF_SetFontStyle(font, on ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL); break;
        case toggled::italic: TTF_SetFontStyle(font, on ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL); break;
        case toggled::outline: TTF_SetFontOutline(font, on ? 1 : 0); break;
        case toggled::hinting: TTF_SetFontHinting(font, on ? TTF_HINTING_LIGHT : TTF_HINTING_NORMAL); break;
        case toggled::kerning: TTF_SetFontKerning(font, on ? 0 : 1); break;
    }
}

void ttf_toggled_draw(benchmark::State& state, toggled setting, bool by_sdl_ttf) {
    const auto surface = target();
    GX_TTF_FONT font(gx_bench::use_build_tree() / "resource/font/ttf/bitstream/Vera.ttf", 14);
    const SDL_Color colour = surface->drawing_color()->sdl_color_value();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        toggle(font.font(), setting, on);
        if (!by_sdl_ttf) {
            font.draw_string(text, *surface, 100, 200);
            continue;
        }
        SDL_Surface* rendered = TTF_RenderText_Blended(font.font(), text.c_str(), colour);
        if (rendered == nullptr) continue;
        GX_TTF_SURFACE drawn(rendered);
        surface->draw_surface_in_rectangle(drawn, GX_RECTANGLE(100, 200, 100 + drawn.width(), 200 + drawn.height()));
    }
}
#define GX_TOGGLED_BESIDE_SDL_TTF(setting)                                                \
    BENCHMARK_CAPTURE(ttf_toggled_draw, setting##_engine, toggled::setting, false);       \
    BENCHMARK_CAPTURE(ttf_toggled_draw, setting##_sdl_ttf, toggled::setting, true)
GX_TOGGLED_BESIDE_SDL_TTF(underline);
GX_TOGGLED_BESIDE_SDL_TTF(strikethrough);
GX_TOGGLED_BESIDE_SDL_TTF(bold);
GX_TOGGLED_BESIDE_SDL_TTF(italic);
GX_TOGGLED_BESIDE_SDL_TTF(outline);
GX_TOGGLED_BESIDE_SDL_TTF(hinting);
GX_TOGGLED_BESIDE_SDL_TTF(kerning);

// A 220-point font drawing every code in turn (its bound holds them all;
// under the former bound of 2 MiB each draw rendered its glyph anew), with
// `others` fonts' glyphs filling the process's glyph cache (60 fonts of 40
// to 69 points, every code). Beside it the same glyphs by SDL_ttf's blended
// renderer on the same handle, drawn the same way.
void ttf_large_font_past_its_bound(benchmark::State& state, bool by_sdl_ttf) {
    const auto surface = target();
    const std::string vera = gx_bench::use_build_tree() / "resource/font/ttf/bitstream/Vera.ttf";
    std::vector<std::unique_ptr<GX_TTF_FONT>> others;
    for (int64_t f = 0; f < state.range(0); ++f) {
        others.push_back(std::make_unique<GX_TTF_FONT>(vera, static_cast<int32_t>(40 + f / 2)));
        for (int c = 33; c < 256; ++c) others.back()->draw_char(static_cast<uint8_t>(c), *surface, 100, 200);
    }
    GX_TTF_FONT font(vera, 220);
    const SDL_Color colour = surface->drawing_color()->sdl_color_value();
    for (int c = 33; c < 256; ++c) font.draw_char(static_cast<uint8_t>(c), *surface, 100, 200);
    int c = 33;
    for (auto _ : state) {
        const auto code = static_cast<uint8_t>(c);
        c = c == 255 ? 33 : c + 1;
        if (!by_sdl_ttf) {
            font.draw_char(code, *surface, 100, 200);
            continue;
        }
        SDL_Surface* rendered = TTF_RenderGlyph_Blended(font.font(), code, colour);
        if (rendered == nullptr) continue;
        GX_TTF_SURFACE drawn(rendered);
        surface->draw_surface_in_rectangle(drawn, GX_RECTANGLE(100, 200, 100 + drawn.width(), 200 + drawn.height()));
    }
    state.counters["font_glyph_kib"] = static_cast<double>(font.cached_glyph_bytes()) / 1024.0;
    state.counters["cache_kib"] = static_cast<double>(GX_TTF_FONT::process_cached_glyph_bytes()) / 1024.0;
}
BENCHMARK_CAPTURE(ttf_large_font_past_its_bound, engine, false)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ttf_large_font_past_its_bound, sdl_ttf, true)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
