/*
 * Tests GX_ERROR_HANDLER from message text to file: codes are looked up in the message table and
 * numbered placeholders are filled, each log entry starts with a time stamp, raise_error and
 * raise_warning write to standard error and to error.txt, repeated warnings are limited, a run
 * separator is written, and the last error is kept per thread. Each test that writes runs in a
 * scoped working directory, so it sees its own error.txt. stamp_length lets a test skip the
 * clock-dependent stamp and compare the rest of an entry exactly. The thread tests line up their
 * threads with a latch so that the reports overlap.
 */
#include "engine/base/gx_error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <latch>
#include <cctype>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace {

struct message_case {
    int32_t code;
    GX_ERROR_ARGUMENTS arguments;
    std::string expected;
};

TEST(ErrorMessage, FillsPlaceholdersByTheTableRules) {
    const message_case cases[] = {
        {2004, {}, "Errorcode '2004' - See gx.utility.GX_ERROR_CODES for more information"},
        {100, {"ignored"}, "Errorcode '100' - See gx.utility.GX_ERROR_CODES for more information"},
        {2083, {"No video"}, "Could not set the video mode: No video."},
        {2081, {1024, 900, 7, 0u}, "Requested video mode not supported. (width=1024 / height=900 / bpp=7 / flags=0)"},
        // Placeholders beyond the arguments stay.
        {2206, {0.5}, "Failed to create stretched bitmap with x factor '0.5' and y factor '{2}'"},
        // A later pass replaces what an earlier pass inserted.
        {2206, {"{2}", 3}, "Failed to create stretched bitmap with x factor '3' and y factor '3'"},
        // Doubles print all 17 significant digits; booleans as words.
        {2013, {0.1}, "Failed to set alpha value of surface to '0.10000000000000001'"},
        {2013, {true}, "Failed to set alpha value of surface to 'True'"},
        {2022, {"a.bmp"}, "Failed to save surface to file (\"a.bmp\")"},
        // Extra arguments are ignored.
        {6000, {1, 2, 3}, "Failed to initialise TTF system"},
    };
    GX_ERROR_HANDLER handler;
    for (const auto& c : cases) {
        EXPECT_EQ(handler.error_message(c.code, c.arguments), c.expected) << "code " << c.code;
    }
}

TEST(ErrorMessage, TableHasTheSeventyTwoEntries) {
    // The listed codes are among those with no entry, which is why they get the generic text
    // above.
    EXPECT_EQ(GX_ERROR_MESSAGES::messages().size(), 72u);
    for (int32_t code : {100, 102, 2002, 2003, 2004, 2006, 2009, 2010, 2011, 2012}) {
        EXPECT_EQ(GX_ERROR_MESSAGES::messages().count(code), 0u) << code;
    }
}

TEST(ErrorMessage, ObjectsUseTheirOwnTextForm) {
    struct thing {
        // Any argument type with an out() const member is printed through it.
        std::string out() const { return "(1, 2)"; }
    };
    GX_ERROR_HANDLER handler;
    EXPECT_EQ(handler.error_message(3200, {thing{}}), "Missing object with ID: '(1, 2)'");
}

TEST(ErrorStamp, MillisecondsOnlyWhenNotZero) {
    // Milliseconds are appended as three digits only when not zero, so 45 gives ".045"; in the
    // last case the year 812 is not padded and second 60 is shown as 59.
    EXPECT_EQ(GX_ERROR_HANDLER::time_stamp({2026, 1, 5, 9, 3, 7, 0}), "2026/01/05 09:03:07");
    EXPECT_EQ(GX_ERROR_HANDLER::time_stamp({2026, 1, 5, 9, 3, 7, 45}), "2026/01/05 09:03:07.045");
    EXPECT_EQ(GX_ERROR_HANDLER::time_stamp({812, 12, 31, 23, 59, 60, 999}), "812/12/31 23:59:59.999");
}

