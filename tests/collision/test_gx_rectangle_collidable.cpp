// Drawing a rectangle collidable: its box, filled or outlined, and its
// circumcircle, shifted by the clipping and scaled by the zoom factor.
#include "engine/collision/gx_rectangle_collidable.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/gx_color.h"
#include "engine/graphics/gx_surface.h"
#include "tests/graphics/graphics_test_support.h"

namespace {

using namespace gx_graphics_test;
using V = GX_VECTOR_2D;

// Each test gets a fresh fixture, so the surface starts unlit. The box starts unfilled and with no
// circumcircle colour, as the tests without those setters show.
class RectangleCollidableDrawing : public ::testing::Test {
protected:
    void SetUp() override { ensure_video_mode(); }

    // A 24 by 24 surface whose unlit pixels read as 0, as the circle test checks at (8, 3).
    GX_SURFACE surface{new_rgb(24, 24)};
    // Box from (4, 4) to (12, 10): centre (8, 7), circumcircle radius 5.
    GX_RECTANGLE_COLLIDABLE box{V(4, 4), V(12, 10)};
};

TEST_F(RectangleCollidableDrawing, FilledBoxInItsColour) {
    box.set_filled(true);
    box.set_color(gx_new_color(0, 200, 0));
    box.draw(surface);
    // The map spans x 2 to 14 and y 2 to 12, 13 columns by 11 rows. The box's end corner is drawn
    // too, so x 4 to 12 gives nine lit columns and y 4 to 10 gives seven rows.
    EXPECT_EQ(pixel_map(surface, 2, 2, 15, 13), rows({
                                                      ".............",
                                                      ".............",
                                                      "..#########..",
                                                      "..#########..",
                                                      "..#########..",
                                                      "..#########..",
                                                      "..#########..",
                                                      "..#########..",
                                                      "..#########..",
                                                      ".............",
                                                      ".............",
                                                  }));
    // The middle pixel, (8, 7), carries the colour that was set.
    EXPECT_EQ(read_pixel(surface, 8, 7), rgb(surface, 0, 200, 0));
}

TEST_F(RectangleCollidableDrawing, UnfilledBoxIsOnlyOutlined) {
    box.set_color(gx_new_color(0, 0, 200));
    box.draw(surface);
    // Without set_filled the box is only outlined: rows y 4 and y 10 are full, and between them
    // only x 4 and x 12 are lit.
    EXPECT_EQ(pixel_map(surface, 2, 2, 15, 13), rows({
                                                      ".............",
                                                      ".............",
                                                      "..#########..",
                                                      "..#.......#..",
                                                      "..#.......#..",
                                                      "..#.......#..",
                                                      "..#.......#..",
                                                      "..#.......#..",
                                                      "..#########..",
                                                      ".............",
                                                      ".............",
                                                  }));
    // (4, 7) lies on the left edge, so the outline has the colour that was set.
    EXPECT_EQ(read_pixel(surface, 4, 7), rgb(surface, 0, 0, 200));
}

TEST_F(RectangleCollidableDrawing, CircumcircleIsAnOutlineInItsOwnColour) {
    box.set_filled(true);
    box.set_draw_circumcircle(true);
    box.set_draw_circumcircle_color(gx_new_color(255, 0, 0));
    box.draw(surface);
    // Top and bottom of the circle, radius 5 around (8, 7), outside the box.
    EXPECT_EQ(read_pixel(surface, 8, 2), rgb(surface, 255, 0, 0));
    EXPECT_EQ(read_pixel(surface, 8, 12), rgb(surface, 255, 0, 0));
    // With no set_color call the box is drawn white, and the circle does not cover its middle.
    EXPECT_EQ(read_pixel(surface, 8, 7), rgb(surface, 255, 255, 255)) << "the box, not a disc, in the middle";
    // (8, 3) is 4 from the centre, inside radius 5, but above the box's top edge at y 4.
    EXPECT_EQ(read_pixel(surface, 8, 3), 0u) << "inside the circle, outside the box: the circle is not filled";
}

TEST_F(RectangleCollidableDrawing, CircumcircleWithoutAColourIsLeftOut) {
    box.set_filled(true);
    box.set_draw_circumcircle(true);
    box.draw(surface);
    // Only the 9 by 7 box is lit: turning the switch on without a circle colour draws no circle.
    EXPECT_EQ(lit_count(surface, 0, 0, 24, 24), 9 * 7);
}

TEST_F(RectangleCollidableDrawing, ClippingShiftsAndZoomScales) {
    // ((8, 7) - (2, 2)) * 2 = (12, 10), half sizes (4, 3) * 2: box (4, 4) to (20, 16).
    box.set_filled(true);
    box.set_clipping(V(2, 2));
    box.set_zoom_factor(2.0);
    box.draw(surface);
    // 17 by 13: x 4 to 20 and y 4 to 16, with both ends drawn.
    EXPECT_EQ(lit_count(surface, 0, 0, 24, 24), 17 * 13);
    // The top-left corner lands at (4, 4), the second column and row of this 3 by 3 window.
    EXPECT_EQ(pixel_map(surface, 3, 3, 6, 6), rows({"...", ".##", ".##"}));
    // The bottom-right corner lands at (20, 16); x 21 and y 17 stay unlit.
    EXPECT_EQ(pixel_map(surface, 19, 15, 22, 18), rows({"##.", "##.", "..."}));
}

}  // namespace
