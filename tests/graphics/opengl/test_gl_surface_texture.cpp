// The screen's OpenGL path on a real OpenGL context (Xvfb with Mesa's
// software renderer, started by the test): textured-quad blits read back with
// glReadPixels, texture sizes, uploads after changes, the 2-D state, texture
// release and upload failures.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/graphics/opengl/gl_surface_texture.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/graphics/opengl/opengl_screen.h"
#include "tests/graphics/surface_drawing_calls.h"

namespace {

using namespace gx_graphics_test;

// The pattern gives frame pixel (x, y) inside the whole blit at 10, 20 the value (x - 10 + 1, y -
// 20 + 1, 77), and inside the part blit (source 5, 6, size 10 x 4, placed at 150, 100) the value
// (x - 150 + 5 + 1, y - 100 + 6 + 1, 77). For example, frame pixel 150, 100 is (6, 7, 77). Every
// other pixel keeps the black of clear().
TEST_F(OpenGlScreen, BlitsAreTexturedQuadsThatReproduceThePixels) {
    screen->enable_opengl_blitting();
    screen->clear();
    auto src = pattern(100, 30);
    GX_SURFACE& as_surface = *screen;
    // The blits are made through a GX_SURFACE reference, so the expectations also cover calls that
    // reach the screen through the base type.
    as_surface.blit_surface(*src, 10, 20);
    as_surface.blit_surface_part(*src, 5, 6, 10, 4, 150, 100);
    ASSERT_TRUE(src->has_texture());
    // The texture is padded to powers of two: 100 x 30 becomes 128 x 32. Columns 100..127 and rows
    // 30..31 are padding and must not show.
    EXPECT_EQ(src->texture().width(), 128);
    EXPECT_EQ(src->texture().height(), 32);
    for (int y = 0; y < screen_h; ++y) {
        for (int x = 0; x < screen_w; ++x) {
            rgba expected{0, 0, 0, 255};
            if (x >= 10 && x < 110 && y >= 20 && y < 50) expected = {x - 10 + 1, y - 20 + 1, 77, 255};
            if (x >= 150 && x < 160 && y >= 100 && y < 104) expected = {x - 150 + 5 + 1, y - 100 + 6 + 1, 77, 255};
            // ASSERT stops at the first wrong pixel, so a broken blit reports one coordinate
            // instead of 24,000 failures.
            ASSERT_EQ(frame_pixel(x, y), expected) << x << "," << y;
        }
    }
    // is_modified() stays false after OpenGL blits. If it were set, the screen would look as if
    // its pixels had changed.
    EXPECT_FALSE(screen->is_modified());  // OpenGL blits do not touch the screen's pixels
}

TEST_F(OpenGlScreen, TextureSizesArePowersOfTwo) {
    struct size_case {
        int w, h, tw, th;
    };
    // Each side is rounded up on its own to the next power of two: 65 becomes 128 and 3 becomes 4.
    // An exact power such as 64 stays, and 1 stays 1.
    for (const auto& c : {size_case{100, 30, 128, 32}, size_case{64, 64, 64, 64}, size_case{1, 1, 1, 1},
                          size_case{65, 3, 128, 4}}) {
        GX_SURFACE s(new_rgb(c.w, c.h));
        EXPECT_EQ(s.texture().width(), c.tw);
        EXPECT_EQ(s.texture().height(), c.th);
        // The texture's internal surface has the padded size, not the picture's size.
        EXPECT_EQ(s.texture().internal_surface()->width(), c.tw);
    }
}

TEST_F(OpenGlScreen, AChangedSurfaceIsUploadedAgainAtItsNextBlit) {
    screen->enable_opengl_blitting();
    auto src = pattern(8, 8);
    screen->blit_surface(*src, 0, 0);
    // A blit uploads the texture and clears the modified mark. fill() sets it again, and the next
    // blit must upload again and clear it. Pixel 7, 7 would otherwise still show the pattern's (8,
    // 8, 77).
    EXPECT_FALSE(src->is_modified());
    src->fill(GX_COLOR(200, 10, 30));
    EXPECT_TRUE(src->is_modified());
    screen->blit_surface(*src, 0, 0);
    EXPECT_FALSE(src->is_modified());
    EXPECT_EQ(frame_pixel(7, 7), (rgba{200, 10, 30, 255}));
}

TEST_F(OpenGlScreen, UploadsTakeThePixelsWithTheSurfaceAlphaAndKeepTheAlphaState) {
    screen->enable_opengl_blitting();
    GX_SURFACE half(new_rgb(2, 1));
    half.fill(GX_COLOR(40, 80, 120));
    half.set_alpha(128);
    screen->blit_surface(half, 0, 0);
    EXPECT_TRUE(half.is_alpha_enabled());
    EXPECT_EQ(half.surface_alpha(), 128);
    // The texture's internal surface holds bytes in R, G, B, A order. Its alpha byte carries the
    // surface alpha 128, while the picture's own alpha state (enabled, 128) is left as it was.
    const auto* bytes = static_cast<const uint8_t*>(half.texture().internal_surface()->pixels());
    EXPECT_EQ((rgba{bytes[0], bytes[1], bytes[2], bytes[3]}), (rgba{40, 80, 120, 128}));

    // Key-coloured pixels stay transparent in the texture and let the frame show.
    screen->clear();
    GX_SURFACE keyed(new_rgb(2, 1));
    keyed.fill(GX_COLOR(255, 0, 255));
    // Pixel 0 keeps the key colour and pixel 1 becomes green, both written before the key is set.
    // After the blit, the key pixel shows the cleared black at 50, 50 and the green pixel shows at
    // 51, 50.
    static_cast<uint32_t*>(keyed.pixels())[1] = rgb(keyed, 0, 250, 0);
    keyed.set_transparent_color(255, 0, 255);
    screen->blit_surface(keyed, 50, 50);
    EXPECT_EQ(frame_pixel(50, 50), (rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame_pixel(51, 50), (rgba{0, 250, 0, 255}));
}

TEST_F(OpenGlScreen, PixelsThatBecomeTheKeyColourTurnTransparentAtTheNextUpload) {
    screen->enable_opengl_blitting();
    screen->clear();
    GX_SURFACE keyed(new_rgb(4, 4));
    // The key is set while the picture is still unfilled. The first blit shows red. After the
    // refill with the key colour, the re-upload must turn all 16 pixels transparent, so the
    // cleared frame shows through.
    keyed.set_transparent_color(255, 0, 255);
    keyed.fill(GX_COLOR(255, 0, 0));
    screen->blit_surface(keyed, 20, 20);
    EXPECT_EQ(frame_pixel(23, 23), (rgba{255, 0, 0, 255}));
    keyed.fill(GX_COLOR(255, 0, 255));
    screen->clear();
    screen->blit_surface(keyed, 20, 20);
    for (int y = 20; y < 24; ++y) {
        for (int x = 20; x < 24; ++x) {
            EXPECT_EQ(frame_pixel(x, y), (rgba{0, 0, 0, 255})) << x << "," << y;
        }
    }
}

// What the software screen would show reaches the OpenGL screen too: pixels
// written between lock and unlock, and key-coloured pixels once the key is
// off.
TEST_F(OpenGlScreen, PixelsWrittenUnderALockAndAKeyTurnedOffReachTheTexture) {
    screen->enable_opengl_blitting();
    screen->clear();
    GX_SURFACE s(new_rgb(4, 4));
    s.fill(GX_COLOR(255, 0, 0));
    screen->blit_surface(s, 20, 20);
    EXPECT_EQ(frame_pixel(22, 22), (rgba{255, 0, 0, 255}));
    s.lock();
    // Index 2 * pitch / 4 + 2 is pixel 2, 2 of this 32-bit surface, which lands on frame pixel 22,
    // 22. Pixel 1, 1 at 21, 21 stays red.
    static_cast<uint32_t*>(s.pixels())[2 * s.pitch() / 4 + 2] = rgb(s, 0, 0, 250);
    s.unlock();
    screen->clear();
    screen->blit_surface(s, 20, 20);
    EXPECT_EQ(frame_pixel(22, 22), (rgba{0, 0, 250, 255}));
    EXPECT_EQ(frame_pixel(21, 21), (rgba{255, 0, 0, 255}));

    // Keying red hides every red pixel, so 21, 21 shows black. After disable_color_key both
    // colours return, which shows the re-upload follows key changes in both directions.
    s.set_transparent_color(255, 0, 0);
    screen->clear();
    screen->blit_surface(s, 20, 20);
    EXPECT_EQ(frame_pixel(21, 21), (rgba{0, 0, 0, 255}));
    s.disable_color_key();
    screen->clear();
    screen->blit_surface(s, 20, 20);
    EXPECT_EQ(frame_pixel(21, 21), (rgba{255, 0, 0, 255}));
    EXPECT_EQ(frame_pixel(22, 22), (rgba{0, 0, 250, 255}));
}

TEST_F(OpenGlScreen, TheTwoDimensionalStateIsPushedOnceAndPoppedOnce) {
    auto depth = [](GLenum which) {
        GLint d = 0;
        glGetIntegerv(which, &d);
        return d;
    };
    // Disabling before any enable must pop nothing; the stacks keep their base depths 1 and 0.
    screen->disable_opengl_blitting();  // nothing to pop
    EXPECT_EQ(depth(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(depth(GL_ATTRIB_STACK_DEPTH), 0);
    // Two enables push the projection, modelview and attribute stacks only once, and two disables
    // pop them only once.
    screen->enable_opengl_blitting();
    screen->enable_opengl_blitting();
    EXPECT_TRUE(screen->is_opengl_blitting_enabled());
    EXPECT_EQ(depth(GL_PROJECTION_STACK_DEPTH), 2);
    EXPECT_EQ(depth(GL_MODELVIEW_STACK_DEPTH), 2);
    EXPECT_EQ(depth(GL_ATTRIB_STACK_DEPTH), 1);
    screen->disable_opengl_blitting();
    screen->disable_opengl_blitting();
    EXPECT_EQ(depth(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(depth(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(depth(GL_ATTRIB_STACK_DEPTH), 0);
    // After the pop, the matrix mode is back to GL_MODELVIEW.
    EXPECT_EQ(depth(GL_MATRIX_MODE), GL_MODELVIEW);
}

TEST_F(OpenGlScreen, ClearUsesTheClearColour) {
    screen->clear();
    // The default clear colour is black.
    EXPECT_EQ(frame_pixel(3, 3), (rgba{0, 0, 0, 255}));
    screen->set_clear_color(GX_COLOR(10, 20, 30));
    screen->clear();
    EXPECT_EQ(frame_pixel(3, 3), (rgba{10, 20, 30, 255}));
    // flip() comes after the reads. The fixture reads the back buffer, whose contents OpenGL does
    // not define after a swap.
    screen->flip();
}

TEST_F(OpenGlScreen, TexturesDieWithTheirSurfaceUnlessTheyMustNotBeFreed) {
    GLuint kept = 0;
    GLuint freed = 0;
    {
        GX_SURFACE a(new_rgb(4, 4));
        GX_SURFACE b(new_rgb(4, 4));
        kept = a.texture().internal_id();
        freed = b.texture().internal_id();
        // Only a's texture is marked not to be freed. When the block ends, b's texture name is
        // deleted and a's stays a texture.
        a.texture().set_not_freeing_texture(true);
        ASSERT_TRUE(glIsTexture(kept));
        ASSERT_TRUE(glIsTexture(freed));
    }
    EXPECT_TRUE(glIsTexture(kept));
    EXPECT_FALSE(glIsTexture(freed));
    // The test deletes the kept name itself, since no surface owns it any more.
    glDeleteTextures(1, &kept);
}

TEST_F(OpenGlScreen, ZoomedDrawsUseTexturesThatGoWithTheTemporaryCopies) {
    screen->enable_opengl_blitting();
    screen->clear();
    screen->set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, screen_w, screen_h));
    // The visible area of 100 x 60 on a 200 x 120 screen makes a zoom of 2, so rectangle 10, 10 -
    // 14, 14 covers frame pixels 20..27.
    screen->fit_visible_area(GX_RECTANGLE(0, 0, screen_w / 2.0, screen_h / 2.0));
    auto src = pattern(4, 4);
    // With anti-aliasing off, each source pixel becomes a 2 x 2 block. Frame pixels 20, 20 and 21,
    // 21 both show source pixel 0, 0, which is (1, 1, 77). Pixel 27, 27 shows source pixel 3, 3,
    // which is (4, 4, 77), and 28, 28 lies outside.
    src->set_anti_aliasing(false);
    screen->draw_surface_in_rectangle(*src, GX_RECTANGLE(10, 10, 14, 14));
    EXPECT_EQ(frame_pixel(20, 20), (rgba{1, 1, 77, 255}));
    EXPECT_EQ(frame_pixel(21, 21), (rgba{1, 1, 77, 255}));
    EXPECT_EQ(frame_pixel(27, 27), (rgba{4, 4, 77, 255}));
    EXPECT_EQ(frame_pixel(28, 28), (rgba{0, 0, 0, 255}));
    // The factory's last bitmap is now the texture copy of the zoomed image
    // (8 x 8); the image has been released and its texture with it, so the
    // factory is the copy's only holder.
    const std::shared_ptr<GX_BITMAP>& last = bitmap_factory().last_bitmap();
    // The copy is 8 wide, the 4-pixel source times the zoom of 2. A use count of 1 means the
    // zoomed image and its texture have already let go of it.
    EXPECT_EQ(last->width(), 8);
    EXPECT_EQ(last.use_count(), 1);
}

TEST_F(OpenGlScreen, AnUploadOpenGlRefusesIsAWarning) {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    // A height of max + 1 is padded up to the next power of two, beyond GL_MAX_TEXTURE_SIZE, so
    // OpenGL refuses the upload.
    GX_SURFACE tall(new_rgb(1, max + 1));  // its texture is twice the largest size
    error_handler().clear_last_error();
    // texture() reports the refusal through the error handler with code 2402 and OpenGL's message.
    // It does not throw; a throw would fail the test.
    tall.texture();
    EXPECT_EQ(error_handler().last_error_code(), 2402);
    EXPECT_EQ(error_handler().last_error_message(), "Failed to create texture. OpenGL error message is 'invalid value'");
}

// A picture whose alpha mask is cleared (by set_alpha or directly) blits
// opaque in software; the next OpenGL frame shows the same.
TEST_F(OpenGlScreen, AClearedAlphaMaskReachesTheNextFrame) {
    // The same picture is tried with both ways of dropping its alpha mask.
    for (const bool through_set_alpha : {true, false}) {
        screen->enable_opengl_blitting();
        screen->clear();
        GX_SURFACE picture(new_rgba(2, 1));
        picture.lock();
        // Pixel 0 is red with alpha 0 and so invisible; pixel 1 is green and fully opaque.
        static_cast<uint32_t*>(picture.pixels())[0] = SDL_MapRGBA(picture.item()->format, 250, 0, 0, 0);
        static_cast<uint32_t*>(picture.pixels())[1] = SDL_MapRGBA(picture.item()->format, 0, 250, 0, 255);
        picture.unlock();
        screen->blit_surface(picture, 30, 30);
        EXPECT_EQ(frame_pixel(30, 30), (rgba{0, 0, 0, 255}));
        EXPECT_EQ(frame_pixel(31, 30), (rgba{0, 250, 0, 255}));

        if (through_set_alpha) {
            picture.set_alpha(255);
        } else {
            picture.clear_alpha_mask();
        }
        GX_SURFACE software(new_rgb(2, 1));
        software.blit_surface(picture, 0, 0);
        // The software blit confirms that without the mask, pixel 0 shows its red opaquely. Only
        // then is the OpenGL frame required to match.
        ASSERT_EQ(read_pixel(software, 0, 0), rgb(software, 250, 0, 0));

        screen->clear();
        screen->blit_surface(picture, 30, 30);
        // The next OpenGL frame must show the red as well, so the upload has to notice the dropped
        // mask.
        EXPECT_EQ(frame_pixel(30, 30), (rgba{250, 0, 0, 255})) << (through_set_alpha ? "set_alpha" : "clear_alpha_mask");
        EXPECT_EQ(frame_pixel(31, 30), (rgba{0, 250, 0, 255}));
        // Blitting is disabled at the end of each pass because the pass starts by enabling it.
        screen->disable_opengl_blitting();
    }
}

// Pixels written under a lock show in the first frame after unlock; while
// the picture is locked, the OpenGL screen refuses it as SDL does, and an
// upload that cannot read it leaves the picture marked.
TEST_F(OpenGlScreen, APictureDrawnWhileLockedShowsInTheFirstFrameAfterUnlock) {
    screen->enable_opengl_blitting();
    const std::shared_ptr<GX_BITMAP> picture = bitmap_factory().create_empty_bitmap(20, 20);
    picture->fill(GX_COLOR(255, 0, 0));
    screen->clear();
    screen->blit_surface(*picture, 10, 10);
    ASSERT_EQ(frame_pixel(15, 15), (rgba{255, 0, 0, 255}));

    picture->lock();
    screen->clear();
    error_handler().clear_last_error();
    // While the picture is locked, blit_surface warns with 2007 and blit_surface_part with 2020.
    // The frame keeps the cleared black.
    screen->blit_surface(*picture, 10, 10);
    EXPECT_EQ(error_handler().last_error_code(), 2007);
    EXPECT_EQ(frame_pixel(15, 15), (rgba{0, 0, 0, 255}));
    error_handler().clear_last_error();
    screen->blit_surface_part(*picture, 0, 0, 20, 20, 10, 10);
    EXPECT_EQ(error_handler().last_error_code(), 2020);
    (void)picture->texture().texture_id();  // cannot read the pixels
    EXPECT_TRUE(picture->is_modified());
    picture->unlock();

    // Frame 0 checks the upload just after unlock; frame 1 checks that the kept texture still
    // shows red.
    for (int frame = 0; frame < 2; ++frame) {
        screen->clear();
        screen->blit_surface(*picture, 10, 10);
        EXPECT_EQ(frame_pixel(15, 15), (rgba{255, 0, 0, 255})) << "frame " << frame;
    }
}

// A part reaching past its source shows what SDL's clipped blit shows: no
// wrapped columns, no pixels left of the picture, no texture padding.
TEST_F(OpenGlScreen, APartReachingPastItsSourceShowsWhatSoftwareShows) {
    struct part_case {
        int w, h, px, py, pw, ph;
    };
    // Each row is source size w, h, then part x, y, width, height. 16, 0, 32, 32 reaches 16
    // columns past the right edge, and -8, 0 starts left of the picture. 20 x 20 with a 40-wide
    // part would reach the texture's padding columns 20..31. 65535 is the largest Uint16 width.
    const part_case cases[] = {
        {32, 32, 16, 0, 32, 32}, {32, 32, -8, 0, 16, 32}, {20, 20, 0, 0, 40, 20}, {20, 20, -5, -7, 40, 40},
        {10, 10, 12, 0, 5, 5},   {10, 10, 3, 9, 4, 4},    {10, 10, -20, 0, 15, 10}, {5, 3, 0, 0, 65535, 3},
    };
    screen->enable_opengl_blitting();
    for (const part_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " part " + std::to_string(c.px) + ", " +
                     std::to_string(c.py) + ", " + std::to_string(c.pw) + ", " + std::to_string(c.ph));
        auto src = pattern(c.w, c.h);
        // The reference is SDL's own blit onto a screen-sized software surface, read pixel by
        // pixel through frame_of.
        GX_SURFACE software(new_rgb(screen_w, screen_h));
        software.blit_surface_part(*src, c.px, c.py, c.pw, c.ph, 50, 50);
        screen->clear();
        screen->blit_surface_part(*src, c.px, c.py, c.pw, c.ph, 50, 50);
        // Exact equality is required, since no blending is involved.
        EXPECT_EQ(first_difference(frame(), frame_of(software)), "");
    }
}

// Surface alpha, alpha channels with and without SDL_SRCALPHA and colour keys
// blend as a software blit blends them (within the rounding the screen's
// header allows).
TEST_F(OpenGlScreen, AlphaAndKeysBlendAsInSoftware) {
    struct alpha_case {
        const char* name;
        bool alpha_channel;
        // Values 0..255 are passed to set_alpha, -1 turns SDL_SRCALPHA off, and 256 leaves the
        // picture's alpha as it was made.
        int surface_alpha;  // -1: SDL_SRCALPHA off, 256: left as made
        bool keyed;
    };
    const alpha_case cases[] = {
        {"opaque picture at surface alpha 128", false, 128, false},
        {"opaque picture at surface alpha 37", false, 37, false},
        {"keyed picture at surface alpha 200", false, 200, true},
        {"alpha channel", true, 256, false},
        {"alpha channel with SDL_SRCALPHA off", true, -1, false},
        {"keyed alpha channel with SDL_SRCALPHA off", true, -1, true},
        {"alpha channel at surface alpha 90", true, 90, false},
    };
    screen->enable_opengl_blitting();
    for (const alpha_case& c : cases) {
        SCOPED_TRACE(c.name);
        GX_SURFACE picture(c.alpha_channel ? new_rgba(16, 4) : new_rgb(16, 4));
        picture.lock();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Alpha varies with the pixel: (x * 17 + y * 60) & 0xFF, so for example x 3, y 2
                // gives 171. Every fifth column (x % 5 == 0) is the key colour.
                const Uint8 a = static_cast<Uint8>((x * 17 + y * 60) & 0xFF);
                static_cast<uint32_t*>(picture.pixels())[y * picture.pitch() / 4 + x] =
                    x % 5 == 0 ? SDL_MapRGBA(picture.item()->format, 255, 0, 255, a)
                               : SDL_MapRGBA(picture.item()->format, 250, static_cast<Uint8>(x * 15), 30, a);
            }
        }
        picture.unlock();
        // The order is alpha off, then key, then surface alpha, so each row's name describes the
        // final state.
        if (c.surface_alpha == -1) picture.disable_alpha();
        if (c.keyed) picture.set_transparent_color(255, 0, 255);
        if (c.surface_alpha >= 0 && c.surface_alpha <= 255) picture.set_alpha(c.surface_alpha);

        GX_SURFACE software(new_rgb(screen_w, screen_h));
        // A grey background of 128 lets blending errors show both above and below the true value.
        software.fill(GX_COLOR(128, 128, 128));
        software.blit_surface(picture, 10, 10);
        screen->set_clear_color(GX_COLOR(128, 128, 128));
        screen->clear();
        screen->blit_surface(picture, 10, 10);
        // Each pixel is blended once, so one blend_tolerance is allowed per channel.
        EXPECT_EQ(first_difference(frame(), frame_of(software), blend_tolerance), "");
    }
    screen->set_clear_color(GX_COLOR(0, 0, 0));
}

// A zoomed draw covers its target rectangle to the pixel on the OpenGL
// screen as in software.
TEST_F(OpenGlScreen, ZoomedDrawsCoverTheirRectangleAsInSoftware) {
    struct zoom_case {
        int w, h;
        double x1, y1, x2, y2;
    };
    // Each row is source size w, h, then target x1, y1, x2, y2. The rows include fractional edges
    // (10.5, 20.25, 27.75), a start left of and above the screen (-13, -7), and an end past its
    // right and bottom (219 > 200, 131 > 120).
    const zoom_case cases[] = {{7, 23, 15, 57, 49, 76}, {7, 3, 2, 2, 118, 9}, {3, 5, 10.5, 20.25, 27.75, 26},
                               {40, 30, -13, -7, 71, 41}, {13, 13, 150, 100, 219, 131}};
    screen->enable_opengl_blitting();
    for (const zoom_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " into " + std::to_string(c.x1) + ", " +
                     std::to_string(c.y1) + " - " + std::to_string(c.x2) + ", " + std::to_string(c.y2));
        auto src = pattern(c.w, c.h);
        GX_SURFACE software(new_rgb(screen_w, screen_h));
        software.draw_surface_in_rectangle(*src, GX_RECTANGLE(c.x1, c.y1, c.x2, c.y2));
        screen->clear();
        screen->draw_surface_in_rectangle(*src, GX_RECTANGLE(c.x1, c.y1, c.x2, c.y2));
        const std::vector<rgba> shown = frame();
        // The OpenGL frame must first match software exactly.
        EXPECT_EQ(first_difference(shown, frame_of(software)), "");
        // The covered span is floor of the start to ceil of the end, clipped to the screen. For
        // 10.5 - 27.75 that is columns 10..27, and for 20.25 - 26 it is rows 20..25.
        const int left = std::max(0, static_cast<int>(std::floor(c.x1)));
        const int right = std::min(screen_w, static_cast<int>(std::ceil(c.x2)));
        const int top = std::max(0, static_cast<int>(std::floor(c.y1)));
        const int bottom = std::min(screen_h, static_cast<int>(std::ceil(c.y2)));
        for (int y = 0; y < screen_h; ++y) {
            for (int x = 0; x < screen_w; ++x) {
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                // Every pattern pixel has blue 77 and the cleared frame has blue 0, so blue 77
                // must appear exactly inside the span.
                ASSERT_EQ(shown[static_cast<std::size_t>(y) * screen_w + x][2] == 77, inside) << x << "," << y;
            }
        }
    }
}

// Changes of a picture's state after its first upload show in the next
// frame as in software: its alpha, its key, its alpha channel, pixels
// written under a lock.
TEST_F(OpenGlScreen, EveryChangeOfHowAPictureBlendsShowsInTheNextFrame) {
    struct change_case {
        const char* name;
        bool alpha_channel;
        // before sets a state ahead of the first upload, and change alters it afterwards. The
        // software blit made after the change is the reference.
        std::function<void(GX_SURFACE&)> before;
        std::function<void(GX_SURFACE&)> change;
    };
    const change_case cases[] = {
        {"set_alpha to another value", false, [](GX_SURFACE& p) { p.set_alpha(40); },
         [](GX_SURFACE& p) { p.set_alpha(255); }},
        {"set_alpha on an opaque picture", false, [](GX_SURFACE&) {}, [](GX_SURFACE& p) { p.set_alpha(90); }},
        {"disable_alpha", false, [](GX_SURFACE& p) { p.set_alpha(60); }, [](GX_SURFACE& p) { p.disable_alpha(); }},
        {"disable_alpha of an alpha channel", true, [](GX_SURFACE&) {}, [](GX_SURFACE& p) { p.disable_alpha(); }},
        {"set_transparent_color", false, [](GX_SURFACE&) {},
         [](GX_SURFACE& p) { p.set_transparent_color(255, 0, 255); }},
        {"disable_color_key", false, [](GX_SURFACE& p) { p.set_transparent_color(255, 0, 255); },
         [](GX_SURFACE& p) { p.disable_color_key(); }},
        {"clear_alpha_mask", true, [](GX_SURFACE&) {}, [](GX_SURFACE& p) { p.clear_alpha_mask(); }},
        {"writes under a lock", false, [](GX_SURFACE&) {},
         [](GX_SURFACE& p) {
             p.lock();
             // Index 3 is pixel 3 of row 0, written as blue.
             static_cast<uint32_t*>(p.pixels())[3] = SDL_MapRGB(p.item()->format, 0, 0, 250);
             p.unlock();
         }},
    };
    screen->enable_opengl_blitting();
    for (const change_case& c : cases) {
        SCOPED_TRACE(c.name);
        GX_SURFACE picture(c.alpha_channel ? new_rgba(8, 2) : new_rgb(8, 2));
        // Columns where x % 3 == 0 are the opaque key colour. The other columns are orange with
        // alpha x * 30, which matters only for the alpha-channel cases.
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 2; ++y) {
                static_cast<uint32_t*>(picture.pixels())[y * picture.pitch() / 4 + x] =
                    x % 3 == 0 ? SDL_MapRGBA(picture.item()->format, 255, 0, 255, 255)
                               : SDL_MapRGBA(picture.item()->format, 240, 120, 10, static_cast<Uint8>(x * 30));
            }
        }
        c.before(picture);
        screen->clear();
        // This first blit uploads the picture, so the change that follows has to be noticed by the
        // next upload.
        screen->blit_surface(picture, 5, 5);
        c.change(picture);
        GX_SURFACE software(new_rgb(screen_w, screen_h));
        software.blit_surface(picture, 5, 5);
        screen->clear();
        screen->blit_surface(picture, 5, 5);
        EXPECT_EQ(first_difference(frame(), frame_of(software), blend_tolerance), "");
    }
}

