#include "engine/widgets/gx_drawable_panel.h"

#include "engine/widgets/gx_theme.h"

void GX_DRAWABLE_PANEL::make_widget() {
    container_ = std::make_shared<GX_DRAWABLE_CONTAINER>();
    GX_WIDGET::make_widget();
    // The panel owns both the channels and the container: capturing this is
    // safe (the container holds itself while it hands the event on).
    auto forward = [this](const auto& event, GX_WIDGET*) { container_->handle_mouse_event(event); };
    mouse_button_down_event.subscribe(forward);
    mouse_button_up_event.subscribe(forward);
    mouse_moved_event.subscribe(forward);
    mouse_dragged_event.subscribe(forward);
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_DRAWABLE_PANEL::default_delegate() {
    return theme_delegates().drawable_panel_delegate_factory(*this);
}
