/*
 * Implements the checkbox setters. set_checked queues exactly one of its two events on a real
 * change of state, and marks the checkbox changed after queuing.
 */
#include "engine/widgets/gx_checkbox.h"

#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_theme.h"

std::shared_ptr<GX_WIDGET_DELEGATE> GX_CHECKBOX::default_delegate() {
    return theme_delegates().checkbox_delegate_factory(*this);
}

void GX_CHECKBOX::set_text(std::string text) {
    text_ = std::move(text);
    set_changed();
}

void GX_CHECKBOX::set_checked(bool b) {
    if (b == is_checked_) return;
    is_checked_ = b;
    component_event_queue().add(*this, b ? checked_event : unchecked_event);
    set_changed();
}
