// Sliders and scrollbars: creation and sizes, the value under the pointer for
// each look, pointer and key handling with queued value notices, and the
// pixels of the four looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/widgets/gx_slider.h"
#include "engine/widgets/gx_slider_delegates.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_look_test;
using gx_widget_test::button_event;
using gx_widget_test::key;
using gx_widget_test::motion_event;

// Tests build widgets through make, so notices from creation and resizing are flushed before
// listen subscribes; published then holds only what the test itself caused.
class SliderTest : public look_test {
protected:
    // A slider (or scrollbar) of the range, given the delegate when one is
    // handed in, resized, with its surface in place and the queue empty.
    template <class T = GX_SLIDER>
    std::shared_ptr<T> make(bool vertical, int32_t left, int32_t right, int32_t w, int32_t h,
                            std::shared_ptr<GX_WIDGET_DELEGATE> d = nullptr) {
        // The template parameter lets the same helper build a GX_SCROLLBAR; a delegate passed in
        // is set over the one the widget took from its theme slot.
        auto s = vertical ? gx_make_vertical<T>(left, right) : gx_make_horizontal<T>(left, right);
        if (d) s->set_delegate(std::move(d));
        s->set_size(w, h);
        // The queue is flushed while no listener exists, so values queued during creation never
        // reach published.
        component_event_queue().flush();
        return s;
    }

    // Collects the values published on the slider's channel.
    void listen(GX_SLIDER& s) {
        // The subscriber runs only when the queue is flushed, so a press leaves published empty
        // until then.
        s.position_changed_event.subscribe([this](int32_t v) { published.push_back(v); });
    }
    // The values published by the next flush.
    std::vector<int32_t> flushed() {
        // Clearing first makes each call return only the notices of this flush, not those of
        // earlier ones.
        published.clear();
        component_event_queue().flush();
        return published;
    }

    void press(GX_SLIDER& s, int x, int y) { s.handle_mouse_button_down(button_event(true, x, y)); }
    void drag(GX_SLIDER& s, int x, int y) { s.handle_mouse_dragged(motion_event(x, y)); }
    // Keys go through the slider's own key_down_event channel, not a handler call; the value
    // changes at once, while the notice waits for the flush.
    void type(GX_SLIDER& s, int sym) { s.key_down_event.publish(std::make_shared<GX_KEYBOARD_EVENT>(key(true, sym))); }

    // Renders the slider over a green screen (the basic slider's background
    // shows what lies behind it).
    void render(GX_WIDGET& w) {
        // Green in the expectations marks pixels that the look leaves unpainted.
        screen().fill(GX_COLOR(0, 128, 0));
        w.refresh();
    }

    // Filled by the listen subscription and emptied by flushed; a test may also read it directly
    // before any flush.
    std::vector<int32_t> published;
};

constexpr uint32_t green = 0x008000;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;
constexpr uint32_t grey167 = 0xA7A7A7;
constexpr uint32_t grey211 = 0xD3D3D3;

// --- creation ------------------------------------------------------------------------

TEST_F(SliderTest, CreationSetsRangeValueOrientationAndPreferredSize) {
    struct {
        bool vertical;
        int32_t left, right;
        int32_t w, h;
    } cases[] = {
        {false, 10, 20, 20, 14},
        {false, 0, 100, 110, 14},
        {true, 0, 100, 14, 110},
        {true, -50, 50, 14, 110},
    };
    // The preferred length is the range plus 10, a 5-pixel margin at each end: 10..20 gives 20,
    // while 0..100 and -50..50 give 110. The thickness is 14 in either orientation, and the value
    // starts at the left end.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.left << ".." << c.right);
        auto s = c.vertical ? gx_make_vertical(c.left, c.right) : gx_make_horizontal(c.left, c.right);
        EXPECT_EQ(s->is_vertical(), c.vertical);
        EXPECT_EQ(s->left_value(), c.left);
        EXPECT_EQ(s->right_value(), c.right);
        EXPECT_EQ(s->current_value(), c.left);
        EXPECT_EQ(s->width(), c.w);
        EXPECT_EQ(s->height(), c.h);
        EXPECT_TRUE(s->is_keyboard_sensitive());
        // The surface is checked after a flush, and its width must equal the preferred width.
        component_event_queue().flush();
        ASSERT_TRUE(s->surface());
        EXPECT_EQ(s->surface()->width(), c.w);
    }
}

