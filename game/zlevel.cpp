/*
 * ZLEVEL is the scene base that every level builds on. initialize_scene calls the create_ hooks,
 * then registers every object in two collision detectors: one for the dragon and the aliens, one
 * with a group of its own for each moving stone. Each frame measures the delay and clears the push
 * marks. It then moves the aliens and the dragon, routes the collisions, settles lives, bonuses
 * and killed aliens, and checks the exit. Key events fill pressed_keys_ and handle pause, extra
 * lives, skipping a level and Escape. redraw paints everything in layers. The helpers at the end
 * build the dragon, the door, walls and aliens for subclasses, and hand score and lives on to the
 * next level.
 */
#include "game/zlevel.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <string>

#include "engine/application/gx_frame_counter.h"
#include "engine/base/gx_support.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_bitmap_font.h"
#include "engine/graphics/gx_video_surface.h"
#include "game/tl_scenes.h"

namespace {
// This is in milliseconds: a slow frame is treated as at most 200 ms so that objects can't jump
// through walls.
constexpr int32_t max_frame_delay = 200;
constexpr int32_t max_lives = 8;
constexpr int32_t icon_y = 780;
constexpr int32_t dragon_start_x = 100;
constexpr int32_t dragon_start_y = 350;
constexpr int32_t door_x = 875;
constexpr int32_t door_y = 375;
}  // namespace

// --- creation ---

std::shared_ptr<GX_BITMAP> ZLEVEL::load_wall_tile() {
    // Black pixels of the wall tile are drawn transparent.
    std::shared_ptr<GX_BITMAP> tile = bitmap_factory().create_bitmap_from_image(wall_tile_file);
    tile->set_transparent_color(0, 0, 0);
    return tile;
}

void ZLEVEL::initialize_scene() {
    // The stones come first: the second detector has a set for each.
    create_moving_stones();
    // Group 1 holds the dragon, 2 the aliens and 3 everything else, as the add calls below assign
    // them.
    collision_detector_ = std::make_unique<GX_COLLISION_DETECTOR>(3);
    collision_detector_->set_search_depth(0);
    collision_detector_->set_movement_check(0);
    // With no stone list the count is 0 and the detector gets a single group.
    const int32_t stone_count = stones_moving_ ? static_cast<int32_t>(stones_moving_->size()) : 0;
    // Group 1 takes every object that isn't a moving stone, and stone k goes to group k + 1.
    collision_detector_movable_stones_ = std::make_unique<GX_COLLISION_DETECTOR>(stone_count + 1);
    collision_detector_movable_stones_->set_search_depth(0);
    collision_detector_movable_stones_->set_movement_check(0);

    create_dragon();
    collision_detector_->add(dragon_, 1);
    collision_detector_movable_stones_->add(dragon_, 1);

    create_exit();
    collision_detector_->add(exit_, 3);
    collision_detector_movable_stones_->add(exit_, 1);

    background_ = create_background();
    // No arrow counts as held until a key-down for it arrives.
    pressed_keys_.fill(false);

    walls_border_.clear();
    const std::shared_ptr<GX_BITMAP> tile = load_wall_tile();
    // The top wall is never placed, so it stays at the origin where it was built.
    auto top = std::make_shared<STONE_BORDER_HORIZONTAL>(tile, border_row_tiles);
    auto left = std::make_shared<STONE_BORDER_VERTICAL>(tile, border_column_tiles);
    left->place_at(left_wall_x, field_top);
    auto right = std::make_shared<STONE_BORDER_VERTICAL>(tile, border_column_tiles);
    right->place_at(right_wall_x, field_top);
    auto bottom = std::make_shared<STONE_BORDER_HORIZONTAL>(tile, border_row_tiles);
    bottom->place_at(left_wall_x, bottom_wall_y);
    // Widening the four walls to the base type lets a single loop store and register them.
    for (const std::shared_ptr<STONE_BORDER>& wall : {std::shared_ptr<STONE_BORDER>(top), std::shared_ptr<STONE_BORDER>(left),
                                                      std::shared_ptr<STONE_BORDER>(right), std::shared_ptr<STONE_BORDER>(bottom)}) {
        walls_border_.push_back(wall);
        collision_detector_->add(wall, 3);
        collision_detector_movable_stones_->add(wall, 1);
    }

    create_interior_walls();
    if (walls_interior_) {
        for (const auto& wall : *walls_interior_) {
            collision_detector_->add(wall, 3);
            collision_detector_movable_stones_->add(wall, 1);
        }
    }
    if (stones_moving_) {
        // With three stones they go to groups 2, 3 and 4, one to a group in the second detector.
        int32_t k = 1;
        for (const auto& stone : *stones_moving_) {
            collision_detector_->add(stone, 3);
            collision_detector_movable_stones_->add(stone, k + 1);
            ++k;
        }
    }
    create_bonus();
    if (bonus_) {
        for (const auto& item : *bonus_) {
            collision_detector_->add(item, 3);
            collision_detector_movable_stones_->add(item, 1);
        }
    }
    create_aliens();
    if (aliens_) {
        for (const auto& alien : *aliens_) {
            collision_detector_->add(alien, 2);
            collision_detector_movable_stones_->add(alien, 1);
        }
    }

    // Each icon is loaded separately and laid left to right: icons 50 wide sit at x 0, 50, 100 and
    // on.
    for (std::size_t i = 0; i < lives_icons_.size(); ++i) {
        lives_icons_[i] = bitmap_factory().create_bitmap_from_image("./pics/dragon01.gif");
        lives_icons_[i]->set_x_y(static_cast<int32_t>(i) * lives_icons_[i]->width(), icon_y);
    }

    auto font = std::make_shared<GX_BMP_FONT>(bitmap_factory().create_bitmap_from_image("./pics/arial256.gif"));
    score_str_ = std::make_unique<GX_STRING>("score: " + std::to_string(score_), font);
    score_str_->set_x_y(0, 870);

    frame_counter_ = std::make_shared<GX_FRAME_COUNTER>();
    frame_counter_->set_x_y(870, 870);

    is_paused_ = false;
    // The first frame's delay is measured from the end of setup, not from an older time.
    last_frame_ = gx_time().ticks();
    frame_delay_ = 0;
    video_subsystem().hide_cursor();
}

