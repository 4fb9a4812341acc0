// tl_constants.h: TL_CONSTANTS, the game's constants: the kind codes of the
// game objects (collision routing rests on them), points and speeds.
// Only static constants; nothing to own.
#pragma once

#include <cstdint>

struct TL_CONSTANTS {
    static constexpr int32_t dragon_kind = 1;
    static constexpr int32_t alien_kind = 2;
    static constexpr int32_t point_bonus_kind = 3;
    static constexpr int32_t chest_kind = 4;
    static constexpr int32_t stone_moving_kind = 5;
    static constexpr int32_t stone_fixed_kind = 6;
    static constexpr int32_t stone_border_horizontal_kind = 7;
    static constexpr int32_t stone_border_vertical_kind = 8;
    static constexpr int32_t exit_kind = 9;

    static constexpr int32_t point_bonus_points = 1000;
    static constexpr int32_t chest_points = 2500;

    // Pixels per second.
    static constexpr double dragon_speed = 150.0;
    static constexpr double alien_speed = 120.0;
    static constexpr double stone_moving_speed = 155.0;

    // Alien states.
    static constexpr int32_t alien_killed = -1;
    static constexpr int32_t alien_standing = 0;
    static constexpr int32_t alien_up = 1;
    static constexpr int32_t alien_down = 2;
    static constexpr int32_t alien_right = 3;
    static constexpr int32_t alien_left = 4;
};
