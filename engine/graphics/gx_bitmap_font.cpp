// gx_bitmap_font.cpp: measuring and drawing with a glyph picture.
#include "engine/graphics/gx_bitmap_font.h"

#include "engine/base/gx_error_handler.h"

GX_BMP_FONT::GX_BMP_FONT(std::shared_ptr<GX_BITMAP> glyph_bitmap) : font_(std::move(glyph_bitmap)) {
    // Every size and glyph comes from the picture.
    if (!font_) error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_BMP_FONT.make: no glyph bitmap"});
}

GX_BLITTING_RECTANGLE& GX_BMP_FONT::glyph_rectangle() {
    static GX_BLITTING_RECTANGLE rectangle(0, 0, 0, 0);
    return rectangle;
}

int32_t GX_BMP_FONT::char_width(uint8_t) const { return cell_width(); }

int32_t GX_BMP_FONT::char_height(uint8_t) const { return cell_height(); }

// Counts whole cells, so three characters with a 160-pixel-wide picture (cells 10 wide) give 30;
// the 64-bit product keeps the multiplication itself from overflowing.
int32_t GX_BMP_FONT::string_width(const std::string& text) const {
    // Wraps like the engine's 32-bit arithmetic instead of overflowing.
    return static_cast<int32_t>(static_cast<int64_t>(text.size()) * cell_width());
}

int32_t GX_BMP_FONT::string_height(const std::string&) const { return cell_height(); }

void GX_BMP_FONT::select_glyph(uint8_t c) const {
    const int32_t w = cell_width();
    const int32_t h = cell_height();
    // With a 160 x 160 picture, code 65 lies in column 1, row 4, so the rectangle becomes (10, 40,
    // 10, 10).
    glyph_rectangle().set((c % 16) * w, (c / 16) * h, w, h);
}

void GX_BMP_FONT::draw_char(uint8_t c, GX_SURFACE& surface, int32_t x, int32_t y) {
    // draw_part places the cut at the bitmap's position, so the position is set first.
    font_->set_x_y(x, y);
    select_glyph(c);
    font_->draw_part(glyph_rectangle(), surface);
}

void GX_BMP_FONT::draw_string(const std::string& text, GX_SURFACE& surface, int32_t x, int32_t y) {
    const int64_t picture_width = font_->width();
    font_->set_y(y);
    int64_t offset = 0;  // (i - 1) * W
    for (const char ch : text) {
        // offset / 16 is ((i - 1) * W) div 16: with W = 170, the second glyph lands at x + 10 and
        // the third at x + 21.
        font_->set_x(static_cast<int32_t>(x + offset / 16));
        select_glyph(static_cast<uint8_t>(ch));
        font_->draw_part(glyph_rectangle(), surface);
        offset += picture_width;
    }
}
