// gx_surface.h: GX_SURFACE, the engine's pixel surface, and GX_PIXELFORMAT,
// a view of a surface's pixel format.
//
// A GX_SURFACE owns one SDL 1.2 surface (freed exactly once, when the object
// dies) and the drawing state the graphics code relies on: drawing colour and
// line width, the visible area (the window in drawing coordinates that is
// shown on the whole surface), colour key and alpha state, the modified flag
// that tells its OpenGL texture to upload again, and that texture (owned,
// released with the surface). Bitmaps, the screen and rendered text are
// surfaces. Surfaces are neither copyable nor movable; share them through
// std::shared_ptr.
//
// Sections:
//   - creation, queries, locking, pixels, colour key and alpha, filling
//   - drawing coordinates, clipping, zoom, blits and draw_object
//   - pixel primitives and figure drawing (in gx_surface_primitives.cpp)
//
// A surface may have no pixel memory (the screen of an OpenGL video mode):
// fills, primitives and software blits onto it or from it then draw nothing
// and report their usual warning, and pixel_value reads 0. A run-length
// encoded surface (SDL_RLEACCEL) keeps none while unlocked, but is drawn on
// as any other: the drawing call locks it for its own duration. Wherever
// SDL decodes it (a lock, a fill, a blit onto it or of it, a zoom, a key or
// alpha setter) it is decoded whole, whatever its clip rectangle
// (gx_rle.h): no lock changes a picture.
//
// A surface may even have no SDL surface at all (made over a null pointer).
// It then reads as an empty one: 0 x 0, no flags, no pixels, a pixel format
// of zeros (GX_PIXELFORMAT over none, whose setter does nothing), and lock
// and unlock only count. Everything that would change it warns instead:
// fills and the colour key and alpha setters draw_box_failed, primitives and
// blits their own warnings.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/gx_blit.h"
#include "engine/graphics/gx_blitting_rectangle.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/base/gx_vector_2d.h"

class GX_BITMAP;
class GX_COLOR;
class GX_DRAWABLE;
class GX_INTEGER_ARRAY;
class GL_SURFACE_TEXTURE;

// A non-owning view of an SDL_PixelFormat; valid while its surface lives.
class GX_PIXELFORMAT {
public:
    explicit GX_PIXELFORMAT(SDL_PixelFormat* format) : sdl_pixel_format_struct_(format) {}

    // A view over no format (of a surface without an SDL surface) reads 0.
    uint8_t bytes_per_pixel() const { return has_format() ? sdl_pixel_format_struct_->BytesPerPixel : 0; }
    uint32_t amask() const { return has_format() ? sdl_pixel_format_struct_->Amask : 0; }
    // Writes the mask into SDL's own record (when there is one).
    void set_amask(uint32_t value) {
        if (has_format()) sdl_pixel_format_struct_->Amask = value;
    }
    uint32_t colorkey() const { return has_format() ? sdl_pixel_format_struct_->colorkey : 0; }
    uint8_t alpha() const { return has_format() ? sdl_pixel_format_struct_->alpha : 0; }

    SDL_PixelFormat* sdl_pixel_format_struct() const { return sdl_pixel_format_struct_; }

private:
    bool has_format() const { return sdl_pixel_format_struct_ != nullptr; }

    SDL_PixelFormat* sdl_pixel_format_struct_;
};

class GX_SURFACE {
public:
    // make: takes ownership of the SDL surface (may be null).
    explicit GX_SURFACE(SDL_Surface* item);
    virtual ~GX_SURFACE();
    GX_SURFACE(const GX_SURFACE&) = delete;
    GX_SURFACE& operator=(const GX_SURFACE&) = delete;

