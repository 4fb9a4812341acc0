// gx_sprite.cpp: frame timing, play, pause and stepping of sprites.
#include "engine/graphics/gx_sprite.h"

#include <algorithm>

#include "engine/base/gx_support.h"
#include "engine/base/gx_time.h"

GX_SPRITE::GX_SPRITE(const GX_ANIMATION& animation, int32_t x, int32_t y) { make(animation, x, y); }

GX_SPRITE::GX_SPRITE(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y) {
    make_from_drawable(std::move(drawable), duration, x, y);
}

// Sets the position before any frame is added, because add_frame moves each frame to x_, y_. Size,
// playtime and cursor are left for prepare_animation.
void GX_SPRITE::reset(int32_t x, int32_t y) {
    do_loop_ = false;
    playing_ = false;
    time_paused_ = -1;
    x_ = x;
    y_ = y;
    animation_.clear();
}

void GX_SPRITE::make(const GX_ANIMATION& animation, int32_t x, int32_t y) {
    reset(x, y);
    // The animation's indices run from lower to upper inclusive, and each pair's second is a
    // duration. add_frame turns those durations into end times.
    for (int32_t i = animation.lower(); i <= animation.upper(); ++i) {
        const GX_ANIMATION::frame& pair = animation.item(i);
        if (pair.first()) pair.first()->set_x_y(x, y);
        add_frame(pair.first(), pair.second());
    }
    prepare_animation();
    set_visibility(true);
}

void GX_SPRITE::make_from_drawable(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration, int32_t x, int32_t y) {
    reset(x, y);
    if (drawable) drawable->set_x_y(x, y);
    animation_.emplace_back(std::move(drawable), duration);
    prepare_animation();
    set_visibility(true);
}

// End times are cumulative. For example, durations 100, 50 and 200 give ends 100, 150 and 350, and
// a playtime of 350.
void GX_SPRITE::add_frame(std::shared_ptr<GX_DRAWABLE> drawable, int32_t duration) {
    // Wrapping: end times far beyond 24 days give a pass that cannot be
    // timed rather than undefined arithmetic.
    const int32_t end = animation_.empty() ? duration : gx_ticks_add(animation_.back().second(), duration);
    if (drawable) drawable->set_x_y(x_, y_);
    animation_.emplace_back(std::move(drawable), end);
    prepare_animation();
}

// Null frames are kept in the list but add nothing to the size.
void GX_SPRITE::prepare_animation() {
    width_ = 0;
    height_ = 0;
    for (const frame& f : animation_) {
        if (!f.first()) continue;
        width_ = std::max(width_, f.first()->width());
        height_ = std::max(height_, f.first()->height());
    }
    playtime_ = animation_.empty() ? 0 : animation_.back().second();
    cursor_to_first();
}

void GX_SPRITE::cursor_to_first() {
    cursor_ = 0;
    current_frame_started_ = 0;
}

// On resume the start is shifted by the paused span. For example, started 1000, paused 1300 and
// resumed 1500 gives a start of 1200, so 300 ms have elapsed, as at the pause.
void GX_SPRITE::play() {
    const int32_t now = gx_time().ticks();
    if (time_paused_ == -1) {
        cursor_to_first();
        time_started_ = now;
    } else {
        time_started_ = gx_ticks_add(time_started_, gx_ticks_sub(now, time_paused_));
        time_paused_ = -1;
    }
    playing_ = true;
    current_frame();
}

// Leaves playing_ as it is; while paused, current_frame keeps returning the drawable under the
// cursor.
void GX_SPRITE::pause() { time_paused_ = gx_time().ticks(); }

void GX_SPRITE::stop() {
    cursor_to_first();
    time_paused_ = -1;
    playing_ = false;
}

// current_frame_started_ becomes the end time of the frame being left, and it goes back to 0 on
// the wrap to the first frame.
void GX_SPRITE::next_frame() {
    if (animation_.empty()) return;
    if (cursor_ + 1 == animation_.size()) {
        cursor_to_first();
    } else {
        current_frame_started_ = animation_[cursor_].second();
        ++cursor_;
    }
}

// Example with ends 100, 150, 350 and looping: at 400 ms, elapsed is 50. A cursor on the third
// frame (started 150) steps back round to the first, and 50 < 100 keeps it there.
GX_DRAWABLE* GX_SPRITE::current_frame() {
    if (!playing_) return nullptr;
    if (time_paused_ != -1) return cursor_drawable();
    if (animation_.empty()) return nullptr;
    if (playtime_ > 0) {
        const int32_t since_start = gx_ticks_sub(gx_time().ticks(), time_started_);
        // A non-looping sprite stops once a whole pass has elapsed, which also puts its cursor
        // back on the first frame.
        if (!do_loop_ && since_start >= playtime_) {
            stop();
            return nullptr;
        }
        const int32_t elapsed = since_start % playtime_;
        // Negative durations or a clock that went back could make the search
        // run round for ever; two rounds reach any frame that can be reached.
        std::size_t steps = 2 * animation_.size();
        while (elapsed < current_frame_started_ && steps > 0) {
            next_frame();
            --steps;
        }
        while (elapsed >= animation_[cursor_].second() && steps > 0) {
            next_frame();
            --steps;
            while (elapsed < current_frame_started_ && steps > 0) {
                next_frame();
                --steps;
            }
        }
    }
    GX_DRAWABLE* shown = cursor_drawable();
    if (shown != nullptr) shown->set_x_y(x_, y_);
    return shown;
}

// Draws nothing when hidden, when not playing, or after a non-looping pass has ended.
void GX_SPRITE::draw(GX_SURFACE& surface) {
    if (!is_visible()) return;
    if (GX_DRAWABLE* shown = current_frame()) {
        // The frame's drawing may replace the frames, which held it.
        const auto frame_held = gx_keep_alive(*shown);
        shown->draw(surface);
    }
}

void GX_SPRITE::draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface) {
    if (!is_visible()) return;
    if (GX_DRAWABLE* shown = current_frame()) {
        const auto frame_held = gx_keep_alive(*shown);
        shown->set_x(x_);
        shown->set_y(y_);
        shown->draw_part(part, surface);
    }
}

// Frames shared with other sprites made from the same animation move too.
void GX_SPRITE::set_x_y(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
    for (const frame& f : animation_) {
        if (f.first()) f.first()->set_x_y(x, y);
    }
}
