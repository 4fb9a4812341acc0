// TrueType fonts: SDL_ttf initialised once per process (and a failure kept),
// opening errors naming the file as given, measuring, drawing blended in the
// target's drawing colour through its zoom, texts SDL_ttf renders nothing
// for, disposal, drawing what SDL_ttf draws for every setting of the handle
// and every kind of font (outline, bitmap, collection), and the glyph cache's
// bounds.
#include "engine/graphics/gx_ttf_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/graphics/gx_rectangle.h"
#include "font_test_support.h"
#include "graphics_test_support.h"
#include "tests/support/test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;
using namespace gx_font_test;

std::string vera_path() { return gx_test::binary_dir() + "/resource/font/ttf/bitstream/Vera.ttf"; }

struct rgb_value {
    int r, g, b;
};
rgb_value rgb_at(GX_SURFACE& s, int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(read_pixel(s, x, y), s.item()->format, &r, &g, &b);
    return {r, g, b};
}

// The smallest box holding every pixel that is not black: x0, y0, x1, y1
// (x1, y1 exclusive); all 0 when there is none.
struct box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
box ink_box(GX_SURFACE& s) {
    box b{s.width(), s.height(), 0, 0};
    bool any = false;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const rgb_value v = rgb_at(s, x, y);
            if (v.r + v.g + v.b == 0) continue;
            any = true;
            b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
        }
    }
    return any ? b : box{};
}

class TtfLibrary : public ::testing::Test {};

TEST_F(TtfLibrary, InitialisesOnceAndKeepsAFailure) {
    gx_test::scoped_work_dir dir;
    int calls = 0;
    GX_TTF_LIBRARY working([&] { return ++calls, 0; });
    for (int i = 0; i < 3; ++i) working.initialize_ttf();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(working.is_ttf_initialized());

    calls = 0;
    GX_TTF_LIBRARY failing([&] { return ++calls, -1; });
    const auto [code, message] = error_of([&] { failing.initialize_ttf(); });
    EXPECT_EQ(code, 6000);
    EXPECT_EQ(message, "Failed to initialise TTF system");
    EXPECT_THROW(failing.initialize_ttf(), GX_ERROR_EXCEPTION);
    EXPECT_THROW(failing.initialize_ttf(), GX_ERROR_EXCEPTION);
    EXPECT_EQ(calls, 1) << "the failure is raised again, not retried";
    EXPECT_FALSE(failing.is_ttf_initialized());
    const std::string log = gx_test::read_file("error.txt");
    EXPECT_EQ(log.find("Error 6000"), log.rfind("Error 6000")) << "reported once: " << log;
}

TEST_F(TtfLibrary, TheProgramsFontsInitialiseSdlTtfOnce) {
    ensure_video_mode();
    GX_TTF_FONT a(vera_path(), 10);
    GX_TTF_FONT b(vera_path(), 11);
    EXPECT_TRUE(ttf_library().is_ttf_initialized());
    EXPECT_EQ(TTF_WasInit(), 1);
}

class TtfFont : public graphics_test {};

TEST_F(TtfFont, AFontThatCannotBeOpenedIsNamedExactlyAsGiven) {
    gx_test::scoped_work_dir dir;
    gx_test::write_file("words.ttf", "this is not a font\n");
    std::filesystem::create_directory("folder.ttf");
    for (const std::string name : {"missing.ttf", "./sub/../missing.ttf", "words.ttf", "folder.ttf", ""}) {
        const auto [code, message] = error_of([&] { GX_TTF_FONT font(name, 12); });
        EXPECT_EQ(code, 6001) << name;
        EXPECT_EQ(message, "Failed to load TTF font file '" + name + "'");
    }
}

TEST_F(TtfFont, MeasuresWithSdlTtfAndCharactersAsOneCharacterTexts) {
    GX_TTF_FONT font(vera_path(), 20);
    EXPECT_EQ(font.point_size(), 20);
    for (const uint8_t c : {uint8_t{'W'}, uint8_t{'i'}, uint8_t{' '}, uint8_t{0xC9}}) {
        const std::string one(1, static_cast<char>(c));
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeText(font.font(), one.c_str(), &w, &h), 0);
        EXPECT_EQ(font.char_width(c), w) << int{c};
        EXPECT_EQ(font.char_width(c), font.string_width(one));
        EXPECT_EQ(font.char_height(c), h);
        EXPECT_EQ(font.char_height(c), font.string_height(one));
    }
    EXPECT_GT(font.char_width('W'), font.char_width('i'));
    EXPECT_EQ(font.string_width(""), 0);
    EXPECT_GT(font.string_width("WW"), font.string_width("W"));
    GX_TTF_FONT bigger(vera_path(), 40);
    EXPECT_GT(bigger.string_height("W"), font.string_height("W"));
}

TEST_F(TtfFont, TextIsDrawnBlendedInTheSurfacesDrawingColourAtItsNaturalSize) {
    GX_TTF_FONT font(vera_path(), 16);
    const std::string text = "Hello";
    const int w = font.string_width(text);
    const int h = font.string_height(text);
    struct colour_case {
        int r, g, b;
    };
    for (const auto& c : {colour_case{255, 0, 0}, colour_case{0, 255, 0}, colour_case{40, 80, 255}}) {
        SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        GX_SURFACE target(new_rgb(100, 40));
        target.set_drawing_color(std::make_shared<GX_COLOR>(c.r, c.g, c.b));
        font.draw_string(text, target, 10, 5);
        const box ink = ink_box(target);
        EXPECT_GE(ink.x0, 10);
        EXPECT_GE(ink.y0, 5);
        EXPECT_LE(ink.x1, 10 + w);
        EXPECT_LE(ink.y1, 5 + h);
        EXPECT_GT(ink.x1 - ink.x0, w / 2);
        // Every pixel is the colour scaled by its coverage: the full colour
        // where the glyph covers it, fainter at the anti-aliased edges.
        bool full = false;
        bool partial = false;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 100; ++x) {
                const rgb_value v = rgb_at(target, x, y);
                if (v.r + v.g + v.b == 0) continue;
                const double k = static_cast<double>(std::max({v.r, v.g, v.b})) / std::max({c.r, c.g, c.b});
                EXPECT_NEAR(v.r, c.r * k, 3) << x << "," << y;
                EXPECT_NEAR(v.g, c.g * k, 3) << x << "," << y;
                EXPECT_NEAR(v.b, c.b * k, 3) << x << "," << y;
                full = full || k > 0.99;
                partial = partial || k < 0.9;
            }
        }
        EXPECT_TRUE(full);
        EXPECT_TRUE(partial) << "anti-aliased edges";
    }
}

