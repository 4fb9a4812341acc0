// gx_surface_scratch.cpp: the single scratch instances of drawing.
#include "engine/graphics/gx_surface_scratch.h"

#include <memory>

namespace gx_scratch {

GX_BLITTING_RECTANGLE& clip_rectangle() {
    static GX_BLITTING_RECTANGLE r;
    return r;
}

GX_BLITTING_RECTANGLE& blit_rectangle() {
    static GX_BLITTING_RECTANGLE r;
    return r;
}

GX_BLITTING_RECTANGLE& part_destination_rectangle() {
    static GX_BLITTING_RECTANGLE r;
    return r;
}

GX_RECTANGLE& part_source_rectangle() {
    static GX_RECTANGLE r;
    return r;
}

GX_RECTANGLE& part_target_rectangle() {
    static GX_RECTANGLE r;
    return r;
}

GX_INTEGER_ARRAY& wide_line_x() {
    static GX_INTEGER_ARRAY a(4);
    return a;
}

GX_INTEGER_ARRAY& wide_line_y() {
    static GX_INTEGER_ARRAY a(4);
    return a;
}

namespace {

// The array sits behind a pointer so that ensure_polygon_capacity and grow_polygon_arrays can swap
// in a larger one; polygon_x_coordinates reads the pointer afresh on each call.
std::unique_ptr<GX_INTEGER_ARRAY>& polygon_x_cell() {
    static std::unique_ptr<GX_INTEGER_ARRAY> cell = std::make_unique<GX_INTEGER_ARRAY>(256);
    return cell;
}

std::unique_ptr<GX_INTEGER_ARRAY>& polygon_y_cell() {
    static std::unique_ptr<GX_INTEGER_ARRAY> cell = std::make_unique<GX_INTEGER_ARRAY>(256);
    return cell;
}

}  // namespace

GX_INTEGER_ARRAY& polygon_x_coordinates() { return *polygon_x_cell(); }
GX_INTEGER_ARRAY& polygon_y_coordinates() { return *polygon_y_cell(); }

void ensure_polygon_capacity(int32_t n) {
    // Doubled in 64 bits so that the comparison cannot overflow for a large n.
    const int64_t needed = 2 * static_cast<int64_t>(n);
    if (polygon_x_cell()->count() < needed) {
        // The old contents are dropped, not copied. For example, n = 100 needs 200 entries and 256
        // suffice, so nothing changes; n = 200 needs 400, so each array becomes 800 entries.
        polygon_x_cell() = std::make_unique<GX_INTEGER_ARRAY>(4 * n);
    }
    if (polygon_y_cell()->count() < needed) {
        polygon_y_cell() = std::make_unique<GX_INTEGER_ARRAY>(4 * n);
    }
}

void grow_polygon_arrays() {
    for (std::unique_ptr<GX_INTEGER_ARRAY>* cell : {&polygon_x_cell(), &polygon_y_cell()}) {
        const int32_t count = (*cell)->count();
        // An empty array restarts at 256 entries. Otherwise the size doubles, for example 256 to
        // 512, with entries 0 to 255 copied over.
        auto bigger = std::make_unique<GX_INTEGER_ARRAY>(count > 0 ? 2 * count : 256);
        for (int32_t i = 0; i < count; ++i) {
            bigger->put((*cell)->item(i), i);
        }
        *cell = std::move(bigger);
    }
}

}  // namespace gx_scratch
