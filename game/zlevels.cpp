#include "game/zlevels.h"

#include "engine/graphics/gx_bitmap_factory.h"
#include "game/tl_scenes.h"

namespace {
// Where row r of the field begins for a tile of height h: 85 + r h (plus a
// level's own extra pixels).
int32_t row(const std::shared_ptr<GX_BITMAP>& tile, int32_t r, int32_t extra) { return r * tile->height() + extra; }

std::shared_ptr<GX_BITMAP> moving_stone_tile() {
    // Loaded by the stones themselves, apart from the walls' tile.
    std::shared_ptr<GX_BITMAP> tile = bitmap_factory().create_bitmap_from_image(ZLEVEL::wall_tile_file);
    tile->set_transparent_color(0, 0, 0);
    return tile;
}
}  // namespace

// --- level 1 ---

void ZLEVEL01::create_bonus() {
    const GX_ANIMATION animation("./pics/bonus1000.anim");
    bonus_.emplace();
    bonus_->push_back(std::make_shared<POINT_BONUS>(animation, 250, 150));
    bonus_->push_back(std::make_shared<POINT_BONUS>(animation, 500, 400));
}

void ZLEVEL01::create_aliens() {
    const GX_ANIMATION animation("./pics/alien.anim");
    aliens_.emplace();
    add_alien(animation, 250, 300, {0, 1}, TL_CONSTANTS::alien_down);
    add_alien(animation, 500, 500, {0, -1}, TL_CONSTANTS::alien_up);
    add_alien(animation, 750, 400, {0, 0}, TL_CONSTANTS::alien_standing);
}

void ZLEVEL01::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL02>()); }

// --- level 2 ---

void ZLEVEL02::create_interior_walls() {
    const std::shared_ptr<GX_BITMAP> tile = load_wall_tile();
    walls_interior_.emplace();
    add_interior_wall(tile, true, 200, 85, 4);
    add_interior_wall(tile, true, 200, row(tile, 5, 85), 2);
    add_interior_wall(tile, true, 400, 85, 2);
    add_interior_wall(tile, true, 400, row(tile, 3, 85), 4);
    add_interior_wall(tile, true, 600, 85, 4);
    add_interior_wall(tile, true, 600, row(tile, 5, 85), 2);
}

void ZLEVEL02::create_bonus() {
    const GX_ANIMATION animation("./pics/bonus1000.anim");
    bonus_.emplace();
    bonus_->push_back(std::make_shared<POINT_BONUS>(animation, 300, 200));
    bonus_->push_back(std::make_shared<POINT_BONUS>(animation, 800, 100));
}

void ZLEVEL02::create_aliens() {
    const GX_ANIMATION animation("./pics/alien.anim");
    aliens_.emplace();
    add_alien(animation, 300, 300, {0, -1}, TL_CONSTANTS::alien_up);
    add_alien(animation, 500, 500, {0, 1}, TL_CONSTANTS::alien_down);
}

void ZLEVEL02::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL03>()); }

// --- level 3 ---

void ZLEVEL03::create_moving_stones() {
    const std::shared_ptr<GX_BITMAP> tile = moving_stone_tile();
    stones_moving_.emplace();
    stones_moving_->push_back(std::make_shared<STONE_MOVING>(tile, 10000, 190, row(tile, 4, 86)));
    stones_moving_->push_back(std::make_shared<STONE_MOVING>(tile, 10000, 450, row(tile, 2, 86)));
    stones_moving_->push_back(std::make_shared<STONE_MOVING>(tile, 10000, 700, row(tile, 4, 86)));
}

void ZLEVEL03::create_interior_walls() {
    const std::shared_ptr<GX_BITMAP> tile = load_wall_tile();
    walls_interior_.emplace();
    add_interior_wall(tile, true, 200, 85, 4);
    add_interior_wall(tile, true, 200, row(tile, 5, 87), 2);
    add_interior_wall(tile, true, 450, 85, 2);
    add_interior_wall(tile, true, 450, row(tile, 3, 87), 4);
    add_interior_wall(tile, true, 700, 85, 4);
    add_interior_wall(tile, true, 700, row(tile, 5, 87), 2);
}

void ZLEVEL03::create_bonus() {
    const GX_ANIMATION animation("./pics/bonus1000.anim");
    bonus_.emplace();
    bonus_->push_back(std::make_shared<POINT_BONUS>(animation, 320, 500));
    bonus_->push_back(std::make_shared<POINT_BONUS>(animation, 550, 500));
}