// Blits and clear keep to the screen's clip rectangle, as SDL's do.
TEST_F(OpenGlScreen, BlitsAndClearKeepToTheClipRectangle) {
    screen->enable_opengl_blitting();
    auto src = pattern(40, 30);
    GX_SURFACE software(new_rgb(screen_w, screen_h));
    software.fill(GX_COLOR(9, 9, 9));
    screen->set_clear_color(GX_COLOR(9, 9, 9));
    screen->clear();
    // The same sequence runs on the OpenGL screen and on the software surface, and their frames
    // are compared afterwards.
    for (GX_SURFACE* s : {static_cast<GX_SURFACE*>(screen.get()), &software}) {
        s->set_clip_rectangle(GX_BLITTING_RECTANGLE(20, 15, 30, 25));
        s->clear();
        s->blit_surface(*src, 10, 10);
        s->blit_surface_part(*src, 5, 5, 30, 20, 35, 30);
        // A clip rectangle of all zeros must stop the blit at 100, 60 entirely.
        s->set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, 0, 0));
        s->blit_surface(*src, 100, 60);
        // The full clip is restored before the next surface's turn and before the frames are read.
        s->set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, screen_w, screen_h));
    }
    EXPECT_EQ(first_difference(frame(), frame_of(software)), "");
    screen->set_clear_color(GX_COLOR(0, 0, 0));
}

