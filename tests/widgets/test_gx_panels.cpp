// Panels: the image panel's picture and size, the drawable panel's drawing,
// pointer forwarding and per-frame redraw, and the scroll panel's bars,
// viewport and scrolling in both looks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_drawable_panel.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_panel_delegates.h"
#include "engine/widgets/gx_scroll_panel.h"
#include "engine/widgets/gx_window.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_look_test;
using gx_widget_test::button;
using gx_widget_test::motion;

// The helpers build the pieces the tests share: one-colour bitmaps, plain coloured panels to
// scroll, and scroll panels already laid out around their content.
class PanelTest : public look_test {
protected:
    // Asks the bitmap factory for an empty bitmap of the size and fills all of it with the colour,
    // so any pixel read back from it is that colour.
    std::shared_ptr<GX_BITMAP> picture(int32_t w, int32_t h, uint32_t rgb) {
        auto p = bitmap_factory().create_empty_bitmap(w, h);
        p->fill(color_of(rgb));
        return p;
    }
    // A plain panel of the size and colour, used as scroll content.
    std::shared_ptr<GX_PANEL> content(int32_t w, int32_t h, uint32_t rgb = 0x00FF00) {
        auto p = gx_make_with_size<GX_PANEL>(w, h);
        p->set_background_color(shared_color_of(rgb));
        return p;
    }
    // The queue is flushed before returning because the tests read bar visibility, bar ranges and
    // viewport sizes straight away and expect the layout for the new content to be done.
    std::shared_ptr<GX_SCROLLPANEL> scroll_panel(int32_t w, int32_t h, std::shared_ptr<GX_WIDGET> c) {
        auto s = gx_make_with_size<GX_SCROLLPANEL>(w, h);
        s->set_widget(std::move(c));
        component_event_queue().flush();
        return s;
    }
};

// --- image panel ---

TEST_F(PanelTest, ImagePanelShowsItsBitmapOnBlackAndPrefersItsSize) {
    // The 6 x 4 picture alone sets the panel to 6 x 4; the panel gets the default border and no
    // background of its own.
    auto panel = gx_make_with_bitmap(picture(6, 4, 0x123456));
    EXPECT_EQ(panel->width(), 6);
    EXPECT_EQ(panel->height(), 4);
    EXPECT_EQ(panel->border(), GX_WIDGET::default_border());
    EXPECT_EQ(panel->background(), nullptr);
    // Growing the panel to 10 x 8 leaves the picture at the top left; pixels from x = 6 on stay
    // black on the surface and on the screen, since no background is painted.
    panel->set_size(10, 8);
    component_event_queue().flush();
    panel->refresh();
    EXPECT_EQ(rgb_at(*panel->surface(), 0, 0), 0x123456u);
    EXPECT_EQ(rgb_at(*panel->surface(), 5, 3), 0x123456u);
    EXPECT_EQ(rgb_at(*panel->surface(), 6, 3), 0u);  // nothing is drawn behind the picture
    EXPECT_EQ(rgb_at(screen(), 5, 3), 0x123456u);
    EXPECT_EQ(rgb_at(screen(), 7, 3), 0u);

    // A new picture marks the panel changed, and resize_to_optimal_size shrinks it to that
    // picture's 3-pixel width.
    panel->set_bitmap(picture(3, 3, 0xABCDEF));
    EXPECT_TRUE(panel->is_changed());
    panel->resize_to_optimal_size();
    EXPECT_EQ(panel->width(), 3);
}

TEST_F(PanelTest, ImagePanelWithoutBitmapIsRefusedAtOnce) {
    // A null bitmap is refused both at construction and by set_bitmap, with the same error code.
    // After the refused set_bitmap the panel keeps its old picture and can still redraw.
    EXPECT_THROW(gx_make_with_bitmap(nullptr), GX_ERROR_EXCEPTION);
    EXPECT_EQ(error_handler().last_error_code(), 9003);
    auto panel = gx_make_with_bitmap(picture(2, 2, 0));
    component_event_queue().flush();
    EXPECT_THROW(panel->set_bitmap(nullptr), GX_ERROR_EXCEPTION);
    EXPECT_EQ(error_handler().last_error_code(), 9003);
    ASSERT_TRUE(panel->bitmap());
    EXPECT_NO_THROW(panel->redraw());
}

// --- drawable panel ---

