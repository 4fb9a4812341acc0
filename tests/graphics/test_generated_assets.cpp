// The generated font pictures, game pictures and animation files: each loads
// through SDL_image the way the engine loads it, has the size the engine and
// the levels rely on, and its see-through parts are where they must be.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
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

// ---- game pictures ------------------------------------------------------

// How the game makes a picture see-through: a colour key it sets itself, the
// file's own transparency, or nothing.
enum class see_through { black_key, white_key, in_file, opaque };

struct picture_case {
    const char* file;
    int width, height;
    see_through kind;
};
void PrintTo(const picture_case& pc, std::ostream* os) { *os << pc.file; }

// Pixels of the key colour that cannot be reached from the picture's edge
// through key-coloured pixels: holes the key would punch into the drawing.
int enclosed_key_pixels(const loaded_picture& pic, bool (*is_key)(const rgba&)) {
    const int w = pic.width(), h = pic.height();
    std::vector<char> seen(w * h, 0);
    std::vector<int> stack;
    for (int x = 0; x < w; ++x) stack.insert(stack.end(), {x, x + (h - 1) * w});
    for (int y = 0; y < h; ++y) stack.insert(stack.end(), {y * w, y * w + w - 1});
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        if (seen[i] || !is_key(pic.at(i % w, i / w))) continue;
        seen[i] = 1;
        int x = i % w, y = i / w;
        if (x > 0) stack.push_back(i - 1);
        if (x < w - 1) stack.push_back(i + 1);
        if (y > 0) stack.push_back(i - w);
        if (y < h - 1) stack.push_back(i + w);
    }
    int enclosed = 0;
    for (int i = 0; i < w * h; ++i)
        if (!seen[i] && is_key(pic.at(i % w, i / w))) ++enclosed;
    return enclosed;
}

class GamePicture : public GeneratedAssets, public ::testing::WithParamInterface<picture_case> {};

TEST_P(GamePicture, HasItsSizeAndItsSeeThroughPartsOnlyAround) {
    const picture_case& pc = GetParam();
    loaded_picture pic(run_dir() + "/pics/" + pc.file);
    ASSERT_TRUE(pic.ok()) << pc.file << ": " << IMG_GetError();
    EXPECT_EQ(pic.width(), pc.width) << pc.file;
    EXPECT_EQ(pic.height(), pc.height) << pc.file;
    const int cx = pic.width() / 2, cy = pic.height() / 2;
    switch (pc.kind) {
        case see_through::black_key:
        case see_through::white_key: {
            auto key = pc.kind == see_through::black_key ? is_black : [](const rgba& p) {
                return p.r == 255 && p.g == 255 && p.b == 255;
            };
            // Setting the key clears alpha, so the file itself must be opaque;
            // the key colour is only background, never inside the drawing.
            EXPECT_EQ(pic.count([](const rgba& p) { return !is_opaque(p); }), 0) << pc.file;
            EXPECT_EQ(enclosed_key_pixels(pic, key), 0) << pc.file;
            EXPECT_FALSE(key(pic.at(cx, cy))) << pc.file;
            break;
        }
        case see_through::in_file:
            EXPECT_TRUE(is_clear(pic.at(0, 0))) << pc.file;
            EXPECT_TRUE(is_clear(pic.at(pic.width() - 1, pic.height() - 1))) << pc.file;
            EXPECT_TRUE(is_opaque(pic.at(cx, cy))) << pc.file;
            break;
        case see_through::opaque:
            EXPECT_EQ(pic.count([](const rgba& p) { return !is_opaque(p); }), 0) << pc.file;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pics, GamePicture,
    ::testing::Values(picture_case{"tolvenar_icon.png", 32, 32, see_through::black_key},
                      picture_case{"stonefix.gif", 85, 85, see_through::black_key},
                      picture_case{"door.gif", 60, 90, see_through::white_key},
                      picture_case{"tl_menu.png", 1024, 900, see_through::opaque},
                      picture_case{"floor1.jpg", 1024, 768, see_through::opaque},
                      picture_case{"floor2.jpg", 1024, 768, see_through::opaque},
                      picture_case{"dragon01.gif", 80, 80, see_through::in_file},
                      picture_case{"dragon02.gif", 80, 80, see_through::in_file},
                      picture_case{"dragon03.gif", 80, 80, see_through::in_file},
                      picture_case{"dragon04.gif", 80, 80, see_through::in_file},
                      picture_case{"alien01.png", 70, 70, see_through::in_file},
                      picture_case{"alien04.png", 70, 70, see_through::in_file},
                      picture_case{"bonus01.png", 50, 50, see_through::in_file},
                      picture_case{"bonus04.png", 50, 50, see_through::in_file},
                      picture_case{"chest01.png", 60, 60, see_through::in_file},
                      picture_case{"chest02.png", 60, 60, see_through::in_file}),
    [](const auto& info) {
        std::string name = info.param.file;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name;
    });

TEST_F(GeneratedAssets, WallTileIsOneSolidBlock) {
    // Every pixel of the 85 x 85 tile is drawn: rows of tiles leave no gaps
    // through which the floor would show.
    loaded_picture pic(run_dir() + "/pics/stonefix.gif");
    ASSERT_TRUE(pic.ok());
    EXPECT_EQ(pic.count(is_black), 0);
}

TEST_F(GeneratedAssets, MenuPictureIsDarkAndPlainWhereTheButtonsGo) {
    // White and red button texts and the version label sit from y 520 down.
    loaded_picture pic(run_dir() + "/pics/tl_menu.png");
    ASSERT_TRUE(pic.ok());
    int bright = pic.count(0, 520, pic.width(), pic.height() - 520,
                           [](const rgba& p) { return p.r + p.g + p.b > 3 * 64; });
    EXPECT_EQ(bright, 0);
    // The upper part has the artwork.
    EXPECT_GT(pic.count(0, 0, pic.width(), 520, [](const rgba& p) { return p.r > 200 && p.g > 150; }), 1000);
}

TEST_F(GeneratedAssets, SpritesShowTheirObjectInTheMiddle) {
    struct probe {
        const char* file;
        int x, y;
        bool (*looks_right)(const rgba&);
    };
    const probe probes[] = {
        // The dragon's green head, beside its eye.
        {"dragon01.gif", 25, 30, [](const rgba& p) { return p.g > p.r + 40 && p.g > p.b + 40; }},
        {"dragon03.gif", 25, 45, [](const rgba& p) { return p.g > p.r && p.a == 255; }},
        // The alien's red eye.
        {"alien01.png", 39, 37, [](const rgba& p) { return p.r > 150 && p.g < 80 && p.b < 80; }},
        // Gold coin.
        {"bonus01.png", 25, 12, [](const rgba& p) { return p.r > 200 && p.g > 150 && p.b < 120; }},
        // Green exit lamp over the door.
        {"door.gif", 30, 8, [](const rgba& p) { return p.g > 150 && p.r < 120; }},
    };
    for (const probe& pr : probes) {
        loaded_picture pic(run_dir() + "/pics/" + pr.file);
        ASSERT_TRUE(pic.ok()) << pr.file;
        rgba p = pic.at(pr.x, pr.y);
        EXPECT_TRUE(pr.looks_right(p)) << pr.file << " at " << pr.x << "," << pr.y << ": " << p.r << " " << p.g
                                       << " " << p.b << " " << p.a;
    }
}

// ---- animation files ----------------------------------------------------

struct anim_frame {
    std::string path;
    std::string duration;
};

// Splits like the game's reader: at every single blank; the first part is
// the path, the last the duration; lines starting with a blank are skipped.
std::vector<anim_frame> read_anim(const std::string& text) {
    std::vector<anim_frame> frames;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ' ') continue;
        std::size_t first = line.find(' ');
        std::size_t last = line.rfind(' ');
        anim_frame f;
        f.path = line.substr(0, first);
        f.duration = first == std::string::npos ? line : line.substr(last + 1);
        frames.push_back(f);
    }
    return frames;
}

