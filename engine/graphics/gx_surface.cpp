// gx_surface.cpp: creation, queries, locking, transparency, filling, the
// drawing-coordinate transforms, clipping, zoom, blits and draw_object.
// The drawing primitives are in gx_surface_primitives.cpp.
#include "engine/graphics/gx_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_blit.h"
#include "engine/graphics/gx_drawable.h"
#include "engine/graphics/gx_rle.h"
#include "engine/graphics/gx_sdl_surface_copy.h"
#include "engine/graphics/gx_surface_scratch.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/graphics/opengl/gl_surface_texture.h"

// ---------------------------------------------------------------------------
// Creation and release

GX_SURFACE::GX_SURFACE(SDL_Surface* item) { make(item, true); }

GX_SURFACE::GX_SURFACE(SDL_Surface* item, bool owns_item) { make(item, owns_item); }

void GX_SURFACE::make(SDL_Surface* item, bool owns_item) {
    item_ = item;
    owns_item_ = owns_item;
    clipping_ = GX_BLITTING_RECTANGLE(0, 0, 0, 0);
    // New surfaces follow the screen's setting; the screen itself is made
    // while there is none yet.
    const std::shared_ptr<GX_VIDEO_SURFACE>& screen = video_subsystem().video_surface();
    is_anti_aliasing_enabled_ = screen != nullptr ? screen->is_anti_aliasing_enabled() : true;
    line_width_ = 1.0;
    drawing_color_ = std::make_shared<GX_COLOR>(255, 255, 255);
    const double w = item != nullptr ? item->w : 0;
    const double h = item != nullptr ? item->h : 0;
    visible_area_.make(0.0, 0.0, w, h);
    is_line_point_rounding_enabled_ = true;
    is_line_width_scaling_enabled_ = true;
}

GX_SURFACE::~GX_SURFACE() {
    // The texture goes first: it reads nothing from the surface on release,
    // but it must never outlive the pixels it mirrors.
    internal_texture_.reset();
    if (item_ != nullptr && owns_item_) {
        SDL_FreeSurface(item_);
    }
    item_ = nullptr;
}

// ---------------------------------------------------------------------------
// Queries, clipping, drawing state

GX_BLITTING_RECTANGLE& GX_SURFACE::clipping() {
    SDL_GetClipRect(item_, clipping_.sdl_rect());
    return clipping_;
}

void GX_SURFACE::set_clip_rectangle(const GX_BLITTING_RECTANGLE& rectangle) {
    SDL_SetClipRect(item_, const_cast<SDL_Rect*>(rectangle.sdl_rect()));
}

void GX_SURFACE::set_drawing_color(std::shared_ptr<GX_COLOR> color) {
    // Every later figure drawing would read it.
    if (!color) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_SURFACE.set_drawing_color: no colour"});
    }
    drawing_color_ = std::move(color);
}

// ---------------------------------------------------------------------------
// Locking and pixels

void GX_SURFACE::lock() {
    // Whoever locks may write the pixels: the learnt rows and the OpenGL
    // texture must take them again.
    set_modified();
    if (item_ != nullptr && gx_rle::lock(item_) < 0) {
        error_handler().raise_error(GX_ERROR_CODES::lock_failed);
    }
    ++lock_calls_;
}

void GX_SURFACE::unlock() {
    if (item_ != nullptr) SDL_UnlockSurface(item_);
    --lock_calls_;
    set_modified();
}

// Out of line: callers index the address, and a compiler that saw the null
// of a surface without an SDL surface would warn about every such index.
void* GX_SURFACE::pixels() const { return item_ != nullptr ? item_->pixels : nullptr; }

uint32_t GX_SURFACE::pixel_value(int32_t x, int32_t y) const {
    // Out-of-range reads would touch memory the surface does not own; the
    // OpenGL screen owns none at all.
    if (item_ == nullptr || item_->pixels == nullptr || x < 0 || y < 0 || x >= item_->w || y >= item_->h) {
        return 0;
    }
    const uint8_t bpp = bytes_per_pixel();
    const uint8_t* address = static_cast<const uint8_t*>(item_->pixels) +
                             static_cast<std::ptrdiff_t>(y) * item_->pitch + static_cast<std::ptrdiff_t>(x) * bpp;
    uint32_t value = 0;
    std::memcpy(&value, address, bpp <= 4 ? bpp : 4);
    return value;
}

