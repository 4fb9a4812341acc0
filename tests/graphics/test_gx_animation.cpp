// Animations: the animation description file read line by line into frames
// of pictures and durations, its errors, and bad input.
#include "engine/graphics/gx_animation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "graphics_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace gx_graphics_test;

// A picture of its own width, so a frame shows which file it came from.
void save_picture(const std::string& path, int width) {
    // The picture is one row high and its width is the only thing the tests read back, so a
    // frame's width tells which file its line named; a failed ASSERT here returns from this helper
    // only, not from the calling test.
    SDL_Surface* s = new_rgb(width, 1);
    ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0) << path;
    SDL_FreeSurface(s);
}

// The error code an action raises, or 0.
template <class F>
int32_t error_code_of(F action) {
    // Clearing first means the code returned after a catch belongs to this action, not to an
    // earlier case in the same loop.
    error_handler().clear_last_error();
    try {
        action();
    } catch (const GX_ERROR_EXCEPTION&) {
        return error_handler().last_error_code();
    }
    // An action that throws no GX_ERROR_EXCEPTION gives 0, whatever the handler may hold.
    return 0;
}

// The width stands for the expected picture: 2 is a.bmp, 3 is b.bmp, 4 is "c.bmp\t40" and 5 is
// "13".
struct expected_frame {
    int32_t width;
    int32_t duration;
};

class AnimationReader : public graphics_test {
protected:
    void SetUp() override {
        // The base SetUp runs first, and the member dir is built with the fixture before SetUp, so
        // both are ready when the pictures are saved.
        graphics_test::SetUp();
        save_picture("a.bmp", 2);
        save_picture("b.bmp", 3);
        // A file whose name holds a tab lets the tab case load a picture, so that case can show
        // the tab stayed inside the path.
        save_picture("c.bmp\t40", 4);
        // A file named "13" lets the one-part line "13" load as a path and also read as the
        // duration 13.
        save_picture("13", 5);
    }
    gx_test::scoped_work_dir dir;
};

