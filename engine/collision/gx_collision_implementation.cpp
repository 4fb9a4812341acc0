// Sections: contacts and point gathering; segments and circles; overlap
// tests; contacts; compositions.
#include "engine/collision/gx_collision_implementation.h"

#include <array>
#include <cmath>
#include <span>

#include "engine/collision/gx_circle_collidable.h"
#include "engine/collision/gx_collidable_composition.h"
#include "engine/collision/gx_polygon_convex_collidable.h"
#include "engine/collision/gx_rectangle_collidable.h"

using IMPL = GX_COLLISION_IMPLEMENTATION;

namespace {

// The crossing points a contact computation gathers. Only the first two are
// ever used, so they are kept without a list.
struct POINTS {
    GX_VECTOR_2D first;
    GX_VECTOR_2D second;
    // count goes on rising past two, so callers can test count < 2 or count >= 2; points after the
    // second are counted but not kept.
    int count = 0;

    void add(const GX_VECTOR_2D& p) {
        // Example: three calls with A, B and C leave first = A, second = B and count = 3.
        if (count == 0) first = p;
        else if (count == 1) second = p;
        ++count;
    }
};

// A polygon's edges start with the one from its last vertex to its first.
template <class F>
void for_each_edge(std::span<const GX_VECTOR_2D> v, F&& f) {
    // An empty vertex list yields no edges, so f is never called and the callers' flags keep their
    // starting values.
    if (v.empty()) return;
    // Starting from the last vertex makes the closing edge come first: vertices A, B, C give the
    // edges (C, A), (A, B), (B, C). A single vertex gives one edge of length zero, from itself to
    // itself.
    const GX_VECTOR_2D* prev = &v.back();
    for (const GX_VECTOR_2D& cur : v) {
        // f returns false to stop the walk early; callers use this once an edge separates or two
        // points are gathered.
        if (!f(*prev, cur)) return;
        prev = &cur;
    }
}

// The side of q relative to the edge prev -> prev + (dx, dy).
inline double side(const GX_VECTOR_2D& prev, double dx, double dy, const GX_VECTOR_2D& q) {
    // The cross product of the edge direction and q - prev, sign flipped: zero on the edge's line,
    // its sign gives the side, and its size is the distance times the edge length. Example: prev
    // (0, 0), dx = 1, dy = 0, q (0, 2) gives (0 - 2) * 1 - 0 = -2.
    return (prev.y() - q.y()) * dx - (prev.x() - q.x()) * dy;
}

// Intersects the circle with the infinite line through p1 and p2, working relative to the centre,
// then keeps only the points inside the segment's bounding box; each point kept is passed to add,
// the first root before the second.
template <class F>
void circle_segment_points(const GX_CIRCLE_COLLIDABLE& circle, const GX_VECTOR_2D& p1, const GX_VECTOR_2D& p2,
                           F&& add) {
    const double cx = circle.center().x();
    const double cy = circle.center().y();
    const double r = circle.radius();
    const double ax = p1.x() - cx, ay = p1.y() - cy;
    const double bx = p2.x() - cx, by = p2.y() - cy;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double seglen = std::sqrt(dx * dx + dy * dy);
    const double d = ax * by - bx * ay;
    const double seglen2 = seglen * seglen;
    // disc is seglen² r² - d², where d is the cross product of the endpoints relative to the
    // centre. Example: unit circle at (0, 0) and segment (-2, 0)-(2, 0): dx = 4, d = 0, disc = 16,
    // s = 4, giving (1, 0) then (-1, 0).
    const double disc = seglen2 * (r * r) - d * d;
    // A segment of length zero would divide by seglen2 = 0, so it yields no points.
    if (disc > 0.0 && seglen != 0.0) {
        const double s = std::sqrt(disc);
        // sgn and the absolute value of dy pair each x root with its matching y root whatever the
        // segment's direction.
        const double sgn = dy < 0.0 ? -1.0 : 1.0;
        const double ady = std::fabs(dy);
        const double x1 = (d * dy + sgn * dx * s) / seglen2 + cx;
        const double y1 = (-d * dx + ady * s) / seglen2 + cy;
        // The point already lies on the line, so being inside both coordinate ranges means being
        // on the segment; the 1e-7 slack keeps crossings that rounding puts just past an endpoint.
        if (IMPL::is_between_with_tolerance(p1.x(), p2.x(), x1) && IMPL::is_between_with_tolerance(p1.y(), p2.y(), y1)) {
            add(GX_VECTOR_2D(x1, y1));
        }
        const double x2 = (d * dy - sgn * dx * s) / seglen2 + cx;
        const double y2 = (-d * dx - ady * s) / seglen2 + cy;
        if (IMPL::is_between_with_tolerance(p1.x(), p2.x(), x2) && IMPL::is_between_with_tolerance(p1.y(), p2.y(), y2)) {
            add(GX_VECTOR_2D(x2, y2));
        }
    } else if (disc == 0.0 && seglen != 0.0) {
        // The tangent point is taken as it is, wherever it lies on the line.
        add(GX_VECTOR_2D(cx + d * dy / seglen2, cy - d * dx / seglen2));
    }
}

// The contact of a pair of crossing points gathered edge by edge: their
// midpoint, along the line from the second to the first.
GX_CONTACT polygon_style_contact(const POINTS& points) {
    // A single crossing point gives no contact here.
    if (points.count < 2) return IMPL::empty_contact();
    const GX_VECTOR_2D mid = points.first.plus(points.second).divided_by(2.0);
    // Example: first (0, 0) and second (2, 2) give the point (1, 1) and the direction (-2, -2).
    const GX_VECTOR_2D along = points.first.minus(points.second);
    return IMPL::make_contact(mid.x(), mid.y(), along.x(), along.y());
}

// Chooses the case from whether B's left and right edges lie strictly inside A's x range, then
// from how the tops and bottoms compare; an edge exactly on one of A's edges counts as outside.
GX_CONTACT rectangle_rectangle_contact_impl(const GX_RECTANGLE_COLLIDABLE& a, const GX_RECTANGLE_COLLIDABLE& b,
                                            bool swapped) {
    const bool left_inside = IMPL::is_strictly_between(a.left(), a.right(), b.left());
    const bool right_inside = IMPL::is_strictly_between(a.left(), a.right(), b.right());
    const double bcx = b.center().x(), bcy = b.center().y();
    const double acx = a.center().x(), acy = a.center().y();
    if (left_inside && right_inside) {
        // B lies within A's width.
        if (a.top() > b.top()) {
            // Horizontal contact at B's centre x, on A's top when A's bottom also lies past B's,
            // otherwise at A's centre height.
            return IMPL::make_contact(bcx, a.bottom() > b.bottom() ? a.top() : acy, 1.0, 0.0);
        }
        // Reached only when a.top <= b.top; if the bottoms do not compare this way either, there
        // is no contact.
        if (a.bottom() < b.bottom()) return IMPL::make_contact(bcx, a.bottom(), 1.0, 0.0);
        return IMPL::empty_contact();
    }
    if (left_inside) {
        // B reaches A's right edge or beyond.
        if (a.top() > b.top() && a.bottom() > b.bottom()) {
            // Two corner points are joined as if they were polygon crossings. Example: b.left = 8,
            // a.right = 10, a.top = 5, b.bottom = 7 give the points (8, 5) and (10, 7), so the
            // contact lies at (9, 6) with the direction (-2, -2).
            POINTS corner;
            corner.add({b.left(), a.top()});
            corner.add({a.right(), b.bottom()});
            return polygon_style_contact(corner);
        }
        // Vertical contact on B's left edge at A's centre height.
        if (a.top() > b.top()) return IMPL::make_contact(b.left(), acy, 0.0, 1.0);
        if (a.bottom() < b.bottom()) {
            POINTS corner;
            corner.add({b.left(), a.bottom()});
            corner.add({a.right(), b.top()});
            return polygon_style_contact(corner);
        }
        // Neither top nor bottom condition holds: vertical contact on A's right edge at B's centre
        // height.
        return IMPL::make_contact(a.right(), bcy, 0.0, 1.0);
    }
    // Only B's right edge inside: the same with the roles exchanged. Once
    // exchanged this cannot come round again for a real rectangle; a box of
    // negative size could, so the exchanged call never exchanges again.
    if (right_inside && !swapped) return rectangle_rectangle_contact_impl(b, a, true);
    // B covers A's width, or they only touch or are apart in x.
    if (b.top() > a.top()) {
        // The first case with A and B exchanged: contact at A's centre x.
        return IMPL::make_contact(acx, b.bottom() > a.bottom() ? b.top() : bcy, 1.0, 0.0);
    }
    // Unlike the first case, equal bottoms already give the empty contact here.
    if (b.bottom() >= a.bottom()) return IMPL::empty_contact();
    return IMPL::make_contact(acx, b.bottom(), 1.0, 0.0);
}

// Stops at the first member s touches; the members after it are not asked.
template <class SHAPE>
bool members_touched_by(const GX_COLLIDABLE_COMPOSITION& k, const SHAPE& s) {
    for (const auto& m : k.collidables()) {
        if (s.collides_with(*m)) return true;
    }
    return false;
}

// Each member that s touches adds all of s's contacts with it, in member order; find_collision is
// only called after collides_with holds, and an empty composition gives an empty list.
template <class SHAPE>
GX_CONTACT_LIST contacts_of_members_touched_by(const GX_COLLIDABLE_COMPOSITION& k, const SHAPE& s) {
    GX_CONTACT_LIST result;
    for (const auto& m : k.collidables()) {
        if (s.collides_with(*m)) {
            GX_CONTACT_LIST found = s.find_collision(*m);
            result.insert(result.end(), found.begin(), found.end());
        }
    }
    return result;
}

}  // namespace

