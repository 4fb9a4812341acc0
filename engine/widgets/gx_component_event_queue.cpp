#include "engine/widgets/gx_component_event_queue.h"

#include "engine/widgets/gx_input_owner.h"

void GX_COMPONENT_EVENT_QUEUE::flush() {
    // Pop before publishing: a subscriber may add notices or flush again (a
    // scene ended from a handler), and each entry must run exactly once.
    while (!events_impl_.empty()) {
        entry next = std::move(events_impl_.front());
        events_impl_.pop_front();
        if (next.owner.expired()) continue;
        const std::shared_ptr<const GX_COMPONENT> held = next.keeper.lock();
        next.publication();
        // What the notice took away gives up its input state at once.
        GX_INPUT_OWNER::notice_published();
    }
}

GX_COMPONENT_EVENT_QUEUE& component_event_queue() {
    // Never destroyed: entries may outlive static destruction order.
    static GX_COMPONENT_EVENT_QUEUE* queue = new GX_COMPONENT_EVENT_QUEUE();
    return *queue;
}