// Length of the "YYYY/MM/DD hh:mm:ss[.mmm] - " stamp that starts a log entry,
// 0 when the entry does not start with one.
std::size_t stamp_length(const std::string& entry) {
    // In the mask, '#' matches one digit and every other character must match exactly.
    auto fits = [&entry](const std::string& mask) {
        if (entry.size() < mask.size()) return false;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const bool ok = mask[i] == '#' ? std::isdigit(static_cast<unsigned char>(entry[i])) != 0 : entry[i] == mask[i];
            if (!ok) return false;
        }
        return true;
    };
    // The two forms are 22 and 26 characters long, the second with the milliseconds.
    for (const std::string mask : {"####/##/## ##:##:## - ", "####/##/## ##:##:##.### - "}) {
        if (fits(mask)) return mask.size();
    }
    return 0;
}

TEST(ErrorReport, ErrorWritesStderrAndLogThenThrows) {
    gx_test::scoped_work_dir dir;
    GX_ERROR_HANDLER handler;
    testing::internal::CaptureStderr();
    try {
        // raise_error writes its report and then throws; the exception's text points the user to
        // error.txt.
        handler.raise_error(2083, {"No video device"});
        FAIL() << "raise_error returned";
    } catch (const GX_ERROR_EXCEPTION& e) {
        EXPECT_STREQ(e.what(), "\nError occurred, please consult error.txt for a trace.\n");
    }
    // Errors start with a line end, both on standard error and in the log after the stamp.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nError 2083: Could not set the video mode: No video device.\n");
    EXPECT_EQ(handler.last_error_code(), 2083);
    EXPECT_EQ(handler.last_error_message(), "Could not set the video mode: No video device.");

    const std::string log = gx_test::read_file("error.txt");
    const std::size_t stamp = stamp_length(log);
    ASSERT_GT(stamp, 0u) << log;
    EXPECT_EQ(log.substr(stamp), "\nError 2083: Could not set the video mode: No video device.\n");
}

TEST(ErrorReport, WarningReportsAndGoesOn) {
    gx_test::scoped_work_dir dir;
    GX_ERROR_HANDLER handler;
    testing::internal::CaptureStderr();
    handler.raise_warning(6500);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning 6500: Failed to enable unicode characters of keyboard events\n");
    EXPECT_EQ(handler.last_error_code(), 6500);
    const std::string log = gx_test::read_file("error.txt");
    const std::size_t stamp = stamp_length(log);
    ASSERT_GT(stamp, 0u) << log;
    EXPECT_EQ(log.substr(stamp), "Warning 6500: Failed to enable unicode characters of keyboard events\n");
    // Clearing sets the code back to 0 and the message to empty.
    handler.clear_last_error();
    EXPECT_EQ(handler.last_error_code(), 0);
    EXPECT_EQ(handler.last_error_message(), "");
}

// A warning raised over and over (a flood of refused clients) must not grow
// standard error and the log without bound: the first few are written, then
// only a count at each power of ten. Other kinds are not held back by it.
TEST(ErrorLog, RepeatedWarningsOfOneKindAreCountedNotAllWritten) {
    gx_test::scoped_work_dir dir;
    GX_ERROR_HANDLER handler;
    const std::string refused = "Warning 3100: Network layer error occured: 'GXNET: a TCP accept failed'";
    testing::internal::CaptureStderr();
    // 1500 identical warnings write eight lines: the first five, the fifth with the note, then one
    // each at counts 10, 100 and 1000.
    for (int i = 0; i < 1500; ++i) handler.raise_warning(3100, {"GXNET: a TCP accept failed"});
    // Same code, different text: this one is still written, so the count is kept per message and
    // not per code.
    handler.raise_warning(3100, {"GXNET: can't open a socket"});
    handler.raise_warning(6500);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, refused + "\n" + refused + "\n" + refused + "\n" + refused + "\n" + refused +
                       " (5 times; from now on only counted)\n" + refused + " (10 times)\n" + refused +
                       " (100 times)\n" + refused + " (1000 times)\n" +
                       "Warning 3100: Network layer error occured: 'GXNET: can't open a socket'\n"
                       "Warning 6500: Failed to enable unicode characters of keyboard events\n");
    const std::string log = gx_test::read_file("error.txt");
    // Eight counted lines plus the two other warnings make ten entries.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 10) << log;
    EXPECT_NE(log.find(refused + " (1000 times)\n"), std::string::npos) << log;
    // The last warning is still the one the handler reports.
    EXPECT_EQ(handler.last_error_code(), 6500);
    handler.raise_warning(3100, {"GXNET: a TCP accept failed"});
    // A warning that is only counted, not written, still becomes the last error.
    EXPECT_EQ(handler.last_error_message(), "Network layer error occured: 'GXNET: a TCP accept failed'");
}

