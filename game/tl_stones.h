// tl_stones.h: the stones of a level: the walls (STONE_BORDER_HORIZONTAL and
// STONE_BORDER_VERTICAL, rows and columns of one tile), the pushable
// STONE_MOVING and the STONE_FIXED kind.
//
// A wall shows a tile pattern; it holds its tile (shared with the other walls)
// and never reacts to anything. It is made at the origin and placed with
// place_at. A moving stone keeps, for the current frame only, who pushes it
// (a non-owning pointer to an object of the same level).
#pragma once

#include <memory>

#include "engine/graphics/gx_tile_pattern.h"
#include "game/tl_object.h"

class STONE_BORDER : public TL_OBJECT {
public:
    void handle_collision(TL_OBJECT&, const GX_COLLISION&, int32_t) override {}
    // Sets the drawing position to (x, y) and moves the box by (x, y).
    void place_at(int32_t x, int32_t y);

protected:
    STONE_BORDER() = default;
};

class STONE_BORDER_HORIZONTAL : public STONE_BORDER, public GX_TILE_PATTERN_HORIZONTAL {
public:
    using TL_OBJECT::center;

    // `count` tiles to the right from the origin.
    STONE_BORDER_HORIZONTAL(std::shared_ptr<GX_DRAWABLE> tile, int32_t count);

    int32_t kind() const override { return TL_CONSTANTS::stone_border_horizontal_kind; }
    GX_DRAWABLE& picture() override { return *this; }
    void draw(GX_SURFACE& surface) override { GX_TILE_PATTERN::draw(surface); }
};

class STONE_BORDER_VERTICAL : public STONE_BORDER, public GX_TILE_PATTERN_VERTICAL {
public:
    using TL_OBJECT::center;

    // `count` tiles downwards from the origin.
    STONE_BORDER_VERTICAL(std::shared_ptr<GX_DRAWABLE> tile, int32_t count);

    int32_t kind() const override { return TL_CONSTANTS::stone_border_vertical_kind; }
    GX_DRAWABLE& picture() override { return *this; }
    void draw(GX_SURFACE& surface) override { GX_TILE_PATTERN::draw(surface); }
};

class STONE_MOVING : public TL_SPRITE_OBJECT {
public:
    // A one-frame sprite of the drawable at (x, y); the box is the picture.
    STONE_MOVING(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y);

    int32_t kind() const override { return TL_CONSTANTS::stone_moving_kind; }
    void handle_collision(TL_OBJECT& other, const GX_COLLISION& collision, int32_t d) override;
    // One step at 155 pixels per second; nothing for a zero direction (a
    // standing dragon whose box still touches the stone pushes nowhere).
    void move(double d) { move_along(*direction_, TL_CONSTANTS::stone_moving_speed, d); }

    const std::shared_ptr<GX_VECTOR_2D>& direction() const { return direction_; }
    // None is error should_never_happen (every move reads the direction).
    void set_direction(std::shared_ptr<GX_VECTOR_2D> v);
    TL_OBJECT* pushed_by() const { return pushed_by_; }
    void set_pushed_by(TL_OBJECT* object) { pushed_by_ = object; }
    bool pushed() const { return pushed_; }
    void set_pushed(bool flag) { pushed_ = flag; }

private:
    std::shared_ptr<GX_VECTOR_2D> direction_;
    TL_OBJECT* pushed_by_ = nullptr;
    bool pushed_ = false;
};

class STONE_FIXED : public TL_SPRITE_OBJECT {
public:
    STONE_FIXED(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y);

    int32_t kind() const override { return TL_CONSTANTS::stone_fixed_kind; }
    void handle_collision(TL_OBJECT&, const GX_COLLISION&, int32_t) override {}
};
