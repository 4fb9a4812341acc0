// The level scene played for real: the frame clock, keys, pause, contacts,
// score and lives, drawing and the hand-overs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/application/gx_frame_counter.h"
#include "engine/base/gx_support.h"
#include "game/start.h"
#include "game/zlevels.h"
#include "tests/game/game_test_support.h"

namespace {

// Fixture helpers that inspect a level's collision detectors and the scene it hands over to; the
// clock now_, key_down, key_up and play come from tl_test::game_test.
class LevelTest : public tl_test::game_test {
protected:
    // Matches by identity: true only when set i of detector d holds a pointer to this very object,
    // not an equal one.
    static bool in_set(const GX_COLLISION_DETECTOR& d, int32_t i, const GX_COLLIDABLE& c) {
        const auto& s = d.set(i);
        return std::any_of(s.begin(), s.end(), [&](const auto& p) { return p.get() == &c; });
    }
    static bool in_any_set(const GX_COLLISION_DETECTOR& d, const GX_COLLIDABLE& c) {
        // Detector sets are numbered from 1 through count(), inclusive, so the loop starts at 1
        // and ends at count().
        for (int32_t i = 1; i <= d.count(); ++i) {
            if (in_set(d, i, c)) return true;
        }
        return false;
    }
    // The successor is told apart by its dynamic type; a null next scene gives false here and
    // nullptr in next_level.
    static bool hands_over_to_start(const ZLEVEL& level) { return dynamic_cast<START*>(level.next_scene()) != nullptr; }
    static ZLEVEL* next_level(const ZLEVEL& level) { return dynamic_cast<ZLEVEL*>(level.next_scene()); }
    // Puts the dragon's box with its top-left corner at (x, y).
    static void put_dragon(ZLEVEL& level, double x, double y) {
        // The dragon's box is 60 by 60 (110..170 by 360..420 at the start), so its centre is 30
        // right and 30 down of the corner; put_dragon(level, 700, 400) gives the box 700..760 by
        // 400..460.
        level.dragon().set_center(GX_VECTOR_2D(x + 30, y + 30));
    }
};

// Level 3 has aliens, inner walls, bonuses and three moving stones, so both detectors are filled:
// the main one holds three sets (dragon, aliens, everything else), and the stones' detector holds
// one set of obstacles plus one set per stone, four in all.
TEST_F(LevelTest, PreparationFillsBothDetectorsInOrder) {
    ZLEVEL03 level;
    level.initialize_scene();
    const GX_COLLISION_DETECTOR& main = level.collision_detector();
    const GX_COLLISION_DETECTOR& stones = level.collision_detector_movable_stones();
    ASSERT_EQ(main.count(), 3);
    ASSERT_EQ(stones.count(), 4);

    // Set 3 is checked element by element in this order: exit, border walls, inner walls, moving
    // stones, bonuses.
    std::vector<const GX_COLLIDABLE*> set3;
    set3.push_back(&level.exit());
    for (const auto& w : level.walls_border()) set3.push_back(w.get());
    for (const auto& w : *level.walls_interior()) set3.push_back(w.get());
    for (const auto& s : *level.stones_moving()) set3.push_back(s.get());
    for (const auto& b : *level.bonus()) set3.push_back(b.get());
    ASSERT_EQ(main.set(3).size(), set3.size());
    for (std::size_t i = 0; i < set3.size(); ++i) EXPECT_EQ(main.set(3)[i].get(), set3[i]) << i;
    ASSERT_EQ(main.set(1).size(), 1u);
    EXPECT_EQ(main.set(1)[0].get(), &level.dragon());
    ASSERT_EQ(main.set(2).size(), 2u);
    EXPECT_EQ(main.set(2)[1].get(), (*level.aliens())[1].get());

    // A stone's obstacles are the dragon, exit, walls, bonuses and aliens, but not the other
    // stones, which each sit alone in a set of their own.
    std::vector<const GX_COLLIDABLE*> set1{&level.dragon(), &level.exit()};
    for (const auto& w : level.walls_border()) set1.push_back(w.get());
    for (const auto& w : *level.walls_interior()) set1.push_back(w.get());
    for (const auto& b : *level.bonus()) set1.push_back(b.get());
    for (const auto& a : *level.aliens()) set1.push_back(a.get());
    ASSERT_EQ(stones.set(1).size(), set1.size());
    for (std::size_t i = 0; i < set1.size(); ++i) EXPECT_EQ(stones.set(1)[i].get(), set1[i]) << i;
    // k runs over the three stones: stone k-1 is the only member of set k+1, so sets 2, 3 and 4
    // hold stones 0, 1 and 2.
    for (int32_t k = 1; k <= 3; ++k) {
        ASSERT_EQ(stones.set(k + 1).size(), 1u);
        EXPECT_EQ(stones.set(k + 1)[0].get(), (*level.stones_moving())[static_cast<std::size_t>(k - 1)].get());
    }
}

// Level 1 has neither moving stones nor inner walls, yet its second detector still gets its one
// common set.
TEST_F(LevelTest, LevelWithoutStonesHasASecondDetectorOfOneSet) {
    ZLEVEL01 level;
    level.initialize_scene();
    EXPECT_EQ(level.collision_detector_movable_stones().count(), 1);
    EXPECT_FALSE(level.stones_moving().has_value());
    EXPECT_FALSE(level.walls_interior().has_value());
}

TEST_F(LevelTest, PreparationSetsUpWallsIconsTextsAndClock) {
    ZLEVEL01 level;
    level.initialize_scene();
    // Border walls as left, top, right, bottom: an 85-pixel band on each side of the playing field
    // 85..935 by 85..680, which is 850 by 595 pixels.
    const double boxes[4][4] = {{0, 0, 1020, 85}, {0, 85, 85, 680}, {935, 85, 1020, 680}, {0, 680, 1020, 765}};
    ASSERT_EQ(level.walls_border().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& w = *level.walls_border()[static_cast<std::size_t>(i)];
        EXPECT_EQ(w.left(), boxes[i][0]);
        EXPECT_EQ(w.top(), boxes[i][1]);
        EXPECT_EQ(w.right(), boxes[i][2]);
        EXPECT_EQ(w.bottom(), boxes[i][3]);
    }
    // Seven life icons in a row below the bottom wall, 80 pixels apart, starting at x 0 and all at
    // y 780.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(level.lives_icons()[static_cast<std::size_t>(i)]->x(), i * 80);
        EXPECT_EQ(level.lives_icons()[static_cast<std::size_t>(i)]->y(), 780);
    }
    EXPECT_EQ(level.score_str().value(), "score: 0");
    EXPECT_EQ(level.score_str().x(), 0);
    EXPECT_EQ(level.score_str().y(), 870);
    ASSERT_NE(level.frame_counter(), nullptr);
    EXPECT_TRUE(level.frame_counter()->is_visible());
    EXPECT_EQ(level.frame_counter()->x(), 870);
    EXPECT_EQ(level.lives(), 4);
    // last_frame is taken from the test clock now_ during preparation.
    EXPECT_EQ(level.last_frame(), now_);
    EXPECT_FALSE(level.is_paused());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

// Holding right makes the dragon's step show how much time each frame was given.
TEST_F(LevelTest, FrameDelayIsCappedAndTheClockReadAgain) {
    ZLEVEL01 level;
    key_down(SDLK_RIGHT);
    std::vector<int32_t> delays;
    double left_before_jump = 0;
    play(level, [&](int frame) {
        delays.push_back(level.frame_delay());
        if (frame == 1) { EXPECT_EQ(level.last_frame(), now_); }
        if (frame == 2) {
            left_before_jump = level.dragon().left();
            // 1000 ms pass, far more than the 200 ms cap on a frame.
            now_ += 1000;  // a long stall before the next frame
        }
        if (frame == 3) {
            EXPECT_EQ(level.last_frame(), now_);
            // The cap of 200 ms at 150 pixels per second gives a 30-pixel step, not the 150 a full
            // second would give.
            EXPECT_NEAR(level.dragon().left() - left_before_jump, 30.0, 1e-9);
        }
    }, 4);
    // The first frame's tick comes right away; then a slice each.
    ASSERT_EQ(delays.size(), 4u);
    EXPECT_EQ(delays[0], 0);
    EXPECT_EQ(delays[1], 30);
    // The stalled frame is capped at 200 although 1000 ms went by; the next frame is back to 30
    // because last_frame was read again, as frame 3 checks.
    EXPECT_EQ(delays[2], 200);
    EXPECT_EQ(delays[3], 30);
}

// At 30 ms a frame, 150 pixels per second gives 4.5 pixels; two perpendicular arrows share that
// along the diagonal, 4.5/√2 on each axis, so the speed stays 4.5, and opposite arrows cancel.
TEST_F(LevelTest, ArrowsSteerTheDragonAt150PixelsPerSecond) {
    const struct {
        std::vector<int> keys;
        double dx, dy;
    } cases[] = {
        {{SDLK_RIGHT}, 4.5, 0},
        {{SDLK_UP}, 0, -4.5},
        {{SDLK_UP, SDLK_RIGHT}, 4.5 / std::sqrt(2.0), -4.5 / std::sqrt(2.0)},
        {{SDLK_LEFT, SDLK_RIGHT}, 0, 0},
        {{SDLK_UP, SDLK_DOWN}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.size());
        ZLEVEL01 level;
        for (int k : c.keys) key_down(k);
        GX_VECTOR_2D before;
        play(level, [&](int frame) {
            if (frame == 2) before = level.dragon().center();
            if (frame == 3) {
                EXPECT_NEAR(level.dragon().center().x() - before.x(), c.dx, 1e-9);
                EXPECT_NEAR(level.dragon().center().y() - before.y(), c.dy, 1e-9);
            }
        }, 3);
        // With opposite arrows the direction vector itself is zero length, not merely a position
        // that happens to stay the same.
        if (c.dx == 0 && c.dy == 0) { EXPECT_EQ(level.dragon().direction()->length(), 0.0); }
    }
}

// Down is released at frame 2, so from frame 3 to 5 the dragon's top must not change.
TEST_F(LevelTest, ReleasedArrowStopsTheDragon) {
    ZLEVEL01 level;
    key_down(SDLK_DOWN);
    double top = 0;
    play(level, [&](int frame) {
        if (frame == 2) key_up(SDLK_DOWN);
        if (frame == 3) top = level.dragon().top();
        if (frame == 5) { EXPECT_EQ(level.dragon().top(), top); }
    }, 5);
    // The slot read here for down must be cleared by the release.
    EXPECT_FALSE(level.pressed_key(2));
}

// Level 2 with three lives, so the extra life from L shows up as 4.
TEST_F(LevelTest, PauseFreezesPlayButNotTheClock) {
    ZLEVEL02 level;
    level.set_lives(3);
    GX_VECTOR_2D dragon_at, alien_at;
    play(level, [&](int frame) {
        switch (frame) {
            case 1:
                key_down(SDLK_p);
                key_down(SDLK_RIGHT);  // after the pause: not recorded
                break;
            case 2:
                EXPECT_TRUE(level.is_paused());
                // Pausing the level also pauses the engine's timed procedures, and resuming at
                // frame 6 lets them run again.
                EXPECT_TRUE(gx_time().are_timed_procedures_paused());
                EXPECT_FALSE(level.pressed_key(3));
                dragon_at = level.dragon().center();
                alien_at = (*level.aliens())[0]->center();
                key_down(SDLK_l);  // still works while paused
                break;
            case 5:
                // Nothing moved from frame 2 to 5, yet frame_delay is still 30: the level's clock
                // keeps running while play is frozen.
                EXPECT_EQ(level.dragon().center().x(), dragon_at.x());
                EXPECT_EQ((*level.aliens())[0]->center().y(), alien_at.y());
                EXPECT_EQ(level.frame_delay(), 30);
                EXPECT_EQ(level.lives(), 4);
                key_down(SDLK_p);
                key_down(SDLK_RIGHT);
                break;
            case 6:
                EXPECT_FALSE(level.is_paused());
                EXPECT_FALSE(gx_time().are_timed_procedures_paused());
                // Play resumes with one frame's step, not the paused time.
                EXPECT_NEAR(level.dragon().center().x() - dragon_at.x(), 4.5, 1e-9);
                break;
        }
    }, 6);
}

// Left is released during the pause; that release must still clear its slot (4 as read here), so
// the dragon does not keep walking once play resumes.
TEST_F(LevelTest, ArrowReleasedWhilePausedIsCleared) {
    ZLEVEL01 level;
    key_down(SDLK_LEFT);
    play(level, [&](int frame) {
        if (frame == 1) key_down(SDLK_p);
        if (frame == 2) key_up(SDLK_LEFT);
        if (frame == 3) { EXPECT_FALSE(level.pressed_key(4)); }
    }, 3);
}

// L adds one life up to 8; a second press at 8 leaves the count at 8.
TEST_F(LevelTest, ExtraLifeUpToEight) {
    ZLEVEL01 level;
    level.set_lives(7);
    play(level, [&](int frame) {
        if (frame == 1) key_down(SDLK_l);
        if (frame == 2) {
            EXPECT_EQ(level.lives(), 8);
            key_down(SDLK_l);
        }
        if (frame == 3) { EXPECT_EQ(level.lives(), 8); }
    }, 3);
}

// Each F press flips the frame counter's visibility, hiding it and then showing it again.
TEST_F(LevelTest, FTogglesTheFrameCounter) {
    ZLEVEL01 level;
    play(level, [&](int frame) {
        if (frame == 1) key_down(SDLK_f);
        if (frame == 2) {
            EXPECT_FALSE(level.frame_counter()->is_visible());
            key_down(SDLK_f);
        }
        if (frame == 3) { EXPECT_TRUE(level.frame_counter()->is_visible()); }
    }, 3);
}

// N adds 10000 points and hands over: 1500 becomes 11500 in both level 1 and the new ZLEVEL02,
// which also keeps the 4 lives; play stops after one frame.
TEST_F(LevelTest, NextLevelKeyCarriesScoreAndLives) {
    ZLEVEL01 level;
    level.set_score(1500);
    key_down(SDLK_n);
    EXPECT_EQ(play(level, nullptr), 1);
    ZLEVEL* next = next_level(level);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(dynamic_cast<ZLEVEL02*>(next), nullptr);
    EXPECT_EQ(level.score(), 11500);
    EXPECT_EQ(next->score(), 11500);
    EXPECT_EQ(next->lives(), 4);
    // The new level shows the sum from its start.
    next->initialize_scene();
    EXPECT_EQ(next->score_str().value(), "score: 11500");
}

// Levels 1 to 5 each add 10000 on N and the score is carried along, giving 10000 times the level
// number; level 6 adds nothing, which min caps at 5, and hands over to START.
TEST_F(LevelTest, EachLevelLeadsToTheNextAndTheLastToTheMenu) {
    std::unique_ptr<GX_SCENE> scene = std::make_unique<ZLEVEL01>();
    for (int number = 1; number <= 6; ++number) {
        SCOPED_TRACE(number);
        auto* level = dynamic_cast<ZLEVEL*>(scene.get());
        ASSERT_NE(level, nullptr);
        key_down(SDLK_n);
        play(*level, nullptr);
        EXPECT_EQ(level->score(), 10000 * std::min(number, 5));
        EXPECT_EQ(level->lives(), 4);
        // take_next_scene hands over the successor as a unique_ptr, so assigning it frees the
        // previous level and leaves level dangling until it is read again at the top of the loop.
        scene = level->take_next_scene();
    }
    EXPECT_NE(dynamic_cast<START*>(scene.get()), nullptr);
}

// Both N presses are handled within the same slice: each adds 10000, giving 20000, and the
// successor is still ZLEVEL02.
TEST_F(LevelTest, TwoHandOversInOneSliceKeepTheLater) {
    ZLEVEL01 level;
    key_down(SDLK_n);
    key_down(SDLK_n);
    play(level, nullptr);
    EXPECT_EQ(level.score(), 20000);
    EXPECT_NE(dynamic_cast<ZLEVEL02*>(level.next_scene()), nullptr);
}

// Escape alone leads to START; after an N in the same slice, escape leaves the successor chosen by
// N in place.
TEST_F(LevelTest, EscapeReturnsToTheMenuUnlessASuccessorIsSet) {
    {
        ZLEVEL01 level;
        key_down(SDLK_ESCAPE);
        EXPECT_EQ(play(level, nullptr), 1);
        EXPECT_TRUE(hands_over_to_start(level));
    }
    {
        ZLEVEL01 level;
        key_down(SDLK_n);
        key_down(SDLK_ESCAPE);
        play(level, nullptr);
        EXPECT_NE(next_level(level), nullptr);
    }
}

TEST_F(LevelTest, CollectingAPointBonusScoresAtOnce) {
    ZLEVEL01 level;
    std::shared_ptr<BONUS> first;
    play(level, [&](int frame) {
        if (frame == 1) {
            first = (*level.bonus())[0];
            put_dragon(level, 220, 120);  // over the corner of the bonus at (250, 150)
        }
        if (frame == 2) {
            EXPECT_EQ(level.score(), 1000);
            EXPECT_EQ(level.score_str().value(), "score: 1000");
            ASSERT_EQ(level.bonus()->size(), 1u);
            EXPECT_NE((*level.bonus())[0], first);
            EXPECT_FALSE(in_any_set(level.collision_detector(), *first));
            EXPECT_FALSE(in_any_set(level.collision_detector_movable_stones(), *first));
        }
        if (frame == 3) { EXPECT_EQ(level.score(), 1000); }
    }, 3);
}

// Level 4's first bonus is a chest at 390..450 by 86..146, and the dragon's box 400..460 by
// 90..150 lies on it. Its 2500 points count once over frames 2 to 4; the chest stays in the bonus
// list, open at animation cursor 2, but leaves the main detector.
TEST_F(LevelTest, AChestIsScoredOnceAndStaysOpen) {
    ZLEVEL04 level;
    level.set_lives(2);
    play(level, [&](int frame) {
        auto chest = std::dynamic_pointer_cast<CHEST>((*level.bonus())[0]);
        if (frame == 1) put_dragon(level, 400, 90);  // on the chest at (390, 86)
        if (frame >= 2) {
            EXPECT_EQ(level.score(), 2500);
            EXPECT_EQ(level.score_str().value(), "score: 2500");
            EXPECT_EQ(level.bonus()->size(), 2u);
            EXPECT_FALSE(chest->closed());
            EXPECT_EQ(chest->animation_cursor(), 2);
            EXPECT_FALSE(in_any_set(level.collision_detector(), *chest));
        }
    }, 4);
}

TEST_F(LevelTest, TouchingAnAlienCostsALifeAndKillsIt) {
    ZLEVEL01 level;
    std::shared_ptr<ALIEN> standing;
    play(level, [&](int frame) {
        if (frame == 1) {
            standing = (*level.aliens())[2];  // the one at (750, 400) that stands
            put_dragon(level, 700, 400);      // box 700..760 overlaps it
        }
        if (frame == 2) {
            EXPECT_EQ(level.lives(), 3);
            EXPECT_FALSE(level.dragon().hit());
            EXPECT_EQ(standing->state(), -1);
            EXPECT_EQ(level.aliens()->size(), 2u);
            EXPECT_FALSE(in_any_set(level.collision_detector(), *standing));
            EXPECT_NEAR(level.dragon().left(), 700, 1e-9);
        }
    }, 3);
    EXPECT_EQ(level.lives(), 3);
    EXPECT_EQ(level.next_scene(), nullptr);
}

// With one life the same contact ends the game: play stops after 2 frames, lives stay at 1 rather
// than 0, the dragon is marked hit, and the successor is START.
TEST_F(LevelTest, LosingTheLastLifeReturnsToTheMenu) {
    ZLEVEL01 level;
    level.set_lives(1);
    const int frames = play(level, [&](int frame) {
        if (frame == 1) put_dragon(level, 700, 400);
    });
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(hands_over_to_start(level));
    EXPECT_EQ(level.lives(), 1);
    EXPECT_TRUE(level.dragon().hit());
}

// The exit covers 875..935 by 375..465, and the dragon's box 860..920 by 390..450 overlaps it.
// Level 3 hands over to ZLEVEL04 with 700 + 10000 points and its two lives.
TEST_F(LevelTest, ReachingTheExitStartsTheNextLevel) {
    ZLEVEL03 level;
    level.set_lives(2);
    level.set_score(700);
    const int frames = play(level, [&](int frame) {
        if (frame == 1) put_dragon(level, 860, 390);
    });
    EXPECT_EQ(frames, 2);
    ASSERT_NE(dynamic_cast<ZLEVEL04*>(level.next_scene()), nullptr);
    EXPECT_EQ(next_level(level)->score(), 10700);
    EXPECT_EQ(next_level(level)->lives(), 2);
}

// Level 6's exit leads to START and adds no points.
TEST_F(LevelTest, TheLastLevelReturnsToTheMenuWithoutPoints) {
    ZLEVEL06 level;
    level.set_score(50000);
    level.set_lives(3);
    play(level, [&](int frame) {
        if (frame == 1) put_dragon(level, 860, 390);
    });
    EXPECT_TRUE(hands_over_to_start(level));
    EXPECT_EQ(level.score(), 50000);
}

// Down is held for 80 frames: the dragon reaches the stone and pushes it toward the bottom wall,
// whose top is at 680, and both come to rest a gap apart.
TEST_F(LevelTest, DragonPushesAStoneIntoTheWallAndBothStop) {
    ZLEVEL05 level;  // stone at (100, 510), right below the dragon's column
    key_down(SDLK_DOWN);
    std::shared_ptr<STONE_MOVING> stone;
    play(level, [&](int frame) {
        stone = (*level.stones_moving())[0];
        if (frame == 80) key_up(SDLK_DOWN);
        // Two frames after the release, the stone no longer records a pusher.
        if (frame == 82) { EXPECT_FALSE(stone->pushed_by()); }
    }, 90);
    // The stone's bottom ends a gap above the wall and the dragon's bottom a gap above the stone;
    // the stone's picture y is the floor of its top, and its left edge is still 100, so it moved
    // only downwards.
    EXPECT_NEAR(stone->bottom(), 680 - TL_OBJECT::gap, 1e-6);
    EXPECT_NEAR(level.dragon().bottom(), stone->top() - TL_OBJECT::gap, 1e-6);
    EXPECT_EQ(stone->y(), gx_floor_int32(stone->top()));
    EXPECT_FALSE(std::isnan(stone->center().x()));
    EXPECT_DOUBLE_EQ(stone->left(), 100);
}

// Only the lives in reserve are drawn, lives minus one: 1 gives 0 icons, 4 gives 3, and 8 gives 7.
TEST_F(LevelTest, RedrawShowsOneIconPerLifeInReserve) {
    const struct {
        int32_t lives;
        int icons;
    } cases[] = {{1, 0}, {4, 3}, {8, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        ZLEVEL01 level;
        level.set_lives(c.lives);
        play(level, nullptr, 1);
        GX_VIDEO_SURFACE& screen = *video_subsystem().video_surface();
        for (int i = 0; i < 7; ++i) {
            // The middle of icon i, below the floor picture (black there).
            const bool drawn = screen.pixel_value(i * 80 + 40, 820) != screen.pixel_value(i * 80 + 40, 775);
            EXPECT_EQ(drawn, i < c.icons) << "icon " << i;
        }
    }
}

// Play is paused so no contact moves anything, and the dragon is placed on the stone's middle.
// After the next redraw the dragon's old spot has changed while the stone's middle pixel has not,
// so the stone is drawn over the dragon.
TEST_F(LevelTest, TheDragonIsDrawnUnderTheOtherObjects) {
    ZLEVEL05 level;  // the stone at (100, 510), its middle at (142, 552)
    GX_VIDEO_SURFACE& screen = *video_subsystem().video_surface();
    uint32_t stone_middle = 0, dragon_middle = 0;
    key_down(SDLK_p);  // paused: no contact moves anything
    play(level, [&](int frame) {
        // The screen shows the frame before this one.
        if (frame == 2) {
            stone_middle = screen.pixel_value(142, 552);
            dragon_middle = screen.pixel_value(140, 390);
            level.dragon().set_center(GX_VECTOR_2D(142, 552));
            level.dragon().place_picture();
        }
        if (frame == 3) {
            EXPECT_NE(screen.pixel_value(140, 390), dragon_middle);  // the dragon has left
            EXPECT_EQ(screen.pixel_value(142, 552), stone_middle);   // and lies under the stone
        }
    }, 3);
}

}  // namespace
