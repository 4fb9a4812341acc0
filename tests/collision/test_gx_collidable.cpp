// Shapes: creation, centres and last centres, radii, distances, moves, copies.
#include "engine/collision/gx_collidable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/collision/gx_circle_collidable.h"
#include "engine/collision/gx_collidable_composition.h"
#include "engine/collision/gx_polygon_convex_collidable.h"
#include "engine/collision/gx_rectangle_collidable.h"
#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_rectangle.h"
#include "tests/support/test_support.h"

namespace {

using V = GX_VECTOR_2D;

// EXPECT_DOUBLE_EQ allows a few units of rounding, and the text after it names the row on failure.
void expect_at(const V& v, double x, double y, const char* what = "") {
    EXPECT_DOUBLE_EQ(v.x(), x) << what;
    EXPECT_DOUBLE_EQ(v.y(), y) << what;
}

// The rectangle's corners (-25,-5) and (-15,5) centre it at (-20,0), and the circle of radius 5
// sits at (20,0). Both members are therefore 20 from the composition's centre (0,0).
std::shared_ptr<GX_COLLIDABLE_COMPOSITION> two_member_composition() {
    // A rectangle left of the centre, a circle right of it.
    return std::make_shared<GX_COLLIDABLE_COMPOSITION>(
        V(0, 0), GX_COLLIDABLE_COMPOSITION::MEMBERS{std::make_shared<GX_RECTANGLE_COLLIDABLE>(V(-25, -5), V(-15, 5)),
                                                   std::make_shared<GX_CIRCLE_COLLIDABLE>(V(20, 0), 5.0)});
}

struct shape_case {
    const char* name;
    std::function<std::unique_ptr<GX_COLLIDABLE>()> make;
};

// Every shape is centred at (20,30), which the move and duplicate tests rely on; the rectangle's
// corners (10,40) and (30,20) also centre there. The vector is built once, and the later
// index-aligned arrays follow its order: circle, rectangle, polygon, composition.
const std::vector<shape_case>& every_shape() {
    static const std::vector<shape_case> cases = {
        {"circle", [] { return std::make_unique<GX_CIRCLE_COLLIDABLE>(V(20, 30), 4.0); }},
        {"rectangle", [] { return std::make_unique<GX_RECTANGLE_COLLIDABLE>(V(10, 40), V(30, 20)); }},
        {"polygon",
         [] {
             return std::make_unique<GX_POLYGON_CONVEX_COLLIDABLE>(V(20, 30),
                                                                   std::vector<V>{V(10, 20), V(30, 20), V(20, 40)});
         }},
        {"composition",
         [] {
             return std::make_unique<GX_COLLIDABLE_COMPOSITION>(
                 V(20, 30), GX_COLLIDABLE_COMPOSITION::MEMBERS{std::make_shared<GX_CIRCLE_COLLIDABLE>(V(20, 30), 2.0)});
         }},
    };
    return cases;
}

// A fresh shape is opaque white, unfilled, not ignored, without a holder, at zoom 1 and angle 0.
// Its last centre starts equal to its centre but is a separate object.
TEST(CollidableCreation, NewShapesHaveTheDefaultSettings) {
    for (const auto& c : every_shape()) {
        const auto s = c.make();
        ASSERT_NE(s->color(), nullptr) << c.name;
        EXPECT_EQ(s->color()->red(), 255) << c.name;
        EXPECT_EQ(s->color()->green(), 255) << c.name;
        EXPECT_EQ(s->color()->blue(), 255) << c.name;
        EXPECT_EQ(s->color()->alpha(), 255) << c.name;
        EXPECT_FALSE(s->filled()) << c.name;
        EXPECT_FALSE(s->draw_circumcircle()) << c.name;
        EXPECT_EQ(s->draw_circumcircle_color(), nullptr) << c.name;
        EXPECT_FALSE(s->ignore()) << c.name;
        EXPECT_EQ(s->holder(), nullptr) << c.name;
        EXPECT_EQ(s->zoom_factor(), 1.0) << c.name;
        EXPECT_EQ(s->angle(), 0.0) << c.name;
        expect_at(s->clipping(), 0, 0, c.name);
        expect_at(s->last_center(), s->center().x(), s->center().y(), c.name);
        EXPECT_NE(&s->last_center(), &s->center()) << c.name;
        EXPECT_FALSE(s->logger().warning_output_console()) << c.name;
        EXPECT_FALSE(s->logger().warning_output_file()) << c.name;
    }
}

// expected follows the order of every_shape.
TEST(CollidableCreation, OnlyCirclesAndPolygonsAreRotatable) {
    const bool expected[] = {true, false, true, false};
    for (std::size_t i = 0; i < every_shape().size(); ++i) {
        EXPECT_EQ(every_shape()[i].make()->rotatable(), expected[i]) << every_shape()[i].name;
    }
}

// Turning on console warnings for a does not reach b, and a duplicate starts with them off rather
// than copying a's setting.
TEST(CollidableCreation, EachShapeHasALoggerOfItsOwn) {
    GX_CIRCLE_COLLIDABLE a(V(0, 0), 1.0);
    GX_CIRCLE_COLLIDABLE b(V(0, 0), 1.0);
    a.logger().set_warning_output_console(true);
    EXPECT_FALSE(b.logger().warning_output_console());
    EXPECT_FALSE(a.duplicate()->logger().warning_output_console());
}

// The corners may be given in any order. top is the smaller y and bottom the larger, and
// vertices() lists top left, top right, bottom right, bottom left.
TEST(RectangleCollidable, FromPointsInAnyOrder) {
    const GX_RECTANGLE_COLLIDABLE r(V(10, 40), V(30, 20));
    expect_at(r.center(), 20, 30);
    EXPECT_EQ(r.half_width(), 10.0);
    EXPECT_EQ(r.half_height(), 10.0);
    EXPECT_EQ(r.left(), 10.0);
    EXPECT_EQ(r.right(), 30.0);
    EXPECT_EQ(r.top(), 20.0);
    EXPECT_EQ(r.bottom(), 40.0);
    const auto corners = r.vertices();
    expect_at(corners[0], 10, 20, "top left");
    expect_at(corners[1], 30, 20, "top right");
    expect_at(corners[2], 30, 40, "bottom right");
    expect_at(corners[3], 10, 40, "bottom left");
}

// Built from a shared centre with width 4 and height 6, the rectangle follows later changes to
// that vector, while last_center is a copy taken at construction. After set_center the rectangle
// holds its own centre, so neither the caller's vector nor target can move it, and last_center
// records the previous (7,8).
TEST(RectangleCollidable, MakeKeepsTheCallersCentreUntilSetCenter) {
    auto c = std::make_shared<V>(5, 5);
    GX_RECTANGLE_COLLIDABLE r(c, 4, 6);
    EXPECT_EQ(r.half_width(), 2.0);
    EXPECT_EQ(r.half_height(), 3.0);
    expect_at(r.last_center(), 5, 5);
    c->make(7, 8);
    expect_at(r.center(), 7, 8, "the caller's vector is the centre");
    expect_at(r.last_center(), 5, 5, "last_center is a copy");

    V target(1, 1);
    r.set_center(target);
    target.make(100, 100);
    c->make(50, 50);
    expect_at(r.center(), 1, 1, "set_center stores a copy of its own");
    expect_at(r.last_center(), 7, 8);
}

// A null centre vector must throw GX_ERROR_EXCEPTION at construction.
TEST(RectangleCollidable, MakeWithoutACentreVectorIsAnError) {
    gx_test::scoped_work_dir dir;
    EXPECT_THROW(GX_RECTANGLE_COLLIDABLE(std::shared_ptr<V>(), 4, 4), GX_ERROR_EXCEPTION);
}

TEST(RectangleCollidable, FromRectangleFigureUsesTheIntegerDrawableSize) {
    // Line width 0: the box is the corners' box.
    GX_RECTANGLE thin(10, 10, 20, 30);
    // The figure spans x 10..20 and y 10..30, giving centre (15,20), half sizes 5 and 10, and
    // radius sqrt(25 + 100).
    const GX_RECTANGLE_COLLIDABLE a(thin);
    expect_at(a.center(), 15, 20);
    EXPECT_EQ(a.half_width(), 5.0);
    EXPECT_EQ(a.half_height(), 10.0);
    EXPECT_DOUBLE_EQ(a.radius(), std::sqrt(125.0));

    // Line width 1 widens the drawable by a pixel on every side (12 x 22).
    GX_RECTANGLE outlined(10, 10, 20, 30);
    outlined.set_line_width(1.0);
    const GX_RECTANGLE_COLLIDABLE b(outlined);
    expect_at(b.center(), 15, 20);
    EXPECT_EQ(b.half_width(), 6.0);
    EXPECT_EQ(b.half_height(), 11.0);
}

// The corners (0,0), (4,0), (4,2), (0,2) follow the same top-left-first order as vertices(), where
// smaller y is the top.
TEST(RectangleCollidable, ToPolygonWalksTheCornersClockwise) {
    const GX_RECTANGLE_COLLIDABLE r(V(0, 0), V(4, 2));
    const auto p = r.to_polygon();
    expect_at(p->center(), 2, 1);
    ASSERT_EQ(p->vertex_list_absolute().size(), 4u);
    expect_at(p->vertex_list_absolute()[0], 0, 0);
    expect_at(p->vertex_list_absolute()[1], 4, 0);
    expect_at(p->vertex_list_absolute()[2], 4, 2);
    expect_at(p->vertex_list_absolute()[3], 0, 2);
}

// With centre (0,0), the offsets in backup equal the absolute vertices, and the radius is the
// distance to (4,3), which is 5.
TEST(PolygonCollidable, KeepsVerticesAbsoluteAndRelativeToTheGivenCentre) {
    // The centre is the caller's choice, not the centroid.
    const GX_POLYGON_CONVEX_COLLIDABLE p(V(0, 0), {V(1, 0), V(4, 0), V(4, 3)});
    EXPECT_DOUBLE_EQ(p.radius(), 5.0);
    expect_at(p.backup()[2], 4, 3);
    expect_at(p.vertex_list_absolute()[1], 4, 0);
}

// move_by shifts the absolute vertices by (10,20) while backup keeps the offsets. set_center back
// to the origin records (10,20) as the last centre and restores the first positions.
TEST(PolygonCollidable, MovesItsVerticesWithTheCentre) {
    GX_POLYGON_CONVEX_COLLIDABLE p(V(0, 0), {V(-1, -1), V(1, -1), V(0, 1)});
    p.move_by(10, 20);
    expect_at(p.center(), 10, 20);
    expect_at(p.last_center(), 0, 0);
    expect_at(p.vertex_list_absolute()[0], 9, 19);
    expect_at(p.vertex_list_absolute()[2], 10, 21);
    p.set_center(V(0, 0));
    expect_at(p.last_center(), 10, 20);
    expect_at(p.vertex_list_absolute()[1], 1, -1);
    expect_at(p.backup()[1], 1, -1, "the creation-time offsets stay");
}

// The rectangle is 6 by 8, so its half diagonal is 5. The composition's radius is reached at the
// rectangle's outer corners (-25,±5), sqrt(650) from the origin, beyond the circle's 25. Shapes
// with no vertices or members have radius 0.
TEST(CollidableRadius, EachKindReachesItsFarthestPoint) {
    struct radius_case {
        const char* name;
        std::function<std::unique_ptr<GX_COLLIDABLE>()> make;
        double radius;
    };
    const radius_case cases[] = {
        {"circle: its radius", [] { return std::make_unique<GX_CIRCLE_COLLIDABLE>(V(3, 3), 7.0); }, 7.0},
        {"rectangle: half diagonal", [] { return std::make_unique<GX_RECTANGLE_COLLIDABLE>(V(0, 0), V(6, 8)); }, 5.0},
        {"polygon: farthest vertex from an off-centre centre",
         [] { return std::make_unique<GX_POLYGON_CONVEX_COLLIDABLE>(V(0, 0), std::vector<V>{V(0, 1), V(0, -2)}); },
         2.0},
        {"empty polygon", [] { return std::make_unique<GX_POLYGON_CONVEX_COLLIDABLE>(V(5, 5), std::vector<V>{}); },
         0.0},
        {"composition: farthest member point", [] { return std::unique_ptr<GX_COLLIDABLE>(
                                                        GX_COLLIDABLE_COMPOSITION::make_from_composition(
                                                            *two_member_composition())); },
         std::sqrt(25.0 * 25.0 + 5.0 * 5.0)},
        {"empty composition",
         [] { return std::make_unique<GX_COLLIDABLE_COMPOSITION>(V(1, 1), GX_COLLIDABLE_COMPOSITION::MEMBERS{}); },
         0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.make()->radius(), c.radius) << c.name;
    }
}

// From the origin: the circle is 5 away plus radius 2, giving 7; the rectangle's farthest corner
// (3,4) is 5 away; the polygon's vertices are absolute, so (0,2) gives 2 whatever its centre. From
// (20,0), the composition's corner (-25,±5) is sqrt(45² + 5²) away.
TEST(CollidableMaxDistance, DiffersPerKind) {
    const V from(0, 0);
    EXPECT_DOUBLE_EQ(GX_CIRCLE_COLLIDABLE(V(3, 4), 2.0).max_distance_from(from), 7.0) << "distance plus radius";
    EXPECT_DOUBLE_EQ(GX_RECTANGLE_COLLIDABLE(V(1, 1), V(3, 4)).max_distance_from(from), 5.0) << "farthest corner";
    EXPECT_DOUBLE_EQ(GX_POLYGON_CONVEX_COLLIDABLE(V(9, 9), {V(1, 0), V(0, 2)}).max_distance_from(from), 2.0)
        << "farthest vertex";
    EXPECT_DOUBLE_EQ(two_member_composition()->max_distance_from(V(20, 0)), std::sqrt(45.0 * 45.0 + 25.0))
        << "largest over the members";
}

// Starting at (20,30), a move of (3,-4) reaches (23,26). The second move replaces last_center with
// (23,26), so only one step is remembered.
TEST(CollidableMoves, MoveByRecordsOnlyTheLastStep) {
    for (const auto& c : every_shape()) {
        const auto s = c.make();
        s->move_by(3, -4);
        expect_at(s->center(), 23, 26, c.name);
        expect_at(s->last_center(), 20, 30, c.name);
        s->move_by(1, 1);
        expect_at(s->center(), 24, 27, c.name);
        expect_at(s->last_center(), 23, 26, c.name);
    }
}

// expected_last follows every_shape: the first three remember (20,30), while the composition's
// last centre becomes the new centre (25,30).
TEST(CollidableMoves, SetCenterRecordsTheOldCentreExceptForCompositions) {
    const V expected_last[] = {V(20, 30), V(20, 30), V(20, 30), V(25, 30)};
    for (std::size_t i = 0; i < every_shape().size(); ++i) {
        const auto s = every_shape()[i].make();
        s->set_center(V(25, 30));
        expect_at(s->center(), 25, 30, every_shape()[i].name);
        expect_at(s->last_center(), expected_last[i].x(), expected_last[i].y(), every_shape()[i].name);
    }
}

// Moving by (5,0) shifts the rectangle member from (-20,0) to (-15,0) and the circle to (25,0).
// set_center then moves every member by the same 5, and each member records its own step while the
// composition records none.
TEST(CompositionMoves, MembersMoveWithTheComposition) {
    const auto k = two_member_composition();
    k->move_by(5, 0);
    expect_at(k->center(), 5, 0);
    expect_at(k->last_center(), 0, 0);
    expect_at(k->collidables()[0]->center(), -15, 0);
    expect_at(k->collidables()[0]->last_center(), -20, 0);
    expect_at(k->collidables()[1]->center(), 25, 0);

    k->set_center(V(10, 0));
    expect_at(k->center(), 10, 0);
    expect_at(k->last_center(), 10, 0, "a placed composition records no movement");
    expect_at(k->collidables()[0]->center(), -10, 0);
    expect_at(k->collidables()[1]->center(), 30, 0);
    expect_at(k->collidables()[1]->last_center(), 25, 0, "members record their own step");
}

// The copy is moved 100 along each axis. The original staying at (20,30) shows that no centre is
// shared, and the copy must collide with its own duplicate but not with the distant original.
TEST(CollidableDuplicate, IsIndependentAndAlike) {
    for (const auto& c : every_shape()) {
        const auto original = c.make();
        const auto copy = original->duplicate();
        EXPECT_EQ(copy->shape_kind(), original->shape_kind()) << c.name;
        EXPECT_DOUBLE_EQ(copy->radius(), original->radius()) << c.name;
        copy->move_by(100, 100);
        expect_at(original->center(), 20, 30, c.name);
        expect_at(copy->center(), 120, 130, c.name);
        EXPECT_TRUE(copy->collides_with(*copy->duplicate())) << c.name;
        EXPECT_FALSE(copy->collides_with(*original)) << c.name;
    }
}

// Moving the copy puts its circle at (20,50) while the original's stays at (20,0), and the member
// pointers differ, so the members are copied.
TEST(CollidableDuplicate, CompositionCopiesItsMembers) {
    const auto k = two_member_composition();
    const auto copy = k->duplicate();
    copy->move_by(0, 50);
    expect_at(k->collidables()[1]->center(), 20, 0);
    const auto& members = static_cast<const GX_COLLIDABLE_COMPOSITION&>(*copy).collidables();
    ASSERT_EQ(members.size(), 2u);
    expect_at(members[1]->center(), 20, 50);
    EXPECT_NE(members[0].get(), k->collidables()[0].get());
}

// A game object is a rectangle with a drawable part built first.
class BOX_OBJECT : public GX_RECTANGLE_COLLIDABLE {
public:
    // Default-constructs the base, then calls make with a centre of (size,size) and equal width
    // and height.
    explicit BOX_OBJECT(double size) { make(std::make_shared<V>(size, size), size, size); }
};

// duplicate() yields a plain GX_RECTANGLE_COLLIDABLE, not a BOX_OBJECT. A box of size 10 has
// centre (10,10) and half size 5, so left is 5 and bottom is 15.
TEST(CollidableDuplicate, OfADerivedRectangleIsAPlainRectangle) {
    BOX_OBJECT box(10);
    const auto copy = box.duplicate();
    EXPECT_EQ(dynamic_cast<BOX_OBJECT*>(copy.get()), nullptr);
    EXPECT_EQ(copy->shape_kind(), GX_SHAPE_KIND::rectangle);
    const auto& r = static_cast<const GX_RECTANGLE_COLLIDABLE&>(*copy);
    EXPECT_EQ(r.left(), 5.0);
    EXPECT_EQ(r.bottom(), 15.0);
}

}  // namespace
