// Bitmap fonts: cell sizes and string widths, which cell each code is cut
// from, where draw_string puts each glyph (also for picture widths that are
// not a multiple of 16), and drawing through the target's zoom and clipping.
#include "engine/graphics/gx_bitmap_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/gx_rectangle.h"
#include "font_test_support.h"
#include "graphics_test_support.h"
#include "tests/support/graphics/pixels.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;
using namespace gx_font_test;

using gx_test::rgb_at;
// What a pixel of code c's cell reads as, packed the same way.
uint32_t cell_rgb(int c) { return (static_cast<uint32_t>(c) << 16) | (128 << 8) | 200; }

// Adds nothing to graphics_test. It only groups the layout tests.
class BitmapFontLayout : public graphics_test {};

TEST_F(BitmapFontLayout, CellsAreTheIntegerSixteenthOfThePicture) {
    struct size_case {
        int w, h;
        int cell_w, cell_h;
    };
    // Cells are the picture's size divided by 16 and rounded down: 250 gives 15, 40 gives 2 and 31
    // gives 1.
    for (const auto& c : {size_case{256, 256, 16, 16}, size_case{250, 250, 15, 15}, size_case{40, 31, 2, 1},
                          size_case{1024, 512, 64, 32}}) {
        const auto font = cell_font(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(font->char_width('A'), c.cell_w);
        EXPECT_EQ(font->char_width(255), c.cell_w);
        EXPECT_EQ(font->char_height(0), c.cell_h);
        EXPECT_EQ(font->string_width(""), 0);
        EXPECT_EQ(font->string_width("hello"), 5 * c.cell_w);
        // Even the empty string is one cell high, while its width is 0.
        EXPECT_EQ(font->string_height(""), c.cell_h);
        EXPECT_EQ(font->string_height("hello"), c.cell_h);
    }
}

TEST_F(BitmapFontLayout, DrawCharCutsTheCellOfItsCode) {
    const auto font = cell_font(250, 250);  // 15 x 15 cells, 10 unused pixels at the right and bottom
    GX_SURFACE target(new_rgb(24, 20));
    // The codes cover both ends of the first row (0 and 15), the start of the second (16), a
    // letter, and the last two cells.
    for (const int code : {0, 15, 16, 65, 254, 255}) {
        SCOPED_TRACE(code);
        target.clear();
        font->draw_char(static_cast<uint8_t>(code), target, 3, 2);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 24; ++x) {
                // A 15 x 15 cell drawn at (3, 2) covers x 3..17 and y 2..16. Every other pixel
                // must stay black.
                const bool inside = x >= 3 && x < 18 && y >= 2 && y < 17;
                ASSERT_EQ(rgb_at(target, x, y), inside ? cell_rgb(code) : 0u) << x << "," << y;
            }
        }
        // The font's glyph bitmap is moved to where the character was drawn.
        EXPECT_EQ(font->font()->x(), 3);
        EXPECT_EQ(font->font()->y(), 2);
    }
    // 'A' of a 256 x 256 picture lies at (16, 64).
    const auto square = cell_font(256, 256);
    square->draw_char('A', target, 0, 0);
    // glyph_rectangle is shared by all fonts and holds the cell last cut. 'A' is 65, which is row
    // 65 / 16 = 4 and column 65 % 16 = 1, giving (16, 64) in 16-pixel cells.
    const GX_BLITTING_RECTANGLE& cell = GX_BMP_FONT::glyph_rectangle();
    EXPECT_EQ(cell.x(), 16);
    EXPECT_EQ(cell.y(), 64);
    EXPECT_EQ(cell.width(), 16);
    EXPECT_EQ(cell.height(), 16);
}

TEST_F(BitmapFontLayout, DrawStringSpreadsGlyphsByTheIntegerDivisionOfTheWidth) {
    // Glyph i stands at x + ((i - 1) * W) div 16 while string_width counts
    // whole cells; with 250 pixels the third glyph leaves a one-pixel gap.
    struct spread_case {
        int w, h;
        std::vector<int> offsets;
    };
    // The length 3 keeps the embedded NUL, so the codes are 65, 0 and 255.
    const std::string text("A\0\xff", 3);
    // For 250 pixels the third glyph sits at 2 * 250 / 16 = 31, but two cells end at 30. For 40
    // pixels the offsets are 40 / 16 = 2 and 80 / 16 = 5.
    const spread_case cases[] = {
        {256, 256, {0, 16, 32}},
        {250, 250, {0, 15, 31}},
        {40, 32, {0, 2, 5}},
        {31, 16, {0, 1, 3}},
    };
    const int x = 5;
    const int y = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto font = cell_font(c.w, c.h);
        const int cw = c.w / 16;
        const int ch = c.h / 16;
        GX_SURFACE target(new_rgb(80, 24));
        font->draw_string(text, target, x, y);

        std::vector<uint32_t> expected_row(80, 0u);
        for (std::size_t i = 0; i < text.size(); ++i) {
            for (int px = x + c.offsets[i]; px < x + c.offsets[i] + cw; ++px) {
                expected_row[px] = cell_rgb(static_cast<uint8_t>(text[i]));
            }
        }
        for (int py = 0; py < 24; ++py) {
            for (int px = 0; px < 80; ++px) {
                const bool in_row = py >= y && py < y + ch;
                ASSERT_EQ(rgb_at(target, px, py), in_row ? expected_row[px] : 0u) << px << "," << py;
            }
        }
        // The width counts whole cells, 45 for the 250-pixel picture, even though its glyphs reach
        // x + 46.
        EXPECT_EQ(font->string_width(text), 3 * cw);
        // The glyph bitmap stays where the last glyph was drawn.
        EXPECT_EQ(font->font()->x(), x + c.offsets[2]);
        EXPECT_EQ(font->font()->y(), y);
    }
}

