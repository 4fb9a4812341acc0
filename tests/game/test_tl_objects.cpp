// Game objects: kinds, boxes, speeds, picture placement, move_out_of and the
// reaction to every kind of contact.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/gx_support.h"
#include "engine/graphics/gx_animation.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "game/tl_creatures.h"
#include "game/tl_items.h"
#include "game/tl_stones.h"
#include "tests/game/game_test_support.h"
#include "tests/support/refused_call.h"

namespace {

// A bare game object with a box of our choosing (a kind chosen too) and a
// one-pixel picture, for the geometry of move_out_of and reactions.
class box_object : public TL_OBJECT {
public:
    // The kind defaults to the fixed-stone kind; the move_out_of cases rely on that default and
    // take the box straight from the given corners.
    box_object(double left, double top, double right, double bottom, int32_t kind = TL_CONSTANTS::stone_fixed_kind)
        : kind_(kind), picture_(bitmap_factory().create_empty_bitmap(1, 1)) {
        make_from_points({left, top}, {right, bottom});
    }
    int32_t kind() const override { return kind_; }
    // It only counts calls. A test reads the count to see that another object's reaction never
    // calls back into this one.
    void handle_collision(TL_OBJECT&, const GX_COLLISION&, int32_t) override { ++reactions; }
    GX_DRAWABLE& picture() override { return *picture_; }
    int reactions = 0;

private:
    int32_t kind_;
    // The bitmap is held here because picture() hands out a reference to it.
    std::shared_ptr<GX_BITMAP> picture_;
};

// A record of a contact between a and b at time t (point and direction present).
GX_COLLISION contact(const std::shared_ptr<GX_COLLIDABLE>& a, const std::shared_ptr<GX_COLLIDABLE>& b, double t = 1.0) {
    // The point (origin) and direction (1, 0) are the same for every contact. Only the objects and
    // the time t vary, and t defaults to 1.0, the end of the frame.
    return GX_COLLISION(a, b, gx_new_vector_2d(0, 0), std::make_shared<GX_DIRECTION_2D>(1, 0), t);
}

class ObjectTest : public tl_test::game_test {
protected:
    std::shared_ptr<DRAGON> dragon(int32_t x, int32_t y) {
        // x and y place the picture. For the dragon, the box is then derived from the picture
        // inset by ten pixels.
        return std::make_shared<DRAGON>(GX_ANIMATION("./pics/dragon.anim"), x, y);
    }
    std::shared_ptr<ALIEN> alien(int32_t x, int32_t y, GX_VECTOR_2D dir, int32_t state) {
        auto a = std::make_shared<ALIEN>(GX_ANIMATION("./pics/alien.anim"), x, y);
        // The direction is copied into a fresh shared vector, so aliens made from the same values
        // never share one.
        a->set_direction(gx_new_vector_2d(dir));
        a->set_state(state);
        return a;
    }
    std::shared_ptr<GX_BITMAP> tile() {
        auto t = bitmap_factory().create_bitmap_from_image("./pics/stonefix.gif");
        // Black is made transparent on the tile picture.
        t->set_transparent_color(0, 0, 0);
        return t;
    }
    std::shared_ptr<STONE_MOVING> stone(int32_t x, int32_t y) { return std::make_shared<STONE_MOVING>(tile(), 10000, x, y); }
};

void expect_box(const TL_OBJECT& o, double l, double t, double r, double b) {
    EXPECT_DOUBLE_EQ(o.left(), l);
    EXPECT_DOUBLE_EQ(o.top(), t);
    EXPECT_DOUBLE_EQ(o.right(), r);
    EXPECT_DOUBLE_EQ(o.bottom(), b);
}

TEST_F(ObjectTest, KindsAndPoints) {
    auto t = tile();
    const GX_ANIMATION chest_animation("./pics/chest.anim");
    const GX_ANIMATION bonus_animation("./pics/bonus1000.anim");
    auto bonus = std::make_shared<POINT_BONUS>(bonus_animation, 0, 0);
    auto chest = std::make_shared<CHEST>(chest_animation, 0, 0);
    // The kinds run from 1 to 9 in this order. The reaction tests below use these numbers to stand
    // for the classes.
    const std::pair<std::shared_ptr<TL_OBJECT>, int32_t> cases[] = {
        {dragon(0, 0), 1},
        {alien(0, 0, {0, 0}, 0), 2},
        {bonus, 3},
        {chest, 4},
        {stone(0, 0), 5},
        {std::make_shared<STONE_FIXED>(t, 10000, 0, 0), 6},
        {std::make_shared<STONE_BORDER_HORIZONTAL>(t, 2), 7},
        {std::make_shared<STONE_BORDER_VERTICAL>(t, 2), 8},
        {std::make_shared<EXIT>(t, 10000, 0, 0), 9},
    };
    for (const auto& [object, kind] : cases) EXPECT_EQ(object->kind(), kind);
    EXPECT_EQ(bonus->points(), 1000);
    EXPECT_EQ(chest->points(), 2500);
}

// With the picture at (100, 350), the 80-pixel picture inset by 10 gives the box 110..170 by
// 360..420, so the picture sits 10 pixels left of the box.
TEST_F(ObjectTest, DragonBoxIsThePictureInsetByTenPixels) {
    auto d = dragon(100, 350);
    EXPECT_EQ(d->width(), 80);
    expect_box(*d, 110, 360, 170, 420);
    EXPECT_FLOAT_EQ(d->image_offset_x(), 10.0f);
    EXPECT_TRUE(d->playing());
    EXPECT_TRUE(d->do_loop());
    // A new dragon stands still: its direction has zero length.
    EXPECT_EQ(d->direction()->length(), 0.0);
}

TEST_F(ObjectTest, OtherBoxesAreTheirPictures) {
    // The alien box is its 70-pixel picture, the stone 85 and the chest 60, each starting at the
    // given corner.
    expect_box(*alien(250, 300, {0, 1}, 2), 250, 300, 320, 370);
    expect_box(*stone(190, 426), 190, 426, 275, 511);
    const CHEST chest(GX_ANIMATION("./pics/chest.anim"), 390, 86);
    expect_box(chest, 390, 86, 450, 146);
    EXPECT_TRUE(chest.closed());
    EXPECT_FALSE(chest.collected());
    EXPECT_TRUE(chest.is_paused());
    // A new chest is closed, paused and showing frame 1.
    EXPECT_EQ(chest.animation_cursor(), 1);
}

TEST_F(ObjectTest, WallsAreMadeAtTheOriginAndPlacedWithTheirBox) {
    STONE_BORDER_VERTICAL column(tile(), 7);
    // Seven 85-pixel tiles stacked give a height of 595. The twelve tiles of the row below give a
    // width of 1020.
    expect_box(column, 0, 0, 85, 595);
    // place_at moves both the box and the picture's x and y to the given corner.
    column.place_at(935, 85);
    expect_box(column, 935, 85, 1020, 680);
    EXPECT_EQ(column.x(), 935);
    EXPECT_EQ(column.y(), 85);
    STONE_BORDER_HORIZONTAL row(tile(), 12);
    expect_box(row, 0, 0, 1020, 85);
}

TEST_F(ObjectTest, MovesAtTheSpeedOfTheClass) {
    auto d = dragon(100, 350);
    d->set_direction(gx_new_vector_2d(1, 0));
    // At 0.15 pixels per ms, 30 ms moves 4.5 pixels, so left goes from 110 to 114.5. last_center
    // stays at the centre before the move, 140.
    d->move(30);
    EXPECT_DOUBLE_EQ(d->left(), 114.5);
    EXPECT_DOUBLE_EQ(d->last_center().x(), 140.0);
    EXPECT_EQ(d->x(), 104);  // floor(114.5 - 10)

    // A diagonal is as fast as a straight move, and the vector's own length
    // does not matter.
    auto diagonal = dragon(100, 350);
    // The vector (5, -5) is normalised first, so the centre travels 4.5 along the diagonal, not
    // 4.5 times its length.
    diagonal->set_direction(gx_new_vector_2d(5, -5));
    diagonal->move(30);
    EXPECT_NEAR(diagonal->center().distance(GX_VECTOR_2D(140, 390)), 4.5, 1e-12);

    auto a = alien(0, 0, {0, -1}, 1);
    // The alien speed is 0.12 pixels per ms, so top goes from 0 to -3.6. The picture's y is
    // floored to -4.
    a->move(30);
    EXPECT_NEAR(a->top(), -3.6, 1e-12);
    EXPECT_EQ(a->y(), -4);  // rounded down, not toward zero

    auto s = stone(0, 0);
    s->set_direction(gx_new_vector_2d(0, 2));
    // The stone speed is 0.155 pixels per ms: 200 ms moves it 31 pixels down.
    s->move(200);
    EXPECT_DOUBLE_EQ(s->top(), 31.0);
}

TEST_F(ObjectTest, ZeroDirectionDoesNotMove) {
    auto s = stone(100, 100);
    s->set_direction(gx_new_vector_2d(0, 0));
    // A zero vector is not normalised into NaN; box and picture stay put.
    s->move(30);
    expect_box(*s, 100, 100, 185, 185);
    EXPECT_EQ(s->x(), 100);
}

// A missing direction is refused where it is handed in: the object keeps
// its direction and moves on along it (the move read the missing one).
TEST_F(ObjectTest, AMissingDirectionIsRefusedAndTheObjectMovesOn) {
    auto d = dragon(100, 350);
    auto a = alien(0, 0, {0, -1}, 1);
    auto s = stone(0, 0);
    // Each case wraps one class behind the same four calls, so one loop checks all three.
    const struct {
        const char* owner;
        std::function<void(std::shared_ptr<GX_VECTOR_2D>)> set;
        std::function<void(double)> move;
        std::function<std::shared_ptr<GX_VECTOR_2D>()> direction;
        std::function<GX_VECTOR_2D()> centre;
    } cases[] = {
        {"DRAGON", [&](auto v) { d->set_direction(std::move(v)); }, [&](double t) { d->move(t); },
         [&] { return d->direction(); }, [&] { return d->center(); }},
        {"ALIEN", [&](auto v) { a->set_direction(std::move(v)); }, [&](double t) { a->move(t); },
         [&] { return a->direction(); }, [&] { return a->center(); }},
        {"STONE_MOVING", [&](auto v) { s->set_direction(std::move(v)); }, [&](double t) { s->move(t); },
         [&] { return s->direction(); }, [&] { return s->center(); }},
    };
    for (const auto& c : cases) {
        c.set(gx_new_vector_2d(1, 0));
        const std::shared_ptr<GX_VECTOR_2D> kept = c.direction();
        // Passing null is expected to be refused with the owner's name in the message.
        gx_test::expect_refused(c.owner, [&] { c.set(nullptr); }, std::string(c.owner) + ".set_direction: no direction");
        // The stored pointer itself must be unchanged, not only an equal vector.
        EXPECT_EQ(c.direction(), kept) << c.owner;
        const double x = c.centre().x();
        c.move(1000);
        // A move of 1000 ms afterwards still advances x, so the kept direction is the one used.
        EXPECT_GT(c.centre().x(), x) << c.owner;
    }
}

// Sizes of move_out_of cases: this box, the other box, and where this box's
// centre ends up.
struct push_case {
    const char* name;
    // The order of the corners is left, top, right, bottom.
    double box[4];
    double other[4];
    double cx, cy;
};

TEST_F(ObjectTest, MoveOutOfTakesTheShortWayOut) {
    // The gap is the margin left between the boxes after a push. The expected centres add or
    // subtract it.
    const double g = TL_OBJECT::gap;
    const push_case cases[] = {
        // Spans contained horizontally: vertical push.
        {"bottom inside", {10, 0, 20, 10}, {0, 5, 30, 50}, 15, 5 - 5 - g},
        {"top inside", {10, 40, 20, 60}, {0, 5, 30, 50}, 15, 50 + 10 + g},
        {"wholly inside goes above", {10, 10, 20, 20}, {0, 0, 30, 30}, 15, 0 - 5 - g},
        {"only touching", {10, 0, 20, 10}, {0, 10, 30, 50}, 15, 5},
        // Spans contained vertically: horizontal push.
        {"left edge inside", {25, 10, 45, 20}, {0, 0, 30, 30}, 30 + 10 + g, 15},
        {"right edge inside", {-10, 10, 5, 20}, {0, 0, 30, 30}, 0 - 7.5 - g, 15},
        // Corners: the smaller depth wins, equal depths push sideways.
        {"bottom-right, shallow in x", {0, 0, 10, 10}, {8, 5, 30, 30}, 8 - 5 - g, 5},
        {"bottom-right, shallow in y", {0, 0, 10, 10}, {5, 8, 30, 30}, 5, 8 - 5 - g},
        {"bottom-right, equal", {0, 0, 10, 10}, {5, 5, 30, 30}, 5 - 5 - g, 5},
        {"top-right, shallow in y", {0, 20, 10, 30}, {5, 0, 30, 22}, 5, 22 + 5 + g},
        {"top-right, shallow in x", {0, 20, 10, 30}, {8, 0, 30, 25}, 8 - 5 - g, 25},
        {"bottom-left, shallow in x", {20, 0, 30, 10}, {0, 5, 22, 30}, 22 + 5 + g, 5},
        {"bottom-left, shallow in y", {20, 0, 30, 10}, {0, 8, 25, 30}, 25, 8 - 5 - g},
        {"top-left, shallow in y", {20, 20, 30, 30}, {0, 0, 25, 22}, 25, 22 + 5 + g},
        {"top-left, shallow in x", {20, 20, 30, 30}, {0, 0, 22, 25}, 22 + 5 + g, 25},
        {"apart", {0, 0, 10, 10}, {50, 50, 60, 60}, 5, 5},
        // Depths 4.5000001 and 4.5 are equal as 32-bit reals: sideways.
        {"float depths", {0, 0, 10, 10}, {5.4999999, 5.5, 15.4999999, 15.5}, 5.4999999 - 5 - g, 5},
    };
    for (const push_case& c : cases) {
        SCOPED_TRACE(c.name);
        box_object self(c.box[0], c.box[1], c.box[2], c.box[3]);
        const box_object other(c.other[0], c.other[1], c.other[2], c.other[3]);
        const GX_VECTOR_2D before = self.last_center();
        self.move_out_of(other);
        EXPECT_NEAR(self.center().x(), c.cx, 1e-12);
        EXPECT_NEAR(self.center().y(), c.cy, 1e-12);
        // move_out_of changes only the current centre; last_center keeps its value.
        EXPECT_EQ(self.last_center().x(), before.x());
        EXPECT_EQ(self.last_center().y(), before.y());
    }
}

TEST_F(ObjectTest, DragonMeetingAnAlienIsHitAndKillsIt) {
    auto d = dragon(100, 350);
    auto a = alien(150, 350, {0, 1}, 2);
    const GX_VECTOR_2D before = d->center();
    // Touching an alien marks the dragon hit, sets the alien's state to -1, and leaves the dragon
    // where it was.
    d->handle_collision(*a, contact(d, a), 30);
    EXPECT_TRUE(d->hit());
    EXPECT_EQ(a->state(), -1);
    EXPECT_EQ(d->center().x(), before.x());
}

TEST_F(ObjectTest, DragonStopsAtWallsAndItsPictureOverlapsThem) {
    auto d = dragon(100, 350);
    d->set_direction(gx_new_vector_2d(0, 1));
    for (int32_t kind : {6, 7, 8}) {
        SCOPED_TRACE(kind);
        // The centre is reset for each kind, so each floor sees the box at 360..420.
        d->set_center(GX_VECTOR_2D(140, 390));
        // A floor whose top edge is at 415: the box's bottom (420) lies in it.
        auto floor = std::make_shared<box_object>(0, 415, 1020, 500, kind);
        // Kinds 6, 7 and 8 all stop the dragon: its box is pushed up out of the floor, and the
        // picture y follows, floored.
        d->handle_collision(*floor, contact(d, floor), 30);
        EXPECT_NEAR(d->bottom(), 415 - TL_OBJECT::gap, 1e-9);
        // The picture follows, rounded down: top 354.9999 - 10.
        EXPECT_EQ(d->y(), 344);
        EXPECT_EQ(floor->reactions, 0);
    }
}

TEST_F(ObjectTest, DragonPushesAStoneAlongItsOwnDirection) {
    auto d = dragon(100, 350);
    d->set_direction(gx_new_vector_2d(1, 1));
    auto s = stone(170, 360);
    // The dragon moves the stone and marks it pushed by this dragon.
    d->handle_collision(*s, contact(d, s), 30);
    EXPECT_TRUE(s->pushed());
    EXPECT_EQ(s->pushed_by(), d.get());
    EXPECT_EQ(s->direction(), d->direction());  // the very vector
    // The stone travels its own 30 ms distance, 0.155 times 30 = 4.65, along the unit diagonal. So
    // left grows by 4.65 over the square root of 2.
    EXPECT_NEAR(s->center().distance(s->last_center()), 4.65, 1e-12);
    EXPECT_NEAR(s->left(), 170 + 4.65 / std::sqrt(2.0), 1e-12);
}

TEST_F(ObjectTest, StandingDragonTouchingAStoneLeavesItInPlace) {
    auto d = dragon(100, 350);
    auto s = stone(169, 360);
    // With a zero direction, the stone is marked pushed but gets no movement and no NaN position.
    d->handle_collision(*s, contact(d, s), 30);
    EXPECT_TRUE(s->pushed());
    expect_box(*s, 169, 360, 254, 445);
    EXPECT_FALSE(std::isnan(s->center().x()));
}

TEST_F(ObjectTest, DragonHandsItemsTheirOwnReaction) {
    auto d = dragon(100, 350);
    auto bonus = std::make_shared<POINT_BONUS>(GX_ANIMATION("./pics/bonus1000.anim"), 120, 370);
    d->handle_collision(*bonus, contact(d, bonus), 30);
    EXPECT_TRUE(bonus->collected());

    auto chest = std::make_shared<CHEST>(GX_ANIMATION("./pics/chest.anim"), 120, 370);
    d->handle_collision(*chest, contact(d, chest), 30);
    EXPECT_TRUE(chest->collected());
    // Collecting the chest shows frame 2 and leaves it closed and paused.
    EXPECT_TRUE(chest->closed());  // scored by the level
    EXPECT_EQ(chest->animation_cursor(), 2);
    EXPECT_TRUE(chest->is_paused());

    auto door = std::make_shared<EXIT>(tile(), 10000, 120, 370);
    d->handle_collision(*door, contact(d, door), 30);
    EXPECT_TRUE(door->arrived());
    // Reaching the exit sets arrived and does not hit the dragon.
    EXPECT_FALSE(d->hit());
}

TEST_F(ObjectTest, ItemsReactOnlyToTheDragon) {
    auto a = alien(0, 0, {0, 1}, 2);
    auto bonus = std::make_shared<POINT_BONUS>(GX_ANIMATION("./pics/bonus1000.anim"), 0, 0);
    auto chest = std::make_shared<CHEST>(GX_ANIMATION("./pics/chest.anim"), 0, 0);
    auto door = std::make_shared<EXIT>(tile(), 10000, 0, 0);
    // An alien touching a bonus, chest or exit changes none of them; the chest stays on frame 1.
    bonus->handle_collision(*a, contact(a, bonus), 30);
    chest->handle_collision(*a, contact(a, chest), 30);
    door->handle_collision(*a, contact(a, door), 30);
    EXPECT_FALSE(bonus->collected());
    EXPECT_FALSE(chest->collected());
    EXPECT_EQ(chest->animation_cursor(), 1);
    EXPECT_FALSE(door->arrived());
}

TEST_F(ObjectTest, PatrollingAlienTurnsBackAtObstacles) {
    const struct {
        int32_t state;
        GX_VECTOR_2D old_dir;
        int32_t new_state;
        GX_VECTOR_2D new_dir;
    } turns[] = {
        {1, {0, -1}, 2, {0, 1}},
        {2, {0, 1}, 1, {0, -1}},
        {3, {1, 0}, 4, {-1, 0}},
        {4, {-1, 0}, 3, {1, 0}},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.state);
        // The alien box is 300..370, centre 335. The move of 30 ms first shifts it 3.6 along the
        // old direction.
        auto a = alien(300, 300, turn.old_dir, turn.state);
        a->move(30);
        auto wall = std::make_shared<box_object>(0, 0, 1000, 1000, 8);
        // The state swaps within each pair (1 with 2, 3 with 4) and the direction is reversed.
        a->handle_collision(*wall, contact(wall, a, 1.0), 30);
        EXPECT_EQ(a->state(), turn.new_state);
        EXPECT_EQ(a->direction()->x(), turn.new_dir.x());
        EXPECT_EQ(a->direction()->y(), turn.new_dir.y());
        // Back to where the frame began, then d/1000 along the unit direction.
        EXPECT_NEAR(a->center().x(), 335 + turn.new_dir.x() * 0.03, 1e-12);
        EXPECT_NEAR(a->center().y(), 335 + turn.new_dir.y() * 0.03, 1e-12);
        EXPECT_EQ(a->x(), gx_floor_int32(a->left()));
    }
}

