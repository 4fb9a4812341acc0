// Mouse events on drawables, containers and bitmaps: hit tests, the channels
// they are published on, and the copy a container hands to its items.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_drawable_container.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"
#include "engine/platform/gx_event.h"

namespace {

using namespace gx_graphics_test;

// Builds a mouse event from a zeroed SDL_Event. A motion type puts x and y in the motion record
// and yields a GX_MOUSEMOTION_EVENT. Any other type is treated as a button, with x, y and button 1
// in the button record, and yields a GX_MOUSEBUTTON_EVENT. Coordinates are cut to Uint16, so only
// small non-negative values arrive unchanged.
std::shared_ptr<GX_MOUSE_EVENT> mouse(int type, int x, int y) {
    SDL_Event e{};
    e.type = static_cast<Uint8>(type);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
        return std::make_shared<GX_MOUSEMOTION_EVENT>(e);
    }
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    e.button.button = 1;
    return std::make_shared<GX_MOUSEBUTTON_EVENT>(e);
}

std::shared_ptr<GX_MOUSE_EVENT> press(int x, int y) { return mouse(SDL_MOUSEBUTTONDOWN, x, y); }

// A plain drawable with or without channels; it counts what it is offered
// and what it publishes.
class target : public GX_DRAWABLE {
public:
    // Channels are created only when asked for. Each subscriber records the channel's name with
    // the event's position, so a test can tell a caught and published event from one caught on a
    // drawable without channels.
    target(int32_t x, int32_t y, int32_t w, int32_t h, bool channels) : w_(w), h_(h) {
        set_x_y(x, y);
        set_visibility(true);
        if (channels) {
            initialize_events();
            mouse_button_down_event().subscribe([this](const auto& e) { record("down", *e); });
            mouse_button_up_event().subscribe([this](const auto& e) { record("up", *e); });
            mouse_motion_event().subscribe([this](const auto& e) { record("motion", *e); });
        }
    }
    void draw(GX_SURFACE&) override {}
    int32_t width() const override { return w_; }
    int32_t height() const override { return h_; }
    // Counts every offer, hit or miss, before the base class runs the hit test, so container tests
    // can see which items were asked at all.
    void handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) override {
        ++offered;
        GX_DRAWABLE::handle_mouse_event(event);
    }
    // Records the position the event carries when published, so a container's shift into its own
    // coordinates shows in the string.
    void record(const std::string& channel, const GX_MOUSE_EVENT& e) {
        published.push_back(channel + " " + e.proportional_position()->out());
    }

    int offered = 0;
    std::vector<std::string> published;

private:
    int32_t w_, h_;
};