TEST_F(BitmapFontLayout, AnEmptyStringOrAPictureNarrowerThanSixteenCellsDrawsNothing) {
    const auto font = cell_font(256, 256);
    GX_SURFACE target(new_rgb(20, 20));
    font->draw_string("", target, 0, 0);
    // The font is built straight from a 15-pixel-wide bitmap, whose cells are 0 pixels wide.
    const auto narrow = std::make_shared<GX_BMP_FONT>(bitmap_factory().create_empty_bitmap(15, 40));
    narrow->font()->fill(GX_COLOR(255, 255, 255));
    EXPECT_EQ(narrow->char_width('a'), 0);
    EXPECT_EQ(narrow->string_width("abc"), 0);
    narrow->draw_string("abc", target, 0, 0);
    narrow->draw_char('a', target, 0, 0);
    EXPECT_EQ(lit_count(target, 0, 0, 20, 20), 0);
}

class BitmapFontDrawing : public graphics_test {};

TEST_F(BitmapFontDrawing, GlyphsFollowTheTargetsZoomAndClipping) {
    const auto font = cell_font(64, 64);  // 4 x 4 cells
    GX_SURFACE zoomed(new_rgb(16, 16));
    // Fitting an 8 x 8 area into the 16 x 16 surface doubles each pixel. 'B' drawn at (1, 2) in 4
    // x 4 cells lands as an 8 x 8 block at (2, 4).
    zoomed.fit_visible_area(GX_RECTANGLE(0, 0, 8, 8));  // twice the size
    font->draw_char('B', zoomed, 1, 2);
    EXPECT_EQ(pixel_map(zoomed, 0, 0, 16, 16),
              rows({"................", "................", "................", "................",
                    "..########......", "..########......", "..########......", "..########......",
                    "..########......", "..########......", "..########......", "..########......",
                    "................", "................", "................", "................"}));
    EXPECT_EQ(rgb_at(zoomed, 5, 7), cell_rgb('B'));

    GX_SURFACE clipped(new_rgb(12, 8));
    // Clipping at 6 pixels wide keeps 'x', drawn at columns 2..5. It cuts off 'y', which would
    // start at column 6.
    clipped.set_clipping(GX_RECTANGLE(0, 0, 6, 8));
    font->draw_string("xy", clipped, 2, 1);
    EXPECT_EQ(pixel_map(clipped, 0, 0, 12, 8),
              rows({"............", "..####......", "..####......", "..####......", "..####......",
                    "............", "............", "............"}));
}

TEST_F(BitmapFontDrawing, TheColourKeyOfThePictureLeavesTheBackgroundShowing) {
    const auto picture = cell_picture(64, 64);
    // Code 1's cell: a black ring around a one-pixel-wide inner square.
    SDL_Surface* s = picture->item();
    // In 4-pixel cells, code 1's cell spans x 4..7 of the top row.
    SDL_Rect cell{4, 0, 4, 4};
    SDL_FillRect(s, &cell, SDL_MapRGB(s->format, 0, 0, 0));
    SDL_Rect ink{5, 1, 2, 2};
    SDL_FillRect(s, &ink, SDL_MapRGB(s->format, 255, 255, 255));
    // Black becomes the key, so the ring is not drawn and the blue fill shows through. Only the 2
    // x 2 white ink reaches the target, at (1..2, 1..2).
    picture->set_transparent_color(0, 0, 0);
    GX_BMP_FONT font(picture);

    GX_SURFACE target(new_rgb(4, 4));
    target.fill(GX_COLOR(0, 0, 255));
    font.draw_char(1, target, 0, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool ink_pixel = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(rgb_at(target, x, y), ink_pixel ? 0xFFFFFFu : 0x0000FFu) << x << "," << y;
        }
    }
}

}  // namespace