// ---------------------------------------------------------------------------
// Transparency

namespace {

// SDL decodes an encoded surface before changing its key or alpha; under a
// lock it is decoded already and its encoding freed, and SDL would decode it
// again from nothing (a crash). The setter runs as on a plain surface, and
// SDL encodes the surface again at the last unlock when it still may.
// Unlocked, SDL decodes it whole (gx_rle.h).
template <typename Setter>
int set_blending(SDL_Surface* s, Setter&& setter) {
    const Uint32 encoded = s != nullptr && s->locked > 0 ? s->flags & SDL_RLEACCEL : 0;
    if (encoded != 0) s->flags &= ~encoded;
    const int result = gx_rle::with_whole_clip(s, setter);
    if (encoded != 0 && (s->flags & SDL_RLEACCELOK) != 0) s->flags |= encoded;
    return result;
}

}  // namespace

bool GX_SURFACE::refuses_setting() {
    if (item_ != nullptr) return false;
    error_handler().raise_warning(GX_ERROR_CODES::draw_box_failed);
    return true;
}

void GX_SURFACE::set_color_key(uint32_t value) {
    if (refuses_setting()) return;
    if (set_blending(item_, [&] { return SDL_SetColorKey(item_, SDL_SRCCOLORKEY, value); }) < 0) {
        error_handler().raise_error(GX_ERROR_CODES::set_colorkey_failed, {value});
    }
    has_transparent_colorkey_ = true;
    set_modified();
    key_rows_.reserve(height());
    clear_alpha_mask();
}

void GX_SURFACE::set_transparent_color(int32_t red, int32_t green, int32_t blue) {
    if (refuses_setting()) return;
    set_color_key(SDL_MapRGB(item_->format, static_cast<Uint8>(red), static_cast<Uint8>(green),
                             static_cast<Uint8>(blue)));
}

void GX_SURFACE::disable_color_key() {
    if (refuses_setting()) return;
    if (set_blending(item_, [&] { return SDL_SetColorKey(item_, 0, color_key()); }) < 0) {
        error_handler().raise_error(GX_ERROR_CODES::disable_colorkey_failed);
    }
    has_transparent_colorkey_ = false;
    // The texture showed the key-coloured pixels as transparent.
    set_modified();
}

void GX_SURFACE::set_alpha(int32_t alpha) {
    if (refuses_setting()) return;
    const bool was_on = is_alpha_enabled();
    const uint8_t was = surface_alpha();
    if (set_blending(item_, [&] { return SDL_SetAlpha(item_, SDL_SRCALPHA, static_cast<Uint8>(alpha)); }) == -1) {
        error_handler().raise_error(GX_ERROR_CODES::set_alpha_failed, {alpha});
    }
    // The OpenGL texture carries the alpha with which blits blend.
    if (!was_on || was != surface_alpha()) set_modified();
    clear_alpha_mask();
}

void GX_SURFACE::disable_alpha() {
    if (refuses_setting()) return;
    const bool was_on = is_alpha_enabled();
    if (set_blending(item_, [&] { return SDL_SetAlpha(item_, 0, 0); }) < 0) {
        error_handler().raise_error(GX_ERROR_CODES::disable_alpha_failed);
    }
    if (was_on) set_modified();
}

void GX_SURFACE::clear_alpha_mask() {
    if (refuses_setting()) return;
    if (is_per_pixel_alpha_enabled()) {
        pixel_format().set_amask(0);
        forget_blit_map();
        // Blits now show the pixels opaque: the texture took their alpha.
        set_modified();
    }
}

void GX_SURFACE::forget_blit_map() {
    // SDL keeps the blitter it chose for the old format until one of its own
    // setters changes the surface; its invalidation is not exported, so the
    // alpha switch goes off and on again, which leaves everything as it was
    // (switching it on takes SDL_RLEACCELOK along; switching off keeps it).
    if (refuses_setting()) return;
    const uint32_t rle = (item_->flags & SDL_RLEACCELOK) != 0 ? SDL_RLEACCEL : 0;
    set_blending(item_, [&] {
        if (is_alpha_enabled()) {
            const uint8_t alpha = item_->format->alpha;
            SDL_SetAlpha(item_, 0, 0);
            return SDL_SetAlpha(item_, SDL_SRCALPHA | rle, alpha);
        }
        SDL_SetAlpha(item_, SDL_SRCALPHA | rle, SDL_ALPHA_OPAQUE);
        return SDL_SetAlpha(item_, 0, SDL_ALPHA_OPAQUE);
    });
    // The format was written behind SDL's back: the pixels blend anew, and
    // the OpenGL texture must take them as they now blend.
    set_modified();
}

