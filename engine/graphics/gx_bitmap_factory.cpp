// gx_bitmap_factory.cpp: the creation routines of the bitmap factory.
#include "engine/graphics/gx_bitmap_factory.h"

#include <SDL/SDL_rotozoom.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"
#include "engine/graphics/gx_picture_file.h"
#include "engine/graphics/gx_rle.h"
#include "engine/graphics/gx_sdl_surface_copy.h"

namespace {

// SDL 1.2 converts to the screen's format without checking that there is a
// screen, and SDL_DisplayFormatAlpha then crashes: without a video mode the
// conversion fails instead, and the caller reports it.
SDL_Surface* to_display_format(SDL_Surface* s) {
    return SDL_GetVideoSurface() != nullptr ? SDL_DisplayFormat(s) : nullptr;
}

SDL_Surface* to_display_format_alpha(SDL_Surface* s) {
    return SDL_GetVideoSurface() != nullptr ? SDL_DisplayFormatAlpha(s) : nullptr;
}

// A 32-bit surface; null for a negative size, which SDL 1.2 would accept and
// then crash on in the conversion.
SDL_Surface* new_surface(int32_t width, int32_t height, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    if (width < 0 || height < 0) return nullptr;
    return SDL_CreateRGBSurface(0, width, height, 32, red, green, blue, alpha);
}

// A surface whose pixels can be read: an encoded one has them back under
// SDL's lock, and one of no area needs none. Not the OpenGL screen, nor a
// surface without an SDL surface.
bool has_pixels(const SDL_Surface* s) {
    return s != nullptr && (s->pixels != nullptr || (s->flags & SDL_RLEACCEL) != 0 || s->w == 0 || s->h == 0);
}

// An unlocked surface over the pixels of a locked one (valid while its lock
// is held), in its format with its palette, blending as it does (its colour
// key only when with_key): SDL blits and converts no locked surface.
owned_sdl_surface view_of_locked(SDL_Surface* s, bool with_key) {
    const SDL_PixelFormat* f = s->format;
    owned_sdl_surface view(SDL_CreateRGBSurfaceFrom(s->pixels, s->w, s->h, f->BitsPerPixel, s->pitch, f->Rmask,
                                                    f->Gmask, f->Bmask, f->Amask));
    if (view == nullptr) return view;
    if (f->palette != nullptr) SDL_SetColors(view.get(), f->palette->colors, 0, f->palette->ncolors);
    SDL_SetColorKey(view.get(), with_key ? s->flags & SDL_SRCCOLORKEY : 0, f->colorkey);
    SDL_SetAlpha(view.get(), s->flags & SDL_SRCALPHA, f->alpha);
    return view;
}

// zoomSurface takes each axis's zoomed size, rounded, as an int; a size no
// int holds (or a NaN factor) would come out as a 1-pixel copy.
bool zoomed_size_fits(int size, double factor) {
    return std::floor(static_cast<double>(size) * std::fabs(factor) + 0.5) < static_cast<double>(INT_MAX);
}

}  // namespace

GX_BITMAP_FACTORY& bitmap_factory() {
    static GX_BITMAP_FACTORY factory;
    return factory;
}

std::shared_ptr<GX_BITMAP> GX_BITMAP_FACTORY::create_bitmap_from_image(const std::string& file_name) {
    last_bitmap_.reset();
    std::string content;
    const GX_FILE_STATUS status = gx_read_plain_file(file_name, content);
    // Only a plain file is read; anything else is reported as missing.
    if (status == GX_FILE_STATUS::missing || status == GX_FILE_STATUS::not_plain_file) {
        error_handler().raise_error(GX_ERROR_CODES::image_file_missing, {file_name});
    }
    SDL_Surface* loaded = gx_load_picture(reinterpret_cast<const unsigned char*>(content.data()), content.size());
    if (loaded != nullptr) {
        SDL_Surface* converted = to_display_format_alpha(loaded);
        SDL_FreeSurface(loaded);
        if (converted != nullptr) {
            last_bitmap_ = std::make_shared<GX_BITMAP>(converted);
        }
    }
    if (last_bitmap_ == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::image_format_not_supported, {file_name});
    }
    last_bitmap_->set_visibility(true);
    return last_bitmap_;
}

std::shared_ptr<GX_BITMAP> GX_BITMAP_FACTORY::create_empty_bitmap(int32_t width, int32_t height) {
    last_bitmap_.reset();
    SDL_Surface* plain = new_surface(width, height, 0, 0, 0, 0);
    if (plain != nullptr) {
        SDL_Surface* converted = to_display_format(plain);
        SDL_FreeSurface(plain);
        if (converted != nullptr) {
            last_bitmap_ = std::make_shared<GX_BITMAP>(converted);
        }
    }
    if (last_bitmap_ == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::empty_bitmap_failed, {width, height});
    }
    last_bitmap_->set_visibility(true);
    return last_bitmap_;
}

std::shared_ptr<GX_SURFACE> GX_BITMAP_FACTORY::create_empty_alpha_surface(int32_t width, int32_t height) {
    last_bitmap_.reset();
    last_surface_.reset();
    SDL_Surface* plain = new_surface(width, height, 0, 0, 0, 0);
    if (plain != nullptr) {
        SDL_Surface* converted = to_display_format_alpha(plain);
        SDL_FreeSurface(plain);
        if (converted != nullptr) {
            last_surface_ = std::make_shared<GX_SURFACE>(converted);
        }
    }
    if (last_surface_ == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::empty_alpha_surface_failed, {width, height});
    }
    return last_surface_;
}

