// Helpers of the font and text tests: glyph pictures made in the test, whose
// every cell is filled with a colour that names its code, an environment
// variable set for one test, and reading an error raised by a call.
#pragma once

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace gx_font_test