// ---------------------------------------------------------------------------
// Filling and the texture

void GX_SURFACE::clear() { fill_clip_rectangle(0); }

void GX_SURFACE::fill(const GX_COLOR& color) {
    if (refuses_drawing(GX_ERROR_CODES::draw_box_failed)) return;
    fill_clip_rectangle(SDL_MapRGB(item_->format, static_cast<Uint8>(color.red()), static_cast<Uint8>(color.green()),
                                   static_cast<Uint8>(color.blue())));
}

void GX_SURFACE::fill_clip_rectangle(uint32_t value) {
    // Plain software surfaces fill at memory speed; SDL does the rest. An
    // empty clip rectangle fills nothing (SDL's 16-bit fill would write past
    // the row when it starts at an odd address).
    if (refuses_drawing(GX_ERROR_CODES::draw_box_failed)) return;
    const SDL_Rect& clip = item_->clip_rect;
    if (clip.w != 0 && clip.h != 0 && !gx_blit::try_fill(item_, value)) {
        gx_rle::onto(item_, [&] { return SDL_FillRect(item_, nullptr, value); });
    }
    set_modified();
}

GL_SURFACE_TEXTURE& GX_SURFACE::texture() {
    if (internal_texture_ == nullptr) {
        internal_texture_ = std::make_unique<GL_SURFACE_TEXTURE>(*this);
    }
    return *internal_texture_;
}

// ---------------------------------------------------------------------------
// Drawing coordinates

namespace {

// The integer drawable sizes of a rectangle (its corners' floor and ceiling).
double extent_width(const GX_RECTANGLE& r) {
    return static_cast<double>(gx_ceiling_int32(r.max_x())) - gx_floor_int32(r.min_x());
}
double extent_height(const GX_RECTANGLE& r) {
    return static_cast<double>(gx_ceiling_int32(r.max_y())) - gx_floor_int32(r.min_y());
}

}  // namespace

GX_VECTOR_2D GX_SURFACE::drawing_to_pixel(const GX_VECTOR_2D& p) const {
    const double w = width();
    const double h = height();
    return GX_VECTOR_2D(w * (p.x() - visible_area_.min_x()) / extent_width(visible_area_),
                        (p.y() - visible_area_.min_y()) * h / extent_height(visible_area_));
}

GX_VECTOR_2D GX_SURFACE::pixel_to_drawing(double px, double py) const {
    const double w = width();
    const double h = height();
    return GX_VECTOR_2D(extent_width(visible_area_) * px / w + visible_area_.min_x(),
                        extent_height(visible_area_) * py / h + visible_area_.min_y());
}

double GX_SURFACE::zoom_scale() const {
    const double w = width();
    const double h = height();
    return std::sqrt(w * h / (extent_width(visible_area_) * extent_height(visible_area_)));
}

int32_t GX_SURFACE::pixel_line_width() const {
    if (is_line_width_scaling_enabled_) {
        return gx_round_int32(line_width_ * zoom_scale());
    }
    return gx_round_int32(line_width_);
}

std::shared_ptr<GX_RECTANGLE> GX_SURFACE::clipping_rectangle() {
    const GX_BLITTING_RECTANGLE& c = clipping();
    const GX_VECTOR_2D a = pixel_to_drawing(c.x(), c.y());
    const GX_VECTOR_2D b = pixel_to_drawing(static_cast<double>(c.x()) + c.width(),
                                            static_cast<double>(c.y()) + c.height());
    return gx_new_rectangle(a.x(), a.y(), b.x(), b.y());
}

