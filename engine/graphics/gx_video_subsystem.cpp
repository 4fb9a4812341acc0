/*
 * Sets up and opens the SDL video mode, and holds the screen surface and the default cursor. The
 * constructor sets a 1024x768 32-bit mode with default OpenGL buffer sizes. The surface setters
 * keep the hardware and software switches opposite to each other. enable turns the switches into
 * an SDL flag word and checks the mode. In an OpenGL mode it hands SDL the attributes before
 * setting the mode, and starts GLEW only once the mode exists. Each enable starts the base system,
 * and disable or a failed enable finishes it again.
 */
#include "engine/graphics/gx_video_subsystem.h"

#include <GL/glew.h>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_video_surface.h"

GX_VIDEO_SUBSYSTEM::GX_VIDEO_SUBSYSTEM() {
    gl_red_size_ = 8;
    gl_green_size_ = 8;
    gl_blue_size_ = 8;
    gl_alpha_size_ = 0;
    gl_accum_red_size_ = 0;
    gl_accum_green_size_ = 0;
    gl_accum_blue_size_ = 0;
    gl_accum_alpha_size_ = 0;
    gl_buffer_size_ = 24;
    gl_depth_size_ = 16;
    gl_stencil_size_ = 8;
    gl_multisample_buffers_ = 1;
    gl_multisample_samples_ = 4;
    video_surface_width_ = 1024;
    video_surface_height_ = 768;
    video_surface_bpp_ = 32;
    hwpalette_ = true;
    fullscreen_ = false;
    // The order matters: set_doublebuffered marks a hardware surface, so the next call leaves a
    // software surface while doublebuffered_ stays true.
    set_doublebuffered(true);
    set_hardware_surface(false);
    is_enabled_ = false;
}

void GX_VIDEO_SUBSYSTEM::set_hardware_surface(bool b) {
    hardware_surface_ = b;
    software_surface_ = !b;
}

void GX_VIDEO_SUBSYSTEM::set_doublebuffered(bool b) {
    // Double buffering always resets the surface kind to hardware, whatever b is.
    software_surface_ = false;
    hardware_surface_ = true;
    doublebuffered_ = b;
}

void GX_VIDEO_SUBSYSTEM::set_software_surface(bool b) {
    // Turns double buffering off first; that also marks a hardware surface, which the two lines
    // after overwrite from b.
    set_doublebuffered(false);
    software_surface_ = b;
    hardware_surface_ = !b;
}

// Example: with the constructor's defaults, only hwpalette_ and doublebuffered_ are set, giving
// SDL_HWPALETTE | SDL_DOUBLEBUF.
uint32_t GX_VIDEO_SUBSYSTEM::video_mode_flags() const {
    uint32_t flags = 0;
    if (hardware_surface_) flags |= SDL_HWSURFACE;
    if (opengl_) flags |= SDL_OPENGL;
    if (async_blit_) flags |= SDL_ASYNCBLIT;
    if (resizeable_) flags |= SDL_RESIZABLE;
    if (noframe_) flags |= SDL_NOFRAME;
    if (anyformat_) flags |= SDL_ANYFORMAT;
    if (hwpalette_) flags |= SDL_HWPALETTE;
    if (doublebuffered_) flags |= SDL_DOUBLEBUF;
    if (fullscreen_) flags |= SDL_FULLSCREEN;
    return flags;
}

