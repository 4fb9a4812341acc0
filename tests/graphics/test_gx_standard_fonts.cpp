// Standard fonts: the font directories below "GX" or the working directory,
// loading the four bitmap fonts (and the errors when a picture is missing),
// the shared objects, and the TrueType cache with its style files.
#include "engine/graphics/gx_standard_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "font_test_support.h"
#include "graphics_test_support.h"
#include "tests/support/test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;
using namespace gx_font_test;

// The fonts are copied from the build tree's resource directories rather than from GX's, so tests
// that point GX at an empty work directory still have a source to copy from.
std::string bmp_dir() { return gx_test::binary_dir() + "/resource/font/bmp"; }
std::string ttf_dir() { return gx_test::binary_dir() + "/resource/font/ttf/bitstream"; }

// Plain Test without the graphics fixture, since only directory names are read and nothing is
// loaded.
class FontDirectories : public ::testing::Test {};

// The same two objects are asked under three values of GX, so the directory must come from the
// environment at each call and not be fixed at construction.
TEST_F(FontDirectories, AreBelowGxOrTheWorkingDirectoryAndReadAtEveryCall) {
    GX_STANDARD_BMP_FONTS bmp;
    GX_STANDARD_TTF_FONTS ttf;
    {
        scoped_env gx("GX", "/opt/gx");
        EXPECT_EQ(bmp.font_dirname(), "/opt/gx/resource/font/bmp");
        EXPECT_EQ(ttf.font_dirname(), "/opt/gx/resource/font/ttf/bitstream");
    }
    {
        // A trailing slash on GX must not give a doubled slash before "resource".
        scoped_env gx("GX", "/opt/gx/");
        EXPECT_EQ(bmp.font_dirname(), "/opt/gx/resource/font/bmp");
    }
    {
        // With GX unset, both kinds fall back to "." and no custom directory is reported.
        scoped_env gx("GX", std::nullopt);
        EXPECT_EQ(bmp.font_dirname(), ".");
        EXPECT_EQ(ttf.font_dirname(), ".");
        EXPECT_FALSE(bmp.custom_font_dirname().has_value());
    }
}

class StandardBitmapFonts : public graphics_test {};

// standard_bmp_fonts hands back one object on every call, and its fonts are already loaded by the
// time it returns.
TEST_F(StandardBitmapFonts, TheSharedFontsAreAllFourPicturesLoadedOnce) {
    GX_STANDARD_BMP_FONTS& fonts = standard_bmp_fonts();
    EXPECT_EQ(&standard_bmp_fonts(), &fonts);
    EXPECT_TRUE(fonts.are_fonts_loaded());
    struct size_case {
        const char* name;
        const std::shared_ptr<GX_BMP_FONT>& font;
        int cell;
    };
    // Cells of 64, 32, 16 and 8 pixels go with big, medium, small and smallest; 'M' is measured in
    // both directions against the same cell.
    for (const auto& c : {size_case{"big", fonts.big_vera_font(), 64}, size_case{"medium", fonts.medium_vera_font(), 32},
                          size_case{"small", fonts.small_vera_font(), 16},
                          size_case{"smallest", fonts.smallest_vera_font(), 8}}) {
        ASSERT_NE(c.font, nullptr) << c.name;
        EXPECT_EQ(c.font->char_width('M'), c.cell) << c.name;
        EXPECT_EQ(c.font->char_height('M'), c.cell) << c.name;
        // Each picture must carry a transparent colour key, which the next test relies on.
        EXPECT_TRUE(c.font->font()->has_transparent_colorkey()) << c.name;
    }
    // The smallest font is the last one load_fonts loads, so it is what last_font reports
    // afterwards.
    EXPECT_EQ(fonts.last_font(), fonts.smallest_vera_font());
}

TEST_F(StandardBitmapFonts, GlyphsAreInkOnATransparentBackground) {
    const auto& font = standard_bmp_fonts().small_vera_font();
    // 16 by 16 matches the small font's cell, so the one glyph covers the whole target.
    GX_SURFACE target(new_rgb(16, 16));
    // Pure blue marks untouched pixels: where the glyph is transparent the blue stays, and any ink
    // has red above zero.
    target.fill(GX_COLOR(0, 0, 255));
    font->draw_char('W', target, 0, 0);
    int ink = 0;
    int background = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(read_pixel(target, x, y), target.item()->format, &r, &g, &b);
            ink += r > 0 ? 1 : 0;
            background += r == 0 && g == 0 && b == 255 ? 1 : 0;
            // Black is the colour key, so no black pixel may reach the target.
            EXPECT_FALSE(r == 0 && g == 0 && b == 0) << "black is transparent: " << x << "," << y;
        }
    }
    // The bounds are loose on purpose: some ink, and well over a third of the 256 pixels left as
    // background.
    EXPECT_GT(ink, 10);
    EXPECT_GT(background, 100);
}

