// Windows and dialogs: showing, raising and hiding on the running component
// scene (with the modal layer), the warnings without a component scene, and
// the dialog's title bar, close button and dragging.
#include "engine/widgets/gx_window.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/gx_backgrounds.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_widget_options.h"
#include "tests/support/test_support.h"
#include "tests/widgets/hand_support.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_look_test;
using gx_widget_test::button;
using gx_widget_test::log_type;
using gx_widget_test::motion;
using scene_type = gx_widget_test::scripted_scene<gx_widget_test::component_scene>;
using hand_scene = gx_widget_test::hand_scene<gx_widget_test::component_scene>;
using gx_widget_test::hand_click;
using gx_widget_test::hand_drag;
using gx_widget_test::hand_sequence;

class WindowTest : public look_test {
protected:
    void TearDown() override {
        set_running_scene(nullptr);
        look_test::TearDown();
    }
    static std::shared_ptr<GX_WINDOW> window(int32_t x, int32_t y, int32_t w, int32_t h, bool modal = false) {
        auto result = gx_make_with_size<GX_WINDOW>(w, h);
        result->set_position(x, y);
        result->set_modal(modal);
        return result;
    }
};

// A scene that is no component scene.
class plain_scene : public GX_SCENE {
public:
    void initialize_scene() override {}
    void redraw() override {}
};

TEST_F(WindowTest, ShowingWithoutAComponentSceneWarnsAndStillMarksVisible) {
    plain_scene other;
    struct {
        const char* name;
        GX_SCENE* running;
        const char* warning;
    } cases[] = {
        {"no scene", nullptr, "Warning 7005: Unable to show window because running scene is void\n"},
        {"another kind", &other, "Warning 7006: Unable to show window because running scene is no GX_COMPONENT_SCENE\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gx_test::scoped_work_dir dir;
        auto w = window(0, 0, 20, 20);
        set_running_scene(c.running);
        testing::internal::CaptureStderr();
        w->show_window();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
        EXPECT_TRUE(w->is_visible());
        EXPECT_EQ(w->parent_scene(), nullptr);
        w->hide_window();  // in no scene: only hides
        EXPECT_FALSE(w->is_visible());
    }
}

TEST_F(WindowTest, ShowPutsTheWindowOnTopWithItsLayerWhenModal) {
    for (bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "plain");
        scene_type scene;
        set_running_scene(&scene);
        auto box = gx_widget_test::make_box(0, 0, 10, 10);
        scene.add_component(box);
        auto w = window(10, 10, 30, 30, modal);
        w->show_window();
        std::vector<GX_COMPONENT*> want{box.get()};
        if (modal) want.push_back(w->window_layer().get());
        want.push_back(w.get());
        EXPECT_EQ(scene.components(), want);
        EXPECT_EQ(w->parent_scene(), &scene);
        EXPECT_EQ(scene.mouse_focus(), modal ? w->window_layer().get() : nullptr);
        EXPECT_EQ(keyboard_focus().current_focus(), w.get());
        EXPECT_TRUE(w->is_visible());
        EXPECT_EQ(w->window_layer()->width(), screen_width);
        EXPECT_EQ(w->window_layer()->height(), screen_height);

        // Showing again moves the window to the top; a modal one puts its
        // layer once more right under it, so it still covers everything.
        auto other = gx_widget_test::make_box(0, 0, 5, 5);
        scene.add_component(other);
        w->show_window();
        std::vector<GX_COMPONENT*> again = want;
        again.insert(again.end() - 1, other.get());
        if (modal) again.insert(again.end() - 1, w->window_layer().get());
        EXPECT_EQ(scene.components(), again);

        w->hide_window();
        EXPECT_EQ(scene.components(), (std::vector<GX_COMPONENT*>{box.get(), other.get()}));
        EXPECT_EQ(w->parent_scene(), nullptr);
        EXPECT_FALSE(w->is_visible());
        set_running_scene(nullptr);
    }
}

TEST_F(WindowTest, TheSceneKeepsAShownWindowAliveAndItsEndIsSafe) {
    auto scene = std::make_unique<scene_type>();
    set_running_scene(scene.get());
    GX_GUARD<GX_COMPONENT> guard;
    {
        auto w = window(0, 0, 20, 20);
        w->show_window();
        guard = w.get();
    }
    EXPECT_TRUE(guard);
    auto kept = window(0, 0, 20, 20, true);
    kept->show_window();
    set_running_scene(nullptr);
    scene.reset();
    EXPECT_FALSE(guard);
    EXPECT_EQ(kept->parent_scene(), nullptr);  // the scene is gone, not dangling
    kept->bring_to_front();
    kept->hide_window();
    EXPECT_FALSE(kept->is_visible());
}