void GX_VIDEO_SUBSYSTEM::set_gl_attributes(int (*set)(SDL_GLattr, int)) const {
    set(SDL_GL_DOUBLEBUFFER, doublebuffered_ ? 1 : 0);
    // The multisample attributes are handed over only when multisampled_ is set; otherwise SDL
    // keeps its own values for them.
    if (multisampled_) {
        set(SDL_GL_MULTISAMPLEBUFFERS, gl_multisample_buffers_);
        set(SDL_GL_MULTISAMPLESAMPLES, gl_multisample_samples_);
    }
    set(SDL_GL_RED_SIZE, gl_red_size_);
    set(SDL_GL_GREEN_SIZE, gl_green_size_);
    set(SDL_GL_BLUE_SIZE, gl_blue_size_);
    set(SDL_GL_ALPHA_SIZE, gl_alpha_size_);
    set(SDL_GL_ACCUM_RED_SIZE, gl_accum_red_size_);
    set(SDL_GL_ACCUM_GREEN_SIZE, gl_accum_green_size_);
    set(SDL_GL_ACCUM_BLUE_SIZE, gl_accum_blue_size_);
    set(SDL_GL_ACCUM_ALPHA_SIZE, gl_accum_alpha_size_);
    set(SDL_GL_BUFFER_SIZE, gl_buffer_size_);
    set(SDL_GL_DEPTH_SIZE, gl_depth_size_);
    set(SDL_GL_STENCIL_SIZE, gl_stencil_size_);
}

void GX_VIDEO_SUBSYSTEM::show_cursor() { SDL_ShowCursor(1); }
void GX_VIDEO_SUBSYSTEM::hide_cursor() { SDL_ShowCursor(0); }
void GX_VIDEO_SUBSYSTEM::set_mouse_cursor_visible(bool b) { SDL_ShowCursor(b ? 1 : 0); }

GX_VIDEO_SUBSYSTEM& video_subsystem() {
    // A function-local static, built on the first call; C++ makes that construction happen once
    // even across threads.
    static GX_VIDEO_SUBSYSTEM subsystem;
    return subsystem;
}

void GX_VIDEO_SUBSYSTEM::enable() {
    initialize_base_system();
    // Read before the try, so that the cleanup keeps the screen and cursor of an earlier
    // successful enable.
    const bool was_enabled = is_enabled_;
    try {
        const uint32_t flags = video_mode_flags();
        // The mode is checked before any attribute or mode is set; a zero from SDL_VideoModeOK
        // means no depth supports it.
        if (SDL_VideoModeOK(video_surface_width_, video_surface_height_, video_surface_bpp_, flags) == 0) {
            error_handler().raise_error(GX_ERROR_CODES::video_mode_not_supported,
                                        {video_surface_width_, video_surface_height_, video_surface_bpp_,
                                         static_cast<int32_t>(flags)});
        }
        if (opengl_) set_gl_attributes();
        SDL_Surface* screen = SDL_SetVideoMode(video_surface_width_, video_surface_height_, video_surface_bpp_, flags);
        if (screen == nullptr) {
            error_handler().raise_error(GX_ERROR_CODES::set_video_mode_failed, {SDL_GetError()});
        }
        video_surface_ = std::make_shared<GX_VIDEO_SURFACE>(screen, opengl_);
        video_surface_->set_clip_rectangle(
            GX_BLITTING_RECTANGLE(0, 0, video_surface_width_, video_surface_height_));
        if (opengl_) {
            const GLenum result = glewInit();
            if (result != GLEW_OK) {
                error_handler().raise_error(GX_ERROR_CODES::glew_init_failed,
                                            {reinterpret_cast<const char*>(glewGetErrorString(result))});
            }
        }
        // Whatever cursor SDL shows after the mode is set becomes the default cursor.
        default_cursor_ = std::make_unique<GX_CURSOR>(SDL_GetCursor(), false);
    } catch (...) {
        // A failed enable gives back what it made, the base's start included.
        if (!was_enabled) {
            default_cursor_.reset();
            video_surface_.reset();
        }
        // Undoes the initialize_base_system call at the top, so the base's use count is what it
        // was before this enable.
        finalize_base_system();
        throw;
    }
    // Set only after every step above has succeeded.
    is_enabled_ = true;
}

void GX_VIDEO_SUBSYSTEM::disable() {
    // The default cursor is kept here; only the screen is let go.
    is_enabled_ = false;
    video_surface_.reset();
    finalize_base_system();
}