GX_VIDEO_SURFACE& ZLEVEL::target_screen() const {
    // A screen of the scene is used when there is one; otherwise the video subsystem's surface is.
    if (screen()) return *screen();
    return *video_subsystem().video_surface();
}

int32_t ZLEVEL::screen_height() const { return target_screen().height(); }

// --- the frame ---

void ZLEVEL::handle_update_event() {
    // The milliseconds since the previous frame started.
    frame_delay_ = gx_ticks_sub(gx_time().ticks(), last_frame_);
    int32_t second_reading = 0;
    // A frame that takes 500 ms is treated as 200, and last_frame_ is read again from the clock so
    // the lost 300 ms aren't caught up later.
    if (frame_delay_ >= max_frame_delay) {
        frame_delay_ = max_frame_delay;
        second_reading = gx_time().ticks();
    }
    // Push marks are cleared before anything moves, so only this frame's collisions can set them.
    if (stones_moving_) {
        for (const auto& stone : *stones_moving_) {
            stone->set_pushed(false);
            stone->set_pushed_by(nullptr);
        }
    }
    if (!is_paused_) {
        // Aliens and the dragon both move before any check, so each contact is seen after the
        // frame's moves.
        move_aliens();
        move_dragon();
        handle_collisions();
        if (dragon_->hit()) {
            // With one life left the game ends. Otherwise a life is taken and the flag cleared, so
            // each hit counts once.
            if (lives_ == 1) {
                game_over();
            } else {
                --lives_;
                dragon_->set_hit(false);
            }
        }
        // Bonuses and killed aliens are handled after the collision pass, because that pass is
        // where their flags are set.
        walk_bonus_list();
        remove_killed_aliens();
        if (exit_->arrived()) {
            // Stops the event loop, then go_to_next_level hands the scene on.
            event_loop().stop();
            go_to_next_level();
        }
    }
    // A normal frame advances last_frame_ by exactly the delay measured; a capped frame restarts
    // from the fresh reading.
    last_frame_ = frame_delay_ == max_frame_delay ? second_reading : gx_ticks_add(last_frame_, frame_delay_);
}

