// gl_surface_texture.cpp: uploading surfaces as OpenGL textures.
#include <GL/glew.h>

#include "engine/graphics/opengl/gl_surface_texture.h"

#include <GL/glu.h>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_surface.h"

#include <cstddef>
#include <cstring>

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
    if (upload()) {
        surface.reset_modified();
    }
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

namespace {

// The alpha with which SDL would blend each copied pixel onto an opaque
// surface, written into the copy's alpha bytes, so that OpenGL's blending
// shows what a software blit shows. Pixels the colour key left out of the
// copy keep alpha 0.
void set_blit_alpha(GX_SURFACE& surface, GX_BITMAP& copy) {
    const SDL_PixelFormat* format = surface.pixel_format_address();
    const bool alpha_on = surface.is_alpha_enabled();
    if (alpha_on && format->Amask != 0) {
        return;  // per-pixel alpha: the copy took the pixels' own values
    }
    // One alpha for every pixel: the surface alpha, or opaque (an alpha
    // channel without SDL_SRCALPHA is copied, not blended).
    const uint8_t alpha = alpha_on ? surface.surface_alpha() : SDL_ALPHA_OPAQUE;
    const bool keyed = (surface.flags() & SDL_SRCCOLORKEY) != 0;
    if (alpha == SDL_ALPHA_OPAQUE && format->Amask == 0) {
        return;  // copied pixels are opaque, left-out ones transparent already
    }
    const int32_t w = surface.width();
    const int32_t h = surface.height();
    const int bpp = format->BytesPerPixel;
    const uint32_t compare_mask = ~format->Amask;
    const uint32_t key = format->colorkey & compare_mask;
    const bool read_key = keyed && format->Amask != 0;
    if (read_key) {
        SDL_LockSurface(surface.item());
    }
    auto* row = static_cast<uint8_t*>(copy.pixels());
    const auto* source_pixels = static_cast<const uint8_t*>(surface.pixels());
    for (int32_t y = 0; y < h; ++y, row += copy.pitch()) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t& a = row[4 * x + 3];
            bool shown = !keyed || a != 0;
            if (read_key) {
                // The copy kept the pixels' own alpha, 0 included: the key
                // decides what was left out.
                uint32_t v = 0;
                std::memcpy(&v, source_pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch() + x * bpp,
                            static_cast<std::size_t>(bpp));
                shown = (v & compare_mask) != key;
            }
            a = shown ? alpha : 0;
        }
    }
    if (read_key) {
        SDL_UnlockSurface(surface.item());
    }
}

}  // namespace

bool GL_SURFACE_TEXTURE::upload() {
    GX_SURFACE& surface = *surface_;
    // A locked surface cannot be copied (nor one without pixels): the
    // texture keeps what it had and the surface stays marked.
    if (!surface.can_be_read()) {
        error_handler().raise_warning(GX_ERROR_CODES::blit_failed);
        return false;
    }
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
    set_blit_alpha(surface, *internal_surface_);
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
        return false;
    }
    return true;
}

uint32_t GL_SURFACE_TEXTURE::texture_id() {
    // A failed upload leaves the surface marked: the next use tries again.
    if (surface_->is_modified() && upload()) {
        surface_->reset_modified();
    }
    return internal_id_;
}
