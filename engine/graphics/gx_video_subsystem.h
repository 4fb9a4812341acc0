// gx_video_subsystem.h: GX_VIDEO_SUBSYSTEM, the window and its video mode.
//
// The switches and the requested size take effect at the next enable, which
// starts the SDL base, sets the video mode and makes the screen surface.
// The subsystem and the application share the screen object (the SDL surface
// under it belongs to SDL); the default cursor is SDL's and is never freed.
// The one video subsystem of the program is video_subsystem().
//
// Sections: switches and size, OpenGL attributes, enable/disable, cursor.
#pragma once

#include <cstdint>
#include <memory>

#include <SDL/SDL.h>

#include "engine/platform/gx_cursor.h"
#include "engine/platform/gx_subsystem.h"

class GX_VIDEO_SURFACE;

class GX_VIDEO_SUBSYSTEM : public GX_SUBSYSTEM {
public:
    GX_VIDEO_SUBSYSTEM();  // make

    // --- switches and size ---
    bool software_surface() const { return software_surface_; }
    bool hardware_surface() const { return hardware_surface_; }
    bool async_blit() const { return async_blit_; }
    bool anyformat() const { return anyformat_; }
    bool hwpalette() const { return hwpalette_; }
    bool doublebuffered() const { return doublebuffered_; }
    bool multisampled() const { return multisampled_; }
    bool fullscreen() const { return fullscreen_; }
    bool opengl() const { return opengl_; }
    bool resizeable() const { return resizeable_; }
    bool noframe() const { return noframe_; }
    bool is_enabled() const { return is_enabled_; }

    // Selecting one kind of surface deselects the other.
    void set_hardware_surface(bool b);
    // Always selects a hardware surface first.
    void set_doublebuffered(bool b);
    // A software surface comes without double buffering.
    void set_software_surface(bool b);
    void set_fullscreen(bool b) { fullscreen_ = b; }
    void set_hwpalette(bool b) { hwpalette_ = b; }
    void set_opengl(bool b) { opengl_ = b; }

    int32_t video_surface_width() const { return video_surface_width_; }
    int32_t video_surface_height() const { return video_surface_height_; }
    int32_t video_surface_bpp() const { return video_surface_bpp_; }
    void set_video_surface_width(int32_t w) { video_surface_width_ = w; }
    void set_video_surface_height(int32_t h) { video_surface_height_ = h; }
    void set_video_surface_bpp(int32_t bpp) { video_surface_bpp_ = bpp; }

    // The SDL flag word of the switches (software surface and multisampling
    // have no bit of their own).
    uint32_t video_mode_flags() const;

    // --- OpenGL attributes (handed to SDL before an OpenGL mode is set) ---
    int32_t gl_red_size() const { return gl_red_size_; }
    int32_t gl_green_size() const { return gl_green_size_; }
    int32_t gl_blue_size() const { return gl_blue_size_; }
    int32_t gl_alpha_size() const { return gl_alpha_size_; }
    int32_t gl_accum_red_size() const { return gl_accum_red_size_; }
    int32_t gl_accum_green_size() const { return gl_accum_green_size_; }
    int32_t gl_accum_blue_size() const { return gl_accum_blue_size_; }
    int32_t gl_accum_alpha_size() const { return gl_accum_alpha_size_; }
    int32_t gl_buffer_size() const { return gl_buffer_size_; }
    int32_t gl_depth_size() const { return gl_depth_size_; }
    int32_t gl_stencil_size() const { return gl_stencil_size_; }
    int32_t gl_multisample_buffers() const { return gl_multisample_buffers_; }
    int32_t gl_multisample_samples() const { return gl_multisample_samples_; }
    // Sets the attributes through `set` (SDL_GL_SetAttribute by default), in
    // the order SDL is given them.
    void set_gl_attributes(int (*set)(SDL_GLattr, int) = SDL_GL_SetAttribute) const;

    // --- enable / disable ---
    // The screen made by enable; none before and after disable.
    const std::shared_ptr<GX_VIDEO_SURFACE>& video_surface() const { return video_surface_; }
    const GX_CURSOR* default_cursor() const { return default_cursor_.get(); }

    // Starts the base, sets the video mode and makes the screen, clipped to
    // the requested size. Errors 100, 102, 2081 (mode not available), 2083
    // (SDL refused the mode), 11001 (GLEW). Enabling again sets a new mode.
    // A failed enable keeps nothing of its own: its start of the base is
    // undone (the use count as before), and a subsystem that was not enabled
    // stays without a screen.
    void enable();
    // Lets the screen go (SDL keeps its surface) and stops the base.
    void disable();

    // --- cursor ---
    void show_cursor();
    void hide_cursor();
    void set_mouse_cursor_visible(bool b);

private:
    std::shared_ptr<GX_VIDEO_SURFACE> video_surface_;
    std::unique_ptr<GX_CURSOR> default_cursor_;
    bool software_surface_ = true;
    bool hardware_surface_ = false;
    bool async_blit_ = false;
    bool anyformat_ = false;
    bool hwpalette_ = false;
    bool doublebuffered_ = false;
    bool multisampled_ = false;
    bool fullscreen_ = false;
    bool opengl_ = false;
    bool resizeable_ = false;
    bool noframe_ = false;
    bool is_enabled_ = false;
    int32_t video_surface_width_ = 0;
    int32_t video_surface_height_ = 0;
    int32_t video_surface_bpp_ = 0;
    int32_t gl_red_size_ = 0;
    int32_t gl_green_size_ = 0;
    int32_t gl_blue_size_ = 0;
    int32_t gl_alpha_size_ = 0;
    int32_t gl_accum_red_size_ = 0;
    int32_t gl_accum_green_size_ = 0;
    int32_t gl_accum_blue_size_ = 0;
    int32_t gl_accum_alpha_size_ = 0;
    int32_t gl_buffer_size_ = 0;
    int32_t gl_depth_size_ = 0;
    int32_t gl_stencil_size_ = 0;
    int32_t gl_multisample_buffers_ = 0;
    int32_t gl_multisample_samples_ = 0;
};

// The program's one video subsystem, made on first use.
GX_VIDEO_SUBSYSTEM& video_subsystem();
