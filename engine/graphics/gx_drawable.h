// gx_drawable.h: GX_DRAWABLE, the abstract base of everything that is drawn
// onto a surface at an integer position: bitmaps, sprites, figures, text,
// tile patterns, containers.
//
// A drawable knows its position (top-left corner, drawing coordinates), its
// size (width and height, defined by each concrete class), whether it is
// visible, and how to draw itself onto a GX_SURFACE. Surfaces call draw()
// through GX_SURFACE::draw_object, which skips drawables outside the clipping
// rectangle. Drawables own nothing of the surfaces they are drawn on.
//
// Mouse events reach a drawable only through a container that holds it (or a
// widget showing one): handle_mouse_event tests the hit and, once
// initialize_events has made the three mouse channels, publishes the event
// on them. A drawable without channels still marks a hit event caught. A
// drawable owned through a std::shared_ptr holds itself while it passes an
// event on (gx_keep_alive, gx_lifetime.h).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/base/gx_event_channel.h"
#include "engine/base/gx_lifetime.h"

class GX_BLITTING_RECTANGLE;
class GX_MOUSE_EVENT;
class GX_MOUSEBUTTON_EVENT;
class GX_MOUSEMOTION_EVENT;
class GX_SURFACE;
class GX_RECTANGLE;
class GX_VECTOR_2D;

// A state that must not occur: a multi-way choice met a value it has no
// branch for (a mouse channel asked to publish an event of another kind). It
// is a fault of the program, not a failure of the libraries below, so it is
// thrown as it is and not reported through the error handler.
class GX_UNMATCHED_VALUE_EXCEPTION : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class GX_DRAWABLE : public std::enable_shared_from_this<GX_DRAWABLE> {
public:
    template <class E>
    using mouse_channel = GX_EVENT_CHANNEL<const std::shared_ptr<E>&>;

    virtual ~GX_DRAWABLE() = default;

    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    bool is_visible() const { return is_visible_; }
    bool is_size_fixed() const { return is_size_fixed_; }

    virtual void draw(GX_SURFACE& surface) = 0;
    // Draws the area `part` (in the drawable's own coordinates) with its
    // top-left corner at the drawable's position, clipped to the part.
    virtual void draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface);
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    virtual void set_x_y(int32_t x, int32_t y);

    void set_x(int32_t x) { set_x_y(x, y_); }
    void set_y(int32_t y) { set_x_y(x_, y); }
    void set_visibility(bool flag) { is_visible_ = flag; }

    // (x, y) to (x + width, y + height).
    std::shared_ptr<GX_RECTANGLE> bounding_box() const;
    GX_VECTOR_2D center() const;

    // --- Mouse events ---
    bool events_initialized() const { return events_initialized_; }
    // Makes the three mouse channels.
    void initialize_events();
    // The channels (they exist once initialize_events has run).
    mouse_channel<GX_MOUSEBUTTON_EVENT>& mouse_button_down_event() { return *mouse_button_down_event_; }
    mouse_channel<GX_MOUSEBUTTON_EVENT>& mouse_button_up_event() { return *mouse_button_up_event_; }
    mouse_channel<GX_MOUSEMOTION_EVENT>& mouse_motion_event() { return *mouse_motion_event_; }
    // When the event's proportional position lies in the bounding box (edges
    // included): publishes it and marks it caught.
    virtual void handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event);
    // Publishes the event on the channel of its kind (motion, button down,
    // button up); nothing without channels. Another kind of event throws
    // GX_UNMATCHED_VALUE_EXCEPTION.
    void publish_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event);

protected:
    GX_DRAWABLE() = default;
    void set_size_fixed(bool flag) { is_size_fixed_ = flag; }

    int32_t x_ = 0;
    int32_t y_ = 0;
    bool is_visible_ = false;
    bool is_size_fixed_ = false;

private:
    std::unique_ptr<mouse_channel<GX_MOUSEBUTTON_EVENT>> mouse_button_down_event_;
    std::unique_ptr<mouse_channel<GX_MOUSEBUTTON_EVENT>> mouse_button_up_event_;
    std::unique_ptr<mouse_channel<GX_MOUSEMOTION_EVENT>> mouse_motion_event_;
    bool events_initialized_ = false;
};
