// gx_widget.h: GX_WIDGET, the abstract base of every widget: a 2-D component
// that holds child widgets, renders into its own surface only when it has
// changed, and takes its look from a drawing delegate.
//
// Ownership: a widget owns its children (std::shared_ptr, drawing order, the
// last on top) and shares its font, foreground colour, background, border and
// delegate with whoever handed them in. parent_widget and mouse_focus (the
// child under the pointer) are guards: they never keep their target alive.
//
// Rendering is incremental: set_changed marks the widget and every ancestor;
// refresh renders a marked widget (background, delegate body, visible
// children, border) and then blits it, to the parent's surface or, for a
// top-level widget, to the screen. Mouse notices handed to a widget go down
// the chain of mouse_focus children; the deepest one publishes them, with
// itself appended as the last argument. When the pointer leaves a widget,
// every level of its chain hears mouse_exited, the deepest first.
//
// A widget that cannot take input (takes_input_now: hidden or disabled,
// itself or a parent, out of the running scene, or only since the input
// arrived) passes no mouse notice on and publishes none, except
// mouse_exited; a notice that takes the widget away stops the rest of the
// input there. A press or release finds the child under its own position.
// While a scene hands out a release, only the widget that heard the press
// publishes it, and its click or drag stop (GX_INPUT_OWNER). In a running
// scene the gesture of a press (drag start, drags, drag stop, release,
// click, wheel ticks during the press) is handed straight to the widget
// that heard the press, which publishes it wherever the pointer is; the
// widgets under the pointer only follow it (follow_pointer). After each
// notice it publishes, the scene's input owner checks its state.
//
// Walks over the children visit them as they were when the walk began
// (gx_lifetime.h), and a widget holds itself while its notices may drop it.
//
// Creation is two-phase: construct, then run make_with_size (or a concrete
// class's own creation procedure), which calls make_widget through the
// object's class, and default_delegate from there.
//
// Index: creation, tree, change protocol, appearance, size, per-frame work,
// mouse forwarding.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/gx_support.h"
#include "engine/base/gx_color.h"
#include "engine/widgets/gx_2d_component.h"
#include "engine/widgets/gx_background.h"
#include "engine/widgets/gx_border.h"
#include "engine/widgets/gx_widget_delegate.h"

class GX_FONT;

class GX_WIDGET : public GX_2D_COMPONENT {
public:
    // --- creation ---
    // make_2d_component of a widget is make_widget.
    void make_2d_component() override { make_widget(); }
    // The base component steps, the default border, unset optimal size, empty
    // child lists, the widget's own subscriptions, then the delegate of
    // default_delegate. Concrete widgets redefine it and call this first.
    virtual void make_widget();
    // The delegate of this kind of widget from the current theme.
    virtual std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() = 0;
    // The one borderless border of all widgets, made on first use.
    static const std::shared_ptr<GX_BORDER>& default_border();

    // --- attributes ---
    const std::shared_ptr<GX_FONT>& font() const { return font_; }
    const std::shared_ptr<GX_COLOR>& foreground_color() const { return foreground_color_; }
    const std::shared_ptr<GX_BACKGROUND>& background() const { return background_; }
    const std::shared_ptr<GX_BORDER>& border() const { return border_; }
    const std::shared_ptr<GX_WIDGET_DELEGATE>& delegate() const { return delegate_; }
    GX_WIDGET* mouse_focus() const { return mouse_focus_.get(); }
    GX_WIDGET* parent_widget() const { return parent_widget_.get(); }
    bool is_changed() const { return is_changed_; }
    int32_t intern_optimal_width() const { return intern_optimal_width_; }
    int32_t intern_optimal_height() const { return intern_optimal_height_; }

    // --- tree ---
    // Appends the child on top and marks this widget. A child that has a
    // parent (this one included) leaves it first. None adds nothing.
    void add_widget(std::shared_ptr<GX_WIDGET> child);
    // Removes every occurrence of the child; the child has no parent after.
    // A child of this widget withdraws from input first (withdraw_input).
    void remove_widget(GX_WIDGET& child);
    // With p none just forgets the parent; otherwise the old parent (if any)
    // drops this widget first.
    void set_parent_widget(GX_WIDGET* p);
    const std::vector<std::shared_ptr<GX_WIDGET>>& widgets() const { return widgets_impl_; }
    // Children that reported a change since this widget's last redraw (each
    // once).
    std::vector<GX_WIDGET*> changed_children() const;
    int32_t absolute_x() const;
    int32_t absolute_y() const;

    // --- change protocol ---
    // Marks this widget and, through child_changed, every ancestor; always
    // climbs, even when the widget is marked already.
    void set_changed();
    void child_changed(GX_WIDGET& child);
    void handle_resize() { set_changed(); }

    // --- appearance ---
    // None: the widget's texts measure 0 and are not drawn.
    virtual void set_font(std::shared_ptr<GX_FONT> font);
    // None: what the look draws in this colour is left out.
    void set_foreground_color(std::shared_ptr<GX_COLOR> color);
    // None paints nothing.
    void set_background(std::shared_ptr<GX_BACKGROUND> background);
    // By the colour's alpha: 255 a colour background, 0 a transparent one,
    // otherwise a translucent colour background (which needs the video mode).
    // None changes nothing.
    void set_background_color(std::shared_ptr<GX_COLOR> color);
    void set_transparent_background();
    // none gives default_border.
    void set_border(std::shared_ptr<GX_BORDER> border);
    // Runs after a change of the border or of the size (before the size
    // notice is published), for widgets that place things inside.
    virtual void inside_changed() {}
    // Takes the delegate and lets it prepare this widget. None: no body is
    // drawn and the optimal size is 0 (unless fixed).
    void set_delegate(std::shared_ptr<GX_WIDGET_DELEGATE> delegate);