    // --- Queries (read SDL's structures on every call) ---
    SDL_Surface* item() const { return item_; }
    // Without an SDL surface: 0 x 0, and every other query reads 0 (null).
    int32_t width() const { return item_ != nullptr ? item_->w : 0; }
    int32_t height() const { return item_ != nullptr ? item_->h : 0; }
    uint32_t flags() const { return item_ != nullptr ? item_->flags : 0; }
    uint16_t pitch() const { return item_ != nullptr ? item_->pitch : 0; }
    // Written only between lock() and unlock(), as SDL requires of surfaces
    // that may be encoded: lock() counts as a write (the surface is marked
    // modified, a keyed surface forgets what it learnt of its rows).
    void* pixels() const;
    SDL_PixelFormat* pixel_format_address() const { return item_ != nullptr ? item_->format : nullptr; }
    GX_PIXELFORMAT pixel_format() const { return GX_PIXELFORMAT(pixel_format_address()); }
    uint8_t bytes_per_pixel() const { return pixel_format().bytes_per_pixel(); }
    uint8_t surface_alpha() const { return pixel_format().alpha(); }
    uint32_t color_key() const { return pixel_format().colorkey(); }
    bool is_alpha_enabled() const { return (flags() & SDL_SRCALPHA) != 0; }
    bool is_per_pixel_alpha_enabled() const { return is_alpha_enabled() && pixel_format().amask() != 0; }

    // SDL's clip rectangle, read into one buffer that is returned every time.
    GX_BLITTING_RECTANGLE& clipping();
    void set_clip_rectangle(const GX_BLITTING_RECTANGLE& rectangle);

    // --- Drawing state ---
    const std::shared_ptr<GX_COLOR>& drawing_color() const { return drawing_color_; }
    // Holds the colour itself: later changes to it show in later drawing.
    // A missing (null) colour is an error.
    void set_drawing_color(std::shared_ptr<GX_COLOR> color);
    double line_width() const { return line_width_; }
    void set_line_width(double width) { line_width_ = width; }
    bool is_anti_aliasing_enabled() const { return is_anti_aliasing_enabled_; }
    void set_anti_aliasing(bool enabled) { is_anti_aliasing_enabled_ = enabled; }
    bool is_line_width_scaling_enabled() const { return is_line_width_scaling_enabled_; }
    void set_line_width_scaling(bool enabled) { is_line_width_scaling_enabled_ = enabled; }
    bool is_line_point_rounding_enabled() const { return is_line_point_rounding_enabled_; }
    void set_line_point_rounding(bool enabled) { is_line_point_rounding_enabled_ = enabled; }
    bool has_transparent_colorkey() const { return has_transparent_colorkey_; }
    bool is_modified() const { return is_modified_; }
    void reset_modified() { is_modified_ = false; }
    int32_t lock_calls() const { return lock_calls_; }
    const GX_RECTANGLE& visible_area() const { return visible_area_; }

    // --- Locking and pixels ---
    // error lock_failed when SDL refuses; without an SDL surface there is
    // nothing to lock, and lock and unlock only count.
    void lock();
    // Marks the surface: what was written under the lock shows from now on
    // (an OpenGL upload tried meanwhile could not read it).
    void unlock();
    // SDL can read the pixels for a blit or an upload: there is an SDL
    // surface with pixel memory behind its area, and it is not locked.
    bool can_be_read() const { return item_ != nullptr && item_->locked == 0 && !lacks_pixels(); }
    // The raw value of the pixel (bytes_per_pixel bytes in memory order in the
    // low bytes); 0 outside the surface. The surface must be locked.
    uint32_t pixel_value(int32_t x, int32_t y) const;