void GX_SURFACE::set_clipping(const GX_RECTANGLE& r) {
    const GX_VECTOR_2D a = drawing_to_pixel(r.top_left());
    const GX_VECTOR_2D b = drawing_to_pixel(r.bottom_right());
    const int32_t ax = gx_round_int32(a.x());
    const int32_t ay = gx_round_int32(a.y());
    GX_BLITTING_RECTANGLE& clip = gx_scratch::clip_rectangle();
    clip.set(ax, ay, gx_round_int32(b.x()) - ax, gx_round_int32(b.y()) - ay);
    set_clip_rectangle(clip);
}

bool GX_SURFACE::is_unzoomed() const {
    return visible_area_.min_x() == 0.0 && visible_area_.min_y() == 0.0 && visible_area_.max_x() == width() &&
           visible_area_.max_y() == height();
}

void GX_SURFACE::translate_by(const GX_VECTOR_2D& v) { visible_area_.move_by(v.opposite()); }

void GX_SURFACE::unzoom_around(const GX_VECTOR_2D& p) {
    const GX_VECTOR_2D q = drawing_to_pixel(p);
    const double dx = p.x() - q.x();
    const double dy = p.y() - q.y();
    visible_area_.make(dx, dy, width() + dx, height() + dy);
}

void GX_SURFACE::fit_visible_area(const GX_RECTANGLE& r) {
    const GX_BLITTING_RECTANGLE& c = clipping();
    const double cx = c.x();
    const double cy = c.y();
    const double cw = c.width();
    const double ch = c.height();
    const double w = width();
    const double h = height();
    const double fitted_w = extent_width(r) * w / cw;
    const double fitted_h = extent_height(r) * h / ch;
    const double mx = r.min_x() - fitted_w * cx / w;
    const double my = r.min_y() - cy * fitted_h / h;
    visible_area_.make(mx, my, mx + fitted_w, my + fitted_h);
}

void GX_SURFACE::draw_object(GX_DRAWABLE& d) {
    const bool fixed = d.is_size_fixed();
    std::shared_ptr<GX_RECTANGLE> saved_clipping;
    double saved_area[4] = {0.0, 0.0, 0.0, 0.0};
    if (fixed) {
        saved_clipping = clipping_rectangle();
        saved_area[0] = visible_area_.min_x();
        saved_area[1] = visible_area_.min_y();
        saved_area[2] = visible_area_.max_x();
        saved_area[3] = visible_area_.max_y();
        unzoom_around(d.center());
    }
    // The clipping rectangle against the bounding box, on plain numbers:
    // this runs for every drawable of every frame. Touching edges count.
    const GX_BLITTING_RECTANGLE& c = clipping();
    const double cx1 = static_cast<double>(c.x()) + c.width();
    const double cy1 = static_cast<double>(c.y()) + c.height();
    // Unzoomed, drawing coordinates are pixel coordinates (exactly: the
    // transform multiplies and divides by the same integer).
    const bool unzoomed = gx_blit::are_fast_paths_enabled() && is_unzoomed();
    const GX_VECTOR_2D c0 = unzoomed ? GX_VECTOR_2D(c.x(), c.y()) : pixel_to_drawing(c.x(), c.y());
    const GX_VECTOR_2D c1 = unzoomed ? GX_VECTOR_2D(cx1, cy1) : pixel_to_drawing(cx1, cy1);
    const double left = d.x();
    const double top = d.y();
    const double right = left + d.width();
    const double bottom = top + d.height();
    const bool meets = !(right < std::min(c0.x(), c1.x()) || left > std::max(c0.x(), c1.x()) ||
                         bottom < std::min(c0.y(), c1.y()) || top > std::max(c0.y(), c1.y()));
    if (meets) {
        d.draw(*this);
    }
    if (fixed) {
        // An empty clip rectangle cannot be fitted (it would divide by zero);
        // the visible area saved before the unzoom is restored instead.
        const GX_BLITTING_RECTANGLE& after = clipping();
        if (after.width() == 0 || after.height() == 0) {
            visible_area_.make(saved_area[0], saved_area[1], saved_area[2], saved_area[3]);
        } else {
            fit_visible_area(*saved_clipping);
        }
    }
}

// ---------------------------------------------------------------------------
// Blits

