// gx_collision_implementation.h: GX_COLLISION_IMPLEMENTATION, the collision
// geometry every collidable inherits: numeric predicates, segment and circle
// intersections, one overlap test and one contact computation per pair of
// shape kinds. The class has no state; all routines are static and work on
// their arguments only.
//
// A contact is a pair of a collision point and a collision direction; both
// are null for an empty contact. The direction runs along the contact (the
// touched edge, or the line through the two crossing points), not across it.
//
// The overlap tests never allocate: the shapes' collides_with is called for
// every pair of every frame. Contacts are only computed for pairs that touch.
//
// Sections: predicates; segments and circles; overlap tests; contacts;
// compositions.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/gx_pair.h"
#include "engine/base/gx_vector_2d.h"

class GX_COLLIDABLE;
class GX_CIRCLE_COLLIDABLE;
class GX_RECTANGLE_COLLIDABLE;
class GX_POLYGON_CONVEX_COLLIDABLE;
class GX_COLLIDABLE_COMPOSITION;

using GX_CONTACT = GX_PAIR<std::shared_ptr<GX_VECTOR_2D>, std::shared_ptr<GX_DIRECTION_2D>>;
using GX_CONTACT_LIST = std::vector<GX_CONTACT>;

class GX_COLLISION_IMPLEMENTATION {
public:
    // Predicates; "between" accepts the two bounds in either order.
    static bool is_between(double a, double b, double c) { return (a <= c && c <= b) || (b <= c && c <= a); }
    static bool is_strictly_between(double a, double b, double c) { return (a < c && c < b) || (b < c && c < a); }
    // a is included, b excluded, whichever is larger.
    static bool is_between_half_open(double a, double b, double c) { return (a >= c && b < c) || (a <= c && c < b); }
    static bool is_between_with_tolerance(double a, double b, double c) {
        return (c <= a + 1e-7 && c >= b - 1e-7) || (c >= a - 1e-7 && c <= b + 1e-7);
    }
    // Closed intervals: touching intervals overlap.
    static bool intervals_overlap(double a1, double b1, double a2, double b2) {
        return is_between(a1, b1, a2) || is_between(a1, b1, b2) || is_between(a2, b2, a1) || is_between(a2, b2, b1);
    }
    // The y of the line through p and q at abscissa x (p.x != q.x).
    static double line_y_at(double x, const GX_VECTOR_2D& p, const GX_VECTOR_2D& q) {
        return p.y() + (q.y() - p.y()) / (q.x() - p.x()) * (x - p.x());
    }
    static double cross_product(double a, double b, double c, double d) { return a * d - b * c; }

    // Where segment p1-p2 meets segment q1-q2; parallel segments meet nowhere
    // unless both are vertical on the same line.
    static std::optional<GX_VECTOR_2D> segment_intersection(const GX_VECTOR_2D& p1, const GX_VECTOR_2D& p2,
                                                            const GX_VECTOR_2D& q1, const GX_VECTOR_2D& q2);
    // Where the circle's outline meets segment p1-p2 (0, 1 or 2 points).
    static std::vector<GX_VECTOR_2D> circle_segment_intersections(const GX_CIRCLE_COLLIDABLE& circle,
                                                                  const GX_VECTOR_2D& p1, const GX_VECTOR_2D& p2);

    // Overlap tests.
    static bool circle_rectangle_overlap(const GX_CIRCLE_COLLIDABLE& circle, const GX_RECTANGLE_COLLIDABLE& rectangle);
    static bool rectangle_rectangle_overlap(const GX_RECTANGLE_COLLIDABLE& r1, const GX_RECTANGLE_COLLIDABLE& r2);
    // Whether no edge of p has all of q on its far side.
    static bool no_separating_edge(const GX_POLYGON_CONVEX_COLLIDABLE& p, const GX_POLYGON_CONVEX_COLLIDABLE& q);
    static bool polygon_polygon_overlap(const GX_POLYGON_CONVEX_COLLIDABLE& p, const GX_POLYGON_CONVEX_COLLIDABLE& q);
    static bool polygon_rectangle_overlap(const GX_POLYGON_CONVEX_COLLIDABLE& polygon,
                                          const GX_RECTANGLE_COLLIDABLE& rectangle);
    static bool polygon_circle_overlap(const GX_POLYGON_CONVEX_COLLIDABLE& polygon, const GX_CIRCLE_COLLIDABLE& circle);

    // Contacts of two simple shapes.
    static GX_CONTACT circle_circle_contact(const GX_CIRCLE_COLLIDABLE& c1, const GX_CIRCLE_COLLIDABLE& c2);
    static GX_CONTACT circle_rectangle_contact(const GX_CIRCLE_COLLIDABLE& circle,
                                               const GX_RECTANGLE_COLLIDABLE& rectangle);
    static GX_CONTACT rectangle_rectangle_contact(const GX_RECTANGLE_COLLIDABLE& a, const GX_RECTANGLE_COLLIDABLE& b);
    static GX_CONTACT circle_polygon_contact(const GX_POLYGON_CONVEX_COLLIDABLE& polygon,
                                             const GX_CIRCLE_COLLIDABLE& circle);
    static GX_CONTACT polygon_polygon_contact(const GX_POLYGON_CONVEX_COLLIDABLE& p,
                                              const GX_POLYGON_CONVEX_COLLIDABLE& q);
    static GX_CONTACT rectangle_polygon_contact(const GX_POLYGON_CONVEX_COLLIDABLE& polygon,
                                                const GX_RECTANGLE_COLLIDABLE& rectangle);

    // Compositions: every member is visited in order.
    static bool composition_circle_overlap(const GX_COLLIDABLE_COMPOSITION& k, const GX_CIRCLE_COLLIDABLE& s);
    static bool composition_rectangle_overlap(const GX_COLLIDABLE_COMPOSITION& k, const GX_RECTANGLE_COLLIDABLE& s);
    static bool composition_polygon_overlap(const GX_COLLIDABLE_COMPOSITION& k,
                                            const GX_POLYGON_CONVEX_COLLIDABLE& s);
    static bool composition_overlap(const GX_COLLIDABLE_COMPOSITION& k, const GX_COLLIDABLE& other);
    static GX_CONTACT_LIST composition_circle_contacts(const GX_COLLIDABLE_COMPOSITION& k,
                                                       const GX_CIRCLE_COLLIDABLE& s);
    static GX_CONTACT_LIST composition_rectangle_contacts(const GX_COLLIDABLE_COMPOSITION& k,
                                                          const GX_RECTANGLE_COLLIDABLE& s);
    static GX_CONTACT_LIST composition_polygon_contacts(const GX_COLLIDABLE_COMPOSITION& k,
                                                        const GX_POLYGON_CONVEX_COLLIDABLE& s);
    static GX_CONTACT_LIST composition_contacts(const GX_COLLIDABLE_COMPOSITION& k, const GX_COLLIDABLE& other);

    // A contact of a point and a direction made from (dx, dy), or the empty one.
    static GX_CONTACT make_contact(double x, double y, double dx, double dy);
    static GX_CONTACT empty_contact() { return GX_CONTACT(nullptr, nullptr); }
};
