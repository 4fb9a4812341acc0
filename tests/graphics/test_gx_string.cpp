// Text drawables: a character's size and drawing, how a string lays out its
// characters, draws them (one by one in a bitmap font, the whole text in a
// TrueType font) and rebuilds them on a new value; text drawables and fonts
// given no font or picture, and texts far longer than a thread's stack.
#include "engine/graphics/gx_string.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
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

// --- no font ---------------------------------------------------------------------------

class TextWithoutFont : public graphics_test {};

// A text drawable or a bitmap font given none where it needs a font or a
// picture: error 9003 naming the operation, at once (not a crash at the
// first measure or draw).
TEST_F(TextWithoutFont, IsRefusedWithAClearError) {
    const auto font = cell_font(64, 32);
    const struct {
        const char* section;
        std::function<void()> call;
    } cases[] = {
        {"GX_STRING.make: no font", [] { std::make_shared<GX_STRING>("text", nullptr); }},
        {"GX_STRING.make: no font", [] { GX_STRING s("", nullptr); }},
        {"GX_STRING.set_font: no font", [&] { GX_STRING("text", font).set_font(nullptr); }},
        {"GX_CHARACTER.make: no font", [] { GX_CHARACTER c('a', nullptr); }},
        {"GX_BMP_FONT.make: no glyph bitmap", [] { GX_BMP_FONT f(nullptr); }},
    };
    for (const auto& c : cases) {
        const auto [code, message] = error_of(c.call);
        EXPECT_EQ(code, 9003) << c.section;
        EXPECT_EQ(message, std::string("A 'this should never happen' error has occured in section '") + c.section +
                               "'. Please notify the developers");
    }
    // A refused font leaves the string as it was.
    GX_STRING s("ab", font);
    EXPECT_THROW(s.set_font(nullptr), GX_ERROR_EXCEPTION);
    EXPECT_EQ(s.font(), font);
    GX_SURFACE target(new_rgb(16, 4));
    s.draw(target);
    EXPECT_EQ(lit_count(target, 0, 0, 16, 4), 16);
}

// --- huge texts ------------------------------------------------------------------------

// Runs f on a thread whose stack is `stack` bytes, and waits for it.
void on_small_stack(std::size_t stack, const std::function<void()>& f) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stack), 0);
    pthread_t thread;
    auto run = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

class HugeTexts : public graphics_test {};

// Texts several times longer than the stack of the thread that measures or
// draws them, through every path that measures or draws a whole text: the
// fonts' measures and drawing (SDL_ttf copies a text it is given onto the
// stack), the text drawables, and a text cut short by a NUL. Each gives
// what the same call gives on a stack large enough for SDL_ttf (TrueType),
// or what the cells give (bitmap), at a cost linear in the length.
TEST_F(HugeTexts, AreMeasuredAndDrawnWithoutOverflowingTheStack) {
    constexpr std::size_t stack = 256 << 10;
    constexpr std::size_t length = 512 << 10;  // SDL_ttf would copy 1 MiB onto the stack
    const auto vera = standard_ttf_fonts().vera_normal_font(12);
    const auto cells = cell_font(64, 32);  // 4 x 2 cells
    const std::string ws(length, 'W');
    std::string mixed;
    for (std::size_t i = 0; i < length; ++i) mixed += static_cast<char>(' ' + (i * 7919) % 95);
    const std::string cut = "AV" + std::string(1, '\0') + ws;
    // What SDL_ttf itself gives, here on the main thread's stack.
    auto sdl_ttf = [&](const std::string& text) {
        int w = 0, h = 0;
        EXPECT_EQ(TTF_SizeText(vera->font(), text.c_str(), &w, &h), 0);
        return std::make_pair(w, h);
    };
    const auto ws_size = sdl_ttf(ws);
    const auto mixed_size = sdl_ttf(mixed);
    const auto cut_size = sdl_ttf("AV");
    ASSERT_GT(ws_size.first, 16383) << "too wide to draw";

    const struct {
        const char* what;
        std::function<std::string()> run;  // "" when all went as expected
    } cases[] = {
        {"TrueType measures", [&] {
             const bool same = std::make_pair(vera->string_width(ws), vera->string_height(ws)) == ws_size &&
                               std::make_pair(vera->string_width(mixed), vera->string_height(mixed)) == mixed_size &&
                               std::make_pair(vera->string_width(cut), vera->string_height(cut)) == cut_size;
             return same ? "" : "differs from TTF_SizeText";
         }},
        {"TrueType draw_string", [&] {
             GX_SURFACE target(new_rgb(64, 24));
             vera->draw_string(ws, target, 0, 0);
             vera->draw_string(mixed, target, 0, 0);
             if (lit_count(target, 0, 0, 64, 24) != 0) return "a text wider than a surface drew something";
             vera->draw_string(cut, target, 2, 2);
             GX_SURFACE reference(new_rgb(64, 24));
             vera->draw_string("AV", reference, 2, 2);
             return lit_count(target, 0, 0, 64, 24) > 0 &&
                            pixel_map(target, 0, 0, 64, 24) == pixel_map(reference, 0, 0, 64, 24)
                        ? ""
                        : "the text before the NUL is not drawn as itself";
         }},
        {"TrueType string", [&] {
             GX_STRING s(ws, vera);
             if (s.width() != static_cast<int32_t>(length) * vera->char_width('W')) return "width";
             GX_SURFACE target(new_rgb(64, 24));
             s.draw(target);
             return lit_count(target, 0, 0, 64, 24) == 0 ? "" : "drew a text wider than a surface";
         }},
        {"bitmap font measures and draw_string", [&] {
             if (cells->string_width(ws) != static_cast<int32_t>(length) * 4 || cells->string_height(ws) != 2) {
                 return "measures";
             }
             GX_SURFACE target(new_rgb(16, 4));
             cells->draw_string(ws, target, 0, 1);
             return lit_count(target, 0, 0, 16, 4) == 32 ? "" : "the first glyphs are not drawn";
         }},
        {"bitmap string", [&] {
             GX_STRING s(mixed, cells);
             if (s.width() != static_cast<int32_t>(length) * 4 || s.height() != 2) return "size";
             GX_SURFACE target(new_rgb(16, 4));
             s.draw(target);
             return lit_count(target, 0, 0, 16, 4) == 32 ? "" : "the first glyphs are not drawn";
         }},
    };
    for (const auto& c : cases) {
        std::string outcome = "not run";
        on_small_stack(stack, [&] { outcome = c.run(); });
        EXPECT_EQ(outcome, "") << c.what;
    }
}

}  // namespace
