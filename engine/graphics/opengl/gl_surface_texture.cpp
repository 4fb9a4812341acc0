// gl_surface_texture.cpp: uploading surfaces as OpenGL textures.
#include <GL/glew.h>

#include "engine/graphics/opengl/gl_surface_texture.h"

#include <GL/glu.h>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap_factory.h"

GL_SURFACE_TEXTURE::GL_SURFACE_TEXTURE(GX_SURFACE& surface) {
    GLuint id = 0;
    glGenTextures(1, &id);
    internal_id_ = id;
    set_surface(surface);
}

GL_SURFACE_TEXTURE::~GL_SURFACE_TEXTURE() {
    if (internal_id_ > 0 && !is_not_freeing_texture_) {
        const GLuint id = internal_id_;
        glDeleteTextures(1, &id);
        internal_id_ = 0;
    }
}

void GL_SURFACE_TEXTURE::set_surface(GX_SURFACE& surface) {
    surface_ = &surface;
    update_texture_size();
    internal_surface_ = bitmap_factory().create_empty_opengl_bitmap(width_, height_);
    upload();
    surface.reset_modified();
}

void GL_SURFACE_TEXTURE::update_texture_size() {
    width_ = 1;
    while (width_ < surface_->width()) {
        width_ *= 2;
    }
    height_ = 1;
    while (height_ < surface_->height()) {
        height_ *= 2;
    }
}

void GL_SURFACE_TEXTURE::upload() {
    GX_SURFACE& surface = *surface_;
    const uint32_t flags = surface.flags();
    const bool alpha_on = surface.is_alpha_enabled();
    uint8_t saved_alpha = 0;
    if (alpha_on) {
        // The copy takes the pixels' own values instead of blending them.
        saved_alpha = surface.surface_alpha();
        surface.disable_alpha();
    }
    // Key-coloured pixels are skipped by the blit: without the clear they
    // would keep the texel of the previous upload.
    internal_surface_->clear();
    internal_surface_->blit_surface(surface, 0, 0);
    if (alpha_on) {
        SDL_SetAlpha(surface.item(), flags & (SDL_SRCALPHA | SDL_RLEACCELOK), saved_alpha);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, internal_id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 internal_surface_->pixels());
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        const GLubyte* text = gluErrorString(error);
        error_handler().raise_warning(GX_ERROR_CODES::texture_failed,
                                      {text != nullptr ? reinterpret_cast<const char*>(text) : ""});
    }
}

uint32_t GL_SURFACE_TEXTURE::texture_id() {
    if (surface_->is_modified()) {
        upload();
        surface_->reset_modified();
    }
    return internal_id_;
}