// ---- contacts and point gathering

GX_CONTACT GX_COLLISION_IMPLEMENTATION::make_contact(double x, double y, double dx, double dy) {
    // Each call makes a new point and a new direction; dx and dy go to the GX_DIRECTION_2D
    // constructor as given.
    return GX_CONTACT(std::make_shared<GX_VECTOR_2D>(x, y), std::make_shared<GX_DIRECTION_2D>(dx, dy));
}

// ---- segments and circles

std::optional<GX_VECTOR_2D> GX_COLLISION_IMPLEMENTATION::segment_intersection(const GX_VECTOR_2D& p1,
                                                                              const GX_VECTOR_2D& p2,
                                                                              const GX_VECTOR_2D& q1,
                                                                              const GX_VECTOR_2D& q2) {
    // Vertical segments are handled separately because line_y_at divides by the difference of the
    // x coordinates.
    const bool p_vertical = p2.x() - p1.x() == 0.0;
    const bool q_vertical = q2.x() - q1.x() == 0.0;
    if (p_vertical && q_vertical) {
        // Two vertical segments on the same x with overlapping y ranges are reported as meeting at
        // p1.
        if (q1.x() == p1.x() && intervals_overlap(p1.y(), p2.y(), q1.y(), q2.y())) return p1;
        return std::nullopt;
    }
    if (p_vertical) {
        const double y = line_y_at(p1.x(), q1, q2);
        // The half-open ranges let a crossing at a vertex shared by two consecutive edges count
        // for only one of them.
        if (is_between_half_open(q1.x(), q2.x(), p1.x()) && is_between_half_open(p1.y(), p2.y(), y)) {
            return GX_VECTOR_2D(p1.x(), y);
        }
        return std::nullopt;
    }
    if (q_vertical) {
        const double y = line_y_at(q1.x(), p1, p2);
        // Here q's y range excludes both of its ends, while p's x range keeps one end.
        if (is_between_half_open(p1.x(), p2.x(), q1.x()) && is_strictly_between(q1.y(), q2.y(), y)) {
            return GX_VECTOR_2D(q1.x(), y);
        }
        return std::nullopt;
    }
    const double den = (q1.y() - q2.y()) * (p1.x() - p2.x()) - (p1.y() - p2.y()) * (q1.x() - q2.x());
    // Parallel lines that are not vertical, collinear ones included, give no point.
    if (den == 0.0) return std::nullopt;
    const double cp = p1.x() * p2.y() - p2.x() * p1.y();
    const double cq = q1.x() * q2.y() - q1.y() * q2.x();
    // The usual two-line intersection from the endpoint cross products cp and cq. Example: p (0,
    // 0)-(2, 2) and q (0, 2)-(2, 0) give den = -8, cp = 0 and cq = -4, so x = 1 and y = 1. Only x
    // is checked against the two closed ranges.
    const double x = ((q1.x() - q2.x()) * cp - (p1.x() - p2.x()) * cq) / den;
    if (is_between(p1.x(), p2.x(), x) && is_between(q1.x(), q2.x(), x)) {
        return GX_VECTOR_2D(x, ((q1.y() - q2.y()) * cp - (p1.y() - p2.y()) * cq) / den);
    }
    return std::nullopt;
}

