/*
 * Turns the six levels' constant layout tables into game objects. Walls and moving stones are
 * placed on a tile grid below the field's top, point bonuses and chests at plain pixels, and
 * aliens with their patrols. Each set-up routine returns early on an empty span and otherwise
 * emplaces its list before appending, so a list a level does not use stays none rather than empty.
 * Each level class picks its table in its constructor and its successor in go_to_next_level. Level
 * 6 also keeps its one alien to steer it with the arrows, and ends the chain at the start scene.
 */
#include "game/zlevels.h"

#include <array>

#include "game/tl_scenes.h"

namespace {

constexpr const char* point_bonus_animation_file = "./pics/bonus1000.anim";
constexpr const char* chest_animation_file = "./pics/chest.anim";
constexpr const char* alien_animation_file = "./pics/alien.anim";

// Short aliases keep every table entry on one line.
constexpr TL_WALL_SHAPE column = TL_WALL_SHAPE::column;
constexpr TL_WALL_SHAPE row = TL_WALL_SHAPE::row;
constexpr int32_t up = TL_CONSTANTS::alien_up;
constexpr int32_t down = TL_CONSTANTS::alien_down;
constexpr int32_t standing = TL_CONSTANTS::alien_standing;

// --- level 1 ---

constexpr TL_ITEM_PLACE level01_bonuses[] = {{250, 150}, {500, 400}};
// Level 1 passes empty braces for walls, stones and chests; these become empty spans, so those
// three lists stay none.
constexpr TL_ALIEN_PLACE level01_aliens[] = {{250, 300, down}, {500, 500, up}, {750, 400, standing}};
constexpr TL_LEVEL_LAYOUT level01 = {"./pics/floor1.jpg", {}, {}, level01_bonuses, {}, level01_aliens};

// --- level 2: three pairs of columns with a gap ---

constexpr TL_WALL_PLACE level02_walls[] = {
    {column, 200, {0, 0}, 4}, {column, 200, {5, 0}, 2},  //
    {column, 400, {0, 0}, 2}, {column, 400, {3, 0}, 4},  //
    {column, 600, {0, 0}, 4}, {column, 600, {5, 0}, 2},
};
constexpr TL_ITEM_PLACE level02_bonuses[] = {{300, 200}, {800, 100}};
constexpr TL_ALIEN_PLACE level02_aliens[] = {{300, 300, up}, {500, 500, down}};
constexpr TL_LEVEL_LAYOUT level02 = {"./pics/floor2.jpg", level02_walls, {}, level02_bonuses, {}, level02_aliens};

// --- level 3: level 2's columns, the lower ones 2 pixels down, a stone in each gap ---

constexpr TL_WALL_PLACE level03_walls[] = {
    {column, 200, {0, 0}, 4}, {column, 200, {5, 2}, 2},  //
    {column, 450, {0, 0}, 2}, {column, 450, {3, 2}, 4},  //
    {column, 700, {0, 0}, 4}, {column, 700, {5, 2}, 2},
};
// The stones sit in the gaps between the column pairs, one tile row above each lower column; with
// an 85-pixel tile, {4, 1} gives y = 85 + 4 * 85 + 1 = 426.
constexpr TL_STONE_PLACE level03_stones[] = {{190, {4, 1}}, {450, {2, 1}}, {700, {4, 1}}};
constexpr TL_ITEM_PLACE level03_bonuses[] = {{320, 500}, {550, 500}};
constexpr TL_ALIEN_PLACE level03_aliens[] = {{320, 300, up}, {570, 500, down}};
constexpr TL_LEVEL_LAYOUT level03 = {"./pics/floor1.jpg", level03_walls, level03_stones, level03_bonuses, {},
                                     level03_aliens};

// --- level 4: single tiles, two stones, two chests ---

constexpr TL_WALL_PLACE level04_walls[] = {
    {column, 250, {0, 0}, 1}, {column, 250, {6, 0}, 1},                             //
    {column, 500, {0, 0}, 1}, {column, 500, {3, 0}, 1}, {column, 500, {6, 0}, 1},  //
    {column, 700, {0, 0}, 1}, {column, 700, {3, 0}, 1}, {column, 700, {5, 2}, 1},
};
constexpr TL_STONE_PLACE level04_stones[] = {{250, {3, 0}}, {250, {4, 0}}};
// Chests use plain pixel positions, not the tile grid.
constexpr TL_ITEM_PLACE level04_chests[] = {{390, 86}, {380, 594}};
constexpr TL_ALIEN_PLACE level04_aliens[] = {{400, 300, down}, {600, 300, up}};
constexpr TL_LEVEL_LAYOUT level04 = {"./pics/floor1.jpg", level04_walls, level04_stones, {}, level04_chests,
                                     level04_aliens};

// --- level 5: no walls, eight aliens on a diagonal ---

constexpr std::array<TL_ALIEN_PLACE, 8> diagonal_of_aliens() {
    std::array<TL_ALIEN_PLACE, 8> aliens{};
    // Each step moves 80 pixels right and 50 down: k = 0 gives (230, 150) and k = 7 gives (790,
    // 500), all starting upwards.
    for (int32_t k = 0; k < 8; ++k) aliens[static_cast<std::size_t>(k)] = {230 + 80 * k, 150 + 50 * k, up};
    return aliens;
}

constexpr TL_STONE_PLACE level05_stones[] = {{100, {5, 0}}};
constexpr TL_ITEM_PLACE level05_bonuses[] = {{220, 250}, {470, 500}, {550, 375}};
constexpr std::array<TL_ALIEN_PLACE, 8> level05_aliens = diagonal_of_aliens();
constexpr TL_LEVEL_LAYOUT level05 = {"./pics/floor1.jpg", {}, level05_stones, level05_bonuses, {}, level05_aliens};

// --- level 6: a corner of wall and the alien the player steers ---

constexpr TL_WALL_PLACE level06_walls[] = {{column, 250, {0, 0}, 2}, {row, 250, {2, 0}, 2}};
// The one alien starts standing; level 6 moves it itself in move_aliens, so the patrol value does
// not drive it.
constexpr TL_ALIEN_PLACE level06_aliens[] = {{800, 300, standing}};
constexpr TL_LEVEL_LAYOUT level06 = {"./pics/floor1.jpg", level06_walls, {}, {}, {}, level06_aliens};

int32_t field_y(const TL_FIELD_Y& y, const GX_BITMAP& tile) {
    // The row counts in heights of the given tile, so the grid follows the picture: with an
    // 85-pixel tile, {5, 2} gives 85 + 5 * 85 + 2 = 512.
    return ZLEVEL::field_top + y.row * tile.height() + y.offset;
}

}  // namespace

