// gl_surface_texture.cpp: uploading surfaces as OpenGL textures.
#include <GL/glew.h>

#include "engine/graphics/opengl/gl_surface_texture.h"

#include <GL/glu.h>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_rle.h"
#include "engine/graphics/gx_surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// Counts the OpenGL contexts made so far.
uint64_t current_context = 1;

}  // namespace

void GL_SURFACE_TEXTURE::new_context() { ++current_context; }

GL_SURFACE_TEXTURE::GL_SURFACE_TEXTURE(GX_SURFACE& surface) {
    context_ = current_context;
    // The copy first: a texture that cannot be made (error 2203) leaves no
    // texture name behind.
    attach(surface);
    GLuint id = 0;
    glGenTextures(1, &id);
    internal_id_ = id;
    if (upload()) {
        surface.reset_modified();
    }
}

GL_SURFACE_TEXTURE::~GL_SURFACE_TEXTURE() {
    if (internal_id_ > 0 && !is_not_freeing_texture_ && context_ == current_context) {
        const GLuint id = internal_id_;
        glDeleteTextures(1, &id);
        internal_id_ = 0;
    }
}

void GL_SURFACE_TEXTURE::set_surface(GX_SURFACE& surface) {
    attach(surface);
    if (upload()) {
        surface.reset_modified();
    }
}

namespace {

// The smallest power of two at least n (1 for n <= 1); sizes beyond 2^30
// stop there, and no copy of that size can be made.
int32_t power_of_two_at_least(int32_t n) {
    int32_t p = 1;
    while (p < n && p < (1 << 30)) {
        p *= 2;
    }
    return p;
}

}  // namespace

void GL_SURFACE_TEXTURE::attach(GX_SURFACE& surface) {
    const int32_t w = power_of_two_at_least(surface.width());
    const int32_t h = power_of_two_at_least(surface.height());
    // Raises 2203 before anything of the texture has changed.
    std::shared_ptr<GX_BITMAP> copy = bitmap_factory().create_empty_opengl_bitmap(w, h);
    surface_ = &surface;
    width_ = w;
    height_ = h;
    internal_surface_ = std::move(copy);
}

void GL_SURFACE_TEXTURE::update_texture_size() {
    width_ = power_of_two_at_least(surface_->width());
    height_ = power_of_two_at_least(surface_->height());
}

