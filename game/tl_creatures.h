// tl_creatures.h: DRAGON, the player's figure, and ALIEN, the patrolling
// enemy. Both are sprite objects that move along a direction vector.
//
// The direction vector is held, not copied (set_direction keeps the very
// object): the dragon hands its own to the stone it pushes.
#pragma once

#include <memory>

#include "game/tl_object.h"

class DRAGON : public TL_SPRITE_OBJECT {
public:
    // The animation at (x, y), looping, playing; the box is the picture
    // inset by 10 pixels on every side.
    DRAGON(const GX_ANIMATION& animation, int32_t x, int32_t y);

    int32_t kind() const override { return TL_CONSTANTS::dragon_kind; }
    void handle_collision(TL_OBJECT& other, const GX_COLLISION& collision, int32_t d) override;
    // One step at 150 pixels per second; nothing for a zero direction.
    void move(double d) { move_along(*direction_, TL_CONSTANTS::dragon_speed, d); }

    const std::shared_ptr<GX_VECTOR_2D>& direction() const { return direction_; }
    // None is error should_never_happen (every move reads the direction).
    void set_direction(std::shared_ptr<GX_VECTOR_2D> v);
    bool hit() const { return hit_; }
    void set_hit(bool flag) { hit_ = flag; }

private:
    std::shared_ptr<GX_VECTOR_2D> direction_;
    bool hit_ = false;
};

class ALIEN : public TL_SPRITE_OBJECT {
public:
    // The animation at (x, y), looping, playing, standing (state 0).
    ALIEN(const GX_ANIMATION& animation, int32_t x, int32_t y);

    int32_t kind() const override { return TL_CONSTANTS::alien_kind; }
    void handle_collision(TL_OBJECT& other, const GX_COLLISION& collision, int32_t d) override;
    // One step at 120 pixels per second; nothing for a zero direction.
    void move(double d) { move_along(*direction_, TL_CONSTANTS::alien_speed, d); }
    // Reverses the patrol and goes back along the last move (see the .cpp).
    void turn_back(const GX_COLLISION& collision, int32_t d);

    const std::shared_ptr<GX_VECTOR_2D>& direction() const { return direction_; }
    // None is error should_never_happen (every move reads the direction).
    void set_direction(std::shared_ptr<GX_VECTOR_2D> v);
    int32_t state() const { return state_; }
    void set_state(int32_t s) { state_ = s; }

private:
    std::shared_ptr<GX_VECTOR_2D> direction_;
    int32_t state_ = TL_CONSTANTS::alien_standing;
};
