/*
 * Implements the widget tree, its change marks, its incremental rendering and its mouse
 * forwarding. Children are owned in widgets_impl_, while changed_children_, the parent link and
 * mouse_focus_ are guards, so removal clears both lists before the child's parent link is dropped.
 * set_changed climbs through child_changed to the root, and the next refresh of a marked widget
 * redraws it and refreshes its visible children into its surface. Each mouse handler except
 * handle_mouse_exited first checks takes_input_now and holds itself. It then publishes the notice
 * as the gesture receiver, passes it to the child found by update_mouse_focus and forward_target,
 * or publishes it itself, followed by GX_INPUT_OWNER::notice_published.
 */
#include "engine/widgets/gx_widget.h"

#include <algorithm>

#include "engine/widgets/gx_backgrounds.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_input_owner.h"

// --- creation ----------------------------------------------------------------

void GX_WIDGET::make_widget() {
    // Qualified on purpose: GX_WIDGET overrides make_2d_component to call make_widget, so an
    // unqualified call would recurse.
    GX_2D_COMPONENT::make_2d_component();
    border_ = default_border();
    // -1 means unset, so optimal_width and optimal_height ask the delegate until set_optimal_size
    // fixes a value.
    intern_optimal_width_ = -1;
    intern_optimal_height_ = -1;
    widgets_impl_.clear();
    changed_children_.clear();
    // The widget owns these channels, so capturing this is safe. handle_resize
    // comes after resize_surface, which make_2d_component subscribed first.
    resize_event.subscribe([this]() { handle_resize(); });
    move_event.subscribe([this]() { set_changed(); });
    hide_event.subscribe([this]() { set_changed(); });
    show_event.subscribe([this]() { set_changed(); });
    // Runs last so the delegate's prepare sees the border, empty lists and subscriptions already
    // in place; default_delegate resolves in the concrete class.
    set_delegate(default_delegate());
}

// Identity matters: redraw compares border_ against this one object to skip drawing the borderless
// border.
const std::shared_ptr<GX_BORDER>& GX_WIDGET::default_border() {
    // Never destroyed, like the other shared look objects.
    static const std::shared_ptr<GX_BORDER>* border =
        new std::shared_ptr<GX_BORDER>(std::make_shared<GX_NO_BORDER>());
    return *border;
}

// --- tree --------------------------------------------------------------------

void GX_WIDGET::add_widget(std::shared_ptr<GX_WIDGET> child) {
    if (!child) return;
    // Leave the old parent before joining: re-adding a child to its own parent
    // would otherwise append it and then remove every occurrence of it.
    if (GX_WIDGET* old = child->parent_widget()) old->detach_widget(*child);
    // The new child is also listed as changed, so changed_children reports it until this widget's
    // next redraw.
    widgets_impl_.push_back(child);
    changed_children_.emplace_back(child.get());
    // The old parent has already detached it, so set_parent_widget takes its plain path and
    // detaches nothing again.
    child->set_parent_widget(this);
    set_changed();
}

void GX_WIDGET::remove_widget(GX_WIDGET& child) {
    // The child and this widget live through the notices of the withdrawal.
    const auto self = gx_keep_alive(*this);
    std::shared_ptr<GX_WIDGET> keep;
    // keep is set only when the child is really in this list, and it holds the child through
    // withdraw_input.
    for (const auto& w : widgets_impl_) {
        if (w.get() == &child) keep = w;
    }
    // Only an actual child withdraws from input; detach_widget runs either way and leaves the
    // child without a parent.
    if (keep) child.withdraw_input();
    detach_widget(child);
}