TEST_F(TtfFont, DrawCharDrawsTheGlyphOfItsCode) {
    GX_TTF_FONT font(vera_path(), 16);
    GX_SURFACE glyph(new_rgb(40, 30));
    font.draw_char('H', glyph, 3, 4);
    const box ink = ink_box(glyph);
    EXPECT_GE(ink.x0, 3);
    EXPECT_GE(ink.y0, 4);
    EXPECT_LE(ink.x1, 3 + font.char_width('H'));
    EXPECT_LE(ink.y1, 4 + font.char_height('H'));
    // An 'H': two upright strokes with a gap between them at the top.
    const int row = ink.y0 + 2;
    EXPECT_GT(std::max(rgb_at(glyph, ink.x0, row).r, rgb_at(glyph, ink.x0 + 1, row).r), 200)
        << pixel_map(glyph, 0, 0, 40, 30);
    EXPECT_GT(std::max(rgb_at(glyph, ink.x1 - 1, row).r, rgb_at(glyph, ink.x1 - 2, row).r), 200);
    EXPECT_EQ(rgb_at(glyph, (ink.x0 + ink.x1) / 2, row).r, 0);
}

TEST_F(TtfFont, TextFollowsTheTargetsZoom) {
    GX_TTF_FONT font(vera_path(), 12);
    GX_SURFACE plain(new_rgb(120, 60));
    GX_SURFACE zoomed(new_rgb(120, 60));
    zoomed.fit_visible_area(GX_RECTANGLE(0, 0, 60, 30));
    font.draw_string("Zoom", plain, 2, 3);
    font.draw_string("Zoom", zoomed, 2, 3);
    const box a = ink_box(plain);
    const box b = ink_box(zoomed);
    EXPECT_NEAR(b.x0, 2 * a.x0, 2);
    EXPECT_NEAR(b.x1 - b.x0, 2 * (a.x1 - a.x0), 3);
    EXPECT_NEAR(b.y1 - b.y0, 2 * (a.y1 - a.y0), 3);
}

TEST_F(TtfFont, TextsRenderedAsNoSurfaceOrAnEmptyOneDrawNothing) {
    GX_TTF_FONT font(vera_path(), 12);
    GX_SURFACE target(new_rgb(40, 20));
    font.draw_string("", target, 0, 0);  // SDL_ttf renders no surface
    font.draw_char(' ', target, 0, 0);   // a 0 x 0 surface
    EXPECT_EQ(lit_count(target, 0, 0, 40, 20), 0);
}

TEST_F(TtfFont, DisposeClosesTheHandleOnce) {
    GX_TTF_FONT font(vera_path(), 12);
    ASSERT_NE(font.font(), nullptr);
    font.dispose();
    EXPECT_EQ(font.font(), nullptr);
    font.dispose();
    // A disposed font measures nothing and draws nothing.
    EXPECT_EQ(font.string_width("abc"), 0);
    EXPECT_EQ(font.char_height('a'), 0);
    GX_SURFACE target(new_rgb(40, 20));
    font.draw_string("abc", target, 0, 0);
    font.draw_char('a', target, 0, 0);
    EXPECT_EQ(lit_count(target, 0, 0, 40, 20), 0);
}

// Fonts found by fuzzing (each crashed, corrupted the heap, measured a
// negative size or took minutes before the checks): each is refused with
// 6001, or measures no negative size and draws texts and glyphs, plain and
// with every setting of the handle.
TEST_F(TtfFont, DamagedFontsAreRefusedOrMeasureAndDrawSafely) {
    const std::string found_dir = gx_test::source_dir() + "/tests/graphics/data/fonts/";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(found_dir)) {
        names.push_back(entry.path().filename().string());
    }
    ASSERT_FALSE(names.empty());
    std::string every_code;
    for (int c = 1; c < 256; ++c) every_code += static_cast<char>(c);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        error_handler().clear_last_error();
        try {
            GX_TTF_FONT font(found_dir + name, 13);
            for (const std::string& text : {std::string("Hello"), every_code}) {
                EXPECT_GE(font.string_width(text), 0);
                EXPECT_GE(font.string_height(text), 0);
            }
            GX_SURFACE target(new_rgb(80, 40));
            target.set_drawing_color(std::make_shared<GX_COLOR>(255, 200, 100));
            // Plain, then every style with an outline, then underlined
            // without hinting.
            for (const auto& [style, outline, hinting] :
                 {std::tuple{0, 0, TTF_HINTING_NORMAL}, std::tuple{15, 1, TTF_HINTING_MONO},
                  std::tuple{TTF_STYLE_UNDERLINE, 0, TTF_HINTING_NONE}}) {
                TTF_SetFontStyle(font.font(), style);
                TTF_SetFontOutline(font.font(), outline);
                TTF_SetFontHinting(font.font(), hinting);
                font.draw_string("Hello", target, 3, 2);
                font.draw_string(every_code, target, -40, -10);
                for (const int c : {0, 65, 106, 0xE9, 0xFF}) font.draw_char(static_cast<uint8_t>(c), target, 1, 1);
            }
        } catch (const GX_ERROR_EXCEPTION&) {
            EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::ttf_font_failed);
        }
    }
}

TEST_F(TtfFont, AFontWhoseDescentLiesAboveItsAscentIsRefused) {
    const std::string path = gx_test::source_dir() + "/tests/graphics/data/fonts/negative-height.ttf";
    const auto [code, message] = error_of([&] { GX_TTF_FONT font(path, 13); });
    EXPECT_EQ(code, 6001);
    EXPECT_EQ(message, "Failed to load TTF font file '" + path + "'");
}

// What the standard fonts draw, as hashes of the target's pixels taken from
// SDL_ttf's own blended renderer: the engine's renderer must give the same
// bytes for every text, style and size here.
std::string system_font(const char* name) { return std::string("/usr/share/fonts/truetype/dejavu/") + name; }

uint64_t pixel_hash(GX_SURFACE& s) {
    uint64_t h = 1469598103934665603ull;
    s.lock();
    const auto* base = static_cast<const unsigned char*>(s.item()->pixels);
    for (int y = 0; y < s.height(); ++y) {
        for (int i = 0; i < s.width() * s.item()->format->BytesPerPixel; ++i) {
            h = (h ^ base[y * s.item()->pitch + i]) * 1099511628211ull;
        }
    }
    s.unlock();
    return h;
}

struct drawn_text {
    std::string font;
    int size;
    std::string text;
    bool as_char;  // draw_char of the text's one character
    int x, y;
    uint64_t hash;
};

