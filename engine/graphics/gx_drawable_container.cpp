// gx_drawable_container.cpp: the container's list, extent and drawing.
#include "engine/graphics/gx_drawable_container.h"

#include <algorithm>
#include <string>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_surface.h"
#include "engine/platform/gx_event.h"

GX_DRAWABLE_CONTAINER::GX_DRAWABLE_CONTAINER() {
    initialize_events();
    set_visibility(true);
}

bool GX_DRAWABLE_CONTAINER::has(const GX_DRAWABLE* item) const {
    return std::any_of(items_.begin(), items_.end(), [item](const auto& i) { return i.get() == item; });
}

void GX_DRAWABLE_CONTAINER::extend(std::shared_ptr<GX_DRAWABLE> item) {
    gx_require_object(item.get(), "GX_DRAWABLE_CONTAINER", "extend", "drawable");
    items_.push_back(std::move(item));
    ++revision_;
}

void GX_DRAWABLE_CONTAINER::put_front(std::shared_ptr<GX_DRAWABLE> item) {
    gx_require_object(item.get(), "GX_DRAWABLE_CONTAINER", "put_front", "drawable");
    items_.insert(items_.begin(), std::move(item));
    ++revision_;
}

void GX_DRAWABLE_CONTAINER::put_i_th(std::shared_ptr<GX_DRAWABLE> item, int32_t i) {
    gx_require_object(item.get(), "GX_DRAWABLE_CONTAINER", "put_i_th", "drawable");
    const int32_t index = std::clamp<int32_t>(i, 1, count() + 1) - 1;
    items_.insert(items_.begin() + index, std::move(item));
    ++revision_;
}

void GX_DRAWABLE_CONTAINER::prune(const GX_DRAWABLE* item) {
    const auto found = std::find_if(items_.begin(), items_.end(), [item](const auto& i) { return i.get() == item; });
    if (found != items_.end()) {
        items_.erase(found);
        ++revision_;
    }
}

int32_t GX_DRAWABLE_CONTAINER::width() const {
    int64_t widest = 0;
    for (const auto& item : items_) {
        widest = std::max<int64_t>(widest, static_cast<int64_t>(item->x()) + item->width());
    }
    return static_cast<int32_t>(std::min<int64_t>(widest, INT32_MAX));
}

int32_t GX_DRAWABLE_CONTAINER::height() const {
    int64_t tallest = 0;
    for (const auto& item : items_) {
        tallest = std::max<int64_t>(tallest, static_cast<int64_t>(item->y()) + item->height());
    }
    return static_cast<int32_t>(std::min<int64_t>(tallest, INT32_MAX));
}

void GX_DRAWABLE_CONTAINER::draw(GX_SURFACE& surface) {
    if (!is_visible()) {
        return;
    }
    const GX_VECTOR_2D offset(x(), y());
    surface.translate_by(offset);
    // Read after the translation: in the container's own coordinates.
    const std::shared_ptr<GX_RECTANGLE> saved = surface.clipping_rectangle();
    surface.set_clipping(*GX_RECTANGLE(0.0, 0.0, width(), height()).intersection(*saved));
    // An item's drawing may change the list or drop the container's last
    // owner: the container holds itself, and the walk keeps to the items as
    // they were, without those taken out meanwhile.
    const auto self = gx_keep_alive(*this);
    const uint64_t revision = revision_;
    gx_walk_snapshot(
        items_, [this, revision](const std::shared_ptr<GX_DRAWABLE>& item) {
            return revision_ == revision || has(item.get());
        },
        [&surface](const std::shared_ptr<GX_DRAWABLE>& item) { surface.draw_object(*item); });
    surface.set_clipping(*saved);
    surface.translate_by(offset.opposite());
}

namespace {

// A new event over the same SDL record, with the same position and caught flag.
std::shared_ptr<GX_MOUSE_EVENT> copy_of(const GX_MOUSE_EVENT& event) {
    std::shared_ptr<GX_MOUSE_EVENT> copy;
    if (dynamic_cast<const GX_MOUSEMOTION_EVENT*>(&event) != nullptr) {
        copy = std::make_shared<GX_MOUSEMOTION_EVENT>(event.sdl_event());
    } else {
        copy = std::make_shared<GX_MOUSEBUTTON_EVENT>(event.sdl_event());
    }
    copy->set_position(event.x(), event.y());
    copy->set_caught(event.caught());
    return copy;
}

}  // namespace

void GX_DRAWABLE_CONTAINER::handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    const GX_VECTOR_2D& position = *event->proportional_position();
    if (!bounding_box()->has_point(position)) {
        return;
    }
    // Subscribers may drop this container or change its items.
    const auto self = gx_keep_alive(*this);
    // The copy gets a vector of its own, so the caller's event keeps its position.
    const std::shared_ptr<GX_MOUSE_EVENT> copy = copy_of(*event);
    copy->set_caught(false);
    copy->set_proportional_position(gx_new_vector_2d(position.x() - x(), position.y() - y()));
    publish_mouse_event(copy);
    if (items_.empty()) return;
    // Topmost first, over the items as they are now; an item taken out by a
    // subscriber before its turn is not asked.
    const std::vector<std::shared_ptr<GX_DRAWABLE>> snapshot = items_;
    const uint64_t revision = revision_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const std::shared_ptr<GX_DRAWABLE>& item = *it;
        if (revision_ != revision && !has(item.get())) continue;
        item->handle_mouse_event(copy);
        if (copy->caught()) {
            publish_item_mouse_event(item, copy);
            event->set_caught(true);
            return;
        }
    }
}

void GX_DRAWABLE_CONTAINER::publish_item_mouse_event(const std::shared_ptr<GX_DRAWABLE>& item,
                                                     const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    if (!events_initialized()) {
        return;
    }
    const int32_t type = event->type();
    if (type == SDL_MOUSEMOTION) {
        if (auto motion = std::dynamic_pointer_cast<GX_MOUSEMOTION_EVENT>(event)) {
            mouse_motion_on_item_event.publish(item, motion);
            return;
        }
    } else if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
        if (auto button = std::dynamic_pointer_cast<GX_MOUSEBUTTON_EVENT>(event)) {
            (type == SDL_MOUSEBUTTONDOWN ? mouse_button_down_on_item_event : mouse_button_up_on_item_event)
                .publish(item, button);
            return;
        }
    }
    throw GX_UNMATCHED_VALUE_EXCEPTION("mouse event of unexpected type " + std::to_string(type));
}