TEST_F(PanelTest, DrawablePanelDrawsItsContainerAndPrefersItsSize) {
    // The optimal size reaches the far edge of the drawables: the item at (5, 2) sized 4 x 3 gives
    // 5 + 4 = 9 wide and 2 + 3 = 5 high.
    auto panel = gx_make_with_size<GX_DRAWABLE_PANEL>(20, 10);
    auto item = picture(4, 3, 0xFF0000);
    item->set_x_y(5, 2);
    panel->container()->extend(item);
    EXPECT_EQ(panel->optimal_width(), 9);
    EXPECT_EQ(panel->optimal_height(), 5);
    EXPECT_EQ(panel->border(), GX_WIDGET::default_border());
    panel->refresh();
    // The item covers x 5 to 8 and y 2 to 4, so (8, 4) is its last pixel and (9, 4) is background.
    EXPECT_EQ(rgb_at(*panel->surface(), 5, 2), 0xFF0000u);
    EXPECT_EQ(rgb_at(*panel->surface(), 8, 4), 0xFF0000u);
    EXPECT_EQ(rgb_at(*panel->surface(), 9, 4), 0xEFEFEFu);  // the window background around it
    // Refreshing clears the changed flag; the update call sets it again without anything having
    // moved.
    EXPECT_FALSE(panel->is_changed());
    // Every frame draws it again, so moving drawables show.
    panel->update();
    EXPECT_TRUE(panel->is_changed());
}

TEST_F(PanelTest, DrawablePanelHandsPointerNoticesToItsDrawablesPanelRelative) {
    using scene_type = gx_widget_test::scripted_scene<gx_widget_test::component_scene>;
    scene_type scene;
    // With the panel at (20, 30) and the item at (5, 5) inside it, the item spans screen x 25 to
    // 34 and y 35 to 44. Screen (28, 38) is therefore (8, 8) in panel terms and (29, 39) is (9,
    // 9). The press and its release at (50, 60) are (30, 30), which is inside the 40 x 40 panel
    // but outside the item, so neither is logged.
    auto panel = gx_make_with_size<GX_DRAWABLE_PANEL>(40, 40);
    panel->set_position(20, 30);
    auto item = picture(10, 10, 0xFF0000);
    item->set_x_y(5, 5);
    panel->container()->extend(item);
    std::vector<std::string> log;
    auto note = [&log](const char* what) {
        return [&log, what](const std::shared_ptr<GX_DRAWABLE>&, const auto& e) {
            log.push_back(std::string(what) + " " + std::to_string(e->x()) + "," + std::to_string(e->y()));
        };
    };
    panel->container()->mouse_button_down_on_item_event.subscribe(note("down"));
    panel->container()->mouse_button_up_on_item_event.subscribe(note("up"));
    panel->container()->mouse_motion_on_item_event.subscribe(note("motion"));
    scene.add_component(panel);
    // The second motion (outside the item, inside the panel) reaches no item.
    scene.run_stages({{motion(28, 38), button(true, 28, 38), motion(29, 39), motion(50, 60), button(false, 50, 60)}});
    EXPECT_EQ(log, (std::vector<std::string>{"motion 8,8", "down 8,8", "motion 9,9"}));
}

// A drawable panel in a dialog that its scene alone holds. The panel's top
// item is a group (a container of its own) that the press lies in but that
// lets it through; the group's subscriber wipes the panel's items, or closes
// the dialog with the panel and its container, while the press is still
// being offered to the items below.
TEST_F(PanelTest, DrawablePanelSurvivesItsItemsOrItselfDroppedDuringAPress) {
    using scene_type = gx_widget_test::scripted_scene<gx_widget_test::component_scene>;
    // The dialog is built again for each run, so the first run's wipe or close cannot carry into
    // the second.
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "dialog closed" : "items wiped");
        scene_type scene;
        set_running_scene(&scene);
        // The guard and the weak pointer are the only links kept past the block, so afterwards
        // they show whether the dialog and the container still exist.
        GX_GUARD<GX_COMPONENT> watch;
        std::weak_ptr<GX_DRAWABLE_CONTAINER> container;
        auto low = picture(20, 20, 0xFF0000);
        std::vector<std::string> on_item;
        {
            auto d = gx_make_dialog("Items", 100, 80);
            d->set_position(10, 10);
            auto panel = gx_make_with_size<GX_DRAWABLE_PANEL>(60, 40);
            panel->set_position(5, 25);
            d->add_widget(panel);
            auto group = std::make_shared<GX_DRAWABLE_CONTAINER>();
            auto corner = picture(5, 5, 0x0000FF);
            corner->set_x_y(15, 15);
            group->extend(corner);
            panel->container()->extend(low);
            panel->container()->extend(group);
            panel->container()->mouse_button_down_on_item_event.subscribe(
                [&, low_item = low.get()](const std::shared_ptr<GX_DRAWABLE>& item, const auto&) {
                    on_item.push_back(item.get() == low_item ? "low" : "other");
                });
            // The guard is captured by value, so the group's subscriber can check whether the
            // dialog still exists before hiding it.
            GX_GUARD<GX_DIALOG> dialog(d.get());
            // A bare pointer to the container is captured. In the wipe case the dialog and panel
            // stay alive and keep it valid.
            GX_DRAWABLE_CONTAINER* items = panel->container().get();
            group->mouse_button_down_event().subscribe([close, dialog, items](const auto&) {
                if (!close) items->wipe_out();
                if (close && dialog) dialog->hide_window();
            });
            // Once the block ends, the locals d, panel and group are released, and the dialog
            // stays only where showing it placed it.
            d->show_window();
            watch = d.get();
            container = panel->container();
        }
        // The press lies at (5, 5) of the panel's drawables.
        scene.run_stages({{motion(20, 40), button(true, 20, 40), button(false, 20, 40), motion(21, 41)}});
        // Hiding the dialog mid-offer still lets the low item hear the press, and afterwards the
        // dialog and container are destroyed. Wiping removes the low item before its turn, while
        // the dialog and the now empty container remain.
        if (close) {
            EXPECT_EQ(on_item, std::vector<std::string>{"low"});  // held to the end of the offer
            EXPECT_FALSE(watch);
            EXPECT_TRUE(container.expired());
        } else {
            EXPECT_TRUE(on_item.empty());  // wiped before its turn
            EXPECT_TRUE(watch);
            EXPECT_TRUE(container.lock()->is_empty());
        }
        set_running_scene(nullptr);
    }
}

