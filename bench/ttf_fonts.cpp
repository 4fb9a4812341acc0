// TrueType fonts beside SDL_ttf, in one run:
// - memory: 60 fonts of one file opened at 16 points (a collection of 5 MB,
//   DejaVuSans, Vera), the process's growth against 60 SDL_ttf handles of
//   the same file. Each side is measured in a child process of its own
//   (forked from this one), so neither inherits the other's heap; the
//   counters are the growth of the resident set and of the heap in use, in
//   MiB, and their ratios;
// - styled text: random texts of printable Latin-1 codes drawn in plain,
//   bold, italic and bold italic at 12 to 300 points, alone and while 60
//   other fonts (40 to 69 points, every code drawn once) fill the process's
//   glyph cache, by the engine and by SDL_ttf's blended renderer on a handle
//   of its own (beside 60 SDL_ttf handles with every code drawn), both drawn
//   onto the target the same way. Compare CPU times of matching lines;
// - first draws: a font opened anew draws every printable code once in a
//   style, so each glyph is rendered (emboldened, slanted) on both sides.
// Onto a 1024 x 900 surface of the screen's format, on SDL's dummy video
// driver. Vera comes from $GX or from the build tree; DejaVu and the
// collection from Debian's fonts-dejavu-core and fonts-wqy-microhei
// (tools/setup.sh); a missing file skips its lines.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/base/gx_color.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_ttf_font.h"

namespace {

std::string vera() { return gx_bench::use_build_tree() / "resource/font/ttf/bitstream/Vera.ttf"; }
const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string collection = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// ---------------------------------------------------------------------------
// Memory

struct footprint {
    double resident = 0;  // bytes
    double heap = 0;      // bytes in use by malloc, mapped chunks included
};

footprint footprint_now() {
    footprint f;
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    f.resident = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
    const struct mallinfo2 m = mallinfo2();
    f.heap = static_cast<double>(m.uordblks + m.hblkhd);
    return f;
}

// What opening `count` fonts of the file grows a fresh child process by.
template <class Open>
footprint growth_in_child(Open open) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const footprint before = footprint_now();
        open();
        const footprint after = footprint_now();
        const footprint grown{after.resident - before.resident, after.heap - before.heap};
        (void)!write(fds[1], &grown, sizeof grown);
        _exit(0);
    }
    close(fds[1]);
    footprint grown;
    if (read(fds[0], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown)) grown = {};
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return grown;
}

constexpr int fonts_of_one_file = 60;

void ttf_fonts_of_one_file_memory(benchmark::State& state, const std::string& path) {
    if (!std::filesystem::exists(path)) {
        state.SkipWithError((path + " missing: install it with tools/setup.sh").c_str());
        return;
    }
    ttf_library().initialize_ttf();
    footprint engine, sdl_ttf;
    for (auto _ : state) {
        engine = growth_in_child([&] {
            // Kept open until the child ends.
            auto* fonts = new std::vector<std::unique_ptr<GX_TTF_FONT>>;
            for (int i = 0; i < fonts_of_one_file; ++i) fonts->push_back(std::make_unique<GX_TTF_FONT>(path, 16));
        });
        sdl_ttf = growth_in_child([&] {
            for (int i = 0; i < fonts_of_one_file; ++i) benchmark::DoNotOptimize(TTF_OpenFont(path.c_str(), 16));
        });
    }
    constexpr double mib = 1024.0 * 1024.0;
    state.counters["engine_rss_mib"] = engine.resident / mib;
    state.counters["sdl_ttf_rss_mib"] = sdl_ttf.resident / mib;
    state.counters["rss_ratio"] = sdl_ttf.resident > 0 ? engine.resident / sdl_ttf.resident : 0;
    state.counters["engine_heap_mib"] = engine.heap / mib;
    state.counters["sdl_ttf_heap_mib"] = sdl_ttf.heap / mib;
    state.counters["heap_ratio"] = sdl_ttf.heap > 0 ? engine.heap / sdl_ttf.heap : 0;
}
BENCHMARK_CAPTURE(ttf_fonts_of_one_file_memory, collection_5mb, collection)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ttf_fonts_of_one_file_memory, dejavu_sans, dejavu)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ttf_fonts_of_one_file_memory, vera, vera())->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Styled text

std::shared_ptr<GX_BITMAP> target() { return gx_bench::screen_sized_bitmap(); }

// 64 texts of 3 to 10 printable Latin-1 codes, the same in every run.
const std::vector<std::string>& random_texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<int> printable;
        for (int c = 32; c < 256; ++c) {
            if (c < 127 || c >= 160) printable.push_back(c);
        }
        std::mt19937 random(44);
        std::vector<std::string> made(64);
        for (std::string& text : made) {
            for (std::size_t n = 3 + random() % 8; n > 0; --n) text += static_cast<char>(printable[random() % printable.size()]);
        }
        return made;
    }();
    return texts;
}

// SDL_ttf's blended text, drawn onto the target as the engine draws its own.
void draw_by_sdl_ttf(TTF_Font* font, const std::string& text, GX_SURFACE& surface, SDL_Color colour) {
    SDL_Surface* rendered = TTF_RenderText_Blended(font, text.c_str(), colour);
    if (rendered == nullptr) return;
    GX_TTF_SURFACE drawn(rendered);
    surface.draw_surface_in_rectangle(drawn, GX_RECTANGLE(100, 200, 100 + drawn.width(), 200 + drawn.height()));
}