TEST_F(AnimationReader, LinesGiveFramesByTheReadersRules) {
    struct file_case {
        const char* name;
        std::string contents;
        std::vector<expected_frame> frames;
    };
    // Path is up to the first blank and duration after the last blank, so "a.bmp x 7 y 40" gives
    // a.bmp and 40. "a.bmp 80 " leaves an empty last part, and any part that will not parse as a
    // 32-bit integer gives 125.
    const file_case cases[] = {
        {"LF", "a.bmp 100\nb.bmp 50\n", {{2, 100}, {3, 50}}},
        {"CR LF", "a.bmp 100\r\nb.bmp 50\r\n", {{2, 100}, {3, 50}}},
        {"lone CR", "a.bmp 100\rb.bmp 50\r", {{2, 100}, {3, 50}}},
        {"mixed ends, no final end", "a.bmp 1\r\nb.bmp 2\ra.bmp 3\nb.bmp 4", {{2, 1}, {3, 2}, {2, 3}, {3, 4}}},
        {"CR CR is two ends: the empty line takes no index", "a.bmp 1\r\rb.bmp 2", {{2, 1}, {3, 2}}},
        {"path alone", "b.bmp", {{3, 125}}},
        {"empty lines take no index", "a.bmp 100\n\nb.bmp\n\n\n", {{2, 100}, {3, 125}}},
        {"line starting with a blank is skipped", " b.bmp 10\na.bmp 5", {{2, 5}}},
        {"two blanks before the duration", "a.bmp  80", {{2, 80}}},
        {"trailing blank", "a.bmp 80 ", {{2, 125}}},
        {"middle parts are ignored", "a.bmp x 7 y 40", {{2, 40}}},
        {"tab is part of the path", "c.bmp\t40", {{4, 125}}},
        {"a one-part line reads its path as the duration", "13", {{5, 13}}},
        {"beyond 32 bits", "a.bmp 3000000000", {{2, 125}}},
        {"largest", "a.bmp 2147483647", {{2, 2147483647}}},
        {"one beyond the largest", "a.bmp 2147483648", {{2, 125}}},
        {"smallest", "a.bmp -2147483648", {{2, -2147483647 - 1}}},
        {"one below the smallest", "a.bmp -2147483649", {{2, 125}}},
        {"explicit plus", "a.bmp +70", {{2, 70}}},
        {"sign alone", "a.bmp -", {{2, 125}}},
        {"units after the digits", "a.bmp 12ms", {{2, 125}}},
        {"zero", "a.bmp 0", {{2, 0}}},
        {"leading zeros", "a.bmp 0000000000000000000042", {{2, 42}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gx_test::write_file("test.anim", c.contents);
        GX_ANIMATION animation("test.anim");
        // Frames are numbered from 1, so upper() is the frame count, and skipped lines take no
        // number.
        ASSERT_EQ(animation.lower(), 1);
        ASSERT_EQ(animation.upper(), static_cast<int32_t>(c.frames.size()));
        for (int32_t i = 1; i <= animation.upper(); ++i) {
            const auto& e = c.frames[static_cast<size_t>(i - 1)];
            // first() is the frame's drawable and second() its duration.
            EXPECT_EQ(animation.item(i).first()->width(), e.width) << "frame " << i;
            EXPECT_EQ(animation.item(i).second(), e.duration) << "frame " << i;
        }
    }
}

TEST_F(AnimationReader, PathsAreRelativeToTheWorkingDirectoryNotTheFile) {
    ASSERT_EQ(mkdir("anims", 0755), 0);
    save_picture("anims/a.bmp", 9);
    gx_test::write_file("anims/walk.anim", "a.bmp 10\n");
    GX_ANIMATION animation("anims/walk.anim");
    // Width 2 is the a.bmp in the working directory; width 9 would have meant the path was read
    // beside the .anim file.
    EXPECT_EQ(animation.item(1).first()->width(), 2);
}

TEST_F(AnimationReader, FramesAreTheFactorysBitmapsAndEachLineLoadsItsOwn) {
    gx_test::write_file("test.anim", "a.bmp 10\na.bmp 20\n");
    GX_ANIMATION animation("test.anim");
    // The last line's frame is the factory's most recent bitmap. Two lines naming the same file
    // still give two distinct drawables.
    EXPECT_EQ(animation.item(2).first(), std::static_pointer_cast<GX_DRAWABLE>(bitmap_factory().last_bitmap()));
    EXPECT_NE(animation.item(1).first(), animation.item(2).first());
    EXPECT_TRUE(animation.item(1).first()->is_visible());
}

TEST_F(AnimationReader, FailuresAreClearErrors) {
    // A directory with the .anim name exists but cannot be read as text, which separates
    // unreadable from missing.
    ASSERT_EQ(mkdir("folder.anim", 0755), 0);
    struct failure_case {
        const char* name;
        const char* file;
        const char* contents;  // nullptr: the file is not written
        int32_t code;
    };
    // In "no frame line" every line is empty or starts with a blank, including " \tx.bmp 5". In
    // "not a picture" the file names itself as its picture.
    const failure_case cases[] = {
        {"missing file", "missing.anim", nullptr, GX_ERROR_CODES::text_file_missing},
        {"missing folder", "nowhere/x.anim", nullptr, GX_ERROR_CODES::text_file_missing},
        {"a directory", "folder.anim", nullptr, GX_ERROR_CODES::text_file_unreadable},
        {"empty file", "empty.anim", "", GX_ERROR_CODES::text_file_unreadable},
        {"no frame line", "blank.anim", "\n\r\n   \n \tx.bmp 5\r", GX_ERROR_CODES::text_file_unreadable},
        {"missing picture", "nopic.anim", "a.bmp 10\nnone.bmp 10\n", GX_ERROR_CODES::image_file_missing},
        {"not a picture", "text.anim", "text.anim 10\n", GX_ERROR_CODES::image_format_not_supported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contents != nullptr) gx_test::write_file(c.file, c.contents);
        // The animation is built and destroyed inside the lambda, so only the error it raises
        // matters.
        EXPECT_EQ(error_code_of([&] { GX_ANIMATION animation(c.file); }), c.code);
    }
    // The message names the file.
    error_code_of([] { GX_ANIMATION animation("empty.anim"); });
    // The check looks for the file name inside single quotes.
    EXPECT_NE(error_handler().last_error_message().find("'empty.anim'"), std::string::npos);
}

TEST_F(AnimationReader, AFileWithoutReadPermissionIsUnreadable) {
    // The permission bits do not stop root from reading, so under root the test would not reach
    // the error.
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    gx_test::write_file("locked.anim", "a.bmp 10\n");
    ASSERT_EQ(chmod("locked.anim", 0), 0);
    EXPECT_EQ(error_code_of([] { GX_ANIMATION animation("locked.anim"); }), GX_ERROR_CODES::text_file_unreadable);
}

TEST_F(AnimationReader, BadInputGivesFramesOrAClearError) {
    // The fixed seed gives the same junk on every run, so a failure can be repeated.
    std::mt19937 random(20261214);
    std::string junk;
    for (int i = 0; i < 1 << 16; ++i) junk += static_cast<char>(random() & 0xFF);
    std::string junk_lines;  // short lines of junk, ending in blanks and numbers
    for (int i = 0; i < 2000; ++i) {
        // Characters run from '!' to 'z', never a blank. Each line ends in a lone CR, in a
        // trailing blank, or in the duration 99.
        junk_lines += static_cast<char>('!' + random() % 90);
        junk_lines += (random() % 3 == 0) ? "\r" : (random() % 2 ? " \n" : " 99\n");
    }
    const std::string inputs[] = {
        junk,
        junk_lines,
        std::string(100000, ' '),
        std::string(100000, ' ') + "\n" + std::string(100000, '\r'),
        "a.bmp" + std::string(1 << 20, ' ') + "7\n",
        "a.bmp " + std::string(1 << 20, '9') + "\n",
        "a.bmp " + std::string(1 << 20, 'x') + " 12\n",
        std::string(1 << 20, 'x'),
        std::string(1 << 20, '\0'),
    };
    for (const auto& text : inputs) {
        SCOPED_TRACE(text.substr(0, 16));
        gx_test::write_file("bad.anim", text);
        const int32_t code = error_code_of([] { GX_ANIMATION animation("bad.anim"); });
        // Any input may give frames or one of the three clear errors. A crash or any other code
        // fails the test.
        EXPECT_TRUE(code == 0 || code == GX_ERROR_CODES::text_file_unreadable ||
                    code == GX_ERROR_CODES::image_file_missing || code == GX_ERROR_CODES::image_format_not_supported)
            << code;
    }
    // The long lines that do name a picture give its frame.
    gx_test::write_file("long.anim", "a.bmp" + std::string(1 << 20, ' ') + "7\n");
    // The first blank ends the path and the last part is "7", however many blanks lie between
    // them.
    GX_ANIMATION animation("long.anim");
    EXPECT_EQ(animation.item(1).second(), 7);
}

TEST(AnimationLines, ReadingHugeTextsTakesLinearTime) {
    // Many short lines without blanks, then one long line of blanks: a reader
    // that searched the whole text for each line's blanks would take minutes.
    const std::string text = std::string(1 << 21, '\r') + std::string(1 << 21, ' ');
    // The 2^21 CRs are empty lines and the long line starts with a blank, so no frame results.
    EXPECT_TRUE(GX_ANIMATION::parse_frame_lines(text).empty());
    const std::string paths = [] {
        std::string s;
        for (int i = 0; i < 200000; ++i) s += "p\n";
        return s;
    }();
    // Each "p" line has one part, which serves as both path and duration, so each line gives one
    // frame.
    EXPECT_EQ(GX_ANIMATION::parse_frame_lines(paths).size(), 200000u);
}

}  // namespace
