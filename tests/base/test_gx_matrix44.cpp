/*
 * Tests of GX_MATRIX44 covering its default and make states, column-major storage under 1-based
 * indices, and range errors raised through error_handler(). They also cover element-wise IEEE
 * comparison, copying by value and the text layout of out(). Each test builds fresh matrices.
 */
#include "engine/base/gx_matrix44.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/base/gx_error_handler.h"
#include "tests/support/test_support.h"

namespace {

TEST(Matrix44, NewMatrixIsTheIdentityAndMakeClearsIt) {
    GX_MATRIX44 m;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(m.item(i, j), i == j ? 1.0 : 0.0) << i << "," << j;
    }
    // make() zeroes all 16 elements, whereas the default constructor gives the identity.
    m.make();
    for (double e : m.area()) EXPECT_EQ(e, 0.0);
    m.make_diagonal(2.5);
    EXPECT_EQ(m.item(3, 3), 2.5);
    EXPECT_EQ(m.item(3, 4), 0.0);
    m.make_identity();
    EXPECT_TRUE(m.is_equal(GX_MATRIX44()));
}

TEST(Matrix44, StoresColumnMajorWithOneBasedIndices) {
    const struct {
        int i, j, position;
    } cases[] = {{1, 1, 0}, {2, 1, 1}, {4, 1, 3}, {1, 2, 4}, {2, 3, 9}, {3, 2, 6}, {4, 4, 15}, {1, 4, 12}};
    // The expected position is (j-1)*4 + (i-1); for example (2,3) gives 2*4+1 = 9 and (3,2) gives
    // 1*4+2 = 6.
    for (const auto& c : cases) {
        GX_MATRIX44 m;
        m.make();
        m.put(5.0, c.i, c.j);
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(m.area()[k], k == c.position ? 5.0 : 0.0) << c.i << "," << c.j << " at " << k;
        }
        EXPECT_EQ(m.item(c.i, c.j), 5.0);
    }
    GX_MATRIX44 m;
    // (2,3) and (3,2) are separate slots: writing one leaves the other at its identity value 0.
    m.put(5.0, 2, 3);
    EXPECT_EQ(m.item(3, 2), 0.0);
}

TEST(Matrix44, IndicesOutsideOneToFourAreAnError) {
    gx_test::scoped_work_dir dir;
    GX_MATRIX44 m;
    const struct {
        int i, j;
    } cases[] = {{0, 1}, {1, 0}, {5, 1}, {1, 5}, {-1, -1}, {INT32_MAX, 1}};
    for (const auto& c : cases) {
        // Each index outside 1..4 throws GX_ERROR_EXCEPTION, INT32_MAX included, for reads and
        // writes alike.
        EXPECT_THROW(m.item(c.i, c.j), GX_ERROR_EXCEPTION) << c.i << "," << c.j;
        EXPECT_THROW(m.put(1.0, c.i, c.j), GX_ERROR_EXCEPTION) << c.i << "," << c.j;
    }
    EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::should_never_happen);
    // The throwing puts left the matrix at its identity value.
    EXPECT_TRUE(m.is_equal(GX_MATRIX44()));
}

TEST(Matrix44, EqualityComparesElementsTheIeeeWay) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double a, b;
        bool equal;
    } cases[] = {
        {"same", 3.0, 3.0, true},
        {"different", 3.0, 3.5, false},
        {"negative zero equals zero", 0.0, -0.0, true},
        {"NaN is never equal", nan, nan, false},
    };
    // Both matrices start as the identity and differ only at (4,2); is_equal and == agree, 0.0
    // equals -0.0, and NaN never equals NaN, even between otherwise equal matrices.
    for (const auto& c : cases) {
        GX_MATRIX44 a;
        GX_MATRIX44 b;
        a.put(c.a, 4, 2);
        b.put(c.b, 4, 2);
        EXPECT_EQ(a.is_equal(b), c.equal) << c.name;
        EXPECT_EQ(a == b, c.equal) << c.name;
    }
}

TEST(Matrix44, CopyTakesTheElementsWithoutSharing) {
    GX_MATRIX44 source;
    source.put(7.0, 1, 3);
    GX_MATRIX44 target;
    target.copy(source);
    EXPECT_TRUE(target.is_equal(source));
    source.put(8.0, 1, 3);
    // copy takes the values, so a later change to source does not reach target.
    EXPECT_EQ(target.item(1, 3), 7.0);
}

TEST(Matrix44, TextIsFourRowsOfTabbedColumns) {
    EXPECT_EQ(GX_MATRIX44().out(),
              "! 1 \t 0 \t 0 \t 0 !\n"
              "! 0 \t 1 \t 0 \t 0 !\n"
              "! 0 \t 0 \t 1 \t 0 !\n"
              "! 0 \t 0 \t 0 \t 1 !\n");
    GX_MATRIX44 m;
    m.make();
    m.put(0.1, 1, 2);
    m.put(-2.5, 2, 1);
    m.put(1e100, 4, 4);
    // Row i lists item(i,1..4); values print with round-trip precision (0.1 becomes
    // 0.10000000000000001), whole values with no decimals, and large ones in exponent form.
    EXPECT_EQ(m.out(),
              "! 0 \t 0.10000000000000001 \t 0 \t 0 !\n"
              "! -2.5 \t 0 \t 0 \t 0 !\n"
              "! 0 \t 0 \t 0 \t 0 !\n"
              "! 0 \t 0 \t 0 \t 1e+100 !\n");
}

}  // namespace
