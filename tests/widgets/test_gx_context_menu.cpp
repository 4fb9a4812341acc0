// Context menus and menu items: stacking and widening the items, staying
// inside the screen, picking the item under the pointer, painting the
// selection, opening submenus beside their items and closing the chain in a
// running scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/gx_context_menu.h"
#include "engine/widgets/gx_menu_delegates.h"
#include "engine/widgets/gx_menu_item.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_look_test;
using gx_widget_test::button;
using gx_widget_test::motion;
using gx_widget_test::motion_event;

using item_ptr = std::shared_ptr<GX_WIDGET>;
using notices = std::vector<std::optional<item_ptr>>;

// Background of the menu and of unselected rows.
constexpr uint32_t white = 0xFFFFFF;
// Colour the selected row is painted in.
constexpr uint32_t selected_blue = 0x3232FF;
// A label of one Vera 12 line is 17 high.
constexpr int32_t item_height = 17;

// Fixture that builds menus from plain boxes and collects every selection_changed notice in got,
// where std::nullopt means nothing is selected.
class ContextMenuTest : public look_test {
protected:
    // A box of a fixed size standing for any widget.
    static item_ptr box(int32_t w, int32_t h) {
        auto b = gx_make_with_size<gx_widget_test::test_widget>(w, h);
        return b;
    }
    static std::shared_ptr<GX_CONTEXT_MENU> menu_of(std::vector<item_ptr> items) {
        auto m = gx_make_context_menu();
        for (auto& i : items) m->add_item(i);
        // The flush delivers the notices queued while the menu was built, so the queue is empty
        // before a test changes anything or starts listening.
        component_event_queue().flush();
        return m;
    }
    void listen(GX_CONTEXT_MENU& m) {
        m.selection_changed_event.subscribe([this](const std::optional<item_ptr>& e) { got.push_back(e); });
    }
    notices got;
};

// --- building ---------------------------------------------------------------------------

TEST_F(ContextMenuTest, NewMenuIsHiddenDisabledAndEmpty) {
    // element_index_at returns -1 for "no item", as it does for any point of an empty menu.
    auto m = gx_make_context_menu();
    EXPECT_FALSE(m->is_visible());
    EXPECT_FALSE(m->is_enabled());
    EXPECT_EQ(m->width(), 0);
    EXPECT_EQ(m->height(), 0);
    EXPECT_EQ(m->count(), 0);
    auto& d = dynamic_cast<GX_LIST_DELEGATE&>(*m->delegate());
    EXPECT_EQ(d.element_index_at(*m, 0, 0), -1);
}

// Items start at x 5 and the menu is the widest item plus 5: 40 + 5 = 45. Heights 10, 12 and 8
// stack to y 0, 10 and 22, 30 in all; every item is widened to 70 and the menu to 75.
TEST_F(ContextMenuTest, ItemsStackDownwardAndTakeTheWidestWidth) {
    auto a = box(40, 10);
    auto m = menu_of({a});
    EXPECT_EQ(a->x(), 5);
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(a->width(), 40);
    EXPECT_EQ(m->width(), 45);
    EXPECT_EQ(m->height(), 10);

    auto b = box(70, 12);
    m->add_item(b);
    auto c = box(20, 8);
    m->add_item(c);
    EXPECT_EQ(b->y(), 10);
    EXPECT_EQ(c->y(), 22);
    for (const auto& i : {a, b, c}) EXPECT_EQ(i->width(), 70);
    EXPECT_EQ(m->width(), 75);
    EXPECT_EQ(m->height(), 30);
    EXPECT_EQ(m->widgets().size(), 3u);
    EXPECT_EQ(a->parent_widget(), m.get());
}