// Pictures of other depths look as a blit onto a 32-bit screen shows them.
TEST_F(OpenGlScreen, SixteenBitPicturesShowAsOnA32BitScreen) {
    screen->enable_opengl_blitting();
    for (const bool keyed : {false, true}) {
        for (const int alpha : {-1, 255}) {
            SCOPED_TRACE(std::string(keyed ? "keyed" : "not keyed") + ", alpha " + std::to_string(alpha));
            // 16-bit RGB565 with no alpha mask.
            GX_SURFACE picture(SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 2, 16, 0xF800, 0x07E0, 0x001F, 0));
            for (int x = 0; x < 64; ++x) {
                // Row 0 spreads values over the 16-bit range, for example x 1 gives 1028. Row 1 is
                // all 0xF81F: full red and blue bits with green 0, used as the key when keyed.
                static_cast<uint16_t*>(picture.pixels())[x] = static_cast<uint16_t>(x * 1021 + 7);
                static_cast<uint16_t*>(picture.pixels())[picture.pitch() / 2 + x] = static_cast<uint16_t>(0xF81F);
            }
            if (keyed) picture.set_color_key(0xF81F);
            // An alpha of -1 leaves the surface alpha untouched.
            if (alpha >= 0) picture.set_alpha(alpha);
            GX_SURFACE software(new_rgb(screen_w, screen_h));
            software.blit_surface(picture, 3, 3);
            screen->clear();
            screen->blit_surface(picture, 3, 3);
            EXPECT_EQ(first_difference(frame(), frame_of(software)), "");
        }
    }
}