TEST_F(SliderTest, DefaultSlidersAndScrollbarSizes) {
    auto h = std::make_shared<GX_SLIDER>();
    // make_default_horizontal gives the range 0..100, hence the width of 100 + 10 = 110.
    h->make_default_horizontal();
    EXPECT_EQ(h->right_value(), 100);
    EXPECT_EQ(h->width(), 110);
    auto v = std::make_shared<GX_SLIDER>();
    v->make_default_vertical();
    EXPECT_EQ(v->height(), 110);
    // The basic scrollbar is 12 x 12 inside its one-pixel black border,
    // whatever its orientation; the bevelled one has no border.
    auto bar = gx_make_vertical<GX_SCROLLBAR>(0, 100);
    EXPECT_EQ(bar->width(), 14);
    EXPECT_EQ(bar->height(), 14);
    theme_delegates().set_bevel_delegates();
    auto bevel_bar = gx_make_horizontal<GX_SCROLLBAR>(0, 100);
    // A bevelled scrollbar is 12 x 12, while a bevelled slider keeps the basic slider's 110 x 14.
    EXPECT_EQ(bevel_bar->width(), 12);
    EXPECT_EQ(bevel_bar->height(), 12);
    auto bevel_slider = gx_make_horizontal(0, 100);
    EXPECT_EQ(bevel_slider->width(), 110);
    EXPECT_EQ(bevel_slider->height(), 14);
}

TEST_F(SliderTest, EachLookComesFromItsThemeSlot) {
    auto basic_slider = gx_make_horizontal(0, 10);
    auto basic_bar = gx_make_horizontal<GX_SCROLLBAR>(0, 10);
    EXPECT_TRUE(dynamic_cast<GX_BASIC_SLIDER_DELEGATE*>(basic_slider->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_BASIC_SCROLLBAR_DELEGATE*>(basic_bar->delegate().get()));
    theme_delegates().set_bevel_delegates();
    auto bevel_slider = gx_make_horizontal(0, 10);
    auto bevel_bar = gx_make_horizontal<GX_SCROLLBAR>(0, 10);
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_SLIDER_DELEGATE*>(bevel_slider->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_SCROLLBAR_DELEGATE*>(bevel_bar->delegate().get()));
    // Widgets made from the same theme slot share one delegate object: the shared pointers compare
    // equal, even across orientations and ranges.
    EXPECT_EQ(bevel_slider->delegate(), gx_make_vertical(0, 5)->delegate());
}

// --- the value under the pointer -----------------------------------------------------------

enum class look { basic_slider, basic_scrollbar, bevel_slider, bevel_scrollbar };

// Gives each case a delegate instance of its own, which make sets over the theme's choice.
std::shared_ptr<GX_WIDGET_DELEGATE> delegate_of(look l) {
    switch (l) {
        case look::basic_slider: return std::make_shared<GX_BASIC_SLIDER_DELEGATE>();
        case look::basic_scrollbar: return std::make_shared<GX_BASIC_SCROLLBAR_DELEGATE>();
        case look::bevel_slider: return std::make_shared<GX_ECLIPSE_SLIDER_DELEGATE>();
        case look::bevel_scrollbar: return std::make_shared<GX_ECLIPSE_SCROLLBAR_DELEGATE>();
    }
    return nullptr;
}

TEST_F(SliderTest, ValueAtFollowsTheGrooveOfEachLook) {
    struct {
        const char* what;
        look l;
        bool vertical;
        int32_t left, right, w, h, current;
        int32_t q;  // pointer position along the slider
        int32_t expected;
    } cases[] = {
        {"groove start", look::basic_slider, false, 0, 100, 110, 14, 0, 5, 0},
        {"groove end", look::basic_slider, false, 0, 100, 110, 14, 0, 105, 100},
        {"middle", look::basic_slider, false, 0, 100, 110, 14, 0, 55, 50},
        {"before the groove, not clamped", look::basic_slider, false, 0, 100, 110, 14, 0, 4, -1},
        {"past the groove, not clamped", look::basic_slider, false, 0, 100, 110, 14, 0, 106, 101},
        {"vertical top", look::basic_slider, true, 0, 100, 14, 110, 0, 5, 0},
        {"vertical margin", look::basic_slider, true, 0, 100, 14, 110, 0, 0, -5},
        {"offset range", look::basic_slider, false, 10, 20, 20, 14, 10, 8, 13},
        {"floored, not truncated", look::basic_slider, false, 0, 10, 30, 14, 0, 4, -1},
        {"groove of no length", look::basic_slider, false, 0, 100, 10, 14, 0, 7, 0},
        {"bevelled slider as basic", look::bevel_slider, false, 0, 100, 110, 14, 0, 55, 50},
        // Basic scrollbar, 14 x 100 in its 1-pixel border: groove 13..87.
        {"first end zone steps down", look::basic_scrollbar, true, 0, 100, 14, 100, 50, 12, 40},
        {"not below left", look::basic_scrollbar, true, 0, 100, 14, 100, 5, 12, 0},
        {"last end zone steps up", look::basic_scrollbar, true, 0, 100, 14, 100, 50, 88, 60},
        {"not above right", look::basic_scrollbar, true, 0, 100, 14, 100, 95, 88, 100},
        {"groove start", look::basic_scrollbar, true, 0, 100, 14, 100, 50, 13, 0},
        {"groove end", look::basic_scrollbar, true, 0, 100, 14, 100, 50, 87, 100},
        {"groove middle", look::basic_scrollbar, true, 0, 100, 14, 100, 0, 50, 50},
        // Bevelled scrollbar, no border: 17-pixel end zones, groove 17..83.
        {"top 17 pixels step down", look::bevel_scrollbar, true, 0, 100, 14, 100, 50, 16, 40},
        {"stopping at left", look::bevel_scrollbar, true, 0, 100, 14, 100, 5, 16, 0},
        {"groove start", look::bevel_scrollbar, true, 0, 100, 14, 100, 50, 17, 0},
        {"groove end", look::bevel_scrollbar, true, 0, 100, 14, 100, 50, 83, 100},
        {"bottom zone steps up", look::bevel_scrollbar, true, 0, 100, 14, 100, 50, 84, 60},
        {"horizontal left zone", look::bevel_scrollbar, false, 0, 100, 100, 14, 50, 16, 40},
        {"horizontal right zone", look::bevel_scrollbar, false, 0, 100, 100, 14, 50, 84, 60},
    };
    // Basic slider: value = left + floor((q - 5) * (right - left) / (length - 10)), with no
    // clamping. At 110 pixels, q 55 gives 50, q 4 gives -1 and q 106 gives 101. On 0..10 over 30
    // pixels, q 4 gives floor(-0.5) = -1, not 0. At width 10 the groove has no length, and the
    // result is the left value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = make(c.vertical, c.left, c.right, c.w, c.h, delegate_of(c.l));
        s->set_current_value(c.current);
        auto& d = dynamic_cast<GX_SLIDER_DELEGATE&>(*s->delegate());
        // The cross coordinate is fixed at 3, inside the 14-pixel thickness; only q along the axis
        // changes.
        const int32_t x = c.vertical ? 3 : c.q;
        const int32_t y = c.vertical ? c.q : 3;
        // For the basic scrollbar's groove 13..87, q 50 gives (50 - 13) * 100 / 74 = 50. A point
        // before the groove steps the current value down by 10, and a point after it steps up by
        // 10, held to left..right: 50 gives 40 or 60, 5 gives 0 and 95 gives 100. The bevelled
        // scrollbar does the same with groove 17..83.
        EXPECT_EQ(d.value_at(*s, x, y), c.expected);
    }
}