// Random texts in one style at the point size range(0), with range(1) other
// fonts (40 to 69 points) that drew every code once before; every text is
// drawn once before the timing, so both sides draw from their caches.
void ttf_styled_text(benchmark::State& state, int style, bool by_sdl_ttf) {
    const auto surface = target();
    const std::string path = vera();
    const auto size = static_cast<int32_t>(state.range(0));
    const SDL_Color colour = surface->drawing_color()->sdl_color_value();
    const std::vector<std::string>& texts = random_texts();
    std::vector<std::unique_ptr<GX_TTF_FONT>> others;
    std::vector<TTF_Font*> other_handles;
    for (int64_t f = 0; f < state.range(1); ++f) {
        const auto other_size = static_cast<int32_t>(40 + f / 2);
        if (by_sdl_ttf) {
            other_handles.push_back(TTF_OpenFont(path.c_str(), other_size));
            for (int c = 33; c < 256; ++c) SDL_FreeSurface(TTF_RenderGlyph_Blended(other_handles.back(), static_cast<Uint16>(c), colour));
        } else {
            others.push_back(std::make_unique<GX_TTF_FONT>(path, other_size));
            for (int c = 33; c < 256; ++c) others.back()->draw_char(static_cast<uint8_t>(c), *surface, 100, 200);
        }
    }
    GX_TTF_FONT font(path, size);
    TTF_Font* handle = by_sdl_ttf ? TTF_OpenFont(path.c_str(), size) : font.font();
    TTF_SetFontStyle(handle, style);
    const auto draw = [&](const std::string& text) {
        if (by_sdl_ttf) {
            draw_by_sdl_ttf(handle, text, *surface, colour);
        } else {
            font.draw_string(text, *surface, 100, 200);
        }
    };
    for (const std::string& text : texts) draw(text);
    std::size_t next = 0;
    for (auto _ : state) {
        draw(texts[next]);
        next = (next + 1) % texts.size();
    }
    if (by_sdl_ttf) {
        TTF_CloseFont(handle);
        for (TTF_Font* other : other_handles) TTF_CloseFont(other);
        return;
    }
    state.counters["font_glyph_mib"] = static_cast<double>(font.cached_glyph_bytes()) / (1024.0 * 1024.0);
    state.counters["cache_mib"] = static_cast<double>(GX_TTF_FONT::process_cached_glyph_bytes()) / (1024.0 * 1024.0);
}
#define GX_STYLED_TEXT(name, style)                                                                \
    BENCHMARK_CAPTURE(ttf_styled_text, name##_engine, style, false)                               \
        ->ArgsProduct({{12, 48, 120, 220, 300}, {0, 60}})                                          \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(ttf_styled_text, name##_sdl_ttf, style, true)                               \
        ->ArgsProduct({{12, 48, 120, 220, 300}, {0, 60}})                                          \
        ->Unit(benchmark::kMicrosecond)
GX_STYLED_TEXT(plain, TTF_STYLE_NORMAL);
GX_STYLED_TEXT(bold, TTF_STYLE_BOLD);
GX_STYLED_TEXT(italic, TTF_STYLE_ITALIC);
GX_STYLED_TEXT(bold_italic, TTF_STYLE_BOLD | TTF_STYLE_ITALIC);

// Rendering itself: a font opened anew in one style draws every printable
// code once (each glyph rendered, emboldened and slanted), by the engine and
// by SDL_ttf's glyph renderer, opening included on both sides.
void ttf_styled_first_draws(benchmark::State& state, int style, bool by_sdl_ttf) {
    const auto surface = target();
    const std::string path = vera();
    const auto size = static_cast<int32_t>(state.range(0));
    const SDL_Color colour = surface->drawing_color()->sdl_color_value();
    for (auto _ : state) {
        if (by_sdl_ttf) {
            TTF_Font* handle = TTF_OpenFont(path.c_str(), size);
            TTF_SetFontStyle(handle, style);
            for (int c = 33; c < 256; ++c) {
                SDL_Surface* rendered = TTF_RenderGlyph_Blended(handle, static_cast<Uint16>(c), colour);
                if (rendered == nullptr) continue;
                GX_TTF_SURFACE drawn(rendered);
                surface->draw_surface_in_rectangle(drawn, GX_RECTANGLE(100, 200, 100 + drawn.width(), 200 + drawn.height()));
            }
            TTF_CloseFont(handle);
            continue;
        }
        GX_TTF_FONT font(path, size);
        TTF_SetFontStyle(font.font(), style);
        for (int c = 33; c < 256; ++c) font.draw_char(static_cast<uint8_t>(c), *surface, 100, 200);
    }
}
#define GX_STYLED_FIRST_DRAWS(name, style)                                                               \
    BENCHMARK_CAPTURE(ttf_styled_first_draws, name##_engine, style, false)                              \
        ->Arg(12)->Arg(48)->Arg(220)->Arg(300)->Unit(benchmark::kMillisecond);                           \
    BENCHMARK_CAPTURE(ttf_styled_first_draws, name##_sdl_ttf, style, true)                              \
        ->Arg(12)->Arg(48)->Arg(220)->Arg(300)->Unit(benchmark::kMillisecond)
GX_STYLED_FIRST_DRAWS(plain, TTF_STYLE_NORMAL);
GX_STYLED_FIRST_DRAWS(bold, TTF_STYLE_BOLD);
GX_STYLED_FIRST_DRAWS(italic, TTF_STYLE_ITALIC);
GX_STYLED_FIRST_DRAWS(bold_italic, TTF_STYLE_BOLD | TTF_STYLE_ITALIC);

}  // namespace

BENCHMARK_MAIN();