// --- the set-up routines ---

void TL_LAYOUT_LEVEL::create_moving_stones() {
    // Returning before emplace leaves stones_moving_ as none for levels without stones.
    if (layout_.stones.empty()) return;
    // The stones load the tile by themselves, apart from the walls'.
    const std::shared_ptr<GX_BITMAP> tile = load_wall_tile();
    stones_moving_.emplace();
    for (const TL_STONE_PLACE& stone : layout_.stones) {
        // Each stone gets the one tile loaded above, a single frame lasting stone_frame_duration,
        // and a y measured with that same tile's height.
        stones_moving_->push_back(
            std::make_shared<STONE_MOVING>(tile, stone_frame_duration, stone.x, field_y(stone.y, *tile)));
    }
}

void TL_LAYOUT_LEVEL::create_interior_walls() {
    if (layout_.walls.empty()) return;
    const std::shared_ptr<GX_BITMAP> tile = load_wall_tile();
    walls_interior_.emplace();
    for (const TL_WALL_PLACE& wall : layout_.walls) {
        // A column shape is passed as vertical; a row as horizontal; tiles is the count of tiles
        // appended from (x, y).
        add_interior_wall(tile, wall.shape == TL_WALL_SHAPE::column, wall.x, field_y(wall.y, *tile), wall.tiles);
    }
}

void TL_LAYOUT_LEVEL::create_bonus() {
    // The list is created whenever either kind is present, so level 4, with chests only, still has
    // a bonus list.
    if (layout_.point_bonuses.empty() && layout_.chests.empty()) return;
    bonus_.emplace();
    if (!layout_.point_bonuses.empty()) {
        // All point bonuses share one animation, loaded once, each bonus placed at its own
        // position.
        const GX_ANIMATION animation(point_bonus_animation_file);
        for (const TL_ITEM_PLACE& item : layout_.point_bonuses) {
            bonus_->push_back(std::make_shared<POINT_BONUS>(animation, item.x, item.y));
        }
    }
    // Each chest has an animation of its own: a paused sprite leaves its
    // frames where they are, so shared frames would be drawn at one place.
    for (const TL_ITEM_PLACE& item : layout_.chests) {
        const GX_ANIMATION animation(chest_animation_file);
        bonus_->push_back(std::make_shared<CHEST>(animation, item.x, item.y));
    }
}

void TL_LAYOUT_LEVEL::create_aliens() {
    // An empty table returns without loading the alien animation.
    if (layout_.aliens.empty()) return;
    const GX_ANIMATION animation(alien_animation_file);
    for (const TL_ALIEN_PLACE& alien : layout_.aliens) {
        add_alien(animation, alien.x, alien.y, alien.patrol);
    }
}

// --- the levels ---

ZLEVEL01::ZLEVEL01() : TL_LAYOUT_LEVEL(level01) { lives_ = 4; }
// Level 1 alone sets the starting lives (4) in its constructor; each successor built here gets
// score and lives through hand_over_to, after the level bonus is added to the score.
void ZLEVEL01::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL02>()); }

ZLEVEL02::ZLEVEL02() : TL_LAYOUT_LEVEL(level02) {}
void ZLEVEL02::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL03>()); }

ZLEVEL03::ZLEVEL03() : TL_LAYOUT_LEVEL(level03) {}
void ZLEVEL03::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL04>()); }

ZLEVEL04::ZLEVEL04() : TL_LAYOUT_LEVEL(level04) {}
void ZLEVEL04::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL05>()); }

ZLEVEL05::ZLEVEL05() : TL_LAYOUT_LEVEL(level05) {}
void ZLEVEL05::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL06>()); }

ZLEVEL06::ZLEVEL06() : TL_LAYOUT_LEVEL(level06) {}

void ZLEVEL06::create_aliens() {
    TL_LAYOUT_LEVEL::create_aliens();
    // Level 6's table has exactly one alien, so front() is the alien just appended by add_alien;
    // keeping it here lets move_aliens steer it after it leaves the list.
    alien_ = aliens_->front();
}

void ZLEVEL06::move_aliens() {
    // The held arrows are added up, so up plus right gives a diagonal, while nothing held or
    // opposite arrows cancel to a zero vector.
    alien_->set_direction(gx_new_vector_2d(pressed_direction()));
    // A zero direction skips both the move and the picture update, so the alien stays where it is.
    if (alien_->direction()->length() > 0.0) {
        alien_->move(frame_delay_);
        alien_->place_picture();
    }
}

// As the last level it skips hand_over_to, so no level bonus is added and score and lives are not
// passed on.
void ZLEVEL06::go_to_next_level() {
    set_next_scene(make_start_scene());
    end_scene();
}
