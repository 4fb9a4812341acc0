// tl_items.h: what the dragon collects or reaches: BONUS (abstract) with
// POINT_BONUS and CHEST, and the EXIT door. They react only to the dragon,
// by setting a flag that the level reads in the same frame.
#pragma once

#include <memory>

#include "game/tl_object.h"

class BONUS : public TL_SPRITE_OBJECT {
public:
    virtual int32_t points() const = 0;
    bool collected() const { return collected_; }
    void set_collected(bool flag) { collected_ = flag; }

protected:
    BONUS() = default;
    bool collected_ = false;
};

class POINT_BONUS : public BONUS {
public:
    // The animation at (x, y), looping, playing.
    POINT_BONUS(const GX_ANIMATION& animation, int32_t x, int32_t y);

    int32_t kind() const override { return TL_CONSTANTS::point_bonus_kind; }
    int32_t points() const override { return TL_CONSTANTS::point_bonus_points; }
    void handle_collision(TL_OBJECT& other, const GX_COLLISION& collision, int32_t d) override;
};

class CHEST : public BONUS {
public:
    // The animation at (x, y), not looping, paused on its first frame (closed)
    // until the dragon opens it. Each chest needs an animation of its own,
    // since a paused sprite leaves its frames where they are.
    CHEST(const GX_ANIMATION& animation, int32_t x, int32_t y);

    int32_t kind() const override { return TL_CONSTANTS::chest_kind; }
    int32_t points() const override { return TL_CONSTANTS::chest_points; }
    void handle_collision(TL_OBJECT& other, const GX_COLLISION& collision, int32_t d) override;

    // Not yet scored.
    bool closed() const { return closed_; }
    void set_closed(bool flag) { closed_ = flag; }

private:
    bool closed_ = true;
};

class EXIT : public TL_SPRITE_OBJECT {
public:
    // A one-frame sprite of the drawable at (x, y).
    EXIT(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y);

    int32_t kind() const override { return TL_CONSTANTS::exit_kind; }
    void handle_collision(TL_OBJECT& other, const GX_COLLISION& collision, int32_t d) override;

    bool arrived() const { return arrived_; }
    void set_arrived(bool flag) { arrived_ = flag; }

private:
    bool arrived_ = false;
};