// --- pointer -------------------------------------------------------------------------------

TEST_F(SliderTest, PressSetsTheValueUnderThePointerAndQueuesIt) {
    auto s = make(false, 0, 100, 110, 14);
    listen(*s);
    press(*s, 30, 2);
    // (30 - 5) * 100 / 100 = 25; the value changes at once, but the notice comes only with the
    // flush.
    EXPECT_EQ(s->current_value(), 25);
    EXPECT_TRUE(published.empty()) << "published before the flush";
    EXPECT_EQ(flushed(), std::vector<int32_t>({25}));
    // The same place again publishes the same value again; any button counts.
    s->handle_mouse_button_down(button_event(true, 30, 2, SDL_BUTTON_RIGHT));
    EXPECT_EQ(flushed(), std::vector<int32_t>({25}));
}

TEST_F(SliderTest, PressOutsideTheRangeChangesNothing) {
    auto s = make(false, 0, 100, 110, 14);
    s->set_current_value(40);
    component_event_queue().flush();
    listen(*s);
    // x 0 and 4 give -5 and -1, and x 106 and 109 give 101 and 104. Values outside 0..100 are
    // dropped rather than clamped, so 40 stays and nothing is queued.
    for (int x : {0, 4, 106, 109}) press(*s, x, 7);
    EXPECT_EQ(s->current_value(), 40);
    EXPECT_TRUE(flushed().empty());
}

