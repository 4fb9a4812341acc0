// gx_rectangle_collidable.h: GX_RECTANGLE_COLLIDABLE, an axis-aligned
// rectangle collidable: a centre and two half sizes. Every game object is one.
//
// The plain creation keeps the caller's centre vector itself (changing that
// vector moves the rectangle, until set_center gives it a copy of its own);
// the other creations make their own centre. Classes that must build their
// drawable part first (game objects) start from the protected default
// constructor and call one of the make_ procedures afterwards.
//
// A duplicate is always a plain rectangle: geometry only.
#pragma once

#include <array>

#include "engine/collision/gx_collidable.h"

class GX_RECTANGLE;
class GX_SURFACE;

class GX_RECTANGLE_COLLIDABLE : public GX_COLLIDABLE {
public:
    // make: c becomes the centre itself; a null c is an error.
    GX_RECTANGLE_COLLIDABLE(std::shared_ptr<GX_VECTOR_2D> c, double width, double height);
    explicit GX_RECTANGLE_COLLIDABLE(const GX_RECTANGLE& r);                                   // make_from_rectangle
    GX_RECTANGLE_COLLIDABLE(const GX_VECTOR_2D& a, const GX_VECTOR_2D& b);                     // make_from_points

    bool collides_with(const GX_COLLIDABLE& other) const override;
    GX_CONTACT_LIST find_collision(const GX_COLLIDABLE& other) const override;
    // The farthest corner.
    double max_distance_from(const GX_VECTOR_2D& point) const override;
    // A plain rectangle from top_left and bottom_right.
    std::unique_ptr<GX_COLLIDABLE> duplicate() const override;

    double half_width() const { return half_width_; }
    double half_height() const { return half_height_; }

    double left() const { return center_->x() - half_width_; }
    double right() const { return center_->x() + half_width_; }
    double top() const { return center_->y() - half_height_; }
    double bottom() const { return center_->y() + half_height_; }
    GX_VECTOR_2D top_left() const { return {left(), top()}; }
    GX_VECTOR_2D top_right() const { return {right(), top()}; }
    GX_VECTOR_2D bottom_right() const { return {right(), bottom()}; }
    GX_VECTOR_2D bottom_left() const { return {left(), bottom()}; }
    // Clockwise on screen: top_left, top_right, bottom_right, bottom_left.
    std::array<GX_VECTOR_2D, 4> vertices() const { return {top_left(), top_right(), bottom_right(), bottom_left()}; }
    std::unique_ptr<GX_POLYGON_CONVEX_COLLIDABLE> to_polygon() const;

    void update_radius();

    // Draws the box (filled with color, or outlined in it with width 1) and,
    // when draw_circumcircle is set and it has a colour, the circumcircle,
    // both shifted by clipping and scaled by zoom_factor. A game object that
    // is also a drawable draws its picture here instead.
    virtual void draw(GX_SURFACE& surface);

protected:
    GX_RECTANGLE_COLLIDABLE();  // a zero box at the origin, to be made later

    void make(std::shared_ptr<GX_VECTOR_2D> c, double width, double height);
    // Half sizes from the figure's integer drawable width and height.
    void make_from_rectangle(const GX_RECTANGLE& r);
    void make_from_points(const GX_VECTOR_2D& a, const GX_VECTOR_2D& b);

private:
    double half_width_ = 0.0;
    double half_height_ = 0.0;
};
