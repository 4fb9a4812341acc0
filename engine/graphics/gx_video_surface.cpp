// gx_video_surface.cpp: the screen's clear and flip and its blits. The OpenGL
// calls live in opengl/gx_video_surface_opengl.cpp.
#include "engine/graphics/gx_video_surface.h"

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/opengl/gl_surface_texture.h"

GX_VIDEO_SURFACE::GX_VIDEO_SURFACE(SDL_Surface* item, bool opengl) : GX_SURFACE(item, false) {
    is_opengl_enabled_ = opengl;
    if (opengl) {
        GL_SURFACE_TEXTURE::new_context();
        set_clear_color(GX_COLOR(0, 0, 0));
    }
}

void GX_VIDEO_SURFACE::flip() {
    // SDL_Flip reads the surface it is given, even a null one; without a
    // screen there is no frame to show, in either mode.
    if (item() == nullptr) {
        error_handler().raise_warning(GX_ERROR_CODES::flip_failed);
        return;
    }
    if (is_opengl_enabled_) {
        SDL_GL_SwapBuffers();
        return;
    }
    if (SDL_Flip(item()) < 0) {
        error_handler().raise_warning(GX_ERROR_CODES::flip_failed);
    }
}

void GX_VIDEO_SURFACE::blit_surface(GX_SURFACE& source, int32_t x, int32_t y) {
    if (is_opengl_enabled_) {
        // What SDL refuses to copy (a locked source, one without pixels) the
        // OpenGL screen does not show either; a screen without an SDL surface
        // has no clip rectangle to draw in.
        if (!source.can_be_read() || item() == nullptr) {
            error_handler().raise_warning(GX_ERROR_CODES::blit_failed);
            return;
        }
        blit_surface_part_opengl(source, 0, 0, source.width(), source.height(), x, y);
    } else {
        GX_SURFACE::blit_surface(source, x, y);
    }
}

void GX_VIDEO_SURFACE::blit_surface_part(GX_SURFACE& source, int32_t px, int32_t py, int32_t pw, int32_t ph,
                                         int32_t x, int32_t y) {
    if (is_opengl_enabled_) {
        if (!source.can_be_read() || item() == nullptr) {
            error_handler().raise_warning(GX_ERROR_CODES::blit_part_failed);
            return;
        }
        blit_surface_part_opengl(source, px, py, pw, ph, x, y);
    } else {
        GX_SURFACE::blit_surface_part(source, px, py, pw, ph, x, y);
    }
}