TEST_F(TtfFont, StandardFontsDrawTheSameBytesAsSdlTtf) {
    const std::string vera = gx_test::binary_dir() + "/resource/font/ttf/bitstream/";
    if (!std::filesystem::exists(system_font("DejaVuSans.ttf"))) GTEST_SKIP() << "fonts-dejavu-core missing";
    const std::string pangram = "The quick brown fox jumps over the lazy dog. 0123456789";
    const std::string accents = "\xC0\xE9\xFF\xDF\xA9 \xBF\xD8\xE6 \xB5\xB0";
    const std::vector<drawn_text> cases = {
        {vera + "Vera.ttf", 12, "Hello", false, 5, 3, 0x6d0bdb68939bdc83ull},
        {vera + "Vera.ttf", 12, pangram, false, 5, 3, 0x1b9725e6eaea50e6ull},
        {vera + "Vera.ttf", 9, "AVATAR WAVE To Ty", false, 0, 0, 0xe643e8b1dc627a7aull},
        {vera + "Vera.ttf", 40, "jfg/", false, 2, 1, 0x5162737543d0a3feull},
        {vera + "VeraBd.ttf", 16, pangram, false, 1, 10, 0x982b8eb7ceca9097ull},
        {vera + "VeraIt.ttf", 24, "fjord jiffy", false, 3, 3, 0x95dc5dcfd2709b17ull},
        {vera + "VeraIt.ttf", 24, "j", true, 3, 3, 0x69cc2e82b0449cf3ull},
        {vera + "VeraBI.ttf", 11, accents, false, 4, 4, 0xff6c75e96a359330ull},
        {vera + "Vera.ttf", 16, " leading and trailing ", false, 4, 4, 0x33bf677a5494dc63ull},
        {vera + "Vera.ttf", 16, "Clipped", false, -9, -6, 0x3c11cff45c2148feull},
        {vera + "Vera.ttf", 16, "W", true, 7, 2, 0x3262a333d9d9664full},
        {vera + "Vera.ttf", 16, "\xE9", true, 7, 2, 0x89a16986f8bf405dull},
        {vera + "Vera.ttf", 16, " ", true, 7, 2, 0x3413f147105a7b83ull},
        {system_font("DejaVuSans.ttf"), 14, pangram, false, 2, 2, 0x742d7e13e6bceb36ull},
        {system_font("DejaVuSans.ttf"), 14, accents, false, 2, 2, 0x9a12c4ae9a10ef18ull},
        {system_font("DejaVuSerif-Italic.ttf"), 20, "fjord AVATAR", false, 0, 5, 0x07cb2f7e2b8e2f1bull},
        {system_font("DejaVuSansMono.ttf"), 13, "if (x) { y = -1; }", false, 1, 1, 0x7e532c7932f8b0d9ull},
        {system_font("DejaVuSans-Bold.ttf"), 30, "g", true, 1, 1, 0x6b97c4e568647d07ull},
    };
    for (const drawn_text& c : cases) {
        SCOPED_TRACE(c.font + " " + std::to_string(c.size) + " '" + c.text + "'");
        GX_TTF_FONT font(c.font, c.size);
        GX_SURFACE target(new_rgb(420, 60));
        SDL_FillRect(target.item(), nullptr, rgb(target, 20, 40, 60));
        target.set_drawing_color(std::make_shared<GX_COLOR>(230, 170, 40));
        if (c.as_char) {
            font.draw_char(static_cast<uint8_t>(c.text[0]), target, c.x, c.y);
        } else {
            font.draw_string(c.text, target, c.x, c.y);
        }
        EXPECT_EQ(pixel_hash(target), c.hash);
    }
}

// The same for every code, as one character and in runs, beside what
// SDL_ttf's own renderers draw with the same handle.
TEST_F(TtfFont, StandardFontsDrawEveryCodeAsSdlTtfDoes) {
    const std::string vera = gx_test::binary_dir() + "/resource/font/ttf/bitstream/";
    std::vector<std::string> fonts = {vera + "Vera.ttf", vera + "VeraBd.ttf", vera + "VeraIt.ttf", vera + "VeraBI.ttf"};
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSerif-Italic.ttf"}) {
        if (std::filesystem::exists(system_font(name))) fonts.push_back(system_font(name));
    }
    const SDL_Color colour{230, 170, 40, 0};
    GX_SURFACE ours(new_rgb(420, 60));
    GX_SURFACE theirs(new_rgb(420, 60));
    ours.set_drawing_color(std::make_shared<GX_COLOR>(230, 170, 40));
    auto draw_theirs = [&](SDL_Surface* rendered) {
        SDL_FillRect(theirs.item(), nullptr, rgb(theirs, 20, 40, 60));
        if (rendered == nullptr) return;
        GX_TTF_SURFACE text(rendered);
        theirs.draw_surface_in_rectangle(text, GX_RECTANGLE(2, 3, 2 + text.width(), 3 + text.height()));
    };
    for (const std::string& path : fonts) {
        for (const int size : {9, 26}) {
            SCOPED_TRACE(path + " " + std::to_string(size));
            GX_TTF_FONT font(path, size);
            // Code 0 is left out: SDL_ttf keeps its glyph in a cache slot it
            // never frees.
            for (int c = 1; c < 256; ++c) {
                SDL_FillRect(ours.item(), nullptr, rgb(ours, 20, 40, 60));
                font.draw_char(static_cast<uint8_t>(c), ours, 2, 3);
                draw_theirs(TTF_RenderGlyph_Blended(font.font(), static_cast<Uint16>(c), colour));
                EXPECT_EQ(pixel_hash(ours), pixel_hash(theirs)) << "draw_char " << c;
            }
            for (int first = 0; first < 256; first += 12) {
                std::string run;
                for (int c = first; c < first + 12 && c < 256; ++c) run += static_cast<char>(c == 0 ? 'x' : c);
                SDL_FillRect(ours.item(), nullptr, rgb(ours, 20, 40, 60));
                font.draw_string(run, ours, 2, 3);
                draw_theirs(TTF_RenderText_Blended(font.font(), run.c_str(), colour));
                EXPECT_EQ(pixel_hash(ours), pixel_hash(theirs)) << "draw_string from " << first;
            }
        }
    }
}

// What the engine draws beside what SDL_ttf's blended renderers draw with
// the same handle, on two targets of the same format: each drawn at (x, y)
// over a dark background, the engine's through draw_surface_in_rectangle,
// SDL_ttf's by SDL's own blit (which touches nothing shared, so threads can
// compare at once).
class beside_sdl_ttf {
public:
    beside_sdl_ttf(int w, int h) : ours_(new_rgb(w, h)), theirs_(new_rgb(w, h)) {
        ours_.set_drawing_color(std::make_shared<GX_COLOR>(230, 170, 40));
    }

