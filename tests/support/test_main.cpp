// Entry point of every test program: SDL runs headless on its dummy drivers
// unless the caller chose otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The standard fonts lie below $GX/resource/font (ctest's list of
    // environment settings reaches the tests only up to its first entry).
    setenv("GX", GX_TEST_BINARY_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
