// gx_bitmap_factory.cpp: the creation routines of the bitmap factory.
#include "engine/graphics/gx_bitmap_factory.h"

#include <SDL/SDL_rotozoom.h>

#include <cstring>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"
#include "engine/graphics/gx_picture_file.h"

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
    if (width < 0 || height < 0) {
        error_handler().raise_error(GX_ERROR_CODES::bitmap_from_part_failed, {x, y, width, height});
    }
    const bool keyed = surface.has_transparent_colorkey();
    const uint32_t key = keyed ? surface.color_key() : 0;
    const uint32_t amask = surface.item() != nullptr ? surface.pixel_format().amask() : 0;
    const uint32_t rle = surface.item() != nullptr ? surface.flags() & SDL_RLEACCELOK : 0;
    // A locked surface is refused by the blit below; its key stays as it is.
    const bool swap_key = keyed && surface.item() != nullptr && surface.item()->locked == 0;
    if (swap_key) {
        // The key-coloured pixels are copied as they are.
        surface.disable_color_key();
    }
    create_empty_bitmap(width, height);
    const std::shared_ptr<GX_BITMAP> b = last_bitmap_;
    if (b == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::bitmap_from_part_failed, {x, y, width, height});
    }
    b->blit_surface_part(surface, x, y, width, height, 0, 0);
    if (swap_key) {
        surface.set_color_key(key);
        // So does the run-length encoding its owner asked for.
        if (rle != 0) SDL_SetColorKey(surface.item(), SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
        // An alpha channel that SDL blends beside the key (one given back
        // through the format) is dropped by set_color_key: it goes back.
        if (surface.pixel_format().amask() != amask) {
            surface.pixel_format().set_amask(amask);
            surface.forget_blit_map();
        }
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
    // A surface without pixel memory (the OpenGL screen) or without an SDL
    // surface has nothing to scale.
    // An encoded one has its pixels back under SDL's lock.
    SDL_Surface* source = surface.item();
    const bool has_pixels = source != nullptr && (source->pixels != nullptr || (source->flags & SDL_RLEACCEL) != 0 ||
                                                  source->w == 0 || source->h == 0);
    SDL_Surface* zoomed =
        has_pixels ? zoomSurface(surface.item(), factor_x, factor_y, surface.is_anti_aliasing_enabled() ? 1 : 0)
                   : nullptr;
    if (zoomed != nullptr) {
        last_bitmap_ = std::make_shared<GX_BITMAP>(zoomed);
        // A copy in the source's own format blends as the source does: by
        // its alpha channel, its surface alpha or not at all.
        const bool same_format = source->format->BitsPerPixel == 32 || source->format->BitsPerPixel == 8;
        if (same_format) SDL_SetAlpha(zoomed, source->flags & SDL_SRCALPHA, source->format->alpha);
        if (surface.has_transparent_colorkey()) {
            last_bitmap_->set_color_key(surface.color_key());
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