void ZLEVEL::update_score_text() { score_str_->set_value("score: " + std::to_string(score_)); }

void ZLEVEL::walk_bonus_list() {
    if (!bonus_) return;
    for (auto it = bonus_->begin(); it != bonus_->end();) {
        BONUS& item = **it;
        if (!item.collected()) {
            ++it;
            continue;
        }
        // A chest stays in the list and on the screen. Every other bonus is scored, taken out of
        // both detectors and erased.
        if (auto* chest = dynamic_cast<CHEST*>(&item)) {
            // An opened chest stays on the screen but is scored once.
            if (chest->closed()) {
                score_ += chest->points();
                update_score_text();
                chest->set_closed(false);
                // Leaving both detectors stops any further contact from reaching the opened chest.
                collision_detector_->remove(item);
                collision_detector_movable_stones_->remove(item);
            }
            ++it;
        } else {
            score_ += item.points();
            update_score_text();
            collision_detector_->remove(item);
            collision_detector_movable_stones_->remove(item);
            // erase returns the next element, so the loop skips the manual step here.
            it = bonus_->erase(it);
        }
    }
}

void ZLEVEL::remove_killed_aliens() {
    if (!aliens_) return;
    for (auto it = aliens_->begin(); it != aliens_->end();) {
        // Killed aliens leave both detectors and the list in the same frame that killed them.
        if ((*it)->state() == TL_CONSTANTS::alien_killed) {
            collision_detector_->remove(**it);
            collision_detector_movable_stones_->remove(**it);
            it = aliens_->erase(it);
        } else {
            ++it;
        }
    }
}

GX_VECTOR_2D ZLEVEL::pressed_direction() const {
    GX_VECTOR_2D v(0.0, 0.0);
    // SDL numbers UP, DOWN, RIGHT and LEFT one after another, so the slots are 0 up, 1 down, 2
    // right and 3 left. Up and down held together add to zero, and the dragon stands still.
    if (pressed_keys_[0]) v.add(GX_VECTOR_2D(0.0, -1.0));
    if (pressed_keys_[3]) v.add(GX_VECTOR_2D(-1.0, 0.0));
    if (pressed_keys_[2]) v.add(GX_VECTOR_2D(1.0, 0.0));
    if (pressed_keys_[1]) v.add(GX_VECTOR_2D(0.0, 1.0));
    return v;
}

void ZLEVEL::move_dragon() {
    // A fresh vector object is made each frame, so a stone pushed earlier keeps the vector it was
    // given then.
    dragon_->set_direction(gx_new_vector_2d(pressed_direction()));
    if (dragon_->direction()->length() > 0.0) dragon_->move(frame_delay_);
}

void ZLEVEL::handle_collisions() {
    collision_detector_->check();
    // A copy of the groups: a reaction may check again or replace the detector.
    const GX_COLLISION_DETECTOR::GROUPS groups = collision_detector_->last_collisions();
    for (const auto& group : groups) {
        for (const GX_COLLISION& record : *group) {
            // Records with no collision point are skipped without any reaction.
            if (!record.collision_point()) continue;
            const TL_OBJECT* a = tl_object_of(record.collidables().first().get());
            const TL_OBJECT* b = tl_object_of(record.collidables().second().get());
            if (a == nullptr || b == nullptr) continue;
            // The dragon is tested first: a dragon-alien record goes to the dragon, which then
            // passes it on to the alien.
            if (a->kind() == TL_CONSTANTS::dragon_kind || b->kind() == TL_CONSTANTS::dragon_kind) {
                handle_dragon_collision(record);
            } else if (a->kind() == TL_CONSTANTS::alien_kind || b->kind() == TL_CONSTANTS::alien_kind) {
                handle_alien_collision(record);
            }
        }
    }
    // The stone detector runs second, so it sees stones after the dragon has pushed them in the
    // first pass.
    collision_detector_movable_stones_->check();
    const GX_COLLISION_DETECTOR::GROUPS stone_groups = collision_detector_movable_stones_->last_collisions();
    for (const auto& group : stone_groups) {
        for (const GX_COLLISION& record : *group) {
            if (record.collision_point()) handle_stone_collision(record);
        }
    }
}

