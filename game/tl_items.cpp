/*
 * Sets up the two collectables and the exit door. Each one ignores every kind but the dragon and
 * on contact only sets its flag, which the level turns into score or a change of level.
 */
#include "game/tl_items.h"

POINT_BONUS::POINT_BONUS(const GX_ANIMATION& animation, int32_t x, int32_t y) {
    make_playing(animation, x, y);
    make_box_from_picture();
}

void POINT_BONUS::handle_collision(TL_OBJECT& other, const GX_COLLISION&, int32_t) {
    if (other.kind() == TL_CONSTANTS::dragon_kind) collected_ = true;
}

CHEST::CHEST(const GX_ANIMATION& animation, int32_t x, int32_t y) {
    // GX_SPRITE::make is called directly rather than make_playing, so the chest doesn't loop. play
    // followed by pause holds it on its first frame.
    GX_SPRITE::make(animation, x, y);
    set_do_loop(false);
    play();
    pause();
    make_box_from_picture();
}

void CHEST::handle_collision(TL_OBJECT& other, const GX_COLLISION&, int32_t) {
    if (other.kind() != TL_CONSTANTS::dragon_kind) return;
    collected_ = true;
    // Stepping on by one frame shows the opened chest. Once it is scored, the level removes it
    // from the detectors, so this runs again only until that happens.
    next_frame();
}

EXIT::EXIT(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y) {
    make_playing(std::move(drawable), duration, x, y);
    make_box_from_picture();
}

void EXIT::handle_collision(TL_OBJECT& other, const GX_COLLISION&, int32_t) {
    if (other.kind() == TL_CONSTANTS::dragon_kind) arrived_ = true;
}
