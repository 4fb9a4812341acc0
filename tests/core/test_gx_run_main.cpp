/*
 * gx_run_main runs the given function and returns an exit status: 0 when the function returns, 1
 * when it raises an error. A warning is printed to stderr and the function carries on. An error
 * stops the function at once and prints its text and a pointer to error.txt, which scoped_work_dir
 * keeps in a directory of its own.
 */
#include "engine/core/gx_run_main.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/gx_error_handler.h"
#include "tests/support/test_support.h"

namespace {

TEST(RunMain, AnErrorEndsTheProgramWithItsTextAndStatusOne) {
    gx_test::scoped_work_dir dir;
    bool went_on = false;
    testing::internal::CaptureStderr();
    const int status = gx_run_main([&] {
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

TEST(RunMain, NormalEndGivesZero) {
    int runs = 0;
    EXPECT_EQ(gx_run_main([&] { ++runs; }), 0);
    EXPECT_EQ(runs, 1);
}

TEST(RunMainDeathTest, ProcessExitsNonZero) {
    gx_test::scoped_work_dir dir;
    // The death test shows that the status survives as the process's own exit code.
    EXPECT_EXIT(std::exit(gx_run_main([] { error_handler().raise_error(2082); })), testing::ExitedWithCode(1),
                "Error 2082: Failed to initialise screen\n\nError occurred, please consult error.txt for a trace.");
}

}  // namespace
