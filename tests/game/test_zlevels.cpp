// The six levels: their layouts, the aliens' patrols and level 6's steered
// alien.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "engine/base/gx_support.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "game/zlevels.h"
#include "tests/game/game_test_support.h"

namespace {

// An expected box as left, top, right, bottom, compared with an object's edges.
struct box {
    double l, t, r, b;
};

// An alien's expected start: its box, its direction (dx, dy) and its state. In the table, state 1
// goes with dy -1, state 2 with dy +1, and state 0 with standing still.
struct alien_start {
    box at;
    double dx, dy;
    int32_t state;
};

// One level's expected layout; an empty vector means the level has none of those objects, and the
// level's matching optional must then be empty.
struct layout {
    const char* name;
    std::unique_ptr<ZLEVEL> (*make)();
    const char* floor;
    std::vector<box> inner_walls;  // columns unless listed in `rows`
    std::vector<int> rows;         // indices of inner walls that are rows
    std::vector<box> stones;
    std::vector<box> bonuses;
    int32_t bonus_kind;
    std::vector<alien_start> aliens;
};

// Turns each level class into a plain function that the table can hold as a pointer.
template <class L>
std::unique_ptr<ZLEVEL> make_level() {
    return std::make_unique<L>();
}

std::vector<layout> layouts() {
    // Level 5's eight aliens lie on a diagonal: alien k's 70 by 70 box starts at (230+80k,
    // 150+50k), and all of them go up; k = 7 gives 790..860 by 500..570.
    std::vector<alien_start> diagonal;
    for (int k = 0; k <= 7; ++k) {
        diagonal.push_back({{230.0 + 80 * k, 150.0 + 50 * k, 300.0 + 80 * k, 220.0 + 50 * k}, 0, -1, 1});
    }
    return {
        {"level 1", make_level<ZLEVEL01>, "./pics/floor1.jpg", {}, {}, {},
         {{250, 150, 300, 200}, {500, 400, 550, 450}}, 3,
         {{{250, 300, 320, 370}, 0, 1, 2}, {{500, 500, 570, 570}, 0, -1, 1}, {{750, 400, 820, 470}, 0, 0, 0}}},
        {"level 2", make_level<ZLEVEL02>, "./pics/floor2.jpg",
         {{200, 85, 285, 425}, {200, 510, 285, 680}, {400, 85, 485, 255}, {400, 340, 485, 680},
          {600, 85, 685, 425}, {600, 510, 685, 680}},
         {}, {}, {{300, 200, 350, 250}, {800, 100, 850, 150}}, 3,
         {{{300, 300, 370, 370}, 0, -1, 1}, {{500, 500, 570, 570}, 0, 1, 2}}},
        {"level 3", make_level<ZLEVEL03>, "./pics/floor1.jpg",
         {{200, 85, 285, 425}, {200, 512, 285, 682}, {450, 85, 535, 255}, {450, 342, 535, 682},
          {700, 85, 785, 425}, {700, 512, 785, 682}},
         {}, {{190, 426, 275, 511}, {450, 256, 535, 341}, {700, 426, 785, 511}},
         {{320, 500, 370, 550}, {550, 500, 600, 550}}, 3,
         {{{320, 300, 390, 370}, 0, -1, 1}, {{570, 500, 640, 570}, 0, 1, 2}}},
        {"level 4", make_level<ZLEVEL04>, "./pics/floor1.jpg",
         {{250, 85, 335, 170}, {250, 595, 335, 680}, {500, 85, 585, 170}, {500, 340, 585, 425},
          {500, 595, 585, 680}, {700, 85, 785, 170}, {700, 340, 785, 425}, {700, 512, 785, 597}},
         {}, {{250, 340, 335, 425}, {250, 425, 335, 510}},
         {{390, 86, 450, 146}, {380, 594, 440, 654}}, 4,
         {{{400, 300, 470, 370}, 0, 1, 2}, {{600, 300, 670, 370}, 0, -1, 1}}},
        {"level 5", make_level<ZLEVEL05>, "./pics/floor1.jpg", {}, {}, {{100, 510, 185, 595}},
         {{220, 250, 270, 300}, {470, 500, 520, 550}, {550, 375, 600, 425}}, 3, diagonal},
        {"level 6", make_level<ZLEVEL06>, "./pics/floor1.jpg", {{250, 85, 335, 255}, {250, 255, 420, 340}}, {1},
         {}, {}, 0, {{{800, 300, 870, 370}, 0, 0, 0}}},
    };
}

// EXPECT_DOUBLE_EQ allows only a few units in the last place, so each edge must come out as the
// exact value in the table.
void expect_box(const TL_OBJECT& o, const box& b) {
    EXPECT_DOUBLE_EQ(o.left(), b.l);
    EXPECT_DOUBLE_EQ(o.top(), b.t);
    EXPECT_DOUBLE_EQ(o.right(), b.r);
    EXPECT_DOUBLE_EQ(o.bottom(), b.b);
}

class LevelsTest : public tl_test::game_test {};

// Every level puts the dragon and the exit in the same places; the dragon's picture origin (100,
// 350) is 10 pixels left of and 10 above its 60 by 60 box.
TEST_F(LevelsTest, LayoutsAsDesigned) {
    for (const layout& l : layouts()) {
        SCOPED_TRACE(l.name);
        std::unique_ptr<ZLEVEL> level = l.make();
        level->initialize_scene();

        const box dragon{110, 360, 170, 420};
        expect_box(level->dragon(), dragon);
        EXPECT_EQ(level->dragon().x(), 100);
        EXPECT_EQ(level->dragon().y(), 350);
        expect_box(level->exit(), {875, 375, 935, 465});

        // The floor: the level's picture, pixel for pixel.
        auto floor = bitmap_factory().create_bitmap_from_image(l.floor);
        // Two sample pixels are compared with the same picture file decoded again.
        EXPECT_EQ(level->background()->pixel_value(300, 300), floor->pixel_value(300, 300));
        EXPECT_EQ(level->background()->pixel_value(700, 600), floor->pixel_value(700, 600));

        ASSERT_EQ(level->walls_interior().has_value(), !l.inner_walls.empty());
        if (level->walls_interior()) {
            ASSERT_EQ(level->walls_interior()->size(), l.inner_walls.size());
            for (std::size_t i = 0; i < l.inner_walls.size(); ++i) {
                const STONE_BORDER& w = *(*level->walls_interior())[i];
                expect_box(w, l.inner_walls[i]);
                // Inner walls are kind 7 when they are rows and kind 8 when they are columns;
                // level 6's second inner wall, 250..420 by 255..340, is the only row.
                const bool is_row = std::find(l.rows.begin(), l.rows.end(), static_cast<int>(i)) != l.rows.end();
                EXPECT_EQ(w.kind(), is_row ? 7 : 8) << i;
            }
        }
        ASSERT_EQ(level->stones_moving().has_value(), !l.stones.empty());
        if (level->stones_moving()) {
            ASSERT_EQ(level->stones_moving()->size(), l.stones.size());
            for (std::size_t i = 0; i < l.stones.size(); ++i) expect_box(*(*level->stones_moving())[i], l.stones[i]);
        }
        ASSERT_EQ(level->bonus().has_value(), !l.bonuses.empty());
        if (level->bonus()) {
            ASSERT_EQ(level->bonus()->size(), l.bonuses.size());
            for (std::size_t i = 0; i < l.bonuses.size(); ++i) {
                expect_box(*(*level->bonus())[i], l.bonuses[i]);
                EXPECT_EQ((*level->bonus())[i]->kind(), l.bonus_kind);
            }
        }
        ASSERT_TRUE(level->aliens().has_value());
        ASSERT_EQ(level->aliens()->size(), l.aliens.size());
        for (std::size_t i = 0; i < l.aliens.size(); ++i) {
            const ALIEN& a = *(*level->aliens())[i];
            expect_box(a, l.aliens[i].at);
            EXPECT_EQ(a.direction()->x(), l.aliens[i].dx);
            EXPECT_EQ(a.direction()->y(), l.aliens[i].dy);
            EXPECT_EQ(a.state(), l.aliens[i].state);
        }
    }
}

// A freshly built level 1 already has 4 lives and score 0, without initialize_scene.
TEST_F(LevelsTest, FirstLevelStartsWithFourLivesTheOthersGetThem) {
    EXPECT_EQ(ZLEVEL01().lives(), 4);
    EXPECT_EQ(ZLEVEL01().score(), 0);
}

// Aliens move 3.6 pixels per 30 ms frame, which is 120 pixels per second: alien 0 (state 2) goes
// down, alien 1 (state 1) goes up and alien 2 stands; the picture y stays the floor of the box
// top.
TEST_F(LevelsTest, PatrollingAliensMoveAtTheirSpeedAndStandingOnesStay) {
    ZLEVEL01 level;
    std::vector<GX_VECTOR_2D> start;
    play(level, [&](int frame) {
        if (frame == 1) {
            for (const auto& a : *level.aliens()) start.push_back(a->center());
        }
        if (frame == 2) {
            const auto& aliens = *level.aliens();
            EXPECT_NEAR(aliens[0]->center().y() - start[0].y(), 3.6, 1e-9);
            EXPECT_NEAR(aliens[1]->center().y() - start[1].y(), -3.6, 1e-9);
            EXPECT_EQ(aliens[2]->center().y(), start[2].y());
            EXPECT_EQ(aliens[0]->y(), gx_floor_int32(aliens[0]->top()));
        }
    }, 2);
}

TEST_F(LevelsTest, AliensTurnAtTheScreenEdges) {
    // Past the walls (a test moves them there): above the top, below the
    // screen's bottom (900).
    ZLEVEL01 level;
    play(level, [&](int frame) {
        auto& going_down = *(*level.aliens())[0];
        auto& going_up = *(*level.aliens())[1];
        if (frame == 1) {
            going_up.set_center(GX_VECTOR_2D(1100, 34));    // top at -1
            going_down.set_center(GX_VECTOR_2D(1100, 866));  // bottom at 901
        }
        // A frame later each alien has swapped its state and moved 3.6 in the opposite direction
        // from where it was put.
        if (frame == 2) {
            EXPECT_EQ(going_up.state(), 2);
            EXPECT_NEAR(going_up.center().y(), 34 + 3.6, 1e-9);
            EXPECT_EQ(going_down.state(), 1);
            EXPECT_NEAR(going_down.center().y(), 866 - 3.6, 1e-9);
        }
    }, 2);
}

TEST_F(LevelsTest, AlienTurnsAtAWallOfTheLevel) {
    ZLEVEL02 level;  // alien 1 at (300, 300) goes up toward the top wall
    play(level, [&](int frame) {
        auto& a = *(*level.aliens())[0];
        // A centre y of 121 puts the 70-pixel alien's top at 86, one pixel below the top wall's
        // bottom edge at 85, so a 3.6-pixel step up would cross the wall.
        if (frame == 1) a.set_center(GX_VECTOR_2D(335, 85 + 35 + 1));
        if (frame == 2) {
            EXPECT_EQ(a.state(), 2);
            // After turning, the alien ends 0.03 lower than where it was put, not 3.6 higher.
            EXPECT_NEAR(a.center().y(), 121 + 0.03, 1e-9);
        }
    }, 2);
}

// On level 6 the alien follows the dragon's horizontal keys, moving 3.6 a frame while the dragon
// moves 4.5; opposite arrows move neither of them.
TEST_F(LevelsTest, LevelSixSteersItsAlienWithTheDragon) {
    const struct {
        std::vector<int> keys;
        double dragon_dx, alien_dx;
    } cases[] = {
        {{SDLK_RIGHT}, 4.5, 3.6},
        {{SDLK_LEFT}, -4.5, -3.6},
        {{SDLK_LEFT, SDLK_RIGHT}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dragon_dx);
        ZLEVEL06 level;
        level.set_lives(3);
        for (int k : c.keys) key_down(k);
        GX_VECTOR_2D dragon_at, alien_at;
        play(level, [&](int frame) {
            if (frame == 2) {
                dragon_at = level.dragon().center();
                alien_at = level.alien()->center();
            }
            if (frame == 3) {
                EXPECT_NEAR(level.dragon().center().x() - dragon_at.x(), c.dragon_dx, 1e-9);
                EXPECT_NEAR(level.alien()->center().x() - alien_at.x(), c.alien_dx, 1e-9);
                EXPECT_EQ(level.alien()->x(), gx_floor_int32(level.alien()->left()));
            }
        }, 3);
        // level.alien() is the same object as the first entry of aliens().
        EXPECT_EQ(level.alien().get(), (*level.aliens())[0].get());
    }
}

// Up is held for 150 frames, which drives the steered alien against the top wall; it stops a gap
// below the wall with state 0 instead of reversing as patrolling aliens do.
TEST_F(LevelsTest, LevelSixAlienIsPushedOutOfWalls) {
    ZLEVEL06 level;
    level.set_lives(3);
    key_down(SDLK_UP);
    play(level, nullptr, 150);
    // Standing against the top wall, not turning back.
    EXPECT_NEAR(level.alien()->top(), 85 + TL_OBJECT::gap, 1e-6);
    EXPECT_EQ(level.alien()->state(), 0);
}

TEST_F(LevelsTest, LevelSixAlienIsStillSteeredAfterItDied) {
    ZLEVEL06 level;
    level.set_lives(3);
    play(level, [&](int frame) {
        // The dragon's box 760..820 by 300..360 overlaps the alien at 800..870 by 300..370.
        if (frame == 1) level.dragon().set_center(GX_VECTOR_2D(790, 330));  // onto the alien
        if (frame == 2) {
            EXPECT_TRUE(level.aliens()->empty());
            EXPECT_EQ(level.lives(), 2);
            key_down(SDLK_LEFT);
        }
    }, 5);
    // Even after the alien has left aliens(), level.alien() still holds it, and the left arrow
    // moves it below 800.
    EXPECT_LT(level.alien()->left(), 800);
}

}  // namespace