std::vector<GX_VECTOR_2D> GX_COLLISION_IMPLEMENTATION::circle_segment_intersections(
    const GX_CIRCLE_COLLIDABLE& circle, const GX_VECTOR_2D& p1, const GX_VECTOR_2D& p2) {
    std::vector<GX_VECTOR_2D> result;
    // Unlike the contact routines, which keep only two points, this collects every point the
    // helper yields.
    circle_segment_points(circle, p1, p2, [&](const GX_VECTOR_2D& p) { result.push_back(p); });
    return result;
}

// ---- overlap tests

bool GX_COLLISION_IMPLEMENTATION::circle_rectangle_overlap(const GX_CIRCLE_COLLIDABLE& circle,
                                                           const GX_RECTANGLE_COLLIDABLE& rectangle) {
    const double r = circle.radius();
    const GX_VECTOR_2D& c = circle.center();
    // First test: the rectangle grown by r on every side, with strict bounds, so a circle that
    // only touches does not overlap.
    if (!is_strictly_between(rectangle.left() - r, rectangle.right() + r, c.x()) ||
        !is_strictly_between(rectangle.top() - r, rectangle.bottom() + r, c.y())) {
        return false;
    }
    // The corner regions, in the order top left, bottom left, top right, bottom right.
    const std::array<GX_VECTOR_2D, 4> corners{rectangle.top_left(), rectangle.bottom_left(), rectangle.top_right(),
                                              rectangle.bottom_right()};
    // For each corner, the side of the centre on which the corner must lie for the centre to be in
    // that corner's diagonal region.
    const std::array<bool, 4> corner_left{true, true, false, false};
    const std::array<bool, 4> corner_above{true, false, true, false};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const GX_VECTOR_2D& k = corners[i];
        const bool x_side = corner_left[i] ? k.x() > c.x() : k.x() < c.x();
        const bool y_side = corner_above[i] ? k.y() > c.y() : k.y() < c.y();
        // In a corner region only the distance to that corner decides. Example: r = 2 with the
        // centre 1.5 past a corner along both axes passes the grown box, but lies about 2.12 from
        // the corner, so the result is false.
        if (x_side && y_side) return c.distance(k) < r;
    }
    // The centre lies in the grown box and in no corner region, so it is beside a side, within r
    // of it.
    return true;
}