TEST_F(WindowTest, ModalLayerCatchesThePointerBeforeAnythingBelow) {
    scene_type scene;
    log_type log;
    auto box = gx_widget_test::make_box(10, 10, 30, 30);
    gx_widget_test::record_input(*box, "box", log);
    scene.add_component(box);
    auto w = window(80, 60, 40, 30, true);
    gx_widget_test::record_input(*w->window_layer(), "layer", log);
    set_running_scene(&scene);
    w->show_window();
    scene.run_stages({{button(true, 15, 15), button(false, 15, 15), motion(16, 16)}});
    EXPECT_EQ(log, (log_type{"layer entered", "layer down 15,15", "layer focus received", "layer up 15,15",
                             "layer clicked 15,15", "layer moved 16,16"}));
}

TEST_F(WindowTest, PressRaisesTheWindowAndItsLayer) {
    scene_type scene;
    set_running_scene(&scene);
    auto a = window(10, 10, 50, 40);
    auto b = window(30, 20, 50, 40, true);
    a->show_window();
    b->show_window();
    auto layer = b->window_layer().get();
    EXPECT_EQ(scene.components(), (std::vector<GX_COMPONENT*>{a.get(), layer, b.get()}));
    a->bring_to_front();
    EXPECT_EQ(scene.components(), (std::vector<GX_COMPONENT*>{layer, b.get(), a.get()}));
    // A press on b (its layer lies under it) raises b with its layer.
    scene.run_stages({{motion(70, 50), button(true, 70, 50), button(false, 70, 50)}});
    EXPECT_EQ(scene.components(), (std::vector<GX_COMPONENT*>{a.get(), layer, b.get()}));
}

TEST_F(WindowTest, WindowIsDrawnInTheThemeLook) {
    scene_type scene;
    set_running_scene(&scene);
    auto w = window(10, 10, 30, 20);
    w->show_window();
    scene.run_stages({{}});
    EXPECT_EQ(rgb_at(screen(), 10, 10), 0x000000u);  // window_border
    EXPECT_EQ(rgb_at(screen(), 39, 29), 0x000000u);
    EXPECT_EQ(rgb_at(screen(), 11, 11), 0xEFEFEFu);  // window_background
    EXPECT_EQ(rgb_at(screen(), 40, 30), 0xFFFFFFu);
}

// --- dialog ---

TEST_F(WindowTest, DialogTitleBarIsStyledAndLaidOut) {
    auto d = gx_make_dialog("Hello", 100, 60);
    EXPECT_EQ(d->title(), "Hello");
    GX_LABEL& title = *d->title_label();
    EXPECT_EQ(title.text(), "Hello");
    EXPECT_EQ(title.font(), theme_fonts().window_title_font());
    EXPECT_EQ(title.foreground_color(), theme_colors().window_title_text());
    EXPECT_TRUE(title.is_shadow_enabled());
    auto* gradient = dynamic_cast<GX_VERTICAL_GRADIENT_BACKGROUND*>(title.background().get());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->top_color(), theme_colors().window_title_background());
    EXPECT_EQ(gradient->bottom_color(), theme_colors().window_title_background_fade());

    const int32_t bar = title.optimal_height();
    EXPECT_GT(bar, 2);
    const GX_BUTTON& close = *d->close_button();
    EXPECT_EQ(title.x(), 1);
    EXPECT_EQ(title.y(), 1);
    EXPECT_EQ(title.height(), bar);
    EXPECT_EQ(close.width(), bar);
    EXPECT_EQ(close.height(), bar);
    EXPECT_EQ(close.x(), 99 - bar);
    EXPECT_EQ(close.y(), 1);
    EXPECT_EQ(title.width(), 98 - bar);

    // The bar follows the dialog's width and a new title.
    d->set_size(150, 60);
    d->set_title("Other");
    component_event_queue().flush();
    EXPECT_EQ(title.text(), "Other");
    EXPECT_EQ(close.x(), 149 - bar);
    EXPECT_EQ(title.width(), 148 - bar);

    d->refresh();
    EXPECT_EQ(rgb_at(*d->surface(), 0, 0), 0x000000u);   // window border
    EXPECT_EQ(rgb_at(*d->surface(), 40, 1), 0x0000C8u);  // top row of the title gradient
    EXPECT_EQ(rgb_at(*d->surface(), 40, 58), 0xEFEFEFu);
}

