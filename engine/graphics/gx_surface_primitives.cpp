// gx_surface_primitives.cpp: the drawing operations of GX_SURFACE.
//
// Sections:
//   - pixel primitives (SDL_gfx wrappers, pixel coordinates)
//   - wide lines
//   - figure drawing in drawing coordinates: points, polylines with their
//     segment clipping, filled polygons with their boundary walk, rectangles
#include <SDL/SDL_gfxPrimitives.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/base/gx_color.h"
#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_integer_array.h"
#include "engine/graphics/gx_rle.h"
#include "engine/graphics/gx_surface.h"
#include "engine/graphics/gx_surface_scratch.h"

namespace {

// SDL_gfx takes 16-bit coordinates; far values are clamped rather than
// wrapped, so a far end point keeps its side of the surface.
Sint16 s16(int32_t v) { return static_cast<Sint16>(std::clamp<int32_t>(v, -32768, 32767)); }
// The same for a sum of two 32-bit values (a point moved by an offset), taken
// in 64 bits so that it cannot overflow.
Sint16 s16(int64_t a, int64_t b) { return static_cast<Sint16>(std::clamp<int64_t>(a + b, -32768, 32767)); }

Uint8 r8(const GX_COLOR& c) { return static_cast<Uint8>(c.red()); }
Uint8 g8(const GX_COLOR& c) { return static_cast<Uint8>(c.green()); }
Uint8 b8(const GX_COLOR& c) { return static_cast<Uint8>(c.blue()); }
Uint8 a8(const GX_COLOR& c) { return static_cast<Uint8>(c.alpha()); }

void warn(int32_t code) { error_handler().raise_warning(code); }

// Coordinates that reach SDL_gfx as they are (it clips them itself); a line
// or quadrilateral reaching beyond is cut to the surface first.
bool is_safe(int64_t v) { return v >= -32768 && v <= 32767; }

struct cut_box {
    double left, top, right, bottom;
};

// The clip rectangle grown by a margin. A line is cut at the rectangle
// itself (its end pixel is then the nearest to the true line, with no second
// cut by SDL_gfx); a wide line's quadrilateral two pixels beyond, so that
// neither its cut edge nor that edge's anti-aliased outline shows.
cut_box cut_box_of(const SDL_Surface* s, double margin) {
    const SDL_Rect& c = s->clip_rect;
    return {c.x - margin, c.y - margin, c.x + static_cast<double>(c.w) - 1.0 + margin,
            c.y + static_cast<double>(c.h) - 1.0 + margin};
}

// Cuts the segment to the box (Liang-Barsky); false when nothing is left.
bool cut_segment(double& x1, double& y1, double& x2, double& y2, const cut_box& b) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - b.left, b.right - x1, y1 - b.top, b.bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    const double sx = x1;
    const double sy = y1;
    x1 = sx + dx * t0;
    y1 = sy + dy * t0;
    x2 = sx + dx * t1;
    y2 = sy + dy * t1;
    return true;
}

int32_t nearest(double v) { return static_cast<int32_t>(std::lround(v)); }

// An SDL_gfx call that leaves the surface's lock count as it found it. Some
// routines (the plain circle) unlock whether or not they locked: a lock the
// caller holds is doubled for the call, so that SDL never really unlocks
// the surface under it, and the count is then set back. An encoded surface
// is locked for the whole call, so that it is decoded (whole, gx_rle.h) and
// encoded once (SDL_gfx would lock it per line or pixel).
template <typename... Args>
int keeping_lock(int (*routine)(SDL_Surface*, Args...), SDL_Surface* s, std::type_identity_t<Args>... args) {
    const Uint32 held = s->locked;
    if ((held > 0 || (s->flags & SDL_RLEACCEL) != 0) && gx_rle::lock(s) < 0) return -1;
    const int result = routine(s, args...);
    while (s->locked > held) SDL_UnlockSurface(s);
    while (s->locked < held) {
        if (gx_rle::lock(s) < 0) break;
    }
    return result;
}