struct anim_case {
    const char* file;
    int frames;  // 0: any number
    int width, height;
};
void PrintTo(const anim_case& ac, std::ostream* os) { *os << ac.file; }

class AnimationFile : public GeneratedAssets, public ::testing::WithParamInterface<anim_case> {};

TEST_P(AnimationFile, NamesExistingFramesOfOneSizeWithPositiveDurations) {
    const anim_case& ac = GetParam();
    std::string text = gx_test::read_file(run_dir() + "/pics/" + ac.file);
    ASSERT_FALSE(text.empty()) << ac.file;
    std::vector<anim_frame> frames = read_anim(text);
    ASSERT_FALSE(frames.empty()) << ac.file;
    if (ac.frames) {
        EXPECT_EQ(static_cast<int>(frames.size()), ac.frames) << ac.file;
    }
    for (const anim_frame& f : frames) {
        // Paths are relative to the game's working directory (build/run).
        EXPECT_EQ(f.path.rfind("./pics/", 0), 0u) << f.path;
        loaded_picture pic(run_dir() + "/" + f.path);
        ASSERT_TRUE(pic.ok()) << f.path << ": " << IMG_GetError();
        EXPECT_EQ(pic.width(), ac.width) << f.path;
        EXPECT_EQ(pic.height(), ac.height) << f.path;
        // A duration the reader cannot parse becomes 125; zero would make the
        // sprite divide by zero.
        ASSERT_FALSE(f.duration.empty()) << f.path;
        EXPECT_EQ(f.duration.find_first_not_of("0123456789"), std::string::npos) << f.duration;
        EXPECT_GT(std::stol(f.duration), 0) << f.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Pics, AnimationFile,
                         ::testing::Values(anim_case{"dragon.anim", 0, 80, 80}, anim_case{"alien.anim", 0, 70, 70},
                                           anim_case{"bonus1000.anim", 0, 50, 50},
                                           anim_case{"chest.anim", 2, 60, 60}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST_F(GeneratedAssets, DragonAnimationStartsWithTheLivesIconPicture) {
    std::vector<anim_frame> frames = read_anim(gx_test::read_file(run_dir() + "/pics/dragon.anim"));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].path, "./pics/dragon01.gif");
}

TEST_F(GeneratedAssets, ChestOpensOnItsSecondFrame) {
    std::vector<anim_frame> frames = read_anim(gx_test::read_file(run_dir() + "/pics/chest.anim"));
    ASSERT_EQ(frames.size(), 2u);
    loaded_picture closed(run_dir() + "/" + frames[0].path);
    loaded_picture open(run_dir() + "/" + frames[1].path);
    ASSERT_TRUE(closed.ok() && open.ok());
    // The open chest shows its lid raised: the top rows are drawn only there.
    auto drawn = [](const rgba& p) { return p.a > 0; };
    EXPECT_EQ(closed.count(0, 0, 60, 12, drawn), 0);
    EXPECT_GT(open.count(0, 0, 60, 12, drawn), 100);
}

}  // namespace