    // Empty when both drew the same bytes, else where they first differ.
    std::string string_difference(GX_TTF_FONT& font, const std::string& text, int x = 2, int y = 3) {
        clear();
        font.draw_string(text, ours_, x, y);
        put_theirs(TTF_RenderText_Blended(font.font(), text.c_str(), colour), x, y);
        return difference();
    }
    std::string char_difference(GX_TTF_FONT& font, uint8_t c, int x = 2, int y = 3) {
        clear();
        font.draw_char(c, ours_, x, y);
        put_theirs(TTF_RenderGlyph_Blended(font.font(), c, colour), x, y);
        return difference();
    }
    // Drops the glyphs SDL_ttf keeps for the handle.
    static void flush_theirs(GX_TTF_FONT& font) { TTF_SetFontStyle(font.font(), TTF_GetFontStyle(font.font())); }
    GX_SURFACE& ours() { return ours_; }

private:
    static constexpr SDL_Color colour{230, 170, 40, 0};

    void clear() {
        SDL_FillRect(ours_.item(), nullptr, rgb(ours_, 20, 40, 60));
        SDL_FillRect(theirs_.item(), nullptr, rgb(theirs_, 20, 40, 60));
    }
    void put_theirs(SDL_Surface* rendered, int x, int y) {
        if (rendered == nullptr) return;
        SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(rendered, nullptr, theirs_.item(), &at);
        SDL_FreeSurface(rendered);
    }
    // The first row that differs, as a map of the 48 columns from the first
    // difference: '.' background in both, '#' the same ink, 'o' only ours
    // drawn there, 't' only theirs, 'x' both drawn differently.
    std::string difference() {
        SDL_Surface* a = ours_.item();
        SDL_Surface* b = theirs_.item();
        const uint32_t background = rgb(ours_, 20, 40, 60);
        for (int y = 0; y < a->h; ++y) {
            const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
            const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
            if (std::memcmp(ra, rb, static_cast<std::size_t>(a->w) * a->format->BytesPerPixel) == 0) continue;
            int x0 = 0;
            while (read_pixel(ours_, x0, y) == read_pixel(theirs_, x0, y)) ++x0;
            std::string map = "first at " + std::to_string(x0) + "," + std::to_string(y) + "\n";
            for (int my = std::max(0, y - 2); my < std::min(a->h, y + 16); ++my) {
                for (int mx = std::max(0, x0 - 8); mx < std::min(a->w, x0 + 40); ++mx) {
                    const uint32_t o = read_pixel(ours_, mx, my);
                    const uint32_t t = read_pixel(theirs_, mx, my);
                    map += o == t ? (o == background ? '.' : '#') : t == background ? 'o' : o == background ? 't' : 'x';
                }
                map += '\n';
            }
            return map;
        }
        return {};
    }

    GX_SURFACE ours_;
    GX_SURFACE theirs_;
};

struct handle_setting {
    int style = TTF_STYLE_NORMAL;
    int outline = 0;
    int hinting = TTF_HINTING_NORMAL;
    int kerning = 1;
};

std::string name_of(const handle_setting& s) {
    return "style " + std::to_string(s.style) + " outline " + std::to_string(s.outline) + " hinting " +
           std::to_string(s.hinting) + " kerning " + std::to_string(s.kerning);
}

void apply(TTF_Font* font, const handle_setting& s) {
    if (TTF_GetFontStyle(font) != s.style) TTF_SetFontStyle(font, s.style);
    if (TTF_GetFontOutline(font) != s.outline) TTF_SetFontOutline(font, s.outline);
    if (TTF_GetFontHinting(font) != s.hinting) TTF_SetFontHinting(font, s.hinting);
    TTF_SetFontKerning(font, s.kerning);
}

// Every value of every setting a caller can make on the handle: each style
// flag alone and together, outlines with and without styles, each hinting
// mode, kerning off.
std::vector<handle_setting> every_handle_setting() {
    constexpr int bold = TTF_STYLE_BOLD, italic = TTF_STYLE_ITALIC, under = TTF_STYLE_UNDERLINE,
                  strike = TTF_STYLE_STRIKETHROUGH;
    std::vector<handle_setting> settings;
    for (int style = 0; style < 16; ++style) settings.push_back({style, 0, TTF_HINTING_NORMAL, 1});
    for (const int outline : {1, 2, 5}) {
        for (const int style : {0, bold, italic, under | strike, bold | italic | under | strike}) {
            settings.push_back({style, outline, TTF_HINTING_NORMAL, 1});
        }
    }
    for (const int hinting : {TTF_HINTING_LIGHT, TTF_HINTING_MONO, TTF_HINTING_NONE}) {
        for (const int style : {0, bold | italic, under}) settings.push_back({style, 0, hinting, 1});
    }
    settings.push_back({0, 0, TTF_HINTING_NORMAL, 0});
    settings.push_back({bold | under, 1, TTF_HINTING_LIGHT, 0});
    return settings;
}

std::string vera_dir() { return gx_test::binary_dir() + "/resource/font/ttf/bitstream/"; }
std::string misc_font(const std::string& name) {
    return installed_font("/usr/share/fonts/X11/misc/" + name, "xfonts-base");
}

struct font_case {
    std::string path;
    int size;
    // With an outline, SDL_ttf draws this font's zero-width glyphs past the
    // end of the text's rows into the next ones; the engine clips them (see
    // ZeroWidthGlyphsAreClippedToTheirRow), so outlines are not compared.
    bool outline_runs_past_rows = false;
};

// Outline fonts (a bold and an italic face, which take no second bold or
// slant), a collection, and bitmap fonts: square and tall strikes, glyphs
// with negative bearings and a charmap that is not Unicode.
std::vector<font_case> every_kind_of_font() {
    return {
        {vera_dir() + "Vera.ttf", 9},
        {vera_dir() + "Vera.ttf", 21},
        {vera_dir() + "VeraBd.ttf", 14},
        {installed_font(system_font("DejaVuSerif-Italic.ttf"), "fonts-dejavu-core"), 16},
        {installed_font("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei"), 15},
        {misc_font("6x13.pcf.gz"), 13},
        {misc_font("10x20.pcf.gz"), 0},
        {misc_font("olgl10.pcf.gz"), 12, true},
        {misc_font("cursor.pcf.gz"), 40},
    };
}

class TtfFontAsSdlTtf : public graphics_test {};

