// gx_input_owner.h: GX_INPUT_OWNER, the one keeper of a component scene's
// input state: the component that took the press (and the widget in it that
// heard it), the pop-ups open in the scene (drop-down lists, submenus) with
// the components they belong to, the component whose tooltip shows, and,
// through the scene, its mouse focus, its modal layers and the keyboard
// focus while the scene runs.
//
// It asks one question of each of them: can this component take input now
// (can_take_input: visible and enabled, with every parent, and its top-level
// component in the scene)? It asks before the scene routes an input, after
// every notice that an input (or the scene's flush) publishes, and once per
// frame; whatever fails it is closed or moved at once: the keyboard focus
// goes to the default focus, a pop-up whose owner fails is closed, the
// press is released (its drags and release then go nowhere), a modal layer
// whose window is hidden or out of the scene leaves the scene. The tooltip
// goes only when its component can no longer be seen (can_be_seen): a
// disabled one keeps it. The answers are kept by the components
// (GX_COMPONENT::is_input_reachable), so the checks after each notice cost
// little, however deep the focus holder lies.
// The mouse focus is looked up again at the pointer only before an input
// and at a frame, since that publishes exits and entries.
//
// While its scene hands out an input or runs a frame the owner is current
// (GX_INPUT_OWNER::current()); components ask it whether they are in the
// scene, and widgets tell it who heard the press; the scene hands that one
// the rest of the press's gesture. Closing never publishes at once (the notices are
// queued), so a check may run in the middle of any notice.
//
// The owner belongs to its scene and holds nothing alive: every reference
// is a guard.
#pragma once

#include <functional>
#include <vector>

#include "engine/widgets/gx_component.h"

class GX_COMPONENT_SCENE;

class GX_INPUT_OWNER {
public:
    explicit GX_INPUT_OWNER(GX_COMPONENT_SCENE& scene) : scene_(scene) {}
    ~GX_INPUT_OWNER();
    GX_INPUT_OWNER(const GX_INPUT_OWNER&) = delete;
    GX_INPUT_OWNER& operator=(const GX_INPUT_OWNER&) = delete;

    // The owner of the scene that is handing out an input or running a
    // frame now, or none.
    static GX_INPUT_OWNER* current();
    // After a notice of an input: the current owner (if any) checks.
    static void notice_published();

    // Makes the owner current for its lifetime (nested scopes restore).
    class scope {
    public:
        explicit scope(GX_INPUT_OWNER& owner);
        ~scope();
        scope(const scope&) = delete;
        scope& operator=(const scope&) = delete;

    private:
        GX_INPUT_OWNER* outer_;
    };

    // --- the question ---
    // Whether c's top-level component (c itself, or the last of its input
    // parents) is one of the scene's components.
    bool is_in_scene(const GX_COMPONENT& c) const;
    // Visible and enabled with every parent, and in the scene.
    bool can_take_input(const GX_COMPONENT& c) const;
    // Visible with every parent, and in the scene (enabled or not): what
    // may show its tooltip.
    bool can_be_seen(const GX_COMPONENT& c) const;

    // --- the checks ---
    // Everything but the mouse focus: keyboard focus, pop-ups, tooltip,
    // modal layers, press. Publishes nothing.
    void check();
    // check, then the mouse focus again at the pointer when it is hidden or
    // out of the scene (publishes its exit and the entry of what is there).
    void check_before_input();

    // --- the press ---
    // A press taken by `target` (a top-level component); nobody heard it
    // yet.
    void take_press(GX_COMPONENT& target);
    // The widget (or component) that published the press. A press that
    // nobody published has a release that goes nowhere.
    void note_press_receiver(GX_COMPONENT& c);
    GX_COMPONENT* press_target() const { return press_target_.get(); }
    GX_COMPONENT* press_receiver() const { return press_receiver_.get(); }
    void release_press();
    // While a notice of the press's gesture (drag start, drag, drag stop,
    // release, click, a wheel tick during the press) is handed out: whether
    // c is the one that heard the press (any component when none is being
    // handed out), and whether c is that one itself (it publishes the
    // notice instead of passing it on).
    bool takes_release(const GX_COMPONENT& c) const;
    bool is_gesture_receiver(const GX_COMPONENT& c) const {
        return is_releasing_ && release_receiver_.get() == &c;
    }
    void note_release_delivered() { is_release_delivered_ = true; }

    // --- pop-ups ---
    // `popups`, shown in the scene on behalf of `owner`, close (close, then
    // each is hidden and taken out of the scene) as soon as the owner cannot
    // take input; when the owner is gone they are hidden and taken out. The
    // record stays while a pop-up is in the scene, so one shown again by
    // other means closes too.
    void open_popup(GX_COMPONENT& owner, std::vector<GX_COMPONENT*> popups, std::function<void()> close);
    // How many recorded pop-ups are open (shown and in the scene).
    int open_popup_count() const;

    // --- tooltip ---
    void set_tooltip_owner(GX_COMPONENT* c) { tooltip_owner_ = c; }
    GX_COMPONENT* tooltip_owner() const { return tooltip_owner_.get(); }

private:
    struct popup_record {
        GX_GUARD<GX_COMPONENT> owner;
        std::vector<GX_GUARD<GX_COMPONENT>> popups;
        std::function<void()> close;
    };
    friend class GX_COMPONENT_SCENE;
    // From the scene, around each notice of a press's gesture.
    void begin_release(GX_COMPONENT* receiver);
    void end_release();
    bool is_release_delivered() const { return is_release_delivered_; }

    // A pop-up of the record is shown in the scene.
    bool is_open(const popup_record& r) const;
    // A pop-up of the record is in the scene, shown or not.
    bool is_listed(const popup_record& r) const;
    // One pass; true when it closed or moved something.
    bool check_once();

    GX_COMPONENT_SCENE& scene_;
    GX_GUARD<GX_COMPONENT> press_target_;
    GX_GUARD<GX_COMPONENT> press_receiver_;
    GX_GUARD<GX_COMPONENT> release_receiver_;
    bool is_releasing_ = false;
    bool is_release_delivered_ = false;
    std::vector<popup_record> popups_;
    GX_GUARD<GX_COMPONENT> tooltip_owner_;
    bool is_checking_ = false;
};