bool GX_COLLISION_IMPLEMENTATION::rectangle_rectangle_overlap(const GX_RECTANGLE_COLLIDABLE& r1,
                                                              const GX_RECTANGLE_COLLIDABLE& r2) {
    // Closed intervals, so rectangles that share only an edge overlap.
    return intervals_overlap(r1.left(), r1.right(), r2.left(), r2.right()) &&
           intervals_overlap(r1.top(), r1.bottom(), r2.top(), r2.bottom());
}

namespace {

// Returns false as soon as one edge of p has all of q strictly beyond it; on empty input no edge
// is found, so it returns true.
bool no_separating_edge_of(std::span<const GX_VECTOR_2D> p, std::span<const GX_VECTOR_2D> q) {
    bool separated = false;
    for_each_edge(p, [&](const GX_VECTOR_2D& prev, const GX_VECTOR_2D& cur) {
        const double dx = cur.x() - prev.x();
        const double dy = cur.y() - prev.y();
        double smallest = 0.0, largest = 0.0;
        bool seen_non_negative = false, seen_non_positive = false;
        bool first = true;
        for (const GX_VECTOR_2D& v : q) {
            const double s = side(prev, dx, dy, v);
            if (first || s < smallest) smallest = s;
            if (first || s > largest) largest = s;
            first = false;
            if (s >= 0.0) seen_non_negative = true;
            if (s <= 0.0) seen_non_positive = true;
            // A vertex of q on the edge's line counts for both sides, so q touching the edge
            // already stops this edge from separating.
            if (seen_non_negative && seen_non_positive) return true;  // Q straddles this edge
        }
        // An empty Q has no side values at all: nothing of it can touch P.
        if (!first) {
            for (const GX_VECTOR_2D& v : p) {
                // [0, side of v] runs from the edge's line to a vertex of p, which lies on p's
                // side of it; if any of these ranges meets q's range, this edge does not separate.
                if (IMPL::intervals_overlap(0.0, side(prev, dx, dy, v), smallest, largest)) return true;
            }
        }
        // No vertex of p reached q's range: this edge separates, and the walk stops.
        separated = true;
        return false;
    });
    return !separated;
}

bool polygon_overlap(std::span<const GX_VECTOR_2D> p, std::span<const GX_VECTOR_2D> q) {
    // The shapes overlap only when neither polygon has a separating edge.
    return no_separating_edge_of(p, q) && no_separating_edge_of(q, p);
}

// A fixed array of the four corners, so it can be viewed as a span without a heap allocation.
std::array<GX_VECTOR_2D, 4> corners_of(const GX_RECTANGLE_COLLIDABLE& r) { return r.vertices(); }

}  // namespace