// A new OpenGL context (a new video mode) leaves no texture name of the old
// one in use: pictures are uploaded again, and releasing them deletes
// nothing of the new context.
TEST_F(OpenGlScreen, PicturesOutliveTheOpenGlContext) {
    screen->enable_opengl_blitting();
    auto red = std::make_unique<GX_SURFACE>(new_rgb(4, 4));
    red->fill(GX_COLOR(250, 0, 0));
    // red gets its texture in the first OpenGL context.
    screen->blit_surface(*red, 0, 0);
    screen->disable_opengl_blitting();
    screen.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Calling SetUp directly opens a fresh video mode and OpenGL context the same way the fixture
    // does. TearDown still runs once at the end.
    SetUp();
    screen->enable_opengl_blitting();
    GX_SURFACE blue(new_rgb(4, 4));
    blue.fill(GX_COLOR(0, 0, 250));
    screen->clear();
    screen->blit_surface(blue, 10, 0);
    // red must be uploaded again in the new context and show its own red, even though blue took a
    // texture there first.
    screen->blit_surface(*red, 0, 0);
    EXPECT_EQ(frame_pixel(1, 1), (rgba{250, 0, 0, 255}));
    // Releasing red must delete nothing of the new context: blue, drawn again, still shows at 11,
    // 1.
    red.reset();
    screen->clear();
    screen->blit_surface(blue, 10, 0);
    EXPECT_EQ(frame_pixel(11, 1), (rgba{0, 0, 250, 255}));
}

