/*
 * Keeps one pointer to the owner that is current, which scope objects swap and a dying owner
 * clears, and every notice_published goes through it to check. check repeats check_once, which
 * fixes at most one thing per pass in a fixed order (keyboard focus, a stale press, pop-up
 * records, tooltip, then modal layers) and returns at once, so each pass starts again on the
 * changed scene. Press, release and pop-up state is held in guards, so a component destroyed
 * meanwhile reads as none.
 */
#include "engine/widgets/gx_input_owner.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/widgets/gx_component_scene.h"
#include "engine/widgets/gx_focus.h"

namespace {
// Returned by reference so that scope and the owner's destructor can assign it.
GX_INPUT_OWNER*& current_owner() {
    static GX_INPUT_OWNER* owner = nullptr;
    return owner;
}
}  // namespace

GX_INPUT_OWNER::~GX_INPUT_OWNER() {
    // Cleared only when this owner is the current one, so notice_published never reaches an owner
    // that is gone.
    if (current_owner() == this) current_owner() = nullptr;
}

GX_INPUT_OWNER* GX_INPUT_OWNER::current() { return current_owner(); }

void GX_INPUT_OWNER::notice_published() {
    if (GX_INPUT_OWNER* owner = current_owner()) owner->check();
}

// Saves whatever owner was current and puts it back in the destructor, so nested scopes unwind in
// reverse order.
GX_INPUT_OWNER::scope::scope(GX_INPUT_OWNER& owner) : outer_(current_owner()) { current_owner() = &owner; }

GX_INPUT_OWNER::scope::~scope() { current_owner() = outer_; }

// --- the question -----------------------------------------------------------------

bool GX_INPUT_OWNER::is_in_scene(const GX_COMPONENT& c) const { return scene_.has_component(c.input_top()); }

bool GX_INPUT_OWNER::can_take_input(const GX_COMPONENT& c) const { return c.is_input_reachable() && is_in_scene(c); }

bool GX_INPUT_OWNER::can_be_seen(const GX_COMPONENT& c) const { return c.is_input_visible() && is_in_scene(c); }

// --- the checks -------------------------------------------------------------------

void GX_INPUT_OWNER::check() {
    // A check reached from a notice published during a check returns at once instead of starting a
    // second loop.
    if (is_checking_) return;
    // The flag is set on entry and cleared on every exit, even by an exception; the loop below
    // stops after 32 passes even when each one still changes something.
    struct checking {
        bool& flag;
        explicit checking(bool& f) : flag(f) { flag = true; }
        ~checking() { flag = false; }
    } guard(is_checking_);
    // Closing one thing may take the owner of another away (a submenu's
    // item in a menu that just closed): look again until nothing changes.
    for (int pass = 0; pass < 32 && check_once(); ++pass) {
    }
}

void GX_INPUT_OWNER::check_before_input() {
    check();
    // After the checks, so closed pop-ups and removed layers are gone before the pointer is looked
    // up again.
    scene_.refresh_mouse_focus(false);
}