bool GX_COLLISION_IMPLEMENTATION::no_separating_edge(const GX_POLYGON_CONVEX_COLLIDABLE& p,
                                                     const GX_POLYGON_CONVEX_COLLIDABLE& q) {
    return no_separating_edge_of(p.vertex_list_absolute(), q.vertex_list_absolute());
}

bool GX_COLLISION_IMPLEMENTATION::polygon_polygon_overlap(const GX_POLYGON_CONVEX_COLLIDABLE& p,
                                                          const GX_POLYGON_CONVEX_COLLIDABLE& q) {
    return polygon_overlap(p.vertex_list_absolute(), q.vertex_list_absolute());
}

bool GX_COLLISION_IMPLEMENTATION::polygon_rectangle_overlap(const GX_POLYGON_CONVEX_COLLIDABLE& polygon,
                                                            const GX_RECTANGLE_COLLIDABLE& rectangle) {
    // The rectangle as a polygon of its corners, without building one.
    const auto corners = corners_of(rectangle);
    // The span views the local array, which outlives the call.
    return polygon_overlap(polygon.vertex_list_absolute(), corners);
}

bool GX_COLLISION_IMPLEMENTATION::polygon_circle_overlap(const GX_POLYGON_CONVEX_COLLIDABLE& polygon,
                                                         const GX_CIRCLE_COLLIDABLE& circle) {
    const std::vector<GX_VECTOR_2D>& v = polygon.vertex_list_absolute();
    const GX_VECTOR_2D& c = circle.center();
    const double r = circle.radius();
    bool separated = false;
    // The polygon's own edges as axes. An edge of length zero has no
    // direction and never separates.
    for_each_edge(v, [&](const GX_VECTOR_2D& prev, const GX_VECTOR_2D& cur) {
        const double dx = cur.x() - prev.x();
        const double dy = cur.y() - prev.y();
        // Dividing the side values by the edge length turns them into signed distances from the
        // edge's line, the same unit as r.
        const double len = prev.distance(cur);
        if (len == 0.0) return true;
        // Starting at zero is enough here because prev is itself a vertex and lies at distance
        // zero.
        double smallest = 0.0, largest = 0.0;
        for (const GX_VECTOR_2D& q : v) {
            const double t = side(prev, dx, dy, q) / len;
            if (t > largest) largest = t;
            else if (t < smallest) smallest = t;
        }
        const double tc = side(prev, dx, dy, c) / len;
        // Example: edge (0, 0) to (1, 0), polygon range [0, 1], centre (0.5, 3) with r = 1 gives
        // tc = -3; [-4, -2] misses [0, 1], so the edge separates.
        if (!intervals_overlap(smallest, largest, tc - r, tc + r)) {
            separated = true;
            return false;
        }
        return true;
    });
    if (separated) return false;
    // The axes from the circle's centre towards each vertex. A vertex right
    // at the centre gives no axis; the shapes overlap there anyway.
    for (const GX_VECTOR_2D& vertex : v) {
        const double dx = -(vertex.y() - c.y());
        // (dx, dy) is the vector from the centre to the vertex turned a quarter turn, so the side
        // values below measure each vertex along the centre-to-vertex axis, with the centre at
        // zero.
        const double dy = vertex.x() - c.x();
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len == 0.0) continue;
        double smallest = 0.0, largest = 0.0;
        // The centre is not a vertex, so the range starts from the first vertex rather than from
        // zero.
        bool first = true;
        for (const GX_VECTOR_2D& q : v) {
            const double t = ((c.y() - q.y()) * dx - (c.x() - q.x()) * dy) / len;
            if (first) {
                smallest = largest = t;
                first = false;
            } else if (t < smallest) {
                smallest = t;
            } else if (t > largest) {
                largest = t;
            }
        }
        // On this axis the circle covers [-r, r].
        if (!intervals_overlap(smallest, largest, -r, r)) return false;
    }
    return true;
}

// ---- contacts