// A convex polygon cut to the box (Sutherland-Hodgman, one edge of the box
// at a time; a quadrilateral ends with at most 8 vertices); the vertex count
// that is left.
int32_t cut_polygon(double (&xs)[16], double (&ys)[16], int32_t n, const cut_box& b) {
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        // Signed distance inside the edge: >= 0 keeps the point.
        const auto inside = [&](double x, double y) {
            switch (edge) {
                case 0: return x - b.left;
                case 1: return b.right - x;
                case 2: return y - b.top;
                default: return b.bottom - y;
            }
        };
        double out_x[16];
        double out_y[16];
        int32_t m = 0;
        // A convex polygon gains at most one vertex per edge of the box.
        for (int32_t i = 0; i < n && m + 2 <= 16; ++i) {
            const int32_t j = (i + 1) % n;
            const double di = inside(xs[i], ys[i]);
            const double dj = inside(xs[j], ys[j]);
            if (di >= 0.0) {
                out_x[m] = xs[i];
                out_y[m] = ys[i];
                ++m;
            }
            if ((di >= 0.0) != (dj >= 0.0)) {
                const double t = di / (di - dj);
                out_x[m] = xs[i] + (xs[j] - xs[i]) * t;
                out_y[m] = ys[i] + (ys[j] - ys[i]) * t;
                ++m;
            }
        }
        for (int32_t i = 0; i < m; ++i) {
            xs[i] = out_x[i];
            ys[i] = out_y[i];
        }
        n = m;
    }
    return n;
}

}  // namespace

bool GX_SURFACE::refuses_drawing(int32_t code) {
    if (!lacks_pixels()) {
        return false;
    }
    warn(code);
    set_modified();
    return true;
}

// ---------------------------------------------------------------------------
// Pixel primitives

void GX_SURFACE::put_pixel(int32_t x, int32_t y, const GX_COLOR& color) {
    if (refuses_drawing(GX_ERROR_CODES::put_pixel_failed)) return;
    if (keeping_lock(pixelRGBA, item_, s16(x), s16(y), r8(color), g8(color), b8(color), a8(color)) < 0) {
        warn(GX_ERROR_CODES::put_pixel_failed);
    }
    set_modified();
}

void GX_SURFACE::draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const GX_COLOR& color) {
    if (refuses_drawing(GX_ERROR_CODES::draw_line_failed)) return;
    if (!is_safe(x1) || !is_safe(y1) || !is_safe(x2) || !is_safe(y2)) {
        // Clamping each end on its own would change the slope: the line is
        // cut to the surface first, on its true course.
        double ax = x1;
        double ay = y1;
        double bx = x2;
        double by = y2;
        if (!cut_segment(ax, ay, bx, by, cut_box_of(item_, 0.0))) {
            set_modified();
            return;
        }
        x1 = nearest(ax);
        y1 = nearest(ay);
        x2 = nearest(bx);
        y2 = nearest(by);
    }
    const int result =
        is_anti_aliasing_enabled_
            ? keeping_lock(aalineRGBA, item_, s16(x1), s16(y1), s16(x2), s16(y2), r8(color), g8(color), b8(color),
                           a8(color))
            : keeping_lock(lineRGBA, item_, s16(x1), s16(y1), s16(x2), s16(y2), r8(color), g8(color), b8(color),
                           a8(color));
    if (result < 0) {
        warn(GX_ERROR_CODES::draw_line_failed);
    }
    set_modified();
}

void GX_SURFACE::draw_rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const GX_COLOR& color) {
    if (refuses_drawing(GX_ERROR_CODES::draw_rectangle_failed)) return;
    if (keeping_lock(rectangleRGBA, item_, s16(x1), s16(y1), s16(x2), s16(y2), r8(color), g8(color), b8(color),
                     a8(color)) < 0) {
        warn(GX_ERROR_CODES::draw_rectangle_failed);
    }
    set_modified();
}

void GX_SURFACE::draw_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const GX_COLOR& color) {
    if (refuses_drawing(GX_ERROR_CODES::draw_box_failed)) return;
    if (keeping_lock(boxRGBA, item_, s16(x1), s16(y1), s16(x2), s16(y2), r8(color), g8(color), b8(color),
                     a8(color)) < 0) {
        warn(GX_ERROR_CODES::draw_box_failed);
    }
    set_modified();
}