void GX_SURFACE::blit_surface(GX_SURFACE& source, int32_t x, int32_t y) {
    GX_BLITTING_RECTANGLE& destination = gx_scratch::blit_rectangle();
    destination.set(x, y, 0, 0);
    if (blit(source, nullptr, destination.sdl_rect()) < 0) {
        error_handler().raise_warning(GX_ERROR_CODES::blit_failed);
    }
    set_modified();
}

void GX_SURFACE::blit_surface_part(GX_SURFACE& source, int32_t px, int32_t py, int32_t pw, int32_t ph, int32_t x,
                                   int32_t y) {
    GX_BLITTING_RECTANGLE& part = gx_scratch::blit_rectangle();
    GX_BLITTING_RECTANGLE& destination = gx_scratch::part_destination_rectangle();
    part.set(px, py, pw, ph);
    destination.set(x, y, pw, ph);
    if (blit(source, part.sdl_rect(), destination.sdl_rect()) < 0) {
        error_handler().raise_warning(GX_ERROR_CODES::blit_part_failed);
    }
    set_modified();
}

namespace {

// A copy of the whole surface that blends as it does (colour key, surface
// alpha, alpha mask); null when SDL cannot make it. The surface must have
// pixels and be unlocked.
owned_sdl_surface copy_of(SDL_Surface* from) {
    owned_sdl_surface to = gx_copy_pixels(from, 0, 0, from->w, from->h);
    if (to == nullptr) return to;
    SDL_SetColorKey(to.get(), from->flags & SDL_SRCCOLORKEY, from->format->colorkey);
    SDL_SetAlpha(to.get(), from->flags & SDL_SRCALPHA, from->format->alpha);
    return to;
}

}  // namespace

int GX_SURFACE::blit(GX_SURFACE& source, SDL_Rect* part, SDL_Rect* destination) {
    // The one place that chooses: same-format software blits without blending
    // run as memcpy or SIMD key loops (same pixels and rectangles as SDL's);
    // everything else goes to SDL. Neither side may be without pixel memory
    // (SDL would write or read through a null pointer).
    if (lacks_pixels() || source.lacks_pixels()) {
        return -1;
    }
    SDL_Surface* from = source.item();
    gx_blit::key_rows* rows = &source.key_rows_;
    owned_sdl_surface copy;
    if (from == item_) {
        // A surface drawn onto itself: SDL would read pixels it has already
        // written (and decode an encoded one under its own encoded blit, a
        // crash), so a copy of it is drawn instead. A locked one is refused
        // as SDL refuses it.
        if (item_->locked != 0) return -1;
        copy = copy_of(from);
        if (copy == nullptr) return -1;
        from = copy.get();
        rows = nullptr;
    }
    if (gx_blit::try_blit(from, part, item_, destination, rows)) {
        return 0;
    }
    // SDL decodes an encoded source too, when it blits it onto another
    // surface than the last one.
    return gx_rle::onto(item_, [&] {
        return gx_rle::with_whole_clip(from, [&] { return SDL_UpperBlit(from, part, item_, destination); });
    });
}

namespace {

// Pixel edges far beyond any surface are held here, so that the products
// below stay exact in 128 bits; what shows on a surface does not change.
constexpr double far_edge = 1099511627776.0;  // 2^40

// A pixel edge as a whole number, rounded down or up; false for NaN.
bool whole_edge(double v, bool up, int64_t& out) {
    if (std::isnan(v)) return false;
    v = std::clamp(v, -far_edge, far_edge);
    out = static_cast<int64_t>(up ? std::ceil(v) : std::floor(v));
    return true;
}

int64_t floor_div(__int128 a, int64_t b) {
    __int128 q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return static_cast<int64_t>(q);
}

int64_t ceil_div(__int128 a, int64_t b) { return -floor_div(-a, b); }

// One axis of a stretched draw, on whole pixels. The part [part0, part1) of
// a source of source_size pixels is stretched onto the target [target0,
// target1) (pixels of the destination, of destination_size). The part
// clipped to the source lands on [at0, at1) of the target; of that, the
// destination shows [shown0, shown1), which comes from the source pixels
// [from0, from1). Positions are whole numbers computed exactly (products
// before quotients), so a target is covered to its last pixel whatever the
// ratio. False when nothing shows.
struct axis {
    int64_t shown0 = 0, shown1 = 0, from0 = 0, from1 = 0;

