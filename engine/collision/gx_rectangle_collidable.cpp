/*
 * Implements the axis-aligned rectangle collidable as a shared centre plus half width and half
 * height, from which edges and corners are computed on demand. Each creation path sets the centre
 * and half sizes, then the radius and make_collidable; the default one only calls make_collidable,
 * leaving zero sizes until a make_ procedure runs. Overlap tests reject pairs whose circumcircles
 * do not meet before dispatching on the other shape's kind, while contact search dispatches
 * directly. Drawing maps the box to screen space through clipping and zoom.
 */
#include "engine/collision/gx_rectangle_collidable.h"

#include <cmath>

#include "engine/collision/gx_circle_collidable.h"
#include "engine/collision/gx_collidable_composition.h"
#include "engine/collision/gx_polygon_convex_collidable.h"
#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_circle.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_surface.h"

GX_RECTANGLE_COLLIDABLE::GX_RECTANGLE_COLLIDABLE() : GX_COLLIDABLE(GX_SHAPE_KIND::rectangle) {
    make_collidable();
}

GX_RECTANGLE_COLLIDABLE::GX_RECTANGLE_COLLIDABLE(std::shared_ptr<GX_VECTOR_2D> c, double width, double height)
    : GX_COLLIDABLE(GX_SHAPE_KIND::rectangle) {
    // The pointer itself is kept, so the caller and this rectangle share one centre.
    make(std::move(c), width, height);
}

GX_RECTANGLE_COLLIDABLE::GX_RECTANGLE_COLLIDABLE(const GX_RECTANGLE& r) : GX_COLLIDABLE(GX_SHAPE_KIND::rectangle) {
    make_from_rectangle(r);
}

GX_RECTANGLE_COLLIDABLE::GX_RECTANGLE_COLLIDABLE(const GX_VECTOR_2D& a, const GX_VECTOR_2D& b)
    : GX_COLLIDABLE(GX_SHAPE_KIND::rectangle) {
    make_from_points(a, b);
}

void GX_RECTANGLE_COLLIDABLE::make(std::shared_ptr<GX_VECTOR_2D> c, double width, double height) {
    if (!c) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {"GX_RECTANGLE_COLLIDABLE.make: no centre vector"});
    }
    center_ = std::move(c);
    // Width 10 gives half width 5.
    half_width_ = width * 0.5;
    half_height_ = height * 0.5;
    update_radius();
    make_collidable();
}

void GX_RECTANGLE_COLLIDABLE::make_from_rectangle(const GX_RECTANGLE& r) {
    center_ = std::make_shared<GX_VECTOR_2D>(r.center());
    // The figure's integer sizes become halves here: width 7 gives 3.5.
    half_width_ = static_cast<double>(r.width()) * 0.5;
    half_height_ = static_cast<double>(r.height()) * 0.5;
    make_collidable();
    update_radius();
}

void GX_RECTANGLE_COLLIDABLE::make_from_points(const GX_VECTOR_2D& a, const GX_VECTOR_2D& b) {
    // The midpoint of the two points: a (0, 0) and b (4, 2) give centre (2, 1) and half sizes 2
    // and 1; fabs makes the order and corner choice of a and b irrelevant.
    center_ = std::make_shared<GX_VECTOR_2D>(a.plus(b).divided_by(2.0));
    half_width_ = std::fabs(a.x() - b.x()) * 0.5;
    half_height_ = std::fabs(a.y() - b.y()) * 0.5;
    update_radius();
    make_collidable();
}

void GX_RECTANGLE_COLLIDABLE::update_radius() {
    // Half the diagonal, the distance from the centre to any corner: half sizes 3 and 4 give
    // radius 5.
    radius_ = std::sqrt(half_width_ * half_width_ + half_height_ * half_height_);
}

