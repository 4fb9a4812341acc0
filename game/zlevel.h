// zlevel.h: ZLEVEL, the abstract scene of one game level.
//
// A level builds itself from nine per-level operations: TL_LAYOUT_LEVEL
// (zlevels.h) defines the set-up and the patrol from a level's layout table,
// each level class only its successor (go_to_next_level), and level 6 also
// its steered alien. Then it plays: every update tick it measures the frame
// time (at most 200 ms), moves the aliens and the dragon, runs its two
// collision detectors and hands each contact to the game object concerned,
// books bonuses, lives and killed aliens, and watches the exit. It draws the
// level and hands over to the next level or back to the start menu.
//
// Ownership: the level owns every game object until it ends (std::shared_ptr,
// shared with the detectors' sets); an object that leaves a list or the
// detectors stays alive, since last frame's collision records and level 6's
// steered alien still point at it. A successor set twice in one slice
// replaces (and releases) the first.
//
// Sections: creation and accessors; per-level operations; the frame;
// keys; drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/collision/gx_collision_detector.h"
#include "engine/graphics/gx_animation.h"
#include "engine/application/gx_scene.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_string.h"
#include "game/tl_creatures.h"
#include "game/tl_items.h"
#include "game/tl_stones.h"

class ZLEVEL : public GX_SCENE {
public:
    template <class T>
    using LIST = std::vector<std::shared_ptr<T>>;

    // Pictures of the levels, relative to the working directory.
    static constexpr const char* wall_tile_file = "./pics/stonefix.gif";

    // The playing field inside the border walls, laid out for the game's
    // 85-pixel wall tiles: a row of 12 tiles along the top (y 0) and the
    // bottom, a column of 7 tiles down each side (x 0 and right_wall_x).
    static constexpr int32_t field_top = 85;  // below the top row; inner walls start here
    static constexpr int32_t left_wall_x = 0;
    static constexpr int32_t right_wall_x = 935;
    static constexpr int32_t bottom_wall_y = 680;
    static constexpr int32_t border_row_tiles = 12;
    static constexpr int32_t border_column_tiles = 7;

    // The three 10000s of a level, unrelated to each other.
    static constexpr int32_t stone_frame_duration = 10000;  // ms a pushable stone's one frame lasts
    static constexpr int32_t door_frame_duration = 10000;   // ms the exit door's one frame lasts
    static constexpr int32_t level_bonus = 10000;           // points for leaving a level

    // --- state, for the levels and for whoever inspects a level ---
    DRAGON& dragon() const { return *dragon_; }
    const std::shared_ptr<DRAGON>& dragon_object() const { return dragon_; }
    EXIT& exit() const { return *exit_; }
    const std::shared_ptr<GX_BITMAP>& background() const { return background_; }
    GX_COLLISION_DETECTOR& collision_detector() const { return *collision_detector_; }
    GX_COLLISION_DETECTOR& collision_detector_movable_stones() const { return *collision_detector_movable_stones_; }
    const std::array<std::shared_ptr<GX_BITMAP>, 7>& lives_icons() const { return lives_icons_; }
    const std::optional<LIST<BONUS>>& bonus() const { return bonus_; }
    const std::optional<LIST<ALIEN>>& aliens() const { return aliens_; }
    const LIST<STONE_BORDER>& walls_border() const { return walls_border_; }
    const std::optional<LIST<STONE_BORDER>>& walls_interior() const { return walls_interior_; }
    const std::optional<LIST<STONE_MOVING>>& stones_moving() const { return stones_moving_; }
    const GX_STRING& score_str() const { return *score_str_; }
    // Arrows held: 1 up, 2 down, 3 right, 4 left.
    bool pressed_key(int32_t i) const { return pressed_keys_.at(static_cast<std::size_t>(i - 1)); }
    bool is_paused() const { return is_paused_; }
    int32_t lives() const { return lives_; }
    int32_t score() const { return score_; }
    int32_t last_frame() const { return last_frame_; }
    int32_t frame_delay() const { return frame_delay_; }

    void set_lives(int32_t n) { lives_ = n; }
    void set_score(int32_t n) { score_ = n; }

    // --- the scene ---
    void initialize_scene() override;
    void handle_update_event() override;
    void handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) override;
    void handle_key_up_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) override;
    void redraw() override;

    void move_dragon();
    void handle_collisions();
    void handle_dragon_collision(const GX_COLLISION& collision);
    void handle_alien_collision(const GX_COLLISION& collision);
    void handle_stone_collision(const GX_COLLISION& collision);
    void toggle_pause();
    void game_over();

protected:
    ZLEVEL() = default;

    // --- per-level operations ---
    virtual void create_moving_stones() = 0;
    virtual void create_dragon() = 0;
    virtual void create_exit() = 0;
    virtual std::shared_ptr<GX_BITMAP> create_background() = 0;
    virtual void create_interior_walls() = 0;
    virtual void create_bonus() = 0;
    virtual void create_aliens() = 0;
    virtual void move_aliens() = 0;
    virtual void go_to_next_level() = 0;

    // --- what the levels have in common ---
    // The picture through the shared bitmap factory.
    static std::shared_ptr<GX_BITMAP> load_picture(const char* file_name);
    // The dragon of "./pics/dragon.anim" at (100, 350).
    void create_standard_dragon();
    // The door "./pics/door.gif", white transparent, at (875, 375).
    void create_standard_exit();
    // Appends a column (vertical) or row of `count` wall tiles at (x, y).
    void add_interior_wall(const std::shared_ptr<GX_BITMAP>& tile, bool vertical, int32_t x, int32_t y, int32_t count);
    // Appends an alien of the animation at (x, y) with its patrol (its state),
    // moving up, down, or not at all for any other patrol.
    std::shared_ptr<ALIEN> add_alien(const GX_ANIMATION& animation, int32_t x, int32_t y, int32_t patrol);
    // Levels 1 to 5: aliens patrol up and down, turning at the screen's edges.
    void patrol_aliens();
    // Score + level_bonus, then `next` gets score and lives and follows this level.
    void hand_over_to(std::unique_ptr<ZLEVEL> next);

    // The screen the level runs on; before run, the video subsystem's.
    GX_VIDEO_SURFACE& target_screen() const;
    int32_t screen_height() const;
    // The arrows held, added up: up, left, right, down.
    GX_VECTOR_2D pressed_direction() const;
    // The wall tile with black made transparent.
    static std::shared_ptr<GX_BITMAP> load_wall_tile();

    std::shared_ptr<DRAGON> dragon_;
    std::shared_ptr<GX_BITMAP> background_;
    std::unique_ptr<GX_COLLISION_DETECTOR> collision_detector_;
    std::array<std::shared_ptr<GX_BITMAP>, 7> lives_icons_;
    std::optional<LIST<BONUS>> bonus_;
    std::optional<LIST<ALIEN>> aliens_;
    LIST<STONE_BORDER> walls_border_;
    std::optional<LIST<STONE_BORDER>> walls_interior_;
    std::unique_ptr<GX_STRING> score_str_;
    std::shared_ptr<EXIT> exit_;
    std::array<bool, 4> pressed_keys_{};
    std::optional<LIST<STONE_MOVING>> stones_moving_;
    std::unique_ptr<GX_COLLISION_DETECTOR> collision_detector_movable_stones_;
    bool is_paused_ = false;
    int32_t lives_ = 0;
    int32_t score_ = 0;
    int32_t last_frame_ = 0;
    int32_t frame_delay_ = 0;

private:
    void update_score_text();
    void walk_bonus_list();
    void remove_killed_aliens();
};