void GX_WIDGET::detach_widget(GX_WIDGET& child) {
    // Keeps the child alive to the end of this call even if this list held
    // its last owner.
    std::shared_ptr<GX_WIDGET> keep;
    // Removes every occurrence; keep ends up holding the last one removed.
    std::erase_if(widgets_impl_, [&](const std::shared_ptr<GX_WIDGET>& w) {
        if (w.get() != &child) return false;
        keep = w;
        return true;
    });
    // The changed list is cleared of the child too, so a later redraw does not report a former
    // child.
    std::erase_if(changed_children_, [&](const GX_GUARD<GX_WIDGET>& g) { return g.get() == &child; });
    child.set_parent_widget(nullptr);
    set_changed();
}

void GX_WIDGET::set_parent_widget(GX_WIDGET* p) {
    // Reported both while the old link is still in place and again once the new one is set.
    input_structure_changed();
    GX_WIDGET* old = parent_widget();
    if (old != nullptr && p != nullptr) {
        std::shared_ptr<GX_WIDGET> keep;
        for (const auto& w : old->widgets_impl_) {
            if (w.get() == this) keep = w;
        }
        // Moved, not taken out: a keyboard focus inside stays.
        old->detach_widget(*this);
        parent_widget_ = p;
        input_structure_changed();
        return;  // keep may release this widget now
    }
    parent_widget_ = p;
    input_structure_changed();
}

// Guards whose widgets are gone are skipped, so the result can be shorter than changed_children_.
std::vector<GX_WIDGET*> GX_WIDGET::changed_children() const {
    std::vector<GX_WIDGET*> result;
    for (const auto& g : changed_children_) {
        if (GX_WIDGET* w = g.get()) result.push_back(w);
    }
    return result;
}

int32_t GX_WIDGET::absolute_x() const {
    const GX_WIDGET* p = parent_widget();
    // The sum is formed in 64 bits before gx_saturate_int32 narrows it, so the addition itself
    // cannot overflow int32 however deep the chain is.
    return p != nullptr ? gx_saturate_int32(int64_t{x()} + p->absolute_x()) : x();
}

int32_t GX_WIDGET::absolute_y() const {
    const GX_WIDGET* p = parent_widget();
    return p != nullptr ? gx_saturate_int32(int64_t{y()} + p->absolute_y()) : y();
}

// --- change protocol -----------------------------------------------------------

void GX_WIDGET::set_changed() {
    is_changed_ = true;
    // Recursion: the parent's child_changed calls the parent's set_changed, so one call walks the
    // whole depth every time.
    if (GX_WIDGET* p = parent_widget()) p->child_changed(*this);
}

void GX_WIDGET::child_changed(GX_WIDGET& child) {
    // Each child once: a subtree that is never redrawn would otherwise grow
    // the list every frame.
    const bool listed = std::any_of(changed_children_.begin(), changed_children_.end(),
                                    [&](const GX_GUARD<GX_WIDGET>& g) { return g.get() == &child; });
    // The guard entry is added only when the child is not already listed, keeping one entry per
    // child.
    if (!listed) changed_children_.emplace_back(&child);
    set_changed();
}

// --- appearance ----------------------------------------------------------------

void GX_WIDGET::set_font(std::shared_ptr<GX_FONT> font) {
    font_ = std::move(font);
    set_changed();
}

void GX_WIDGET::set_foreground_color(std::shared_ptr<GX_COLOR> color) {
    foreground_color_ = std::move(color);
    set_changed();
}

void GX_WIDGET::set_background(std::shared_ptr<GX_BACKGROUND> background) {
    background_ = std::move(background);
    set_changed();
}

void GX_WIDGET::set_background_color(std::shared_ptr<GX_COLOR> color) {
    if (!color) return;
    // Alpha is read before color is moved into a background; for example 128 gives
    // GX_ALPHA_COLOR_BACKGROUND.
    const int32_t alpha = color->alpha();
    if (alpha == 255) {
        set_background(std::make_shared<GX_COLOR_BACKGROUND>(std::move(color)));
    } else if (alpha == 0) {
        set_transparent_background();
    } else {
        set_background(std::make_shared<GX_ALPHA_COLOR_BACKGROUND>(std::move(color)));
    }
}

