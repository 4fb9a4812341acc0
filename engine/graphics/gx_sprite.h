// gx_sprite.h: GX_SPRITE, a drawable that shows one frame of an animation,
// chosen by the time since it started playing. It loops or plays once,
// pauses and resumes, and can be stepped frame by frame. Game objects are
// sprites.
//
// The frame drawables are held, not copied: a sprite made from a GX_ANIMATION
// uses the animation's very bitmaps, so sprites made from one animation move
// the same bitmaps (each moves the frame to its own position before showing
// it). The sprite keeps, for every frame, its end time in milliseconds from
// the start of a pass.
//
// Ticks are the time source's (gx_time().ticks(): SDL's tick count, or the
// tests' tick source); the paused delayed procedures do not stop sprites.
// Tick differences are taken with wrapping arithmetic.
//
// A pass of 0 ms or less (all durations 0, or negative durations) cannot be
// timed: a playing sprite then shows the frame under its cursor and does not
// advance; next_frame still steps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/gx_pair.h"
#include "engine/graphics/gx_animation.h"
#include "engine/graphics/gx_drawable.h"

class GX_SPRITE : public GX_DRAWABLE {
public:
    // A frame's drawable and its end time within a pass.
    using frame = GX_PAIR<std::shared_ptr<GX_DRAWABLE>, int32_t>;

    // make: the animation's frames at (x, y), stopped, not looping.
    GX_SPRITE(const GX_ANIMATION& animation, int32_t x, int32_t y);
    // make_from_drawable: one frame of the given duration at (x, y).
    GX_SPRITE(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y);

    // The creations again, on an existing sprite: the frames are replaced.
    void make(const GX_ANIMATION& animation, int32_t x, int32_t y);
    void make_from_drawable(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y);

    const std::vector<frame>& animation() const { return animation_; }
    // The 1-based index of the frame under the cursor (0 without frames).
    int32_t animation_cursor() const { return animation_.empty() ? 0 : static_cast<int32_t>(cursor_) + 1; }
    bool do_loop() const { return do_loop_; }
    bool playing() const { return playing_; }
    bool is_paused() const { return time_paused_ != -1; }
    int32_t time_paused() const { return time_paused_; }
    int32_t time_started() const { return time_started_; }
    int32_t playtime() const { return playtime_; }
    int32_t current_frame_started() const { return current_frame_started_; }

    // Appends a frame ending `duration` after the last one, moves it to the
    // sprite's position, then prepare_animation.
    void add_frame(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration);
    // Size from the largest frame, playtime from the last end time, cursor
    // on the first frame.
    void prepare_animation();

    // Restarts, or resumes when paused (the paused span shifts the start).
    void play();
    // Freezes the frame shown; a second pause overwrites the first.
    void pause();
    // Back to the first frame, not paused, not playing.
    void stop();
    void set_do_loop(bool flag) { do_loop_ = flag; }
    // Steps by hand, from the last frame back to the first.
    void next_frame();

    // The drawable to show now, moved to the sprite's position, or none (not
    // playing, or a pass of a non-looping sprite has ended, which stops it).
    GX_DRAWABLE* current_frame();

    void draw(GX_SURFACE& surface) override;
    void draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface) override;
    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    // Moves every frame along.
    void set_x_y(int32_t x, int32_t y) override;

protected:
    // For descendants that call make or make_from_drawable themselves.
    GX_SPRITE() = default;

private:
    // The first steps of both creations.
    void reset(int32_t x, int32_t y);
    void cursor_to_first();
    GX_DRAWABLE* cursor_drawable() const {
        return animation_.empty() ? nullptr : animation_[cursor_].first().get();
    }

    std::vector<frame> animation_;
    std::size_t cursor_ = 0;
    bool do_loop_ = false;
    bool playing_ = false;
    int32_t time_paused_ = -1;
    int32_t time_started_ = 0;
    int32_t playtime_ = 0;
    int32_t current_frame_started_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};
