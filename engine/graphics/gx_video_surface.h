// gx_video_surface.h: GX_VIDEO_SURFACE, the screen: the GX_SURFACE over the
// SDL surface that SDL_SetVideoMode returned.
//
// The SDL surface belongs to SDL and is never freed here. Without OpenGL the
// screen behaves as any surface, and flip is SDL_Flip. In an OpenGL video
// mode it clears and flips through OpenGL, and its blits draw the source
// surface as a textured quad (the source's GL_SURFACE_TEXTURE) in a 2-D
// orthographic projection set up by enable_opengl_blitting. The video
// subsystem makes the screen when it sets the video mode and shares it with
// the application.
//
// The OpenGL screen shows what a software screen shows, with these
// differences only:
//   - It has no pixel memory: fills, pixel primitives and figures have no
//     OpenGL path, so on it they draw nothing and report their warnings;
//     pixel_value reads 0, and OpenGL blits do not mark it modified.
//   - Blended pixels (from a source with an alpha channel and SDL_SRCALPHA,
//     a surface alpha below 255, the zoomed copies of stretched draws,
//     TrueType text) may lie up to 2 apart per channel for each blend that
//     made them: SDL divides by 256 and truncates, OpenGL divides by 255 and
//     rounds.
// Everything else is the same: blits and clear keep to the SDL clip
// rectangle (as OpenGL's scissor box); a part reaching past its source is
// clipped to it; colour keys, the surface alpha and alpha channels take
// effect as in SDL's blit onto the screen (pictures of other depths are
// converted as onto a 32-bit screen); a locked source is refused with the
// software warning; and every change of a source's pixels or of how it
// blends shows in the next frame, also one made through SDL's own setters
// (the palette, the key, the alpha and their flags).
//
// A screen over no SDL surface warns in either mode as the software one:
// clear and fills draw_box_failed, flip flip_failed, blits their own.
#pragma once

#include "engine/base/gx_color.h"
#include "engine/graphics/gx_surface.h"

class GX_VIDEO_SURFACE : public GX_SURFACE {
public:
    // make: the screen over SDL's video surface; opengl tells whether the
    // video mode is an OpenGL mode (the clear colour is then black).
    GX_VIDEO_SURFACE(SDL_Surface* item, bool opengl);

    bool is_opengl_enabled() const { return is_opengl_enabled_; }
    bool is_auto_opengl_blitting_enabled() const { return is_auto_opengl_blitting_enabled_; }
    bool is_opengl_blitting_enabled() const { return is_opengl_blitting_enabled_; }

    // Shows the frame: SDL_Flip (warning flip_failed) or SDL_GL_SwapBuffers;
    // without an SDL surface, warning flip_failed in either mode.
    void flip();
    // Every pixel 0, or glClear of the colour buffer in an OpenGL mode.
    void clear() override;
    void set_clear_color(const GX_COLOR& color);

    // Set up and tear down the 2-D OpenGL drawing state; each does its work
    // only once in a row, and they must pair.
    void enable_opengl_blitting();
    void disable_opengl_blitting();

    void blit_surface(GX_SURFACE& source, int32_t x, int32_t y) override;
    void blit_surface_part(GX_SURFACE& source, int32_t px, int32_t py, int32_t pw, int32_t ph, int32_t x,
                           int32_t y) override;
    // The part of the source as a textured quad at (x, y), one texel per pixel.
    void blit_surface_part_opengl(GX_SURFACE& source, int32_t px, int32_t py, int32_t pw, int32_t ph, int32_t x,
                                  int32_t y);

private:
    bool is_opengl_enabled_ = false;
    bool is_auto_opengl_blitting_enabled_ = false;
    bool is_opengl_blitting_enabled_ = false;
};
