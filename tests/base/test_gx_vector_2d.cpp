/*
 * Checks GX_VECTOR_2D and GX_DIRECTION_2D with gtest, comparing most results as the text from
 * out() so that the rounding and the sign of zero are caught exactly. The sine and cosine tests
 * pin which branch the angle reduction takes and how it treats non-finite and huge angles. The
 * in-place tests run each mutator on a fresh copy of a start vector, and the result tests confirm
 * that the operands stay unchanged. The direction tests cover normalisation at extreme magnitudes
 * and the range of angle().
 */
#include "engine/base/gx_vector_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using V = GX_VECTOR_2D;
// pi is taken from the class itself, so the expected angles round the same way as the angles the
// code under test uses.
constexpr double pi = GX_VECTOR_2D::pi;
constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Results are compared through out(), which shows every bit that matters
// ("%.17g", and -0 as "-0").
std::string text(const V& v) { return v.out(); }

// One row of a table: a label printed on failure, an input angle and the exact result that
// EXPECT_EQ requires bit for bit.
struct sine_case {
    const char* name;
    double angle;
    double expected;
};

// The rows trace the reduction: 7pi/2 lands on 3pi/2 and gives -1, and pi counts as the sine of 0.
// Inputs below pi/4 must equal std::sin, and inputs between pi/4 and pi/2 must equal std::cos of
// the complement. The input 2.0 is first mirrored to pi - 2.0.
TEST(VectorSine, ReducesAndPicksTheExactBranch) {
    const sine_case cases[] = {
        {"zero", 0.0, 0.0},
        {"quarter turn", pi / 2, 1.0},
        {"negative quarter turn", -pi / 2, -1.0},
        {"seven half turns reduce to three halves", 7 * pi / 2, -1.0},
        {"half turn is sine of 0", pi, 0.0},
        {"three half turns", 3 * pi / 2, -1.0},
        {"below pi/4 is the C sine", 0.5, std::sin(0.5)},
        {"between pi/4 and pi/2 is the C cosine", 1.0, std::cos(pi / 2 - 1.0)},
        {"second quadrant mirrors", 2.0, std::cos(pi / 2 - (pi - 2.0))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(V::sine(c.angle), c.expected) << c.name;
    }
}

// Angles from -25 to 12345.678 need several reduction steps, so each only has to come within 1e-9
// of the C library.
TEST(VectorSine, AnglesOfSeveralTurnsMatchTheLibrarySine) {
    for (double a : {-25.0, -7.0, -3.5, 2.5, 4.0, 5.5, 6.5, 13.0, 100.0, 12345.678}) {
        // Each step of the reduction adds the rounding of the 2pi constant.
        EXPECT_NEAR(V::sine(a), std::sin(a), 1e-9) << a;
        EXPECT_NEAR(V::cosine(a), std::cos(a), 1e-9) << a;
    }
}

// Exactly 2pi is left unreduced, and the result must be a zero with its sign bit set. EXPECT_EQ
// alone cannot tell -0 from 0, hence the signbit check.
TEST(VectorSine, TwoPiIsNotReducedAndGivesNegativeZero) {
    const double s = V::sine(GX_VECTOR_2D::two_pi);
    EXPECT_EQ(s, 0.0);
    EXPECT_TRUE(std::signbit(s));
}

// Infinite and NaN angles must give NaN. Magnitudes up to 1e300 only have to land within [-1, 1],
// while ±1e7 must also come within 1e-8 of std::sin.
TEST(VectorSine, NonFiniteAndHugeAnglesEndWithASensibleValue) {
    EXPECT_TRUE(std::isnan(V::sine(inf)));
    EXPECT_TRUE(std::isnan(V::sine(-inf)));
    EXPECT_TRUE(std::isnan(V::sine(nan)));
    EXPECT_TRUE(std::isnan(V::cosine(inf)));
    // Large angles would take forever to reduce by steps; they still give
    // the sine to within the error of the 2pi constant.
    for (double a : {1.0e7, -1.0e7, 1.0e15, 1.0e300, -1.0e300}) {
        const double s = V::sine(a);
        EXPECT_LE(std::fabs(s), 1.0) << a;
    }
    EXPECT_NEAR(V::sine(1.0e7), std::sin(1.0e7), 1e-8);
    EXPECT_NEAR(V::sine(-1.0e7), std::sin(-1.0e7), 1e-8);
}

// cosine(a) must equal sine(pi/2 - a) exactly, so pi/2 gives an exact 0, and 3pi/2 is compared
// with sine(-pi) rather than with a literal.
TEST(VectorSine, CosineIsSineOfTheComplement) {
    const sine_case cases[] = {
        {"zero", 0.0, 1.0},
        {"quarter turn is exactly 0", pi / 2, 0.0},
        {"half turn", pi, -1.0},
        {"negative quarter turn", -pi / 2, 0.0},
        {"three half turns", 3 * pi / 2, V::sine(pi / 2 - 3 * pi / 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(V::cosine(c.angle), c.expected) << c.name;
    }
}

// A named mutation applied to a copy of start, with the out() text expected afterwards.
struct in_place_case {
    const char* name;
    V start;
    std::function<void(V&)> operation;
    std::string expected;
};

// Some rows to trace: (1,2) plus (1.5,-2) gives (2.5,0); set_length(10) on (3,-4), whose length is
// 5, doubles it to (6,-8); a quarter turn takes (2,3) to (-3,2). The rotation by 2pi + pi/2 is
// compared with rotated() rather than a literal, because the reduction leaves rounding.
TEST(VectorInPlace, ChangesTheReceiver) {
    const V other(1.5, -2);
    const in_place_case cases[] = {
        {"make", {1, 2}, [](V& v) { v.make(-3, 4.25); }, "(x = -3, y = 4.25)"},
        {"set_x", {1, 2}, [](V& v) { v.set_x(7); }, "(x = 7, y = 2)"},
        {"set_y", {1, 2}, [](V& v) { v.set_y(-7); }, "(x = 1, y = -7)"},
        {"copy", {1, 2}, [&](V& v) { v.copy(other); }, "(x = 1.5, y = -2)"},
        {"add", {1, 2}, [&](V& v) { v.add(other); }, "(x = 2.5, y = 0)"},
        {"translate", {1, 2}, [&](V& v) { v.translate(other); }, "(x = 2.5, y = 0)"},
        {"scale", {1, -2}, [](V& v) { v.scale(-0.5); }, "(x = -0.5, y = 1)"},
        {"scale_x_y", {1, -2}, [](V& v) { v.scale_x_y(3, 0.25); }, "(x = 3, y = -0.5)"},
        {"rotate a quarter turn is exact", {1, 0}, [](V& v) { v.rotate(pi / 2); }, "(x = 0, y = 1)"},
        {"rotate backwards a quarter turn", {1, 0}, [](V& v) { v.rotate(-pi / 2); }, "(x = 0, y = -1)"},
        {"rotate a half turn", {1, 0}, [](V& v) { v.rotate(pi); }, "(x = -1, y = 0)"},
        {"rotate beyond a full turn", {0, 2}, [](V& v) { v.rotate(2 * pi + pi / 2); },
         text(V(0, 2).rotated(2 * pi + pi / 2))},
        {"rotate_quarter_turn", {2, 3}, [](V& v) { v.rotate_quarter_turn(); }, "(x = -3, y = 2)"},
        {"set_length", {3, -4}, [](V& v) { v.set_length(10); }, "(x = 6, y = -8)"},
        {"set_length of a zero vector stays zero", {0, 0}, [](V& v) { v.set_length(10); }, "(x = 0, y = 0)"},
    };
    for (const auto& c : cases) {
        // Each row starts from its own copy of start, so one operation cannot leak into the next.
        V v = c.start;
        c.operation(v);
        EXPECT_EQ(text(v), c.expected) << c.name;
    }
}

// For an ordinary angle, rotate must equal x cos - y sin and y cos + x sin exactly, computed with
// the class's own cosine and sine.
TEST(VectorInPlace, RotationAgreesWithTheFormulaForOrdinaryAngles) {
    V v(3, -1);
    v.rotate(0.3);
    EXPECT_EQ(v.x(), 3 * V::cosine(0.3) - (-1) * V::sine(0.3));
    EXPECT_EQ(v.y(), -1 * V::cosine(0.3) + 3 * V::sine(0.3));
}

struct result_case {
    const char* name;
    std::function<V(const V&, const V&)> operation;
    const char* expected;
};

// The operands are rebuilt for each row and checked afterwards. divided_by(0) must give infinities
// rather than fail, and rotated(pi/2) turns (1,2) into (-2,1).
TEST(VectorResults, MakeNewVectorsAndLeaveOperandsAlone) {
    const result_case cases[] = {
        {"plus", [](const V& a, const V& b) { return a.plus(b); }, "(x = 4, y = 1)"},
        {"minus", [](const V& a, const V& b) { return a.minus(b); }, "(x = -2, y = 3)"},
        {"times", [](const V& a, const V&) { return a.times(-2); }, "(x = -2, y = -4)"},
        {"divided_by", [](const V& a, const V&) { return a.divided_by(4); }, "(x = 0.25, y = 0.5)"},
        {"divided_by zero", [](const V& a, const V&) { return a.divided_by(0); }, "(x = inf, y = inf)"},
        {"opposite", [](const V& a, const V&) { return a.opposite(); }, "(x = -1, y = -2)"},
        {"rotated", [](const V& a, const V&) { return a.rotated(pi / 2); }, "(x = -2, y = 1)"},
    };
    for (const auto& c : cases) {
        const V a(1, 2);
        const V b(3, -1);
        EXPECT_EQ(text(c.operation(a, b)), c.expected) << c.name;
        EXPECT_EQ(text(a), "(x = 1, y = 2)") << c.name;
        EXPECT_EQ(text(b), "(x = 3, y = -1)") << c.name;
    }
}

// Copying the handle from gx_new_vector_2d shares the object, so add on held is seen through same,
// while the earlier plus returned a separate sum.
TEST(VectorResults, AddChangesTheHeldObjectThatPlusLeavesAlone) {
    auto held = gx_new_vector_2d(1, 1);
    auto same = held;
    const V sum = held->plus(V(1, 0));
    EXPECT_EQ(text(*same), "(x = 1, y = 1)");
    held->add(V(1, 0));
    EXPECT_EQ(text(*same), "(x = 2, y = 1)");
    EXPECT_EQ(text(sum), "(x = 2, y = 1)");
}

// Length and distance must be exact and symmetric. (1,1) to (4,5) is a 3-4-5 triangle, and the
// zero vector has length 0.
TEST(VectorMeasures, LengthAndDistance) {
    struct {
        V a, b;
        double length_a, distance;
    } cases[] = {
        {{3, 4}, {0, 0}, 5, 5},
        {{0, 0}, {0, 0}, 0, 0},
        {{-3, -4}, {0, 0}, 5, 5},
        {{1, 1}, {4, 5}, std::sqrt(2.0), 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.length(), c.length_a) << text(c.a);
        EXPECT_EQ(c.a.distance(c.b), c.distance) << text(c.a);
        EXPECT_EQ(c.b.distance(c.a), c.distance) << text(c.a);
    }
}

// The receiver is a point with direction d, p is a point with direction e, and the result is where
// the two lines meet. The point may lie behind the start, as (-4,0) does for direction (2,0).
TEST(VectorLineIntersection, MeetsWhereTheLinesCross) {
    struct {
        const char* name;
        V s, d, p, e;
        const char* expected;
    } cases[] = {
        {"horizontal meets vertical", {0, 0}, {1, 0}, {5, -3}, {0, 1}, "(x = 5, y = 0)"},
        {"diagonals", {0, 0}, {1, 1}, {0, 4}, {1, -1}, "(x = 2, y = 2)"},
        {"behind the start", {0, 0}, {2, 0}, {-4, 1}, {0, 3}, "(x = -4, y = 0)"},
        {"foot of a perpendicular", {3, 5}, {0, 1}, {0, 0}, {1, 0}, "(x = 3, y = 0)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.s.line_intersection(c.d, c.p, c.e)), c.expected) << c.name;
    }
    // Parallel lines have no meeting point; only some non-finite coordinate is required, not a
    // particular one.
    const V parallel = V(0, 0).line_intersection(V(1, 0), V(0, 1), V(2, 0));
    EXPECT_FALSE(std::isfinite(parallel.x()) && std::isfinite(parallel.y()));
}

// 0.1 and -2.5e-7 print the digits of their nearest doubles, and -0.0 keeps its sign.
TEST(VectorText, WritesSeventeenSignificantDigits) {
    const struct {
        V v;
        const char* expected;
    } cases[] = {
        {{1, 0.5}, "(x = 1, y = 0.5)"},
        {{0.1, -0.0}, "(x = 0.10000000000000001, y = -0)"},
        {{1e21, -2.5e-7}, "(x = 1e+21, y = -2.4999999999999999e-07)"},
        {{inf, nan}, "(x = inf, y = nan)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.out(), c.expected);
}

// The constructor and set_normalized must give the same unit vector, and both zeros fall back to
// (1, 0). ldexp(3, 600) squared is 9·2^1200, beyond the double range, yet the diagonals must still
// come out as exactly 3/5 and 4/5.
TEST(Direction, NormalisesEveryWayItIsSet) {
    const struct {
        const char* name;
        double x, y;
        double ex, ey;
    } cases[] = {
        {"zero becomes (1, 0)", 0, 0, 1, 0},
        {"negative zero too", -0.0, 0, 1, 0},
        {"3-4-5", 3, 4, 3.0 / 5, 4.0 / 5},
        {"left", -2, 0, -1, 0},
        {"up", 0, -5, 0, -1},
        // x * x underflows to 0 or overflows to inf here.
        {"tiny", 1e-300, 0, 1, 0},
        {"tiny diagonal", std::ldexp(-3, -600), std::ldexp(4, -600), -3.0 / 5, 4.0 / 5},
        {"huge", 0, 1e300, 0, 1},
        {"huge diagonal", std::ldexp(3, 600), std::ldexp(-4, 600), 3.0 / 5, -4.0 / 5},
    };
    for (const auto& c : cases) {
        const GX_DIRECTION_2D made(c.x, c.y);
        EXPECT_EQ(made.x(), c.ex) << c.name;
        EXPECT_EQ(made.y(), c.ey) << c.name;
        GX_DIRECTION_2D set(0.3, 0.4);
        set.set_normalized(c.x, c.y);
        EXPECT_EQ(set.x(), c.ex) << c.name;
        EXPECT_EQ(set.y(), c.ey) << c.name;
    }
    const GX_DIRECTION_2D default_direction;
    EXPECT_EQ(default_direction.x(), 1.0);
    EXPECT_EQ(default_direction.y(), 0.0);
}

// (1,0) gives 2pi rather than 0, so the range is open at 0 and closed at 2pi. (-1,-1) gives pi +
// pi/4, written as pi - atan(-1).
TEST(Direction, AngleLiesInZeroExclusiveToTwoPi) {
    const struct {
        double x, y;
        double angle;
    } cases[] = {
        {1, 0, 2 * pi},
        {0, 1, pi / 2},
        {0, -1, 3 * pi / 2},
        {-1, 0, pi},
        {1, 1, std::atan(1.0)},
        {1, -1, 2 * pi - std::atan(1.0)},
        {-1, 1, pi - std::atan(1.0)},
        {-1, -1, pi - std::atan(-1.0)},
        {0, 0, 2 * pi},  // normalised to (1, 0) first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GX_DIRECTION_2D(c.x, c.y).angle(), c.angle) << c.x << ", " << c.y;
    }
}

// out() of a direction prints its angle, so (1,0) shows 2pi, and (-3,0) normalises to (-1,0) and
// shows pi.
TEST(Direction, TextIsTheAngleInRadians) {
    EXPECT_EQ(GX_DIRECTION_2D(0, 1).out(), "1.5707963267948966 rad");
    EXPECT_EQ(GX_DIRECTION_2D(1, 0).out(), "6.2831853071795862 rad");
    EXPECT_EQ(GX_DIRECTION_2D(-3, 0).out(), "3.1415926535897931 rad");
}

// 3/5 and 4/5 have no exact double, and the 17 printed digits show their nearest values.
TEST(Direction, ThreeFourFivePrintsAllDigits) {
    const GX_DIRECTION_2D d(3, 4);
    EXPECT_EQ(V(d.x(), d.y()).out(), "(x = 0.59999999999999998, y = 0.80000000000000004)");
}

}  // namespace
