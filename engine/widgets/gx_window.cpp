#include "engine/widgets/gx_window.h"

#include <algorithm>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_options.h"

// --- GX_WINDOW ---------------------------------------------------------------------

void GX_WINDOW::make_widget() {
    window_layer_ = std::make_shared<GX_WINDOW_LAYER>();
    window_layer_->make(*this);
    GX_WIDGET::make_widget();
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_WINDOW::default_delegate() {
    return theme_delegates().window_delegate_factory(*this);
}

void GX_WINDOW::show_window() {
    const auto self = shared_from_this();
    GX_COMPONENT_SCENE* old_scene = parent_scene_.get();
    GX_SCENE* running = running_scene();
    auto* scene = dynamic_cast<GX_COMPONENT_SCENE*>(running);
    // Shown again in its own scene, the window only moves up: taken out, it
    // would lose a press or the pointer its children hold.
    const bool stays = old_scene != nullptr && old_scene == scene && scene->has_component(*this);
    if (old_scene != nullptr && !stays) old_scene->remove_component(*this);
    parent_scene_ = scene;
    // Visible before anything hears of it: a hidden window's layer would not
    // stay in the scene.
    show();
    if (scene != nullptr) {
        // Layer and window go in together: the scene's input owner takes a
        // layer without its window out again.
        if (is_modal_) scene->add_component(window_layer_);
        if (stays) {
            scene->raise_component(*this);
        } else {
            scene->add_component(self);
        }
        // The layer takes the pointer from what lies under the window; a
        // pointer on the window itself stays there.
        if (is_modal_ && scene->mouse_focus() != this) scene->set_mouse_focus(window_layer_.get());
        // A disabled window takes no keys.
        if (is_enabled()) keyboard_focus().set_focus(this);
    } else if (running == nullptr) {
        error_handler().raise_warning(GX_ERROR_CODES::window_scene_void);
    } else {
        error_handler().raise_warning(GX_ERROR_CODES::window_scene_not_component_scene);
    }
}

void GX_WINDOW::hide_window() {
    const auto self = shared_from_this();
    if (GX_COMPONENT_SCENE* scene = parent_scene_.get()) {
        scene->remove_component(*window_layer_);
        scene->remove_component(*this);
        parent_scene_.reset();
    }
    hide();
}

bool GX_WINDOW::is_on_top() const {
    const GX_COMPONENT_SCENE* scene = parent_scene_.get();
    if (scene == nullptr) return false;
    const std::vector<GX_COMPONENT*> list = scene->components();
    if (list.empty() || list.back() != this) return false;
    return !scene->has_component(*window_layer_) || (list.size() >= 2 && list[list.size() - 2] == window_layer_.get());
}

void GX_WINDOW::bring_to_front() {
    GX_COMPONENT_SCENE* scene = parent_scene_.get();
    if (scene == nullptr || is_on_top()) return;
    // Raised in place, never taken out: a press that the window or a child
    // has just taken, the pointer and the keyboard focus all stay.
    scene->raise_component(*window_layer_);
    if (scene->has_component(*this)) {
        scene->raise_component(*this);
    } else {
        scene->add_component(shared_from_this());
    }
}

void GX_WINDOW::handle_mouse_button_down(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    const auto self = gx_keep_alive(*this);
    bring_to_front();
    GX_WIDGET::handle_mouse_button_down(event);
}

// --- GX_DIALOG ------------------------------------------------------------------

void GX_DIALOG::make_widget() {
    // The delegate styles the title label, so it exists before the widget steps.
    title_label_ = gx_make_with_text<GX_LABEL>(title_);
    close_button_ = gx_make_with_size<GX_BUTTON>(0, 0);
    close_button_->set_text("x");
    GX_WINDOW::make_widget();
    add_widget(title_label_);
    add_widget(close_button_);
    resize_event.subscribe([this] { layout(); });
    // The label and button can outlive the dialog (anyone may hold them).
    GX_GUARD<GX_DIALOG> self(this);
    close_button_->clicked_event.subscribe([self] {
        GX_DIALOG* dialog = self.get();
        if (dialog == nullptr) return;
        // A subscriber usually hides the dialog, which may be its end.
        const auto held = gx_keep_alive(*dialog);
        dialog->close_button_clicked_event.publish();
    });
    title_label_->mouse_button_down_event.subscribe([self](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e, GX_WIDGET*) {
        if (self) self->start_drag(e->x(), e->y());
    });
    title_label_->mouse_dragged_event.subscribe([self](const std::shared_ptr<GX_MOUSEMOTION_EVENT>& e, GX_WIDGET*) {
        if (self) self->drag_to(e->x(), e->y());
    });
}

void GX_DIALOG::make_with_title(std::string title, int32_t width, int32_t height) {
    title_ = std::move(title);
    make_with_size(width, height);
    layout();
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_DIALOG::default_delegate() {
    return theme_delegates().dialog_delegate_factory(*this);
}

void GX_DIALOG::set_title(std::string title) {
    title_ = std::move(title);
    title_label_->set_text(title_);
    layout();
}

void GX_DIALOG::layout() {
    const int32_t bar = title_label_->optimal_height();
    const int32_t left = border()->left();
    const int32_t top = border()->top();
    const int32_t button_side = std::min(bar, std::max(inner_width(), 0));
    title_label_->set_position(left, top);
    title_label_->set_size(std::max(inner_width() - button_side, 0), bar);
    close_button_->set_position(left + inner_width() - button_side, top);
    close_button_->set_size(button_side, bar);
}

void GX_DIALOG::start_drag(int32_t x, int32_t y) {
    grab_x_ = x;
    grab_y_ = y;
}

// (x, y) is relative to the title label, which moves with the dialog, so
// the new position keeps the grabbed point under the pointer.
void GX_DIALOG::drag_to(int32_t x, int32_t y) {
    if (!is_draggable_) return;
    int32_t new_x = this->x() + x - grab_x_;
    int32_t new_y = this->y() + y - grab_y_;
    if (widget_options().is_dialog_dragging_restriction_enabled()) {
        // Keep the whole dialog on the screen (its top-left corner when it is larger).
        const int32_t max_x = video_subsystem().video_surface_width() - width();
        const int32_t max_y = video_subsystem().video_surface_height() - height();
        new_x = std::max(0, std::min(new_x, max_x));
        new_y = std::max(0, std::min(new_y, max_y));
    }
    if (new_x != this->x() || new_y != this->y()) set_position(new_x, new_y);
}
