#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GX_TEST_COUNT_ALLOCATIONS 0
#else
#define GX_TEST_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> allocations{0};
}

namespace gx_test {
bool counting_supported() { return GX_TEST_COUNT_ALLOCATIONS != 0; }
long heap_allocations() { return allocations.load(); }
}  // namespace gx_test

#if GX_TEST_COUNT_ALLOCATIONS
// Every plain and nothrow form is replaced, so that whatever a library
// allocates with one form and frees with another stays on malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* counted_malloc(std::size_t size) {
    ++allocations;
    return std::malloc(size != 0 ? size : 1);
}
// Out of line, so that the compiler does not pair a visible new with free.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }
}  // namespace
void* operator new(std::size_t size) {
    if (void* p = counted_malloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted_malloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_malloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_malloc(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
#pragma GCC diagnostic pop
#endif