TEST_F(ObjectTest, AlienTurnPlacesItByTheTimeOfTheContact) {
    const struct {
        double t;
        double y;  // centre y after an upward move of 30 ms from 335
    } cases[] = {
        {1.0, 335 + 0.03},
        {0.0, 335 - 0.03},
        {0.25, 335 - 0.25 * 0.03 + 0.75 * 0.03},
        {1.5, 335 - 3.6},  // outside the frame: stays where the move left it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        auto a = alien(300, 300, {0, -1}, 1);
        a->move(30);
        auto wall = std::make_shared<box_object>(0, 0, 1000, 1000, 7);
        a->handle_collision(*wall, contact(wall, a, c.t), 30);
        EXPECT_NEAR(a->center().y(), c.y, 1e-12);
        // Whatever t is, a kind-7 wall turns state 1 into 2.
        EXPECT_EQ(a->state(), 2);
    }
}

TEST_F(ObjectTest, AlienReactionsByTheOtherKind) {
    for (int32_t kind = 1; kind <= 9; ++kind) {
        SCOPED_TRACE(kind);
        auto a = alien(300, 300, {0, -1}, 1);
        // The other box overlaps the alien's top edge at 300..310, so every kind is met in the
        // same position.
        auto other = std::make_shared<box_object>(290, 290, 400, 310, kind);
        a->handle_collision(*other, contact(other, a), 30);
        // Kind 1, the dragon, kills the alien (-1). Kinds 2 and 3 leave it patrolling (1), and
        // kinds 4 to 9 turn it (2).
        const int32_t expected_state = kind == 1 ? -1 : (kind == 2 || kind == 3) ? 1 : 2;
        EXPECT_EQ(a->state(), expected_state);
    }
}

