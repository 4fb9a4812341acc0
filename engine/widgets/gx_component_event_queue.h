// gx_component_event_queue.h: GX_COMPONENT_EVENT_QUEUE, the notices of
// components (position, size, visibility, and the widgets' own notices such
// as a button's click) held back until the running component scene flushes.
//
// Each entry keeps a copy of its arguments taken when it was added and a
// guard of the component that owns the channel; the entry is dropped at the
// flush when that component is gone, and otherwise the component is held
// while its notice is published (a subscriber may drop its last owner). The
// queue owns its entries only. The
// program's one queue is component_event_queue(), made on first use and
// never destroyed.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/base/gx_event_channel.h"
#include "engine/widgets/gx_component.h"

class GX_COMPONENT_EVENT_QUEUE {
public:
    GX_COMPONENT_EVENT_QUEUE() = default;  // make
    GX_COMPONENT_EVENT_QUEUE(const GX_COMPONENT_EVENT_QUEUE&) = delete;
    GX_COMPONENT_EVENT_QUEUE& operator=(const GX_COMPONENT_EVENT_QUEUE&) = delete;

    // Queues a publication of `arguments` on `channel`, which belongs to
    // `owner`. A channel suspended now drops the notice.
    template <class... A, class... P>
    void add(const GX_COMPONENT& owner, GX_EVENT_CHANNEL<A...>& channel, P&&... arguments) {
        if (channel.is_suspended()) return;
        std::function<void()> publication =
            [target = &channel, values = std::tuple<std::decay_t<A>...>(std::forward<P>(arguments)...)]() {
                std::apply([target](const auto&... v) { target->publish(v...); }, values);
            };
        if (is_flushing_) {
            publication();
            return;
        }
        events_impl_.push_back(entry{owner.lifetime_token(), owner.weak_from_this(), std::move(publication)});
    }

    // Publishes the queued notices in order, each removed before it is
    // published; notices added meanwhile are published in the same flush.
    void flush();

    bool is_flushing() const { return is_flushing_; }
    std::size_t count() const { return events_impl_.size(); }
    bool is_empty() const { return events_impl_.empty(); }

private:
    struct entry {
        std::weak_ptr<const void> owner;
        // Empty for a component that no std::shared_ptr owns.
        std::weak_ptr<const GX_COMPONENT> keeper;
        std::function<void()> publication;
    };

    std::deque<entry> events_impl_;
    // Kept as a switch of the queue, but nothing sets it: notices added during
    // a flush are queued behind the older ones, which keeps their order.
    bool is_flushing_ = false;
};

GX_COMPONENT_EVENT_QUEUE& component_event_queue();