TEST_F(SliderTest, DragPastTheEndStopsAtTheLastValueInside) {
    auto s = make(false, 0, 100, 110, 14);
    listen(*s);
    // Drags map positions as presses do: 100, 104 and 105 give 95, 99 and 100. 106 and 120 fall
    // past the range and are ignored, so the value stays at 100.
    for (int x : {100, 104, 105, 106, 120}) drag(*s, x, 7);
    EXPECT_EQ(s->current_value(), 100);
    EXPECT_EQ(flushed(), std::vector<int32_t>({95, 99, 100}));
}

TEST_F(SliderTest, ScrollbarEndZonesStepByTen) {
    auto bar = make<GX_SCROLLBAR>(true, 0, 100, 14, 100);
    bar->set_current_value(5);
    component_event_queue().flush();
    listen(*bar);
    // Both of the first two presses land in the top end zone (y 3 < 13): 5 - 10 is held at 0, and
    // the repeat still publishes 0.
    press(*bar, 6, 3);
    press(*bar, 6, 3);
    // y 95 lies past the groove end 87, so 0 steps up to 10.
    press(*bar, 6, 95);
    EXPECT_EQ(flushed(), std::vector<int32_t>({0, 0, 10}));
}

TEST_F(SliderTest, PressInsideAPanelMovesTheSliderAndAsksForTheKeyboardFocus) {
    auto panel = gx_widget_test::make_widget(150, 50, "panel");
    auto s = make(false, 0, 100, 110, 14);
    s->set_position(20, 10);
    panel->add_widget(s);
    component_event_queue().flush();
    // Panel point (50, 15) is (30, 5) inside a slider placed at (20, 10), which gives 25.
    panel->handle_mouse_moved(motion_event(50, 15));
    panel->handle_mouse_button_down(button_event(true, 50, 15));
    EXPECT_EQ(s->current_value(), 25);
    // new_focus is the focus that the press asks for; the test checks it here rather than
    // current_focus.
    EXPECT_EQ(keyboard_focus().new_focus(), s.get());
}

TEST_F(SliderTest, DisabledSliderIgnoresPointerAndKeys) {
    auto s = make(false, 0, 100, 110, 14);
    listen(*s);
    s->disable();
    press(*s, 30, 7);
    type(*s, SDLK_END);
    EXPECT_EQ(s->current_value(), 0);
    EXPECT_TRUE(flushed().empty());
}

TEST_F(SliderTest, InAComponentSceneAPressTakesTheKeysAndNoticesArriveInOrder) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto s = make(false, 0, 100, 110, 14);
    s->set_position(20, 30);
    scene.add_component(s);
    listen(*s);
    using gx_widget_test::button;
    using gx_widget_test::motion;
    // With the slider at (20, 30), the press at (50, 37) is local (30, 7): it gives 25 and takes
    // the keyboard focus. Two Right keys give 26 and 27, the motion to (60, 37) with the button
    // down drags to 35, and after the release Home gives 0.
    scene.run_stages({{motion(50, 37), button(true, 50, 37), key(true, SDLK_RIGHT), key(true, SDLK_RIGHT),
                       motion(60, 37), button(false, 60, 37), key(true, SDLK_HOME)}});
    EXPECT_EQ(keyboard_focus().current_focus(), s.get());
    // All five notices arrive in the order of the events across the scene's run.
    EXPECT_EQ(published, std::vector<int32_t>({25, 26, 27, 35, 0}));
}

// --- keys ----------------------------------------------------------------------------------

TEST_F(SliderTest, KeysStepAndJumpWithinTheRange) {
    struct {
        const char* what;
        bool vertical;
        int32_t start;
        int sym;
        int32_t expected;
        bool publishes;
    } cases[] = {
        {"left steps down", false, 5, SDLK_LEFT, 4, true},
        {"left at the lowest value", false, 0, SDLK_LEFT, 0, false},
        {"right steps up", false, 99, SDLK_RIGHT, 100, true},
        {"right at the highest value", false, 100, SDLK_RIGHT, 100, false},
        {"home", false, 40, SDLK_HOME, 0, true},
        {"home at the lowest value still publishes", false, 0, SDLK_HOME, 0, true},
        {"end at the highest value still publishes", false, 100, SDLK_END, 100, true},
        {"up does nothing", false, 40, SDLK_UP, 40, false},
        {"down does nothing on a vertical slider", true, 40, SDLK_DOWN, 40, false},
        {"left works on a vertical slider", true, 40, SDLK_LEFT, 39, true},
        {"other keys do nothing", false, 40, 'a', 40, false},
    };
    // Left and Right step by one and stop at the range ends without a notice; Home and End jump
    // and publish even when the value is already there. Up and Down do nothing in either
    // orientation, and Left still steps a vertical slider.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = c.vertical ? make(true, 0, 100, 14, 110) : make(false, 0, 100, 110, 14);
        s->set_current_value(c.start);
        component_event_queue().flush();
        listen(*s);
        type(*s, c.sym);
        EXPECT_EQ(s->current_value(), c.expected);
        const std::vector<int32_t> expected_notices =
            c.publishes ? std::vector<int32_t>{c.expected} : std::vector<int32_t>{};
        EXPECT_EQ(flushed(), expected_notices);
    }
}

