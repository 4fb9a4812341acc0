// zlevels.h: the six levels ZLEVEL01 to ZLEVEL06, each a ZLEVEL with its
// floor, inner walls, stones, bonuses or chests and aliens. Levels 1 to 5
// hand over to the next with score and lives; level 6 returns to the start
// menu. Level 6's one alien is steered by the arrows together with the dragon.
//
// A level's layout is data: a TL_LEVEL_LAYOUT table in zlevels.cpp, which
// the set-up routines of TL_LAYOUT_LEVEL read. A level class names its table
// and its successor, and level 6 its steering.
#pragma once

#include <cstdint>
#include <span>

#include "game/zlevel.h"

// --- the tables ---

// A y of the field's tile grid: the field's top edge, `row` tile heights
// below it, plus `offset` pixels. Tiles are the wall picture's height, so the
// grid follows the picture.
struct TL_FIELD_Y {
    int32_t row;
    int32_t offset;
};

enum class TL_WALL_SHAPE { column, row };

// `tiles` wall tiles downwards (column) or to the right (row) from (x, y).
struct TL_WALL_PLACE {
    TL_WALL_SHAPE shape;
    int32_t x;
    TL_FIELD_Y y;
    int32_t tiles;
};

struct TL_STONE_PLACE {
    int32_t x;
    TL_FIELD_Y y;
};

// A bonus or chest, at a plain pixel position.
struct TL_ITEM_PLACE {
    int32_t x;
    int32_t y;
};

// An alien and its patrol: TL_CONSTANTS::alien_up, alien_down or
// alien_standing; the direction follows from it.
struct TL_ALIEN_PLACE {
    int32_t x;
    int32_t y;
    int32_t patrol;
};

// One level's layout. An empty span is a list the level does not fill (it
// stays none). Every level has the standard dragon and exit door.
struct TL_LEVEL_LAYOUT {
    const char* floor_file;
    std::span<const TL_WALL_PLACE> walls;
    std::span<const TL_STONE_PLACE> stones;
    std::span<const TL_ITEM_PLACE> point_bonuses;
    std::span<const TL_ITEM_PLACE> chests;
    std::span<const TL_ALIEN_PLACE> aliens;
};

// --- the levels ---

// The per-level set-up routines, reading the level's table; aliens patrol.
class TL_LAYOUT_LEVEL : public ZLEVEL {
protected:
    // The table outlives every level (a static of zlevels.cpp).
    explicit TL_LAYOUT_LEVEL(const TL_LEVEL_LAYOUT& layout) : layout_(layout) {}

    void create_moving_stones() override;
    void create_dragon() override { create_standard_dragon(); }
    void create_exit() override { create_standard_exit(); }
    std::shared_ptr<GX_BITMAP> create_background() override { return load_picture(layout_.floor_file); }
    void create_interior_walls() override;
    void create_bonus() override;
    void create_aliens() override;
    void move_aliens() override { patrol_aliens(); }

private:
    const TL_LEVEL_LAYOUT& layout_;
};

class ZLEVEL01 : public TL_LAYOUT_LEVEL {
public:
    ZLEVEL01();

protected:
    void go_to_next_level() override;
};

class ZLEVEL02 : public TL_LAYOUT_LEVEL {
public:
    ZLEVEL02();

protected:
    void go_to_next_level() override;
};

class ZLEVEL03 : public TL_LAYOUT_LEVEL {
public:
    ZLEVEL03();

protected:
    void go_to_next_level() override;
};

class ZLEVEL04 : public TL_LAYOUT_LEVEL {
public:
    ZLEVEL04();

protected:
    void go_to_next_level() override;
};

class ZLEVEL05 : public TL_LAYOUT_LEVEL {
public:
    ZLEVEL05();

protected:
    void go_to_next_level() override;
};

class ZLEVEL06 : public TL_LAYOUT_LEVEL {
public:
    ZLEVEL06();

    // The steered alien (also the one member of aliens()); it stays alive and
    // steered after it has been killed and left the list.
    const std::shared_ptr<ALIEN>& alien() const { return alien_; }

protected:
    void create_aliens() override;
    void move_aliens() override;
    void go_to_next_level() override;

private:
    std::shared_ptr<ALIEN> alien_;
};