TEST_F(TtfFontAsSdlTtf, DrawsWhatSdlTtfDrawsForEveryHandleSettingAndKindOfFont) {
    std::string runs[22];
    for (int c = 1; c < 256; ++c) runs[(c - 1) / 12] += static_cast<char>(c);
    const std::vector<std::string> texts = {"AVATAR fjord Wy_ jig, To.", " \xC0\xE9\xFF\xDF\xA9 \xBF\xD8 |"};
    const std::vector<uint8_t> codes = {'A', 'g', 'j', 'W', 'f', '_', ',', '1', '|', ' ', 0xE9, 0xC5, 0xFF, 0x7F};
    beside_sdl_ttf beside(240, 72);
    for (const font_case& f : every_kind_of_font()) {
        GX_TTF_FONT font(f.path, f.size);
        for (const handle_setting& setting : every_handle_setting()) {
            if (f.outline_runs_past_rows && setting.outline > 0) continue;
            SCOPED_TRACE(f.path + " " + std::to_string(f.size) + ", " + name_of(setting));
            apply(font.font(), setting);
            for (const std::string& text : texts) EXPECT_EQ(beside.string_difference(font, text), "") << text;
            for (const std::string& run : runs) EXPECT_EQ(beside.string_difference(font, run, -3, 2), "");
            for (const uint8_t c : codes) EXPECT_EQ(beside.char_difference(font, c), "") << "code " << int{c};
        }
    }
}

// Texts longer than SDL_ttf is given at once are measured by the engine:
// for every kind of font and setting of the handle, random texts just over
// that length (codes the font lacks, blanks, the tallest and deepest glyphs
// in different parts, a NUL that ends the text) measure what TTF_SizeText
// gives for them.
TEST_F(TtfFontAsSdlTtf, LongTextsMeasureWhatSdlTtfGivesForEveryHandleSettingAndKindOfFont) {
    constexpr std::size_t at_once = GX_TTF_FONT::max_measured_at_once;
    std::mt19937 random(44);
    auto random_text = [&](std::size_t length, int from, int to) {
        std::uniform_int_distribution<int> code(from, to);
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(code(random));
        return text;
    };
    for (const font_case& f : every_kind_of_font()) {
        GX_TTF_FONT font(f.path, f.size);
        for (const handle_setting& setting : every_handle_setting()) {
            SCOPED_TRACE(f.path + " " + std::to_string(f.size) + ", " + name_of(setting));
            apply(font.font(), setting);
            const std::vector<std::string> texts = {
                random_text(at_once + 1, 1, 255),
                random_text(at_once + 37, 32, 126),
                std::string(at_once / 2, 'j') + std::string(at_once / 2, 'W') + "_g" + std::string(5, ' '),
                " " + random_text(at_once + 200, 'A', 'z') + " ",
                random_text(at_once - 1, 1, 255),
                random_text(at_once, 1, 255),
                std::string(at_once + 5, 'T') + '\0' + random_text(20, 1, 255),
            };
            for (const std::string& text : texts) {
                int w = 0, h = 0;
                ASSERT_EQ(TTF_SizeText(font.font(), text.c_str(), &w, &h), 0);
                EXPECT_EQ(font.string_width(text), w) << text.size();
                EXPECT_EQ(font.string_height(text), h) << text.size();
            }
        }
    }
}

// A glyph of no width in a bitmap font (olgl10's '.') drawn with an outline
// is wider than its text: SDL_ttf writes the rest of each of its rows into
// the next row; the engine draws nothing beyond the text's columns.
TEST_F(TtfFontAsSdlTtf, ZeroWidthGlyphsAreClippedToTheirRow) {
    GX_TTF_FONT font(misc_font("olgl10.pcf.gz"), 12);
    apply(font.font(), {0, 1, TTF_HINTING_NORMAL, 1});
    const int w = font.string_width(".");
    ASSERT_EQ(w, 2) << "no advance, and the outline on both sides";
    SDL_Surface* theirs = TTF_RenderText_Blended(font.font(), ".", SDL_Color{255, 255, 255, 0});
    ASSERT_NE(theirs, nullptr);
    GX_TTF_SURFACE text(theirs);
    GX_SURFACE target(new_rgb(40, 60));
    target.draw_surface_in_rectangle(text, GX_RECTANGLE(0, 0, text.width(), text.height()));
    ASSERT_GT(lit_count(target, 0, 0, w, 60), 0) << "SDL_ttf's rows run into each other";
    SDL_FillRect(target.item(), nullptr, 0);
    target.set_drawing_color(std::make_shared<GX_COLOR>(255, 255, 255));
    font.draw_string(".", target, 0, 0);
    EXPECT_EQ(lit_count(target, 0, 0, 40, 60), 0) << pixel_map(target, 0, 0, 10, 20);
}