// Both the near and the far edges count, so (30, 30) and (30, 25) hit while (31, 25) and (20, 31)
// miss. Each hit must also be published exactly once on a fresh target.
TEST(DrawableEvents, EventsOnTheEdgesHitAndAreCaught) {
    struct hit_case {
        int x, y;
        bool hit;
    };
    // Bounding box (10, 20)-(30, 30).
    const hit_case cases[] = {{10, 20, true}, {30, 30, true}, {30, 25, true}, {20, 30, true},
                              {31, 25, false}, {20, 31, false}, {9, 25, false}, {20, 19, false}};
    for (const auto& c : cases) {
        target t(10, 20, 20, 10, true);
        const auto e = press(c.x, c.y);
        t.handle_mouse_event(e);
        EXPECT_EQ(e->caught(), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(t.published.size(), c.hit ? 1u : 0u) << c.x << "," << c.y;
    }
}

// The target sits at the origin outside any container, so each published position is the raw SDL
// coordinate, and the three kinds arrive in the order offered.
TEST(DrawableEvents, EachKindGoesToItsChannel) {
    target t(0, 0, 10, 10, true);
    t.handle_mouse_event(mouse(SDL_MOUSEMOTION, 1, 2));
    t.handle_mouse_event(mouse(SDL_MOUSEBUTTONDOWN, 3, 4));
    t.handle_mouse_event(mouse(SDL_MOUSEBUTTONUP, 5, 6));
    EXPECT_EQ(t.published, (std::vector<std::string>{"motion (x = 1, y = 2)", "down (x = 3, y = 4)",
                                                     "up (x = 5, y = 6)"}));
}

// Catching needs no channels: without initialize_events a hit still marks the event caught, with
// nowhere to publish it.
TEST(DrawableEvents, WithoutChannelsAHitIsCaughtButNotPublished) {
    target t(0, 0, 10, 10, false);
    const auto e = press(5, 5);
    t.handle_mouse_event(e);
    EXPECT_TRUE(e->caught());
    EXPECT_FALSE(t.events_initialized());
}

// A key-down record wrapped as a button event has a type none of the three channels matches. A
// drawable with channels throws GX_UNMATCHED_VALUE_EXCEPTION on it, and one without channels is
// expected not to throw.
TEST(DrawableEvents, AnEventOfAnotherKindIsAFault) {
    target t(0, 0, 10, 10, true);
    SDL_Event record{};
    record.type = SDL_KEYDOWN;
    const auto odd = std::make_shared<GX_MOUSEBUTTON_EVENT>(record);
    EXPECT_THROW(t.publish_mouse_event(odd), GX_UNMATCHED_VALUE_EXCEPTION);
    target quiet(0, 0, 10, 10, false);
    EXPECT_NO_THROW(quiet.publish_mouse_event(odd));  // nothing to publish on
}

// The container sits at (100, 50) and the item covers 10..30 in container coordinates. The press
// at (115, 65) becomes (15, 15) once the container's position is taken off. The item and both
// container channels see (15, 15), while the caller's event keeps (115, 65), so the container
// works on a copy.
TEST(ContainerEvents, TheTopmostItemUnderThePointerGetsTheEventInContainerCoordinates) {
    GX_DRAWABLE_CONTAINER c;
    c.set_x_y(100, 50);
    auto item = std::make_shared<target>(10, 10, 20, 20, true);
    c.extend(item);
    std::vector<std::string> on_item;
    std::vector<std::string> on_container;
    c.mouse_button_down_on_item_event.subscribe([&](const auto& i, const auto& e) {
        on_item.push_back((i == item ? "item " : "other ") + e->proportional_position()->out());
    });
    c.mouse_button_down_event().subscribe(
        [&](const auto& e) { on_container.push_back(e->proportional_position()->out()); });

    const auto e = press(115, 65);
    c.handle_mouse_event(e);
    EXPECT_TRUE(e->caught());
    EXPECT_EQ(e->proportional_position()->out(), "(x = 115, y = 65)");  // the caller's event is unchanged
    EXPECT_EQ(item->published, std::vector<std::string>{"down (x = 15, y = 15)"});
    EXPECT_EQ(on_item, std::vector<std::string>{"item (x = 15, y = 15)"});
    EXPECT_EQ(on_container, std::vector<std::string>{"(x = 15, y = 15)"});
}

// Items are tried from the last added to the first, and the first catch ends the search. At (10,
// 10) only above is offered. At (2, 2) above is offered and misses, then below catches and
// publishes.
TEST(ContainerEvents, OverlappingItemsTheLaterCatchesAndTheEarlierIsNotAsked) {
    GX_DRAWABLE_CONTAINER c;
    auto below = std::make_shared<target>(0, 0, 20, 20, true);
    auto above = std::make_shared<target>(5, 5, 20, 20, true);
    c.extend(below);
    c.extend(above);
    c.handle_mouse_event(press(10, 10));
    EXPECT_EQ(above->offered, 1);
    EXPECT_EQ(below->offered, 0);
    c.handle_mouse_event(press(2, 2));  // only below is under the pointer
    EXPECT_EQ(above->offered, 2);
    EXPECT_EQ(below->offered, 1);
    EXPECT_EQ(below->published.size(), 1u);
}

// An empty container catches nothing. With 5 by 5 items at (0, 0) and (10, 10), the container
// spans 0..15. A press at (8, 8) is on no item, so the container publishes on its own channel but
// leaves the event uncaught. At (16, 16) nothing is published and no item is offered, so item's
// count stays at one.
TEST(ContainerEvents, MissesLeaveTheEventUncaught) {
    GX_DRAWABLE_CONTAINER empty;
    const auto e = press(0, 0);
    empty.handle_mouse_event(e);
    EXPECT_FALSE(e->caught());

    GX_DRAWABLE_CONTAINER c;
    auto item = std::make_shared<target>(0, 0, 5, 5, true);
    c.extend(std::make_shared<target>(10, 10, 5, 5, true));
    c.extend(item);
    int published = 0;
    c.mouse_button_down_event().subscribe([&](const auto&) { ++published; });
    const auto between = press(8, 8);  // inside the container, on no item
    c.handle_mouse_event(between);
    EXPECT_FALSE(between->caught());
    EXPECT_EQ(published, 1);
    const auto outside = press(16, 16);
    c.handle_mouse_event(outside);
    EXPECT_FALSE(outside->caught());
    EXPECT_EQ(published, 1);
    EXPECT_EQ(item->offered, 1);
}

// The container's list changes, or the container dies, while it offers an
// event to its items. The top item is a container of its own whose event
// lies inside it but on none of its items, so it is asked, publishes on its
// own channel, and lets the event through to the items below.
TEST(ContainerEvents, SubscribersMayChangeTheItemsOrDropTheContainerDuringTheOffer) {
    enum class change { wipe_out, prune_below, prune_asked, put_new_on_top, drop_container };
    // One row per change: whether low is offered, whether the press ends caught, and which item
    // the on-item channel names (empty when none).
    struct expectation {
        change what;
        bool low_asked;
        bool caught;
        const char* on_item;
    } cases[] = {
        {change::wipe_out, false, false, ""},
        {change::prune_below, false, false, ""},
        {change::prune_asked, true, true, "low"},
        {change::put_new_on_top, true, true, "low"},  // a new item waits for the next event
        {change::drop_container, true, true, "low"},  // held to the end of the offer
    };
    // The press at (5, 5) goes top first. Asked publishes on its own down channel, where the
    // subscriber applies the change; then low, if still listed, is offered and catches. Removing
    // low leaves the press uncaught, while removing asked leaves low in place. An item added
    // during the offer is not offered.
    for (const expectation& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.what));
        auto outer = std::make_shared<GX_DRAWABLE_CONTAINER>();
        auto low = std::make_shared<target>(0, 0, 20, 20, true);
        auto asked = std::make_shared<GX_DRAWABLE_CONTAINER>();
        asked->extend(std::make_shared<target>(15, 15, 5, 5, true));
        auto added = std::make_shared<target>(0, 0, 20, 20, true);
        outer->extend(low);
        outer->extend(asked);
        std::string on_item;
        outer->mouse_button_down_on_item_event.subscribe(
            [&](const auto& item, const auto&) { on_item = item == low ? "low" : "other"; });
        std::weak_ptr<GX_DRAWABLE_CONTAINER> watch = outer;
        asked->mouse_button_down_event().subscribe([&](const auto&) {
            switch (c.what) {
                case change::wipe_out: outer->wipe_out(); break;
                case change::prune_below: outer->prune(low.get()); break;
                case change::prune_asked: outer->prune(asked.get()); break;
                case change::put_new_on_top: outer->extend(added); break;
                case change::drop_container: outer.reset(); break;
            }
        });
        const auto e = press(5, 5);
        // The call goes through a raw pointer and holds no reference of its own. After
        // outer.reset() the container is still expected to finish offering to low, and only then
        // be destroyed.
        GX_DRAWABLE_CONTAINER* raw = outer.get();
        raw->handle_mouse_event(e);
        EXPECT_EQ(low->offered > 0, c.low_asked);
        EXPECT_EQ(e->caught(), c.caught);
        EXPECT_EQ(on_item, c.on_item);
        EXPECT_EQ(added->offered, 0);
        EXPECT_EQ(watch.expired(), c.what == change::drop_container);
    }
}