// The OpenGL screen has no pixel memory: every drawing call of the table
// either draws through OpenGL (blits, clear) or reports its warning, at any
// coordinates, and nothing crashes.
TEST_F(OpenGlScreen, EveryDrawingCallDrawsThroughOpenGlOrWarns) {
    // The OpenGL screen exposes no pixel memory, so every call must either go through OpenGL or
    // warn.
    ASSERT_EQ(screen->pixels(), nullptr);
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // The coordinates include the int32 extremes, so that coordinate arithmetic at the limits is
    // exercised.
    const int32_t ends[] = {lowest, -1, 0, 1, highest};
    // Counts pixels whose red and green are both 255.
    const auto white_in_frame = [] {
        std::vector<GLubyte> frame(static_cast<std::size_t>(screen_w) * screen_h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, screen_w, screen_h, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        int n = 0;
        for (std::size_t i = 0; i < frame.size(); i += 4) n += frame[i] == 255 && frame[i + 1] == 255 ? 1 : 0;
        return n;
    };
    const auto one_of = [](int32_t code, const std::vector<int32_t>& codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    drawing_materials with;
    // As the video subsystem sets it.
    screen->set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, screen_w, screen_h));
    screen->enable_opengl_blitting();
    // Every call is tried with anti-aliasing both off and on.
    for (const bool smooth : {false, true}) {
        screen->set_anti_aliasing(smooth);
        for (const drawing_call& call : drawing_calls()) {
            screen->clear();
            error_handler().clear_last_error();
            try {
                // 3, 6 is an ordinary position. A thrown GX_ERROR_EXCEPTION is tolerated, and the
                // code is still read from the handler.
                call.draw(*screen, with, 3, 6);
            } catch (const GX_ERROR_EXCEPTION&) {
                // the factory's error for a copy of the screen
            }
            const int32_t code = error_handler().last_error_code();
            // A blit must report no code and leave some pixel with red and green 255. A clear, or
            // a call with no listed warnings, must report no code. Any other call must report one
            // of its own warnings.
            if (call.kind == call_kind::blits) {
                EXPECT_EQ(code, 0) << call.name;
                EXPECT_GT(white_in_frame(), 0) << call.name;
            } else if (call.kind == call_kind::clears || call.warnings.empty()) {
                EXPECT_EQ(code, 0) << call.name;
            } else {
                EXPECT_TRUE(one_of(code, call.warnings)) << call.name << ": " << code;
            }
            for (const int32_t a : ends) {
                for (const int32_t b : ends) {
                    error_handler().clear_last_error();
                    try {
                        call.draw(*screen, with, a, b);
                    } catch (const GX_ERROR_EXCEPTION&) {
                        // a zoomed copy too large to make
                    }
                    const int32_t far_code = error_handler().last_error_code();
                    // At the extremes, 2204 and 2206 are accepted besides the call's own warnings,
                    // alongside the caught exception for a zoomed copy too large to make.
                    EXPECT_TRUE(far_code == 0 || one_of(far_code, call.warnings) || far_code == 2204 ||
                                far_code == 2206)
                        << call.name << " at " << a << ", " << b << ": " << far_code;
                }
            }
        }
    }
    screen->disable_opengl_blitting();
}

}  // namespace

