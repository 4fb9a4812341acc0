// The example program runs in this process on the dummy video driver (the
// build renames its main): it draws its circle and ends, with status 0, on a
// click on its button.
#include <gtest/gtest.h>

#include <memory>

#include "tests/examples/hello_button_driver.h"

namespace {

TEST(HelloButtonExample, DrawsItsCircleAndAClickOnTheButtonEndsIt) {
    auto seen = std::make_shared<gx_test::hello_button_outcome>();
    gx_test::drive_hello_button(seen);

    EXPECT_EQ(hello_button_main(), 0);
    EXPECT_TRUE(seen->clicked);
    EXPECT_FALSE(seen->gave_up) << "the click did not end the scene";
    EXPECT_EQ(seen->circle, 0xC81E1Eu);
}

}  // namespace
