// Sprites: the frame shown by the tick count (driven through the time
// source's tick seam), looping and one-pass play, pause and resume, stop,
// stepping, size, moving, drawing, and passes that cannot be timed.
#include "engine/graphics/gx_sprite.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/base/gx_support.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_bitmap.h"
#include "graphics_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;

// A frame bitmap of width `tag`, so the width tells which frame is shown.
std::shared_ptr<GX_BITMAP> frame_bitmap(int tag, int height = 1) {
    auto b = std::make_shared<GX_BITMAP>(new_rgb(tag, height));
    b->set_visibility(true);
    return b;
}

class SpriteTest : public graphics_test {
protected:
    // A sprite of the given frame durations; frame k (1-based) is k pixels wide.
    std::unique_ptr<GX_SPRITE> sprite_of(std::initializer_list<int32_t> durations, bool loop) {
        std::unique_ptr<GX_SPRITE> s;
        int tag = 1;
        for (int32_t d : durations) {
            if (!s) {
                s = std::make_unique<GX_SPRITE>(frame_bitmap(tag), d, 0, 0);
            } else {
                s->add_frame(frame_bitmap(tag), d);
            }
            ++tag;
        }
        s->set_do_loop(loop);
        return s;
    }
    // The 1-based frame shown now, 0 for none.
    static int shown(GX_SPRITE& s) {
        GX_DRAWABLE* d = s.current_frame();
        return d == nullptr ? 0 : d->width();
    }

    gx_test::fake_clock clock{1000};
    int32_t& now = clock.now;
};

TEST_F(SpriteTest, FrameEndTimesAccumulate) {
    auto s = sprite_of({100, 50, 200}, true);
    std::vector<int32_t> ends;
    for (const auto& f : s->animation()) ends.push_back(f.second());
    EXPECT_EQ(ends, (std::vector<int32_t>{100, 150, 350}));
    EXPECT_EQ(s->playtime(), 350);
    EXPECT_EQ(s->animation_cursor(), 1);
    EXPECT_FALSE(s->playing());
    EXPECT_EQ(shown(*s), 0);  // not playing: nothing
}

TEST_F(SpriteTest, TheFrameShownFollowsTheTimeSincePlay) {
    struct timing_case {
        int32_t after_play;
        int looping, once;  // frame shown, 0 for none
    };
    // Frames of 100, 50 and 200 ms end at 100, 150 and 350.
    const timing_case cases[] = {
        {0, 1, 1},     {99, 1, 1},    {100, 2, 2},  {120, 2, 2},  {149, 2, 2},  {150, 3, 3},
        {349, 3, 3},   {350, 1, 0},   {360, 1, 0},  {470, 2, 0},  {699, 3, 0},  {700, 1, 0},
        {35000 + 160, 3, 0},
    };
    // Each time on a fresh sprite (the search starts from the first frame) ...
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after_play);
        for (bool loop : {true, false}) {
            now = 1000;
            auto s = sprite_of({100, 50, 200}, loop);
            s->play();
            now = 1000 + c.after_play;
            EXPECT_EQ(shown(*s), loop ? c.looping : c.once) << (loop ? "looping" : "once");
        }
    }
    // ... and on one looping sprite asked at each time in turn (the search
    // goes on from the frame shown before, wrapping into the next pass).
    now = 1000;
    auto s = sprite_of({100, 50, 200}, true);
    s->play();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after_play);
        now = 1000 + c.after_play;
        EXPECT_EQ(shown(*s), c.looping);
    }
}

TEST_F(SpriteTest, APassThatPlaysOnceStopsTheSpriteAndPlayStartsItAgain) {
    auto s = sprite_of({100, 50, 200}, false);
    s->play();
    now += 349;
    EXPECT_EQ(shown(*s), 3);
    now += 1;
    EXPECT_EQ(shown(*s), 0);
    EXPECT_FALSE(s->playing());
    EXPECT_EQ(s->animation_cursor(), 1);
    s->play();
    EXPECT_TRUE(s->playing());
    EXPECT_EQ(shown(*s), 1);
    now += 120;
    EXPECT_EQ(shown(*s), 2);
}

TEST_F(SpriteTest, PauseFreezesTheFrameAndResumeGoesOnFromIt) {
    auto s = sprite_of({100, 50, 200}, true);
    s->play();
    now += 120;
    EXPECT_EQ(shown(*s), 2);  // drawn, as every frame of the game draws it
    s->pause();
    now += 5000;
    EXPECT_EQ(shown(*s), 2);
    EXPECT_TRUE(s->playing());
    s->play();
    EXPECT_FALSE(s->is_paused());
    EXPECT_EQ(shown(*s), 2);
    now += 29;
    EXPECT_EQ(shown(*s), 2);
    now += 1;
    EXPECT_EQ(shown(*s), 3);
}

TEST_F(SpriteTest, ASecondPauseOverwritesTheFirst) {
    auto s = sprite_of({100, 50, 200}, true);
    s->play();
    now = 1050;
    s->pause();
    now = 1100;
    s->pause();  // only the 100 ms from here on are added to the start
    now = 1200;
    s->play();
    EXPECT_EQ(s->time_started(), 1100);
    EXPECT_EQ(shown(*s), 2);  // 100 ms into the pass
}

