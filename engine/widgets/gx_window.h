// gx_window.h: GX_WINDOW, a widget that places itself on top of the running
// component scene (show_window, hide_window, bring_to_front) and, when
// modal, puts a full-screen input catcher (its window layer) under itself;
// GX_DIALOG, a window with a title bar (a label), a close button and
// optional dragging by the title bar.
//
// A shown window is held by its scene; the window owns its layer and, as a
// dialog, its title label and close button (children). parent_scene is a
// guard: a destroyed scene reads as none. Windows must be owned by a
// std::shared_ptr (the scene holds them through it).
//
// Index: GX_WINDOW, GX_DIALOG.
#pragma once

#include <memory>
#include <string>

#include "engine/base/gx_event_channel.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_component_scene.h"
#include "engine/widgets/gx_label.h"
#include "engine/widgets/gx_widget.h"

// --- GX_WINDOW ---------------------------------------------------------------------

class GX_WINDOW : public GX_WIDGET {
public:
    GX_WINDOW() = default;
    // A new window layer for this window (needs the video mode), then the
    // widget steps.
    void make_widget() override;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    GX_COMPONENT_SCENE* parent_scene() const { return parent_scene_.get(); }
    const std::shared_ptr<GX_WINDOW_LAYER>& window_layer() const { return window_layer_; }
    bool is_modal() const { return is_modal_; }
    // Takes effect with the next show_window.
    void set_modal(bool b) { is_modal_ = b; }

    // On top of the running component scene (its layer first when modal),
    // with the keyboard focus; warning window_scene_void or
    // window_scene_not_component_scene when no component scene runs. Visible
    // in every case. A window shown again in the scene it is in moves to
    // the top without leaving it (its children's press and pointer stay);
    // a modal one takes the pointer for its layer unless the pointer is on
    // the window.
    void show_window();
    // Out of its scene, layer included, then hidden.
    void hide_window();
    // The layer (if in the scene) and then the window to the top, unless
    // they are there already. The window stays in its scene: its input, its
    // children's press and the keyboard focus are kept.
    void bring_to_front();

    // A press raises the window before it is handled (and the press goes
    // on to the child under the pointer).
    void handle_mouse_button_down(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) override;

private:
    // Last in its scene, with its layer (when in the scene) right under it.
    bool is_on_top() const;

    GX_GUARD<GX_COMPONENT_SCENE> parent_scene_;
    std::shared_ptr<GX_WINDOW_LAYER> window_layer_;
    bool is_modal_ = false;
};

// --- GX_DIALOG ------------------------------------------------------------------

class GX_DIALOG : public GX_WINDOW {
public:
    GX_DIALOG() = default;
    // The title label and close button, the window steps, the two children,
    // then their layout on every resize and the close and drag handling.
    void make_widget() override;
    // make_widget, the title, then the size (the surface arrives with the
    // queued resize notice).
    void make_with_title(std::string title, int32_t width, int32_t height);
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    const std::string& title() const { return title_; }
    void set_title(std::string title);
    const std::shared_ptr<GX_BUTTON>& close_button() const { return close_button_; }
    const std::shared_ptr<GX_LABEL>& title_label() const { return title_label_; }
    bool is_draggable() const { return is_draggable_; }
    void set_draggable(bool b) { is_draggable_ = b; }

    // Published when the close button was clicked; hiding is up to the
    // subscriber.
    GX_EVENT_CHANNEL<> close_button_clicked_event;

    // Title label across the inner top, close button at its right end.
    void layout();

private:
    void start_drag(int32_t x, int32_t y);
    void drag_to(int32_t x, int32_t y);

    std::string title_;
    std::shared_ptr<GX_BUTTON> close_button_;
    std::shared_ptr<GX_LABEL> title_label_;
    bool is_draggable_ = true;
    int32_t grab_x_ = 0;
    int32_t grab_y_ = 0;
};

// Makes a dialog with make_with_title.
inline std::shared_ptr<GX_DIALOG> gx_make_dialog(std::string title, int32_t width, int32_t height) {
    auto dialog = std::make_shared<GX_DIALOG>();
    dialog->make_with_title(std::move(title), width, height);
    return dialog;
}
