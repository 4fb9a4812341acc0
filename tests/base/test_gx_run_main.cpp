/*
 * Tests of gx_run_main, which runs a body and turns its outcome into a process status. Errors
 * raised through error_handler(), and any other thrown value, end the body. They print the message
 * and a pointer to error.txt on stderr and give status 1. A normal return gives 0.
 */
#include "engine/base/gx_run_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/base/gx_error_handler.h"
#include "tests/support/test_support.h"

namespace {

TEST(RunMain, AnErrorEndsTheProgramWithItsTextAndStatusOne) {
    gx_test::scoped_work_dir dir;
    bool went_on = false;
    testing::internal::CaptureStderr();
    const int status = gx_run_main([&] {
        // A warning prints its message and the body carries on; raise_error does not return, so
        // went_on stays false.
        error_handler().raise_warning(6500);  // a warning goes on
        error_handler().raise_error(9000, {300});
        went_on = true;
    });
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(went_on);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning 6500: Failed to enable unicode characters of keyboard events\n"
              "\nError 9000: Unknown event of type '300' occured in event loop\n"
              "\nError occurred, please consult error.txt for a trace.\n");
}

TEST(RunMain, AnyOtherExceptionIsReportedAsAnEngineErrorWithItsText) {
    const struct {
        const char* name;
        std::function<void()> body;
        std::string text;
    } cases[] = {
        {"logic error", [] { throw std::logic_error("delegate lost its widget"); }, "delegate lost its widget"},
        {"allocation failure", [] { throw std::bad_alloc(); }, std::bad_alloc().what()},
        {"not a std::exception", [] { throw 42; }, "exception of an unknown type"},
    };
    for (const auto& c : cases) {
        gx_test::scoped_work_dir dir;
        testing::internal::CaptureStderr();
        // Exceptions from outside the engine are reported as error 9003 carrying what(), or a
        // fixed text for values that are not std::exception, and the same line is also written to
        // error.txt.
        const int status = gx_run_main(c.body);
        const std::string line = "\nError 9003: A 'this should never happen' error has occured in section '" + c.text +
                                 "'. Please notify the developers";
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  line + "\n\nError occurred, please consult error.txt for a trace.\n")
            << c.name;
        EXPECT_NE(gx_test::read_file("error.txt").find(line + "\n"), std::string::npos) << c.name;
    }
}

TEST(RunMain, NormalEndGivesZero) {
    int runs = 0;
    EXPECT_EQ(gx_run_main([&] { ++runs; }), 0);
    EXPECT_EQ(runs, 1);
}

TEST(RunMainDeathTest, ProcessExitsNonZero) {
    gx_test::scoped_work_dir dir;
    // The death test runs in a child process, and std::exit turns the returned status 1 into the
    // child's exit code.
    EXPECT_EXIT(std::exit(gx_run_main([] { error_handler().raise_error(2082); })), testing::ExitedWithCode(1),
                "Error 2082: Failed to initialise screen\n\nError occurred, please consult error.txt for a trace.");
}

}  // namespace
