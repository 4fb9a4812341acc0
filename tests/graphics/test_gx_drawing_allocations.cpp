// Drawing at zoom 1 reuses the shared scratch objects: drawing a bitmap, a
// container of bitmaps and a blit allocate nothing. Counted through the
// program's operator new.
#include <gtest/gtest.h>

#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_drawable_container.h"
#include "graphics_test_support.h"
#include "tests/support/allocation_counter.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;

class DrawingAllocations : public graphics_test {};

TEST_F(DrawingAllocations, DrawingAtZoomOneAllocatesNothing) {
    const auto target = bitmap_factory().create_empty_bitmap(200, 200);
    const auto sprite = bitmap_factory().create_empty_bitmap(85, 85);
    sprite->set_transparent_color(255, 0, 255);
    sprite->set_x_y(30, 40);
    GX_SURFACE plain(new_rgb(10, 10));

    GX_REQUIRE_ALLOCATION_COUNTING();
    const long before = gx_test::heap_allocations();
    for (int i = 0; i < 100; ++i) {
        target->draw_object(*sprite);
        target->blit_surface(plain, i, i);
        target->blit_surface_part(plain, 1, 1, 5, 5, i, 0);
        target->draw_box(0, 0, 5, 5, GX_COLOR::make_black());
    }
    EXPECT_EQ(gx_test::heap_allocations() - before, 0);
}

}  // namespace
