// gx_tile_pattern.h: GX_TILE_PATTERN, a drawable that repeats one drawable
// (the tile) a number of times, to the right (GX_TILE_PATTERN_HORIZONTAL) or
// downwards (GX_TILE_PATTERN_VERTICAL). The level walls are made of them.
//
// The tile is held, not copied, and keeps its own position: the pattern
// shifts the surface's drawing origin so that the tile, drawn where it is,
// lands on the pattern's tiles. Only the pattern's x and y decide where the
// tiles appear. A tile pattern makes no mouse channels.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/graphics/gx_drawable.h"
#include "engine/base/gx_vector_2d.h"

class GX_TILE_PATTERN : public GX_DRAWABLE {
public:
    const std::shared_ptr<GX_DRAWABLE>& img() const { return img_; }
    int32_t times() const { return times_; }

    // The tile drawn `times` times from the pattern's position on; only the
    // tiles that may meet the surface's clipping rectangle are visited.
    void draw(GX_SURFACE& surface) override;

protected:
    // make: the tile must exist (error should_never_happen otherwise).
    GX_TILE_PATTERN(std::shared_ptr<GX_DRAWABLE> img, int32_t times);
    // How far the next tile lies from the one before, read for every tile.
    virtual GX_VECTOR_2D step() const = 0;
    // The indices [first, end) of the tiles that may meet the clip.
    std::pair<int32_t, int32_t> tiles_meeting_clip(GX_SURFACE& surface) const;

    std::shared_ptr<GX_DRAWABLE> img_;
    int32_t times_ = 0;
};

class GX_TILE_PATTERN_HORIZONTAL : public GX_TILE_PATTERN {
public:
    GX_TILE_PATTERN_HORIZONTAL(std::shared_ptr<GX_DRAWABLE> img, int32_t times)
        : GX_TILE_PATTERN(std::move(img), times) {}
    // The tile's width times `times` (negative for a negative count).
    int32_t width() const override;
    int32_t height() const override { return img_->height(); }

protected:
    GX_VECTOR_2D step() const override { return GX_VECTOR_2D(img_->width(), 0.0); }
};

class GX_TILE_PATTERN_VERTICAL : public GX_TILE_PATTERN {
public:
    GX_TILE_PATTERN_VERTICAL(std::shared_ptr<GX_DRAWABLE> img, int32_t times)
        : GX_TILE_PATTERN(std::move(img), times) {}
    int32_t width() const override { return img_->width(); }
    // The tile's height times `times` (negative for a negative count).
    int32_t height() const override;

protected:
    GX_VECTOR_2D step() const override { return GX_VECTOR_2D(0.0, img_->height()); }
};
