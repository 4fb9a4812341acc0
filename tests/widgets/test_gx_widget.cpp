// Widget base: creation, trees, the change protocol and incremental
// rendering, sizes, and mouse forwarding down the tree.
#include "engine/widgets/gx_widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"

#include "tests/widgets/widget_test_support.h"

namespace {

using namespace gx_widget_test;

// Fixture with no members of its own; each widget test runs inside widget_test's set-up.
class WidgetTest : public widget_test {};

TEST_F(WidgetTest, MakeWidgetPreparesTheKindsDelegateWithTheDefaultBorder) {
    auto w = make_widget(30, 20);
    // The widget is prepared once by make_widget, and with no border set it holds the shared
    // default border.
    EXPECT_EQ(w->counter().prepares, 1);
    EXPECT_EQ(w->border(), GX_WIDGET::default_border());
    // -1 marks the optimal width as unset, which makes the widget ask its delegate (see the
    // optimal size test below).
    EXPECT_EQ(w->intern_optimal_width(), -1);
    EXPECT_FALSE(w->is_keyboard_sensitive());
    EXPECT_EQ(w->inner_width(), 30);
    w->set_border(std::make_shared<frame_border>(0xFFFFFF, 3));
    // A 3-pixel border is taken off both sides: 30 - 2 * 3 = 24 wide and 20 - 6 = 14 high.
    EXPECT_EQ(w->inner_width(), 24);
    EXPECT_EQ(w->inner_height(), 14);
    // Passing nullptr does not leave the widget without a border; it goes back to the shared
    // default.
    w->set_border(nullptr);
    EXPECT_EQ(w->border(), GX_WIDGET::default_border());
}

TEST_F(WidgetTest, QueuedNoticesMarkTheWidgetAndTheResizeComesWithANewSurface) {
    // Each action queues a notice instead of applying its effect at once.
    struct { const char* name; void (*act)(GX_WIDGET&); } cases[] = {
        {"move", [](GX_WIDGET& w) { w.set_position(2, 2); }},
        {"resize", [](GX_WIDGET& w) { w.set_size(9, 9); }},
        {"hide", [](GX_WIDGET& w) { w.hide(); }},
        {"show", [](GX_WIDGET& w) { w.show(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = make_widget(30, 20);
        // The refresh clears the changed mark left by creation, so the checks below see only the
        // action's effect.
        w->refresh();
        c.act(*w);
        // Until the component event queue is flushed the widget is not marked, whatever the action
        // was.
        EXPECT_FALSE(w->is_changed());
        component_event_queue().flush();
        EXPECT_TRUE(w->is_changed());
        // After a resize to 9 x 9 the new surface must match the new width; for the other actions
        // both stay at 30.
        EXPECT_EQ(w->surface()->width(), w->width());
    }
}

TEST_F(WidgetTest, OptimalSizeFromTheDelegateWhileUnset) {
    // Negative sizes are unset per axis and the delegate's answer is used; 0 is a real value. E.g.
    // {-5, 20} gives 40 x 20 and {12, -2} gives 12 x 30.
    auto w = make_widget(5, 5);  // the delegate answers 40 x 30
    struct { int32_t set_w, set_h, want_w, want_h; } cases[] = {
        {-1, -1, 40, 30}, {-5, 20, 40, 20}, {0, 7, 0, 7}, {12, -2, 12, 30},
    };
    for (const auto& c : cases) {
        w->set_optimal_size(c.set_w, c.set_h);
        EXPECT_EQ(w->optimal_width(), c.want_w) << c.set_w;
        EXPECT_EQ(w->optimal_height(), c.want_h) << c.set_h;
    }
    // Clears both axes so resize_to_optimal_size takes the delegate's 40 x 30.
    w->set_optimal_size(-1, -1);
    w->resize_to_optimal_size();
    EXPECT_EQ(w->width(), 40);
    EXPECT_EQ(w->height(), 30);
    EXPECT_TRUE(w->is_changed());
    // With no delegate there is nothing to ask, so an unset optimal size reads as 0.
    w->set_delegate(nullptr);
    EXPECT_EQ(w->optimal_width(), 0);
    EXPECT_EQ(w->optimal_height(), 0);
}

TEST_F(WidgetTest, RedrawPaintsBackgroundBodyChildrenThenBorder) {
    log_type log;
    auto parent = make_widget(30, 20, "parent");
    auto child = make_widget(5, 5, "child");
    parent->counter().log = &log;
    child->counter().log = &log;
    parent->set_background(std::make_shared<fill_background>(0x102030, &log));
    parent->set_border(std::make_shared<frame_border>(0xFFFFFF, 1, &log));
    parent->add_widget(child);
    parent->refresh();
    // The border is drawn last, after the children, so a child placed at the edge cannot cover the
    // frame.
    EXPECT_EQ(log, (log_type{"background", "body parent", "body child", "border"}));
}

TEST_F(WidgetTest, DefaultBorderIsNotDrawn) {
    auto w = make_widget(6, 6);
    w->set_background(std::make_shared<fill_background>(0x000000));
    w->set_border(std::make_shared<frame_border>(0xFFFFFF, 1));
    w->refresh();
    // With a white frame_border the corner pixel is the border's colour, not the black background.
    EXPECT_EQ(rgb_at(*w->surface(), 0, 0), 0xFFFFFFu);
    w->set_border(nullptr);
    w->refresh();
    // Going back to the default border leaves the corner showing the black background, so that
    // border paints nothing.
    EXPECT_EQ(rgb_at(*w->surface(), 0, 0), 0u);
}

TEST_F(WidgetTest, ChildrenAreBlittedAtTheirPlaceLaterOnTop) {
    auto parent = make_widget(20, 10);
    parent->set_background(std::make_shared<fill_background>(0x000000));
    auto a = make_widget(4, 4);
    a->set_background(std::make_shared<fill_background>(0xFF0000));
    auto b = make_widget(4, 4);
    b->set_background(std::make_shared<fill_background>(0x0000FF));
    a->set_position(2, 3);
    b->set_position(4, 3);
    parent->add_widget(a);
    parent->add_widget(b);
    // The moves are queued; flushing applies the positions before the parent renders.
    component_event_queue().flush();
    parent->refresh();
    GX_SURFACE& s = *parent->surface();
    // a covers x 2..5 and b x 4..7, both at y 3..6; (1,3) lies left of both and shows the
    // background.
    EXPECT_EQ(rgb_at(s, 1, 3), 0u);
    EXPECT_EQ(rgb_at(s, 2, 3), 0xFF0000u);
    EXPECT_EQ(rgb_at(s, 4, 3), 0x0000FFu);  // b over a
    // (7,6) is b's last pixel; (8,6) lies just right of it and (3,7) just below a.
    EXPECT_EQ(rgb_at(s, 7, 6), 0x0000FFu);
    EXPECT_EQ(rgb_at(s, 8, 6), 0u);
    EXPECT_EQ(rgb_at(s, 3, 7), 0u);
}

// parent -> (left -> leaf, right)
struct tree {
    std::shared_ptr<test_widget> parent = make_widget(60, 40, "parent");
    std::shared_ptr<test_widget> left = make_widget(20, 20, "left");
    std::shared_ptr<test_widget> right = make_widget(20, 20, "right");
    std::shared_ptr<test_widget> leaf = make_widget(5, 5, "leaf");
    tree() {
        right->set_position(30, 0);
        left->add_widget(leaf);
        parent->add_widget(left);
        parent->add_widget(right);
        // Flush and refresh so every widget starts drawn and unmarked, and counts taken later show
        // only new rendering.
        component_event_queue().flush();
        parent->refresh();
    }
    // draw_body counts in the order parent, left, right, leaf.
    std::vector<int> bodies() {
        return {parent->counter().bodies, left->counter().bodies, right->counter().bodies, leaf->counter().bodies};
    }
};

TEST_F(WidgetTest, UnchangedTreeRendersNothingAgain) {
    tree t;
    const auto before = t.bodies();
    for (int i = 0; i < 3; ++i) t.parent->refresh();
    // Three refreshes with nothing marked draw no body anywhere.
    EXPECT_EQ(t.bodies(), before);
}

TEST_F(WidgetTest, ChangeInALeafRendersItAndItsAncestorsOnly) {
    tree t;
    auto before = t.bodies();
    // Marking the leaf marks each ancestor too, and left records the leaf in its changed_children;
    // the sibling right stays unmarked.
    t.leaf->set_changed();
    EXPECT_TRUE(t.left->is_changed());
    EXPECT_TRUE(t.parent->is_changed());
    EXPECT_FALSE(t.right->is_changed());
    EXPECT_EQ(t.left->changed_children(), (std::vector<GX_WIDGET*>{t.leaf.get()}));
    t.parent->refresh();
    auto after = t.bodies();
    // Only the marked path is drawn again: parent, left and leaf each once more, right not at all.
    EXPECT_EQ(after[0], before[0] + 1);
    EXPECT_EQ(after[1], before[1] + 1);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[3], before[3] + 1);
    // After the refresh the changed list is cleared and the leaf is unmarked.
    EXPECT_TRUE(t.left->changed_children().empty());
    EXPECT_FALSE(t.leaf->is_changed());
}

TEST_F(WidgetTest, ChangeDuringRedrawLeavesTheTreeChangedForTheNextFrame) {
    tree t;
    // A delegate that marks its own widget while drawing it.
    struct self_marking : counting_delegate {
        void draw_body(GX_WIDGET& w) override {
            counting_delegate::draw_body(w);
            w.set_changed();
        }
    };
    t.leaf->set_delegate(std::make_shared<self_marking>());
    t.parent->refresh();
    // A mark made during the redraw is not wiped at the end of it, so the leaf and its ancestors
    // get drawn on the next frame.
    EXPECT_TRUE(t.leaf->is_changed());
    EXPECT_TRUE(t.parent->is_changed());
}

TEST_F(WidgetTest, HiddenChildIsUpdatedButNotRenderedAndReappearsWhenShown) {
    tree t;
    t.right->set_background(std::make_shared<fill_background>(0x00FF00));
    t.right->hide();
    component_event_queue().flush();
    const int bodies = t.right->counter().bodies;
    t.parent->set_background(std::make_shared<fill_background>(0x000000));
    t.parent->refresh();
    // While hidden, right is not drawn again, yet it and its child are still updated.
    EXPECT_EQ(t.right->counter().bodies, bodies);
    // The two updates come from the tree constructor's refresh and the one above.
    EXPECT_EQ(t.right->updates, 2);  // once per refresh of the top-level widget
    EXPECT_EQ(t.leaf->updates, 2);
    // (35,5) lies inside right (x 30..49), so while it is hidden the parent's black shows there,
    // and green once it is shown again.
    EXPECT_EQ(rgb_at(*t.parent->surface(), 35, 5), 0u);
    t.right->show();
    component_event_queue().flush();
    t.parent->refresh();
    EXPECT_EQ(rgb_at(*t.parent->surface(), 35, 5), 0x00FF00u);
}

TEST_F(WidgetTest, WidgetWithoutSurfaceDrawsNothingAndStaysChanged) {
    auto parent = make_widget(20, 20);
    auto bare = std::make_shared<test_widget>("bare");
    // make_widget with no size gives the widget no surface yet.
    bare->make_widget();  // no size, no surface yet
    parent->add_widget(bare);
    bare->set_changed();
    parent->refresh();
    // A widget without a surface is skipped in drawing but keeps its mark, so it is drawn once it
    // can be.
    EXPECT_TRUE(bare->is_changed());
    EXPECT_EQ(bare->counter().bodies, 0);
    // Once the queued resize is flushed a surface exists and the next refresh draws the body once.
    bare->set_size(3, 3);
    component_event_queue().flush();
    parent->refresh();
    EXPECT_EQ(bare->counter().bodies, 1);
}

TEST_F(WidgetTest, TopLevelWidgetIsBlittedToTheScreenEveryFrame) {
    auto w = make_widget(4, 4);
    w->set_background(std::make_shared<fill_background>(0xABCDEF));
    w->set_position(10, 10);
    component_event_queue().flush();
    w->refresh();
    // Clearing the screen between frames shows the second refresh copies the surface again, not
    // just when something changed.
    screen().fill(GX_COLOR(0, 0, 0));
    w->refresh();  // unchanged: no render, but the blit
    EXPECT_EQ(rgb_at(screen(), 10, 10), 0xABCDEFu);
    // x = 14 is one past the 4-pixel width starting at 10, so it stays black.
    EXPECT_EQ(rgb_at(screen(), 14, 10), 0u);
    // The body was drawn only once, on the first refresh.
    EXPECT_EQ(w->counter().bodies, 1);
}

TEST_F(WidgetTest, AddingMovesAChildBetweenParents) {
    auto first = make_widget(20, 20);
    auto second = make_widget(20, 20);
    auto child = make_widget(5, 5);
    first->add_widget(child);
    // Adding to the second parent detaches the child from the first; no widget has two parents.
    second->add_widget(child);
    EXPECT_TRUE(first->widgets().empty());
    ASSERT_EQ(second->widgets().size(), 1u);
    EXPECT_EQ(child->parent_widget(), second.get());
}

TEST_F(WidgetTest, ReaddingAChildToItsParentPutsItOnTopOnce) {
    auto parent = make_widget(20, 20);
    auto a = make_widget(5, 5);
    auto b = make_widget(5, 5);
    parent->add_widget(a);
    parent->add_widget(b);
    // Adding a child that is already present moves it to the end of the list, the top of the
    // drawing order, without duplicating it.
    parent->add_widget(a);
    ASSERT_EQ(parent->widgets().size(), 2u);
    EXPECT_EQ(parent->widgets()[0], b);
    EXPECT_EQ(parent->widgets()[1], a);
    EXPECT_EQ(a->parent_widget(), parent.get());
}

TEST_F(WidgetTest, RemovingDropsTheChildAndItsParent) {
    auto parent = make_widget(20, 20);
    auto child = make_widget(5, 5);
    parent->add_widget(child);
    parent->refresh();
    // Removal clears the child's parent pointer and marks the parent changed, since its picture
    // must lose the child.
    parent->remove_widget(*child);
    EXPECT_TRUE(parent->widgets().empty());
    EXPECT_EQ(child->parent_widget(), nullptr);
    EXPECT_TRUE(parent->is_changed());
    // The removed child is its own top-level widget now.
    child->set_changed();
    // The removed child's mark no longer reaches its old parent's changed list.
    EXPECT_FALSE(parent->changed_children().size());
}

TEST_F(WidgetTest, RemovingTheLastOwnerIsSafe) {
    auto parent = make_widget(20, 20);
    GX_WIDGET* raw = nullptr;
    {
        // Leaves the inner scope so the parent's list holds the only reference, and removal drops
        // that last owner while the raw reference is in use.
        auto child = make_widget(5, 5);
        raw = child.get();
        parent->add_widget(child);
    }
    parent->remove_widget(*raw);
    EXPECT_TRUE(parent->widgets().empty());
}

// A widget whose per-frame update runs a hook.
class hook_widget : public test_widget {
public:
    using test_widget::test_widget;
    // Optional hook run after the base update; the update order test uses it to change the tree
    // mid-walk.
    std::function<void()> on_update;
    void update() override {
        test_widget::update();
        if (on_update) on_update();
    }
};

// An update that takes children out (itself included) or puts one in: the
// other children are updated as they were when the walk began.
TEST_F(WidgetTest, UpdateKeepsToTheChildrenItBeganWith) {
    // Three ways the first child's update can change the root's list while the root walks it.
    enum class change { remove_itself, remove_the_next, add_one };
    for (change what : {change::remove_itself, change::remove_the_next, change::add_one}) {
        SCOPED_TRACE(static_cast<int>(what));
        auto root = make_widget(50, 50);
        auto a = std::make_shared<hook_widget>("a");
        a->make_with_size(5, 5);
        auto b = make_widget(5, 5, "b");
        auto c = make_widget(5, 5, "c");
        auto d = make_widget(5, 5, "d");
        root->add_widget(a);
        root->add_widget(b);
        root->add_widget(c);
        hook_widget* raw = a.get();
        // The guard reads null once the widget is destroyed, shown in the last check.
        GX_GUARD<GX_WIDGET> watch(raw);
        // With the root as the only owner, removing a during its own update destroys it.
        a.reset();  // the root holds it alone
        raw->on_update = [&] {
            switch (what) {
                case change::remove_itself: root->remove_widget(*raw); break;
                case change::remove_the_next: root->remove_widget(*b); break;
                case change::add_one: root->add_widget(d); break;
            }
        };
        root->update();
        // A child removed before its turn is skipped, so b is updated 0 times in that case and
        // once otherwise.
        EXPECT_EQ(b->updates, what == change::remove_the_next ? 0 : 1);
        EXPECT_EQ(c->updates, 1);
        // d, added during the walk, is not updated in it, and c is updated exactly once in every
        // case.
        EXPECT_EQ(d->updates, 0);
        // Only removing itself destroys a; the other hooks leave it alive.
        EXPECT_EQ(watch.get() == nullptr, what == change::remove_itself);
    }
}

TEST_F(WidgetTest, AbsolutePositionAddsTheParents) {
    tree t;
    t.parent->set_position(100, 50);
    t.left->set_position(7, 8);
    t.leaf->set_position(2, 3);
    // Absolute positions sum the chain: 100 + 7 + 2 = 109 and 50 + 8 + 3 = 61.
    EXPECT_EQ(t.leaf->absolute_x(), 109);
    EXPECT_EQ(t.leaf->absolute_y(), 61);
    t.left->remove_widget(*t.leaf);
    // Once removed, the leaf is top-level and its absolute x is just its own 2.
    EXPECT_EQ(t.leaf->absolute_x(), 2);
}

TEST_F(WidgetTest, EnableAndDisableMarkTheWidget) {
    auto w = make_widget(5, 5);
    w->refresh();
    w->disable();
    // Disabling marks the widget so it is drawn again; the refresh in between clears the mark so
    // enabling is checked on its own.
    EXPECT_TRUE(w->is_changed());
    w->refresh();
    w->enable();
    EXPECT_TRUE(w->is_changed());
}

// --- mouse forwarding ---

// root (0,0 100x80) -> panel (10,10 60x50) -> button (5,5 20x10)
struct nested {
    std::shared_ptr<test_widget> root = make_widget(100, 80, "root");
    std::shared_ptr<test_widget> panel = make_widget(60, 50, "panel");
    std::shared_ptr<test_widget> button = make_widget(20, 10, "button");
    log_type log;
    nested() {
        panel->set_position(10, 10);
        button->set_position(5, 5);
        panel->add_widget(button);
        root->add_widget(panel);
        component_event_queue().flush();
        for (test_widget* w : {root.get(), panel.get(), button.get()}) {
            const std::string n = w->name;
            // from is the publisher, logged to show who sent a notice that reaches a given
            // subscriber.
            w->mouse_button_down_event.subscribe([this, n](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e, GX_WIDGET* from) {
                log.push_back(n + " down " + std::to_string(e->x()) + "," + std::to_string(e->y()) + " by " +
                              counting_delegate::name_of(*from));
            });
            w->mouse_moved_event.subscribe([this, n](auto& e, GX_WIDGET*) {
                log.push_back(n + " moved " + std::to_string(e->x()) + "," + std::to_string(e->y()));
            });
            w->mouse_dragged_event.subscribe([this, n](auto& e, GX_WIDGET*) {
                log.push_back(n + " dragged " + std::to_string(e->x()) + "," + std::to_string(e->y()));
            });
            w->mouse_entered_event.subscribe([this, n](GX_WIDGET* from) {
                log.push_back(n + " entered by " + counting_delegate::name_of(*from));
            });
            w->mouse_exited_event.subscribe([this, n](GX_WIDGET* from) {
                log.push_back(n + " exited by " + counting_delegate::name_of(*from));
            });
            w->mouse_wheel_up_event.subscribe([this, n](GX_WIDGET*) { log.push_back(n + " wheel up"); });
        }
    }
    // Hands a motion to the root at root-relative (x, y), as the scene does.
    void move(int x, int y) { root->handle_mouse_moved(motion_event(x, y)); }
};

TEST_F(WidgetTest, MotionEntersChildrenOneLevelPerMotionAndIsPublishedByTheDeepest) {
    nested n;
    n.move(20, 20);
    // (20,20) lies in panel (10..69) and in button (15..34 in root terms), so both are entered in
    // one motion and only the deepest, button, publishes the move at 20 - 10 - 5 = 5.
    EXPECT_EQ(n.log, (log_type{"panel entered by panel", "button entered by button", "button moved 5,5"}));
    EXPECT_EQ(mouse_focus().current_focus(), n.button.get());
    n.log.clear();
    n.move(50, 40);
    // At (50,40) the pointer is in panel at 40,30 but past button's 5..24, so button exits and
    // panel publishes the move.
    EXPECT_EQ(n.log, (log_type{"button exited by button", "panel moved 40,30"}));
    n.log.clear();
    n.move(90, 70);
    // (90,70) is outside panel, which exits, and the root publishes the move itself.
    EXPECT_EQ(n.log, (log_type{"panel exited by panel", "root moved 90,70"}));
}

TEST_F(WidgetTest, PressGoesToTheDeepestChildRelativeToIt) {
    nested n;
    n.button->set_keyboard_sensitive(true);
    n.move(20, 20);
    n.log.clear();
    auto e = button_event(true, 22, 21);
    n.root->handle_mouse_button_down(e);
    // The press reaches button relative to it: 22 - 10 - 5 = 7 and 21 - 10 - 5 = 6.
    EXPECT_EQ(n.log, (log_type{"button down 7,6 by button"}));
    // Because button is keyboard sensitive, the press also sets it as the next keyboard focus.
    EXPECT_EQ(keyboard_focus().new_focus(), n.button.get());
}

TEST_F(WidgetTest, ArgumentlessNoticesFollowTheChain) {
    nested n;
    n.move(20, 20);
    n.log.clear();
    n.root->handle_mouse_wheel_up();
    // Moving to (50,40) leaves button, so panel is now the deepest widget under the pointer.
    n.move(50, 40);
    n.log.clear();
    n.root->handle_mouse_wheel_up();
    // The wheel notice goes only to the deepest widget under the pointer, panel, not to root or
    // button.
    EXPECT_EQ(n.log, (log_type{"panel wheel up"}));
}

TEST_F(WidgetTest, PointerHitsOnlyVisibleChildrenStrictlyInsideTheTopmost) {
    auto root = make_widget(50, 50);
    auto a = make_widget(20, 20, "a");
    auto b = make_widget(20, 20, "b");
    a->set_position(10, 10);
    b->set_position(15, 15);
    root->add_widget(a);
    root->add_widget(b);
    component_event_queue().flush();
    // a spans 10..30 and b 15..35; a hit needs x and y strictly between a child's edges, and where
    // both match, the later-added one wins.
    struct { int x, y; GX_WIDGET* want; } cases[] = {
        {12, 12, a.get()},   // only a
        {20, 20, b.get()},   // both: the later one
        {10, 12, nullptr},   // on a's left edge
        {30, 12, nullptr},   // on a's right column x + width
        {34, 34, b.get()},
        {35, 34, nullptr},
    };
    for (const auto& c : cases) {
        root->update_mouse_focus(c.x, c.y);
        EXPECT_EQ(root->mouse_focus(), c.want) << c.x << "," << c.y;
    }
    // Hidden children are skipped, so at (20,20) a is found instead of b.
    b->hide();
    root->update_mouse_focus(20, 20);
    EXPECT_EQ(root->mouse_focus(), a.get());
}

// One step that leaves the panel and the button inside it: both hear it,
// the deepest first, and the way back in enters both again. The same holds
// when the pointer leaves the top-level widget itself.
TEST_F(WidgetTest, LeavingTellsEveryLevelOfTheChainDeepestFirst) {
    // Each case leaves by a different route; both must tell the button first, then the panel.
    struct {
        const char* path;
        std::function<void(nested&)> leave;
        log_type heard;
    } cases[] = {
        {"motion out of both", [](nested& n) { n.move(90, 70); },
         {"button exited by button", "panel exited by panel", "root moved 90,70"}},
        {"the root left", [](nested& n) { n.root->handle_mouse_exited(); },
         {"button exited by button", "panel exited by panel", "root exited by root"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        nested n;
        n.move(20, 20);
        n.log.clear();
        c.leave(n);
        EXPECT_EQ(n.log, c.heard);
        // After leaving, no level holds a mouse focus, so the next entry starts afresh.
        EXPECT_EQ(n.root->mouse_focus(), nullptr);
        EXPECT_EQ(n.panel->mouse_focus(), nullptr);
        n.log.clear();
        n.move(20, 20);
        // Re-entering gives the same sequence as the first entry, so nothing of the old chain is
        // left.
        EXPECT_EQ(n.log, (log_type{"panel entered by panel", "button entered by button", "button moved 5,5"}));
    }
}

// Subscribers of a child's notices drop the child or its parent (whose last
// owner is the root) while the parent is still handling the pointer.
TEST_F(WidgetTest, NoticesMayDropTheirWidgetOrItsParent) {
    enum class notice { button_exit, button_entry, button_press, panel_move };
    for (notice what : {notice::button_exit, notice::button_entry, notice::button_press, notice::panel_move}) {
        SCOPED_TRACE(static_cast<int>(what));
        auto root = make_widget(100, 80, "root");
        // Guards read null once their widget is destroyed, which the checks at the end use.
        GX_GUARD<GX_WIDGET> panel;
        GX_GUARD<GX_WIDGET> btn;
        {
            auto p = make_widget(60, 50, "panel");
            auto b = make_widget(20, 10, "button");
            p->set_position(10, 10);
            b->set_position(5, 5);
            p->add_widget(b);
            root->add_widget(p);
            panel = p.get();
            btn = b.get();
        }
        component_event_queue().flush();
        // Takes any arguments, so one lambda fits every notice's signature; removing panel from
        // the root destroys it and its button.
        auto drop_panel = [&](auto&&...) {
            if (panel) root->remove_widget(*panel.get());
        };
        auto drop_button = [&](auto&&...) {
            if (btn && panel) panel->remove_widget(*btn.get());
        };
        switch (what) {
            case notice::button_exit: btn->mouse_exited_event.subscribe(drop_panel); break;
            case notice::button_entry: btn->mouse_entered_event.subscribe(drop_button); break;
            case notice::button_press: btn->mouse_button_down_event.subscribe(drop_panel); break;
            case notice::panel_move: panel->mouse_moved_event.subscribe(drop_panel); break;
        }
        // Enter, press, move into panel only, then leave, giving each subscribed notice a chance
        // to fire.
        root->handle_mouse_moved(motion_event(20, 20));
        root->handle_mouse_button_down(button_event(true, 20, 20));
        root->handle_mouse_moved(motion_event(50, 40));
        root->handle_mouse_moved(motion_event(90, 70));
        // The button is gone in every case, and panel survives only when just the button was
        // dropped.
        EXPECT_FALSE(btn);
        EXPECT_EQ(panel.get() == nullptr, what != notice::button_entry);
        EXPECT_EQ(root->mouse_focus(), nullptr);
    }
}

TEST_F(WidgetTest, DragFollowsThePointerOutOfANestedChild) {
    nested n;
    n.move(20, 20);
    n.log.clear();
    n.root->handle_mouse_dragged(motion_event(50, 40));
    // The drag leaves button, which exits, and panel publishes the drag at its own 40,30.
    EXPECT_EQ(n.log, (log_type{"button exited by button", "panel dragged 40,30"}));
}

// Fixture for the range tests, kept apart from WidgetTest.
class WidgetExtremes : public widget_test {};

// Sizes and positions at the ends of the 32-bit range keep the widget's
// arithmetic defined (the sanitizer build reports any overflow).
TEST_F(WidgetExtremes, SizesAndPositionsAtTheEndsOfTheRangeAreHandled) {
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // Both ends of the int32_t range, one past the lowest, -1 and 0, each given as size and
    // position.
    for (const int32_t v : {lowest, lowest + 1, -1, 0, highest}) {
        SCOPED_TRACE(v);
        auto parent = make_widget(40, 40, "parent");
        auto child = make_widget(10, 10, "child");
        parent->add_widget(child);
        child->set_border(std::make_shared<frame_border>(0xFFFFFF, 3));
        child->set_size(v, v);
        child->set_position(v, v);
        try {
            // Flushing applies the size; a surface that cannot be made raises GX_ERROR_EXCEPTION
            // with the recorded code checked below.
            component_event_queue().flush();
        } catch (const GX_ERROR_EXCEPTION&) {
            // A surface of that size cannot be made.
            EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::empty_alpha_surface_failed);
            component_event_queue().flush();
        }
        (void)child->inner_width();
        (void)child->inner_height();
        EXPECT_EQ(child->absolute_x(), v);
        EXPECT_EQ(child->absolute_y(), v);
        parent->refresh();
        parent->handle_mouse_moved(motion_event(5, 5));
        parent->set_position(v, v);
        component_event_queue().flush();
        // Parent and child offsets add up, held at the ends of the range.
        EXPECT_EQ(child->absolute_x(), gx_saturate_int32(2 * int64_t{v}));
        EXPECT_EQ(child->absolute_y(), gx_saturate_int32(2 * int64_t{v}));
        parent->refresh();
        // The surface may be absent after a failed size, so width is read only when it exists.
        EXPECT_GE(child->surface() != nullptr ? child->surface()->width() : 0, 0);
    }
}

}  // namespace