namespace {

using namespace gx_graphics_test;

// Adds pictures of chosen formats and a comparison of OpenGL against software over two backgrounds
// to the OpenGL fixture.
class OpenGlFormats : public OpenGlScreen {
protected:
    // A 32 x 4 picture of the format the masks give, painted with every kind
    // of pixel: the key colour, alpha 0, full alpha, values between, and
    // every bit set.
    static std::unique_ptr<GX_SURFACE> painted(int bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        auto p = std::make_unique<GX_SURFACE>(SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 4, bits, r, g, b, a));
        SDL_PixelFormat* f = p->item()->format;
        if (bits == 8) {
            // The 8-bit palette entry i is (i * 7, 255 - i, i * 3), each truncated to a byte. For
            // example, entry 77 is (27, 178, 231).
            SDL_Color colors[256];
            for (int i = 0; i < 256; ++i) {
                colors[i] = {static_cast<Uint8>(i * 7), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 3), 0};
            }
            SDL_SetColors(p->item(), colors, 0, 256);
        }
        p->lock();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Every fourth column has alpha 255. The others have x * 8 + y * 70 truncated, so
                // x 5, y 3 gives 250.
                const Uint8 alpha = static_cast<Uint8>(x % 4 == 0 ? 255 : x * 8 + y * 70);
                uint32_t v = x % 5 == 0 ? SDL_MapRGBA(f, 255, 0, 255, alpha)
                                        : SDL_MapRGBA(f, 250, static_cast<Uint8>(x * 8), static_cast<Uint8>(y * 60),
                                                      alpha);
                // In the multi-byte formats, column 31 has every bit set. Being all ones, it is
                // the same however many bytes are copied.
                if (x == 31) v = 0xFFFFFFFFu;
                // 8-bit pictures take palette indices instead: 77 in key columns, x * 8 + y
                // elsewhere. The latter never equals 77, and it overrides column 31 with 248..251.
                if (bits == 8) v = x % 5 == 0 ? 77u : static_cast<uint32_t>(x * 8 + y);
                // Writes only the format's BytesPerPixel bytes of v at the pixel's address.
                std::memcpy(static_cast<uint8_t*>(p->pixels()) + y * p->pitch() + x * f->BytesPerPixel, &v,
                            f->BytesPerPixel);
            }
        }
        p->unlock();
        return p;
    }

    // The key colour of painted pictures.
    static uint32_t key_of(GX_SURFACE& p) {
        // The key is palette index 77 for 8-bit pictures and the format's magenta otherwise,
        // matching the key columns of painted.
        return p.bytes_per_pixel() == 1 ? 77u : SDL_MapRGB(p.item()->format, 255, 0, 255);
    }

    // The picture over a grey and a white frame, in software and on the
    // OpenGL screen; empty when they agree.
    std::string difference_from_software(GX_SURFACE& picture) {
        std::string out;
        // The picture is compared over grey 128 and over white. out joins both differences, so it
        // is empty only when both agree.
        for (const int grey : {128, 255}) {
            GX_SURFACE software(new_rgb(screen_w, screen_h));
            software.fill(GX_COLOR(grey, grey, grey));
            software.blit_surface(picture, 10, 10);
            screen->set_clear_color(GX_COLOR(grey, grey, grey));
            screen->clear();
            screen->blit_surface(picture, 10, 10);
            out += first_difference(frame(), frame_of(software), blend_tolerance);
        }
        // The clear colour is set back to black after the comparisons.
        screen->set_clear_color(GX_COLOR(0, 0, 0));
        return out;
    }
};

