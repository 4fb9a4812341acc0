// gx_polygon.cpp: point figures and polygons: building, hit tests, drawing.
#include "engine/graphics/gx_polygon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_surface.h"
#include "engine/platform/gx_event.h"

namespace {

// The vertices handed to the surface, reused by every draw (drawing runs on
// one thread and is not reentrant).
std::vector<GX_VECTOR_2D>& vertex_scratch() {
    static std::vector<GX_VECTOR_2D> vertices;
    return vertices;
}

}  // namespace

GX_MULTI_POINTED_FIGURE::GX_MULTI_POINTED_FIGURE() {
    points_.clear();
    // Because points_ is empty, this sets width and height to 0. During construction the call
    // resolves to this class or its bases, never to a derived override.
    update_bounds();
    set_visibility(true);
}

void GX_MULTI_POINTED_FIGURE::extend_point(std::shared_ptr<GX_VECTOR_2D> point) {
    if (!point) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {"GX_MULTI_POINTED_FIGURE.extend_point: no point"});
    }
    points_.push_back(std::move(point));
    // With one point held, extend_bounds sees p as the only point and seeds the extent from it.
    extend_bounds(*points_.back());
}

bool GX_MULTI_POINTED_FIGURE::has_point_inside(const GX_VECTOR_2D& v) const {
    // This is an even-odd ray test: each edge crossing the horizontal line through v to the left
    // of v flips result. The half-open y test counts a shared vertex once and skips horizontal
    // edges, which would divide by zero. For example, for the square (0,0) (10,0) (10,10) (0,10)
    // and v = (5,5), only the edge at x = 0 crosses to the left, so the result is true.
    bool result = false;
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const GX_VECTOR_2D& a = *points_[i];
        const GX_VECTOR_2D& b = *points_[(i + 1) % n];
        if ((a.y() < v.y() && v.y() <= b.y()) || (b.y() < v.y() && v.y() <= a.y())) {
            const double xc = a.x() + (v.y() - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
            if (xc < v.x()) result = !result;
        }
    }
    return result;
}

bool GX_MULTI_POINTED_FIGURE::has_point_on_outline(const GX_VECTOR_2D& v) const {
    // The floor of 0.001 keeps outline hits possible on a figure whose line width is 0.
    const double t = std::max(line_width_ / 2.0, 0.001);
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const GX_VECTOR_2D& a = *points_[i];
        const GX_VECTOR_2D& b = *points_[(i + 1) % n];
        const GX_VECTOR_2D d = b.minus(a);
        const GX_VECTOR_2D normal(-d.y(), d.x());
        // The foot of the perpendicular from v onto the edge's line.
        const GX_VECTOR_2D f = v.minus(normal.divided_by(2.0)).line_intersection(normal, a, d);
        // The margin lets feet of perpendiculars that lie at a vertex, or on an axis-parallel
        // edge, pass the segment box despite rounding.
        const double margin = 0.0001;
        if (f.distance(v) <= t && std::min(a.x(), b.x()) - margin <= f.x() && f.x() <= std::max(a.x(), b.x()) + margin &&
            std::min(a.y(), b.y()) - margin <= f.y() && f.y() <= std::max(a.y(), b.y()) + margin) {
            return true;
        }
    }
    return false;
}

void GX_MULTI_POINTED_FIGURE::draw(GX_SURFACE& surface) {
    if (!is_visible()) return;
    surface.set_drawing_color(line_color_);
    surface.set_line_width(line_width_);
    const std::shared_ptr<GX_RECTANGLE> clip = surface.clipping_rectangle();
    for (const auto& p : points_) {
        // Points outside the surface's clipping rectangle are skipped.
        if (clip->has_point(*p)) surface.draw_point(*p);
    }
}

bool GX_MULTI_POINTED_FIGURE::is_hit_at(const GX_VECTOR_2D& p) const {
    // Because the comparison is strict, a line width of 0 makes no point hittable; a width of 1
    // hits within 0.5 of a point.
    const double reach = line_width_ / 2.0;
    return std::any_of(points_.begin(), points_.end(),
                       [&](const std::shared_ptr<GX_VECTOR_2D>& q) { return q->distance(p) < reach; });
}

void GX_MULTI_POINTED_FIGURE::handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    if (is_hit_at(*event->proportional_position())) {
        // The event is published before it is marked as caught, so subscribers see it uncaught.
        publish_mouse_event(event);
        event->set_caught(true);
    }
}

GX_POLYGON::GX_POLYGON(int32_t n, const GX_VECTOR_2D& start, const GX_VECTOR_2D& edge) {
    GX_VECTOR_2D p = start;
    GX_VECTOR_2D e = edge;
    // Each edge is turned by 2π / n from the previous one, so after n edges the total turn is a
    // full circle; n = 4 gives quarter turns.
    const double a = GX_VECTOR_2D::two_pi / n;
    for (int32_t i = 0; i < n; ++i) {
        // Each vertex gets its own vector, so moving one does not move the others.
        extend_point(gx_new_vector_2d(p));
        p = p.plus(e);
        e.rotate(a);
    }
}

void GX_POLYGON::draw(GX_SURFACE& surface) {
    if (!is_visible()) return;
    std::vector<GX_VECTOR_2D>& vertices = vertex_scratch();
    vertices.clear();
    for (const auto& p : points_) vertices.push_back(*p);
    // The fill is drawn before the outline, so the outline lies on top.
    if (is_filled_) {
        surface.set_drawing_color(fill_color_);
        surface.draw_filled_polygon(vertices);
    }
    if (line_width_ > 0.0) {
        surface.set_drawing_color(line_color_);
        surface.set_line_width(line_width_);
        surface.draw_polyline(vertices, true);
    }
}

bool GX_POLYGON::is_hit_at(const GX_VECTOR_2D& p) const {
    const double left = x_;
    const double top = y_;
    // Testing the extent first is a cheap filter with inclusive edges; the extent already includes
    // half the line width.
    const bool in_box = left <= p.x() && p.x() <= left + width() && top <= p.y() && p.y() <= top + height();
    // An unfilled polygon is hit only on its outline.
    return in_box && ((is_filled_ && has_point_inside(p)) || has_point_on_outline(p));
}