namespace {

// The alpha with which SDL would blend each pixel of the surface onto an
// opaque screen, written into the copy's alpha bytes, so that OpenGL's
// blending shows what a software blit shows: the pixel's own alpha (an
// alpha channel with SDL_SRCALPHA), else the surface alpha (SDL_SRCALPHA)
// or opaque, and 0 where the colour key leaves a pixel out. exact_copy: the
// copy holds the surface's own pixels with the alpha and key of a plain
// blit; otherwise it holds them opaque and the surface is read here.
void set_blit_alpha(GX_SURFACE& surface, GX_BITMAP& copy, bool exact_copy) {
    const SDL_PixelFormat* format = surface.pixel_format_address();
    const bool alpha_on = surface.is_alpha_enabled();
    const bool own_alpha = alpha_on && format->Amask != 0;
    const bool keyed = (surface.flags() & SDL_SRCCOLORKEY) != 0;
    const uint8_t alpha = alpha_on ? surface.surface_alpha() : SDL_ALPHA_OPAQUE;
    if (exact_copy && (own_alpha || (alpha == SDL_ALPHA_OPAQUE && format->Amask == 0))) {
        return;  // the copy's alpha is already the blit's
    }
    // Without an alpha channel, an exact copy tells left-out pixels by alpha
    // 0; otherwise the pixels are read and the key tested as SDL tests it.
    const bool read = !exact_copy || (keyed && format->Amask != 0);
    const int32_t w = surface.width();
    const int32_t h = surface.height();
    const int bpp = format->BytesPerPixel;
    const uint32_t compare_mask = ~format->Amask;
    const uint32_t key = format->colorkey & compare_mask;
    if (read) {
        gx_rle::lock(surface.item());
    }
    auto* row = static_cast<uint8_t*>(copy.pixels());
    const auto* source_pixels = static_cast<const uint8_t*>(surface.pixels());
    for (int32_t y = 0; y < h; ++y, row += copy.pitch()) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t& a = row[4 * x + 3];
            if (!read) {
                a = a != 0 || !keyed ? alpha : 0;
                continue;
            }
            uint32_t v = 0;
            std::memcpy(&v, source_pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch() + x * bpp,
                        static_cast<std::size_t>(std::min(bpp, 4)));
            if (own_alpha) {
                // As SDL's blitter widens it (0xF of four bits blends as
                // 0xF0), not as SDL_GetRGBA does (0xFF).
                a = static_cast<uint8_t>(((v & format->Amask) >> format->Ashift) << format->Aloss);
            } else {
                a = keyed && (v & compare_mask) == key ? 0 : alpha;
            }
        }
    }
    if (read) {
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
    SDL_Surface* item = surface.item();
    const uint32_t flags = surface.flags();
    const bool alpha_on = surface.is_alpha_enabled();
    const uint8_t saved_alpha = surface.surface_alpha();
    const uint32_t key = surface.color_key();
    // 32-bit pixels of 8-bit channels reach any 32-bit format unchanged; the
    // others are converted as a blit onto a 32-bit screen converts them (the
    // conversion to other layouts rounds differently), without key or alpha.
    const bool exact_copy = surface.bytes_per_pixel() == 4;
    // SDL blends pixels of their own alpha by that alpha alone and ignores
    // the colour key: the copy keeps the key-coloured pixels then.
    const bool own_alpha = alpha_on && surface.pixel_format_address()->Amask != 0;
    const bool copy_without_key = (flags & SDL_SRCCOLORKEY) != 0 && (!exact_copy || own_alpha);
    if (alpha_on) {
        // The copy takes the pixels' own values instead of blending them.
        surface.disable_alpha();
    }
    if (copy_without_key) {
        gx_rle::with_whole_clip(item, [&] { return SDL_SetColorKey(item, 0, key); });
    }
    // Key-coloured pixels are skipped by the blit: without the clear they
    // would keep the texel of the previous upload.
    internal_surface_->clear();
    if (exact_copy) {
        internal_surface_->blit_surface(surface, 0, 0);
    } else {
        GX_SURFACE screen_like(SDL_CreateRGBSurface(SDL_SWSURFACE, surface.width(), surface.height(), 32,
                                                    0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0));
        screen_like.blit_surface(surface, 0, 0);
        internal_surface_->blit_surface(screen_like, 0, 0);
    }
    if (copy_without_key) {
        gx_rle::with_whole_clip(
            item, [&] { return SDL_SetColorKey(item, flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK), key); });
    }
    if (alpha_on) {
        gx_rle::with_whole_clip(
            item, [&] { return SDL_SetAlpha(item, flags & (SDL_SRCALPHA | SDL_RLEACCELOK), saved_alpha); });
    }
    set_blit_alpha(surface, *internal_surface_, exact_copy);
    uploaded_blending_ = blending_of_surface();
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
    if (context_ != current_context) {
        GLuint id = 0;
        glGenTextures(1, &id);
        internal_id_ = id;
        context_ = current_context;
        if (upload()) {
            surface_->reset_modified();
        }
        return internal_id_;
    }
    // A failed upload leaves the surface marked: the next use tries again.
    if ((surface_->is_modified() || !(blending_of_surface() == uploaded_blending_)) && upload()) {
        surface_->reset_modified();
    }
    return internal_id_;
}

GL_SURFACE_TEXTURE::blending GL_SURFACE_TEXTURE::blending_of_surface() const {
    const SDL_Surface* item = surface_->item();
    if (item == nullptr) return {};
    return {item->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY), item->format->colorkey, item->format->Amask,
            item->format_version, item->format->alpha};
}