// Every X bitmap font opens at several sizes and draws what SDL_ttf draws.
TEST_F(TtfFontAsSdlTtf, EveryXBitmapFontOpensAndDrawsAsSdlTtf) {
    const std::string dir = "/usr/share/fonts/X11/misc/";
    std::vector<std::string> paths;
    if (std::filesystem::exists(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().string().ends_with(".pcf.gz")) paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_GT(paths.size(), 100u) << "install xfonts-base (tools/setup.sh)";
    beside_sdl_ttf beside(160, 48);
    for (const std::string& path : paths) {
        for (const int size : {0, 13, 72}) {
            SCOPED_TRACE(path + " " + std::to_string(size));
            GX_TTF_FONT font(path, size);
            EXPECT_GT(font.string_height("Ag"), 0);
            EXPECT_EQ(beside.string_difference(font, "Hello, jg_W \xE9\xC5"), "");
            EXPECT_EQ(beside.char_difference(font, 'g'), "");
        }
    }
}

// A common font whose units-per-em is made 16: at 72 points its glyphs are
// thousands of pixels wide. Each draws nothing, and the cache keeps no more
// than its bound.
TEST_F(TtfFontAsSdlTtf, AGlyphFarLargerThanTheFontsSizeDrawsNothing) {
    gx_test::scoped_work_dir dir;
    const std::string crafted = with_units_per_em(gx_test::read_file(vera_dir() + "Vera.ttf"), 16);
    ASSERT_FALSE(crafted.empty());
    gx_test::write_file("huge-glyphs.ttf", crafted);
    GX_TTF_FONT font("huge-glyphs.ttf", 72);
    ASSERT_GT(font.string_width("A"), 1000) << "the glyphs are huge";
    std::string every_code;
    for (int c = 1; c < 256; ++c) every_code += static_cast<char>(c);
    GX_SURFACE target(new_rgb(200, 200));
    target.set_drawing_color(std::make_shared<GX_COLOR>(255, 255, 255));
    for (int c = 0; c < 256; ++c) font.draw_char(static_cast<uint8_t>(c), target, 0, 0);
    font.draw_string(every_code, target, -100, 0);
    font.draw_string("A", target, 0, -4000);
    EXPECT_EQ(lit_count(target, 0, 0, 200, 200), 0);
    EXPECT_LE(font.cached_glyph_bytes(), font.cached_glyph_bytes_bound());

    // The same font as it was, at the same size, draws.
    GX_TTF_FONT sound(vera_dir() + "Vera.ttf", 72);
    sound.draw_char('A', target, 0, 0);
    EXPECT_GT(lit_count(target, 0, 0, 200, 200), 500);
}

// The glyph cache under a storm of fonts made and dropped, settings changed
// and glyphs drawn at large sizes: every font's glyphs stay within its bound
// and all within the process's, and every draw is still what SDL_ttf draws
// (no glyph of old settings or of an evicted slot is served). SDL_ttf's own
// glyph cache is flushed after each of its draws, as its style setter does.
TEST_F(TtfFontAsSdlTtf, GlyphCacheStormStaysWithinItsBoundsAndDrawsAsSdlTtf) {
    const std::vector<font_case> kinds = {
        {vera_dir() + "Vera.ttf", 710}, {vera_dir() + "VeraBI.ttf", 850}, {misc_font("10x20.pcf.gz"), 0},
        {installed_font(system_font("DejaVuSans.ttf"), "fonts-dejavu-core"), 780}};
    const std::vector<handle_setting> settings = every_handle_setting();
    beside_sdl_ttf beside(96, 80);
    // Under a sanitizer (ten times slower) each seed runs the first 300
    // steps of its storm: every font's bound is still filled, the process's
    // to more than half (the plain run fills it).
    const int steps = under_sanitizer ? 300 : 800;
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        std::vector<std::unique_ptr<GX_TTF_FONT>> fonts;
        std::size_t largest_process = 0;
        for (int step = 0; step < steps; ++step) {
            const std::size_t op = pick(20);
            if (fonts.empty() || (op < 4 && fonts.size() < 14)) {
                const font_case& k = kinds[pick(kinds.size())];
                fonts.push_back(std::make_unique<GX_TTF_FONT>(k.path, k.size));
            } else if (op == 4) {
                fonts.erase(fonts.begin() + static_cast<std::ptrdiff_t>(pick(fonts.size())));
            } else if (op == 5) {
                apply(fonts[pick(fonts.size())]->font(), settings[pick(settings.size())]);
            } else if (op < 16) {
                GX_TTF_FONT& font = *fonts[pick(fonts.size())];
                const auto c = static_cast<uint8_t>(32 + pick(224));
                ASSERT_EQ(beside.char_difference(font, c, -static_cast<int>(pick(40)), -static_cast<int>(pick(40))), "")
                    << "step " << step << " code " << int{c};
                beside_sdl_ttf::flush_theirs(font);
            } else {
                GX_TTF_FONT& font = *fonts[pick(fonts.size())];
                std::string text;
                for (std::size_t i = 1 + pick(2); i > 0; --i) text += static_cast<char>(33 + pick(222));
                ASSERT_EQ(beside.string_difference(font, text, -static_cast<int>(pick(60)), -static_cast<int>(pick(60))), "")
                    << "step " << step << " text " << text;
                beside_sdl_ttf::flush_theirs(font);
            }
            std::size_t sum = 0;
            for (const auto& font : fonts) {
                ASSERT_LE(font->cached_glyph_bytes(), font->cached_glyph_bytes_bound()) << "step " << step;
                sum += font->cached_glyph_bytes();
            }
            ASSERT_LE(GX_TTF_FONT::process_cached_glyph_bytes(), GX_TTF_FONT::max_cached_glyph_bytes);
            ASSERT_GE(GX_TTF_FONT::process_cached_glyph_bytes(), sum);
            largest_process = std::max(largest_process, GX_TTF_FONT::process_cached_glyph_bytes());
        }
        // The storm filled the process's cache, so eviction ran (a font's
        // own bound at these sizes is the process's; a font past a bound of
        // its own: MakingRoomForAGlyphStepsOverNoOtherFontsGlyphs).
        EXPECT_GT(largest_process, GX_TTF_FONT::max_cached_glyph_bytes / 4 * (under_sanitizer ? 2 : 3));
        fonts.clear();
    }
}

// A 100-point font past its own bound, while 60 other fonts' glyphs fill
// much of the process's cache: each glyph it draws anew makes room by
// evicting its own oldest ones, one step a glyph, and never walks past (or
// evicts) the other fonts' glyphs. Every code in the four styles, hinted
// and for one bit a pixel, is more than the font's bound holds (room for 256
// glyphs of one style), so every draw of the second round is new.
TEST_F(TtfFont, MakingRoomForAGlyphStepsOverNoOtherFontsGlyphs) {
    const std::string vera = vera_dir() + "Vera.ttf";
    GX_SURFACE target(new_rgb(8, 8));
    GX_TTF_FONT big(vera, 100);
    // The others stay below the process bound by more than the big font's
    // bound, so that only the big font's own bound evicts.
    ASSERT_LT(2 * big.cached_glyph_bytes_bound(), GX_TTF_FONT::max_cached_glyph_bytes / 2);
    const std::size_t others_at_most = GX_TTF_FONT::max_cached_glyph_bytes - 2 * big.cached_glyph_bytes_bound();
    // Under a sanitizer fewer glyphs each: still thousands of steps a glyph
    // for a walk past them.
    const int codes_end = under_sanitizer ? 100 : 256;
    std::vector<std::unique_ptr<GX_TTF_FONT>> others;
    for (int f = 0; f < 60; ++f) {
        others.push_back(std::make_unique<GX_TTF_FONT>(vera, 40 + f / 2));
        for (int c = 33; c < codes_end && GX_TTF_FONT::process_cached_glyph_bytes() < others_at_most; ++c) {
            others.back()->draw_char(static_cast<uint8_t>(c), target, 0, 0);
        }
    }
    std::size_t others_bytes = 0;
    for (const auto& font : others) others_bytes += font->cached_glyph_bytes();
    ASSERT_GT(others_bytes, GX_TTF_FONT::max_cached_glyph_bytes / (under_sanitizer ? 16 : 4));

    int draws = 0;
    const auto draw_every_code = [&] {
        for (const int hinting : {TTF_HINTING_NORMAL, TTF_HINTING_MONO}) {
            for (const int style : {TTF_STYLE_NORMAL, TTF_STYLE_BOLD, TTF_STYLE_ITALIC, TTF_STYLE_BOLD | TTF_STYLE_ITALIC}) {
                apply(big.font(), {style, 0, hinting, 1});
                for (int c = 33; c < 256; ++c, ++draws) big.draw_char(static_cast<uint8_t>(c), target, 0, 0);
            }
        }
    };
    draw_every_code();
    ASSERT_GT(big.cached_glyph_bytes(), big.cached_glyph_bytes_bound() * 3 / 4);
    const std::size_t steps_before = GX_TTF_FONT::glyph_cache_room_steps();
    draws = 0;
    draw_every_code();
    const std::size_t steps = GX_TTF_FONT::glyph_cache_room_steps() - steps_before;
    // At most one eviction a new glyph, plus the glyphs it held before.
    EXPECT_LE(steps, 2u * static_cast<std::size_t>(draws));
    EXPECT_GT(steps, 0u);
    std::size_t others_after = 0;
    for (const auto& font : others) others_after += font->cached_glyph_bytes();
    EXPECT_EQ(others_after, others_bytes);
    EXPECT_LE(big.cached_glyph_bytes(), big.cached_glyph_bytes_bound());
}