void ZLEVEL03::create_aliens() {
    const GX_ANIMATION animation("./pics/alien.anim");
    aliens_.emplace();
    add_alien(animation, 320, 300, {0, -1}, TL_CONSTANTS::alien_up);
    add_alien(animation, 570, 500, {0, 1}, TL_CONSTANTS::alien_down);
}

void ZLEVEL03::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL04>()); }

// --- level 4 ---

void ZLEVEL04::create_moving_stones() {
    const std::shared_ptr<GX_BITMAP> tile = moving_stone_tile();
    stones_moving_.emplace();
    stones_moving_->push_back(std::make_shared<STONE_MOVING>(tile, 10000, 250, row(tile, 3, 85)));
    stones_moving_->push_back(std::make_shared<STONE_MOVING>(tile, 10000, 250, row(tile, 4, 85)));
}

void ZLEVEL04::create_interior_walls() {
    const std::shared_ptr<GX_BITMAP> tile = load_wall_tile();
    walls_interior_.emplace();
    add_interior_wall(tile, true, 250, 85, 1);
    add_interior_wall(tile, true, 250, row(tile, 6, 85), 1);
    add_interior_wall(tile, true, 500, 85, 1);
    add_interior_wall(tile, true, 500, row(tile, 3, 85), 1);
    add_interior_wall(tile, true, 500, row(tile, 6, 85), 1);
    add_interior_wall(tile, true, 700, 85, 1);
    add_interior_wall(tile, true, 700, row(tile, 3, 85), 1);
    add_interior_wall(tile, true, 700, row(tile, 5, 87), 1);
}

void ZLEVEL04::create_bonus() {
    // Each chest has an animation of its own: a paused sprite leaves its
    // frames where they are, so shared frames would be drawn at one place.
    bonus_.emplace();
    const GX_ANIMATION first("./pics/chest.anim");
    bonus_->push_back(std::make_shared<CHEST>(first, 390, 86));
    const GX_ANIMATION second("./pics/chest.anim");
    bonus_->push_back(std::make_shared<CHEST>(second, 380, 594));
}

void ZLEVEL04::create_aliens() {
    const GX_ANIMATION animation("./pics/alien.anim");
    aliens_.emplace();
    add_alien(animation, 400, 300, {0, 1}, TL_CONSTANTS::alien_down);
    add_alien(animation, 600, 300, {0, -1}, TL_CONSTANTS::alien_up);
}

void ZLEVEL04::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL05>()); }

// --- level 5 ---

void ZLEVEL05::create_moving_stones() {
    const std::shared_ptr<GX_BITMAP> tile = moving_stone_tile();
    stones_moving_.emplace();
    stones_moving_->push_back(std::make_shared<STONE_MOVING>(tile, 10000, 100, row(tile, 5, 85)));
}

void ZLEVEL05::create_bonus() {
    const GX_ANIMATION animation("./pics/bonus1000.anim");
    bonus_.emplace();
    bonus_->push_back(std::make_shared<POINT_BONUS>(animation, 220, 250));
    bonus_->push_back(std::make_shared<POINT_BONUS>(animation, 470, 500));
    bonus_->push_back(std::make_shared<POINT_BONUS>(animation, 550, 375));
}

void ZLEVEL05::create_aliens() {
    const GX_ANIMATION animation("./pics/alien.anim");
    aliens_.emplace();
    for (int32_t k = 0; k <= 7; ++k) add_alien(animation, 230 + 80 * k, 150 + 50 * k, {0, -1}, TL_CONSTANTS::alien_up);
}

void ZLEVEL05::go_to_next_level() { hand_over_to(std::make_unique<ZLEVEL06>()); }

// --- level 6 ---

void ZLEVEL06::create_interior_walls() {
    const std::shared_ptr<GX_BITMAP> tile = load_wall_tile();
    walls_interior_.emplace();
    add_interior_wall(tile, true, 250, 85, 2);
    add_interior_wall(tile, false, 250, row(tile, 2, 85), 2);
}

void ZLEVEL06::create_aliens() {
    const GX_ANIMATION animation("./pics/alien.anim");
    aliens_.emplace();
    alien_ = add_alien(animation, 800, 300, {0, 0}, TL_CONSTANTS::alien_standing);
}

void ZLEVEL06::move_aliens() {
    alien_->set_direction(gx_new_vector_2d(pressed_direction()));
    if (alien_->direction()->length() > 0.0) {
        alien_->move(frame_delay_);
        alien_->place_picture();
    }
}

void ZLEVEL06::go_to_next_level() {
    set_next_scene(make_start_scene());
    end_scene();
}
