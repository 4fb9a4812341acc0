// Drawing at zoom 1 reuses the shared scratch objects: drawing a bitmap, a
// container of bitmaps and a blit allocate nothing. Counted through the
// program's operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_drawable_container.h"
#include "graphics_test_support.h"

namespace {
std::atomic<long> allocations{0};
}

// Every plain and nothrow form is replaced, so that whatever a library
// allocates with one form and frees with another stays on malloc and free.
// GCC's new/delete pairing check cannot see through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* counted_malloc(std::size_t size) {
    ++allocations;
    return std::malloc(size != 0 ? size : 1);
}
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace gx_graphics_test;

class DrawingAllocations : public graphics_test {};

TEST_F(DrawingAllocations, DrawingAtZoomOneAllocatesNothing) {
    const auto target = bitmap_factory().create_empty_bitmap(200, 200);
    const auto sprite = bitmap_factory().create_empty_bitmap(85, 85);
    sprite->set_transparent_color(255, 0, 255);
    sprite->set_x_y(30, 40);
    GX_SURFACE plain(new_rgb(10, 10));

    const long before = allocations.load();
    for (int i = 0; i < 100; ++i) {
        target->draw_object(*sprite);
        target->blit_surface(plain, i, i);
        target->blit_surface_part(plain, 1, 1, 5, 5, i, 0);
        target->draw_box(0, 0, 5, 5, GX_COLOR::make_black());
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