TEST_F(SliderTest, SeveralChangesInOneFrameArePublishedInOrder) {
    auto s = make(false, 0, 100, 110, 14);
    listen(*s);
    type(*s, SDLK_END);
    type(*s, SDLK_LEFT);
    // set_current_value queues a notice too, after the two queued by the keys.
    s->set_current_value(7);
    EXPECT_EQ(flushed(), std::vector<int32_t>({100, 99, 7}));
}

TEST_F(SliderTest, LoweringTheRightEndBelowTheValueLowersItSilently) {
    auto s = make(false, 0, 100, 110, 14);
    s->set_current_value(80);
    component_event_queue().flush();
    listen(*s);
    // The value 80 is lowered to the new right end 50, with no notice.
    s->set_right_value(50);
    EXPECT_EQ(s->current_value(), 50);
    // Raising the end again leaves the value at 50; the earlier 80 is not restored.
    s->set_right_value(70);
    EXPECT_EQ(s->current_value(), 50);
    EXPECT_TRUE(flushed().empty());
}

// --- drawing --------------------------------------------------------------------------------

TEST_F(SliderTest, BasicHorizontalSliderDrawsGrooveAndKnobOverWhatLiesBehind) {
    auto s = make(false, 0, 100, 110, 14);
    // The knob centre is the groove start plus the value's share of the groove: 5 + 50 * 100 / 100
    // = 55. The knob spans 3 pixels to each side and 1..10 down.
    s->set_current_value(50);
    render(*s);
    GX_SURFACE& out = *s->surface();
    // Groove (5, 4)-(105, 7) white; knob at 55: (52, 1)-(58, 10) black.
    struct {
        int x, y;
        uint32_t rgb;
    } pixels[] = {
        {4, 5, green}, {5, 5, white}, {105, 5, white}, {106, 5, green}, {30, 3, green}, {30, 4, white},
        {30, 7, white}, {30, 8, green}, {52, 1, black}, {58, 10, black}, {51, 2, green}, {59, 2, green},
        {55, 0, green}, {55, 11, green}, {55, 6, black},
    };
    for (const auto& p : pixels) EXPECT_EQ(rgb_at(out, p.x, p.y), p.rgb) << p.x << ", " << p.y;
}

TEST_F(SliderTest, BasicVerticalSliderPutsTheKnobByTheValue) {
    auto s = make(true, 0, 100, 14, 110);
    // Vertically the same rule puts the centre at 5 + 25 = 30 down the groove, so the knob covers
    // rows 27..33.
    s->set_current_value(25);
    render(*s);
    GX_SURFACE& out = *s->surface();
    // Groove (4, 5)-(7, 105); knob at 30: (1, 27)-(10, 33).
    EXPECT_EQ(rgb_at(out, 4, 80), white);
    EXPECT_EQ(rgb_at(out, 7, 80), white);
    EXPECT_EQ(rgb_at(out, 8, 80), green);
    EXPECT_EQ(rgb_at(out, 3, 80), green);
    EXPECT_EQ(rgb_at(out, 1, 27), black);
    EXPECT_EQ(rgb_at(out, 10, 33), black);
    EXPECT_EQ(rgb_at(out, 1, 26), green);
    EXPECT_EQ(rgb_at(out, 1, 34), green);
}

TEST_F(SliderTest, KnobOfAnEmptyRangeSitsAtTheGrooveStart) {
    // The range 5..5 has no span, and the knob centres on the groove start x 5, covering 2..8, so
    // x 9 stays green.
    auto s = make(false, 5, 5, 40, 14);
    render(*s);
    EXPECT_EQ(rgb_at(*s->surface(), 2, 5), black);
    EXPECT_EQ(rgb_at(*s->surface(), 8, 5), black);
    EXPECT_EQ(rgb_at(*s->surface(), 9, 2), green);
}

