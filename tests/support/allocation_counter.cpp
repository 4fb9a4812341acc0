#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GX_TEST_COUNT_ALLOCATIONS 0
#else
#define GX_TEST_COUNT_ALLOCATIONS 1
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GX_TEST_COUNT_FREES 0
#else
#define GX_TEST_COUNT_FREES 1
#endif

namespace {
std::atomic<long> allocations{0};
thread_local std::size_t counted_free_size = 0;  // 0: not counting
thread_local long frees = 0;
}

namespace gx_test {
bool counting_supported() { return GX_TEST_COUNT_ALLOCATIONS != 0; }
long heap_allocations() { return allocations.load(); }
bool free_counting_supported() { return GX_TEST_COUNT_FREES != 0; }
void count_frees_of_at_least(std::size_t bytes) {
    counted_free_size = bytes;
    frees = 0;
}
long counted_frees() { return frees; }
}  // namespace gx_test

#if GX_TEST_COUNT_FREES
// free itself is replaced (every library's free comes here), counting on
// the threads that asked for it and handing the block to the C library's.
#include <malloc.h>
extern "C" void __libc_free(void* p);
extern "C" void free(void* p) noexcept {
    if (p != nullptr && counted_free_size != 0 && malloc_usable_size(p) >= counted_free_size) ++frees;
    __libc_free(p);
}
#endif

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