// --- scroll panel ---

TEST_F(PanelTest, ScrollPanelShowsBarsOnlyWhereTheContentDoesNotFit) {
    // The bars are 14 pixels thick in this look. A shown horizontal bar takes 14 from the height
    // (100 to 86), and a shown vertical one takes 14 from the width (200 to 186). Content exactly
    // the panel's size counts as fitting.
    struct {
        const char* name;
        int32_t content_w, content_h;
        bool h_shown, v_shown;
        int32_t viewport_w, viewport_h;
    } cases[] = {
        {"fits", 150, 80, false, false, 200, 100},
        {"exactly as large fits", 200, 100, false, false, 200, 100},
        {"too wide", 500, 50, true, false, 200, 86},
        {"too high", 50, 300, false, true, 186, 100},
        {"both", 500, 300, true, true, 186, 86},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = scroll_panel(200, 100, content(c.content_w, c.content_h));
        EXPECT_EQ(s->horizontal_scroll_bar()->is_visible(), c.h_shown);
        EXPECT_EQ(s->vertical_scroll_bar()->is_visible(), c.v_shown);
        EXPECT_EQ(s->viewport_panel()->width(), c.viewport_w);
        EXPECT_EQ(s->viewport_panel()->height(), c.viewport_h);
        EXPECT_EQ(s->viewport_panel()->x(), 0);
        EXPECT_EQ(s->viewport_panel()->y(), 0);
    }
}

// With both bars shown, the horizontal bar stops at x = 186, leaving the corner under the vertical
// bar. Each range runs to content size minus panel size plus bar thickness: 500 - 200 + 14 = 314
// across and 300 - 100 + 14 = 214 down.
TEST_F(PanelTest, ScrollPanelSizesAndRangesItsBars) {
    auto s = scroll_panel(200, 100, content(500, 300));
    const GX_SCROLLBAR& h = *s->horizontal_scroll_bar();
    const GX_SCROLLBAR& v = *s->vertical_scroll_bar();
    EXPECT_EQ(h.width(), 186);
    EXPECT_EQ(h.height(), 14);
    EXPECT_EQ(h.x(), 0);
    EXPECT_EQ(h.y(), 86);
    EXPECT_EQ(h.right_value(), 500 - 200 + 14);
    EXPECT_EQ(v.width(), 14);
    EXPECT_EQ(v.height(), 86);
    EXPECT_EQ(v.x(), 186);
    EXPECT_EQ(v.y(), 0);
    EXPECT_EQ(v.right_value(), 300 - 100 + 14);
}

