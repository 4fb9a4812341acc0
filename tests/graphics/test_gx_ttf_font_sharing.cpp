// TrueType fonts of one file share its bytes (counted, freed with the last
// of them, read anew when the file changed on disk), and a font's glyph
// bound holds every glyph a text of 8-bit codes shows in a style, also at
// large sizes, within the process's bound. The threads that open and close
// fonts of one file at once: TtfFontThreads in test_gx_ttf_font.cpp.
#include "engine/graphics/gx_ttf_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "font_test_support.h"
#include "graphics_test_support.h"
#include "tests/support/test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;
using namespace gx_font_test;

std::string vera_dir() { return gx_test::binary_dir() + "/resource/font/ttf/bitstream/"; }

// Empty when the font draws the text as SDL_ttf's blended renderer does
// with the font's own handle, else the first row that differs.
std::string difference_from_sdl_ttf(GX_TTF_FONT& font, const std::string& text) {
    GX_SURFACE ours(new_rgb(360, 80));
    GX_SURFACE theirs(new_rgb(360, 80));
    ours.set_drawing_color(std::make_shared<GX_COLOR>(230, 170, 40));
    font.draw_string(text, ours, 2, 3);
    SDL_Surface* rendered = TTF_RenderText_Blended(font.font(), text.c_str(), SDL_Color{230, 170, 40, 0});
    if (rendered != nullptr) {
        SDL_Rect at{2, 3, 0, 0};
        SDL_BlitSurface(rendered, nullptr, theirs.item(), &at);
        SDL_FreeSurface(rendered);
    }
    for (int y = 0; y < 80; ++y) {
        const auto* a = static_cast<const uint8_t*>(ours.item()->pixels) + y * ours.item()->pitch;
        const auto* b = static_cast<const uint8_t*>(theirs.item()->pixels) + y * theirs.item()->pitch;
        if (std::memcmp(a, b, 360 * 4) != 0) return "row " + std::to_string(y) + "\n" + pixel_map(ours, 0, y, 80, y + 1);
    }
    return {};
}

class TtfFontSharing : public graphics_test {};

TEST_F(TtfFontSharing, FontsOfOneFileShareOneCopyOfItsBytes) {
    gx_test::scoped_work_dir dir;
    const std::string vera = vera_dir() + "Vera.ttf";
    const std::size_t vera_bytes = std::filesystem::file_size(vera);
    std::filesystem::create_symlink(vera, "linked.ttf");
    const std::size_t before = GX_TTF_FONT::process_font_file_bytes();
    // The file by its name, another spelling of its name and a link to it,
    // at several sizes.
    std::vector<std::unique_ptr<GX_TTF_FONT>> fonts;
    for (int size = 8; size < 20; ++size) fonts.push_back(std::make_unique<GX_TTF_FONT>(vera, size));
    fonts.push_back(std::make_unique<GX_TTF_FONT>(vera_dir() + "../bitstream/./Vera.ttf", 30));
    fonts.push_back(std::make_unique<GX_TTF_FONT>("linked.ttf", 30));
    for (const auto& font : fonts) EXPECT_EQ(font->fonts_sharing_file(), static_cast<long>(fonts.size()));
    EXPECT_EQ(GX_TTF_FONT::process_font_file_bytes() - before, vera_bytes);

    // Another file is a copy of its own.
    GX_TTF_FONT bold(vera_dir() + "VeraBd.ttf", 12);
    EXPECT_EQ(bold.fonts_sharing_file(), 1);
    EXPECT_EQ(GX_TTF_FONT::process_font_file_bytes() - before, vera_bytes + std::filesystem::file_size(vera_dir() + "VeraBd.ttf"));
    for (const auto& font : fonts) EXPECT_EQ(difference_from_sdl_ttf(*font, "Shared jig"), "");
}

