// Text drawables: a character's size and drawing, how a string lays out its
// characters, draws them (one by one in a bitmap font, the whole text in a
// TrueType font) and rebuilds them on a new value.
#include "engine/graphics/gx_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/gx_character.h"
#include "engine/graphics/gx_standard_fonts.h"
#include "font_test_support.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;
using namespace gx_font_test;

// The x of every character drawable of the string.
std::vector<int32_t> character_xs(const GX_STRING& s) {
    std::vector<int32_t> xs;
    for (const auto& item : s.character_container().items()) xs.push_back(item->x());
    return xs;
}

class TextCharacter : public graphics_test {};

TEST_F(TextCharacter, HasItsFontsCellAndDrawsItsGlyphWhenVisible) {
    const auto font = cell_font(64, 32);  // 4 x 2 cells
    GX_CHARACTER c('q', font);
    EXPECT_EQ(c.width(), 4);
    EXPECT_EQ(c.height(), 2);
    EXPECT_TRUE(c.is_visible());
    EXPECT_EQ(c.x(), 0);

    GX_SURFACE target(new_rgb(8, 4));
    c.set_x_y(3, 1);
    c.set_visibility(false);
    c.draw(target);
    EXPECT_EQ(lit_count(target, 0, 0, 8, 4), 0);
    c.set_visibility(true);
    c.draw(target);
    EXPECT_EQ(pixel_map(target, 0, 0, 8, 4), rows({"........", "...####.", "...####.", "........"}));
    Uint8 r, g, b;
    SDL_GetRGB(read_pixel(target, 3, 1), target.item()->format, &r, &g, &b);
    EXPECT_EQ(r, 'q');
}

class TextString : public graphics_test {};

TEST_F(TextString, CharactersStandSideBySideAtTheSumOfTheWidthsBefore) {
    struct layout_case {
        int picture;
        std::string text;
        std::vector<int32_t> xs;
        int32_t width, height;
    };
    // With 250 pixels the characters stand 15 apart, unlike the font's own
    // draw_string, which spreads them to 0, 15, 31.
    const layout_case cases[] = {
        {256, "abc", {0, 16, 32}, 48, 16},
        {250, "abc", {0, 15, 30}, 45, 15},
        {256, "", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.picture));
        const auto font = cell_font(c.picture, c.picture);
        GX_STRING s(c.text, font);
        EXPECT_EQ(s.value(), c.text);
        EXPECT_EQ(character_xs(s), c.xs);
        for (int i = 1; i <= s.character_container().count(); ++i) {
            const auto* ch = dynamic_cast<const GX_CHARACTER*>(s.character_container().i_th(i).get());
            ASSERT_NE(ch, nullptr);
            EXPECT_EQ(ch->character(), static_cast<uint8_t>(c.text[i - 1]));
            EXPECT_EQ(ch->y(), 0);
        }
        EXPECT_EQ(s.width(), c.width);
        EXPECT_EQ(s.height(), c.height);
        EXPECT_TRUE(s.is_visible());
    }
}

TEST_F(TextString, IsDrawnAtItsPositionCharacterByCharacter) {
    const auto font = cell_font(250, 250);
    GX_STRING s("xyz", font);
    s.set_x_y(4, 2);
    GX_SURFACE target(new_rgb(60, 20));
    s.draw(target);
    EXPECT_EQ(s.character_container().x(), 4);
    EXPECT_EQ(s.character_container().y(), 2);
    // The three glyphs touch: 45 pixels from x = 4, 15 high from y = 2.
    EXPECT_EQ(lit_count(target, 0, 0, 60, 20), 45 * 15);
    EXPECT_EQ(lit_count(target, 4, 2, 49, 17), 45 * 15);
    for (int i = 0; i < 3; ++i) {
        Uint8 r, g, b;
        SDL_GetRGB(read_pixel(target, 4 + 15 * i + 14, 2), target.item()->format, &r, &g, &b);
        EXPECT_EQ(r, "xyz"[i]) << i;
    }
}

TEST_F(TextString, EmptyOrInvisibleStringsDrawNothing) {
    const auto font = cell_font(64, 64);
    GX_SURFACE target(new_rgb(20, 8));
    GX_STRING empty("", font);
    empty.draw(target);
    GX_STRING hidden("abc", font);
    hidden.set_visibility(false);
    hidden.draw(target);
    EXPECT_EQ(lit_count(target, 0, 0, 20, 8), 0);
}

TEST_F(TextString, ANewValueReplacesTheCharacters) {
    const auto font = cell_font(64, 64);
    GX_STRING s("abcd", font);
    s.set_value("z");
    EXPECT_EQ(s.value(), "z");
    EXPECT_EQ(s.character_container().count(), 1);
    EXPECT_EQ(s.width(), 4);
    GX_SURFACE target(new_rgb(20, 8));
    s.draw(target);
    EXPECT_EQ(pixel_map(target, 0, 0, 20, 5),
              rows({"####................", "####................", "####................",
                    "####................", "...................."}));

    // Another font is used from the next value on.
    s.set_font(cell_font(128, 128));
    EXPECT_EQ(s.width(), 4);
    s.set_value("zz");
    EXPECT_EQ(s.width(), 16);
}

TEST_F(TextString, ATrueTypeStringDrawsTheWholeTextButMeasuresSingleCharacters) {
    const auto font = standard_ttf_fonts().vera_normal_font(18);
    const std::string text = "AVAWAY To";
    GX_STRING s(text, font);
    int32_t sum = 0;
    for (const char ch : text) sum += font->char_width(static_cast<uint8_t>(ch));
    EXPECT_EQ(s.width(), sum);
    // Kerning makes the whole text narrower, so drawing it character by
    // character would put the glyphs elsewhere.
    EXPECT_LT(font->string_width(text), sum);
    EXPECT_EQ(s.height(), font->char_height('A'));

    GX_SURFACE drawn(new_rgb(200, 40));
    GX_SURFACE reference(new_rgb(200, 40));
    drawn.set_drawing_color(std::make_shared<GX_COLOR>(255, 200, 0));
    reference.set_drawing_color(std::make_shared<GX_COLOR>(255, 200, 0));
    s.set_x_y(6, 5);
    s.draw(drawn);
    font->draw_string(text, reference, 6, 5);
    EXPECT_GT(lit_count(drawn, 0, 0, 200, 40), 50);
    EXPECT_EQ(pixel_map(drawn, 0, 0, 200, 40), pixel_map(reference, 0, 0, 200, 40));
    EXPECT_EQ(read_pixel(drawn, 10, 20), read_pixel(reference, 10, 20));
}

}  // namespace
