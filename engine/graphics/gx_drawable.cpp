// gx_drawable.cpp: the base versions of the drawable operations.
#include "engine/graphics/gx_drawable.h"

#include <string>

#include "engine/base/gx_vector_2d.h"
#include "engine/graphics/gx_blitting_rectangle.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_surface.h"
#include "engine/platform/gx_event.h"

// The base only stores the corner; subclasses such as the circle override this to move their
// geometry as well.
void GX_DRAWABLE::set_x_y(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
}

std::shared_ptr<GX_RECTANGLE> GX_DRAWABLE::bounding_box() const {
    const double left = x_;
    const double top = y_;
    // Width and height come from the concrete class, so the box follows its current size.
    return gx_new_rectangle(left, top, left + width(), top + height());
}

GX_VECTOR_2D GX_DRAWABLE::center() const {
    const double left = x_;
    const double top = y_;
    // This is the midpoint of the box: x 10 and width 5 give 12.5.
    return GX_VECTOR_2D((left + (left + width())) / 2, (top + (top + height())) / 2);
}

void GX_DRAWABLE::draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface) {
    if (!is_visible_) {
        return;
    }
    const std::shared_ptr<GX_RECTANGLE> saved = surface.clipping_rectangle();
    const double left = x_;
    const double top = y_;
    // The clip becomes the part's size at the drawable's position, cut down to the surface's
    // current clip, which is saved and restored at the end.
    surface.set_clipping(*GX_RECTANGLE(left, top, left + part.width(), top + part.height()).intersection(*saved));
    // Shifting by minus the part's origin puts the part's top-left at the drawable's position:
    // with part x = 4, the drawable's column 4 lands on x_.
    surface.translate_by(GX_VECTOR_2D(-static_cast<double>(part.x()), -static_cast<double>(part.y())));
    draw(surface);
    // The translation is undone before the clip is restored, the reverse of the order in which
    // they were applied.
    surface.translate_by(GX_VECTOR_2D(part.x(), part.y()));
    surface.set_clipping(*saved);
}

void GX_DRAWABLE::initialize_events() {
    mouse_button_down_event_ = std::make_unique<mouse_channel<GX_MOUSEBUTTON_EVENT>>();
    mouse_button_up_event_ = std::make_unique<mouse_channel<GX_MOUSEBUTTON_EVENT>>();
    mouse_motion_event_ = std::make_unique<mouse_channel<GX_MOUSEMOTION_EVENT>>();
    events_initialized_ = true;
}

void GX_DRAWABLE::handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    if (bounding_box()->has_point(*event->proportional_position())) {
        publish_mouse_event(event);
        event->set_caught(true);
    }
}

void GX_DRAWABLE::publish_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    if (!events_initialized_) {
        return;
    }
    const int32_t type = event->type();
    // The SDL type picks the channel, and the cast checks that the object really is of that class.
    if (type == SDL_MOUSEMOTION) {
        if (auto motion = std::dynamic_pointer_cast<GX_MOUSEMOTION_EVENT>(event)) {
            mouse_motion_event_->publish(motion);
            return;
        }
    } else if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
        if (auto button = std::dynamic_pointer_cast<GX_MOUSEBUTTON_EVENT>(event)) {
            (type == SDL_MOUSEBUTTONDOWN ? mouse_button_down_event_ : mouse_button_up_event_)->publish(button);
            return;
        }
    }
    // This is reached both for other types and when the type and the class disagree.
    throw GX_UNMATCHED_VALUE_EXCEPTION("mouse event of unexpected type " + std::to_string(type));
}
