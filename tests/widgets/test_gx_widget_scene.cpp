// Widget scenes: the root widget covering the screen, input routed down the
// widget tree, incremental rendering frame by frame (an idle scene renders
// no widget), and the tooltip of the component the pointer rests on.
#include "engine/widgets/gx_widget_scene.h"

#include <gtest/gtest.h>

#include "engine/widgets/gx_label.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_options.h"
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

}  // namespace