// A bitmap strike that claims to be 32767 pixels tall while its glyphs are 8
// (made by tools/fuzz_font_seed.py --bdf-tall-strike): every text of it
// would be a surface of that height, so it is refused.
TEST_F(TtfFont, ABitmapStrikeFarTallerThanItsGlyphsIsRefused) {
    const std::string path = gx_test::source_dir() + "/tests/graphics/data/fonts/tall-strike.bdf";
    for (const int size : {0, 8, 13}) {
        const auto [code, message] = error_of([&] { GX_TTF_FONT font(path, size); });
        EXPECT_EQ(code, 6001) << size;
        EXPECT_EQ(message, "Failed to load TTF font file '" + path + "'");
    }
}

// Glyphs are kept per variant of the settings that change their pixels:
// after any setting is changed and set back, the font's first glyphs are
// still there (nothing is rendered again or dropped), and the text is still
// what SDL_ttf draws.
TEST_F(TtfFontAsSdlTtf, GlyphsOfEachVariantOfTheSettingsStayCached) {
    const std::vector<handle_setting> changes = {
        {TTF_STYLE_UNDERLINE, 0, TTF_HINTING_NORMAL, 1},
        {TTF_STYLE_STRIKETHROUGH, 0, TTF_HINTING_NORMAL, 1},
        {TTF_STYLE_NORMAL, 0, TTF_HINTING_NORMAL, 0},
        {TTF_STYLE_BOLD, 0, TTF_HINTING_NORMAL, 1},
        {TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE, 0, TTF_HINTING_NORMAL, 1},
        {TTF_STYLE_NORMAL, 2, TTF_HINTING_NORMAL, 1},
        {TTF_STYLE_NORMAL, 0, TTF_HINTING_MONO, 1},
    };
    beside_sdl_ttf beside(200, 48);
    for (const font_case& f : {font_case{vera_dir() + "Vera.ttf", 14}, font_case{misc_font("6x13.pcf.gz"), 13}}) {
        for (const handle_setting& change : changes) {
            SCOPED_TRACE(f.path + ", " + name_of(change));
            GX_TTF_FONT font(f.path, f.size);
            font.draw_string("Hello", beside.ours(), 0, 0);
            const std::size_t first = font.cached_glyph_bytes();
            apply(font.font(), change);
            font.draw_string("Quartz Hello", beside.ours(), 0, 0);
            const std::size_t both = font.cached_glyph_bytes();
            EXPECT_GT(both, first);
            apply(font.font(), handle_setting{});
            EXPECT_EQ(beside.string_difference(font, "Hello"), "");
            EXPECT_EQ(font.cached_glyph_bytes(), both) << "the first glyphs were rendered again";
        }
    }
}

// Several threads, each drawing with fonts of its own onto a surface of its
// own. What they share (SDL_ttf's initialisation and its library, the glyph
// cache and its bounds, the copy onto a surface) is guarded.
class TtfFontThreads : public graphics_test {};

// Two fonts made before the threads start, each drawing 3000 strings on its
// own thread, then destroyed while the other thread still draws.
TEST_F(TtfFontThreads, TwoThreadsDrawWithFontsOfTheirOwn) {
    std::vector<std::unique_ptr<GX_TTF_FONT>> fonts;
    fonts.push_back(std::make_unique<GX_TTF_FONT>(vera_dir() + "Vera.ttf", 14));
    fonts.push_back(std::make_unique<GX_TTF_FONT>(vera_dir() + "VeraBd.ttf", 22));
    std::vector<std::unique_ptr<GX_SURFACE>> targets;
    for (int t = 0; t < 2; ++t) targets.push_back(std::make_unique<GX_SURFACE>(new_rgb(160, 40)));
    auto draw = [&](int t, int strings) {
        for (int i = 0; i < strings; ++i) {
            std::string text = "Score " + std::to_string(i * 7919 % 100000);
            text += static_cast<char>(0xC0 + i % 64);
            fonts[t]->draw_string(text, *targets[t], i % 13 - 6, i % 5);
        }
        fonts[t].reset();
    };
    std::thread first(draw, 0, 3000);
    std::thread second(draw, 1, 2000);
    first.join();
    second.join();
    for (auto& target : targets) EXPECT_GT(lit_count(*target, 0, 0, 160, 40), 100);
    EXPECT_LE(GX_TTF_FONT::process_cached_glyph_bytes(), GX_TTF_FONT::max_cached_glyph_bytes);
}

// The storm of one thread: fonts opened and closed, every setting of the
// handle changed, texts and glyphs drawn and compared with SDL_ttf, and the
// bounds of the glyph cache checked after every step. Large sizes fill the
// cache so that eviction runs across the threads. The first failure is
// returned.
std::string thread_storm(uint32_t seed, int steps) {
    const std::vector<font_case> kinds = {{vera_dir() + "Vera.ttf", 12},
                                          {vera_dir() + "VeraBI.ttf", 19},
                                          {vera_dir() + "Vera.ttf", 260},
                                          {vera_dir() + "VeraBd.ttf", 330},
                                          {"/usr/share/fonts/X11/misc/10x20.pcf.gz", 0},
                                          {"/usr/share/fonts/X11/misc/6x13.pcf.gz", 13}};
    static const std::vector<handle_setting> settings = every_handle_setting();
    std::mt19937 random(seed);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<std::unique_ptr<GX_TTF_FONT>> fonts;
    std::vector<std::string> names;  // each font's file, size and setting
    beside_sdl_ttf beside(96, 64);
    for (int step = 0; step < steps; ++step) {
        std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": ";
        const std::size_t op = pick(20);
        const std::size_t chosen = fonts.empty() ? 0 : pick(fonts.size());
        if (!fonts.empty()) where += names[chosen] + ", ";
        if (fonts.empty() || (op < 3 && fonts.size() < 5)) {
            const font_case& k = kinds[pick(kinds.size())];
            fonts.push_back(std::make_unique<GX_TTF_FONT>(k.path, k.size));
            names.push_back(k.path + " " + std::to_string(k.size));
        } else if (op == 3) {
            fonts.erase(fonts.begin() + static_cast<std::ptrdiff_t>(chosen));
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(chosen));
        } else if (op < 7) {
            const handle_setting& setting = settings[pick(settings.size())];
            apply(fonts[chosen]->font(), setting);
            names[chosen] = names[chosen].substr(0, names[chosen].find(',')) + ", " + name_of(setting);
        } else if (op < 12) {
            GX_TTF_FONT& font = *fonts[chosen];
            const auto c = static_cast<uint8_t>(32 + pick(224));
            const std::string d = beside.char_difference(font, c, -static_cast<int>(pick(30)), -static_cast<int>(pick(30)));
            if (!d.empty()) return where + "code " + std::to_string(c) + "\n" + d;
            beside_sdl_ttf::flush_theirs(font);
        } else {
            GX_TTF_FONT& font = *fonts[chosen];
            std::string text;
            for (std::size_t i = 1 + pick(4); i > 0; --i) text += static_cast<char>(33 + pick(222));
            // With an outline, SDL_ttf runs a last glyph that reaches past
            // the text's width into the next row (see
            // ZeroWidthGlyphsAreClippedToTheirRow); spaces after it give it
            // room.
            if (TTF_GetFontOutline(font.font()) > 0) text += "  ";
            const std::string d =
                beside.string_difference(font, text, -static_cast<int>(pick(40)), -static_cast<int>(pick(40)));
            if (!d.empty()) return where + "text " + text + "\n" + d;
            beside_sdl_ttf::flush_theirs(font);
        }
        for (const auto& font : fonts) {
            if (font->cached_glyph_bytes() > font->cached_glyph_bytes_bound()) {
                return where + "a font holds " + std::to_string(font->cached_glyph_bytes());
            }
        }
        if (GX_TTF_FONT::process_cached_glyph_bytes() > GX_TTF_FONT::max_cached_glyph_bytes) {
            return where + "the process holds " + std::to_string(GX_TTF_FONT::process_cached_glyph_bytes());
        }
    }
    return {};
}