TEST_F(SpriteTest, PauseBeforePlayMakesPlayResumeFromTheStartTimeZero) {
    auto s = sprite_of({100, 50, 200}, true);
    s->pause();  // at 1000
    now = 1200;
    s->play();   // time_started := 0 + (1200 - 1000)
    EXPECT_EQ(s->time_started(), 200);
    EXPECT_EQ(shown(*s), 3);  // 1000 mod 350 = 300
}

TEST_F(SpriteTest, StopClearsPlayingAndThePause) {
    auto s = sprite_of({100, 50, 200}, true);
    s->play();
    now += 200;
    s->pause();
    s->stop();
    EXPECT_FALSE(s->playing());
    EXPECT_FALSE(s->is_paused());
    EXPECT_EQ(s->animation_cursor(), 1);
    EXPECT_EQ(shown(*s), 0);
    now += 10;
    s->play();  // a restart, not a resume
    EXPECT_EQ(s->time_started(), now);
    EXPECT_EQ(shown(*s), 1);
}

TEST_F(SpriteTest, NextFrameStepsAPausedSpriteRoundTheFrames) {
    auto s = sprite_of({100, 50, 200}, false);
    s->play();
    s->pause();
    const int expected[] = {2, 3, 1, 2};
    const int32_t starts[] = {100, 150, 0, 100};
    for (int i = 0; i < 4; ++i) {
        s->next_frame();
        EXPECT_EQ(shown(*s), expected[i]) << i;
        EXPECT_EQ(s->current_frame_started(), starts[i]) << i;
    }
}

TEST_F(SpriteTest, AddFrameMovesTheFrameAndPutsTheCursorBackOnTheFirst) {
    auto s = sprite_of({100, 50}, true);
    s->set_x_y(7, 9);
    s->play();
    s->pause();
    s->next_frame();
    auto added = frame_bitmap(3);
    s->add_frame(added, 25);
    EXPECT_EQ(s->animation_cursor(), 1);
    EXPECT_EQ(s->current_frame_started(), 0);
    EXPECT_EQ(s->animation().back().second(), 175);
    EXPECT_EQ(s->playtime(), 175);
    EXPECT_EQ(added->x(), 7);
    EXPECT_EQ(added->y(), 9);
}

TEST_F(SpriteTest, SizeIsTheLargestFrameWidthAndHeight) {
    GX_SPRITE s(frame_bitmap(32, 32), 100, 0, 0);
    s.add_frame(frame_bitmap(40, 20), 100);
    s.add_frame(nullptr, 100);
    EXPECT_EQ(s.width(), 40);
    EXPECT_EQ(s.height(), 32);
    EXPECT_EQ(GX_SPRITE(nullptr, 100, 0, 0).width(), 0);
}

TEST_F(SpriteTest, MovingMovesEveryFrameSoAPausedFrameDrawsThereToo) {
    GX_SURFACE surface(new_rgb(12, 6));
    auto first = frame_bitmap(2, 2);
    first->fill(GX_COLOR(255, 0, 0));
    auto second = frame_bitmap(3, 1);
    second->fill(GX_COLOR(0, 255, 0));
    GX_SPRITE s(first, 100, 1, 1);
    s.add_frame(second, 100);
    s.set_do_loop(true);
    s.play();
    s.pause();
    s.set_x_y(8, 3);
    for (const auto& f : s.animation()) {
        EXPECT_EQ(f.first()->x(), 8);
        EXPECT_EQ(f.first()->y(), 3);
    }
    surface.draw_object(s);
    EXPECT_EQ(pixel_map(surface, 0, 0, 12, 6), rows({"............",
                                                     "............",
                                                     "............",
                                                     "........##..",
                                                     "........##..",
                                                     "............"}));
    // Playing on: the second frame shows at the sprite's place.
    s.play();
    now += 100;
    surface.clear();
    surface.draw_object(s);
    EXPECT_EQ(pixel_map(surface, 0, 0, 12, 6), rows({"............",
                                                     "............",
                                                     "............",
                                                     "........###.",
                                                     "............",
                                                     "............"}));
    // Invisible or stopped: nothing.
    surface.clear();
    s.set_visibility(false);
    s.draw(surface);
    s.set_visibility(true);
    s.stop();
    s.draw(surface);
    EXPECT_EQ(lit_count(surface, 0, 0, 12, 6), 0);
}

TEST_F(SpriteTest, DrawPartShowsThePartOfTheFrameAtTheSpritesPlace) {
    GX_SURFACE surface(new_rgb(8, 4));
    auto picture = frame_bitmap(4, 2);
    picture->fill(GX_COLOR(255, 255, 255));
    GX_SPRITE s(picture, 100, 2, 1);
    s.play();
    picture->set_x_y(6, 3);  // moved away by someone else sharing it
    s.draw_part(GX_BLITTING_RECTANGLE(1, 0, 2, 1), surface);
    EXPECT_EQ(pixel_map(surface, 0, 0, 8, 4), rows({"........", "..##....", "........", "........"}));
}

