// gx_tile_pattern.cpp: drawing rows and columns of tiles.
#include "engine/graphics/gx_tile_pattern.h"

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"
#include "engine/graphics/gx_surface.h"

GX_TILE_PATTERN::GX_TILE_PATTERN(std::shared_ptr<GX_DRAWABLE> img, int32_t times)
    : img_(std::move(img)), times_(times) {
    // A pattern without a tile has nothing to measure or draw.
    if (!img_) error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_TILE_PATTERN.make"});
    set_visibility(true);
}

void GX_TILE_PATTERN::draw(GX_SURFACE& surface) {
    if (!is_visible()) return;
    const GX_VECTOR_2D offset(static_cast<double>(x_) - img_->x(), static_cast<double>(y_) - img_->y());
    surface.translate_by(offset);
    // The shift actually applied, undone exactly at the end.
    GX_VECTOR_2D total = offset;
    for (int32_t i = 0; i < times_; ++i) {
        surface.draw_object(*img_);
        const GX_VECTOR_2D s = step();
        surface.translate_by(s);
        total.add(s);
    }
    surface.translate_by(total.opposite());
}

// In doubles, saturating: a huge count must not overflow an int.
int32_t GX_TILE_PATTERN_HORIZONTAL::width() const {
    return gx_to_int32(static_cast<double>(img_->width()) * times_);
}

int32_t GX_TILE_PATTERN_VERTICAL::height() const {
    return gx_to_int32(static_cast<double>(img_->height()) * times_);
}
