// The last frame of a level: a handler that ends the level only stops the
// loop and names the successor, so the step still finishes with the frame's
// animation tick and redraw, which clears the screen, draws the level and
// flips.
#include <gtest/gtest.h>

#include "engine/base/gx_color.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"
#include "game/zlevels.h"
#include "tests/game/game_test_support.h"
#include "tests/support/graphics/pixels.h"

namespace {

using gx_test::rgb_at;

class LevelHandOver : public tl_test::game_test {};

TEST_F(LevelHandOver, AnEndedLevelStillDrawsItsLastFrameOnAClearedScreen) {
    GX_VIDEO_SURFACE& screen = *video_subsystem().video_surface();
    const struct {
        const char* how;
        int key;
    } cases[] = {{"next level key", SDLK_n}, {"escape", SDLK_ESCAPE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ZLEVEL01 level;
        screen.fill(GX_COLOR(1, 2, 3));
        key_down(c.key);
        EXPECT_EQ(play(level, nullptr), 1);  // one animation tick after the key
        EXPECT_NE(level.next_scene(), nullptr);
        EXPECT_EQ(rgb_at(screen, 1000, 820), 0u);         // cleared: nothing is drawn there
        EXPECT_NE(rgb_at(screen, 40, 40), 0x010203u);     // the top wall
        EXPECT_NE(rgb_at(screen, 500, 300), 0x010203u);   // the floor
    }
}

}  // namespace
