/*
 * Tests of GX_LOGGER's output switches, line layout, file appending and time formatting. Console
 * output is read back through gtest's stdout capture, and file output is read back inside a scoped
 * working directory. format_time is called as a static function on a fixed GX_LOCAL_TIME.
 */
#include "engine/base/gx_logger.h"

#include <gtest/gtest.h>

#include <cctype>

#include "tests/support/test_support.h"

namespace {

TEST(Logger, FreshLoggerWritesNothing) {
    gx_test::scoped_work_dir dir;
    GX_LOGGER logger;
    logger.set_file_name("log.txt");
    testing::internal::CaptureStdout();
    // A default logger has warning output to both console and file off, so nothing is written even
    // with a file name set.
    logger.warning("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(gx_test::read_file("log.txt").size());
    EXPECT_EQ(logger.time_format(), "[0]hh:[0]mi:[0]ss.ff3");
}

TEST(Logger, LineFormatFollowsTheSwitches) {
    GX_LOGGER logger;
    logger.set_warning_output_console(true);
    testing::internal::CaptureStdout();
    logger.warning("one");
    logger.set_output_newline(false);
    logger.set_output_type(false);
    logger.warning("two");
    logger.warning("three");
    // With the newline and type switches off, "two" and "three" are joined with no separator and
    // no "warning: " prefix.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "warning: one\ntwothree");

    logger.set_output_type(true);
    logger.set_output_time(true);
    testing::internal::CaptureStdout();
    logger.warning("late");
    const std::string line = testing::internal::GetCapturedStdout();
    // With time on, the line is a time stamp in the default format, " - ", then type and text;
    // there is no newline because that switch is still off.
    const std::string shape = "##:##:##.### - warning: late";  // # stands for a digit
    ASSERT_EQ(line.size(), shape.size()) << line;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == '#') {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[i]))) << line;
        } else {
            EXPECT_EQ(line[i], shape[i]) << line;
        }
    }
}

TEST(Logger, FileOutputAppendsAfterTheConsole) {
    gx_test::scoped_work_dir dir;
    GX_LOGGER logger;
    logger.set_warning_output_file(true);
    // This warning is not written later either, as the expected file content shows.
    logger.warning("no file name yet");  // nowhere to write: dropped
    logger.set_file_name("log.txt");
    gx_test::write_file("log.txt", "old\n");
    testing::internal::CaptureStdout();
    logger.warning("a");
    logger.warning("b");
    // File-only output leaves the console empty, keeps the existing "old" line and appends each
    // warning after it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(gx_test::read_file("log.txt"), "old\nwarning: a\nwarning: b\n");

    logger.set_file_name(".");  // a directory: the line is dropped silently
    logger.warning("c");
}

TEST(Logger, TimeFormatCodes) {
    const GX_LOCAL_TIME t{2026, 3, 4, 9, 5, 3, 42};
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"[0]hh:[0]mi:[0]ss.ff3", "09:05:03.042"},
        {"hh:mi:ss", "9:5:3"},
        {"ss.ff1 ss.ff2", "3.0 3.04"},
        {"at [0]hh!", "at 09!"},
        {"", ""},
    };
    // From these cases, [0] pads the next code to two digits, and ff1, ff2 and ff3 give the first
    // one, two or three digits of the zero-padded milliseconds (42 gives 0, 04, 042); other text
    // is copied unchanged.
    for (const auto& c : cases) EXPECT_EQ(GX_LOGGER::format_time(c.format, t), c.expected) << c.format;
}

}  // namespace
