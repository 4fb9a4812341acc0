// gx_drawable_container.cpp: the container's list, extent and drawing.
#include "engine/graphics/gx_drawable_container.h"

#include <algorithm>

#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_surface.h"

GX_DRAWABLE_CONTAINER::GX_DRAWABLE_CONTAINER() { set_visibility(true); }

bool GX_DRAWABLE_CONTAINER::has(const GX_DRAWABLE* item) const {
    return std::any_of(items_.begin(), items_.end(), [item](const auto& i) { return i.get() == item; });
}

void GX_DRAWABLE_CONTAINER::extend(std::shared_ptr<GX_DRAWABLE> item) { items_.push_back(std::move(item)); }

void GX_DRAWABLE_CONTAINER::put_front(std::shared_ptr<GX_DRAWABLE> item) {
    items_.insert(items_.begin(), std::move(item));
}

void GX_DRAWABLE_CONTAINER::put_i_th(std::shared_ptr<GX_DRAWABLE> item, int32_t i) {
    const int32_t index = std::clamp<int32_t>(i, 1, count() + 1) - 1;
    items_.insert(items_.begin() + index, std::move(item));
}

void GX_DRAWABLE_CONTAINER::prune(const GX_DRAWABLE* item) {
    const auto found = std::find_if(items_.begin(), items_.end(), [item](const auto& i) { return i.get() == item; });
    if (found != items_.end()) {
        items_.erase(found);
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
    // Each item is held while it draws, in case its drawing changes the list.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::shared_ptr<GX_DRAWABLE> item = items_[i];
        surface.draw_object(*item);
    }
    surface.set_clipping(*saved);
    surface.translate_by(offset.opposite());
}
