// libFuzzer target of TrueType fonts: any bytes as a font file (outline or
// bitmap) must either be refused with error 6001 or give a font that
// measures no negative size and draws (texts and single glyphs, plain and
// with every style, an outline and each hinting mode set on the handle)
// without a crash, a hang or undefined behaviour. Built on demand by
// tools/fuzz_ttf.sh, not by the normal build, which bounds each input's time
// and memory.
#include <SDL/SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/gx_color.h"
#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_surface.h"
#include "engine/graphics/gx_ttf_font.h"

namespace {

std::string font_path;

std::string every_code() {
    std::string text;
    for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(64, 64, 32, 0) == nullptr) std::abort();
    font_path = "/tmp/fuzz_ttf_font_" + std::to_string(getpid()) + ".ttf";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(font_path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
    static const std::string all = every_code();
    try {
        GX_TTF_FONT font(font_path, 13);
        for (const std::string& text : {std::string("Hello"), all}) {
            if (font.string_width(text) < 0 || font.string_height(text) < 0) std::abort();
        }
        GX_SURFACE target(SDL_CreateRGBSurface(SDL_SWSURFACE, 80, 40, 32, 0xFF0000, 0xFF00, 0xFF, 0));
        target.set_drawing_color(std::make_shared<GX_COLOR>(255, 200, 100));
        struct setting {
            int style, outline, hinting;
        };
        const int every_style =
            TTF_STYLE_BOLD | TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE | TTF_STYLE_STRIKETHROUGH;
        for (const setting s : {setting{TTF_STYLE_NORMAL, 0, TTF_HINTING_NORMAL},
                                setting{every_style, 1, TTF_HINTING_MONO},
                                setting{TTF_STYLE_UNDERLINE, 0, TTF_HINTING_NONE}}) {
            TTF_SetFontStyle(font.font(), s.style);
            TTF_SetFontOutline(font.font(), s.outline);
            TTF_SetFontHinting(font.font(), s.hinting);
            if (font.string_width(all) < 0 || font.string_height(all) < 0) std::abort();
            font.draw_string("Hello", target, 3, 2);
            font.draw_string(all, target, -40, -10);
            for (const int c : {0, 65, 106, 0xE9, 0xFF}) font.draw_char(static_cast<uint8_t>(c), target, 1, 1);
        }
    } catch (const GX_ERROR_EXCEPTION&) {
        if (error_handler().last_error_code() != GX_ERROR_CODES::ttf_font_failed) std::abort();
    }
    return 0;
}