namespace {
// The first member reacts when it is of the kind, else the second.
void route(const GX_COLLISION& record, int32_t kind, int32_t d) {
    TL_OBJECT* first = tl_object_of(record.collidables().first().get());
    TL_OBJECT* second = tl_object_of(record.collidables().second().get());
    // A member that isn't a game object drops the record.
    if (first == nullptr || second == nullptr) return;
    // Whenever the first member isn't of this kind, the second one reacts, whatever its own kind.
    if (first->kind() == kind) {
        first->handle_collision(*second, record, d);
    } else {
        second->handle_collision(*first, record, d);
    }
}
}  // namespace

void ZLEVEL::handle_dragon_collision(const GX_COLLISION& collision) {
    route(collision, TL_CONSTANTS::dragon_kind, frame_delay_);
}

void ZLEVEL::handle_alien_collision(const GX_COLLISION& collision) {
    route(collision, TL_CONSTANTS::alien_kind, frame_delay_);
}

void ZLEVEL::handle_stone_collision(const GX_COLLISION& collision) {
    route(collision, TL_CONSTANTS::stone_moving_kind, frame_delay_);
}

void ZLEVEL::toggle_pause() {
    is_paused_ = !is_paused_;
    // Timed procedures stop along with the game, so animations freeze too.
    gx_time().set_timed_procedures_paused(is_paused_);
}

void ZLEVEL::game_over() {
    event_loop().stop();
    // A successor chosen earlier is kept; the start menu is set and the scene ended only when none
    // is set.
    if (next_scene() == nullptr) {
        set_next_scene(make_start_scene());
        end_scene();
    }
}

// --- keys ---

void ZLEVEL::handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) {
    switch (event->key()) {
        case SDLK_f:
            frame_counter_->set_visibility(!frame_counter_->is_visible());
            break;
        case SDLK_p:
            toggle_pause();
            break;
        case SDLK_l:
            // Extra lives stop at 8.
            if (lives_ < max_lives) ++lives_;
            break;
        case SDLK_n:
            event_loop().stop();
            go_to_next_level();
            break;
        case SDLK_ESCAPE:
            event_loop().stop();
            // A successor chosen earlier is kept; otherwise Escape returns to the start menu.
            if (next_scene() == nullptr) set_next_scene(make_start_scene());
            break;
        case SDLK_UP:
        case SDLK_DOWN:
        case SDLK_RIGHT:
        case SDLK_LEFT:
            // Arrows pressed during a pause are ignored.
            if (!is_paused_) pressed_keys_[static_cast<std::size_t>(event->key() - SDLK_UP)] = true;
            break;
        default:
            break;
    }
}

void ZLEVEL::handle_key_up_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) {
    const int32_t key = event->key();
    // Releases are recorded even during a pause, so an arrow can't stay held after the game
    // resumes.
    if (key >= SDLK_UP && key <= SDLK_LEFT) pressed_keys_[static_cast<std::size_t>(key - SDLK_UP)] = false;
}

// --- drawing ---

void ZLEVEL::redraw() {
    GX_VIDEO_SURFACE& s = target_screen();
    s.clear();
    s.draw_object(*background_);
    s.draw_object(*score_str_);
    s.draw_object(*frame_counter_);
    // The life in play isn't drawn: 3 lives show 2 icons. The count is capped by the number of
    // icons, and 0 or fewer draws none.
    const int32_t icons = std::min<int32_t>(lives_ - 1, static_cast<int32_t>(lives_icons_.size()));
    for (int32_t i = 0; i < icons; ++i) s.draw_object(*lives_icons_[static_cast<std::size_t>(i)]);
    // Later draws cover earlier ones, so walls, stones, bonuses, aliens and the door appear above
    // the dragon.
    s.draw_object(*dragon_);
    for (const auto& wall : walls_border_) s.draw_object(wall->picture());
    if (walls_interior_) {
        for (const auto& wall : *walls_interior_) s.draw_object(wall->picture());
    }
    if (stones_moving_) {
        for (const auto& stone : *stones_moving_) s.draw_object(*stone);
    }
    if (bonus_) {
        for (const auto& item : *bonus_) s.draw_object(*item);
    }
    if (aliens_) {
        for (const auto& alien : *aliens_) {
            // Killed aliens are skipped here as well as being removed from the list.
            if (alien->state() != TL_CONSTANTS::alien_killed) s.draw_object(*alien);
        }
    }
    s.draw_object(*exit_);
    s.flip();
}