// One storm: threads of storms started together, each of its own seed.
void run_thread_storm(uint32_t seed, int threads, int steps) {
    std::vector<std::string> failures(static_cast<std::size_t>(threads));
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] { failures[t] = thread_storm(seed * 1000 + static_cast<uint32_t>(t), steps); });
    }
    for (std::thread& t : running) t.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
    EXPECT_LE(GX_TTF_FONT::process_cached_glyph_bytes(), GX_TTF_FONT::max_cached_glyph_bytes);
}

// Fixed seeds; GX_FONT_STORM_SEEDS="first last" (and GX_FONT_STORM_STEPS)
// runs a range of seeds instead, for long runs by hand, and
// GX_FONT_STORM_THREAD=seed one thread's storm alone.
TEST_F(TtfFontThreads, GlyphCacheStormOfThreadsStaysWithinItsBoundsAndDrawsAsSdlTtf) {
    ASSERT_TRUE(std::filesystem::exists("/usr/share/fonts/X11/misc/6x13.pcf.gz")) << "install xfonts-base";
    const char* steps_given = std::getenv("GX_FONT_STORM_STEPS");
    const int steps = steps_given != nullptr ? std::atoi(steps_given) : 150;
    if (const char* alone = std::getenv("GX_FONT_STORM_THREAD")) {
        EXPECT_EQ(thread_storm(static_cast<uint32_t>(std::strtoul(alone, nullptr, 10)), steps), "");
        return;
    }
    if (const char* range = std::getenv("GX_FONT_STORM_SEEDS")) {
        unsigned first = 0, last = 0;
        ASSERT_EQ(std::sscanf(range, "%u %u", &first, &last), 2);
        for (unsigned seed = first; seed <= last; ++seed) run_thread_storm(seed, 4, steps);
        return;
    }
    struct fixed_case {
        uint32_t seed;
        const char* found;
    };
    for (const fixed_case& c : {fixed_case{1, "nothing: a first mix of operations"},
                                fixed_case{13, "SDL_ttf's outlined last glyph running into the next row"}}) {
        SCOPED_TRACE(c.found);
        run_thread_storm(c.seed, 3, steps);
    }
}

// Threads that open, draw with and close fonts of the same files at once,
// each font its own thread's: every font draws what SDL_ttf draws from its
// bytes, and at the end the fonts still open of one file share one copy of
// it, and closing them all frees every copy.
using font_of_file = std::pair<std::string, std::unique_ptr<GX_TTF_FONT>>;

std::string sharing_storm(uint32_t seed, int steps, std::vector<font_of_file>& fonts) {
    const std::vector<std::string> files = {vera_dir() + "Vera.ttf", vera_dir() + "VeraBd.ttf",
                                            system_font("DejaVuSans.ttf")};
    std::mt19937 random(seed);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    beside_sdl_ttf beside(96, 40);
    for (int step = 0; step < steps; ++step) {
        const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": ";
        const std::size_t op = pick(10);
        if (fonts.empty() || op < 4) {
            const std::string& file = files[pick(files.size())];
            fonts.emplace_back(file, std::make_unique<GX_TTF_FONT>(file, static_cast<int32_t>(8 + pick(20))));
        } else if (op < 7) {
            fonts.erase(fonts.begin() + static_cast<std::ptrdiff_t>(pick(fonts.size())));
        } else {
            GX_TTF_FONT& font = *fonts[pick(fonts.size())].second;
            if (font.fonts_sharing_file() < 1) return where + "a font holds no file";
            const std::string d = beside.string_difference(font, "Ag\xE9" + std::to_string(step));
            if (!d.empty()) return where + d;
        }
    }
    return {};
}

TEST_F(TtfFontThreads, ThreadsOpenAndCloseFontsOfOneFileAtOnce) {
    ASSERT_TRUE(std::filesystem::exists(system_font("DejaVuSans.ttf"))) << "install fonts-dejavu-core";
    const std::size_t before = GX_TTF_FONT::process_font_file_bytes();
    for (const uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        constexpr int threads = 4;
        std::vector<std::string> failures(threads);
        std::vector<std::vector<font_of_file>> kept(threads);
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t) {
            running.emplace_back([&, t] { failures[t] = sharing_storm(seed * 100 + static_cast<uint32_t>(t), 60, kept[t]); });
        }
        for (std::thread& t : running) t.join();
        for (const std::string& failure : failures) EXPECT_EQ(failure, "");
        // The fonts left open, by file: one copy each, held by all of them.
        std::map<std::string, std::vector<GX_TTF_FONT*>> by_file;
        for (const auto& fonts : kept) {
            for (const auto& [file, font] : fonts) by_file[file].push_back(font.get());
        }
        std::size_t file_bytes = 0;
        for (const auto& [file, fonts] : by_file) {
            file_bytes += std::filesystem::file_size(file);
            for (GX_TTF_FONT* font : fonts) EXPECT_EQ(font->fonts_sharing_file(), static_cast<long>(fonts.size())) << file;
        }
        EXPECT_EQ(GX_TTF_FONT::process_font_file_bytes() - before, file_bytes);
        kept.clear();
        EXPECT_EQ(GX_TTF_FONT::process_font_file_bytes(), before);
    }
}
}  // namespace
