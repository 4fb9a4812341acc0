// Counts the test program's heap allocations, so that a test can check that a
// hot path makes none. Linking this in replaces the program's operator new;
// under AddressSanitizer nothing is replaced (the sanitizer's own allocator
// keeps checking new/delete pairs) and counting_supported() is false.
#pragma once

#include <cstddef>

namespace gx_test {

bool counting_supported();
long heap_allocations();

// Frees of the calling thread of heap blocks with at least `bytes` usable
// bytes, counted from this call on (0 stops counting); only where
// free_counting_supported() (not under the sanitizers, which keep free
// to themselves).
bool free_counting_supported();
void count_frees_of_at_least(std::size_t bytes);
long counted_frees();

}  // namespace gx_test

// Skips the current test where allocations cannot be counted.
#define GX_REQUIRE_ALLOCATION_COUNTING()                                              \
    do {                                                                              \
        if (!gx_test::counting_supported())                                           \
            GTEST_SKIP() << "allocations are not counted under AddressSanitizer";     \
    } while (false)