// A menu that would cross the right or bottom edge is moved left or up by its own size rather than
// clamped to the edge: x 150 becomes 150 - 45 = 105, and y 115 becomes 115 - 10 = 105. At (115,
// 110) the menu ends exactly at 160 and 120 and stays put.
TEST_F(ContextMenuTest, ShownMenuStaysInsideTheScreen) {
    // Screen 160 x 120, menu 45 x 10.
    struct {
        int32_t x, y;
        int32_t shown_x, shown_y;
    } cases[] = {
        {10, 10, 10, 10},
        {115, 110, 115, 110},
        {150, 10, 105, 10},
        {10, 115, 10, 105},
        {150, 115, 105, 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto item = box(40, 10);
        auto m = menu_of({item});
        m->set_position(c.x, c.y);
        m->show_menu();
        EXPECT_EQ(m->x(), c.shown_x);
        EXPECT_EQ(m->y(), c.shown_y);
        EXPECT_TRUE(m->is_visible());
        EXPECT_TRUE(m->is_enabled());
        EXPECT_TRUE(item->is_enabled());
    }
}

// Item indices start at 1 and 0 means no selection. Closing the menu disables its items as well
// and sends a single std::nullopt notice.
TEST_F(ContextMenuTest, CloseHidesDisablesAndClearsTheSelection) {
    auto item = box(40, 10);
    auto m = menu_of({item});
    m->show_menu();
    m->set_selected_index(1);
    component_event_queue().flush();
    listen(*m);
    m->close_menu();
    component_event_queue().flush();
    EXPECT_FALSE(m->is_visible());
    EXPECT_FALSE(m->is_enabled());
    EXPECT_FALSE(item->is_enabled());
    EXPECT_EQ(m->selected_index(), 0);
    EXPECT_EQ(got, notices({std::nullopt}));
}

// --- pointer and look ----------------------------------------------------------------------

TEST_F(ContextMenuTest, ItemUnderThePointerDividesTheInnerHeightByTheChildren) {
    // Three items of 10: 30 high, 28 inside the 1-pixel border, rows of 9
    // (a row off near the bottom, as the items lie at 10 and 20).
    auto m = menu_of({box(40, 10), box(40, 10), box(40, 10)});
    auto& d = dynamic_cast<GX_LIST_DELEGATE&>(*m->delegate());
    struct {
        int32_t y, index;
    } cases[] = {{0, 1}, {8, 1}, {9, 2}, {26, 3}, {27, -1}};
    for (const auto& c : cases) EXPECT_EQ(d.element_index_at(*m, 10, c.y), c.index) << c.y;
}

// When the items have no height, every y tried points at no item rather than at a row.
TEST_F(ContextMenuTest, RowsOfNoHeightPointAtNothing) {
    auto m = menu_of({box(40, 0), box(40, 0), box(40, 0)});
    auto& d = dynamic_cast<GX_LIST_DELEGATE&>(*m->delegate());
    EXPECT_EQ(d.element_index_at(*m, 10, 0), -1);
    EXPECT_EQ(d.element_index_at(*m, 10, 5), -1);
}

// y 3 and 5 both fall in a, and only the first gives a notice. y 14 selects b. y 25 lies past the
// rows of 9 (25 / 9 is row 3 of two), and y 40 is below the menu; each of these gives a
// std::nullopt notice, even twice in a row.
TEST_F(ContextMenuTest, MotionSelectsOnceAndMotionOffTheItemsClearsEveryTime) {
    auto a = box(40, 10);
    auto b = box(40, 10);
    auto m = menu_of({a, b});
    m->show_menu();
    listen(*m);
    for (int y : {3, 5, 14, 25, 40}) m->handle_mouse_moved(motion_event(10, y));
    component_event_queue().flush();
    EXPECT_EQ(got, notices({a, b, std::nullopt, std::nullopt}));
}

// Index 2 selects the second item. width - 3 stays inside the border; item_height is where the
// second row begins, and x 6 lies just inside items that start at x 5.
TEST_F(ContextMenuTest, SelectedItemIsPaintedInTheSelectionColour) {
    auto a = gx_make_with_text("first");
    auto b = gx_make_with_text("second");
    auto m = menu_of({a, b});
    m->show_menu();
    m->set_selected_index(2);
    component_event_queue().flush();
    m->refresh();
    GX_SURFACE& s = *m->surface();
    const int32_t right = m->width() - 3;
    // Right of the shorter text in the first item, above the text in the second.
    EXPECT_EQ(rgb_at(s, right, 8), white);
    EXPECT_EQ(rgb_at(s, right, item_height), selected_blue);
    EXPECT_EQ(rgb_at(s, 6, item_height), selected_blue);
    // The margin left of the items is the menu's own white.
    EXPECT_EQ(rgb_at(s, 2, item_height + item_height / 2), white);
    // A shown menu asks to be drawn again next frame.
    EXPECT_TRUE(m->is_changed());
}

// --- submenus ------------------------------------------------------------------------------

TEST_F(ContextMenuTest, SubmenuOpensBesideItsItemOrLeftOfTheMenuAtTheEdge) {
    // At x 10 the submenu opens overlapping the menu's right edge by 5. At x 100 it would leave
    // the 160-wide screen, so it opens to the left with its right edge at the menu's x + 7. It
    // always sits 2 below the top of its item.
    struct {
        int32_t menu_x;
        bool on_the_left;
    } cases[] = {{10, false}, {100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu_x);
        auto first = gx_make_with_text<GX_MENU_ITEM>("first");
        auto more = gx_make_with_text<GX_MENU_ITEM>("more");
        more->add_item(box(30, 10));
        auto m = menu_of({first, more});
        m->set_position(c.menu_x, 20);
        m->show_menu();
        more->show_submenu();
        const GX_CONTEXT_MENU& s = *more->menu();
        EXPECT_TRUE(s.is_visible());
        EXPECT_EQ(s.parent_menu_item(), more.get());
        EXPECT_EQ(s.y(), 20 + more->y() + 2);
        if (c.on_the_left) {
            EXPECT_EQ(s.x() + s.width(), m->x() + 7);
        } else {
            EXPECT_EQ(s.x(), m->x() + m->width() - 5);
        }
    }
}

// Four items of 10 make a 40-high submenu that would cross y 120 if opened level with an item at y
// 90, so it is moved up.
TEST_F(ContextMenuTest, SubmenuNearTheBottomIsShiftedUp) {
    auto more = gx_make_with_text<GX_MENU_ITEM>("more");
    for (int i = 0; i < 4; ++i) more->add_item(box(30, 10));
    auto m = menu_of({more});
    m->set_position(10, 90);
    m->show_menu();
    more->show_submenu();
    const GX_CONTEXT_MENU& s = *more->menu();
    // Its bottom lies 4 below the item's bottom.
    EXPECT_EQ(s.y() + s.height(), 90 + more->y() + more->height() + 4);
}

// Showing a menu again closes its open submenus and disables their items.
TEST_F(ContextMenuTest, ShowingAMenuAgainClosesItsOpenSubmenus) {
    auto more = gx_make_with_text<GX_MENU_ITEM>("more");
    auto deep = box(30, 10);
    more->add_item(deep);
    auto m = menu_of({more});
    m->show_menu();
    more->show_submenu();
    ASSERT_TRUE(more->menu()->is_visible());
    m->show_menu();
    EXPECT_FALSE(more->menu()->is_visible());
    EXPECT_FALSE(deep->is_enabled());
}

// Stage one hovers over first and then over more, which opens the submenu and adds it to the scene
// by update 1. sub_x lies 10 inside the submenu's left edge. Stage two moves the pointer there
// while the parent keeps index 2. Stage three clicks go, which closes both menus.
TEST_F(ContextMenuTest, InASceneHoverOpensTheSubmenuAndAClickInItClosesTheChain) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto first = gx_make_with_text<GX_MENU_ITEM>("first");
    auto more = gx_make_with_text<GX_MENU_ITEM>("more");
    auto go = box(30, 10);
    int clicks = 0;
    gx_subscribe_leading(go->mouse_clicked_event, [&clicks] { ++clicks; });
    more->add_item(go);
    auto m = menu_of({first, more});
    m->set_position(10, 10);
    scene.add_component(m);
    m->show_menu();
    listen(*m);
    // Pointer y 5 below the top of the more item on the screen.
    const int more_y = 10 + more->y() + 5;
    // Where the submenu opens: over the menu's right edge, level with the item.
    const int sub_x = 10 + m->width() - 5 + 10;
    const int sub_y = 10 + more->y() + 2 + 5;
    bool open_after_hover = false;
    bool open_inside_submenu = false;
    scene.on_update = [&](int n) {
        if (n == 1) open_after_hover = more->menu()->is_visible() && scene.has_component(*more->menu());
        if (n == 2) open_inside_submenu = more->menu()->is_visible() && m->selected_index() == 2;
    };
    scene.run_stages({{motion(20, 15), motion(20, more_y)},
                      {motion(sub_x, sub_y)},
                      {motion(sub_x + 1, sub_y), button(true, sub_x + 1, sub_y), button(false, sub_x + 1, sub_y)},
                      {}});
    EXPECT_TRUE(open_after_hover);
    EXPECT_TRUE(open_inside_submenu);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(more->menu()->is_visible());
    EXPECT_FALSE(m->is_visible());
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], std::optional<item_ptr>(first));
    EXPECT_EQ(got[1], std::optional<item_ptr>(more));
}

// Moving from more back to first closes more's submenu; the menu stays shown with first, index 1,
// selected.
TEST_F(ContextMenuTest, LeavingAnItemForAnotherClosesItsSubmenu) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto first = gx_make_with_text<GX_MENU_ITEM>("first");
    auto more = gx_make_with_text<GX_MENU_ITEM>("more");
    more->add_item(box(30, 10));
    auto m = menu_of({first, more});
    m->set_position(10, 10);
    scene.add_component(m);
    m->show_menu();
    const int more_y = 10 + more->y() + 5;
    scene.run_stages({{motion(20, more_y), motion(20, 15)}});
    EXPECT_FALSE(more->menu()->is_visible());
    EXPECT_TRUE(m->is_visible());
    EXPECT_EQ(m->selected_index(), 1);
}

}  // namespace
