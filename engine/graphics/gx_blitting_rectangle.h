// gx_blitting_rectangle.h: a rectangle in pixel coordinates, in the form SDL
// takes for clip and blit rectangles.
//
// The rectangle owns its SDL_Rect (a plain member). x and y are signed 16-bit,
// width and height unsigned 16-bit: every store keeps the low 16 bits of the
// value, exactly as SDL would see it.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>

class GX_BLITTING_RECTANGLE {
public:
    GX_BLITTING_RECTANGLE() = default;
    GX_BLITTING_RECTANGLE(int32_t x, int32_t y, int32_t width, int32_t height) { set(x, y, width, height); }

    int32_t x() const { return managed_data_.x; }
    int32_t y() const { return managed_data_.y; }
    int32_t width() const { return managed_data_.w; }
    int32_t height() const { return managed_data_.h; }

    void set_x(int32_t v) { managed_data_.x = static_cast<Sint16>(static_cast<uint16_t>(v)); }
    void set_y(int32_t v) { managed_data_.y = static_cast<Sint16>(static_cast<uint16_t>(v)); }
    void set_width(int32_t v) { managed_data_.w = static_cast<Uint16>(v); }
    void set_height(int32_t v) { managed_data_.h = static_cast<Uint16>(v); }
    void set(int32_t x, int32_t y, int32_t width, int32_t height) {
        set_x(x);
        set_y(y);
        set_width(width);
        set_height(height);
    }

    // The SDL record itself, handed to SDL calls that read or fill it.
    SDL_Rect* sdl_rect() { return &managed_data_; }
    const SDL_Rect* sdl_rect() const { return &managed_data_; }

private:
    SDL_Rect managed_data_{0, 0, 0, 0};
};