TEST_F(ObjectTest, StandingAlienIsPushedOutInsteadOfTurning) {
    auto a = alien(300, 300, {0, 0}, 0);
    auto wall = std::make_shared<box_object>(360, 250, 445, 420, 8);
    // With state 0 and no direction, the alien is not turned. Its box is moved left out of the
    // wall, and its picture x is floored from 289.9999 to 289.
    a->handle_collision(*wall, contact(wall, a), 30);
    EXPECT_EQ(a->state(), 0);
    EXPECT_NEAR(a->right(), 360 - TL_OBJECT::gap, 1e-9);
    EXPECT_EQ(a->x(), 289);  // floor(289.9999)
}

TEST_F(ObjectTest, PushedStoneStopsAtAWallAndPushesItsPusherBack) {
    auto d = dragon(100, 350);  // box 110..170
    d->set_direction(gx_new_vector_2d(1, 0));
    auto s = stone(170, 350);   // box 170..255
    auto wall = std::make_shared<box_object>(250, 0, 335, 700, 8);
    d->move(30);                // box 114.5..174.5, picture at 104
    d->handle_collision(*s, contact(d, s), 30);
    // After the dragon's move and push, the stone's left is 170 + 4.65.
    ASSERT_NEAR(s->left(), 174.65, 1e-9);
    s->handle_collision(*wall, contact(s, wall), 30);
    // Stopped at the wall, the stone's right is 250 - g. Its left is then just under 165, so its x
    // is 164.
    EXPECT_NEAR(s->right(), 250 - TL_OBJECT::gap, 1e-9);
    EXPECT_EQ(s->x(), 164);  // floor(164.9999)
    // The pusher is moved back to sit a gap left of the stone, but only its box: its picture x
    // stays at 104 from its move.
    EXPECT_NEAR(d->right(), s->left() - TL_OBJECT::gap, 1e-9);
    // Only the pusher's box went back; its picture stays where it moved to.
    EXPECT_EQ(d->x(), 104);
}