GX_CONTACT GX_COLLISION_IMPLEMENTATION::circle_circle_contact(const GX_CIRCLE_COLLIDABLE& c1,
                                                              const GX_CIRCLE_COLLIDABLE& c2) {
    const double d = c1.center().distance(c2.center());
    // Circles with the same centre give no contact.
    if (d == 0.0) return empty_contact();
    const double r1 = c1.radius(), r2 = c2.radius();
    // k is the distance from c2's centre, along the line of centres, to the line through the two
    // crossing points.
    const double k = (d * d - r1 * r1 + r2 * r2) / (d + d);
    const GX_VECTOR_2D v = c2.center().minus(c1.center());
    const GX_VECTOR_2D p = c2.center().minus(v.times(k).divided_by(d));
    // Example: centres (0, 0) and (3, 0), both with r = 2: k = 1.5 and p = (1.5, 0), which is
    // within 2 of c1, so the direction (0, 3) runs along the crossing line. With both radii 1, p
    // is the same but 1.5 >= 1, so the contact is empty.
    if (p.distance(c1.center()) < r1) return make_contact(p.x(), p.y(), -v.y(), v.x());
    return empty_contact();
}

GX_CONTACT GX_COLLISION_IMPLEMENTATION::circle_rectangle_contact(const GX_CIRCLE_COLLIDABLE& circle,
                                                                 const GX_RECTANGLE_COLLIDABLE& rectangle) {
    const GX_VECTOR_2D tl = rectangle.top_left(), tr = rectangle.top_right();
    const GX_VECTOR_2D br = rectangle.bottom_right(), bl = rectangle.bottom_left();
    // Top, bottom, right, left; the first two edges run horizontally.
    const std::array<std::array<const GX_VECTOR_2D*, 2>, 4> edges{{{&tl, &tr}, {&br, &bl}, {&tr, &br}, {&bl, &tl}}};
    POINTS points;
    std::size_t first_edge = 0;
    // The count is checked between edges, so an edge crossed twice gives both its points, and
    // later edges are not tried once two are gathered.
    for (std::size_t e = 0; e < edges.size() && points.count < 2; ++e) {
        circle_segment_points(circle, *edges[e][0], *edges[e][1], [&](const GX_VECTOR_2D& p) {
            // The edge of the first point decides the direction when it stays the only one.
            if (points.count == 0) first_edge = e;
            points.add(p);
        });
    }
    if (points.count >= 2) {
        const GX_VECTOR_2D mid = points.first.plus(points.second).divided_by(2.0);
        // The direction runs from the first point to the second, the opposite way to
        // polygon_style_contact.
        const GX_VECTOR_2D along = points.second.minus(points.first);
        return make_contact(mid.x(), mid.y(), along.x(), along.y());
    }
    if (points.count == 1) {
        // A single point gets the direction of the edge it lies on: horizontal for the top and
        // bottom edges, vertical for the sides.
        return first_edge < 2 ? make_contact(points.first.x(), points.first.y(), 1.0, 0.0)
                              : make_contact(points.first.x(), points.first.y(), 0.0, 1.0);
    }
    return empty_contact();
}

GX_CONTACT GX_COLLISION_IMPLEMENTATION::rectangle_rectangle_contact(const GX_RECTANGLE_COLLIDABLE& a,
                                                                    const GX_RECTANGLE_COLLIDABLE& b) {
    // Starts unexchanged, so at most one exchange happens.
    return rectangle_rectangle_contact_impl(a, b, false);
}

GX_CONTACT GX_COLLISION_IMPLEMENTATION::circle_polygon_contact(const GX_POLYGON_CONVEX_COLLIDABLE& polygon,
                                                               const GX_CIRCLE_COLLIDABLE& circle) {
    POINTS points;
    for_each_edge(polygon.vertex_list_absolute(), [&](const GX_VECTOR_2D& prev, const GX_VECTOR_2D& cur) {
        circle_segment_points(circle, prev, cur, [&](const GX_VECTOR_2D& p) { points.add(p); });
        // The walk stops after the edge on which the count reaches two.
        return points.count < 2;
    });
    return polygon_style_contact(points);
}