bool GX_INPUT_OWNER::check_once() {
    GX_KEYBOARD_FOCUS& keys = keyboard_focus();
    // The default focus is exempt: dropping it would leave no focus at all, since drop_focus never
    // falls back to the holder itself.
    if (GX_COMPONENT* holder = keys.current_focus();
        holder != nullptr && holder != keys.default_focus() && !can_take_input(*holder)) {
        keys.drop_focus();
        return true;
    }
    // Releasing the press does not end the pass, so the pop-ups are still checked in this same
    // pass.
    if (GX_COMPONENT* pressed = press_target_.get(); pressed != nullptr && !can_take_input(*pressed)) release_press();
    for (auto it = popups_.begin(); it != popups_.end(); ++it) {
        // Kept while a pop-up is in the scene, shown or not: however it is
        // shown again, it closes when its owner cannot take input.
        if (!is_listed(*it)) {
            // The erase invalidates the iterator, so the pass returns at once.
            popups_.erase(it);
            return true;
        }
        GX_COMPONENT* owner = it->owner.get();
        // A record whose owner is gone (null) falls through: its pop-ups are hidden and removed,
        // but close is not called.
        if (!is_open(*it) || (owner != nullptr && can_take_input(*owner))) continue;
        // Out of the list before anything runs: closing may open or close others.
        popup_record closing = std::move(*it);
        popups_.erase(it);
        if (owner != nullptr && closing.close) closing.close();
        for (const auto& g : closing.popups) {
            GX_COMPONENT* popup = g.get();
            if (popup == nullptr) continue;
            // The scene may hold the last reference.
            const auto keep = popup->weak_from_this().lock();
            if (popup->is_visible()) popup->hide();
            if (scene_.has_component(*popup)) scene_.remove_component(*popup);
        }
        return true;
    }
    if (scene_.is_tooltip_visible()) {
        GX_COMPONENT* tipped = tooltip_owner_.get();
        // A disabled component keeps its tip (it often tells why).
        if (tipped == nullptr || !can_be_seen(*tipped)) {
            scene_.hide_tooltip();
            return true;
        }
    }
    for (GX_COMPONENT* c : scene_.components()) {
        // Only window layers are checked; other components in the scene are skipped.
        auto* layer = dynamic_cast<GX_WINDOW_LAYER*>(c);
        if (layer == nullptr) continue;
        GX_WIDGET* window = layer->window();
        if (window == nullptr || !window->is_visible() || !scene_.has_component(*window)) {
            scene_.remove_component(*layer);
            return true;
        }
    }
    return false;
}

// --- the press --------------------------------------------------------------------

void GX_INPUT_OWNER::take_press(GX_COMPONENT& target) {
    press_target_ = &target;
    // A new press forgets who heard the last one; note_press_receiver fills it in again.
    press_receiver_.reset();
}

void GX_INPUT_OWNER::note_press_receiver(GX_COMPONENT& c) {
    // Ignored while no press is held, so a receiver is recorded only for a press that was taken
    // and not yet released.
    if (press_target_) press_receiver_ = &c;
}

void GX_INPUT_OWNER::release_press() {
    press_target_.reset();
    press_receiver_.reset();
}

bool GX_INPUT_OWNER::takes_release(const GX_COMPONENT& c) const {
    // Outside a release every component takes it; during one only the recorded receiver does, so
    // with no receiver recorded nobody does.
    return !is_releasing_ || release_receiver_.get() == &c;
}

void GX_INPUT_OWNER::begin_release(GX_COMPONENT* receiver) {
    is_releasing_ = true;
    // Reset for each notice; note_release_delivered sets it once the receiver publishes.
    is_release_delivered_ = false;
    release_receiver_ = receiver;
}

void GX_INPUT_OWNER::end_release() {
    is_releasing_ = false;
    release_receiver_.reset();
}

// --- pop-ups ----------------------------------------------------------------------

void GX_INPUT_OWNER::open_popup(GX_COMPONENT& owner, std::vector<GX_COMPONENT*> popups, std::function<void()> close) {
    // A second open_popup for the same owner replaces its earlier record instead of adding one.
    std::erase_if(popups_, [&owner](const popup_record& r) { return r.owner.get() == &owner; });
    popup_record r{GX_GUARD<GX_COMPONENT>(&owner), {}, std::move(close)};
    // Null entries become empty guards, which is_open and is_listed skip.
    for (GX_COMPONENT* p : popups) r.popups.emplace_back(p);
    popups_.push_back(std::move(r));
}

bool GX_INPUT_OWNER::is_open(const popup_record& r) const {
    return std::any_of(r.popups.begin(), r.popups.end(), [this](const GX_GUARD<GX_COMPONENT>& g) {
        const GX_COMPONENT* p = g.get();
        return p != nullptr && p->is_visible() && scene_.has_component(*p);
    });
}

bool GX_INPUT_OWNER::is_listed(const popup_record& r) const {
    return std::any_of(r.popups.begin(), r.popups.end(), [this](const GX_GUARD<GX_COMPONENT>& g) {
        const GX_COMPONENT* p = g.get();
        return p != nullptr && scene_.has_component(*p);
    });
}

int GX_INPUT_OWNER::open_popup_count() const {
    return static_cast<int>(std::count_if(popups_.begin(), popups_.end(), [this](const popup_record& r) { return is_open(r); }));
}
