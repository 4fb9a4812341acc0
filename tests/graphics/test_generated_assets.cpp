// The generated font pictures, game pictures and animation files: each loads
// through SDL_image the way the engine loads it, has the size the engine and
// the levels rely on, and its see-through parts are where they must be.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

struct rgba {
    int r, g, b, a;
};

// Loads like the bitmap factory (IMG_Load, then SDL_DisplayFormatAlpha), so
// a GIF transparent index or PNG alpha shows up as alpha 0.
class loaded_picture {
public:
    explicit loaded_picture(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw) {
            surface_ = SDL_DisplayFormatAlpha(raw);
            SDL_FreeSurface(raw);
        }
    }
    ~loaded_picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    loaded_picture(const loaded_picture&) = delete;
    loaded_picture& operator=(const loaded_picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    rgba at(int x, int y) const {
        SDL_LockSurface(surface_);
        auto* row = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint32 pixel = reinterpret_cast<Uint32*>(row)[x];
        SDL_UnlockSurface(surface_);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }

    // Counts the pixels of a rectangle that satisfy a test.
    template <class Test>
    int count(int x0, int y0, int w, int h, Test test) const {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (test(at(x, y))) ++n;
        return n;
    }
    template <class Test>
    int count(Test test) const {
        return count(0, 0, width(), height(), test);
    }

private:
    SDL_Surface* surface_ = nullptr;
};

bool is_black(const rgba& p) { return p.r == 0 && p.g == 0 && p.b == 0; }
bool is_clear(const rgba& p) { return p.a == 0; }
bool is_opaque(const rgba& p) { return p.a == 255; }

class GeneratedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 64, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    static std::string resource_dir() {
        const char* gx = std::getenv("GX");
        // GX names the directory that holds "resource", as the engine reads it.
        return gx ? std::string(gx) + "/resource" : gx_test::binary_dir() + "/resource";
    }
    static std::string run_dir() { return gx_test::binary_dir() + "/run"; }
};

// ---- bitmap fonts -------------------------------------------------------

struct font_case {
    const char* file;
    int side;
};
void PrintTo(const font_case& fc, std::ostream* os) { *os << fc.file; }

class StandardBitmapFont : public GeneratedAssets,
                           public ::testing::WithParamInterface<font_case> {};

TEST_P(StandardBitmapFont, IsASixteenBySixteenGridOfWhiteGlyphsOnBlack) {
    const font_case& fc = GetParam();
    loaded_picture pic(resource_dir() + "/font/bmp/" + fc.file);
    ASSERT_TRUE(pic.ok()) << fc.file << ": " << IMG_GetError();
    ASSERT_EQ(pic.width(), fc.side);
    ASSERT_EQ(pic.height(), fc.side);
    const int cell = fc.side / 16;
    auto cell_count = [&](int code, auto test) {
        return pic.count((code % 16) * cell, (code / 16) * cell, cell, cell, test);
    };
    auto lit = [](const rgba& p) { return p.r > 128 && p.g > 128 && p.b > 128; };

    // The loader keys out black, so the background must be pure black and
    // opaque in the file itself (a transparent index would also be fine for
    // the key, but black must be there to key out).
    EXPECT_TRUE(is_black(pic.at(0, 0)));
    EXPECT_EQ(cell_count(' ', [](const rgba& p) { return !is_black(p); }), 0);
    EXPECT_EQ(cell_count(0, [](const rgba& p) { return !is_black(p); }), 0);

    // Glyphs sit in their own cell: 'A' at (1, 4), '0' at (0, 3), 'y' at (9, 7),
    // and the last code in the bottom-right cell.
    for (int code : std::vector<int>{'A', '0', 'y', '~', 0xE9, 0xFF}) {
        EXPECT_GT(cell_count(code, lit), 0) << "code " << code << " in " << fc.file;
    }
    // 'I' is narrower than 'W': shapes differ, so the cells are not copies.
    EXPECT_LT(cell_count('I', lit), cell_count('W', lit)) << fc.file;
    // The control codes 0-31 and 127-159 have no glyph: a grid shifted by a
    // row or drawn in another code page lights them.
    auto lit_any = [](const rgba& p) { return !is_black(p); };
    EXPECT_EQ(pic.count(0, 0, fc.side, 2 * cell, lit_any), 0) << fc.file;
    EXPECT_EQ(pic.count(0, 8 * cell, fc.side, 2 * cell, lit_any), 0) << fc.file;
    EXPECT_EQ(cell_count(127, lit_any), 0) << fc.file;
}

INSTANTIATE_TEST_SUITE_P(Vera, StandardBitmapFont,
                         ::testing::Values(font_case{"vera128.gif", 128}, font_case{"vera256.gif", 256},
                                           font_case{"vera512.gif", 512}, font_case{"vera1024.gif", 1024}),
                         [](const auto& info) { return std::to_string(info.param.side); });

TEST_F(GeneratedAssets, VeraTrueTypeFilesAreInTheResourceTree) {
    for (const char* name : {"Vera.ttf", "VeraBd.ttf", "VeraIt.ttf", "VeraBI.ttf"}) {
        std::string bytes = gx_test::read_file(resource_dir() + "/font/ttf/bitstream/" + name);
        ASSERT_GT(bytes.size(), 4u) << name;
        // A TrueType file starts with the sfnt version 0x00010000.
        EXPECT_EQ(bytes.substr(0, 4), std::string("\0\1\0\0", 4)) << name;
    }
}

TEST_F(GeneratedAssets, ScoreFontHasTransparentCellsAndLightGlyphs) {
    loaded_picture pic(run_dir() + "/pics/arial256.gif");
    ASSERT_TRUE(pic.ok()) << IMG_GetError();
    ASSERT_EQ(pic.width(), 256);
    ASSERT_EQ(pic.height(), 256);
    // No colour key is set for this font: the background must be see-through
    // by itself, and the digits of the score must be light.
    EXPECT_TRUE(is_clear(pic.at(0, 0)));
    EXPECT_EQ(pic.count(32 % 16 * 16, 32 / 16 * 16, 16, 16, [](const rgba& p) { return !is_clear(p); }), 0);
    for (int code : std::vector<int>{'0', '5', '9', 's', ':'}) {
        int light = pic.count(code % 16 * 16, code / 16 * 16, 16, 16,
                              [](const rgba& p) { return is_opaque(p) && p.r > 128 && p.g > 128 && p.b > 128; });
        EXPECT_GT(light, 0) << "code " << code;
    }
}

}  // namespace