// Copies the named files of the build's font directory into the working directory's.
void copy_fonts(const std::string& from, const std::string& to, std::initializer_list<const char*> names) {
    // The target directory is created first; overwrite_existing lets a test copy into the same
    // directory again without failing.
    std::filesystem::create_directories(to);
    for (const char* name : names) {
        std::filesystem::copy_file(from + "/" + name, to + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// GX points at a fresh work directory in which only vera128.gif is a valid picture: vera256.gif is
// missing and vera512.gif holds plain text.
TEST_F(StandardBitmapFonts, ABadPictureGivesTheFactorysErrorThenTheFontsErrorNamingTheFile) {
    gx_test::scoped_work_dir dir;
    scoped_env gx("GX", dir.path());
    const std::string fonts_dir = dir.path() + "/resource/font/bmp";
    copy_fonts(bmp_dir(), fonts_dir, {"vera128.gif"});
    gx_test::write_file(fonts_dir + "/vera512.gif", "not a picture\n");
    struct bad_case {
        const char* file;
        std::string factory_error;
    };
    const bad_case cases[] = {
        {"vera256.gif", "Error 2212: Failed to load image file '" + fonts_dir + "/vera256.gif'. File doesn't exist"},
        {"vera512.gif", "Error 2211: Failed to load image file '" + fonts_dir + "/vera512.gif'. File format not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // error.txt is removed so the log read below holds only this case's reports.
        std::filesystem::remove("error.txt");
        GX_STANDARD_BMP_FONTS fonts;
        // A good load first makes last_font non-null, so the null check below shows that a failed
        // load clears it.
        fonts.load_font("vera128.gif");
        ASSERT_NE(fonts.last_font(), nullptr);
        const auto [code, message] = error_of([&] { fonts.load_font(c.file); });
        EXPECT_EQ(code, 6002);
        EXPECT_EQ(message, std::string("Failed to load bitmap font file '") + c.file + "'");
        EXPECT_EQ(fonts.last_font(), nullptr);
        const std::string log = gx_test::read_file("error.txt");
        const auto factory = log.find(c.factory_error);
        const auto font = log.find(std::string("Error 6002: Failed to load bitmap font file '") + c.file + "'");
        ASSERT_NE(factory, std::string::npos) << log;
        ASSERT_NE(font, std::string::npos) << log;
        // The picture factory's error (2212 or 2211) must be logged before the font's own 6002
        // that names the file.
        EXPECT_LT(factory, font);
    }
}

TEST_F(StandardBitmapFonts, LoadFontsLoadsBigMediumSmallSmallestInThatOrder) {
    gx_test::scoped_work_dir dir;
    scoped_env gx("GX", dir.path());
    const std::string fonts_dir = dir.path() + "/resource/font/bmp";
    std::filesystem::create_directories(fonts_dir);
    // Each pass copies its file only after checking the failure, so pass n has the first n-1
    // pictures and the error must name the nth; this fixes the order 1024, 512, 256, 128.
    for (const char* next : {"vera1024.gif", "vera512.gif", "vera256.gif", "vera128.gif"}) {
        GX_STANDARD_BMP_FONTS fonts;
        const auto [code, message] = error_of([&] { fonts.load_fonts(); });
        EXPECT_EQ(message, std::string("Failed to load bitmap font file '") + next + "'");
        // A partial load leaves are_fonts_loaded false.
        EXPECT_FALSE(fonts.are_fonts_loaded());
        copy_fonts(bmp_dir(), fonts_dir, {next});
    }
    GX_STANDARD_BMP_FONTS fonts;
    fonts.load_fonts();
    EXPECT_TRUE(fonts.are_fonts_loaded());
    // With all four pictures present, big has 64-pixel cells and smallest 8.
    EXPECT_EQ(fonts.big_vera_font()->char_width('a'), 64);
    EXPECT_EQ(fonts.smallest_vera_font()->char_width('a'), 8);
}

// The shared fonts are made once per process, so these run in a process of
// their own.
class SharedStandardFonts : public graphics_test {
protected:
    // The threadsafe style runs each death test in a freshly started process, so the child meets
    // shared fonts that have not yet been made, and may start threads of its own.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        graphics_test::SetUp();
    }
};

// 0 when the fonts load from the working directory with GX unset.
int fonts_from_the_working_directory() {
    // Distinct return codes 1 to 4 let the exit code show which check failed; any exception gives
    // 4.
    try {
        gx_test::scoped_work_dir dir;
        // With GX unset the directories are ".", so the files are copied straight into the work
        // directory.
        scoped_env gx("GX", std::nullopt);
        copy_fonts(bmp_dir(), ".", {"vera1024.gif", "vera512.gif", "vera256.gif", "vera128.gif"});
        copy_fonts(ttf_dir(), ".", {"Vera.ttf", "VeraBd.ttf"});
        if (standard_bmp_fonts().small_vera_font()->char_width('x') != 16) return 1;
        if (standard_ttf_fonts().vera_font(12, GX_STANDARD_TTF_FONTS::bold_style)->font() == nullptr) return 2;
        if (TTF_FontFaceStyleName(standard_ttf_fonts().vera_normal_font(12)->font()) != std::string("Roman")) return 3;
        return 0;
    } catch (const std::exception& e) {
        return 4;
    }
}

TEST_F(SharedStandardFonts, WithoutGxTheFontsComeFromTheWorkingDirectory) {
    // The child's exit code carries the result; the empty pattern accepts any output.
    EXPECT_EXIT(std::exit(fonts_from_the_working_directory()), ::testing::ExitedWithCode(0), "");
}

// 0 when a failed first use is raised again, without a new report.
int failure_of_the_first_use_is_kept() {
    // The work directory has no fonts, so the first use of the shared bitmap fonts must fail.
    gx_test::scoped_work_dir dir;
    scoped_env gx("GX", dir.path());
    // Both calls must throw; a call that returns ends with 1.
    for (int call = 1; call <= 2; ++call) {
        try {
            standard_bmp_fonts();
            return 1;
        } catch (const GX_ERROR_EXCEPTION&) {
        }
    }
    const std::string log = gx_test::read_file("error.txt");
    const auto first = log.find("Error 6002");
    // Exactly one "Error 6002" must be logged: the second call raises again without reporting
    // again.
    if (first == std::string::npos || log.find("Error 6002", first + 1) != std::string::npos) return 2;
    // Copying the fonts in now changes nothing: the first use has failed.
    copy_fonts(bmp_dir(), dir.path() + "/resource/font/bmp", {"vera1024.gif", "vera512.gif", "vera256.gif", "vera128.gif"});
    // Even with every picture now in place, the shared fonts still throw.
    try {
        standard_bmp_fonts();
        return 3;
    } catch (const GX_ERROR_EXCEPTION&) {
    }
    return 0;
}

TEST_F(SharedStandardFonts, AFailedFirstUseIsRaisedAgainByEveryLaterUse) {
    EXPECT_EXIT(std::exit(failure_of_the_first_use_is_kept()), ::testing::ExitedWithCode(0), "");
}

// 0 when every later use, on this thread after a warning and on other
// threads, raises the first use's error as the caller's own: 6002 naming
// the first font.
int failure_of_the_first_use_is_each_callers_own() {
    gx_test::scoped_work_dir dir;
    scoped_env gx("GX", dir.path());
    // vera1024.gif is the first file loaded, so the kept failure names it.
    const std::string message = "Failed to load bitmap font file 'vera1024.gif'";
    // Gives back the error handler's last code and message after catching, or -1 and "no error"
    // when nothing was raised.
    auto caught = [] {
        try {
            standard_bmp_fonts();
            return std::make_pair(int32_t{-1}, std::string("no error"));
        } catch (const GX_ERROR_EXCEPTION&) {
            return std::make_pair(error_handler().last_error_code(), error_handler().last_error_message());
        }
    };
    if (caught() != std::make_pair(int32_t{6002}, message)) return 1;
    // The warning changes the handler's last error, so the next caught() must set 6002 again to
    // pass.
    error_handler().raise_warning(GX_ERROR_CODES::unicode_enable_failed);
    if (caught() != std::make_pair(int32_t{6002}, message)) return 2;
    // On a new thread, with and without a warning raised there first, the handler must report the
    // same 6002 and message; codes 3 and 4 tell the two apart.
    for (const bool warned : {false, true}) {
        std::pair<int32_t, std::string> on_thread;
        std::thread([&] {
            if (warned) error_handler().raise_warning(GX_ERROR_CODES::unicode_enable_failed);
            on_thread = caught();
        }).join();
        if (on_thread != std::make_pair(int32_t{6002}, message)) return warned ? 4 : 3;
    }
    const std::string log = gx_test::read_file("error.txt");
    // find and rfind agree only when "Error 6002" appears at most once in the log.
    if (log.find("Error 6002") != log.rfind("Error 6002")) return 5;
    return 0;
}

TEST_F(SharedStandardFonts, AFailedFirstUseIsTheOwnErrorOfEveryThreadThatCatchesIt) {
    EXPECT_EXIT(std::exit(failure_of_the_first_use_is_each_callers_own()), ::testing::ExitedWithCode(0), "");
}

class StandardTrueTypeFonts : public graphics_test {};

// Fonts are cached under the key size | style in a cache that every instance shares.
TEST_F(StandardTrueTypeFonts, FontsAreCachedBySizeOrStyle) {
    GX_STANDARD_TTF_FONTS& fonts = standard_ttf_fonts();
    EXPECT_EQ(&standard_ttf_fonts(), &fonts);
    const auto normal = fonts.vera_font(12, 0);
    EXPECT_EQ(fonts.vera_font(12, 0), normal);
    EXPECT_EQ(fonts.vera_normal_font(12), normal);
    // Style 0 leaves the key as the bare size, 12.
    EXPECT_EQ(GX_STANDARD_TTF_FONTS::font_cache().at(12), normal);
    EXPECT_EQ(normal->point_size(), 12);
    const auto bold = fonts.vera_bold_font(12);
    EXPECT_NE(bold, normal);
    // Bold adds 0x80000 to the key: 12 | 0x80000.
    EXPECT_EQ(GX_STANDARD_TTF_FONTS::font_cache().at(12 | 0x80000), bold);
    // Another instance shares the cache.
    GX_STANDARD_TTF_FONTS other;
    // A second instance finds the first's bold font, so font_cache is shared, not per object.
    EXPECT_EQ(other.vera_font(12, 0x80000), bold);
    // The key is size | style, so a size that carries style bits meets the styled font.
    EXPECT_EQ(fonts.vera_font(12 | 0x80000, 0), bold);
}

TEST_F(StandardTrueTypeFonts, TheStyleChoosesTheFile) {
    struct style_case {
        int32_t style;
        const char* file;
        const char* face;
    };
    // 0xC0000 sets both style bits; style 1 is mapped to the same file as 0xC0000.
    const style_case cases[] = {
        {0, "Vera.ttf", "Roman"},
        {0x80000, "VeraBd.ttf", "Bold"},
        {0x40000, "VeraIt.ttf", "Oblique"},
        {0xC0000, "VeraBI.ttf", "Bold Oblique"},
        {1, "VeraBI.ttf", "Bold Oblique"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_STREQ(GX_STANDARD_TTF_FONTS::file_name_of_style(c.style), c.file);
        // Size 40 | style 1 is a key of its own (41).
        const auto font = standard_ttf_fonts().vera_font(40, c.style);
        // The face name read from the loaded font confirms which file was opened.
        EXPECT_STREQ(TTF_FontFaceStyleName(font->font()), c.face);
    }
    // A missing file: the TrueType font's error, naming the path tried. Fonts
    // that fail are not cached.
    gx_test::scoped_work_dir dir;
    // Sizes from 50 up are used below so that no key meets a font cached from the earlier
    // directory; the last key is 54 | 1 = 55.
    scoped_env gx("GX", dir.path());
    int32_t size = 50;
    for (const auto& c : cases) {
        const auto [code, message] = error_of([&] { standard_ttf_fonts().vera_font(size++, c.style); });
        EXPECT_EQ(code, 6001);
        // Error 6001 names the full path tried under the new GX directory.
        EXPECT_EQ(message, "Failed to load TTF font file '" + dir.path() + "/resource/font/ttf/bitstream/" + c.file + "'");
    }
}

}  // namespace