    // --- Transparency ---
    // As SDL_SetColorKey with SDL_SRCCOLORKEY or 0 alone, these drop a
    // run-length encoding asked for through SDL; the engine's own round
    // trips of a key (part copies, texture uploads) give it back.
    void set_color_key(uint32_t value);  // error set_colorkey_failed
    void set_transparent_color(int32_t red, int32_t green, int32_t blue);
    void disable_color_key();  // error disable_colorkey_failed
    // Both mark the surface when they change how it blends (its OpenGL
    // texture carries that alpha).
    void set_alpha(int32_t alpha);  // error set_alpha_failed
    void disable_alpha();  // error disable_alpha_failed
    // Drops the alpha channel from SDL's view of the format once SRCALPHA is
    // set, so that the colour key or the surface alpha decide the blending;
    // SDL's cached blitter is forgotten with it (forget_blit_map).
    void clear_alpha_mask();
    // Makes SDL choose its blitter for this surface anew: needed whenever a
    // field of the SDL pixel format is written directly instead of through
    // SDL's own setters, which do it themselves.
    void forget_blit_map();

    // --- Filling ---
    virtual void clear();  // every pixel 0
    void fill(const GX_COLOR& color);  // the colour's alpha is ignored
    // clear and fill warn draw_box_failed on a surface without pixel memory
    // or without an SDL surface at all.

    // The surface's OpenGL texture, made on first use and kept.
    GL_SURFACE_TEXTURE& texture();
    bool has_texture() const { return internal_texture_ != nullptr; }

    // --- Drawing coordinates ---
    GX_VECTOR_2D drawing_to_pixel(const GX_VECTOR_2D& p) const;
    GX_VECTOR_2D pixel_to_drawing(double px, double py) const;
    double zoom_scale() const;
    int32_t pixel_line_width() const;
    std::shared_ptr<GX_RECTANGLE> clipping_rectangle();
    void set_clipping(const GX_RECTANGLE& r);
    void translate_by(const GX_VECTOR_2D& v);
    void unzoom_around(const GX_VECTOR_2D& p);
    void fit_visible_area(const GX_RECTANGLE& r);

    // Draws d unless it lies outside the clipping rectangle.
    void draw_object(GX_DRAWABLE& d);

    // --- Blits (pixel coordinates; the screen redefines both) ---
    // A surface blitted or drawn onto itself shows what a copy of it drawn
    // there shows (SDL would read pixels it has already written); locked,
    // it is refused as any locked source.
    virtual void blit_surface(GX_SURFACE& source, int32_t x, int32_t y);  // warning blit_failed
    virtual void blit_surface_part(GX_SURFACE& source, int32_t px, int32_t py, int32_t pw, int32_t ph,
                                   int32_t x, int32_t y);  // warning blit_part_failed
    // The part (source pixels) stretched onto the target (drawing coordinates).
    void draw_surface_part_in_rectangle(GX_SURFACE& source, const GX_RECTANGLE& part, const GX_RECTANGLE& target);
    void draw_surface_in_rectangle(GX_SURFACE& source, const GX_RECTANGLE& target);
    void draw_bitmap(GX_BITMAP& bitmap);