std::shared_ptr<GX_BITMAP> GX_BITMAP_FACTORY::create_empty_opengl_bitmap(int32_t width, int32_t height) {
    last_bitmap_.reset();
    // Masks that put the bytes red, green, blue, alpha in memory order, as
    // GL_RGBA / GL_UNSIGNED_BYTE read them, on either byte order.
    const uint32_t probe = 5;
    unsigned char bytes[4];
    std::memcpy(bytes, &probe, 4);
    const bool little_endian = bytes[0] == 5;
    const uint32_t red = little_endian ? 0x000000FFu : 0xFF000000u;
    const uint32_t green = little_endian ? 0x0000FF00u : 0x00FF0000u;
    const uint32_t blue = little_endian ? 0x00FF0000u : 0x0000FF00u;
    const uint32_t alpha = little_endian ? 0xFF000000u : 0x000000FFu;
    SDL_Surface* s = new_surface(width, height, red, green, blue, alpha);
    if (s != nullptr) {
        last_bitmap_ = std::make_shared<GX_BITMAP>(s);
    }
    if (last_bitmap_ == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::empty_opengl_bitmap_failed, {width, height});
    }
    last_bitmap_->set_visibility(true);
    return last_bitmap_;
}

std::shared_ptr<GX_BITMAP> GX_BITMAP_FACTORY::create_bitmap_from_surface_part(GX_SURFACE& surface, int32_t x,
                                                                              int32_t y, int32_t width,
                                                                              int32_t height) {
    last_bitmap_.reset();
    SDL_Surface* source = surface.item();
    // A surface without pixels (none at all, or the OpenGL screen) has
    // nothing to copy: a black copy would pass for one.
    if (width < 0 || height < 0 || !has_pixels(source)) {
        error_handler().raise_error(GX_ERROR_CODES::bitmap_from_part_failed, {x, y, width, height});
    }
    // Keyed as SDL blits it: a key set or taken off through SDL itself
    // counts as one set through the engine.
    const bool keyed = (source->flags & SDL_SRCCOLORKEY) != 0;
    const uint32_t key = keyed ? source->format->colorkey : 0;
    // Made first, so that a failure leaves the source as it was.
    create_empty_bitmap(width, height);
    const std::shared_ptr<GX_BITMAP> b = last_bitmap_;
    if (b == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::bitmap_from_part_failed, {x, y, width, height});
    }
    if (source->locked != 0) {
        // SDL blits no locked surface; its pixels are read through a view
        // without the key (the key-coloured pixels are copied as they are),
        // and nothing of the source changes.
        GX_SURFACE view(view_of_locked(source, false).release());
        if (view.item() == nullptr) {
            last_bitmap_.reset();
            error_handler().raise_error(GX_ERROR_CODES::bitmap_from_part_failed, {x, y, width, height});
        }
        b->blit_surface_part(view, x, y, width, height, 0, 0);
    } else {
        // The key is taken off for the copy, so that the key-coloured pixels
        // are copied as they are, and given back with the run-length encoding
        // its owner asked for; SDL's own setter leaves the rest of the format
        // (an alpha channel blended beside the key) as it is.
        const Uint32 key_flags = source->flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK);
        if (keyed) gx_rle::with_whole_clip(source, [&] { return SDL_SetColorKey(source, 0, key); });
        b->blit_surface_part(surface, x, y, width, height, 0, 0);
        if (keyed) gx_rle::with_whole_clip(source, [&] { return SDL_SetColorKey(source, key_flags, key); });
    }
    if (keyed) {
        b->set_color_key(key);
    }
    b->set_anti_aliasing(surface.is_anti_aliasing_enabled());
    b->set_visibility(true);
    return last_bitmap_;
}

std::shared_ptr<GX_BITMAP> GX_BITMAP_FACTORY::create_stretched_bitmap(GX_SURFACE& surface, double factor_x,
                                                                      double factor_y) {
    last_bitmap_.reset();
    SDL_Surface* source = surface.item();
    const int smooth = surface.is_anti_aliasing_enabled() ? 1 : 0;
    SDL_Surface* zoomed = nullptr;
    // A size no int holds is refused below as any copy too large to make.
    const bool fits = has_pixels(source) && zoomed_size_fits(source->w, factor_x) &&
                      zoomed_size_fits(source->h, factor_y);
    if (fits && source->locked != 0) {
        // zoomSurface would convert a locked surface of another depth through
        // a blit that SDL refuses (and scale what it never copied): a view of
        // the pixels is scaled instead.
        const owned_sdl_surface view = view_of_locked(source, true);
        if (view != nullptr) zoomed = zoomSurface(view.get(), factor_x, factor_y, smooth);
    } else if (fits) {
        zoomed = gx_rle::with_whole_clip(source, [&] { return zoomSurface(source, factor_x, factor_y, smooth); });
    }
    if (zoomed != nullptr) {
        last_bitmap_ = std::make_shared<GX_BITMAP>(zoomed);
        // A copy in the source's own format blends as the source does: by
        // its alpha channel, its surface alpha or not at all.
        const bool same_format = source->format->BitsPerPixel == 32 || source->format->BitsPerPixel == 8;
        if (same_format) SDL_SetAlpha(zoomed, source->flags & SDL_SRCALPHA, source->format->alpha);
        if ((source->flags & SDL_SRCCOLORKEY) != 0) {
            last_bitmap_->set_color_key(source->format->colorkey);
        }
        if (same_format && zoomed->format->Amask != source->format->Amask) {
            last_bitmap_->pixel_format().set_amask(source->format->Amask);
            last_bitmap_->forget_blit_map();
        }
        last_bitmap_->set_anti_aliasing(surface.is_anti_aliasing_enabled());
    }
    if (last_bitmap_ == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::stretched_bitmap_failed, {factor_x, factor_y});
    }
    last_bitmap_->set_visibility(true);
    return last_bitmap_;
}