bool GX_RECTANGLE_COLLIDABLE::collides_with(const GX_COLLIDABLE& other) const {
    if (!circumcircles_meet(other)) return false;
    switch (other.shape_kind()) {
        case GX_SHAPE_KIND::circle:
            // The pairwise functions take their shapes in a fixed order, so this rectangle goes
            // second here.
            return circle_rectangle_overlap(static_cast<const GX_CIRCLE_COLLIDABLE&>(other), *this);
        case GX_SHAPE_KIND::rectangle:
            return rectangle_rectangle_overlap(*this, static_cast<const GX_RECTANGLE_COLLIDABLE&>(other));
        case GX_SHAPE_KIND::composition:
            return composition_rectangle_overlap(static_cast<const GX_COLLIDABLE_COMPOSITION&>(other), *this);
        case GX_SHAPE_KIND::polygon:
            return polygon_rectangle_overlap(static_cast<const GX_POLYGON_CONVEX_COLLIDABLE&>(other), *this);
    }
    return false;
}

GX_CONTACT_LIST GX_RECTANGLE_COLLIDABLE::find_collision(const GX_COLLIDABLE& other) const {
    GX_CONTACT_LIST result;
    switch (other.shape_kind()) {
        case GX_SHAPE_KIND::circle:
            result.push_back(circle_rectangle_contact(static_cast<const GX_CIRCLE_COLLIDABLE&>(other), *this));
            break;
        case GX_SHAPE_KIND::rectangle:
            // The other rectangle is passed first.
            result.push_back(rectangle_rectangle_contact(static_cast<const GX_RECTANGLE_COLLIDABLE&>(other), *this));
            break;
        case GX_SHAPE_KIND::polygon:
            result.push_back(
                rectangle_polygon_contact(static_cast<const GX_POLYGON_CONVEX_COLLIDABLE&>(other), *this));
            break;
        case GX_SHAPE_KIND::composition:
            // A composition replaces the list with its own contacts instead of adding one.
            result = composition_rectangle_contacts(static_cast<const GX_COLLIDABLE_COMPOSITION&>(other), *this);
            break;
    }
    return result;
}

// Checks the four corners; the result is never below 0.
double GX_RECTANGLE_COLLIDABLE::max_distance_from(const GX_VECTOR_2D& point) const {
    double result = 0.0;
    for (const GX_VECTOR_2D& corner : vertices()) {
        const double d = point.distance(corner);
        if (d > result) result = d;
    }
    return result;
}

std::unique_ptr<GX_COLLIDABLE> GX_RECTANGLE_COLLIDABLE::duplicate() const {
    // Rebuilt from two corners, so the copy owns a new centre and does not share this one.
    return std::make_unique<GX_RECTANGLE_COLLIDABLE>(top_left(), bottom_right());
}

std::unique_ptr<GX_POLYGON_CONVEX_COLLIDABLE> GX_RECTANGLE_COLLIDABLE::to_polygon() const {
    // Corners in clockwise screen order, so the polygon's offsets are the four sign combinations
    // of the half sizes.
    const auto corners = vertices();
    return std::make_unique<GX_POLYGON_CONVEX_COLLIDABLE>(*center_,
                                                          std::vector<GX_VECTOR_2D>(corners.begin(), corners.end()));
}

void GX_RECTANGLE_COLLIDABLE::draw(GX_SURFACE& surface) {
    // Without a colour nothing is drawn at all, not even the circumcircle.
    if (!color()) return;
    const double zoom = zoom_factor();
    // Screen centre is (centre - clipping) * zoom: centre (100, 50), clipping (20, 10) and zoom 2
    // give (160, 80); half sizes (5, 3) then give a box from (150, 74) to (170, 86).
    const GX_VECTOR_2D c = center_->minus(clipping()).times(zoom);
    const GX_VECTOR_2D h = GX_VECTOR_2D(half_width_, half_height_).times(zoom);
    GX_RECTANGLE box(gx_new_vector_2d(c.minus(h)), gx_new_vector_2d(c.plus(h)));
    if (filled()) {
        box.set_fill_color(color());
    } else {
        // Outline only: a new rectangle figure would also fill itself white.
        box.set_filled(false);
        box.set_line_color(color());
        box.set_line_width(1.0);
    }
    box.draw(surface);
    // Without a colour there is nothing to draw the circumcircle with.
    if (draw_circumcircle() && draw_circumcircle_color()) {
        // The radius is scaled by the same zoom so the circle stays around the drawn box.
        GX_CIRCLE circle(gx_new_vector_2d(c), radius_ * zoom);
        circle.set_filled(false);
        circle.set_line_width(1.0);
        circle.set_line_color(draw_circumcircle_color());
        circle.draw(surface);
    }
}