void GX_SURFACE::draw_circle(int32_t x, int32_t y, int32_t radius, const GX_COLOR& color) {
    if (refuses_drawing(GX_ERROR_CODES::draw_circle_failed)) return;
    const int result =
        is_anti_aliasing_enabled_
            ? keeping_lock(aacircleRGBA, item_, s16(x), s16(y), s16(radius), r8(color), g8(color), b8(color),
                           a8(color))
            : keeping_lock(circleRGBA, item_, s16(x), s16(y), s16(radius), r8(color), g8(color), b8(color),
                           a8(color));
    if (result < 0) {
        warn(GX_ERROR_CODES::draw_circle_failed);
    }
    set_modified();
}

void GX_SURFACE::fill_circle(int32_t x, int32_t y, int32_t radius, const GX_COLOR& color) {
    if (refuses_drawing(GX_ERROR_CODES::fill_circle_failed)) return;
    if (keeping_lock(filledCircleRGBA, item_, s16(x), s16(y), s16(radius), r8(color), g8(color), b8(color),
                     a8(color)) < 0) {
        warn(GX_ERROR_CODES::fill_circle_failed);
    }
    if (is_anti_aliasing_enabled_ &&
        keeping_lock(aacircleRGBA, item_, s16(x), s16(y), s16(radius), r8(color), g8(color), b8(color),
                     a8(color)) < 0) {
        warn(GX_ERROR_CODES::fill_circle_failed);
    }
    set_modified();
}

void GX_SURFACE::fill_polygon(const GX_INTEGER_ARRAY& xs, const GX_INTEGER_ARRAY& ys, int32_t count,
                              const GX_COLOR& color) {
    // SDL_gfx reads count vertices from each array: more than an array holds
    // would be read past its end.
    if (count > xs.count() || count > ys.count()) {
        warn(GX_ERROR_CODES::fill_polygon_failed);
        set_modified();
        return;
    }
    fill_polygon(xs.item_address(), ys.item_address(), count, color);
}

void GX_SURFACE::fill_polygon(const int16_t* xs, const int16_t* ys, int32_t count, const GX_COLOR& color) {
    if (refuses_drawing(GX_ERROR_CODES::fill_polygon_failed)) return;
    if (keeping_lock(filledPolygonRGBA, item_, xs, ys, count, r8(color), g8(color), b8(color), a8(color)) < 0) {
        warn(GX_ERROR_CODES::fill_polygon_failed);
    }
    if (is_anti_aliasing_enabled_ &&
        keeping_lock(aapolygonRGBA, item_, xs, ys, count, r8(color), g8(color), b8(color), a8(color)) < 0) {
        warn(GX_ERROR_CODES::fill_polygon_failed);
    }
    set_modified();
}

// ---------------------------------------------------------------------------
// Wide lines

void GX_SURFACE::draw_wide_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width,
                                const GX_COLOR& color) {
    if (x1 == x2 && y1 == y2) {
        set_modified();
        return;
    }
    if (width < 2) {
        draw_line(x1, y1, x2, y2, color);
        set_modified();
        return;
    }
    // The quadrilateral is filled as a polygon; a surface without pixels
    // refuses it as it refuses the polygon (and has no clip rectangle to cut to).
    if (refuses_drawing(GX_ERROR_CODES::fill_polygon_failed)) return;
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const double len = std::sqrt(std::pow(dx, 2.0) + std::pow(dy, 2.0));
    // The half-width normal; one side is offset by it rounded up, the other
    // rounded down, so the line covers width + 1 rows when the half is odd.
    const double ox = (static_cast<double>(y1) - y2) / len * width * 0.5;
    const double oy = dx / len * width * 0.5;
    const int32_t up_x = gx_ceiling_int32(ox);
    const int32_t up_y = gx_ceiling_int32(oy);
    const int32_t down_x = gx_floor_int32(ox);
    const int32_t down_y = gx_floor_int32(oy);
    const int64_t cx[4] = {int64_t{x1} + up_x, int64_t{x2} + up_x, int64_t{x2} - down_x, int64_t{x1} - down_x};
    const int64_t cy[4] = {int64_t{y1} + up_y, int64_t{y2} + up_y, int64_t{y2} - down_y, int64_t{y1} - down_y};
    if (!std::all_of(cx, cx + 4, is_safe) || !std::all_of(cy, cy + 4, is_safe)) {
        // A far corner: the quadrilateral is cut to the surface first, so
        // that what shows keeps the line's course and width.
        double px[16];
        double py[16];
        for (int i = 0; i < 4; ++i) {
            px[i] = static_cast<double>(cx[i]);
            py[i] = static_cast<double>(cy[i]);
        }
        const int32_t n = cut_polygon(px, py, 4, cut_box_of(item_, 2.0));
        if (n > 2) {
            int16_t vx[16];
            int16_t vy[16];
            for (int32_t i = 0; i < n; ++i) {
                vx[i] = s16(nearest(px[i]));
                vy[i] = s16(nearest(py[i]));
            }
            fill_polygon(vx, vy, n, color);
        }
        set_modified();
        return;
    }
    GX_INTEGER_ARRAY& xs = gx_scratch::wide_line_x();
    GX_INTEGER_ARRAY& ys = gx_scratch::wide_line_y();
    xs.put(s16(x1, up_x), 0);
    ys.put(s16(y1, up_y), 0);
    xs.put(s16(x2, up_x), 1);
    ys.put(s16(y2, up_y), 1);
    xs.put(s16(x2, -int64_t{down_x}), 2);
    ys.put(s16(y2, -int64_t{down_y}), 2);
    xs.put(s16(x1, -int64_t{down_x}), 3);
    ys.put(s16(y1, -int64_t{down_y}), 3);
    fill_polygon(xs.item_address(), ys.item_address(), 4, color);
    set_modified();
}