TEST_F(SliderTest, ValueFarOutsideTheRangeDrawsNoKnob) {
    // set_current_value takes any value; the knob then lies off the surface.
    for (int32_t v : {INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(v);
        auto s = make(false, 0, 100, 110, 14);
        s->set_current_value(v);
        render(*s);
        // The count covers the whole 110 x 14 surface; the white groove adds no dark pixels, so
        // any count above 0 would come from the knob.
        EXPECT_EQ(dark_pixels(*s->surface(), 0, 0, 109, 13), 0);
    }
}

TEST_F(SliderTest, BevelledSliderDrawsASunkenGrooveAndARaisedKnob) {
    // With the default value 0, the knob centres on the groove start 5; it reaches row 13, three
    // rows further down than the basic knob.
    auto s = make(false, 0, 100, 110, 14, std::make_shared<GX_ECLIPSE_SLIDER_DELEGATE>());
    render(*s);
    GX_SURFACE& out = *s->surface();
    // Groove: sunken bevel (5, 4)-(105, 10). Knob at 5: (2, 1)-(8, 13), light
    // grey inside a raised bevel.
    struct {
        int x, y;
        uint32_t rgb;
    } pixels[] = {
        {50, 4, grey167}, {50, 5, black}, {50, 7, green}, {50, 9, grey211}, {50, 10, white}, {105, 7, white},
        {2, 1, white}, {5, 2, grey211}, {5, 7, grey211}, {7, 7, black}, {8, 7, grey167}, {5, 13, grey167},
        {1, 7, green}, {9, 7, green},
    };
    // (50, 7) stays green, so the sunken groove leaves its inside unpainted and what lies behind
    // shows through.
    for (const auto& p : pixels) EXPECT_EQ(rgb_at(out, p.x, p.y), p.rgb) << p.x << ", " << p.y;
}

TEST_F(SliderTest, BasicScrollbarDrawsEndZonesDotsAndKnobInBlack) {
    auto bar = make<GX_SCROLLBAR>(true, 0, 100, 14, 100);
    // The knob centre is 13 + 50 * 74 / 100 = 50 in the 13..87 groove that value_at uses; the knob
    // covers rows 48..52.
    bar->set_current_value(50);
    render(*bar);
    GX_SURFACE& out = *bar->surface();
    // Border 1; lines at 13 and 87; dots at (7, 7) and (7, 93); knob at 50:
    // (1, 48)-(13, 52).
    struct {
        int x, y;
        uint32_t rgb;
    } pixels[] = {
        {0, 40, black}, {5, 13, black}, {5, 87, black}, {5, 30, white}, {7, 7, black}, {7, 3, black},
        {7, 2, white}, {7, 93, black}, {5, 48, black}, {5, 52, black}, {5, 47, white}, {5, 53, white},
    };
    // The end-zone dot reaches row 3 above its centre (7, 7), four pixels, while row 2 stays
    // white.
    for (const auto& p : pixels) EXPECT_EQ(rgb_at(out, p.x, p.y), p.rgb) << p.x << ", " << p.y;
}

TEST_F(SliderTest, BevelledScrollbarDrawsArrowFramesAndAKnobFrame) {
    auto bar = make<GX_SCROLLBAR>(true, 0, 100, 14, 100, std::make_shared<GX_ECLIPSE_SCROLLBAR_DELEGATE>());
    // The knob frame centres at 17 + 50 * 66 / 100 = 50 in the 17..83 groove and spans rows
    // 45..55.
    bar->set_current_value(50);
    render(*bar);
    GX_SURFACE& out = *bar->surface();
    // No border, white background; arrow frames (0, 0)-(14, 12) and
    // (0, 88)-(14, 100); dots of radius 2; knob frame at 50: (0, 45)-(14, 55).
    struct {
        int x, y;
        uint32_t rgb;
    } pixels[] = {
        {5, 1, grey211}, {5, 12, grey167}, {5, 11, black}, {6, 6, black}, {6, 3, white}, {5, 89, grey211},
        {6, 94, black}, {5, 46, grey211}, {5, 55, grey167}, {5, 54, black}, {6, 50, white}, {6, 30, white},
    };
    for (const auto& p : pixels) EXPECT_EQ(rgb_at(out, p.x, p.y), p.rgb) << p.x << ", " << p.y;
}

}  // namespace