void GX_WIDGET::set_transparent_background() { set_background(std::make_shared<GX_TRANSPARENT_BACKGROUND>()); }

void GX_WIDGET::set_border(std::shared_ptr<GX_BORDER> border) {
    border_ = border ? std::move(border) : default_border();
    set_changed();
    // inside_changed lets subclasses lay out again, because inner_width shrinks with the border;
    // width 100 with borders of 2 and 2 gives 96.
    inside_changed();
}

void GX_WIDGET::set_delegate(std::shared_ptr<GX_WIDGET_DELEGATE> delegate) {
    delegate_ = std::move(delegate);
    // A local copy: prepare may replace the delegate.
    if (auto d = delegate_) d->prepare(*this);
}

// --- size ------------------------------------------------------------------------

int32_t GX_WIDGET::optimal_width() {
    // set_optimal_size stores 0 as a real fixed size; only -1 falls through, so
    // set_optimal_size(-5, 0) takes the delegate's width and a fixed height of 0.
    if (intern_optimal_width_ != -1) return intern_optimal_width_;
    return delegate_ ? delegate_->optimal_width(*this) : 0;
}

int32_t GX_WIDGET::optimal_height() {
    if (intern_optimal_height_ != -1) return intern_optimal_height_;
    return delegate_ ? delegate_->optimal_height(*this) : 0;
}

void GX_WIDGET::set_optimal_size(int32_t w, int32_t h) {
    intern_optimal_width_ = w < 0 ? -1 : w;
    intern_optimal_height_ = h < 0 ? -1 : h;
}

void GX_WIDGET::resize_to_optimal_size() {
    set_size(optimal_width(), optimal_height());
    // Marks the widget even when set_size leaves the size as it was.
    set_changed();
}

void GX_WIDGET::enable() {
    GX_2D_COMPONENT::enable();
    set_changed();
}

void GX_WIDGET::disable() {
    GX_2D_COMPONENT::disable();
    set_changed();
}

void GX_WIDGET::mark_input_arrival(uint64_t arrival) {
    GX_2D_COMPONENT::mark_input_arrival(arrival);
    // Hidden or disabled children are skipped, and with them their whole subtrees.
    for (const auto& child : widgets_impl_) {
        if (child->is_visible() && child->is_enabled()) child->mark_input_arrival(arrival);
    }
}

void GX_WIDGET::withdraw_input() {
    GX_2D_COMPONENT::withdraw_input();
    GX_WIDGET* p = parent_widget();
    // Only when this widget is its parent's pointer child does its own exit get queued; otherwise
    // only its pointer chain below is let go.
    if (p != nullptr && p->mouse_focus() == this) {
        p->mouse_focus_.reset();
        leave_mouse_focus_chain_queued();
    } else if (GX_WIDGET* child = mouse_focus()) {
        mouse_focus_.reset();
        child->leave_mouse_focus_chain_queued();
    }
    // The children leave the pointer's chain too (their hover looks clear).
    gx_walk_snapshot(widgets_impl_, [this](const auto& child) { return child->parent_widget() == this; },
                     [](const auto& child) { child->withdraw_input(); });
}

void GX_WIDGET::leave_mouse_focus_chain_queued() {
    if (GX_WIDGET* child = mouse_focus()) {
        mouse_focus_.reset();
        child->leave_mouse_focus_chain_queued();
    }
    // Queued after the child's recursive call, so the exits reach the queue deepest first.
    component_event_queue().add(*this, mouse_exited_event, this);
}

// --- per-frame work ----------------------------------------------------------------

void GX_WIDGET::update() {
    // An update may add or remove children (its own included).
    gx_walk_snapshot(widgets_impl_, [this](const auto& child) { return child->parent_widget() == this; },
                     [](const auto& child) { child->update(); });
}