TEST_F(WindowTest, CloseButtonClickIsPublishedOnce) {
    scene_type scene;
    set_running_scene(&scene);
    auto d = gx_make_dialog("Hi", 100, 60);
    d->set_position(20, 20);
    int closed = 0;
    d->close_button_clicked_event.subscribe([&closed] { ++closed; });
    d->show_window();
    const int32_t cx = 20 + d->close_button()->x() + 3;
    const int32_t cy = 20 + d->close_button()->y() + 3;
    scene.run_stages({{motion(cx, cy), button(true, cx, cy), button(false, cx, cy)}});
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(d->is_visible());  // closing is up to the subscriber
}

// A hand's click puts its press and its release in different frames. A
// dialog shown while the scene runs, holding a button: every click on the
// button and on the close button is heard once, whatever kind of window it
// is and wherever it has been.
TEST_F(WindowTest, ClicksInAShownDialogAcrossFramesAreEachHeardOnce) {
    enum class setup { modeless, modal, under_another_window, dragged_first };
    struct {
        const char* name;
        setup how;
    } cases[] = {
        {"modeless", setup::modeless},
        {"modal", setup::modal},
        {"under another window, raised by the first click", setup::under_another_window},
        {"dragged by its title bar first", setup::dragged_first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widget_options().set_dialog_dragging_restriction_enabled(false);
        hand_scene scene;
        auto d = gx_make_dialog("Hi", 100, 60);
        d->set_position(20, 20);
        d->set_modal(c.how == setup::modal);
        auto inner = gx_make_with_size<GX_BUTTON>(40, 16);
        inner->set_position(10, 30);
        d->add_widget(inner);
        // Over the dialog's right part, clear of its button (x 30 to 70).
        auto other = window(90, 10, 50, 80);
        int clicked = 0, closed = 0, close_clicked = 0;
        inner->clicked_event.subscribe([&clicked] { ++clicked; });
        d->close_button_clicked_event.subscribe([&closed] { ++closed; });
        d->close_button()->clicked_event.subscribe([&close_clicked] { ++close_clicked; });

        int32_t dx = 0, dy = 0;  // where the dialog goes before the clicks
        std::vector<SDL_Event> events;
        if (c.how == setup::dragged_first) {
            dx = 10;
            dy = 15;
            events = hand_drag(40, 25, 40 + dx, 25 + dy);
        }
        const int32_t bx = 20 + dx + 20, by = 20 + dy + 38;
        // The close button is left of the other window only after a raise.
        const int32_t cx = 20 + dx + d->close_button()->x() + 3, cy = 20 + dy + d->close_button()->y() + 3;
        for (int i = 0; i < 3; ++i) events = hand_sequence({events, hand_click(bx, by)});
        for (int i = 0; i < 2; ++i) events = hand_sequence({events, hand_click(cx, cy)});
        events.push_back(motion(bx + 1, by));
        scene.run_by_hand(events, [&](std::size_t frame) {
            if (frame != 0) return;
            // Shown while the scene runs, as a program does.
            d->show_window();
            if (c.how == setup::under_another_window) other->show_window();
        });
        EXPECT_EQ(d->x(), 20 + dx);
        EXPECT_EQ(d->y(), 20 + dy);
        EXPECT_EQ(clicked, 3);
        EXPECT_EQ(close_clicked, 2);
        EXPECT_EQ(closed, 2);
        EXPECT_FALSE(inner->is_pressed());
        EXPECT_FALSE(d->close_button()->is_pressed());
        EXPECT_EQ(scene.components().back(), d.get());
        d->hide_window();
        other->hide_window();
    }
}

// A program that shows its window again (to bring it forward) while a hand
// holds a button in it: the window stays in its scene, the click is heard.
TEST_F(WindowTest, ShowingAShownWindowAgainKeepsThePressOfItsButton) {
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        hand_scene scene;
        auto w = window(20, 20, 80, 60, modal);
        auto inner = gx_make_with_size<GX_BUTTON>(40, 16);
        inner->set_position(10, 30);
        w->add_widget(inner);
        auto box = gx_widget_test::make_box(0, 0, 10, 10);
        scene.add_component(box);
        int clicked = 0;
        inner->clicked_event.subscribe([&clicked] { ++clicked; });
        bool pressed_after_show = false;
        // Frame 2 follows the press.
        scene.run_by_hand(hand_click(40, 58), [&](std::size_t frame) {
            if (frame == 0) w->show_window();
            if (frame != 2) return;
            scene.add_component(gx_widget_test::make_box(100, 100, 5, 5));
            w->show_window();
            pressed_after_show = inner->is_pressed();
        });
        EXPECT_TRUE(pressed_after_show);
        EXPECT_EQ(clicked, 1);
        EXPECT_EQ(scene.components().back(), w.get());
        EXPECT_EQ(keyboard_focus().current_focus(), w.get());
        w->hide_window();
    }
}