// A 3-pixel line border moves the viewport to (3, 3) and shrinks it by 6 each way, to 594 x 94.
// The 500-wide content then fits, so no bar is shown.
TEST_F(PanelTest, ScrollPanelLayoutFollowsResizeAndKeepsTheBorder) {
    auto s = scroll_panel(200, 100, content(500, 50));
    s->set_border(std::make_shared<GX_LINE_BORDER>(shared_color_of(0), 3));
    s->set_size(600, 100);
    component_event_queue().flush();
    EXPECT_FALSE(s->horizontal_scroll_bar()->is_visible());
    EXPECT_EQ(s->viewport_panel()->x(), 3);
    EXPECT_EQ(s->viewport_panel()->y(), 3);
    EXPECT_EQ(s->viewport_panel()->width(), 594);
    EXPECT_EQ(s->viewport_panel()->height(), 94);
    // A panel no wider than the bar's own minimum gets no bar.
    s->set_size(14, 100);
    component_event_queue().flush();
    EXPECT_FALSE(s->horizontal_scroll_bar()->is_visible());
    // A bar taller than the inner height leaves a viewport of 0, never negative.
    s->set_size(300, 15);
    component_event_queue().flush();
    EXPECT_TRUE(s->horizontal_scroll_bar()->is_visible());
    EXPECT_EQ(s->viewport_panel()->height(), 0);
}

// A red 10 x 10 mark at (40, 25) inside green content, so scrolling can be checked pixel by pixel.
TEST_F(PanelTest, ScrollingMovesTheContentAndShowsItsOtherPart) {
    auto c = content(500, 300, 0x00FF00);
    auto mark = gx_make_with_size<GX_PANEL>(10, 10);
    mark->set_background_color(shared_color_of(0xFF0000));
    mark->set_position(40, 25);
    c->add_widget(mark);
    auto s = scroll_panel(200, 100, c);
    s->horizontal_scroll_bar()->set_current_value(30);
    s->vertical_scroll_bar()->set_current_value(20);
    component_event_queue().flush();
    // Setting the bars to 30 and 20 moves the content to (-30, -20), which brings the mark to
    // viewport x 10 to 19 and y 5 to 14.
    EXPECT_EQ(c->x(), -30);
    EXPECT_EQ(c->y(), -20);
    component_event_queue().flush();
    s->refresh();
    // The mark at (40, 25) of the content is now at (10, 5) of the viewport,
    // whose black line border covers its edge.
    EXPECT_EQ(rgb_at(screen(), 10, 5), 0xFF0000u);
    EXPECT_EQ(rgb_at(screen(), 19, 14), 0xFF0000u);
    EXPECT_EQ(rgb_at(screen(), 20, 15), 0x00FF00u);
    // (0, 0) and (185, 85) are opposite corners of the 186 x 86 viewport, and both lie on its
    // black border.
    EXPECT_EQ(rgb_at(screen(), 0, 0), 0u);
    EXPECT_EQ(rgb_at(screen(), 185, 85), 0u);

    // New content starts at the bars' current offsets; none stops the scrolling.
    auto other = content(400, 400);
    // Swapping the content places the new widget at the bars' current offsets and detaches the old
    // one.
    s->set_widget(other);
    EXPECT_EQ(other->x(), -30);
    EXPECT_EQ(other->y(), -20);
    EXPECT_TRUE(c->parent_widget() == nullptr);
    // Once the content is cleared, moving the bar no longer reaches the panel that used to be
    // shown, which stays at x = -30.
    s->set_widget(nullptr);
    s->horizontal_scroll_bar()->set_current_value(50);
    component_event_queue().flush();
    EXPECT_EQ(other->x(), -30);
}

// A scroll panel takes its delegate, and with it the viewport border style, from the theme
// delegates in force when it is made. The look is set back to basic at the end so later tests
// start from it.
TEST_F(PanelTest, ScrollPanelViewportBorderFollowsTheLook) {
    auto basic = gx_make_with_size<GX_SCROLLPANEL>(50, 50);
    EXPECT_TRUE(dynamic_cast<GX_BASIC_SCROLLPANEL_DELEGATE*>(basic->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_LINE_BORDER*>(basic->viewport_panel()->border().get()));
    theme_delegates().set_bevel_delegates();
    auto bevelled = gx_make_with_size<GX_SCROLLPANEL>(50, 50);
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_SCROLLPANEL_DELEGATE*>(bevelled->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_BEVEL_BORDER*>(bevelled->viewport_panel()->border().get()));
    EXPECT_EQ(bevelled->border(), GX_WIDGET::default_border());
    theme_delegates().set_basic_delegates();
}

// The bar is kept alive after its panel is released. The test passes if the value change, the
// flush and a direct publish of a position change all complete.
TEST_F(PanelTest, ScrollBarNoticesAfterThePanelIsGoneAreHarmless) {
    auto s = scroll_panel(200, 100, content(500, 300));
    std::shared_ptr<GX_SCROLLBAR> bar = s->horizontal_scroll_bar();
    s.reset();
    bar->set_current_value(10);
    component_event_queue().flush();
    bar->position_changed_event.publish(20);
}

}  // namespace