TEST_F(SpriteTest, SpritesOfOneAnimationShareAndMoveTheSameBitmaps) {
    gx_test::scoped_work_dir dir;
    SDL_Surface* picture = new_rgb(3, 3);
    ASSERT_EQ(SDL_SaveBMP(picture, "p.bmp"), 0);
    SDL_FreeSurface(picture);
    gx_test::write_file("p.anim", "p.bmp 100\np.bmp 100\n");
    GX_ANIMATION animation("p.anim");
    GX_SPRITE a(animation, 10, 10);
    GX_SPRITE b(animation, 50, 50);
    EXPECT_EQ(a.animation()[0].first(), animation.item(1).first());
    EXPECT_EQ(a.animation()[0].first(), b.animation()[0].first());
    EXPECT_EQ(animation.item(1).first()->x(), 50);
    a.play();
    EXPECT_EQ(animation.item(1).first()->x(), 10);  // shown by a, so at a's place
    EXPECT_EQ(a.width(), 3);
    EXPECT_EQ(a.playtime(), 200);
}

TEST_F(SpriteTest, APassThatCannotBeTimedShowsTheCursorsFrameAndEnds) {
    struct untimed_case {
        const char* name;
        std::initializer_list<int32_t> durations;
    };
    const untimed_case cases[] = {
        {"one frame of 0 ms", {0}},
        {"all frames 0 ms", {0, 0, 0}},
        {"negative pass", {-5, 10, -20}},
        {"end times beyond the 32-bit range", {2147483647, 2147483647}},
    };
    for (const auto& c : cases) {
        for (bool loop : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (loop ? ", looping" : ", once"));
            now = 1000;
            auto s = sprite_of(c.durations, loop);
            EXPECT_LE(s->playtime(), 0);
            s->play();
            EXPECT_EQ(shown(*s), 1);
            now += 12345;
            EXPECT_EQ(shown(*s), 1);
            EXPECT_TRUE(s->playing());
            s->pause();
            s->next_frame();
            EXPECT_EQ(shown(*s), c.durations.size() > 1 ? 2 : 1);
        }
    }
}

TEST_F(SpriteTest, NegativeDurationsOrAClockGoingBackNeverHang) {
    // Positive pass, but end times that go back and forth.
    auto s = sprite_of({50, -30, 100}, true);
    EXPECT_EQ(s->playtime(), 120);
    s->play();
    for (int32_t t = 0; t < 400; t += 7) {
        now = 1000 + t;
        EXPECT_GE(shown(*s), 1);
    }
    // A clock earlier than the start gives a negative elapsed time.
    auto t = sprite_of({100, 50, 200}, true);
    now = 5000;
    t->play();
    now = 4000;
    EXPECT_GE(shown(*t), 1);
}

TEST_F(SpriteTest, FrameTimesCarryOverTheWrapOfTheTickCount) {
    auto s = sprite_of({100, 50, 200}, false);
    now = 2147483647 - 20;
    s->play();
    now = gx_ticks_add(now, 120);  // wrapped to a negative tick count
    ASSERT_LT(now, 0);
    EXPECT_EQ(shown(*s), 2);
    now = gx_ticks_add(now, 230);
    EXPECT_EQ(shown(*s), 0);
}

// A frame whose drawing replaces the frames of its sprite (the only owner
// of the frame) before it draws itself.
class replacing_frame : public GX_DRAWABLE {
public:
    explicit replacing_frame(GX_SPRITE*& sprite) : sprite_(sprite), image_(new_rgb(4, 4)) {
        image_.fill(GX_COLOR(255, 255, 255));
        set_visibility(true);
    }
    void draw(GX_SURFACE& surface) override {
        if (GX_SPRITE* s = std::exchange(sprite_, nullptr)) s->make_from_drawable(frame_bitmap(1), 100, x(), y());
        surface.blit_surface(image_, x(), y());
    }
    int32_t width() const override { return 4; }
    int32_t height() const override { return 4; }

private:
    GX_SPRITE*& sprite_;
    GX_SURFACE image_;
};

TEST_F(SpriteTest, AFrameThatReplacesTheSpritesFramesWhileItDrawsStaysAliveToTheEnd) {
    for (bool part : {false, true}) {
        SCOPED_TRACE(part ? "draw_part" : "draw");
        GX_SPRITE* target = nullptr;
        auto frame = std::make_shared<replacing_frame>(target);
        std::weak_ptr<GX_DRAWABLE> watch = frame;
        GX_SPRITE sprite(frame, 100, 2, 3);
        frame.reset();
        target = &sprite;
        sprite.play();
        GX_SURFACE s(new_rgb(10, 10));
        if (part) {
            sprite.draw_part(GX_BLITTING_RECTANGLE(0, 0, 4, 4), s);
        } else {
            sprite.draw(s);
        }
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(sprite.animation().size(), 1u);
        EXPECT_NE(read_pixel(s, 2, 3), 0u);
    }
}

}  // namespace
