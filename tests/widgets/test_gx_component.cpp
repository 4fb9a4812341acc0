// Components: queued position, size and visibility notices, the component
// event queue, input channels and their suspension, 2-D component surfaces,
// and the three focus holders.
#include "engine/widgets/gx_component.h"

#include <gtest/gtest.h>

#include "engine/widgets/gx_2d_component.h"
#include "tests/widgets/widget_test_support.h"

namespace {

using namespace gx_widget_test;

// Minimal concrete component for the tests: it records each drawing hook it is asked to run in
// log, so a test can check which hooks ran and in what order.
class plain_component : public GX_COMPONENT {
public:
    // make_component runs in the constructor, so every instance starts out made: visible, enabled
    // and sensitive to all three kinds of input.
    explicit plain_component(std::string n = "c") : name(std::move(n)) { make_component(); }
    void prepare_drawing() override { log.push_back("prepare"); }
    void redraw() override { log.push_back("redraw"); }
    void draw() override { log.push_back("draw"); }
    std::string name;
    log_type log;
};

// 2-D component whose redraw paints nothing, so any pixels a test finds come from the surface that
// GX_2D_COMPONENT keeps.
class plain_2d : public GX_2D_COMPONENT {
public:
    void redraw() override {}
};

// Writes "<name> <notice>" for each of the four queued notices.
void record_notices(GX_COMPONENT& c, const std::string& name, log_type& log) {
    // name is captured by value because callers pass string literals that become temporaries; log
    // is captured by reference and must outlive the component's subscriptions.
    c.move_event.subscribe([&log, name] { log.push_back(name + " move"); });
    c.resize_event.subscribe([&log, name] { log.push_back(name + " resize"); });
    c.show_event.subscribe([&log, name] { log.push_back(name + " show"); });
    c.hide_event.subscribe([&log, name] { log.push_back(name + " hide"); });
}

class ComponentQueueTest : public widget_test {};

// Values change as soon as the setter runs; only the notices are held back, in call order, across
// both components.
TEST_F(ComponentQueueTest, NoticesWaitForTheFlushAndKeepTheirOrder) {
    plain_component a, b;
    log_type log;
    record_notices(a, "A", log);
    record_notices(b, "B", log);
    a.set_position(3, 4);
    b.set_size(10, 20);
    a.set_position(5, 6);
    b.hide();
    // Hiding a component that is already hidden still queues a second notice; the expected log
    // keeps both "B hide" entries.
    b.hide();
    a.show();
    EXPECT_EQ(a.x(), 5);  // values change at once
    EXPECT_EQ(b.width(), 10);
    EXPECT_FALSE(b.is_visible());
    EXPECT_TRUE(log.empty());
    // One flush delivers the six notices in the order they were queued and leaves the queue empty.
    component_event_queue().flush();
    EXPECT_EQ(log, (log_type{"A move", "B resize", "A move", "B hide", "B hide", "A show"}));
    EXPECT_TRUE(component_event_queue().is_empty());
}

TEST_F(ComponentQueueTest, NoticeAddedDuringFlushComesAfterTheOlderOnesInTheSameFlush) {
    plain_component a, b;
    log_type log;
    record_notices(a, "A", log);
    record_notices(b, "B", log);
    // While the flush is running, this subscriber queues a move notice. It lands behind B's move,
    // which was queued earlier, and is delivered in the same flush.
    a.resize_event.subscribe([&] { a.set_position(1, 1); });
    a.set_size(5, 5);
    b.set_position(2, 2);
    component_event_queue().flush();
    EXPECT_EQ(log, (log_type{"A resize", "B move", "A move"}));
}

TEST_F(ComponentQueueTest, FlushFromASubscriberDeliversEveryNoticeOnce) {
    plain_component a;
    log_type log;
    record_notices(a, "A", log);
    // This flush starts inside the outer one. The expected log shows that show and hide are
    // delivered once each and the outer flush does not repeat them.
    a.move_event.subscribe([] { component_event_queue().flush(); });
    a.set_position(1, 1);
    a.show();
    a.hide();
    component_event_queue().flush();
    EXPECT_EQ(log, (log_type{"A move", "A show", "A hide"}));
}

// Suspension is checked twice. When the notice is queued, a suspended channel queues nothing. When
// it is delivered, a channel suspended after queueing delivers nothing, even though the queue held
// one notice.
TEST_F(ComponentQueueTest, SuspensionAtAddDropsSuspensionAfterAddDeliversNothing) {
    plain_component a;
    log_type log;
    record_notices(a, "A", log);
    a.move_event.suspend();
    a.set_position(1, 1);
    EXPECT_TRUE(component_event_queue().is_empty());
    a.move_event.resume();
    a.set_position(2, 2);
    a.move_event.suspend();
    EXPECT_EQ(component_event_queue().count(), 1u);
    component_event_queue().flush();
    EXPECT_TRUE(log.empty());
}

// The channel's second parameter is a const reference, yet the queued notice keeps its own copies.
// Changing n and s after add still yields "1x".
TEST_F(ComponentQueueTest, ArgumentsAreTakenWhenTheNoticeIsAdded) {
    plain_component a;
    GX_EVENT_CHANNEL<int, const std::string&> channel;
    std::vector<std::string> got;
    channel.subscribe([&](int n, const std::string& s) { got.push_back(std::to_string(n) + s); });
    int n = 1;
    std::string s = "x";
    // Passing a ties the notice to that component; the next test shows notices are dropped once
    // their component is gone.
    component_event_queue().add(a, channel, n, s);
    n = 2;
    s = "y";
    component_event_queue().flush();
    EXPECT_EQ(got, (std::vector<std::string>{"1x"}));
}

// gone is destroyed before the flush, so its queued move is never delivered, while kept's show
// still is.
TEST_F(ComponentQueueTest, NoticesOfADestroyedComponentAreDropped) {
    log_type log;
    {
        plain_component gone;
        gone.move_event.subscribe([&log] { log.push_back("gone move"); });
        gone.set_position(1, 1);
    }
    plain_component kept;
    record_notices(kept, "K", log);
    kept.show();
    component_event_queue().flush();
    EXPECT_EQ(log, (log_type{"K show"}));
}

// A subscriber of a queued notice drops the component's last owner: the
// component lives to the end of that notice, so every subscriber hears it.
TEST_F(ComponentQueueTest, ComponentDroppedByItsNoticeLivesToTheEndOfIt) {
    auto owner = std::make_shared<plain_component>("C");
    plain_component* c = owner.get();
    // The guard turns false once the component it watches is destroyed, which lets the test see
    // the end of the component's life.
    GX_GUARD<GX_COMPONENT> watch(c);
    log_type log;
    // The first subscriber drops the last owner. The second one still reads name and x afterwards,
    // so the component must survive until the notice has reached all of its subscribers.
    c->move_event.subscribe([&] { owner.reset(); });
    c->move_event.subscribe([&] { log.push_back(c->name + " at " + std::to_string(c->x())); });
    c->set_position(7, 8);
    c->hide();  // its notice is dropped with the component
    component_event_queue().flush();
    EXPECT_EQ(log, (log_type{"C at 7"}));
    // The component is destroyed once its notice is finished, and the queued hide notice leaves
    // with it.
    EXPECT_FALSE(watch);
    EXPECT_TRUE(component_event_queue().is_empty());
}

class ComponentTest : public widget_test {};

// Size starts at 0 until set; the tooltip stays empty until set_tooltip gives it one.
TEST_F(ComponentTest, MakeComponentStartsVisibleEnabledAndSensitiveWithoutTooltip) {
    plain_component c;
    EXPECT_TRUE(c.is_make_component_called());
    EXPECT_TRUE(c.is_visible());
    EXPECT_TRUE(c.is_enabled());
    EXPECT_TRUE(c.is_mouse_sensitive());
    EXPECT_TRUE(c.is_keyboard_sensitive());
    EXPECT_TRUE(c.is_joystick_sensitive());
    EXPECT_FALSE(c.tooltip().has_value());
    EXPECT_EQ(c.width(), 0);
    c.set_tooltip("hint");
    EXPECT_EQ(c.tooltip().value(), "hint");
}

// The handle_mouse_* calls publish at once rather than through the queue, and the widget argument
// is null because no widget is involved.
TEST_F(ComponentTest, MouseHandlersPublishAtOnceWithoutWidget) {
    plain_component c;
    log_type log;
    auto e = button_event(true, 4, 5);
    c.mouse_button_down_event.subscribe([&](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& ev, GX_WIDGET* w) {
        log.push_back(std::string("down ") + (ev == e ? "same" : "other") + (w == nullptr ? " null" : " widget"));
    });
    c.mouse_entered_event.subscribe([&](GX_WIDGET* w) { log.push_back(w == nullptr ? "entered null" : "entered"); });
    // gx_subscribe_leading attaches handlers that take fewer parameters than the channel sends:
    // here the event alone, and further down none at all.
    gx_subscribe_leading(c.mouse_clicked_event, [&](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& ev) {
        log.push_back("clicked at " + std::to_string(ev->x()));
    });
    gx_subscribe_leading(c.mouse_exited_event, [&] { log.push_back("exited"); });
    c.handle_mouse_button_down(e);
    c.handle_mouse_entered();
    c.handle_mouse_clicked(e);
    c.handle_mouse_exited();
    EXPECT_EQ(log, (log_type{"down same null", "entered null", "clicked at 4", "exited"}));
}

// disable suspends the input channels, focus_lost among them. Even a direct publish on key_down is
// silenced, while resize and hide notices still arrive.
TEST_F(ComponentTest, DisableSilencesInputChannelsOnlyAndEnableBringsThemBack) {
    plain_component c;
    log_type log;
    record_notices(c, "C", log);
    c.mouse_moved_event.subscribe([&](auto&, GX_WIDGET*) { log.push_back("moved"); });
    c.key_down_event.subscribe([&](auto&) { log.push_back("key"); });
    c.joystick_hat_event.subscribe([&](auto&) { log.push_back("hat"); });
    c.focus_lost_event.subscribe([&] { log.push_back("lost"); });
    c.disable();
    EXPECT_FALSE(c.is_enabled());
    c.handle_mouse_moved(motion_event(1, 1));
    c.key_down_event.publish(std::make_shared<GX_KEYBOARD_EVENT>(key(true, 'a')));
    c.focus_lost_event.publish();
    // Position, size and visibility still reach their subscribers.
    c.set_size(3, 3);
    c.hide();
    component_event_queue().flush();
    EXPECT_EQ(log, (log_type{"C resize", "C hide"}));
    // Events dropped while disabled are not replayed; only input published after enable is heard.
    c.enable();
    c.handle_mouse_moved(motion_event(1, 1));
    c.focus_lost_event.publish();
    EXPECT_EQ(log, (log_type{"C resize", "C hide", "moved", "lost"}));
}

// refresh runs the three hooks in the order prepare_drawing, redraw, draw.
TEST_F(ComponentTest, RefreshPreparesRedrawsAndDraws) {
    plain_component c;
    c.refresh();
    EXPECT_EQ(c.log, (log_type{"prepare", "redraw", "draw"}));
}

class TwoDComponentTest : public widget_test {};

// gx_make_with_size gives a surface of exactly 12 x 7 without queueing a resize notice. A 2-D
// component starts out mouse-sensitive but not keyboard-sensitive.
TEST_F(TwoDComponentTest, MakeWithSizeGivesAnExactSurfaceWithoutNotice) {
    auto c = gx_make_with_size<plain_2d>(12, 7);
    EXPECT_FALSE(c->is_keyboard_sensitive());
    EXPECT_TRUE(c->is_mouse_sensitive());
    ASSERT_TRUE(c->surface());
    EXPECT_EQ(c->surface()->width(), 12);
    EXPECT_EQ(c->surface()->height(), 7);
    EXPECT_TRUE(component_event_queue().is_empty());
}

// The surface is rebuilt by the resize notice, so it changes only at the flush. Repeating the same
// 20 x 10 still produces a new surface.
TEST_F(TwoDComponentTest, SurfaceIsReplacedAtTheFlushOnEveryResize) {
    auto c = gx_make_with_size<plain_2d>(12, 7);
    GX_SURFACE* first = c->surface().get();
    c->set_size(20, 10);
    EXPECT_EQ(c->width(), 20);
    EXPECT_EQ(c->surface().get(), first);  // old surface until the flush
    component_event_queue().flush();
    EXPECT_EQ(c->surface()->width(), 20);
    GX_SURFACE* second = c->surface().get();
    c->set_size(20, 10);
    component_event_queue().flush();
    EXPECT_NE(c->surface().get(), second);
    EXPECT_EQ(c->surface()->height(), 10);
}

// disable leaves the resize channel running, so a disabled component still gets its 30-wide
// surface.
TEST_F(TwoDComponentTest, DisabledComponentStillGetsItsNewSurface) {
    auto c = gx_make_with_size<plain_2d>(12, 7);
    c->disable();
    c->set_size(30, 4);
    component_event_queue().flush();
    EXPECT_EQ(c->surface()->width(), 30);
}

// The stored width stays -3, but the surface is built 0 wide; the height of 5 is kept.
TEST_F(TwoDComponentTest, NegativeSizeGivesAnEmptySurfaceButKeepsTheValues) {
    auto c = gx_make_with_size<plain_2d>(-3, 5);
    EXPECT_EQ(c->width(), -3);
    EXPECT_EQ(c->surface()->width(), 0);
    EXPECT_EQ(c->surface()->height(), 5);
}

// GX_COLOR(10, 200, 30) reads back as 0x0AC81E. A 4 x 3 surface at (20, 10) covers x 20..23 and y
// 10..12; the checks cover both corners and one pixel past the right, bottom and left edges.
TEST_F(TwoDComponentTest, DrawBlitsTheSurfaceAtItsPosition) {
    auto c = gx_make_with_size<plain_2d>(4, 3);
    c->surface()->fill(GX_COLOR(10, 200, 30));
    c->set_position(20, 10);
    screen().fill(GX_COLOR(0, 0, 0));
    c->draw();
    EXPECT_EQ(rgb_at(screen(), 20, 10), 0x0AC81Eu);
    EXPECT_EQ(rgb_at(screen(), 23, 12), 0x0AC81Eu);
    EXPECT_EQ(rgb_at(screen(), 24, 12), 0u);
    EXPECT_EQ(rgb_at(screen(), 23, 13), 0u);
    EXPECT_EQ(rgb_at(screen(), 19, 10), 0u);
}

// Without a flush the surface stays 4 x 3 at the default position (0, 0). Drawing after
// set_size(8, 8) therefore paints only x 0..3 and y 0..2.
TEST_F(TwoDComponentTest, BeforeTheFlushTheOldSurfaceIsDrawnClippedToItsSize) {
    auto c = gx_make_with_size<plain_2d>(4, 3);
    c->surface()->fill(GX_COLOR(255, 255, 255));
    screen().fill(GX_COLOR(0, 0, 0));
    c->set_size(8, 8);
    c->draw();
    EXPECT_EQ(rgb_at(screen(), 3, 2), 0xFFFFFFu);
    EXPECT_EQ(rgb_at(screen(), 4, 2), 0u);
    EXPECT_EQ(rgb_at(screen(), 3, 3), 0u);
}

class FocusTest : public widget_test {};

// On each change the loser hears "lost" before the new holder hears "received". Setting the
// current holder again emits nothing, and null falls back to the default focus if one is set.
TEST_F(FocusTest, KeyboardFocusTellsTheLoserFirstAndFallsBackToTheDefault) {
    plain_component a("A"), b("B"), d("D");
    log_type log;
    for (plain_component* c : {&a, &b, &d}) {
        c->focus_lost_event.subscribe([&log, c] { log.push_back(c->name + " lost"); });
        c->focus_received_event.subscribe([&log, c] { log.push_back(c->name + " received"); });
    }
    GX_KEYBOARD_FOCUS& focus = keyboard_focus();
    focus.set_focus(&a);
    focus.set_focus(&a);  // the focus already: nothing
    focus.set_focus(&b);
    focus.set_focus(nullptr);  // no default: nobody receives
    EXPECT_FALSE(focus.has_focus());
    focus.set_default_focus(&d);
    focus.set_focus(&a);
    focus.set_focus(nullptr);
    EXPECT_EQ(focus.current_focus(), &d);
    // Even though D already holds the focus, falling back to it emits "D lost" and then "D
    // received" again.
    focus.set_focus(nullptr);  // to the default again, though it holds it
    EXPECT_EQ(log, (log_type{"A received", "A lost", "B received", "B lost", "A received", "A lost", "D received",
                             "D lost", "D received"}));
}

// The loser's focus_lost subscribers destroy the component asked for, or
// set the focus themselves, before the hand-over ends.
TEST_F(FocusTest, LoserMayDestroyTheNewFocusOrSetAnother) {
    // With destroy_requested, A's lost subscriber destroys B mid-hand-over and the focus falls
    // back to the default D. With focus_another, the nested set_focus(&c) wins. B hears nothing in
    // either case.
    enum class on_lost { destroy_requested, focus_another };
    for (on_lost what : {on_lost::destroy_requested, on_lost::focus_another}) {
        SCOPED_TRACE(static_cast<int>(what));
        plain_component a("A"), c("C"), d("D");
        auto b = std::make_unique<plain_component>("B");
        log_type log;
        for (plain_component* p : {&a, b.get(), &c, &d}) {
            p->focus_lost_event.subscribe([&log, n = p->name] { log.push_back(n + " lost"); });
            p->focus_received_event.subscribe([&log, n = p->name] { log.push_back(n + " received"); });
        }
        GX_KEYBOARD_FOCUS& focus = keyboard_focus();
        focus.set_default_focus(&d);
        focus.set_focus(&a);
        log.clear();
        a.focus_lost_event.subscribe([&] {
            if (what == on_lost::destroy_requested) b.reset();
            if (what == on_lost::focus_another) focus.set_focus(&c);
        });
        focus.set_focus(b.get());
        if (what == on_lost::destroy_requested) {
            EXPECT_EQ(log, (log_type{"A lost", "D received"}));
            EXPECT_EQ(focus.current_focus(), &d);
        } else {
            EXPECT_EQ(log, (log_type{"A lost", "C received"}));
            EXPECT_EQ(focus.current_focus(), &c);
        }
        // keyboard_focus() is shared, so the default and the holder are cleared before the next
        // case. The default is cleared first so that set_focus(nullptr) does not fall back to d.
        focus.set_default_focus(nullptr);
        focus.set_focus(nullptr);
    }
}

// set_new_focus only records a component; apply_new_focus makes it current. After clear_new_focus,
// applying leaves no focus at all.
TEST_F(FocusTest, NewFocusIsAppliedOnRequest) {
    plain_component a;
    GX_KEYBOARD_FOCUS& focus = keyboard_focus();
    focus.set_new_focus(&a);
    EXPECT_EQ(focus.new_focus(), &a);
    focus.apply_new_focus();
    EXPECT_EQ(focus.current_focus(), &a);
    focus.clear_new_focus();
    focus.apply_new_focus();
    EXPECT_FALSE(focus.has_focus());
}

// Destroying a component removes it from all three focus holders, as the default, the current
// focus and the new focus. The publish call afterwards runs with no component listed.
TEST_F(FocusTest, HoldersForgetDestroyedComponents) {
    {
        plain_component gone;
        keyboard_focus().set_default_focus(&gone);
        keyboard_focus().set_focus(&gone);
        keyboard_focus().set_new_focus(&gone);
        mouse_focus().set_focus(&gone);
        joystick_focus().add_focus(gone);
        EXPECT_TRUE(mouse_focus().has_focus());
        EXPECT_TRUE(joystick_focus().has_focus());
    }
    EXPECT_FALSE(keyboard_focus().has_focus());
    EXPECT_EQ(keyboard_focus().default_focus(), nullptr);
    EXPECT_EQ(keyboard_focus().new_focus(), nullptr);
    EXPECT_FALSE(mouse_focus().has_focus());
    EXPECT_FALSE(joystick_focus().has_focus());
    joystick_focus().publish_joystick_hat_event(std::make_shared<GX_JOYSTICK_HAT_EVENT>(SDL_Event{}));
}

// A publication reaches the listed components in the order they were added; after remove_focus(a)
// only B hears the button-up.
TEST_F(FocusTest, JoystickFocusPublishesToEveryListedComponentInOrder) {
    plain_component a("A"), b("B");
    log_type log;
    for (plain_component* c : {&a, &b}) {
        c->joystick_axis_event.subscribe([&log, c](auto&) { log.push_back(c->name + " axis"); });
        c->joystick_button_up_event.subscribe([&log, c](auto&) { log.push_back(c->name + " up"); });
    }
    EXPECT_FALSE(joystick_focus().has_focus());
    joystick_focus().add_focus(a);
    joystick_focus().add_focus(b);
    joystick_focus().publish_joystick_axis_event(std::make_shared<GX_JOYSTICK_AXIS_EVENT>(SDL_Event{}));
    joystick_focus().remove_focus(a);
    joystick_focus().publish_joystick_button_up_event(std::make_shared<GX_JOYSTICK_BUTTON_EVENT>(SDL_Event{}));
    joystick_focus().remove_focus(b);
    EXPECT_FALSE(joystick_focus().has_focus());
    EXPECT_EQ(log, (log_type{"A axis", "B axis", "B up"}));
}

// During the publication, A's second subscriber takes C off the list and destroys B. Neither of
// them is reached afterwards, while A's logging subscriber, which was subscribed first, has
// already run.
TEST_F(FocusTest, JoystickFocusSkipsComponentsTakenOffDuringThePublication) {
    plain_component a("A");
    auto b = std::make_unique<plain_component>("B");
    plain_component c("C");
    log_type log;
    for (plain_component* p : {&a, b.get(), &c}) {
        p->joystick_hat_event.subscribe([&log, n = p->name](auto&) { log.push_back(n + " hat"); });
    }
    a.joystick_hat_event.subscribe([&](auto&) { joystick_focus().remove_focus(c); b.reset(); });
    joystick_focus().add_focus(a);
    joystick_focus().add_focus(*b);
    joystick_focus().add_focus(c);
    joystick_focus().publish_joystick_hat_event(std::make_shared<GX_JOYSTICK_HAT_EVENT>(SDL_Event{}));
    joystick_focus().remove_focus(a);
    EXPECT_EQ(log, (log_type{"A hat"}));
}

}  // namespace
