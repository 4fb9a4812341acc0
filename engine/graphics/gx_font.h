// gx_font.h: GX_FONT, the abstract font that measures and draws 8-bit text
// onto a surface.
//
// Two kinds stand behind it: GX_BMP_FONT (gx_bitmap_font.h), cut from one
// picture of 16 x 16 glyph cells, and GX_TTF_FONT (gx_ttf_font.h), measured
// by SDL_ttf and drawn as its blended renderer draws, but clipped to the
// surface made for the text (damaged font files are refused or drawn safely). Characters are codes 0 to 255 (a char is read as unsigned); sizes
// and positions are pixels; x, y are the top-left corner of what is drawn.
// A font owns nothing of the surfaces it draws on. Fonts are shared between
// the text drawables that use them through std::shared_ptr. Which fonts may
// be used on other threads: gx_ttf_font.h.
#pragma once

#include <cstdint>
#include <string>

class GX_SURFACE;

class GX_FONT {
public:
    virtual ~GX_FONT() = default;

    virtual int32_t char_width(uint8_t c) const = 0;
    virtual int32_t char_height(uint8_t c) const = 0;
    virtual int32_t string_width(const std::string& text) const = 0;
    virtual int32_t string_height(const std::string& text) const = 0;
    virtual void draw_char(uint8_t c, GX_SURFACE& surface, int32_t x, int32_t y) = 0;
    virtual void draw_string(const std::string& text, GX_SURFACE& surface, int32_t x, int32_t y) = 0;

protected:
    GX_FONT() = default;
    GX_FONT(const GX_FONT&) = delete;
    GX_FONT& operator=(const GX_FONT&) = delete;
};
