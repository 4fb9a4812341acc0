// Helpers of the font and text tests: glyph pictures made in the test, whose
// every cell is filled with a colour that names its code, an environment
// variable set for one test, reading an error raised by a call, and fonts
// installed by Debian packages (tools/setup.sh) or rewritten from them.
#pragma once

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_bitmap_font.h"

namespace gx_font_test {

// The colour of code c's cell: red c, green 128, blue 200 (never black).
inline uint32_t cell_value(const SDL_PixelFormat* format, int c) {
    return SDL_MapRGB(const_cast<SDL_PixelFormat*>(format), static_cast<Uint8>(c), 128, 200);
}
// The colour of the pixels beyond the 16th cell (never to be drawn).
inline uint32_t margin_value(const SDL_PixelFormat* format) {
    return SDL_MapRGB(const_cast<SDL_PixelFormat*>(format), 0, 255, 0);
}

// A w x h glyph picture: cells of w / 16 x h / 16 filled with cell_value,
// everything beyond them with margin_value; no colour key.
inline std::shared_ptr<GX_BITMAP> cell_picture(int w, int h) {
    std::shared_ptr<GX_BITMAP> b = bitmap_factory().create_empty_bitmap(w, h);
    SDL_Surface* s = b->item();
    SDL_FillRect(s, nullptr, margin_value(s->format));
    const int cw = w / 16;
    const int ch = h / 16;
    for (int c = 0; c < 256; ++c) {
        SDL_Rect r{static_cast<Sint16>((c % 16) * cw), static_cast<Sint16>((c / 16) * ch), static_cast<Uint16>(cw),
                   static_cast<Uint16>(ch)};
        SDL_FillRect(s, &r, cell_value(s->format, c));
    }
    return b;
}

inline std::shared_ptr<GX_BMP_FONT> cell_font(int w, int h) {
    return std::make_shared<GX_BMP_FONT>(cell_picture(w, h));
}

// Sets (or with nullopt unsets) an environment variable for the object's life.
class scoped_env {
public:
    scoped_env(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~scoped_env() {
        if (previous_) {
            setenv(name_.c_str(), previous_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Runs f, which must raise an error; returns the handler's code and message.
template <class F>
std::pair<int32_t, std::string> error_of(F f) {
    error_handler().clear_last_error();
    EXPECT_THROW(f(), GX_ERROR_EXCEPTION);
    return {error_handler().last_error_code(), error_handler().last_error_message()};
}

// A font file that a Debian package installs; the test fails (rather than
// skips) without it, naming the package.
inline std::string installed_font(const std::string& path, const char* package) {
    EXPECT_TRUE(std::filesystem::exists(path)) << path << " missing: install " << package << " (tools/setup.sh)";
    return path;
}

// A TrueType file's bytes with the units-per-em of its head table replaced:
// a small number makes every glyph huge at any size. Empty when the file has
// no head table.
inline std::string with_units_per_em(std::string font, uint16_t units) {
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>((static_cast<uint8_t>(font[at]) << 8) | static_cast<uint8_t>(font[at + 1]));
    };
    auto u32 = [&](std::size_t at) { return (u16(at) << 16) | u16(at + 2); };
    if (font.size() < 12) return {};
    const std::size_t tables = u16(4);
    for (std::size_t i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
        const std::size_t entry = 12 + 16 * i;
        if (font.compare(entry, 4, "head") != 0) continue;
        const std::size_t at = u32(entry + 8) + 18;
        if (at + 2 > font.size()) return {};
        font[at] = static_cast<char>(units >> 8);
        font[at + 1] = static_cast<char>(units & 0xFF);
        return font;
    }
    return {};
}

}  // namespace gx_font_test
