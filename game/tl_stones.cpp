/*
 * Makes the walls and stones and gives the moving stone its reactions. A wall box is built at the
 * origin and then shifted with place_at. Moving stones react to obstacles and aliens by moving
 * back out. When a stone is pushed, its pusher is then moved out of the stone as well, so the two
 * never overlap. Fixed stones and walls never react.
 */
#include "game/tl_stones.h"

#include "engine/base/gx_error_handler.h"

void STONE_BORDER::place_at(int32_t x, int32_t y) {
    // The picture is set absolutely while the box is moved relative to where it is. The two agree
    // only for a box that is still at the origin.
    picture().set_x_y(x, y);
    move_by(x, y);
}

STONE_BORDER_HORIZONTAL::STONE_BORDER_HORIZONTAL(std::shared_ptr<GX_DRAWABLE> tile, int32_t count)
    : GX_TILE_PATTERN_HORIZONTAL(std::move(tile), count) {
    make_box_from_picture();
}

STONE_BORDER_VERTICAL::STONE_BORDER_VERTICAL(std::shared_ptr<GX_DRAWABLE> tile, int32_t count)
    : GX_TILE_PATTERN_VERTICAL(std::move(tile), count) {
    make_box_from_picture();
}

STONE_MOVING::STONE_MOVING(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y) {
    make_playing(std::move(drawable), duration, x, y);
    direction_ = gx_new_vector_2d(0.0, 0.0);
    make_box_from_picture();
}

void STONE_MOVING::set_direction(std::shared_ptr<GX_VECTOR_2D> v) {
    gx_require_object(v.get(), "STONE_MOVING", "set_direction", "direction");
    direction_ = std::move(v);
}

void STONE_MOVING::handle_collision(TL_OBJECT& other, const GX_COLLISION&, int32_t) {
    switch (other.kind()) {
        case TL_CONSTANTS::alien_kind:
            // An alien drives a stone back only while the stone is being pushed in this frame.
            // Otherwise the stone stays and the alien deals with the contact itself.
            if (!pushed_) break;
            move_out_of(other);
            place_picture();
            // pushed_by_ is reset to null at the start of every frame and set only by a dragon, so
            // this pointer never reaches past the current frame.
            if (pushed_by_ != nullptr) pushed_by_->move_out_of(*this);
            break;
        case TL_CONSTANTS::chest_kind:
        case TL_CONSTANTS::stone_moving_kind:
        case TL_CONSTANTS::stone_fixed_kind:
        case TL_CONSTANTS::stone_border_horizontal_kind:
        case TL_CONSTANTS::stone_border_vertical_kind:
        case TL_CONSTANTS::exit_kind:
            // A stone is moved out of an obstacle even when it isn't pushed, so it never stays
            // overlapping.
            move_out_of(other);
            place_picture();
            // Only the pusher's box moves back; its picture follows on its next move.
            if (pushed_ && pushed_by_ != nullptr) pushed_by_->move_out_of(*this);
            break;
        default:
            break;
    }
}

STONE_FIXED::STONE_FIXED(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y) {
    make_playing(std::move(drawable), duration, x, y);
    make_box_from_picture();
}