// --- what the levels have in common ---

std::shared_ptr<GX_BITMAP> ZLEVEL::load_picture(const char* file_name) {
    return bitmap_factory().create_bitmap_from_image(file_name);
}

void ZLEVEL::create_standard_dragon() {
    const GX_ANIMATION animation("./pics/dragon.anim");
    dragon_ = std::make_shared<DRAGON>(animation, dragon_start_x, dragon_start_y);
}

void ZLEVEL::create_standard_exit() {
    std::shared_ptr<GX_BITMAP> door = load_picture("./pics/door.gif");
    // White pixels of the door are drawn transparent.
    door->set_transparent_color(255, 255, 255);
    exit_ = std::make_shared<EXIT>(door, door_frame_duration, door_x, door_y);
}

void ZLEVEL::add_interior_wall(const std::shared_ptr<GX_BITMAP>& tile, bool vertical, int32_t x, int32_t y,
                               int32_t count) {
    std::shared_ptr<STONE_BORDER> wall;
    if (vertical) {
        wall = std::make_shared<STONE_BORDER_VERTICAL>(tile, count);
    } else {
        wall = std::make_shared<STONE_BORDER_HORIZONTAL>(tile, count);
    }
    // The wall is placed straight after it is built, while its box is still at the origin.
    wall->place_at(x, y);
    // The list is created the first time a wall is added.
    if (!walls_interior_) walls_interior_.emplace();
    walls_interior_->push_back(std::move(wall));
}

std::shared_ptr<ALIEN> ZLEVEL::add_alien(const GX_ANIMATION& animation, int32_t x, int32_t y, int32_t patrol) {
    auto alien = std::make_shared<ALIEN>(animation, x, y);
    // alien_up heads to (0,-1) and alien_down to (0,1). Any other patrol gets the zero vector, so
    // move leaves that alien standing until its direction is set.
    const double dy = patrol == TL_CONSTANTS::alien_up ? -1.0 : patrol == TL_CONSTANTS::alien_down ? 1.0 : 0.0;
    alien->set_direction(gx_new_vector_2d(0.0, dy));
    // The state records the patrol, and both patrol_aliens and turn_back read it.
    alien->set_state(patrol);
    if (!aliens_) aliens_.emplace();
    aliens_->push_back(alien);
    return alien;
}

void ZLEVEL::patrol_aliens() {
    if (!aliens_) return;
    // The screen height is the lower limit; the upper limit is y 0.
    const int32_t bottom_edge = screen_height();
    for (const auto& alien : *aliens_) {
        if (alien->state() == TL_CONSTANTS::alien_up) {
            // An alien above the top edge turns down and steps in the new direction in the same
            // frame, about 1.92 pixels at 120 px/s and 16 ms.
            if (alien->top() < 0.0) {
                alien->set_direction(gx_new_vector_2d(0.0, 1.0));
                alien->move(frame_delay_);
                alien->set_state(TL_CONSTANTS::alien_down);
            } else {
                alien->set_direction(gx_new_vector_2d(0.0, -1.0));
                alien->move(frame_delay_);
            }
        } else if (alien->state() == TL_CONSTANTS::alien_down) {
            if (bottom_edge < alien->bottom()) {
                alien->set_direction(gx_new_vector_2d(0.0, -1.0));
                alien->move(frame_delay_);
                alien->set_state(TL_CONSTANTS::alien_up);
            } else {
                alien->set_direction(gx_new_vector_2d(0.0, 1.0));
                alien->move(frame_delay_);
            }
        }
    }
}

void ZLEVEL::hand_over_to(std::unique_ptr<ZLEVEL> next) {
    // The level bonus is added before the score is handed on, so the next level starts with it
    // included.
    score_ += level_bonus;
    next->set_score(score_);
    next->set_lives(lives_);
    set_next_scene(std::move(next));
    end_scene();
}