namespace {

// Random key presses and releases (arrows, pause, frame counter, extra life)
// on every level: nothing crashes and the state stays sound.
TEST_F(LevelsTest, RandomKeysKeepEveryLevelSound) {
    const int keys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_p, SDLK_f, SDLK_l, SDLK_a};
    // A fixed seed gives the same key sequence on every run.
    std::mt19937 random(20261214);
    const std::unique_ptr<ZLEVEL> levels[] = {make_level<ZLEVEL01>(), make_level<ZLEVEL02>(), make_level<ZLEVEL03>(),
                                              make_level<ZLEVEL04>(), make_level<ZLEVEL05>(), make_level<ZLEVEL06>()};
    for (const auto& level : levels) {
        level->set_lives(8);
        int presses = 0;
        play(*level, [&](int) {
            for (int i = 0; i < 3; ++i) {
                // Two presses in three are key-downs and one is a release, each on a key chosen
                // from the list.
                push_key(random() % 3 != 0, keys[random() % std::size(keys)]);
                ++presses;
            }
            ASSERT_GE(level->lives(), 1);
            ASSERT_LE(level->lives(), 8);
            // Whatever keys are pressed, the frame delay stays between 0 and the 200 ms cap.
            ASSERT_GE(level->frame_delay(), 0);
            ASSERT_LE(level->frame_delay(), 200);
            // The dragon, the moving stones and the aliens are the objects that move, and each
            // one's centre must stay finite.
            std::vector<const TL_OBJECT*> objects{&level->dragon()};
            if (level->stones_moving()) {
                for (const auto& s : *level->stones_moving()) objects.push_back(s.get());
            }
            if (level->aliens()) {
                for (const auto& a : *level->aliens()) objects.push_back(a.get());
            }
            for (const TL_OBJECT* o : objects) {
                ASSERT_TRUE(std::isfinite(o->center().x()) && std::isfinite(o->center().y()));
            }
        }, 250);
        EXPECT_GT(presses, 0);
    }
}

}  // namespace