TEST(ErrorLog, SeparatorOnlyOnceAndOnlyIntoAnExistingFile) {
    gx_test::scoped_work_dir dir;
    {
        GX_ERROR_HANDLER fresh_run;
        testing::internal::CaptureStderr();
        // The first handler creates error.txt, so it writes no separator, however many entries it
        // adds.
        fresh_run.raise_warning(2007);
        fresh_run.raise_warning(2007);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(gx_test::read_file("error.txt").find("------"), std::string::npos);
    }
    GX_ERROR_HANDLER next_run;
    testing::internal::CaptureStderr();
    // The second handler finds an existing file and writes "------" once, before its first entry
    // only.
    next_run.raise_warning(2020);
    next_run.raise_warning(2020);
    testing::internal::GetCapturedStderr();
    const std::string log = gx_test::read_file("error.txt");
    const auto first = log.find("------\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("------", first + 1), std::string::npos);
    EXPECT_LT(log.find("2007"), first);
    EXPECT_GT(log.find("2020"), first);
}

TEST(ErrorLog, UnopenableLogDropsTheEntryOnly) {
    gx_test::scoped_work_dir dir;
    gx_test::write_file("placeholder", "");
    // The log cannot be opened, yet standard error still gets the line and the exception is still
    // thrown.
    std::filesystem::create_directory("error.txt");  // a directory cannot be appended to
    GX_ERROR_HANDLER handler;
    testing::internal::CaptureStderr();
    EXPECT_THROW(handler.raise_error(9000, {300}), GX_ERROR_EXCEPTION);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError 9000: Unknown event of type '300' occured in event loop\n");
}

// What a thread reads back: before its first report, the first report it
// read wrong, and after clearing.
struct read_back {
    // The start values differ from what the code under test reports, so a thread whose lambda
    // never ran fails the checks.
    int32_t code_before = -1;
    std::string wrong;
    int32_t code_after_clear = -1;
    std::string message_after_clear = "?";
};

// A thread that catches an error reads that error, not the one another
// thread raised meanwhile, and a thread's report leaves the others' as they
// were, also the main thread's.
TEST(ErrorHandlerThreads, LastErrorIsTheCallingThreadsOwn) {
    gx_test::scoped_work_dir dir;
    GX_ERROR_HANDLER handler;
    testing::internal::CaptureStderr();
    handler.raise_warning(6500);
    constexpr int threads = 4;
    std::vector<read_back> read(threads);
    std::latch start(threads);
    std::vector<std::thread> running;
    for (int k = 0; k < threads; ++k) {
        running.emplace_back([&, k] {
            read_back& own = read[static_cast<std::size_t>(k)];
            own.code_before = handler.last_error_code();
            start.arrive_and_wait();
            // The loop stops at the first mismatch, keeping that one as the example.
            for (int i = 0; i < 200 && own.wrong.empty(); ++i) {
                const std::string section = "thread " + std::to_string(k) + " round " + std::to_string(i);
                try {
                    // raise_error throws, so even-numbered threads never reach the warning;
                    // odd-numbered threads only raise warnings.
                    if (k % 2 == 0) handler.raise_error(9003, {section});
                    handler.raise_warning(3100, {section});
                } catch (const GX_ERROR_EXCEPTION&) {
                }
                const std::string expected =
                    k % 2 == 0 ? "A 'this should never happen' error has occured in section '" + section +
                                     "'. Please notify the developers"
                               : "Network layer error occured: '" + section + "'";
                if (handler.last_error_message() != expected) own.wrong = "'" + handler.last_error_message() + "' for " + section;
            }
            handler.clear_last_error();
            own.code_after_clear = handler.last_error_code();
            own.message_after_clear = handler.last_error_message();
        });
    }
    for (std::thread& t : running) t.join();
    testing::internal::GetCapturedStderr();
    for (int k = 0; k < threads; ++k) {
        const read_back& own = read[static_cast<std::size_t>(k)];
        // Each thread starts at code 0 although the main thread raised 6500 just before.
        EXPECT_EQ(own.code_before, 0) << "thread " << k;
        EXPECT_EQ(own.wrong, "") << "thread " << k;
        EXPECT_EQ(own.code_after_clear, 0) << "thread " << k;
        EXPECT_EQ(own.message_after_clear, "") << "thread " << k;
    }
    // The workers' reports and clears left the main thread's last error as it was.
    EXPECT_EQ(handler.last_error_code(), 6500);
    EXPECT_EQ(handler.last_error_message(), "Failed to enable unicode characters of keyboard events");
}

// Threads that start a run's log at once into an existing file: one
// separator, before every entry; and one kind of warning raised on all of
// them is counted over all of them, its lines written in the count's order.
TEST(ErrorHandlerThreads, SeparatorAndRepeatCountsAreSharedByAllThreads) {
    gx_test::scoped_work_dir dir;
    const std::string refused = "Warning 3100: Network layer error occured: 'GXNET: a TCP accept failed'";
    const std::vector<std::string> counted = {refused,
                                              refused,
                                              refused,
                                              refused,
                                              refused + " (5 times; from now on only counted)",
                                              refused + " (10 times)",
                                              refused + " (100 times)",
                                              refused + " (1000 times)"};
    constexpr int threads = 8;
    constexpr int runs = 20;
    // Twenty repeats give the threads more chances to interleave differently.
    for (int run = 0; run < runs; ++run) {
        // A file from an earlier run makes the handler write a separator; it is rewritten before
        // each run.
        gx_test::write_file("error.txt", "earlier run\n");
        GX_ERROR_HANDLER handler;
        std::latch start(threads);
        testing::internal::CaptureStderr();
        std::vector<std::thread> running;
        for (int k = 0; k < threads; ++k) {
            running.emplace_back([&] {
                start.arrive_and_wait();
                // 8 threads raising 125 warnings each make exactly 1000, so the last counted line
                // is the one at 1000.
                for (int i = 0; i < 1000 / threads; ++i) handler.raise_warning(3100, {"GXNET: a TCP accept failed"});
            });
        }
        for (std::thread& t : running) t.join();
        const std::string err = testing::internal::GetCapturedStderr();
        std::string expected_err;
        for (const std::string& line : counted) expected_err += line + "\n";
        ASSERT_EQ(err, expected_err) << "run " << run;
        const std::string log = gx_test::read_file("error.txt");
        std::vector<std::string> lines;
        for (std::size_t from = 0, at = log.find('\n'); at != std::string::npos; from = at + 1, at = log.find('\n', from)) {
            lines.push_back(log.substr(from, at - from));
        }
        // The earlier run's line, the separator, then the eight counted lines in count order.
        ASSERT_EQ(lines.size(), counted.size() + 2) << "run " << run << ":\n" << log;
        EXPECT_EQ(lines[0], "earlier run");
        EXPECT_EQ(lines[1], "------") << "run " << run;
        for (std::size_t i = 0; i < counted.size(); ++i) {
            const std::size_t stamp = stamp_length(lines[i + 2]);
            ASSERT_GT(stamp, 0u) << lines[i + 2];
            EXPECT_EQ(lines[i + 2].substr(stamp), counted[i]) << "run " << run;
        }
    }
}

TEST(ErrorHandler, SharedHandlerIsOneObject) {
    // error_handler() returns the same object on every call, and it starts out verbose.
    EXPECT_EQ(&error_handler(), &error_handler());
    EXPECT_TRUE(error_handler().is_verbose());
}

}  // namespace