    // --- size ---
    // The fixed optimal size, or the delegate's while it is -1 (0 without
    // delegate).
    int32_t optimal_width();
    int32_t optimal_height();
    // A negative value unsets (-1).
    void set_optimal_size(int32_t w, int32_t h);
    void resize_to_optimal_size();
    int32_t inner_width() const {
        return gx_saturate_int32(int64_t{width()} - (int64_t{border_->left()} + border_->right()));
    }
    int32_t inner_height() const {
        return gx_saturate_int32(int64_t{height()} - (int64_t{border_->top()} + border_->bottom()));
    }

    void enable() override;
    void disable() override;
    GX_COMPONENT* input_parent() const override { return parent_widget(); }
    // This widget and, through them, its visible and enabled children.
    void mark_input_arrival(uint64_t arrival) override;
    // The component version, then the widget leaves the pointer's chain: the
    // parent forgets it as its mouse_focus at once, and it and its chain of
    // mouse_focus children hear mouse_exited, deepest first, through the
    // component event queue (a top-level widget: only its chain; the scene
    // tells the widget itself); then every child withdraws. Nothing is
    // published at once, so callers of hide, disable and the removals may go
    // on as before.
    void withdraw_input() override;

    // --- per-frame work ---
    // Calls update on every child (hidden ones too), in list order.
    virtual void update();
    // update (top-level only), prepare_drawing, redraw when changed, draw.
    // Without a surface nothing is drawn and the widget stays changed.
    void refresh() override;
    // Renders into the surface: background, body, visible children, border.
    void redraw() override;
    // Blits the surface into the parent's surface, or to the screen.
    void draw() override;

    // --- mouse forwarding ---
    void handle_mouse_button_down(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) override;
    void handle_mouse_button_up(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) override;
    void handle_mouse_clicked(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) override;
    void handle_mouse_moved(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) override;
    void handle_mouse_dragged(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) override;
    void handle_mouse_drag_start(const std::shared_ptr<GX_MOUSE_EVENT>& event) override;
    void handle_mouse_drag_stop(const std::shared_ptr<GX_MOUSE_EVENT>& event) override;
    void handle_mouse_wheel_up() override;
    void handle_mouse_wheel_down() override;
    void handle_mouse_entered() override;
    // The chain of mouse_focus children is forgotten, each of them, then
    // this widget, publishing mouse_exited_event.
    void handle_mouse_exited() override;
    // Moves mouse_focus to the topmost visible child strictly containing
    // (x, y) (relative to this widget). The old child and its chain of
    // mouse_focus children publish mouse_exited_event, the deepest first;
    // then the new child publishes mouse_entered_event.
    void update_mouse_focus(int32_t x, int32_t y);
    // update_mouse_focus here and down the chain of children under the
    // pointer, (x, y) relative to this widget: the pointer's entries and
    // exits during a press, whose drags go elsewhere.
    void follow_pointer(int32_t x, int32_t y);

protected:
    GX_WIDGET() = default;
    void size_assigned() override { inside_changed(); }

private:
    // remove_widget without touching the keyboard focus (a child that moves
    // to another parent).
    void detach_widget(GX_WIDGET& child);
    // mouse_focus while it is still a child of this widget, else nullptr.
    GX_WIDGET* focused_child() const;
    // The child under the pointer with the event made relative to it, or
    // nullptr (then the event is untouched). With `retarget`, a widget
    // without pointer child first looks for one at the event's position.
    GX_WIDGET* forward_target(GX_MOUSE_EVENT& event, bool retarget = false);
    // Whether this widget may publish the release being handed out (and its
    // click or drag stop): it heard the press.
    bool takes_release() const;
    // Whether the scene is handing this widget a notice of the press it
    // heard: it publishes it itself, wherever the pointer is.
    bool hears_gesture() const;
    // Forgets the chain of mouse_focus children below this widget, each of
    // which, then this widget, publishes mouse_exited_event.
    void leave_mouse_focus_chain();
    // The same, with the exit notices queued instead of published.
    void leave_mouse_focus_chain_queued();

    std::shared_ptr<GX_FONT> font_;
    std::shared_ptr<GX_COLOR> foreground_color_;
    std::shared_ptr<GX_BACKGROUND> background_;
    std::shared_ptr<GX_BORDER> border_ = default_border();
    std::shared_ptr<GX_WIDGET_DELEGATE> delegate_;
    GX_GUARD<GX_WIDGET> mouse_focus_;
    GX_GUARD<GX_WIDGET> parent_widget_;
    std::vector<std::shared_ptr<GX_WIDGET>> widgets_impl_;
    std::vector<GX_GUARD<GX_WIDGET>> changed_children_;
    bool is_changed_ = false;
    int32_t intern_optimal_width_ = -1;
    int32_t intern_optimal_height_ = -1;
};
