// gx_collidable.h: GX_COLLIDABLE, the abstract base of every shape the
// collision detector can test: circle, axis-aligned rectangle, convex polygon
// and composition (see their own headers).
//
// A collidable keeps its current centre and the centre before its last move
// (last_center), so that a collision can be placed in time within the frame.
// It inherits the pairwise geometry of GX_COLLISION_IMPLEMENTATION and adds
// the timing routines that work on its last move.
//
// Ownership: the centre is held through a shared handle because a rectangle
// made from a centre vector keeps the caller's very vector (moving that
// vector moves the shape); set_center replaces it with a fresh copy.
// last_center is always a distinct object of its own. The colours are shared
// (a user may keep and change them). `holder` is a free, non-owning pointer
// for the user; the engine never reads it, and null (its value at creation)
// means none.
//
// A null handed to a setter that takes a colour is an error (9003): a shape
// always has a colour, and a circumcircle colour once one is given (none at
// creation: draw then leaves the circumcircle out).
//
// Collidables have identity (they sit in detector sets and in records), so
// they are not copyable; `duplicate` makes an independent copy.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/collision/gx_collision_implementation.h"
#include "engine/base/gx_logger.h"
#include "engine/base/gx_pair.h"
#include "engine/base/gx_color.h"
#include "engine/base/gx_vector_2d.h"

// The kind a shape conforms to; fixed by the shape class, so a game object
// derived from the rectangle is a rectangle.
enum class GX_SHAPE_KIND : uint8_t { circle, rectangle, polygon, composition };

class GX_COLLIDABLE : public GX_COLLISION_IMPLEMENTATION {
public:
    GX_COLLIDABLE(const GX_COLLIDABLE&) = delete;
    GX_COLLIDABLE& operator=(const GX_COLLIDABLE&) = delete;
    virtual ~GX_COLLIDABLE() = default;

    GX_SHAPE_KIND shape_kind() const { return shape_kind_; }

    // Whether the two shapes overlap now. The base version is the inclusive
    // circumcircle test that every shape makes first.
    virtual bool collides_with(const GX_COLLIDABLE& other) const { return circumcircles_meet(other); }
    // The circumcircle test: (radius + other's radius)^2 >= squared distance.
    bool circumcircles_meet(const GX_COLLIDABLE& other) const {
        const double reach = radius_ + other.radius_;
        const double dx = other.center_->x() - center_->x();
        const double dy = other.center_->y() - center_->y();
        return reach * reach >= dx * dx + dy * dy;
    }
    // The contacts with the other shape: one (possibly empty) contact for two
    // simple shapes, the members' contacts for a composition.
    virtual GX_CONTACT_LIST find_collision(const GX_COLLIDABLE& other) const = 0;
    // The largest distance from the point to the shape.
    virtual double max_distance_from(const GX_VECTOR_2D& point) const = 0;
    // Both record the old centre in last_center first.
    virtual void set_center(const GX_VECTOR_2D& v);
    virtual void move_by(double dx, double dy);
    // A new, independent shape of the same kind, size and position.
    virtual std::unique_ptr<GX_COLLIDABLE> duplicate() const = 0;

    // Timing within the last move: time 0 is last_center, time 1 is center.
    bool collides_at_time(const GX_COLLIDABLE& other, double t) const;
    double bisect_collision_time(const GX_COLLIDABLE& other, int32_t depth, double t_low, double t_high) const;
    GX_PAIR<bool, double> collision_and_time(const GX_COLLIDABLE& other, int32_t depth) const;
    double movement_collision_time(const GX_COLLIDABLE& other, int32_t levels, int32_t depth) const;
    // Where the shape's centre was at time t of its last move.
    GX_VECTOR_2D position_at_time(double t) const;

    // A logger of the collidable's own; nothing in the engine writes to it.
    GX_LOGGER& logger() { return logger_; }
    const GX_LOGGER& logger() const { return logger_; }

    const GX_VECTOR_2D& center() const { return *center_; }
    const GX_VECTOR_2D& last_center() const { return last_center_; }
    double radius() const { return radius_; }
    double angle() const { return angle_; }

    void* holder() const { return holder_; }
    void set_holder(void* object) { holder_ = object; }

    bool ignore() const { return ignore_; }
    void set_ignore(bool flag) { ignore_ = flag; }
    bool rotatable() const { return rotatable_; }

    // Display settings (used when a rectangle collidable draws itself).
    const std::shared_ptr<GX_COLOR>& color() const { return color_; }
    void set_color(std::shared_ptr<GX_COLOR> c);
    const std::shared_ptr<GX_COLOR>& draw_circumcircle_color() const { return draw_circumcircle_color_; }
    void set_draw_circumcircle_color(std::shared_ptr<GX_COLOR> c);
    const GX_VECTOR_2D& clipping() const { return clipping_; }
    void set_clipping(const GX_VECTOR_2D& v) { clipping_ = v; }
    double zoom_factor() const { return zoom_factor_; }
    void set_zoom_factor(double factor) { zoom_factor_ = factor; }
    bool filled() const { return filled_; }
    void set_filled(bool flag) { filled_ = flag; }
    bool draw_circumcircle() const { return draw_circumcircle_; }
    void set_draw_circumcircle(bool flag) { draw_circumcircle_ = flag; }

protected:
    explicit GX_COLLIDABLE(GX_SHAPE_KIND kind) : shape_kind_(kind) {}

    // The common end of every creation: a new logger, last_center from
    // center, clipping (0, 0), zoom 1, white.
    void make_collidable();

    std::shared_ptr<GX_VECTOR_2D> center_ = std::make_shared<GX_VECTOR_2D>();
    GX_VECTOR_2D last_center_;
    double radius_ = 0.0;
    bool rotatable_ = false;

private:
    const GX_SHAPE_KIND shape_kind_;
    GX_LOGGER logger_;
    void* holder_ = nullptr;
    std::shared_ptr<GX_COLOR> color_;
    GX_VECTOR_2D clipping_;
    std::shared_ptr<GX_COLOR> draw_circumcircle_color_;
    bool ignore_ = false;
    bool filled_ = false;
    bool draw_circumcircle_ = false;
    double angle_ = 0.0;
    double zoom_factor_ = 1.0;
};
