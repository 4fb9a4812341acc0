#include "engine/widgets/gx_drawable_panel.h"

#include "engine/widgets/gx_theme.h"

void GX_DRAWABLE_PANEL::make_widget() {
    container_ = std::make_shared<GX_DRAWABLE_CONTAINER>();
    GX_WIDGET::make_widget();
    // The panel owns both the channels and the container: capturing this is
    // safe. The container is held: its subscribers may drop the panel.
    auto forward_button = [this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event, GX_WIDGET*) {
        const std::shared_ptr<GX_DRAWABLE_CONTAINER> container = container_;
        container->handle_mouse_event(event);
    };
    auto forward_motion = [this](const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event, GX_WIDGET*) {
        const std::shared_ptr<GX_DRAWABLE_CONTAINER> container = container_;
        container->handle_mouse_event(event);
    };
    mouse_button_down_event.subscribe(forward_button);
    mouse_button_up_event.subscribe(forward_button);
    mouse_moved_event.subscribe(forward_motion);
    mouse_dragged_event.subscribe(forward_motion);
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_DRAWABLE_PANEL::default_delegate() {
    return theme_delegates().drawable_panel_delegate_factory(*this);
}