void GX_WIDGET::refresh() {
    // Only the top-level widget calls update, since update already recurses into every child;
    // nested refresh calls would repeat it.
    if (parent_widget() == nullptr) update();
    prepare_drawing();
    if (!surface()) return;
    if (is_changed_) {
        // Cleared before redraw, so a child that marks itself during the redraw sets this flag
        // again and is redrawn next frame.
        is_changed_ = false;
        redraw();
    }
    draw();
}

void GX_WIDGET::redraw() {
    if (!surface()) return;
    // Local copies keep the background and delegate alive even if drawing replaces the members.
    if (auto b = background_) b->draw(*this);
    if (auto d = delegate_) d->draw_body(*this);
    // Each visible child renders into its own surface and blits itself here at its x and y, in
    // list order, so later children cover earlier ones.
    gx_walk_snapshot(widgets_impl_, [this](const auto& child) { return child->parent_widget() == this; },
                     [](const auto& child) {
                         if (child->is_visible()) child->refresh();
                     });
    // Cleared only after all children have been refreshed.
    changed_children_.clear();
    if (border_ != default_border()) {
        // A local copy keeps the border alive while it draws, even if set_border replaces it.
        std::shared_ptr<GX_BORDER> b = border_;
        b->draw(*this);
    }
}

void GX_WIDGET::draw() {
    GX_WIDGET* p = parent_widget();
    if (p == nullptr) {
        GX_2D_COMPONENT::draw();
        return;
    }
    if (!surface() || !p->surface()) return;
    // The whole surface is copied to (x, y) in the parent's surface; with either surface missing
    // nothing is copied.
    p->surface()->blit_surface_part(*surface(), 0, 0, width(), height(), x(), y());
}

// --- mouse forwarding ------------------------------------------------------------------
//
// Every handler, and update_mouse_focus for the child it enters, holds the
// widget that publishes: a subscriber may take it out of its parent or the
// scene (its last owner) and still read it.

GX_WIDGET* GX_WIDGET::focused_child() const {
    GX_WIDGET* child = mouse_focus();
    // A child taken out of this widget keeps its place in the focus chain
    // until the next motion tells it that the pointer left, but gets nothing
    // else from here.
    return child != nullptr && child->parent_widget() == this ? child : nullptr;
}

GX_WIDGET* GX_WIDGET::forward_target(GX_MOUSE_EVENT& event, bool retarget) {
    if (retarget && focused_child() == nullptr) update_mouse_focus(event.x(), event.y());
    GX_WIDGET* child = focused_child();
    // Event coordinates move into the child's space: the point (50, 30) over a child at (20, 10)
    // becomes (30, 20).
    if (child != nullptr) {
        event.set_position(gx_saturate_int32(int64_t{event.x()} - child->x()),
                           gx_saturate_int32(int64_t{event.y()} - child->y()));
    }
    return child;
}

void GX_WIDGET::handle_mouse_button_down(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    // The press finds its child by its own position.
    update_mouse_focus(event->x(), event->y());
    // ... and those notices may have taken this widget away.
    if (!takes_input_now()) return;
    GX_WIDGET* child = focused_child();
    if (child == nullptr) {
        // The input owner records this widget as the press receiver, which later decides
        // takes_release and hears_gesture.
        if (GX_INPUT_OWNER* owner = GX_INPUT_OWNER::current()) owner->note_press_receiver(*this);
        mouse_button_down_event.publish(event, this);
        GX_INPUT_OWNER::notice_published();
        return;
    }
    // Every level on the way down may set the keyboard focus; the deepest keyboard-sensitive child
    // is set last.
    if (child->is_keyboard_sensitive() && child->takes_input_now()) keyboard_focus().set_new_focus(child);
    forward_target(*event);
    child->handle_mouse_button_down(event);
}

bool GX_WIDGET::takes_release() const {
    const GX_INPUT_OWNER* owner = GX_INPUT_OWNER::current();
    // Without an input owner no release is being routed, so any widget may publish it.
    return owner == nullptr || owner->takes_release(*this);
}