// Fonts of one file closed and destroyed in every order around the last
// one: it still draws what SDL_ttf draws from its bytes, and the copy goes
// with it.
TEST_F(TtfFontSharing, AFontOutlivesTheOthersOfItsFile) {
    const std::string vera = vera_dir() + "Vera.ttf";
    const std::size_t before = GX_TTF_FONT::process_font_file_bytes();
    {
        auto first = std::make_unique<GX_TTF_FONT>(vera, 14);
        auto second = std::make_unique<GX_TTF_FONT>(vera, 22);
        GX_TTF_FONT last(vera, 18);
        ASSERT_EQ(last.fonts_sharing_file(), 3);
        GX_SURFACE target(new_rgb(8, 8));
        first->draw_string("drawn before", target, 0, 0);
        first.reset();  // the first font made
        EXPECT_EQ(last.fonts_sharing_file(), 2);
        second->dispose();  // closed, not yet destroyed
        EXPECT_EQ(second->fonts_sharing_file(), 0);
        EXPECT_EQ(last.fonts_sharing_file(), 1);
        second.reset();
        EXPECT_EQ(difference_from_sdl_ttf(last, "The last font \xE9"), "");
        EXPECT_GT(GX_TTF_FONT::process_font_file_bytes(), before);
        // A font opened now shares the last one's copy again.
        GX_TTF_FONT again(vera, 9);
        EXPECT_EQ(again.fonts_sharing_file(), 2);
    }
    EXPECT_EQ(GX_TTF_FONT::process_font_file_bytes(), before);
}

// A file changed on disk after a font opened it: rewritten in place (same
// inode, at once, so its time stamp may well not change; of the same size
// or of another font) or replaced by a new file under its name. A font
// opened afterwards measures and draws the new bytes, as a new SDL_ttf
// handle of the file does; the font opened before keeps its own.
TEST_F(TtfFontSharing, AFontOpenedAfterItsFileChangedOnDiskReadsTheNewBytes) {
    const std::string vera_bytes = gx_test::read_file(vera_dir() + "Vera.ttf");
    // Vera with half its units per em draws every glyph twice as large, in
    // a file of the same size.
    const std::string doubled = with_units_per_em(vera_bytes, 1024);
    ASSERT_EQ(doubled.size(), vera_bytes.size());
    struct change_case {
        const char* name;
        std::string bytes;
        bool replace;  // a new file renamed over the old one
    };
    for (const change_case& change : {change_case{"rewritten, same size", doubled, false},
                                      change_case{"rewritten, another font", gx_test::read_file(vera_dir() + "VeraBd.ttf"), false},
                                      change_case{"replaced", doubled, true}}) {
        SCOPED_TRACE(change.name);
        gx_test::scoped_work_dir dir;
        gx_test::write_file("face.ttf", vera_bytes);
        GX_TTF_FONT before("face.ttf", 20);
        const int width_before = before.string_width("Hello");
        if (change.replace) {
            gx_test::write_file("face.next", change.bytes);
            std::filesystem::rename("face.next", "face.ttf");
        } else {
            gx_test::write_file("face.ttf", change.bytes);
        }
        GX_TTF_FONT after("face.ttf", 20);
        TTF_Font* fresh = TTF_OpenFont("face.ttf", 20);
        ASSERT_NE(fresh, nullptr);
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeText(fresh, "Hello", &w, &h), 0);
        TTF_CloseFont(fresh);
        EXPECT_NE(w, width_before);
        EXPECT_EQ(after.string_width("Hello"), w);
        EXPECT_EQ(after.fonts_sharing_file(), 1);
        EXPECT_EQ(difference_from_sdl_ttf(after, "Hello"), "");
        EXPECT_EQ(before.string_width("Hello"), width_before);
        EXPECT_EQ(before.fonts_sharing_file(), 1);
        EXPECT_EQ(difference_from_sdl_ttf(before, "Hello"), "");
    }
}

// Every printable 8-bit code drawn in a style at a large size, then all of
// them again: the second round finds every glyph in the cache, so nothing is
// rendered, emboldened or slanted again, and nothing is evicted. Alone, and
// after 60 other fonts filled the process's cache.
class TtfFontGlyphBound : public graphics_test {};

struct styled_size {
    int size;
    int style;
};

