// Counts the test program's heap allocations, so that a test can check that a
// hot path makes none. Linking this in replaces the program's operator new;
// under AddressSanitizer nothing is replaced (the sanitizer's own allocator
// keeps checking new/delete pairs) and counting_supported() is false.
#pragma once

namespace gx_test {

bool counting_supported();
long heap_allocations();

}  // namespace gx_test

// Skips the current test where allocations cannot be counted.
#define GX_REQUIRE_ALLOCATION_COUNTING()                                              \
    do {                                                                              \
        if (!gx_test::counting_supported())                                           \
            GTEST_SKIP() << "allocations are not counted under AddressSanitizer";     \
    } while (false)