TEST_F(ObjectTest, StoneReactionsByTheOtherKind) {
    const struct {
        int32_t kind;
        bool pushed;
        bool moves;
    } cases[] = {
        {1, true, false}, {2, false, false}, {2, true, true},  {3, true, false}, {4, false, true},
        {5, false, true}, {6, false, true},  {7, false, true}, {8, false, true},  {9, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.pushed ? " pushed" : ""));
        auto s = stone(100, 100);  // box 100..185
        // The pusher box ends at 101, one pixel into the stone; an unchanged 101 shows it was not
        // moved.
        auto pusher = std::make_shared<box_object>(20, 100, 101, 185, 1);
        if (c.pushed) {
            s->set_pushed(true);
            s->set_pushed_by(pusher.get());
        }
        auto other = std::make_shared<box_object>(180, 80, 300, 200, c.kind);
        s->handle_collision(*other, contact(s, other), 30);
        if (c.moves) {
            // Moving means pushed left until the right edge is 180 - g. The picture x then floors
            // from just under 95 to 94.
            EXPECT_NEAR(s->right(), 180 - TL_OBJECT::gap, 1e-9);
            EXPECT_EQ(s->x(), 94);
            if (c.pushed) {
                EXPECT_NEAR(pusher->right(), s->left() - TL_OBJECT::gap, 1e-9);
            }
        } else {
            EXPECT_DOUBLE_EQ(s->right(), 185);
        }
        if (!c.pushed || !c.moves) {
            EXPECT_DOUBLE_EQ(pusher->right(), 101);
        }
    }
}

TEST_F(ObjectTest, WallsAndFixedStonesNeverReact) {
    auto d = dragon(100, 350);
    auto t = tile();
    auto fixed = std::make_shared<STONE_FIXED>(t, 10000, 100, 350);
    auto row = std::make_shared<STONE_BORDER_HORIZONTAL>(t, 3);
    for (TL_OBJECT* o : {static_cast<TL_OBJECT*>(fixed.get()), static_cast<TL_OBJECT*>(row.get())}) {
        const GX_VECTOR_2D before = o->center();
        // Even with a dragon overlapping them, a fixed stone and a border row keep their centres
        // and leave the dragon unhit.
        o->handle_collision(*d, contact(d, fixed), 30);
        EXPECT_EQ(o->center().x(), before.x());
        EXPECT_EQ(o->center().y(), before.y());
    }
    EXPECT_FALSE(d->hit());
}

}  // namespace