    bool map(double part0, double part1, double target0, double target1, int64_t source_size,
             int64_t destination_size) {
        int64_t pa = 0, pb = 0, ta = 0, tb = 0;
        if (!whole_edge(std::min(part0, part1), false, pa) || !whole_edge(std::max(part0, part1), true, pb) ||
            !whole_edge(std::min(target0, target1), false, ta) || !whole_edge(std::max(target0, target1), true, tb)) {
            return false;
        }
        const int64_t part_size = pb - pa;
        const int64_t target_size = tb - ta;
        const int64_t p0 = std::max<int64_t>(pa, 0);
        const int64_t p1 = std::min(pb, source_size);
        if (part_size <= 0 || target_size <= 0 || p1 <= p0) return false;
        const int64_t at0 = ta + floor_div(static_cast<__int128>(p0 - pa) * target_size, part_size);
        const int64_t at1 = ta + floor_div(static_cast<__int128>(p1 - pa) * target_size, part_size);
        shown0 = std::max<int64_t>(at0, 0);
        shown1 = std::min(at1, destination_size);
        if (shown1 <= shown0) return false;
        from0 = std::max(p0, pa + floor_div(static_cast<__int128>(shown0 - ta) * part_size, target_size));
        from1 = std::min(p1, pa + ceil_div(static_cast<__int128>(shown1 - ta) * part_size, target_size));
        return from1 > from0;
    }
    int32_t shown() const { return static_cast<int32_t>(shown1 - shown0); }
    int32_t from() const { return static_cast<int32_t>(from1 - from0); }
};

}  // namespace

namespace {

// The part of a surface that blends by alpha, in the surface's own format
// with its pixels as they are and blending as the surface does (the
// factory's part copy is opaque, so the alpha would be blended onto black).
// The source must have pixels and be unlocked.
std::shared_ptr<GX_BITMAP> alpha_part(GX_SURFACE& source, int32_t x, int32_t y, int32_t w, int32_t h) {
    SDL_Surface* from = source.item();
    const SDL_PixelFormat* f = from->format;
    // A lock of SDL's own: an encoded source is decoded for the copy, and
    // nothing of the source's state changes.
    owned_sdl_surface copied = gx_copy_pixels(from, x, y, w, h);
    if (copied == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::bitmap_from_part_failed, {x, y, w, h});
    }
    SDL_Surface* to = copied.get();
    auto part = std::make_shared<GX_BITMAP>(copied.release());
    SDL_SetAlpha(to, from->flags & SDL_SRCALPHA, f->alpha);
    if ((from->flags & SDL_SRCCOLORKEY) != 0) part->set_color_key(f->colorkey);
    if (to->format->Amask != f->Amask) {
        part->pixel_format().set_amask(f->Amask);
        part->forget_blit_map();
    }
    part->set_anti_aliasing(source.is_anti_aliasing_enabled());
    return part;
}

}  // namespace

void GX_SURFACE::draw_surface_part_in_rectangle(GX_SURFACE& source, const GX_RECTANGLE& part,
                                                const GX_RECTANGLE& target) {
    draw_part_in_box(source, part.min_x(), part.min_y(), part.max_x(), part.max_y(), target.min_x(),
                     target.min_y(), target.max_x(), target.max_y());
}

