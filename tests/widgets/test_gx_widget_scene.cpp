// Widget scenes: the root widget covering the screen, input routed down the
// widget tree, incremental rendering frame by frame (an idle scene renders
// no widget), the tooltip of the component the pointer rests on, and a
// randomized run in which every notice handler changes the scene's widgets.
#include "engine/widgets/gx_widget_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_combo_box.h"
#include "engine/widgets/gx_context_menu.h"
#include "engine/widgets/gx_drawable_panel.h"
#include "engine/widgets/gx_label.h"
#include "engine/widgets/gx_menu_item.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_slider.h"
#include "engine/widgets/gx_text_box.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_options.h"
#include "engine/widgets/gx_window.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_widget_test;
using scene_type = scripted_scene<GX_WIDGET_SCENE>;

uint32_t rgb_of(const GX_COLOR& c) { return (uint32_t(c.red()) << 16) | (uint32_t(c.green()) << 8) | c.blue(); }

class WidgetSceneTest : public widget_test {};

TEST_F(WidgetSceneTest, RootWidgetCoversTheScreenAsTheFirstComponent) {
    scene_type scene;
    EXPECT_EQ(scene.widget_width(), screen_width);
    EXPECT_EQ(scene.widget_height(), screen_height);
    EXPECT_EQ(scene.optimal_width(), screen_width);
    EXPECT_EQ(scene.optimal_height(), screen_height);
    ASSERT_EQ(scene.components().size(), 1u);
    EXPECT_EQ(scene.components()[0], static_cast<GX_COMPONENT*>(&scene));
    scene.run_stages({{}});
    // Drawn like a panel: the theme's window background.
    EXPECT_EQ(rgb_at(screen(), 5, 5), rgb_of(*theme_colors().window_background()));
    EXPECT_EQ(rgb_at(screen(), screen_width - 1, screen_height - 1), rgb_of(*theme_colors().window_background()));
}

TEST_F(WidgetSceneTest, ChildrenAreDrawnOverTheRootAndOtherComponentsOnTop) {
    scene_type scene;
    auto child = make_widget(20, 10);
    child->set_background(std::make_shared<fill_background>(0xFF0000));
    child->set_position(30, 40);
    scene.add_widget(child);
    auto box = make_box(45, 45, 10, 10, 0x0000FF);
    scene.add_component(box);
    scene.run_stages({{}});
    EXPECT_EQ(rgb_at(screen(), 30, 40), 0xFF0000u);
    EXPECT_EQ(rgb_at(screen(), 49, 49), 0x0000FFu);
    EXPECT_EQ(rgb_at(screen(), 50, 40), rgb_of(*theme_colors().window_background()));
}

TEST_F(WidgetSceneTest, PressOnANestedWidgetReachesItInItsCoordinates) {
    log_type log;
    scene_type scene;
    auto panel = make_widget(60, 50, "panel");
    auto btn = make_widget(20, 10, "button");
    panel->set_position(10, 10);
    btn->set_position(5, 5);
    btn->set_keyboard_sensitive(true);
    panel->add_widget(btn);
    scene.add_widget(panel);
    record_input(*btn, "button", log);
    record_input(*panel, "panel", log);
    scene.run_stages({{motion(20, 20), button(true, 22, 21), key(true, 'k'), button(false, 22, 21)}});
    EXPECT_EQ(log, (log_type{"panel entered", "button entered", "button moved 5,5", "button down 7,6",
                             "button focus received", "button key down 107", "button up 7,6", "button clicked 7,6"}));
    EXPECT_EQ(scene.mouse_focus(), static_cast<GX_COMPONENT*>(&scene));
    EXPECT_EQ(scene.widget_mouse_focus(), panel.get());
    EXPECT_EQ(mouse_focus().current_focus(), btn.get());
}

