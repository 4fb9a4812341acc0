// gx_color.h: GX_COLOR, an RGBA colour of four 8-bit components.
//
// The colour owns its SDL colour record (bytes red, green, blue, then the
// byte SDL calls "unused", which the engine uses as alpha: 255 opaque,
// 0 transparent). Setters store the low 8 bits of the integer they get, so
// 300 is stored as 44 and -1 as 255. Every creation starts from a zeroed
// record with alpha 255.
//
// Representation: a plain copyable class of four bytes. A colour is shared
// by reference in the engine (a surface's drawing colour, a figure's fill
// colour are the very object their owner handed in): holders keep a
// std::shared_ptr<GX_COLOR>, made with gx_new_color and friends.
#pragma once

#include <SDL/SDL_video.h>

#include <cstdint>
#include <memory>

class GX_COLOR {
public:
    GX_COLOR() { initialize(); }  // opaque black
    GX_COLOR(int32_t red, int32_t green, int32_t blue) {  // make
        initialize();
        set_red(red);
        set_green(green);
        set_blue(blue);
    }
    static GX_COLOR make_black() { return GX_COLOR(0, 0, 0); }
    static GX_COLOR make_white() { return GX_COLOR(255, 255, 255); }

    // The common first step of every creation: a zeroed record, alpha 255.
    void initialize() {
        record_ = SDL_Color{0, 0, 0, 0};
        set_alpha(255);
    }

    int32_t red() const { return record_.r; }
    int32_t green() const { return record_.g; }
    int32_t blue() const { return record_.b; }
    int32_t alpha() const { return record_.unused; }

    void set_red(int32_t value) { record_.r = low_byte(value); }
    void set_green(int32_t value) { record_.g = low_byte(value); }
    void set_blue(int32_t value) { record_.b = low_byte(value); }
    void set_alpha(int32_t value) { record_.unused = low_byte(value); }

    // The SDL record by value (for TTF_RenderText_Blended and friends).
    SDL_Color sdl_color_value() const { return record_; }
    // The record the colour owns.
    SDL_Color* sdl_color_struct() { return &record_; }
    const SDL_Color* sdl_color_struct() const { return &record_; }

private:
    static Uint8 low_byte(int32_t value) { return static_cast<Uint8>(static_cast<uint32_t>(value) & 0xFFu); }

    SDL_Color record_{0, 0, 0, 255};
};

// New shared colours, for holders that keep the very object.
inline std::shared_ptr<GX_COLOR> gx_new_color(int32_t red, int32_t green, int32_t blue) {
    return std::make_shared<GX_COLOR>(red, green, blue);
}
inline std::shared_ptr<GX_COLOR> gx_new_black_color() { return std::make_shared<GX_COLOR>(0, 0, 0); }
inline std::shared_ptr<GX_COLOR> gx_new_white_color() { return std::make_shared<GX_COLOR>(255, 255, 255); }