struct format_case {
    const char* name;
    int bits;
    uint32_t r, g, b, a;
};

// Masks are given as SDL_CreateRGBSurface takes them. A zero alpha mask means no alpha channel.
// The palette case has all masks zero and is painted with indices.
const format_case argb8888{"ARGB8888", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
const format_case argb4444{"ARGB4444", 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
const format_case rgba4444{"RGBA4444", 16, 0xF000, 0x0F00, 0x00F0, 0x000F};
const format_case argb1555{"ARGB1555", 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
const format_case rgba5551{"RGBA5551", 16, 0xF800, 0x07C0, 0x003E, 0x0001};
const format_case rgb565{"RGB565", 16, 0xF800, 0x07E0, 0x001F, 0};
const format_case rgb888{"RGB888", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
const format_case palette{"8-bit palette", 8, 0, 0, 0, 0};

// Pictures of every depth and alpha layout, in every state SDL blends
// differently (alpha channel, surface alpha, colour key and their mixes),
// look on the OpenGL screen as a software blit shows them: pixels of their
// own alpha blend by it as SDL's blitter widens it and ignore the key.
TEST_F(OpenGlFormats, EveryFormatAndBlendingStateLooksAsInSoftware) {
    struct state_case {
        const char* name;
        std::function<void(GX_SURFACE&)> set;
    };
    const state_case states[] = {
        {"as made", [](GX_SURFACE&) {}},
        {"SDL_SRCALPHA off", [](GX_SURFACE& p) { p.disable_alpha(); }},
        {"surface alpha 100", [](GX_SURFACE& p) { p.set_alpha(100); }},
        {"keyed", [](GX_SURFACE& p) { p.set_color_key(key_of(p)); }},
        {"keyed at surface alpha 200",
         [](GX_SURFACE& p) {
             p.set_color_key(key_of(p));
             p.set_alpha(200);
         }},
        // SDL_SetAlpha keeps the alpha channel, which the engine's setters drop.
        {"keyed with SDL_SRCALPHA through SDL",
         [](GX_SURFACE& p) {
             // Turning alpha off before the key and then calling SDL_SetAlpha directly yields a
             // keyed picture that keeps its alpha channel with SDL_SRCALPHA on.
             p.disable_alpha();
             p.set_color_key(key_of(p));
             SDL_SetAlpha(p.item(), SDL_SRCALPHA, 255);
         }},
        {"surface alpha 90 through SDL", [](GX_SURFACE& p) { SDL_SetAlpha(p.item(), SDL_SRCALPHA, 90); }},
        {"keyed at surface alpha 90 through SDL",
         [](GX_SURFACE& p) {
             p.disable_alpha();
             p.set_color_key(key_of(p));
             SDL_SetAlpha(p.item(), SDL_SRCALPHA, 90);
         }},
    };
    screen->enable_opengl_blitting();
    // This covers 8 formats, 8 states and 2 upload orders: 128 pictures, each compared over two
    // backgrounds.
    for (const format_case& f : {argb8888, argb4444, rgba4444, argb1555, rgba5551, rgb565, rgb888, palette}) {
        for (const state_case& state : states) {
            for (const bool uploaded_before : {false, true}) {
                SCOPED_TRACE(std::string(f.name) + ", " + state.name +
                             (uploaded_before ? ", changed after its first upload" : ""));
                auto picture = painted(f.bits, f.r, f.g, f.b, f.a);
                // When uploaded_before is set, the picture is uploaded before its state changes,
                // so the change must reach the texture at the next upload.
                if (uploaded_before) screen->blit_surface(*picture, 10, 10);
                state.set(*picture);
                EXPECT_EQ(difference_from_software(*picture), "");
            }
        }
    }
    screen->disable_opengl_blitting();
}

// A format written directly, followed by forget_blit_map as the surface's
// header prescribes, shows in the next frame as in software.
TEST_F(OpenGlFormats, AFormatWrittenDirectlyShowsInTheNextFrame) {
    struct write_case {
        const char* name;
        format_case format;
        std::function<void(GX_SURFACE&)> before;
        std::function<void(GX_SURFACE&)> write;
    };
    const write_case cases[] = {
        {"alpha mask cleared", argb8888, [](GX_SURFACE&) {}, [](GX_SURFACE& p) { p.pixel_format().set_amask(0); }},
        {"alpha mask cleared, 16 bits", argb4444, [](GX_SURFACE&) {},
         [](GX_SURFACE& p) { p.pixel_format().set_amask(0); }},
        {"alpha mask cleared, keyed", argb8888,
         [](GX_SURFACE& p) {
             p.disable_alpha();
             p.set_color_key(key_of(p));
             SDL_SetAlpha(p.item(), SDL_SRCALPHA, 255);
         },
         [](GX_SURFACE& p) { p.pixel_format().set_amask(0); }},
        {"alpha mask given back", argb8888, [](GX_SURFACE& p) { p.set_alpha(120); },
         [](GX_SURFACE& p) { p.pixel_format().set_amask(0xFF000000); }},
        {"alpha mask given back to a keyed picture", argb4444, [](GX_SURFACE& p) { p.set_color_key(key_of(p)); },
         [](GX_SURFACE& p) { p.pixel_format().set_amask(0xF000); }},
    };
    screen->enable_opengl_blitting();
    for (const write_case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = painted(c.format.bits, c.format.r, c.format.g, c.format.b, c.format.a);
        c.before(*picture);
        // The picture must match software before the direct write, so that a later difference
        // comes from the write alone.
        ASSERT_EQ(difference_from_software(*picture), "");
        c.write(*picture);
        // forget_blit_map must mark the picture modified, so the next blit uploads it in its new
        // format.
        picture->forget_blit_map();
        EXPECT_TRUE(picture->is_modified());
        EXPECT_EQ(difference_from_software(*picture), "");
    }
    screen->disable_opengl_blitting();
}

// Uploads, and forget_blit_map, leave the picture's SDL state as they found
// it: flags (with run-length acceleration asked for), key, alpha, alpha
// mask, lock count and clip rectangle.
TEST_F(OpenGlFormats, UploadsLeaveThePicturesStateAsTheyFoundIt) {
    screen->enable_opengl_blitting();
    // This covers 5 formats, 3 key flag sets and 3 alpha flag sets: 45 pictures.
    for (const format_case& f : {argb8888, argb4444, rgb565, rgb888, palette}) {
        for (const Uint32 key_flags : {0u, static_cast<Uint32>(SDL_SRCCOLORKEY),
                                       static_cast<Uint32>(SDL_SRCCOLORKEY | SDL_RLEACCEL)}) {
            for (const Uint32 alpha_flags : {0u, static_cast<Uint32>(SDL_SRCALPHA),
                                             static_cast<Uint32>(SDL_SRCALPHA | SDL_RLEACCEL)}) {
                const std::string what = std::string(f.name) + ", key flags " + std::to_string(key_flags) +
                                         ", alpha flags " + std::to_string(alpha_flags);
                auto picture = painted(f.bits, f.r, f.g, f.b, f.a);
                // With flags 0, SDL_SetAlpha turns surface alpha off. Otherwise it sets surface
                // alpha to 150, with run-length acceleration asked for too when SDL_RLEACCEL is
                // included.
                SDL_SetAlpha(picture->item(), alpha_flags, 150);
                if (key_flags != 0) SDL_SetColorKey(picture->item(), key_flags, key_of(*picture));
                SDL_Rect clip{3, 1, 20, 2};
                SDL_SetClipRect(picture->item(), &clip);
                // Copies of the surface struct and of its format are taken as the before-state.
                // Only the listed fields are compared with them.
                const SDL_Surface before = *picture->item();
                const SDL_PixelFormat before_format = *picture->item()->format;
                const auto unchanged = [&](const std::string& by) {
                    const SDL_Surface& after = *picture->item();
                    // SDL_RLEACCEL only tells whether the pixels are encoded at the moment.
                    EXPECT_EQ(after.flags & ~SDL_RLEACCEL, before.flags & ~SDL_RLEACCEL) << what << ", " << by;
                    EXPECT_EQ(after.format->colorkey, before_format.colorkey) << what << ", " << by;
                    EXPECT_EQ(after.format->alpha, before_format.alpha) << what << ", " << by;
                    EXPECT_EQ(after.format->Amask, before_format.Amask) << what << ", " << by;
                    EXPECT_EQ(after.locked, before.locked) << what << ", " << by;
                    EXPECT_EQ(std::memcmp(&after.clip_rect, &before.clip_rect, sizeof(SDL_Rect)), 0)
                        << what << ", " << by;
                };
                screen->blit_surface(*picture, 0, 0);
                unchanged("the first upload");
                // fill() changes the pixels, so the second blit is a real re-upload.
                picture->fill(GX_COLOR(1, 2, 3));
                screen->blit_surface(*picture, 0, 0);
                unchanged("an upload after a change");
                // forget_blit_map is checked on its own as well, after the two uploads.
                picture->forget_blit_map();
                unchanged("forget_blit_map");
            }
        }
    }
    screen->disable_opengl_blitting();
}

}  // namespace
