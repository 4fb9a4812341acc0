/*
 * Builds the dragon and the aliens and decides how each one reacts when it touches another game
 * object, dispatching on the other's kind code. The dragon's box is its picture inset by 10 pixels
 * on every side. Walls and fixed stones push the dragon back out. A moving stone is marked as
 * pushed, takes the dragon's direction object and moves in the same call. Touching an alien sets
 * the dragon's hit flag and lets the alien react too, which kills it. A standing alien is pushed
 * out of obstacles, while a patrolling one reverses through turn_back.
 */
#include "game/tl_creatures.h"

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"
#include "engine/graphics/gx_animation.h"
#include "game/tl_stones.h"

namespace {
constexpr int32_t dragon_inset = 10;
}

DRAGON::DRAGON(const GX_ANIMATION& animation, int32_t x, int32_t y) {
    make_playing(animation, x, y);
    direction_ = gx_new_vector_2d(0.0, 0.0);
    image_offset_x_ = static_cast<float>(dragon_inset);
    image_offset_y_ = static_cast<float>(dragon_inset);
    // Both offsets are whole numbers here, so the floors give exactly 10 and the box is 20 pixels
    // narrower and shorter than the picture.
    const int32_t inset_x = gx_floor_int32(image_offset_x_);
    const int32_t inset_y = gx_floor_int32(image_offset_y_);
    // The box is centred on the sprite's centre, so place_picture puts the picture back where it
    // was. For a picture 64 wide at x 100, the centre is 132, the box is 44 wide with left 110,
    // and 110 - 10 gives x 100 again.
    GX_RECTANGLE_COLLIDABLE::make(gx_new_vector_2d(GX_SPRITE::center()), static_cast<double>(width()) - 2.0 * inset_x,
         static_cast<double>(height()) - 2.0 * inset_y);
}

void DRAGON::handle_collision(TL_OBJECT& other, const GX_COLLISION& collision, int32_t d) {
    switch (other.kind()) {
        case TL_CONSTANTS::alien_kind:
            hit_ = true;
            // The alien reacts to the dragon by marking itself killed, so one touch costs a life
            // through hit_ and also removes that alien.
            other.handle_collision(*this, collision, d);
            break;
        case TL_CONSTANTS::stone_fixed_kind:
        case TL_CONSTANTS::stone_border_horizontal_kind:
        case TL_CONSTANTS::stone_border_vertical_kind:
            // move_out_of changes only the box, so the picture has to be placed again afterwards.
            move_out_of(other);
            place_picture();
            break;
        case TL_CONSTANTS::stone_moving_kind:
            // The kind code alone doesn't prove the class, so the cast guards the stone-only
            // setters.
            if (auto* stone = dynamic_cast<STONE_MOVING*>(&other)) {
                stone->set_pushed(true);
                stone->set_pushed_by(this);
                // The stone keeps the very direction object the dragon holds, not a copy.
                stone->set_direction(direction_);
                // The stone steps for the whole frame delay right away, at its own speed, and so
                // moves ahead of the dragon's box.
                stone->move(d);
            }
            break;
        case TL_CONSTANTS::point_bonus_kind:
        case TL_CONSTANTS::chest_kind:
        case TL_CONSTANTS::exit_kind:
            // These objects only set their own flags, which the level reads later in the frame.
            other.handle_collision(*this, collision, d);
            break;
        default:
            break;
    }
}

void DRAGON::set_direction(std::shared_ptr<GX_VECTOR_2D> v) {
    gx_require_object(v.get(), "DRAGON", "set_direction", "direction");
    direction_ = std::move(v);
}

ALIEN::ALIEN(const GX_ANIMATION& animation, int32_t x, int32_t y) {
    make_playing(animation, x, y);
    direction_ = gx_new_vector_2d(0.0, 0.0);
    // This box is the picture itself, so both image offsets stay 0.
    make_box_from_picture();
}

void ALIEN::set_direction(std::shared_ptr<GX_VECTOR_2D> v) {
    gx_require_object(v.get(), "ALIEN", "set_direction", "direction");
    direction_ = std::move(v);
}

void ALIEN::handle_collision(TL_OBJECT& other, const GX_COLLISION& collision, int32_t d) {
    switch (other.kind()) {
        case TL_CONSTANTS::dragon_kind:
            // No move-out here: the level drops killed aliens after the collision pass, and redraw
            // skips them.
            state_ = TL_CONSTANTS::alien_killed;
            break;
        case TL_CONSTANTS::chest_kind:
        case TL_CONSTANTS::stone_moving_kind:
        case TL_CONSTANTS::stone_fixed_kind:
        case TL_CONSTANTS::stone_border_horizontal_kind:
        case TL_CONSTANTS::stone_border_vertical_kind:
        case TL_CONSTANTS::exit_kind:
            // The standing state has no direction to reverse, so that alien is simply pushed
            // clear. Any other state, a killed one included, goes to turn_back.
            if (state_ == TL_CONSTANTS::alien_standing) {
                move_out_of(other);
            } else {
                turn_back(collision, d);
            }
            place_picture();
            break;
        default:
            break;
    }
}

// The box goes back to where its last move began and moves on along the
// directions for the parts of the frame before and after the contact. The
// unit directions are used as they are, not scaled to the speed.
void ALIEN::turn_back(const GX_COLLISION& collision, int32_t d) {
    // This takes a copy of the vector before direction_ is pointed at a new object, because the
    // first leg of the path still needs the old value.
    const GX_VECTOR_2D old_direction = *direction_;
    switch (state_) {
        case TL_CONSTANTS::alien_up:
            state_ = TL_CONSTANTS::alien_down;
            direction_ = gx_new_vector_2d(0.0, 1.0);
            break;
        case TL_CONSTANTS::alien_down:
            state_ = TL_CONSTANTS::alien_up;
            direction_ = gx_new_vector_2d(0.0, -1.0);
            break;
        case TL_CONSTANTS::alien_right:
            state_ = TL_CONSTANTS::alien_left;
            direction_ = gx_new_vector_2d(-1.0, 0.0);
            break;
        case TL_CONSTANTS::alien_left:
            state_ = TL_CONSTANTS::alien_right;
            direction_ = gx_new_vector_2d(1.0, 0.0);
            break;
        // In the standing or killed state the direction stays as it is, so both legs below use the
        // same vector.
        default:
            break;
    }
    const GX_VECTOR_2D& new_direction = *direction_;
    // t is the fraction of the frame that had passed at contact. For t = 0.25, d = 20, old (0,-1)
    // and new (0,1), the centre becomes last_center + (0,-0.005) + (0,0.015), which is a net
    // (0,0.01).
    const double t = collision.time();
    const double delay = static_cast<double>(d);
    const GX_VECTOR_2D c0 = last_center();
    // A t outside 0..1 leaves the centre untouched. At t = 1 the whole frame is spent in the new
    // direction, and at t = 0 it is spent in the old one.
    if (t > 0.0 && t < 1.0) {
        set_center(c0.plus(old_direction.times(t * delay / 1000.0)).plus(new_direction.times((1.0 - t) * delay / 1000.0)));
    } else if (t == 1.0) {
        set_center(c0.plus(new_direction.times(delay / 1000.0)));
    } else if (t == 0.0) {
        set_center(c0.plus(old_direction.times(delay / 1000.0)));
    }
}
