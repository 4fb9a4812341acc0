// gx_bitmap_font.h: GX_BMP_FONT, a fixed-width font cut from one picture.
//
// The picture (W x H pixels) holds 256 glyphs in 16 columns and 16 rows of
// cells, each W div 16 wide and H div 16 high; code c lies in column c mod 16,
// row c div 16. Pixels beyond the 16th cell at the right or bottom are never
// used. Glyph colours are the picture's own; its colour key makes the
// background transparent.
//
// The font holds its glyph bitmap (shared, not copied) and moves it to each
// glyph's place when drawing: the bitmap keeps the position of the last glyph
// drawn. Every bitmap font cuts its glyphs through one shared rectangle
// (glyph_rectangle()), so drawing is not reentrant and belongs to the one
// thread that draws the frames.
//
// A string's glyphs are placed at x + ((i - 1) * W) div 16, which spreads them
// by W / 16 on average, while string_width counts whole cells: the two agree
// only when W is a multiple of 16.
#pragma once

#include <memory>

#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_blitting_rectangle.h"
#include "engine/graphics/gx_font.h"

class GX_BMP_FONT : public GX_FONT {
public:
    // make: the font uses the bitmap itself. None is error
    // should_never_happen.
    explicit GX_BMP_FONT(std::shared_ptr<GX_BITMAP> glyph_bitmap);

    const std::shared_ptr<GX_BITMAP>& font() const { return font_; }

    int32_t char_width(uint8_t c) const override;
    int32_t char_height(uint8_t c) const override;
    int32_t string_width(const std::string& text) const override;
    int32_t string_height(const std::string& text) const override;
    void draw_char(uint8_t c, GX_SURFACE& surface, int32_t x, int32_t y) override;
    void draw_string(const std::string& text, GX_SURFACE& surface, int32_t x, int32_t y) override;

    // The rectangle every bitmap font cuts its glyphs with, (0, 0, 0, 0) at first.
    static GX_BLITTING_RECTANGLE& glyph_rectangle();

private:
    int32_t cell_width() const { return font_->width() / 16; }
    int32_t cell_height() const { return font_->height() / 16; }
    // Points glyph_rectangle at c's cell.
    void select_glyph(uint8_t c) const;

    std::shared_ptr<GX_BITMAP> font_;
};