    // --- Pixel primitives (pixel coordinates; SDL_gfx failures are warnings) ---
    // Lines (plain, anti-aliased and wide) with far ends are cut to the
    // surface first, so their visible part keeps its slope. Circles reach
    // SDL_gfx with 16-bit centres and radii: a circle whose extent passes
    // -32768..32767 is drawn wrongly (SDL_gfx's own limit).
    void put_pixel(int32_t x, int32_t y, const GX_COLOR& color);  // put_pixel_failed
    void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const GX_COLOR& color);  // draw_line_failed
    void draw_rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const GX_COLOR& color);  // draw_rectangle_failed
    void draw_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const GX_COLOR& color);  // draw_box_failed
    void draw_circle(int32_t x, int32_t y, int32_t radius, const GX_COLOR& color);  // draw_circle_failed
    void fill_circle(int32_t x, int32_t y, int32_t radius, const GX_COLOR& color);  // fill_circle_failed
    void fill_polygon(const int16_t* xs, const int16_t* ys, int32_t count, const GX_COLOR& color);  // fill_polygon_failed
    // A count beyond what either array holds draws nothing and warns fill_polygon_failed.
    void fill_polygon(const GX_INTEGER_ARRAY& xs, const GX_INTEGER_ARRAY& ys, int32_t count, const GX_COLOR& color);
    void draw_wide_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, const GX_COLOR& color);

    // --- Figure drawing (drawing coordinates, drawing_color, line_width) ---
    void draw_point(const GX_VECTOR_2D& p);
    void draw_polyline(const std::vector<GX_VECTOR_2D>& points, bool closed);
    void draw_closed_polyline(const std::vector<GX_VECTOR_2D>& points) { draw_polyline(points, true); }
    void draw_filled_polygon(const std::vector<GX_VECTOR_2D>& points);
    void draw_rectangle_figure(const GX_RECTANGLE& rectangle);
    void fill_rectangle_figure(const GX_RECTANGLE& rectangle);
    static void clip_line(double x1, double y1, double x2, double y2, double left, double top, double right,
                          double bottom, GX_VECTOR_2D& start, GX_VECTOR_2D& end);
    // The first crossing of the segment with an edge line of the rectangle, if
    // it comes within the segment (a parameter of at most 1.1).
    static std::unique_ptr<GX_VECTOR_2D> first_boundary_crossing(double x1, double y1, double x2, double y2,
                                                                 double left, double top, double right,
                                                                 double bottom);

protected:
    // For the screen, whose SDL surface belongs to SDL and is never freed here.
    GX_SURFACE(SDL_Surface* item, bool owns_item);
    // Every change of the pixels comes here (or through lock()).
    void set_modified() {
        is_modified_ = true;
        key_rows_.invalidate();
    }

private:
    void make(SDL_Surface* item, bool owns_item);
    // An area without pixel memory behind it: software drawing would write
    // through a null pointer. (A surface of no area draws nothing anyway.)
    // A run-length encoded surface has its pixels back under a lock.
    bool lacks_pixels() const {
        return item_ == nullptr ||
               (item_->pixels == nullptr && item_->w > 0 && item_->h > 0 && (item_->flags & SDL_RLEACCEL) == 0);
    }
    // True, after warning `code` and marking the surface as every failed
    // primitive does, when the surface lacks pixels.
    bool refuses_drawing(int32_t code);
    // True, after warning draw_box_failed, when there is no SDL surface to
    // set: the colour key and alpha live in SDL's record.
    bool refuses_setting();
    // The visible area is the surface itself: drawing and pixel coordinates agree.
    bool is_unzoomed() const;
    // SDL_UpperBlit's contract, through the fast paths where they apply.
    int blit(GX_SURFACE& source, SDL_Rect* part, SDL_Rect* destination);
    // SDL_FillRect of the clip rectangle, through the fast path where it applies.
    void fill_clip_rectangle(uint32_t value);
    // The stretched draw on plain corner coordinates (no allocation unless
    // a zoomed copy is needed).
    void draw_part_in_box(GX_SURFACE& source, double part_x1, double part_y1, double part_x2, double part_y2,
                          double target_x1, double target_y1, double target_x2, double target_y2);

    std::shared_ptr<GX_COLOR> drawing_color_;
    std::unique_ptr<GL_SURFACE_TEXTURE> internal_texture_;
    GX_BLITTING_RECTANGLE clipping_;
    GX_RECTANGLE visible_area_;
    bool is_anti_aliasing_enabled_ = true;
    bool is_line_width_scaling_enabled_ = true;
    bool is_line_point_rounding_enabled_ = true;
    bool has_transparent_colorkey_ = false;
    bool is_modified_ = false;
    // Where each row's shown pixels lie, for keyed blits from this surface.
    // Valid as long as the pixels are: dropped by set_modified() and lock(),
    // the two ways pixels change; a changed key is noticed by the blit.
    gx_blit::key_rows key_rows_;
    bool owns_item_ = true;
    int32_t lock_calls_ = 0;
    SDL_Surface* item_ = nullptr;
    double line_width_ = 1.0;
};