void GX_SURFACE::draw_part_in_box(GX_SURFACE& source, double part_x1, double part_y1, double part_x2,
                                  double part_y2, double target_x1, double target_y1, double target_x2,
                                  double target_y2) {
    if (item_ == nullptr || source.item() == nullptr) {
        error_handler().raise_warning(GX_ERROR_CODES::blit_part_failed);
        set_modified();
        return;
    }
    // The target in pixels, then each axis on its own.
    const GX_VECTOR_2D t0 = drawing_to_pixel(GX_VECTOR_2D(std::min(target_x1, target_x2), std::min(target_y1, target_y2)));
    const GX_VECTOR_2D t1 = drawing_to_pixel(GX_VECTOR_2D(std::max(target_x1, target_x2), std::max(target_y1, target_y2)));
    axis ax;
    axis ay;
    if (!ax.map(part_x1, part_x2, t0.x(), t1.x(), source.width(), width()) ||
        !ay.map(part_y1, part_y2, t0.y(), t1.y(), source.height(), height())) {
        return;
    }
    const int32_t dw = ax.shown();
    const int32_t dh = ay.shown();
    const int32_t sw = ax.from();
    const int32_t sh = ay.from();
    const int32_t dx = static_cast<int32_t>(ax.shown0);
    const int32_t dy = static_cast<int32_t>(ay.shown0);
    const int32_t sx = static_cast<int32_t>(ax.from0);
    const int32_t sy = static_cast<int32_t>(ay.from0);

    if (dw == sw && dh == sh) {
        blit_surface_part(source, sx, sy, dw, dh, dx, dy);
        return;
    }
    // A zoomed copy, released right after the blit; when less than half of
    // the source shows in one direction only that part is scaled. A source
    // without pixel memory has nothing to scale, and a locked one is refused
    // as the unzoomed blit refuses it.
    if (source.lacks_pixels() || source.item()->locked != 0) {
        error_handler().raise_warning(GX_ERROR_CODES::blit_part_failed);
        set_modified();
        return;
    }
    const double fx = static_cast<double>(dw) / sw;
    const double fy = static_cast<double>(dh) / sh;
    GX_BITMAP_FACTORY& factory = bitmap_factory();
    std::shared_ptr<GX_BITMAP> cut;
    GX_SURFACE* unscaled = &source;
    int32_t ix = 0;
    int32_t iy = 0;
    if (2 * static_cast<int64_t>(sw) < source.width() || 2 * static_cast<int64_t>(sh) < source.height()) {
        cut = source.is_alpha_enabled() ? alpha_part(source, sx, sy, sw, sh)
                                        : factory.create_bitmap_from_surface_part(source, sx, sy, sw, sh);
        unscaled = cut.get();
    } else {
        // Where the shown pixels start in the whole zoomed source, exactly;
        // the copy (its size rounded to the nearest pixel) reaches past them.
        ix = static_cast<int32_t>(floor_div(static_cast<__int128>(sx) * dw, sw));
        iy = static_cast<int32_t>(floor_div(static_cast<__int128>(sy) * dh, sh));
    }
    const std::shared_ptr<GX_BITMAP> image = factory.create_stretched_bitmap(*unscaled, fx, fy);
    blit_surface_part(*image, ix, iy, dw, dh, dx, dy);
}

void GX_SURFACE::draw_surface_in_rectangle(GX_SURFACE& source, const GX_RECTANGLE& target) {
    if (source.item() == nullptr) {
        draw_part_in_box(source, 0.0, 0.0, 0.0, 0.0, target.min_x(), target.min_y(), target.max_x(), target.max_y());
        return;
    }
    draw_part_in_box(source, 0.0, 0.0, source.width(), source.height(), target.min_x(), target.min_y(),
                     target.max_x(), target.max_y());
}

void GX_SURFACE::draw_bitmap(GX_BITMAP& bitmap) {
    if (bitmap.item() == nullptr || item_ == nullptr) {
        draw_part_in_box(bitmap, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    // Unzoomed, a bitmap that overlaps the surface is one clipped blit: the
    // stretched draw below would compute the same pixels with a scale of 1,
    // and SDL's clipping gives the rest; sizes must fit SDL's 16-bit
    // rectangles. (Sprites take this path every frame.)
    const int64_t bx = bitmap.x();
    const int64_t by = bitmap.y();
    const int32_t bw = bitmap.GX_SURFACE::width();
    const int32_t bh = bitmap.GX_SURFACE::height();
    const bool overlaps = bw > 0 && bh > 0 && bx < width() && by < height() && bx + bw > 0 && by + bh > 0;
    if (gx_blit::are_fast_paths_enabled() && is_unzoomed() && overlaps &&
        std::max({bw, bh, width(), height()}) <= 16384) {
        blit_surface_part(bitmap, 0, 0, bw, bh, static_cast<int32_t>(bx), static_cast<int32_t>(by));
        return;
    }
    // The bounding box, without making a rectangle object.
    const double left = bitmap.x();
    const double top = bitmap.y();
    draw_part_in_box(bitmap, 0.0, 0.0, bitmap.GX_SURFACE::width(), bitmap.GX_SURFACE::height(), left, top,
                     left + bitmap.width(), top + bitmap.height());
}
