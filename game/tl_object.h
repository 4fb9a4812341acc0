// tl_object.h: TL_OBJECT, the base of every game object, and
// TL_SPRITE_OBJECT, a game object that shows itself as a sprite.
//
// A game object is at once an axis-aligned rectangle collidable (its box,
// which the detectors test) and a drawable (its picture). The two positions
// are not linked: after moving its box an object places its picture itself
// (place_picture), image_offset_x/y away from the box's top-left corner.
//
// Objects are shared (std::shared_ptr): a level holds each one in its lists,
// in the drawing order and in collision sets, and keeps it alive until the
// level ends, even after it has left the detectors.
#pragma once

#include <cstdint>

#include "engine/collision/gx_collision.h"
#include "engine/collision/gx_rectangle_collidable.h"
#include "engine/graphics/gx_sprite.h"
#include "game/tl_constants.h"

class GX_ANIMATION;

class TL_OBJECT : public GX_RECTANGLE_COLLIDABLE {
public:
    // The kind code (TL_CONSTANTS) on which collision routing rests.
    virtual int32_t kind() const = 0;
    // The reaction to touching `other`; d is the frame delay in ms.
    virtual void handle_collision(TL_OBJECT& other, const GX_COLLISION& collision, int32_t d) = 0;
    // Moves this box just out of the other's box (only the centre changes).
    void move_out_of(const TL_OBJECT& other);

    // The picture of the object.
    virtual GX_DRAWABLE& picture() = 0;
    // Puts the picture at (floor(left - offset x), floor(top - offset y)).
    void place_picture();

    float image_offset_x() const { return image_offset_x_; }
    float image_offset_y() const { return image_offset_y_; }

    // The gap left between two boxes by move_out_of.
    static constexpr double gap = 0.0001;

protected:
    TL_OBJECT() = default;

    // One step of `speed` pixels per second along `direction` for d ms: the
    // box moves (recording last_center), then the picture follows. A zero
    // direction has no length to scale, so the object stays.
    void move_along(const GX_VECTOR_2D& direction, double speed, double d);
    // The box as large as the picture, at its place.
    void make_box_from_picture();
    // Changes the centre in place; last_center stays.
    void set_center_keeping_last(const GX_VECTOR_2D& c) { center_->make(c.x(), c.y()); }

    float image_offset_x_ = 0.0f;
    float image_offset_y_ = 0.0f;
};

class TL_SPRITE_OBJECT : public TL_OBJECT, public GX_SPRITE {
public:
    using TL_OBJECT::center;

    GX_DRAWABLE& picture() override { return *this; }
    void draw(GX_SURFACE& surface) override { GX_SPRITE::draw(surface); }

protected:
    TL_SPRITE_OBJECT() = default;
    // The sprite of the animation at (x, y), looping, started.
    void make_playing(const GX_ANIMATION& animation, int32_t x, int32_t y);
    // A one-frame sprite of the drawable at (x, y), looping, started.
    void make_playing(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y);
};

// The object behind a collidable of a level's detectors (they hold only game
// objects); none for any other collidable.
inline TL_OBJECT* tl_object_of(GX_COLLIDABLE* c) { return dynamic_cast<TL_OBJECT*>(c); }
