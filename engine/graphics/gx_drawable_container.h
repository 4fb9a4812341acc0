// gx_drawable_container.h: GX_DRAWABLE_CONTAINER, a drawable that is an
// ordered list of drawables.
//
// The list order is the drawing order (the last item on top). Items are held,
// not copied (std::shared_ptr): the same item may stand in other containers
// and scenes too. Item positions are relative to the container's position;
// drawing translates to it and clips to the container's extent, which reaches
// from (0, 0) to the largest right and bottom edge of the items.
//
// A mouse event inside the container is passed on as a copy whose position is
// relative to the container: published on the container's own channels, then
// offered to the items topmost first until one catches it, which is then
// published with the item on the on-item channels. Subscribers may change
// the items or drop the container meanwhile: the items are offered as they
// were when the offering began, without those removed since (gx_lifetime.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/gx_drawable.h"

class GX_DRAWABLE_CONTAINER : public GX_DRAWABLE {
public:
    template <class E>
    using item_channel = GX_EVENT_CHANNEL<const std::shared_ptr<GX_DRAWABLE>&, const std::shared_ptr<E>&>;

    GX_DRAWABLE_CONTAINER();  // make: empty, visible, at (0, 0), with its channels

    item_channel<GX_MOUSEBUTTON_EVENT> mouse_button_down_on_item_event;
    item_channel<GX_MOUSEBUTTON_EVENT> mouse_button_up_on_item_event;
    item_channel<GX_MOUSEMOTION_EVENT> mouse_motion_on_item_event;

    // --- The list ---
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    bool is_empty() const { return items_.empty(); }
    const std::vector<std::shared_ptr<GX_DRAWABLE>>& items() const { return items_; }
    // 1-based, as the engine's lists count.
    const std::shared_ptr<GX_DRAWABLE>& i_th(int32_t i) const { return items_.at(static_cast<std::size_t>(i - 1)); }
    const std::shared_ptr<GX_DRAWABLE>& first() const { return items_.front(); }
    const std::shared_ptr<GX_DRAWABLE>& last() const { return items_.back(); }
    bool has(const GX_DRAWABLE* item) const;
    // Appends: the new item is drawn last, on top.
    void extend(std::shared_ptr<GX_DRAWABLE> item);
    // Prepends: the new item is drawn first, below the others.
    void put_front(std::shared_ptr<GX_DRAWABLE> item);
    // Inserts so that the item becomes the i-th (1 <= i <= count + 1).
    void put_i_th(std::shared_ptr<GX_DRAWABLE> item, int32_t i);
    // Removes the first occurrence of the item, if it is there.
    void prune(const GX_DRAWABLE* item);
    void wipe_out() {
        items_.clear();
        ++revision_;
    }

    // --- The drawable ---
    // The largest x + width (y + height) of the items, at least 0.
    int32_t width() const override;
    int32_t height() const override;
    // The items, first to last, translated to the container and clipped to it.
    void draw(GX_SURFACE& surface) override;
    void handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) override;
    // Publishes (item, event) on the on-item channel of the event's kind.
    void publish_item_mouse_event(const std::shared_ptr<GX_DRAWABLE>& item,
                                  const std::shared_ptr<GX_MOUSE_EVENT>& event);

private:
    std::vector<std::shared_ptr<GX_DRAWABLE>> items_;
    // Counts changes of the list, so walks know when to look again.
    uint64_t revision_ = 0;
};