// ---------------------------------------------------------------------------
// Figure drawing

void GX_SURFACE::draw_point(const GX_VECTOR_2D& p) {
    const GX_VECTOR_2D q = drawing_to_pixel(p);
    const double r = pixel_line_width() * 0.5;
    if (r >= 1.0) {
        draw_circle(gx_floor_int32(q.x()), gx_floor_int32(q.y()), gx_floor_int32(r), *drawing_color_);
    } else {
        put_pixel(gx_floor_int32(q.x()), gx_floor_int32(q.y()), *drawing_color_);
    }
}

namespace {

int32_t region_code(double x, double y, double left, double top, double right, double bottom) {
    int32_t code = 0;
    if (x < left) {
        code = 1;
    } else if (x > right) {
        code = 2;
    }
    if (y < top) {
        code |= 4;
    } else if (y > bottom) {
        code |= 8;
    }
    return code;
}

}  // namespace

void GX_SURFACE::clip_line(double x1, double y1, double x2, double y2, double left, double top, double right,
                           double bottom, GX_VECTOR_2D& start, GX_VECTOR_2D& end) {
    const int32_t c1 = region_code(x1, y1, left, top, right, bottom);
    const int32_t c2 = region_code(x2, y2, left, top, right, bottom);
    if (c1 == 0 && c2 == 0) {
        start.set_x(x1);
        start.set_y(y1);
        end.set_x(x2);
        end.set_y(y2);
        return;
    }
    if ((c1 & c2) != 0) {
        // Rejected: the caller sees start equal to end.
        start.set_x(end.x());
        start.set_y(end.y());
        return;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const int32_t d = c1 ^ c2;
    if ((d & 1) != 0) {
        const double t = (left - x1) / dx;
        if (0.0 < t && t < 1.0) {
            if (x1 < left) {
                t0 = t;
            } else {
                t1 = t;
            }
        }
    }
    if ((d & 2) != 0) {
        const double t = (right - x1) / dx;
        if (t0 < t && t < t1) {
            if (x1 > right) {
                t0 = t;
            } else {
                t1 = t;
            }
        }
    }
    if ((d & 4) != 0 && top != y1) {
        const double t = (top - y1) / dy;
        if (t0 < t && t < t1) {
            if (y1 < top) {
                t0 = t;
            } else {
                t1 = t;
            }
        }
    }
    if ((d & 8) != 0 && bottom != y1) {
        const double t = (bottom - y1) / dy;
        if (t0 < t && t < t1) {
            if (y1 > bottom) {
                t0 = t;
            } else {
                t1 = t;
            }
        }
    }
    start.set_x(x1 + dx * t0);
    start.set_y(y1 + dy * t0);
    end.set_x(x1 + dx * t1);
    end.set_y(y1 + dy * t1);
}

void GX_SURFACE::draw_polyline(const std::vector<GX_VECTOR_2D>& points, bool closed) {
    const std::shared_ptr<GX_RECTANGLE> c = clipping_rectangle();
    const double left = c->min_x() - line_width_;
    const double right = c->max_x() + line_width_;
    const double top = c->min_y() - line_width_;
    const double bottom = c->max_y() + line_width_;
    const std::size_t n = points.size();
    if (n < 2) {
        return;
    }
    GX_VECTOR_2D a(0.0, 0.0);
    GX_VECTOR_2D b(0.0, 0.0);
    const GX_VECTOR_2D* prev = &points[0];
    std::size_t cursor = 1;
    bool wrapped = false;
    do {
        if (cursor >= n && closed) {
            wrapped = true;
            cursor = 0;
        }
        const GX_VECTOR_2D* cur = &points[cursor];
        ++cursor;
        clip_line(prev->x(), prev->y(), cur->x(), cur->y(), left, top, right, bottom, a, b);
        if (a.x() != b.x() || a.y() != b.y()) {
            const GX_VECTOR_2D pa = drawing_to_pixel(a);
            const GX_VECTOR_2D pb = drawing_to_pixel(b);
            const int32_t w = pixel_line_width();
            draw_wide_line(gx_floor_int32(pa.x()), gx_floor_int32(pa.y()), gx_floor_int32(pb.x()),
                           gx_floor_int32(pb.y()), w, *drawing_color_);
            if (is_line_point_rounding_enabled_ && w > 1) {
                fill_circle(gx_floor_int32(pa.x()), gx_floor_int32(pa.y()), w / 2, *drawing_color_);
                if (cursor >= n) {
                    fill_circle(gx_floor_int32(pb.x()), gx_floor_int32(pb.y()), w / 2, *drawing_color_);
                }
            }
        }
        prev = cur;
    } while (!((cursor >= n && !closed) || wrapped));
}

std::unique_ptr<GX_VECTOR_2D> GX_SURFACE::first_boundary_crossing(double x1, double y1, double x2, double y2,
                                                                  double left, double top, double right,
                                                                  double bottom) {
    const int32_t c1 = region_code(x1, y1, left, top, right, bottom);
    const int32_t c2 = region_code(x2, y2, left, top, right, bottom);
    if (c1 == c2) {
        return nullptr;
    }
    const int32_t d = c1 ^ c2;
    double t = 2.0;
    double px = 0.0;
    double py = 0.0;
    if ((d & 1) != 0 && left != x1) {
        const double u = (left - x1) / (x2 - x1);
        if (u < t) {
            t = u;
            px = left;
            py = y1 + (y2 - y1) * u;
        }
    }
    if ((d & 2) != 0 && right != x1) {
        const double u = (right - x1) / (x2 - x1);
        if (u < t) {
            t = u;
            px = right;
            py = y1 + (y2 - y1) * u;
        }
    }
    if ((d & 4) != 0 && top != y1) {
        const double u = (top - y1) / (y2 - y1);
        if (u < t) {
            t = u;
            px = x1 + (x2 - x1) * u;
            py = top;
        }
    }
    if ((d & 8) != 0 && bottom != y1) {
        const double u = (bottom - y1) / (y2 - y1);
        if (u < t) {
            t = u;
            px = x1 + (x2 - x1) * u;
            py = bottom;
        }
    }
    if (t <= 1.1) {
        return std::make_unique<GX_VECTOR_2D>(px, py);
    }
    return nullptr;
}

void GX_SURFACE::draw_filled_polygon(const std::vector<GX_VECTOR_2D>& points) {
    const std::shared_ptr<GX_RECTANGLE> c = clipping_rectangle();
    const double left = c->min_x();
    const double right = c->max_x();
    const double top = c->min_y();
    const double bottom = c->max_y();
    const int32_t n = static_cast<int32_t>(points.size());
    gx_scratch::ensure_polygon_capacity(n);
    if (n < 2) {
        return;
    }
    const GX_VECTOR_2D* cur = nullptr;
    double prev_x = points[0].x();
    double prev_y = points[0].y();
    int32_t cursor = 1;
    int32_t k = 0;
    bool wrapped = false;
    bool done = false;
    // Each edge yields at most four boundary points and its end point, and
    // each duplicate point one idle step; the bound only guards the walk.
    const int64_t max_steps = 6 * static_cast<int64_t>(n) + 6;
    for (int64_t step = 0; !done && step < max_steps; ++step) {
        if (cursor >= n) {
            if (wrapped) {
                // Every point was equal to its predecessor: nothing to walk.
                break;
            }
            cursor = 0;
            wrapped = true;
        }
        cur = &points[static_cast<std::size_t>(cursor)];
        if (prev_x == cur->x() && prev_y == cur->y()) {
            ++cursor;
            continue;
        }
        double px = 0.0;
        double py = 0.0;
        const std::unique_ptr<GX_VECTOR_2D> r =
            first_boundary_crossing(prev_x, prev_y, cur->x(), cur->y(), left, top, right, bottom);
        if (r == nullptr) {
            px = cur->x();
            py = cur->y();
            prev_x = px;
            prev_y = py;
            ++cursor;
            if (wrapped) {
                done = true;
            }
        } else {
            px = std::clamp(r->x(), left, right);
            py = std::clamp(r->y(), top, bottom);
            prev_x = r->x();
            prev_y = r->y();
        }
        if (left <= px && px <= right && top <= py && py <= bottom) {
            const GX_VECTOR_2D q = drawing_to_pixel(GX_VECTOR_2D(px, py));
            if (k >= gx_scratch::polygon_x_coordinates().count()) {
                gx_scratch::grow_polygon_arrays();
            }
            gx_scratch::polygon_x_coordinates().put(s16(gx_floor_int32(q.x())), k);
            gx_scratch::polygon_y_coordinates().put(s16(gx_floor_int32(q.y())), k);
            ++k;
        }
    }
    if (k > 2) {
        fill_polygon(gx_scratch::polygon_x_coordinates().item_address(),
                     gx_scratch::polygon_y_coordinates().item_address(), k, *drawing_color_);
    }
}

void GX_SURFACE::draw_rectangle_figure(const GX_RECTANGLE& rectangle) {
    const std::shared_ptr<GX_RECTANGLE> c = clipping_rectangle();
    const GX_RECTANGLE widened(c->min_x() - line_width_, c->min_y() - line_width_, c->max_x() + line_width_,
                               c->max_y() + line_width_);
    const std::shared_ptr<GX_RECTANGLE> r = rectangle.intersection(widened);
    const GX_VECTOR_2D a = drawing_to_pixel(r->top_left());
    const GX_VECTOR_2D b = drawing_to_pixel(r->bottom_right());
    const int32_t x1 = gx_floor_int32(a.x());
    const int32_t y1 = gx_floor_int32(a.y());
    const int32_t x2 = gx_floor_int32(b.x());
    const int32_t y2 = gx_floor_int32(b.y());
    const int32_t w = pixel_line_width();
    const GX_COLOR& color = *drawing_color_;
    if (w < 2) {
        draw_rectangle(x1, y1, x2, y2, color);
        return;
    }
    draw_wide_line(x1, y1, x2, y1, w, color);
    draw_wide_line(x2, y1, x2, y2, w, color);
    draw_wide_line(x2, y2, x1, y2, w, color);
    draw_wide_line(x1, y2, x1, y1, w, color);
    if (is_line_point_rounding_enabled_ && w > 1) {
        fill_circle(x1, y1, w / 2, color);
        fill_circle(x1, y2, w / 2, color);
        fill_circle(x2, y2, w / 2, color);
        fill_circle(x2, y1, w / 2, color);
    }
}

void GX_SURFACE::fill_rectangle_figure(const GX_RECTANGLE& rectangle) {
    const std::shared_ptr<GX_RECTANGLE> r = rectangle.intersection(*clipping_rectangle());
    const GX_VECTOR_2D a = drawing_to_pixel(r->top_left());
    const GX_VECTOR_2D b = drawing_to_pixel(r->bottom_right());
    draw_box(gx_floor_int32(a.x()), gx_floor_int32(a.y()), gx_floor_int32(b.x()), gx_floor_int32(b.y()),
             *drawing_color_);
}