bool GX_WIDGET::hears_gesture() const {
    const GX_INPUT_OWNER* owner = GX_INPUT_OWNER::current();
    // Without an input owner nothing is routed as a gesture.
    return owner != nullptr && owner->is_gesture_receiver(*this);
}

void GX_WIDGET::follow_pointer(int32_t x, int32_t y) {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    update_mouse_focus(x, y);
    if (GX_WIDGET* child = focused_child()) {
        // The position is shifted into the child's space before descending, with 64-bit
        // subtraction before narrowing.
        child->follow_pointer(gx_saturate_int32(int64_t{x} - child->x()), gx_saturate_int32(int64_t{y} - child->y()));
    }
}

void GX_WIDGET::handle_mouse_button_up(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    // The press receiver publishes the release without looking for children under the pointer.
    if (hears_gesture()) {
        GX_INPUT_OWNER::current()->note_release_delivered();
        mouse_button_up_event.publish(event, this);
        GX_INPUT_OWNER::notice_published();
        return;
    }
    update_mouse_focus(event->x(), event->y());
    if (!takes_input_now()) return;
    if (GX_WIDGET* child = forward_target(*event)) {
        child->handle_mouse_button_up(event);
        return;
    }
    // Only the widget that heard the press hears its release.
    if (!takes_release()) return;
    if (GX_INPUT_OWNER* owner = GX_INPUT_OWNER::current()) owner->note_release_delivered();
    mouse_button_up_event.publish(event, this);
    GX_INPUT_OWNER::notice_published();
}

void GX_WIDGET::handle_mouse_clicked(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    if (hears_gesture()) {
        // Unlike the release, the click does not retarget; it follows the current pointer chain.
        mouse_clicked_event.publish(event, this);
        GX_INPUT_OWNER::notice_published();
        return;
    }
    if (GX_WIDGET* child = forward_target(*event)) {
        child->handle_mouse_clicked(event);
        return;
    }
    if (!takes_release()) return;
    mouse_clicked_event.publish(event, this);
    GX_INPUT_OWNER::notice_published();
}

void GX_WIDGET::handle_mouse_moved(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    update_mouse_focus(event->x(), event->y());
    if (GX_WIDGET* child = forward_target(*event)) {
        child->handle_mouse_moved(event);
    } else if (takes_input_now()) {
        mouse_moved_event.publish(event, this);
        GX_INPUT_OWNER::notice_published();
    }
}

void GX_WIDGET::handle_mouse_dragged(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    if (hears_gesture()) {
        mouse_dragged_event.publish(event, this);
        GX_INPUT_OWNER::notice_published();
        return;
    }
    // Drags follow the pointer into and out of children as moves do, so a
    // nested button hears that the pointer left it during a press.
    update_mouse_focus(event->x(), event->y());
    if (GX_WIDGET* child = forward_target(*event)) {
        child->handle_mouse_dragged(event);
    } else if (takes_input_now()) {
        mouse_dragged_event.publish(event, this);
        GX_INPUT_OWNER::notice_published();
    }
}

void GX_WIDGET::handle_mouse_drag_start(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    if (hears_gesture()) {
        mouse_drag_start_event.publish(event, this);
        GX_INPUT_OWNER::notice_published();
        return;
    }
    // No input re-check is needed here, since no notice was published after the first check.
    if (GX_WIDGET* child = forward_target(*event)) {
        child->handle_mouse_drag_start(event);
    } else {
        mouse_drag_start_event.publish(event, this);
        GX_INPUT_OWNER::notice_published();
    }
}

void GX_WIDGET::handle_mouse_drag_stop(const std::shared_ptr<GX_MOUSE_EVENT>& event) {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    if (hears_gesture()) {
        mouse_drag_stop_event.publish(event, this);
        GX_INPUT_OWNER::notice_published();
        return;
    }
    if (GX_WIDGET* child = forward_target(*event)) {
        child->handle_mouse_drag_stop(event);
        return;
    }
    if (!takes_release()) return;
    mouse_drag_stop_event.publish(event, this);
    GX_INPUT_OWNER::notice_published();
}