GX_CONTACT GX_COLLISION_IMPLEMENTATION::polygon_polygon_contact(const GX_POLYGON_CONVEX_COLLIDABLE& p,
                                                                const GX_POLYGON_CONVEX_COLLIDABLE& q) {
    POINTS points;
    for_each_edge(p.vertex_list_absolute(), [&](const GX_VECTOR_2D& p1, const GX_VECTOR_2D& p2) {
        for_each_edge(q.vertex_list_absolute(), [&](const GX_VECTOR_2D& q1, const GX_VECTOR_2D& q2) {
            // Every edge of q is tried for each edge of p, so more than two points may be counted,
            // but only the first two are kept.
            if (const auto hit = segment_intersection(p1, p2, q1, q2)) points.add(*hit);
            return true;
        });
        return points.count < 2;
    });
    return polygon_style_contact(points);
}

GX_CONTACT GX_COLLISION_IMPLEMENTATION::rectangle_polygon_contact(const GX_POLYGON_CONVEX_COLLIDABLE& polygon,
                                                                  const GX_RECTANGLE_COLLIDABLE& rectangle) {
    const GX_VECTOR_2D tl = rectangle.top_left(), tr = rectangle.top_right();
    const GX_VECTOR_2D br = rectangle.bottom_right(), bl = rectangle.bottom_left();
    // Top, right, bottom, left.
    const std::array<std::array<const GX_VECTOR_2D*, 2>, 4> edges{{{&tl, &tr}, {&tr, &br}, {&br, &bl}, {&bl, &tl}}};
    POINTS points;
    for_each_edge(polygon.vertex_list_absolute(), [&](const GX_VECTOR_2D& p1, const GX_VECTOR_2D& p2) {
        for (const auto& e : edges) {
            // The polygon's edges are the outer loop, so the two points kept follow the polygon's
            // edge order and then top, right, bottom, left.
            if (const auto hit = segment_intersection(p1, p2, *e[0], *e[1])) points.add(*hit);
        }
        return points.count < 2;
    });
    return polygon_style_contact(points);
}

// ---- compositions

bool GX_COLLISION_IMPLEMENTATION::composition_circle_overlap(const GX_COLLIDABLE_COMPOSITION& k,
                                                             const GX_CIRCLE_COLLIDABLE& s) {
    // The simple shape s is asked about each member.
    return members_touched_by(k, s);
}

bool GX_COLLISION_IMPLEMENTATION::composition_rectangle_overlap(const GX_COLLIDABLE_COMPOSITION& k,
                                                                const GX_RECTANGLE_COLLIDABLE& s) {
    return members_touched_by(k, s);
}

bool GX_COLLISION_IMPLEMENTATION::composition_polygon_overlap(const GX_COLLIDABLE_COMPOSITION& k,
                                                              const GX_POLYGON_CONVEX_COLLIDABLE& s) {
    return members_touched_by(k, s);
}

bool GX_COLLISION_IMPLEMENTATION::composition_overlap(const GX_COLLIDABLE_COMPOSITION& k, const GX_COLLIDABLE& other) {
    for (const auto& m : k.collidables()) {
        // Here the member asks about other, the reverse of the routines above, so other may be any
        // collidable.
        if (m->collides_with(other)) return true;
    }
    return false;
}

GX_CONTACT_LIST GX_COLLISION_IMPLEMENTATION::composition_circle_contacts(const GX_COLLIDABLE_COMPOSITION& k,
                                                                         const GX_CIRCLE_COLLIDABLE& s) {
    return contacts_of_members_touched_by(k, s);
}

GX_CONTACT_LIST GX_COLLISION_IMPLEMENTATION::composition_rectangle_contacts(const GX_COLLIDABLE_COMPOSITION& k,
                                                                            const GX_RECTANGLE_COLLIDABLE& s) {
    return contacts_of_members_touched_by(k, s);
}

GX_CONTACT_LIST GX_COLLISION_IMPLEMENTATION::composition_polygon_contacts(const GX_COLLIDABLE_COMPOSITION& k,
                                                                          const GX_POLYGON_CONVEX_COLLIDABLE& s) {
    return contacts_of_members_touched_by(k, s);
}

GX_CONTACT_LIST GX_COLLISION_IMPLEMENTATION::composition_contacts(const GX_COLLIDABLE_COMPOSITION& k,
                                                                  const GX_COLLIDABLE& other) {
    GX_CONTACT_LIST result;
    for (const auto& m : k.collidables()) {
        if (m->collides_with(other)) {
            // The contacts come from the member's own find_collision against other.
            GX_CONTACT_LIST found = m->find_collision(other);
            result.insert(result.end(), found.begin(), found.end());
        }
    }
    return result;
}