class BitmapEvents : public graphics_test {};

// Unlike a plain drawable, the 100 by 50 bitmap at (20, 30) takes x from 20 up to but not
// including 120, and y from 30 up to but not including 80. So 119.9 hits, 120 and 80 miss, and
// 19.5 misses.
TEST_F(BitmapEvents, ABitmapTakesEventsInsideItsPixelsOnly) {
    const auto b = bitmap_factory().create_empty_bitmap(100, 50);
    b->set_x_y(20, 30);
    struct click_case {
        double x, y;
        bool taken;
    };
    const click_case cases[] = {{119, 79, true}, {120, 79, false}, {119, 80, false}, {20, 30, true},
                                {19.5, 30, false}, {119.9, 79.9, true}};
    for (const auto& c : cases) {
        // The press only supplies an event; its position is replaced next by a fractional one that
        // the integer SDL coordinates could not carry.
        const auto e = press(0, 0);
        e->set_proportional_position(gx_new_vector_2d(c.x, c.y));
        b->handle_mouse_event(e);
        EXPECT_EQ(e->caught(), c.taken) << c.x << "," << c.y;
    }
}

// A 4 by 1 bitmap is filled with the colour key, and only pixel 2 is set to (1, 2, 3). A click is
// caught only where the pixel differs from the key. lock_calls staying at zero means reading the
// pixel under the pointer took no lock.
TEST_F(BitmapEvents, AKeyedBitmapLetsClicksOnItsBackgroundThrough) {
    const auto b = bitmap_factory().create_empty_bitmap(4, 1);
    b->fill(GX_COLOR(255, 0, 255));
    static_cast<uint32_t*>(b->pixels())[2] = rgb(*b, 1, 2, 3);
    b->set_transparent_color(255, 0, 255);
    GX_DRAWABLE_CONTAINER c;
    c.extend(b);
    for (int x = 0; x < 4; ++x) {
        const auto e = press(x, 0);
        c.handle_mouse_event(e);
        EXPECT_EQ(e->caught(), x == 2) << x;
    }
    EXPECT_EQ(b->lock_calls(), 0);
}

}  // namespace
