/*
 * Holds the shared mechanics of game objects. An object keeps its box and its picture in step
 * through place_picture, moves its box by speed and frame time with move_along, and is pushed
 * clear of another box by move_out_of. move_along and the collision reactions each finish by
 * placing the picture. The sprite objects are started as looping animations.
 */
#include "game/tl_object.h"

#include "engine/base/gx_support.h"
#include "engine/graphics/gx_animation.h"
#include "engine/graphics/gx_rectangle.h"

void TL_OBJECT::place_picture() {
    // For left 110.7 with offset 10, the picture goes to x 100. Flooring keeps the picture on
    // whole pixels while the box keeps its fraction.
    picture().set_x_y(gx_floor_int32(left() - image_offset_x_), gx_floor_int32(top() - image_offset_y_));
}

void TL_OBJECT::move_along(const GX_VECTOR_2D& direction, double speed, double d) {
    // A zero vector has no direction to stretch to the speed, so it is caught before set_length.
    if (direction.length() == 0.0) return;
    GX_VECTOR_2D step = direction;
    step.set_length(speed);
    // At speed 150 and d = 20 the step is 3 pixels. Pressing (1,1) gives a vector of length 150,
    // about (106.07, 106.07), which becomes about 2.12 pixels on each axis, so diagonals go no
    // faster.
    step = step.times(d / 1000.0);
    move_by(step.x(), step.y());
    place_picture();
}

void TL_OBJECT::make_box_from_picture() { make_from_rectangle(*picture().bounding_box()); }

void TL_OBJECT::move_out_of(const TL_OBJECT& other) {
    // All edges are read before the centre changes, so every case below compares the overlap as it
    // was.
    const double l = left(), r = right(), t = top(), b = bottom();
    const double l2 = other.left(), r2 = other.right(), t2 = other.top(), b2 = other.bottom();
    const double hw = half_width(), hh = half_height();
    const double x = center().x(), y = center().y();

    // These lambdas move the centre along one axis only and leave last_center alone, so a later
    // turn_back still starts from where the frame's move began.
    auto set_y = [&](double value) { set_center_keeping_last(GX_VECTOR_2D(x, value)); };
    auto set_x = [&](double value) { set_center_keeping_last(GX_VECTOR_2D(value, y)); };

    // When one box spans the other across x, the overlap is resolved vertically. For example, with
    // the other's top at 100 and hh 16, the centre y becomes 84 - gap. When neither box spans the
    // other, a corner is inside it: the smaller overlap decides the axis, and a tie moves along x.
    // When no case matches, nothing moves.
    if ((l2 <= l && r2 >= r) || (l2 >= l && r2 <= r)) {
        if (t2 < b && b < b2) {
            set_y(t2 - hh - gap);
        } else if (t2 < t && t < b2) {
            set_y(b2 + hh + gap);
        }
    } else if ((t2 <= t && b2 >= b) || (t2 >= t && b2 <= b)) {
        // The same rule as above, but across y: when one box spans the other vertically, the push
        // goes sideways.
        if (l2 < l && l < r2) {
            set_x(r2 + hw + gap);
        } else if (l2 < r && r < r2) {
            set_x(l2 - hw - gap);
        }
    } else if (l < l2 && l2 < r && t2 < b && b < b2) {
        // Bottom-right corner inside the other.
        if (static_cast<float>(b - t2) >= static_cast<float>(r - l2)) set_x(l2 - hw - gap); else set_y(t2 - hh - gap);
    } else if (l < l2 && l2 < r && t2 < t && t < b2) {
        // Top-right corner inside.
        if (static_cast<float>(b2 - t) >= static_cast<float>(r - l2)) set_x(l2 - hw - gap); else set_y(b2 + hh + gap);
    } else if (l < r2 && r2 < r && t2 < b && b < b2) {
        // Bottom-left corner inside.
        if (static_cast<float>(b - t2) >= static_cast<float>(r2 - l)) set_x(r2 + hw + gap); else set_y(t2 - hh - gap);
    } else if (l < r2 && r2 < r && t2 < t && t < b2) {
        // Top-left corner inside.
        if (static_cast<float>(b2 - t) >= static_cast<float>(r2 - l)) set_x(r2 + hw + gap); else set_y(b2 + hh + gap);
    }
}

void TL_SPRITE_OBJECT::make_playing(const GX_ANIMATION& animation, int32_t x, int32_t y) {
    GX_SPRITE::make(animation, x, y);
    set_do_loop(true);
    // Objects built here loop and run from the start; CHEST builds itself without this so that it
    // stays still.
    play();
}

void TL_SPRITE_OBJECT::make_playing(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y) {
    make_from_drawable(std::move(drawable), duration, x, y);
    set_do_loop(true);
    play();
}