// A dialog held by its scene alone is hidden, and so destroyed, by a
// subscriber of its close button (or its own press), on each path that
// publishes those notices: the queue's flush, the click handling, the press
// and release, and the mouse-focus update that publishes the exit.
TEST_F(WindowTest, DialogOwnedByItsSceneMayBeClosedFromItsOwnNotices) {
    enum class path { close_notice, button_clicked, button_released, button_exited, dialog_pressed };
    for (path p : {path::close_notice, path::button_clicked, path::button_released, path::button_exited,
                   path::dialog_pressed}) {
        SCOPED_TRACE(static_cast<int>(p));
        scene_type scene;
        set_running_scene(&scene);
        GX_GUARD<GX_COMPONENT> watch;
        int32_t cx = 0, cy = 0;
        {
            auto d = gx_make_dialog("Bye", 100, 60);
            d->set_position(20, 20);
            d->show_window();
            watch = d.get();
            cx = 20 + d->close_button()->x() + 3;
            cy = 20 + d->close_button()->y() + 3;
            GX_GUARD<GX_DIALOG> dialog(d.get());
            auto close = [dialog](auto&&...) {
                if (dialog) dialog->hide_window();
            };
            GX_BUTTON& b = *d->close_button();
            switch (p) {
                case path::close_notice: d->close_button_clicked_event.subscribe(close); break;
                case path::button_clicked: b.mouse_clicked_event.subscribe(close); break;
                case path::button_released: b.mouse_button_up_event.subscribe(close); break;
                case path::button_exited: b.mouse_exited_event.subscribe(close); break;
                case path::dialog_pressed: d->mouse_button_down_event.subscribe(close); break;
            }
        }
        std::vector<SDL_Event> events{motion(cx, cy)};
        if (p == path::button_exited) {
            events.push_back(motion(30, 60));
        } else if (p == path::dialog_pressed) {
            events.insert(events.end(), {motion(30, 60), button(true, 30, 60), button(false, 30, 60)});
        } else {
            events.insert(events.end(), {button(true, cx, cy), button(false, cx, cy)});
        }
        events.push_back(motion(cx + 1, cy));
        scene.run_stages({events, {motion(cx, cy), button(true, cx, cy), button(false, cx, cy)}});
        EXPECT_FALSE(watch);
        EXPECT_EQ(scene.components().size(), 0u);
        set_running_scene(nullptr);
    }
}

TEST_F(WindowTest, DialogIsDraggedByItsTitleBar) {
    struct {
        const char* name;
        bool draggable;
        bool restricted;
        int to_x, to_y;  // pointer target from the grab at (30, 25)
        int want_x, want_y;
    } cases[] = {
        {"moves with the pointer", true, true, 40, 35, 30, 30},
        {"kept on the screen at the right", true, true, 150, 25, 60, 20},
        {"kept on the screen at the top left", true, true, 5, 5, 0, 0},
        {"free without the restriction", true, false, 150, 5, 140, 0},
        {"not draggable", false, true, 40, 35, 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widget_options().set_dialog_dragging_restriction_enabled(c.restricted);
        scene_type scene;
        set_running_scene(&scene);
        auto d = gx_make_dialog("Drag", 100, 50);
        d->set_position(20, 20);
        d->set_draggable(c.draggable);
        d->show_window();
        // The pointer moves in small steps, as a hand does: a drag notice goes
        // to what lies under the pointer.
        std::vector<SDL_Event> events{motion(30, 25), button(true, 30, 25)};
        for (int i = 1; i <= 20; ++i) events.push_back(motion(30 + (c.to_x - 30) * i / 20, 25 + (c.to_y - 25) * i / 20));
        events.push_back(button(false, c.to_x, c.to_y));
        scene.run_stages({events});
        EXPECT_EQ(d->x(), c.want_x);
        EXPECT_EQ(d->y(), c.want_y);
        d->hide_window();
        set_running_scene(nullptr);
    }
}

TEST_F(WindowTest, PressOnTheBodyDoesNotDrag) {
    scene_type scene;
    set_running_scene(&scene);
    auto d = gx_make_dialog("Drag", 100, 50);
    d->set_position(20, 20);
    d->show_window();
    scene.run_stages({{motion(30, 60), button(true, 30, 60), motion(40, 65), button(false, 40, 65)}});
    EXPECT_EQ(d->x(), 20);
    EXPECT_EQ(d->y(), 20);
}

}  // namespace