TEST_F(WidgetSceneTest, IdleSceneRendersNoWidgetAndAChangeRendersOnlyItsChain) {
    scene_type scene;
    auto root_counter = std::make_shared<counting_delegate>();
    scene.set_delegate(root_counter);
    auto a = make_widget(20, 20, "a");
    auto b = make_widget(20, 20, "b");
    b->set_position(40, 0);
    scene.add_widget(a);
    scene.add_widget(b);
    std::vector<std::vector<int>> per_frame;
    scene.on_update = [&](int n) {
        per_frame.push_back({root_counter->bodies, a->counter().bodies, b->counter().bodies});
        if (n == 4) b->set_changed();
    };
    scene.run_stages({{}, {}, {}, {}, {}, {}, {}});
    // Counts seen at the start of each frame: one render at the first frame,
    // none while idle, the root and b once after b's change.
    ASSERT_EQ(per_frame.size(), 7u);
    EXPECT_EQ(per_frame[1], (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(per_frame[3], (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(per_frame[4], (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(per_frame[6], (std::vector<int>{2, 1, 2}));
}

class TooltipTest : public widget_test {
protected:
    void SetUp() override {
        widget_test::SetUp();
        widget_options().set_tooltips_enabled(true);
        widget_options().set_tooltip_show_delay(1000);
    }
};

// A component scene with one component carrying a tooltip; the pointer rests
// at (mx, my) from tick 1000 on.
struct tooltip_fixture {
    scripted_scene<component_scene> scene;
    std::shared_ptr<box_component> box;
    tooltip_fixture(int bx, int by, int bw, int bh) : box(make_box(bx, by, bw, bh)) {
        box->set_tooltip("Tip");
        scene.add_component(box);
    }
    void point_at(int x, int y) { scene.handle_mouse_motion_event(motion_event(x, y)); }
};

TEST_F(TooltipTest, AppearsOnceTheDelayHasPassedStrictly) {
    tooltip_fixture f(10, 10, 30, 30);
    f.point_at(15, 15);
    now_ += 1000;
    f.scene.handle_update_event();
    EXPECT_FALSE(f.scene.is_tooltip_visible());
    now_ += 1;
    f.scene.handle_update_event();
    ASSERT_TRUE(f.scene.is_tooltip_visible());
    GX_LABEL& label = GX_COMPONENT_SCENE::tooltip_label();
    EXPECT_EQ(label.text(), "Tip");
    EXPECT_EQ(label.x(), 15);
    EXPECT_EQ(label.y(), 35);
    EXPECT_EQ(f.scene.components().back(), static_cast<GX_COMPONENT*>(&label));
}

TEST_F(TooltipTest, StaysOnTheScreenNearTheRightAndBottomEdges) {
    tooltip_fixture f(0, 0, screen_width, screen_height);
    GX_LABEL& probe = GX_COMPONENT_SCENE::tooltip_label();
    probe.set_text("Tip");
    probe.resize_to_optimal_size();
    const int w = probe.width();
    const int h = probe.height();
    struct { int mx, my, want_x, want_y; } cases[] = {
        {10, 10, 10, 30},
        {screen_width - w, 10, screen_width - w, 30},
        {screen_width - w + 1, 10, screen_width - 10 - w, 30},
        {10, screen_height - h - 20, 10, screen_height - h},
        {10, screen_height - h - 19, 10, screen_height - h - 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mx) + "," + std::to_string(c.my));
        f.point_at(c.mx, c.my);
        now_ += 1001;
        f.scene.handle_update_event();
        ASSERT_TRUE(f.scene.is_tooltip_visible());
        GX_LABEL& label = GX_COMPONENT_SCENE::tooltip_label();
        EXPECT_EQ(label.x(), c.want_x);
        EXPECT_EQ(label.y(), c.want_y);
    }
}

TEST_F(TooltipTest, AnyInputHidesItAndRestartsTheDelay) {
    tooltip_fixture f(10, 10, 30, 30);
    GX_LABEL& label = GX_COMPONENT_SCENE::tooltip_label();
    std::vector<std::function<void()>> inputs = {
        [&] { f.scene.handle_key_up_event(std::make_shared<GX_KEYBOARD_EVENT>(key(false, 'a'))); },
        [&] { f.scene.handle_mouse_button_down_event(button_event(true, 200, 200)); },
        [&] { f.point_at(16, 16); },
        [&] { f.scene.handle_joystick_hat_event(std::make_shared<GX_JOYSTICK_HAT_EVENT>(SDL_Event{})); },
    };
    f.point_at(15, 15);
    for (auto& input : inputs) {
        now_ += 1001;
        f.scene.handle_update_event();
        ASSERT_TRUE(f.scene.is_tooltip_visible());
        input();
        EXPECT_FALSE(f.scene.is_tooltip_visible());
        EXPECT_FALSE(f.scene.has_component(label));
        EXPECT_EQ(f.scene.last_input_activity(), now_);
        now_ += 1000;
        f.scene.handle_update_event();
        EXPECT_FALSE(f.scene.is_tooltip_visible());
    }
}

TEST_F(TooltipTest, NoTooltipWithoutTextOrWhenSwitchedOff) {
    tooltip_fixture f(10, 10, 30, 30);
    f.box->set_tooltip(std::nullopt);
    f.point_at(15, 15);
    now_ += 5000;
    f.scene.handle_update_event();
    EXPECT_FALSE(f.scene.is_tooltip_visible());
    f.box->set_tooltip("Tip");
    widget_options().set_tooltips_enabled(false);
    f.scene.handle_update_event();
    EXPECT_FALSE(f.scene.is_tooltip_visible());
}

TEST_F(TooltipTest, IsDrawnWithTheThemeTooltipColoursAndAFrame) {
    tooltip_fixture f(10, 10, 100, 80);
    f.scene.on_update = [&](int n) {
        if (n == 1) now_ += 2000;
    };
    f.scene.run_stages({{motion(20, 20)}, {}, {}});
    ASSERT_TRUE(f.scene.is_tooltip_visible());
    GX_LABEL& label = GX_COMPONENT_SCENE::tooltip_label();
    EXPECT_EQ(rgb_at(screen(), label.x(), label.y()), rgb_of(*theme_colors().tooltip_text()));
    EXPECT_EQ(rgb_at(screen(), label.x() + 1, label.y() + 1), rgb_of(*theme_colors().tooltip_background()));
}

// --- random structural changes from inside the notices ---

// A widget scene of panels, buttons, checkboxes, labels, drawable panels
// (with items and nested groups of items), dialogs and context menus, driven
// by random SDL mouse and key events through the scene's event loop. Every
// notice handler of every widget, of every drawable container and of every
// drawable item makes, now and then, one random structural change: it
// removes the sender or a sibling, hides or destroys the parent, adds a
// child, moves the keyboard focus, opens or closes a dialog or a menu, or
// changes a container's items, or hides, shows, enables or disables a
// widget. The pointer makes whole gestures as SDL reports them: presses,
// drags across other widgets, out of the window and along its edges, wheel
// ticks and other buttons in between, releases anywhere. The test holds no widget itself (only weak references), so each
// removal may be a widget's end. The tree must stay consistent, no input
// notice may reach a widget that could not take input (hidden or disabled,
// itself or a parent) when the input arrived, a press's drags and release
// may reach only what heard the press, in order, the scene must hold a
// button exactly while SDL does, no slider may move but the pressed one,
// everything must die with the scene, and the sanitizer build reports any
// use of a freed object.

// Calls on_input as each input event (and each frame's update) arrives,
// before the scene handles it.
class watched_scene : public scripted_scene<GX_WIDGET_SCENE> {
public:
    using base = scripted_scene<GX_WIDGET_SCENE>;
    std::function<void()> on_input;
    std::function<void(const GX_MOUSEBUTTON_EVENT&)> on_press;
    // After the scene has handled a button event.
    std::function<void(const GX_MOUSEBUTTON_EVENT&, bool down)> on_button_handled;

    void handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& e) override {
        arrive();
        base::handle_key_down_event(e);
    }
    void handle_key_up_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& e) override {
        arrive();
        base::handle_key_up_event(e);
    }
    void handle_mouse_motion_event(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& e) override {
        arrive();
        base::handle_mouse_motion_event(e);
    }
    void handle_mouse_button_down_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e) override {
        arrive();
        if (on_press) on_press(*e);
        base::handle_mouse_button_down_event(e);
        if (on_button_handled) on_button_handled(*e, true);
    }
    void handle_mouse_button_up_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e) override {
        arrive();
        base::handle_mouse_button_up_event(e);
        if (on_button_handled) on_button_handled(*e, false);
    }
    void handle_update_event() override {
        arrive();
        base::handle_update_event();
    }

private:
    void arrive() {
        if (on_input) on_input();
    }
};

// With GX_STRESS_ABORT set, the first fault aborts, for a debugger's backtrace.
void stop_here() {
    if (std::getenv("GX_STRESS_ABORT") != nullptr) std::abort();
}

class stress_world {
public:
    using scene_type = watched_scene;

    explicit stress_world(uint32_t seed) : rng_(seed) {}

    std::unique_ptr<scene_type> owned_scene = std::make_unique<scene_type>();
    scene_type& scene = *owned_scene;
    long changes = 0;
    // Changes a handler made to its own publisher.
    long own_changes = 0;

    // Runs `frames` frames with a few random events each.
    long reach_checks = 0;
    long state_checks = 0;
    long gesture_checks = 0;

    void run(int frames) {
        scene.on_input = [this] {
            check_state("input", true);
            check_buttons_and_sliders();
            note_unreachable();
            changes_seen_ = changes;
        };
        scene.on_press = [this](const GX_MOUSEBUTTON_EVENT& e) {
            // A press that begins a gesture: no other button held (its own
            // may be, after a release that SDL lost).
            const uint32_t bit = bit_of(e.button());
            if (bit != 0 && (held_ & ~bit) == 0) gesture_ = gesture{};
        };
        scene.on_button_handled = [this](const GX_MOUSEBUTTON_EVENT& e, bool down) {
            // As SDL counts them: a press sets its button, a release clears it.
            const uint32_t bit = bit_of(e.button());
            held_ = down ? held_ | bit : held_ & ~bit;
            check_buttons_and_sliders();
        };
        // What SDL holds as the scene starts (the last world may have left
        // buttons held); events still queued were posted after the last
        // check, which the first frame makes again.
        pushed_held_ = sdl_held_buttons();
        is_synced_ = false;
        listen_to(scene);
        for (int i = 0; i < 6; ++i) add_child(&scene);
        scene.on_update = [this, frames](int n) {
            budget_ = 40;
            check_tree();
            // Everything posted has been heard: the scene holds what SDL holds.
            if (scene.is_mouse_down() != (sdl_held_buttons() != 0)) {
                ADD_FAILURE() << "at a frame, the scene's button state " << scene.is_mouse_down() << ", SDL's buttons "
                              << sdl_held_buttons();
                stop_here();
            }
            held_ = sdl_held_buttons();
            is_synced_ = true;
            // Keeps the scene populated; the notices do the rest.
            if (alive_widgets() < 8) add_child(random_widget());
            if (n >= frames || ::testing::Test::HasFailure()) {
                scene.end_scene();
                return;
            }
            push_events();
        };
        scene.initialize_scene();
        scene.run(video_subsystem().video_surface());
    }

    // Every widget, container and item is gone with the scene: nothing holds
    // itself or another in a cycle.
    void drop_outside() { outside_.reset(); }
    bool all_gone() const {
        return std::all_of(widgets_.begin(), widgets_.end(), [](const auto& w) { return w.expired(); }) &&
               std::all_of(containers_.begin(), containers_.end(), [](const auto& c) { return c.expired(); });
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }

    // --- the changes ---

    // Called by every handler; the sender is a guard, never held here. When
    // the sender published the notice, it is alive for the whole notice, so
    // the handler may take it away (its last owner may go) and still read it.
    void on_notice(const GX_GUARD<GX_WIDGET>& sender, bool is_publisher = true) {
        if (budget_ <= 0 || depth_ > 6 || !chance(35)) return;
        --budget_;
        ++depth_;
        ++changes;
        GX_WIDGET* s = sender.get();
        if (is_publisher && s != nullptr && s != &scene && chance(45)) {
            change_own(*s);
            ++own_changes;
            read(*s);
        } else {
            change(s);
        }
        --depth_;
    }

    // Takes the publisher away, hides it or gives it another parent (a
    // widget, a panel outside the scene, or the scene itself).
    void change_own(GX_WIDGET& s) {
        switch (pick(3)) {
            case 0: drop(&s); break;
            case 1: s.hide(); break;
            case 2: reparent(s); break;
        }
    }

    // Reads what a freed widget would no longer have (the sanitizer build
    // reports a freed one).
    void read(GX_WIDGET& s) {
        read_sum_ += s.width() + s.height() + s.x() + (s.is_visible() ? 1 : 0) + (s.parent_widget() != nullptr ? 1 : 0);
    }

    void reparent(GX_WIDGET& s) {
        auto* window = dynamic_cast<GX_WINDOW*>(&s);
        GX_WIDGET* p = s.parent_widget();
        // A menu's items stay its elements; a shown window stays on its scene.
        if ((window != nullptr && window->parent_scene() != nullptr) || dynamic_cast<GX_CONTEXT_MENU*>(p) != nullptr) {
            return;
        }
        const auto held = std::static_pointer_cast<GX_WIDGET>(gx_keep_alive(s));
        if (!held) return;
        // A menu put back into the scene by hand is no pop-up of its item
        // (the item opens it as one): it goes to other widgets only.
        if (dynamic_cast<GX_CONTEXT_MENU*>(&s) == nullptr && chance(25)) {
            // To the top of the scene, out of its parent or up the scene's list.
            if (p != nullptr) p->remove_widget(s);
            scene.remove_component(s);
            s.set_position(pick(120), pick(100));
            scene.add_component(held);
            return;
        }
        GX_WIDGET* to = chance(15) ? outside_.get() : random_widget();
        if (owns(s, to)) return;
        if (p == nullptr) scene.remove_component(s);
        to->add_widget(held);
    }

    void change(GX_WIDGET* s) {
        GX_WIDGET* parent = s != nullptr ? s->parent_widget() : nullptr;
        switch (pick(19)) {
            case 0: drop(s); break;  // the sender
            case 1:                  // a sibling (perhaps the sender)
                if (parent != nullptr && !parent->widgets().empty()) {
                    drop(parent->widgets()[static_cast<std::size_t>(pick(static_cast<int>(parent->widgets().size())))].get());
                }
                break;
            case 2:
                if (parent != nullptr && parent != &scene) parent->hide();
                break;
            case 3: drop(parent); break;
            case 4: add_child(s != nullptr ? s : random_widget()); break;
            case 5: keyboard_focus().set_focus(chance(20) ? nullptr : random_widget()); break;
            case 6:
                if (GX_DIALOG* d = random_of(dialogs_)) d->hide_window();
                break;
            case 7: open_dialog(); break;
            case 8: change_items(); break;
            case 9:
                if (GX_WIDGET* w = random_of(widgets_)) chance(50) ? w->show() : w->set_position(pick(120), pick(100));
                break;
            case 10:
                if (GX_WIDGET* w = random_of(widgets_)) chance(80) ? w->enable() : w->disable();
                break;
            case 11: open_menu(); break;
            case 12:
                if (GX_CONTEXT_MENU* m = random_of(menus_)) chance(50) ? m->close_menu_chain() : scene.remove_component(*m);
                break;
            case 13: move_widget(); break;
            case 14: toggle(chance(50) ? s : random_of(widgets_)); break;
            case 15:
                if (GX_COMBOBOX<std::string>* b = random_of(combos_)) chance(70) ? b->show_list() : b->hide_list();
                break;
            case 16:  // a modal window put away without hide_window
                if (GX_DIALOG* d = random_of(dialogs_)) d->hide();
                break;
            case 17: move_widget(); break;
            case 18:
                if (GX_WIDGET* w = random_of(widgets_)) keyboard_focus().set_focus(w);
                break;
        }
    }

    void toggle(GX_WIDGET* w) {
        if (w == nullptr || w == &scene) return;
        switch (pick(4)) {
            case 0: w->hide(); break;
            case 1: w->show(); break;
            case 2: w->disable(); break;
            case 3: w->enable(); break;
        }
    }

    // --- the invariant: input reaches only what can take it ---

    // Whether w is visible and enabled, with every parent, and in the scene.
    bool can_take_input(const GX_COMPONENT& w) const {
        const GX_COMPONENT* top = &w;
        for (const GX_COMPONENT* a = &w; a != nullptr; a = a->input_parent()) {
            if (!a->is_visible() || !a->is_enabled()) return false;
            top = a;
        }
        return scene.has_component(*top);
    }

    // Whether w is visible, with every parent, and in the scene: its
    // tooltip may show, enabled or not.
    bool can_be_seen(const GX_COMPONENT& w) const {
        const GX_COMPONENT* top = &w;
        for (const GX_COMPONENT* a = &w; a != nullptr; a = a->input_parent()) {
            if (!a->is_visible()) return false;
            top = a;
        }
        return scene.has_component(*top);
    }

    // Whether the scene's input owner has looked since this test last
    // changed anything: not inside a change, and no change by another
    // subscriber of the notice being published (a channel cannot stop
    // halfway through its subscribers).
    bool is_settled() const { return depth_ == 0 && changes == changes_seen_ && is_current(); }
    // Whether this world's scene is the one handing out input now (the
    // widgets of a finished scene may still hear its queued notices).
    bool is_current() const { return GX_INPUT_OWNER::current() == &scene.input_owner(); }

    // What the scene's input owner keeps: no pop-up, tooltip or modal layer
    // open for what cannot take input, and a keyboard focus that can take
    // input or is the default. The owner checks after each notice, so the
    // subscribers of one notice may still see what an earlier subscriber of
    // it took away: a fault counts at a notice when the one before saw it
    // too, and always as an input arrives (the owner has checked since the
    // last notice).
    void check_state(const char* notice, bool strict = false) {
        if (strict ? !is_current() && GX_INPUT_OWNER::current() != nullptr : !is_settled()) return;
        ++state_checks;
        std::vector<std::pair<std::string, const void*>> faults;
        for (const auto& weak : combos_) {
            const auto b = weak.lock();
            if (b && b->is_list_visible() && scene.has_component(*b->list()) && !can_take_input(*b)) {
                faults.emplace_back("a drop-down open for a box that cannot take input", b.get());
            }
        }
        for (const auto& weak : items_) {
            const auto item = weak.lock();
            if (item && item->menu()->is_visible() && scene.has_component(*item->menu()) && !can_take_input(*item)) {
                faults.emplace_back("a submenu open for an item that cannot take input", item.get());
            }
        }
        if (scene.is_tooltip_visible()) {
            const GX_COMPONENT* tipped = scene.input_owner().tooltip_owner();
            if (tipped == nullptr || !can_be_seen(*tipped)) faults.emplace_back("a tooltip of what cannot be seen", tipped);
        }
        for (GX_COMPONENT* c : scene.components()) {
            if (auto* layer = dynamic_cast<GX_WINDOW_LAYER*>(c)) {
                const GX_WIDGET* window = layer->window();
                if (window == nullptr || !window->is_visible() || !scene.has_component(*window)) {
                    faults.emplace_back("a modal layer without its window", layer);
                }
            }
        }
        const GX_KEYBOARD_FOCUS& keys = keyboard_focus();
        if (const GX_COMPONENT* holder = keys.current_focus();
            holder != nullptr && holder != keys.default_focus() && !can_take_input(*holder)) {
            faults.emplace_back("the keyboard focus holder cannot take input", holder);
        }
        for (const auto& fault : faults) {
            if (strict || std::find(faults_seen_.begin(), faults_seen_.end(), fault) != faults_seen_.end()) {
                ADD_FAILURE() << notice << ": " << fault.first;
                stop_here();
            }
        }
        faults_seen_ = std::move(faults);
    }

    // The widgets that cannot take input as an input arrives.
    void note_unreachable() {
        std::erase_if(widgets_, [](const auto& w) { return w.expired(); });
        unreachable_.clear();
        is_scene_unreachable_ = !can_take_input(scene);
        for (const auto& weak : widgets_) {
            if (auto w = weak.lock(); w && !can_take_input(*w)) unreachable_.push_back(w);
        }
    }

    // Weak references: a widget made later at a freed one's address is another.
    bool was_unreachable(const GX_WIDGET* w) const {
        if (w == &scene) return is_scene_unreachable_;
        return std::any_of(unreachable_.begin(), unreachable_.end(),
                           [w](const auto& weak) { return weak.lock().get() == w; });
    }

    void check_reached(const GX_GUARD<GX_WIDGET>& g, const char* notice) {
        check_state(notice);
        const GX_WIDGET* w = g.get();
        if (w == nullptr) return;
        ++reach_checks;
        if (was_unreachable(w)) {
            ADD_FAILURE() << notice << " reached a widget that could not take input (visible " << w->is_visible()
                          << ", enabled " << w->is_enabled() << ", reachable now " << can_take_input(*w) << ")";
            stop_here();
        }
        if (is_settled() && !can_take_input(*w)) ADD_FAILURE() << notice << " reached a widget that cannot take input now";
        check_gesture(g, notice);
    }

    // --- the invariant: a press, its drags and its release are one gesture ---

    static uint32_t bit_of(int button) {
        return button >= 1 && button <= 3 ? uint32_t{1} << (button - 1) : 0;
    }

    // Press, drag start, drags, drag stop, release and click reach only the
    // widget that took the press, in that order, each (but the drags) at
    // most once; a wheel tick during a press reaches only that widget too.
    void check_gesture(const GX_GUARD<GX_WIDGET>& g, const char* notice) {
        // A widget of this world may be shown in the next world's scene (a
        // dialog opened by a late notice): that scene's gestures are not
        // this world's.
        if (!is_current()) return;
        const std::string n = notice;
        const bool during_press = held_ != 0;
        const bool is_wheel = n == "wheel up" || n == "wheel down";
        if (n != "button down" && n != "button up" && n != "clicked" && n != "drag start" && n != "dragged" &&
            n != "drag stop" && !(is_wheel && during_press)) {
            return;
        }
        ++gesture_checks;
        const GX_WIDGET* w = g.get();
        auto fault = [&](const char* what) {
            ADD_FAILURE() << notice << ": " << what << " (" << typeid(*w).name() << ", stage " << gesture_.stage
                          << ")";
            stop_here();
        };
        if (n == "button down") {
            if (gesture_.stage != gesture::idle) return fault("a second press notice in one gesture");
            gesture_.who = g;
            gesture_.stage = gesture::down;
            if (auto* slider = dynamic_cast<const GX_SLIDER*>(w)) slider_moves_.push_back(slider);
            return;
        }
        if (gesture_.stage == gesture::idle || gesture_.who.get() != w) return fault("reached what did not take the press");
        if (is_wheel) return;
        if (n == "drag start") {
            if (gesture_.stage != gesture::down) return fault("drag start out of order");
            gesture_.stage = gesture::dragging;
        } else if (n == "dragged") {
            if (gesture_.stage != gesture::dragging) return fault("drag out of order");
            if (auto* slider = dynamic_cast<const GX_SLIDER*>(w)) slider_moves_.push_back(slider);
        } else if (n == "button up") {
            if (gesture_.stage != gesture::down && gesture_.stage != gesture::dragging) {
                return fault("release out of order");
            }
            gesture_.was_dragged = gesture_.stage == gesture::dragging;
            gesture_.stage = gesture::released;
        } else if (n == "drag stop" || n == "clicked") {
            if (gesture_.stage != gesture::released || gesture_.was_dragged != (n == "drag stop")) {
                return fault("drag stop or click out of order");
            }
            gesture_.stage = gesture::done;
        }
    }

    // At every input: the scene holds a button exactly while SDL does, and
    // no slider moved but the one that heard the press.
    void check_buttons_and_sliders() {
        if (!is_current() && GX_INPUT_OWNER::current() != nullptr) return;
        if (is_synced_ && scene.is_mouse_down() != (held_ != 0)) {
            ADD_FAILURE() << "the scene's button state " << scene.is_mouse_down() << ", SDL's buttons " << held_;
            stop_here();
        }
        for (auto& [weak, value] : sliders_) {
            const auto slider = weak.lock();
            if (!slider) continue;
            const bool heard = std::find(slider_moves_.begin(), slider_moves_.end(), slider.get()) != slider_moves_.end();
            if (slider->current_value() != value && !heard) {
                ADD_FAILURE() << "a slider that did not take the press moved from " << value << " to "
                              << slider->current_value();
                stop_here();
            }
            value = slider->current_value();
        }
        slider_moves_.clear();
    }

    // Takes the widget out of whatever holds it: its parent, or the scene.
    void drop(GX_WIDGET* w) {
        if (w == nullptr || w == &scene) return;
        if (auto* window = dynamic_cast<GX_WINDOW*>(w); window != nullptr && window->parent_scene() != nullptr) {
            window->hide_window();
        } else if (GX_WIDGET* p = w->parent_widget()) {
            // A menu's items stay its elements: it is closed instead.
            if (auto* menu = dynamic_cast<GX_CONTEXT_MENU*>(p)) {
                menu->close_menu_chain();
            } else {
                p->remove_widget(*w);
            }
        } else {
            scene.remove_component(*w);
        }
    }

    GX_WIDGET* random_widget() {
        std::vector<GX_WIDGET*> alive{&scene};
        for (const auto& w : widgets_) {
            if (auto held = w.lock()) alive.push_back(held.get());
        }
        // Every raw pointer here has an owner besides this function.
        return alive[static_cast<std::size_t>(pick(static_cast<int>(alive.size())))];
    }

    template <class T>
    std::shared_ptr<T> random_held(const std::vector<std::weak_ptr<T>>& list) {
        std::vector<std::shared_ptr<T>> alive;
        for (const auto& w : list) {
            if (auto held = w.lock()) alive.push_back(held);
        }
        if (alive.empty()) return nullptr;
        return alive[static_cast<std::size_t>(pick(static_cast<int>(alive.size())))];
    }
    // A live one, or none; not held here (its owners keep it alive).
    template <class T>
    T* random_of(const std::vector<std::weak_ptr<T>>& list) {
        return random_held(list).get();
    }

    // Whether `owner` holds `w`, or one of w's owners: up every chain of
    // owners (a widget's parent, a submenu's menu item, which may lie in
    // another chain than the submenu's own parent).
    static bool owns(const GX_WIDGET& owner, GX_WIDGET* w) {
        std::vector<GX_WIDGET*> open{w};
        std::vector<GX_WIDGET*> seen;
        while (!open.empty()) {
            GX_WIDGET* a = open.back();
            open.pop_back();
            if (a == nullptr || std::find(seen.begin(), seen.end(), a) != seen.end()) continue;
            if (a == &owner) return true;
            seen.push_back(a);
            open.push_back(a->parent_widget());
            if (auto* menu = dynamic_cast<GX_CONTEXT_MENU*>(a)) open.push_back(menu->parent_menu_item());
        }
        return false;
    }

    // A dialog to the front, or a child widget to another parent (never to
    // one that it owns, which would make a cycle of owners).
    void move_widget() {
        if (chance(40)) {
            if (GX_DIALOG* d = random_of(dialogs_)) d->bring_to_front();
            return;
        }
        std::shared_ptr<GX_WIDGET> w = random_held(widgets_);
        GX_WIDGET* to = chance(15) ? outside_.get() : random_widget();
        if (!w || w->parent_widget() == nullptr || dynamic_cast<GX_CONTEXT_MENU*>(w->parent_widget()) != nullptr) return;
        if (owns(*w, to)) return;
        to->add_widget(std::move(w));
    }

    std::shared_ptr<GX_WIDGET> new_widget() {
        const int32_t w = 5 + pick(40);
        const int32_t h = 5 + pick(30);
        std::shared_ptr<GX_WIDGET> made;
        switch (pick(9)) {
            case 7:
            case 8: {
                std::shared_ptr<GX_SLIDER> slider;
                if (pick(2) == 0) {
                    slider = gx_make_horizontal<GX_SLIDER>(0, 100);
                    slider->set_size(w + 30, 12);
                } else {
                    slider = gx_make_vertical<GX_SCROLLBAR>(0, 100);
                    slider->set_size(12, h + 30);
                }
                sliders_.emplace_back(slider, slider->current_value());
                made = slider;
                break;
            }
            case 5: {
                auto box = gx_make_combo_box();
                for (int i = 1 + pick(8); i > 0; --i) box->add_element(std::string(1, static_cast<char>('a' + i)));
                box->list()->selection_changed_event.subscribe([this, g = GX_GUARD<GX_WIDGET>(box.get())](const auto&) {
                    check_state("list selection");
                    on_notice(g, false);
                    if (depth_ == 0) changes_seen_ = changes;
                });
                combos_.push_back(box);
                made = box;
                break;
            }
            case 6: made = gx_make_with_size<GX_TEXTBOX>(w + 20, 19); break;
            case 0: made = gx_make_with_size<GX_PANEL>(w, h); break;
            case 1: made = gx_make_with_size<GX_BUTTON>(w, h); break;
            case 2: made = gx_make_with_size<GX_CHECKBOX>(w, h); break;
            case 3: made = gx_make_with_text<GX_LABEL>("x"); break;
            case 4: {
                auto panel = gx_make_with_size<GX_DRAWABLE_PANEL>(w, h);
                for (int i = pick(4); i > 0; --i) panel->container()->extend(new_item(panel.get(), 1));
                listen(panel.get(), panel->container());
                made = panel;
                break;
            }
        }
        if (chance(30)) made->set_tooltip("tip");
        if (chance(30)) made->set_keyboard_sensitive(true);
        listen(made);
        return made;
    }

    void add_child(GX_WIDGET* parent) {
        if (parent == nullptr || alive_widgets() > 50) return;
        auto child = new_widget();
        child->set_position(pick(std::max(parent->width(), 1)), pick(std::max(parent->height(), 1)));
        parent->add_widget(std::move(child));
    }

    void open_dialog() {
        if (alive_widgets() > 50) return;
        auto d = gx_make_dialog("d", 50 + pick(60), 40 + pick(40));
        d->set_position(pick(100), pick(80));
        d->set_modal(chance(30));
        listen(d);
        listen(d->close_button());
        listen(d->title_label());
        d->close_button_clicked_event.subscribe([this, g = GX_GUARD<GX_WIDGET>(d.get())] { on_notice(g); });
        for (int i = pick(3); i > 0; --i) add_child(d.get());
        dialogs_.push_back(d);
        d->show_window();
    }

    void open_menu() {
        if (alive_widgets() > 50) return;
        auto menu = gx_make_context_menu();
        listen(menu);
        auto item = gx_make_with_text<GX_MENU_ITEM>("more");
        listen(item);
        items_.push_back(item);
        listen(item->menu());
        auto inner = gx_make_with_size<GX_BUTTON>(30, 10);
        listen(inner);
        item->add_item(inner);
        menu->add_item(item);
        auto plain = gx_make_with_size<GX_BUTTON>(30, 10);
        listen(plain);
        menu->add_item(plain);
        menu->set_position(pick(140), pick(100));
        menus_.push_back(menu);
        scene.add_component(menu);
        menu->show_menu();
    }

    // An item of a drawable panel's container: a rectangle, a picture, or a
    // group of items of its own.
    std::shared_ptr<GX_DRAWABLE> new_item(GX_WIDGET* panel, int level) {
        const double x = pick(40);
        const double y = pick(30);
        if (level < 3 && chance(30)) {
            auto group = std::make_shared<GX_DRAWABLE_CONTAINER>();
            group->set_x_y(pick(20), pick(20));
            for (int i = 1 + pick(3); i > 0; --i) group->extend(new_item(panel, level + 1));
            listen(panel, group);
            return group;
        }
        if (chance(50)) {
            auto picture = bitmap_factory().create_empty_bitmap(3 + pick(15), 3 + pick(15));
            picture->set_x_y(static_cast<int32_t>(x), static_cast<int32_t>(y));
            return picture;
        }
        auto rectangle = gx_new_rectangle(x, y, x + 2 + pick(20), y + 2 + pick(20));
        listen_drawable(panel, *rectangle);
        return rectangle;
    }

    void change_items() {
        GX_DRAWABLE_CONTAINER* raw = random_of(containers_);
        if (raw == nullptr) return;
        switch (pick(4)) {
            case 0: raw->wipe_out(); break;
            case 1:
                if (!raw->is_empty()) raw->prune(raw->i_th(1 + pick(raw->count())).get());
                break;
            case 2: raw->extend(new_item(random_widget(), 2)); break;
            case 3: raw->put_front(new_item(random_widget(), 2)); break;
        }
    }

    int alive_widgets() const {
        return static_cast<int>(std::count_if(widgets_.begin(), widgets_.end(), [](const auto& w) { return !w.expired(); }));
    }

    // --- the handlers ---

    void listen(const std::shared_ptr<GX_WIDGET>& w) {
        widgets_.push_back(w);
        listen_to(*w);
    }

    void listen_to(GX_WIDGET& w) {
        const GX_GUARD<GX_WIDGET> g(&w);
        auto hear = [this, g](auto&&...) {
            check_state("notice");
            on_notice(g);
            if (depth_ == 0) changes_seen_ = changes;
        };
        // Input notices; leaving notices (exited, focus lost) may reach a
        // widget that was just hidden.
        auto input = [this, g](const char* notice) {
            return [this, g, notice](auto&&...) {
                check_reached(g, notice);
                on_notice(g);
                if (depth_ == 0) changes_seen_ = changes;
            };
        };
        w.mouse_button_down_event.subscribe(input("button down"));
        w.mouse_button_up_event.subscribe(input("button up"));
        w.mouse_clicked_event.subscribe(input("clicked"));
        w.mouse_moved_event.subscribe(input("moved"));
        w.mouse_dragged_event.subscribe(input("dragged"));
        w.mouse_drag_start_event.subscribe(input("drag start"));
        w.mouse_drag_stop_event.subscribe(input("drag stop"));
        w.mouse_wheel_up_event.subscribe(input("wheel up"));
        w.mouse_wheel_down_event.subscribe(input("wheel down"));
        w.mouse_entered_event.subscribe(input("entered"));
        w.mouse_exited_event.subscribe(hear);
        w.key_down_event.subscribe(input("key down"));
        w.key_up_event.subscribe(input("key up"));
        w.focus_received_event.subscribe(hear);
        w.focus_lost_event.subscribe(hear);
        w.move_event.subscribe(hear);
        w.resize_event.subscribe(hear);
        w.show_event.subscribe(hear);
        w.hide_event.subscribe(hear);
        if (auto* b = dynamic_cast<GX_BUTTON*>(&w)) b->clicked_event.subscribe(hear);
        if (auto* c = dynamic_cast<GX_CHECKBOX*>(&w)) {
            c->checked_event.subscribe(hear);
            c->unchecked_event.subscribe(hear);
        }
        if (auto* m = dynamic_cast<GX_CONTEXT_MENU*>(&w)) m->selection_changed_event.subscribe(hear);
        if (auto* slider = dynamic_cast<GX_SLIDER*>(&w)) slider->position_changed_event.subscribe(hear);
        if (auto* box = dynamic_cast<GX_TEXTBOX*>(&w)) {
            box->text_changed_event.subscribe(hear);
            box->return_pressed_event.subscribe(hear);
        }
        if (auto* window = dynamic_cast<GX_WINDOW*>(&w)) {
            // The modal layer speaks for its window (which did not publish).
            GX_WINDOW_LAYER& layer = *window->window_layer();
            auto for_window = [this, g](auto&&...) {
                check_state("notice");
                on_notice(g, false);
                if (depth_ == 0) changes_seen_ = changes;
            };
            layer.mouse_button_down_event.subscribe(for_window);
            layer.mouse_clicked_event.subscribe(for_window);
            layer.mouse_moved_event.subscribe(for_window);
            layer.mouse_entered_event.subscribe(for_window);
            layer.mouse_exited_event.subscribe(for_window);
            layer.key_down_event.subscribe(for_window);
        }
    }

    // The container's own and on-item channels speak for `panel`.
    void listen(GX_WIDGET* panel, const std::shared_ptr<GX_DRAWABLE_CONTAINER>& c) {
        containers_.push_back(c);
        GX_DRAWABLE_CONTAINER& container = *c;
        listen_drawable(panel, container);
        const GX_GUARD<GX_WIDGET> g(panel);
        auto hear = [this, g](auto&&...) { on_notice(g, false); };
        container.mouse_button_down_on_item_event.subscribe(hear);
        container.mouse_button_up_on_item_event.subscribe(hear);
        container.mouse_motion_on_item_event.subscribe(hear);
    }

    void listen_drawable(GX_WIDGET* panel, GX_DRAWABLE& d) {
        const GX_GUARD<GX_WIDGET> g(panel);
        auto hear = [this, g](auto&&...) {
            if (chance(30)) change_items();
            on_notice(g, false);
        };
        d.mouse_button_down_event().subscribe(hear);
        d.mouse_button_up_event().subscribe(hear);
        d.mouse_motion_event().subscribe(hear);
    }

    // --- the input ---

    // Events as SDL gives them: a button goes down only while up and up
    // only while down, a wheel tick is a press and a release at once, and
    // a pointer that leaves the window is reported at its edge. Whole
    // gestures: a press, moves across other widgets, out of the window and
    // along its edges, wheel ticks and other buttons in between, and a
    // release wherever the pointer is.
    void push_events() {
        auto push = [](SDL_Event e) { post_mouse_event(e); };
        for (int i = pick(12); i > 0; --i) {
            const int kind = pick(100);
            if (kind < 52) {
                if (pushed_held_ != 0 && chance(25)) {
                    to_edge();
                } else {
                    aim();
                }
                push(motion(x_, y_));
            } else if (kind < 80) {
                // The left button mostly; now and then another one, or the
                // wheel.
                const int b = chance(80) ? SDL_BUTTON_LEFT : chance(50) ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
                if (chance(12)) {
                    const int wheel = chance(50) ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
                    push(button(true, x_, y_, wheel));
                    push(button(false, x_, y_, wheel));
                } else if ((pushed_held_ & bit_of(b)) != 0 && chance(15)) {
                    // Pressed again: SDL lost its release (it happened
                    // outside the window, say).
                    push(button(true, x_, y_, b));
                } else if ((pushed_held_ & bit_of(b)) != 0 || (pushed_held_ != 0 && chance(60))) {
                    // Released where the pointer is: often at the window's edge.
                    const int held = (pushed_held_ & bit_of(b)) != 0 ? b : first_held();
                    push(button(false, x_, y_, held));
                    pushed_held_ &= ~bit_of(held);
                } else {
                    push(button(true, x_, y_, b));
                    pushed_held_ |= bit_of(b);
                }
            } else {
                push(key(chance(50), 'a' + pick(3)));
            }
        }
    }

    int first_held() const {
        for (int b = 1; b <= 3; ++b) {
            if ((pushed_held_ & bit_of(b)) != 0) return b;
        }
        return SDL_BUTTON_LEFT;
    }

    // Out of the window: SDL reports the nearest edge (x = 0, y = 0 or the
    // last column or row).
    void to_edge() {
        switch (pick(4)) {
            case 0: x_ = 0; break;
            case 1: y_ = 0; break;
            case 2: x_ = 159; break;
            case 3: y_ = 119; break;
        }
        if (chance(30)) y_ = pick(120);
    }

    // Somewhere on the screen, or on a widget, or just either side of one of
    // its four edges.
    void aim() {
        GX_WIDGET* w = chance(70) ? random_widget() : nullptr;
        if (w == nullptr) {
            x_ = pick(160);
            y_ = pick(120);
            return;
        }
        const int32_t edge = pick(4);
        const int32_t ax = w->absolute_x();
        const int32_t ay = w->absolute_y();
        x_ = ax + pick(std::max(w->width(), 1));
        y_ = ay + pick(std::max(w->height(), 1));
        if (edge == 0) x_ = ax - 1 + 2 * pick(2);
        if (edge == 1) x_ = ax + w->width() - 1 + pick(2);
        if (edge == 2) y_ = ay - 1 + 2 * pick(2);
        if (edge == 3) y_ = ay + w->height() - 1 + pick(2);
        x_ = std::clamp(x_, 0, 159);
        y_ = std::clamp(y_, 0, 119);
    }

    void check_tree() {
        for (const auto& weak : widgets_) {
            const auto w = weak.lock();
            if (!w) continue;
            for (const auto& child : w->widgets()) EXPECT_EQ(child->parent_widget(), w.get());
            if (GX_WIDGET* p = w->parent_widget()) {
                const auto& siblings = p->widgets();
                EXPECT_TRUE(std::any_of(siblings.begin(), siblings.end(), [&](const auto& c) { return c == w; }));
            }
        }
    }

    std::mt19937 rng_;
    // A panel outside every scene, for moves out of sight.
    std::shared_ptr<GX_PANEL> outside_ = gx_make_with_size<GX_PANEL>(100, 100);
    std::vector<std::weak_ptr<GX_COMBOBOX<std::string>>> combos_;
    std::vector<std::weak_ptr<GX_MENU_ITEM>> items_;
    // The gesture under way, as its notices arrive.
    struct gesture {
        enum stage_type { idle, down, dragging, released, done };
        GX_GUARD<GX_WIDGET> who;
        int stage = idle;
        bool was_dragged = false;
    };
    gesture gesture_;
    // The buttons held as the scene has handled them, and as pushed.
    uint32_t held_ = 0;
    uint32_t pushed_held_ = 0;
    // held_ follows SDL's count from the first frame on.
    bool is_synced_ = false;
    std::vector<std::pair<std::weak_ptr<GX_SLIDER>, int32_t>> sliders_;
    // Sliders that heard their press or drag since the last input.
    std::vector<const GX_SLIDER*> slider_moves_;
    long changes_seen_ = 0;
    std::vector<std::pair<std::string, const void*>> faults_seen_;
    std::vector<std::weak_ptr<GX_WIDGET>> widgets_;
    std::vector<std::weak_ptr<GX_DRAWABLE_CONTAINER>> containers_;
    std::vector<std::weak_ptr<GX_DIALOG>> dialogs_;
    std::vector<std::weak_ptr<GX_CONTEXT_MENU>> menus_;
    int budget_ = 0;
    int depth_ = 0;
    long read_sum_ = 0;
    int32_t x_ = 80;
    int32_t y_ = 60;
    std::vector<std::weak_ptr<GX_WIDGET>> unreachable_;
    bool is_scene_unreachable_ = false;
};

class WidgetSceneStressTest : public gx_look_test::look_test {};

TEST_F(WidgetSceneStressTest, NoticeHandlersMayChangeTheSceneAtRandom) {
    // 20240611 and 7 found a press that reached nobody, and a press over
    // nothing after a press kept, whose releases still went on; 104 notices
    // heard at a scene's end without a check; 122 a new scene whose queued
    // notices were heard before the focus the last scene left was checked;
    // 76 an input that reached what the check before it had shown; 1192
    // and 1231 drags heard without their start by a receiver that was out of
    // reach at the drag's first motion; 1529 a dialog of the first world
    // shown in the second world's scene.
    std::vector<uint32_t> seeds{20240611u, 7u, 104u, 122u, 76u, 1192u, 1231u, 1529u};
    if (const char* chosen = std::getenv("GX_STRESS_SEED")) {
        seeds = {static_cast<uint32_t>(std::strtoul(chosen, nullptr, 10))};
    }
    widget_options().set_tooltip_show_delay(40);
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " (GX_STRESS_SEED=" << seed << " replays it)");
        // Also written here, for a run that the sanitizer ends without a report.
        std::fprintf(stderr, "widget scene stress: seed %u\n", seed);
        // Each seed from no button held; two scenes one after the other: the
        // second starts with what the first left in the shared focus
        // holders, the buttons SDL still holds and a resting pointer.
        set_sdl_mouse_buttons(0);
        gx_test::drain_stale_events();
        stress_world world(seed);
        set_running_scene(&world.scene);
        world.run(300);
        set_running_scene(nullptr);
        stress_world next(seed ^ 0x9E3779B9u);
        set_running_scene(&next.scene);
        next.run(300);
        set_running_scene(nullptr);
        for (stress_world* w : {&world, &next}) {
            EXPECT_GT(w->changes, 500);
            EXPECT_GT(w->own_changes, 100);
            EXPECT_GT(w->reach_checks, 500);
            EXPECT_GT(w->state_checks, 500);
            EXPECT_GT(w->gesture_checks, 100);
            w->owned_scene.reset();
            w->drop_outside();
        }
        component_event_queue().flush();
        EXPECT_TRUE(world.all_gone());
        EXPECT_TRUE(next.all_gone());
    }
}

}  // namespace
