// gx_tile_pattern.cpp: drawing rows and columns of tiles.
#include "engine/graphics/gx_tile_pattern.h"

#include <algorithm>
#include <cmath>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"
#include "engine/graphics/gx_surface.h"

GX_TILE_PATTERN::GX_TILE_PATTERN(std::shared_ptr<GX_DRAWABLE> img, int32_t times)
    : img_(std::move(img)), times_(times) {
    // A pattern without a tile has nothing to measure or draw.
    if (!img_) error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_TILE_PATTERN.make"});
    set_visibility(true);
}

namespace {

// An index bound as a count between -1 and times + 1 (NaN counts as `none`).
int64_t index_bound(double v, int64_t times, int64_t none) {
    if (std::isnan(v)) return none;
    return static_cast<int64_t>(std::floor(std::clamp(v, -1.0, static_cast<double>(times) + 1.0)));
}

}  // namespace

std::pair<int32_t, int32_t> GX_TILE_PATTERN::tiles_meeting_clip(GX_SURFACE& surface) const {
    const int64_t n = times_;
    const GX_VECTOR_2D s = step();
    // A tile drawn at a fixed size is placed by its centre after an unzoom,
    // and tiles that do not move apart all meet the clip or all miss it:
    // draw_object decides for each of them.
    if (img_->is_size_fixed() || (s.x() != 0.0) == (s.y() != 0.0)) return {0, times_};
    const bool across = s.x() != 0.0;
    const double step_length = across ? s.x() : s.y();
    const double near = across ? img_->x() : img_->y();
    const double far = near + (across ? img_->width() : img_->height());
    const std::shared_ptr<GX_RECTANGLE> clip = surface.clipping_rectangle();
    const double clip_min = across ? clip->min_x() : clip->min_y();
    const double clip_max = across ? clip->max_x() : clip->max_y();
    // Tile i lies at near + i * step_length to far + i * step_length and meets
    // the clip when it ends at or after clip_min and starts at or before
    // clip_max; one tile more on each side absorbs the rounding.
    const double a = (clip_min - far) / step_length;
    const double b = (clip_max - near) / step_length;
    const int64_t first = std::max<int64_t>(0, index_bound(std::min(a, b), n, 0) - 1);
    const int64_t end = std::min<int64_t>(n, index_bound(std::max(a, b), n, n) + 2);
    if (first >= end) return {0, 0};
    return {static_cast<int32_t>(first), static_cast<int32_t>(end)};
}

void GX_TILE_PATTERN::draw(GX_SURFACE& surface) {
    if (!is_visible()) return;
    const GX_VECTOR_2D offset(static_cast<double>(x_) - img_->x(), static_cast<double>(y_) - img_->y());
    surface.translate_by(offset);
    // The shift actually applied, undone exactly at the end.
    GX_VECTOR_2D total = offset;
    // Tiles outside the clipping rectangle would be skipped by draw_object
    // one at a time (minutes for a count near 2^31): the pattern moves to the
    // first tile that may meet it and stops after the last.
    const auto [first, end] = times_ > 0 ? tiles_meeting_clip(surface) : std::pair<int32_t, int32_t>{0, 0};
    if (first > 0) {
        const GX_VECTOR_2D s = step();
        const GX_VECTOR_2D skipped(s.x() * first, s.y() * first);
        surface.translate_by(skipped);
        total.add(skipped);
    }
    for (int32_t i = first; i < end; ++i) {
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