// Draws every printable code; returns the glyph cache's steps to make room.
std::size_t draw_every_printable_code(GX_TTF_FONT& font, GX_SURFACE& target) {
    const std::size_t steps_before = GX_TTF_FONT::glyph_cache_room_steps();
    for (int c = 32; c < 256; ++c) {
        if (c < 127 || c >= 160) font.draw_char(static_cast<uint8_t>(c), target, 0, 0);
    }
    return GX_TTF_FONT::glyph_cache_room_steps() - steps_before;
}

TEST_F(TtfFontGlyphBound, ALargeFontKeepsEveryGlyphOfAStyle) {
    GX_SURFACE target(new_rgb(8, 8));
    constexpr int bold = TTF_STYLE_BOLD, italic = TTF_STYLE_ITALIC;
    const std::vector<styled_size> cases = under_sanitizer
                                               ? std::vector<styled_size>{{220, bold | italic}, {300, bold}}
                                               : std::vector<styled_size>{{120, bold}, {220, bold}, {220, italic},
                                                                          {220, bold | italic}, {300, bold | italic}};
    for (const styled_size& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " points, style " + std::to_string(c.style));
        GX_TTF_FONT font(vera_dir() + "Vera.ttf", c.size);
        TTF_SetFontStyle(font.font(), c.style);
        draw_every_printable_code(font, target);
        const std::size_t kept = font.cached_glyph_bytes();
        EXPECT_EQ(draw_every_printable_code(font, target), 0u);
        EXPECT_EQ(font.cached_glyph_bytes(), kept);
        EXPECT_LE(font.cached_glyph_bytes(), font.cached_glyph_bytes_bound());
    }
}

TEST_F(TtfFontGlyphBound, ALargeFontKeepsEveryGlyphOfAStyleBesideSixtyOtherFonts) {
    GX_SURFACE target(new_rgb(8, 8));
    const std::string vera = vera_dir() + "Vera.ttf";
    std::vector<std::unique_ptr<GX_TTF_FONT>> others;
    const int codes_end = under_sanitizer ? 80 : 256;
    for (int f = 0; f < 60; ++f) {
        others.push_back(std::make_unique<GX_TTF_FONT>(vera, 40 + f / 2));
        for (int c = 33; c < codes_end; ++c) others.back()->draw_char(static_cast<uint8_t>(c), target, 0, 0);
    }
    GX_TTF_FONT font(vera, 300);
    TTF_SetFontStyle(font.font(), TTF_STYLE_BOLD | TTF_STYLE_ITALIC);
    draw_every_printable_code(font, target);
    const std::size_t kept = font.cached_glyph_bytes();
    EXPECT_EQ(draw_every_printable_code(font, target), 0u);
    EXPECT_EQ(font.cached_glyph_bytes(), kept);
    EXPECT_LE(GX_TTF_FONT::process_cached_glyph_bytes(), GX_TTF_FONT::max_cached_glyph_bytes);
}

// A font's bound: the least for small sizes, room for 256 glyphs of its
// size in its widest style above that, never more than the process's.
TEST_F(TtfFontGlyphBound, AFontsBoundFollowsItsSizeWithinTheProcesssBound) {
    const std::string vera = vera_dir() + "Vera.ttf";
    GX_TTF_FONT small(vera, 12);
    EXPECT_EQ(small.cached_glyph_bytes_bound(), GX_TTF_FONT::min_cached_glyph_bytes_per_font);
    std::size_t previous = small.cached_glyph_bytes_bound();
    for (const int size : {100, 150, 220}) {
        GX_TTF_FONT font(vera, size);
        const int height = TTF_FontHeight(font.font());
        EXPECT_GT(font.cached_glyph_bytes_bound(), previous) << size;
        // At least 256 glyphs of the em box, made wider by bold and italic.
        EXPECT_GE(font.cached_glyph_bytes_bound(), std::size_t{256} * static_cast<std::size_t>(size * height)) << size;
        previous = font.cached_glyph_bytes_bound();
    }
    GX_TTF_FONT huge(vera, 900);
    EXPECT_EQ(huge.cached_glyph_bytes_bound(), GX_TTF_FONT::max_cached_glyph_bytes);
    huge.dispose();
    EXPECT_EQ(huge.cached_glyph_bytes_bound(), 0u);
}

}  // namespace