void GX_WIDGET::handle_mouse_wheel_up() {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    if (hears_gesture()) {
        mouse_wheel_up_event.publish(this);
        GX_INPUT_OWNER::notice_published();
        return;
    }
    // Wheel ticks carry no position, so they follow the existing pointer chain only.
    if (GX_WIDGET* child = focused_child()) {
        child->handle_mouse_wheel_up();
    } else {
        mouse_wheel_up_event.publish(this);
        GX_INPUT_OWNER::notice_published();
    }
}

void GX_WIDGET::handle_mouse_wheel_down() {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    if (hears_gesture()) {
        mouse_wheel_down_event.publish(this);
        GX_INPUT_OWNER::notice_published();
        return;
    }
    if (GX_WIDGET* child = focused_child()) {
        child->handle_mouse_wheel_down();
    } else {
        mouse_wheel_down_event.publish(this);
        GX_INPUT_OWNER::notice_published();
    }
}

void GX_WIDGET::handle_mouse_entered() {
    if (!takes_input_now()) return;
    const auto self = gx_keep_alive(*this);
    // The entry goes down the pointer chain, and only the deepest widget publishes it.
    if (GX_WIDGET* child = focused_child()) {
        child->handle_mouse_entered();
    } else {
        mouse_entered_event.publish(this);
        GX_INPUT_OWNER::notice_published();
    }
}

void GX_WIDGET::handle_mouse_exited() { leave_mouse_focus_chain(); }

void GX_WIDGET::leave_mouse_focus_chain() {
    // Every level the pointer left hears it, the deepest first.
    const auto self = gx_keep_alive(*this);
    if (GX_WIDGET* child = mouse_focus()) {
        // Reset before recursing, so subscribers of the child's exit already see this widget
        // without a pointer child.
        mouse_focus_.reset();
        child->leave_mouse_focus_chain();
    }
    mouse_exited_event.publish(this);
    GX_INPUT_OWNER::notice_published();
}

void GX_WIDGET::update_mouse_focus(int32_t x, int32_t y) {
    GX_WIDGET* hit = nullptr;
    // The loop keeps the last match, the topmost child in drawing order; the bounds are strict, so
    // a child at x 10 with width 20 is hit only for x from 11 to 29.
    for (const auto& child : widgets_impl_) {
        if (child->is_visible() && child->x() < x && x < int64_t{child->x()} + child->width() && child->y() < y &&
            y < int64_t{child->y()} + child->height()) {
            hit = child.get();
        }
    }
    GX_WIDGET* old = mouse_focus();
    if (hit == old) return;
    // The exit and entry subscribers may drop this widget or either child,
    // or move the pointer's child elsewhere.
    const auto self = gx_keep_alive(*this);
    // The guard shows whether the new child survives the exit notices of the old chain.
    const GX_GUARD<GX_WIDGET> next(hit);
    mouse_focus_.reset();
    if (old != nullptr) old->leave_mouse_focus_chain();
    hit = next.get();
    // An exit subscriber may have removed or moved the new child, and then it does not become the
    // pointer child.
    if (hit == nullptr || hit->parent_widget() != this) return;
    mouse_focus_ = hit;
    // The child becomes the pointer child even when it takes no input, but it announces the entry
    // only when it does.
    if (hit->takes_input_now()) {
        const auto held = gx_keep_alive(*hit);
        hit->mouse_entered_event.publish(hit);
        GX_INPUT_OWNER::notice_published();
    }
    // Read from the guard again, since an entry subscriber may have dropped the child; the global
    // mouse focus then follows it.
    if (GX_WIDGET* still = next.get()) ::mouse_focus().set_focus(still);
}
