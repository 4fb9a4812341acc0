// The gestures of a hand over every widget that takes input, and over those
// that only show their state: a click, a double click, a drag, a press and a
// release outside, a wheel tick and keys typed while focused. Each row runs
// twice in a running widget scene: once with all its events in one frame,
// once with each event in a frame of its own (the scene updated, its input
// checked and drawn between two events), as a person's gestures come. Both
// runs must give what the user is meant to see: each notice exactly once,
// values, positions and pixels.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_combo_box.h"
#include "engine/widgets/gx_context_menu.h"
#include "engine/widgets/gx_menu_item.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_scroll_panel.h"
#include "engine/widgets/gx_slider.h"
#include "engine/widgets/gx_text_box.h"
#include "engine/widgets/gx_text_list.h"
#include "engine/widgets/gx_widget_options.h"
#include "engine/widgets/gx_widget_scene.h"
#include "engine/widgets/gx_window.h"
#include "tests/widgets/hand_support.h"
#include "tests/widgets/look_test_support.h"

namespace {

using namespace gx_look_test;
using gx_widget_test::add_placed;
using gx_widget_test::button;
using gx_widget_test::hand_click;
using gx_widget_test::hand_drag;
using gx_widget_test::hand_sequence;
using gx_widget_test::key;
using gx_widget_test::log_type;
using gx_widget_test::motion;
using events = std::vector<SDL_Event>;
using scene_type = gx_widget_test::hand_scene<GX_WIDGET_SCENE>;

constexpr uint32_t black = 0x000000;
constexpr uint32_t selected_blue = 0x3232FF;
// Vera 12 measures every text 15 high.
constexpr int32_t row = 15;

// What a row's widgets show once the gesture is over, as lines of text.
using probe = std::function<log_type()>;
// Builds the row's widgets into the scene (which is the running scene
// already) and writes their notices to `notices`, in the order published.
using builder = std::function<probe(scene_type& scene, log_type& notices)>;

struct gesture_row {
    const char* widget;
    const char* gesture;
    builder build;
    events gesture_events;
    // The notices, then the probe's lines.
    log_type want;
    // For gestures that aim at places known once the widgets are built
    // (then gesture_events is empty).
    std::function<events()> placed_events = {};
};

// --- gestures -------------------------------------------------------------------------

events press_at(int x, int y, int which = SDL_BUTTON_LEFT) { return {motion(x, y), button(true, x, y, which)}; }
events release_at(int x, int y, int which = SDL_BUTTON_LEFT) { return {motion(x, y), button(false, x, y, which)}; }
// A press here, a release there, the pointer moving in between.
events press_release_outside(int x, int y, int out_x, int out_y) {
    return hand_sequence({press_at(x, y), {motion((x + out_x) / 2, (y + out_y) / 2)}, release_at(out_x, out_y)});
}
events wheel_tick(int x, int y, bool down = true) {
    const int which = down ? SDL_BUTTON_WHEELDOWN : SDL_BUTTON_WHEELUP;
    return {motion(x, y), button(true, x, y, which), button(false, x, y, which)};
}
events keys(std::initializer_list<int> symbols) {
    events out;
    for (int sym : symbols) {
        out.push_back(key(true, sym));
        out.push_back(key(false, sym));
    }
    return out;
}
events double_click(int x, int y) { return hand_sequence({hand_click(x, y), hand_click(x, y)}); }

// --- what the user sees -----------------------------------------------------------

std::string yes_no(bool b) { return b ? "1" : "0"; }

// The basic button's fill: darker pressed, lighter hovered.
std::string button_look(GX_VIDEO_SURFACE& screen, const GX_BUTTON& b) {
    const GX_COLOR& c = *theme_colors().button_background();
    auto rgb = [](int32_t r, int32_t g, int32_t bl) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(bl); };
    auto lighter = [](int32_t v) { return v + (255 - v) / 2; };
    auto darker = [](int32_t v) { return v / 4 * 3; };
    const uint32_t at = rgb_at(screen, b.absolute_x() + 2, b.absolute_y() + 2);
    if (at == rgb(darker(c.red()), darker(c.green()), darker(c.blue()))) return "look pressed";
    if (at == rgb(lighter(c.red()), lighter(c.green()), lighter(c.blue()))) return "look hovered";
    if (at == rgb(c.red(), c.green(), c.blue())) return "look idle";
    return "look ?";
}

// Where the basic horizontal slider's knob stands: the middle of the black
// run on its row 4, counted from the groove's start (the value it shows).
std::string knob_look(GX_VIDEO_SURFACE& screen, const GX_SLIDER& s) {
    int32_t first = -1, last = -1;
    for (int32_t x = s.absolute_x(); x < s.absolute_x() + s.width(); ++x) {
        if (rgb_at(screen, x, s.absolute_y() + 4) != black) continue;
        if (first < 0) first = x;
        last = x;
    }
    if (first < 0) return "knob none";
    return "knob at " + std::to_string((first + last) / 2 - s.absolute_x() - 5);
}

int dark_in(GX_VIDEO_SURFACE& screen, const GX_WIDGET& w) {
    return dark_pixels(screen, w.absolute_x() + 2, w.absolute_y() + 2, w.absolute_x() + w.width() - 3,
                       w.absolute_y() + w.height() - 3);
}

std::string focus_of(const GX_COMPONENT* c) {
    return std::string("focus ") + (keyboard_focus().current_focus() == c ? "here" : "elsewhere");
}

// --- the widgets --------------------------------------------------------------------

// A button "OK" at (20, 20), 40 x 20.
probe button_at(scene_type& scene, log_type& notices) {
    auto b = add_placed<GX_BUTTON>(scene, 40, 20, 20, 20);
    b->set_text("OK");
    b->clicked_event.subscribe([&notices] { notices.push_back("clicked"); });
    GX_VIDEO_SURFACE& screen = *video_subsystem().video_surface();
    return [b, &screen] {
        return log_type{"pressed " + yes_no(b->is_pressed()), "over " + yes_no(b->is_mouse_over()),
                        button_look(screen, *b)};
    };
}

// A slider at (20, 50), 110 x 14, from 0 to 100: the value under x is
// x - 25, the track ends at x = 125.
probe slider_at(scene_type& scene, log_type& notices) {
    auto s = gx_make_horizontal<GX_SLIDER>(0, 100);
    s->set_size(110, 14);
    s->set_position(20, 50);
    scene.add_widget(s);
    s->position_changed_event.subscribe([&notices](int32_t v) { notices.push_back("value " + std::to_string(v)); });
    GX_VIDEO_SURFACE& screen = *video_subsystem().video_surface();
    return [s, &screen] { return log_type{"value " + std::to_string(s->current_value()), knob_look(screen, *s)}; };
}

// A text list "a", "b", "c" at (20, 20): row k (from 1) lies at
// y = 21 + (k - 1) * 15 and on.
probe text_list_at(scene_type& scene, log_type& notices) {
    auto list = gx_make_text_list();
    for (const char* e : {"a", "b", "c"}) list->add_element(e);
    list->resize_to_optimal_size();
    list->set_position(20, 20);
    scene.add_widget(list);
    list->selection_changed_event.subscribe(
        [&notices](const std::optional<std::string>& e) { notices.push_back("selected " + e.value_or("none")); });
    GX_VIDEO_SURFACE& screen = *video_subsystem().video_surface();
    return [list, &screen] {
        log_type out{"selected " + std::to_string(list->selected_index())};
        // The selection colour along the right end of each row.
        std::string rows = "blue rows";
        for (int k = 1; k <= 3; ++k) {
            if (rgb_at(screen, list->x() + list->width() - 3, list->y() + 1 + (k - 1) * row + 2) == selected_blue) {
                rows += " " + std::to_string(k);
            }
        }
        out.push_back(rows);
        return out;
    };
}

// A combo box "a", "b", "c" at (20, 5), 60 wide; its list drops down below.
probe combo_box_at(scene_type& scene, log_type& notices) {
    auto box = gx_make_combo_box();
    for (const char* e : {"a", "b", "c"}) box->add_element(e);
    box->resize_to_optimal_size();
    box->set_width(60);
    box->set_position(20, 5);
    scene.add_widget(box);
    box->selection_changed_event.subscribe(
        [&notices](const std::optional<std::string>& e) { notices.push_back("selected " + e.value_or("none")); });
    GX_VIDEO_SURFACE& screen = *video_subsystem().video_surface();
    GX_COMPONENT_SCENE* in = &scene;
    return [box, in, &screen] {
        const auto& list = *box->list();
        log_type out{"open " + yes_no(box->is_list_visible() && in->has_component(list)),
                     "selected " + std::to_string(box->selected_index())};
        // The box shows the selected text (and its arrow); the list its rows.
        out.push_back("text in box " + yes_no(dark_pixels(screen, 22, 7, 60, 5 + box->height() - 3) > 0));
        if (box->is_list_visible()) {
            out.push_back("list at " + std::to_string(list.x()) + "," + std::to_string(list.y()) + " drawn " +
                          yes_no(dark_in(screen, list) > 0));
        }
        return out;
    };
}

// A menu at (10, 10): "first" (a menu item), "more" (a menu item whose
// submenu holds the plain item "go", 30 x 10) and the plain item "quit".
// Where the pointer finds "more" and "quit" (y), and "go" in the opened
// submenu (x, y), once the menu is built.
struct menu_places {
    int more_y, quit_y, sub_x, sub_y;
};
menu_places menu_at;
probe context_menu_at(scene_type& scene, log_type& notices) {
    auto first = gx_make_with_text<GX_MENU_ITEM>("first");
    auto more = gx_make_with_text<GX_MENU_ITEM>("more");
    auto go = gx_make_with_size<gx_widget_test::test_widget>(30, 10);
    auto quit = gx_make_with_size<gx_widget_test::test_widget>(30, 12);
    gx_subscribe_leading(go->mouse_clicked_event, [&notices] { notices.push_back("go clicked"); });
    gx_subscribe_leading(quit->mouse_clicked_event, [&notices] { notices.push_back("quit clicked"); });
    more->add_item(go);
    auto m = gx_make_context_menu();
    for (const auto& item :
         {std::shared_ptr<GX_WIDGET>(first), std::shared_ptr<GX_WIDGET>(more), std::shared_ptr<GX_WIDGET>(quit)}) {
        m->add_item(item);
    }
    component_event_queue().flush();
    m->set_position(10, 10);
    scene.add_component(m);
    m->show_menu();
    // The submenu opens over the menu's right edge, level with its item.
    menu_at = {10 + more->y() + 5, 10 + quit->y() + 5, 10 + m->width() - 5 + 10, 10 + more->y() + 2 + 5};
    return [m, more] {
        return log_type{"menu open " + yes_no(m->is_visible()), "submenu open " + yes_no(more->menu()->is_visible()),
                        "selected " + std::to_string(m->selected_index())};
    };
}

// A text box at (20, 20), 80 x 19, holding `text`; its characters type
// themselves. The text starts one pixel in: the boundary after the first n
// characters lies at x = 21 + their width.
probe text_box_at(scene_type& scene, log_type& notices, const std::string& text) {
    auto box = gx_make_with_size<GX_TEXTBOX>(80, 19);
    box->set_position(20, 20);
    box->set_text(text);
    scene.add_widget(box);
    component_event_queue().flush();
    box->text_changed_event.subscribe([&notices] { notices.push_back("text changed"); });
    box->return_pressed_event.subscribe([&notices] { notices.push_back("return"); });
    return [box] {
        return log_type{"text " + box->text(), "cursor " + std::to_string(box->cursor_position()),
                        focus_of(box.get()) + " " + yes_no(box->has_focus())};
    };
}
int32_t text_width(const std::string& s) { return theme_fonts().default_text_font()->string_width(s); }

// A text area and a checkbox, which show their state and take no input: the
// area at (20, 20), 80 x 40, the checkbox "on" at (20, 70), checked.
probe state_only_at(scene_type& scene, log_type& notices) {
    auto area = add_placed<GX_TEXTAREA>(scene, 80, 40, 20, 20);
    area->set_text("read me");
    auto check = add_placed<GX_CHECKBOX>(scene, 40, 16, 20, 70);
    check->set_text("on");
    check->set_checked(true);
    component_event_queue().flush();
    area->text_changed_event.subscribe([&notices] { notices.push_back("area changed"); });
    check->checked_event.subscribe([&notices] { notices.push_back("checked"); });
    check->unchecked_event.subscribe([&notices] { notices.push_back("unchecked"); });
    GX_VIDEO_SURFACE& screen = *video_subsystem().video_surface();
    return [area, check, &screen] {
        // The basic checkbox's cross runs corner to corner of its box
        // (5, 5)-(11, 11).
        const bool cross = dark_pixels(screen, 25, 75, 26, 76) > 0 && dark_pixels(screen, 30, 80, 31, 81) > 0;
        return log_type{"area " + area->text() + " " + focus_of(area.get()),
                        "checked " + yes_no(check->is_checked()) + " mouse down " + yes_no(check->is_mouse_down()),
                        "cross " + yes_no(cross)};
    };
}

// A scroll panel at (10, 10), 100 x 80, showing a content 300 x 200 whose
// red mark 10 x 10 sits at (20, 40) of the content and whose button
// 30 x 12 sits at (50, 10). The vertical bar is 14 x 66 at x 96 to 110: its
// end zones are its first and last 12 pixels inside the border.
probe scroll_panel_at(scene_type& scene, log_type& notices) {
    auto content = gx_make_with_size<GX_PANEL>(300, 200);
    content->set_background_color(shared_color_of(0x00FF00));
    auto mark = add_placed<GX_PANEL>(*content, 10, 10, 20, 40);
    mark->set_background_color(shared_color_of(0xFF0000));
    auto inside = add_placed<GX_BUTTON>(*content, 30, 12, 50, 10);
    inside->clicked_event.subscribe([&notices] { notices.push_back("content button clicked"); });
    auto s = add_placed<GX_SCROLLPANEL>(scene, 100, 80, 10, 10);
    s->set_widget(content);
    component_event_queue().flush();
    s->vertical_scroll_bar()->position_changed_event.subscribe(
        [&notices](int32_t v) { notices.push_back("scrolled to " + std::to_string(v)); });
    GX_VIDEO_SURFACE& screen = *video_subsystem().video_surface();
    return [s, content, &screen] {
        // Where the mark is drawn: the first red row in its column.
        std::string mark_row = "mark hidden";
        for (int32_t y = 10; y < 90; ++y) {
            if (rgb_at(screen, 35, y) == 0xFF0000u) {
                mark_row = "mark drawn at y " + std::to_string(y);
                break;
            }
        }
        return log_type{"content at " + std::to_string(content->x()) + "," + std::to_string(content->y()), mark_row};
    };
}

// A dialog "Hi" 100 x 60 at (20, 20), shown while the scene runs, modal or
// not, holding a button 40 x 16 at (10, 30) (x 30 to 70, y 50 to 66 on the
// screen) and a slider from 0 to 10, 40 x 14 at (55, 31) (the value under
// x is (x - 80) / 3, rounded down). Its title bar is its top 17 rows inside
// the border, the close button at the bar's right end.
probe dialog_at(scene_type& scene, log_type& notices, bool modal) {
    widget_options().set_dialog_dragging_restriction_enabled(false);
    auto d = gx_make_dialog("Hi", 100, 60);
    d->set_position(20, 20);
    d->set_modal(modal);
    auto inner = add_placed<GX_BUTTON>(*d, 40, 16, 10, 30);
    auto s = gx_make_horizontal<GX_SLIDER>(0, 10);
    s->set_size(40, 14);
    s->set_position(55, 31);
    d->add_widget(s);
    inner->clicked_event.subscribe([&notices] { notices.push_back("inner clicked"); });
    d->close_button_clicked_event.subscribe([&notices] { notices.push_back("close clicked"); });
    s->position_changed_event.subscribe([&notices](int32_t v) { notices.push_back("value " + std::to_string(v)); });
    // Shown from the program's frame work, while the scene runs.
    scene.on_update = [d](int n) {
        if (n == 1) d->show_window();
    };
    GX_COMPONENT_SCENE* in = &scene;
    return [d, inner, in] {
        return log_type{"dialog at " + std::to_string(d->x()) + "," + std::to_string(d->y()) + " on top " +
                            yes_no(in->components().back() == d.get()),
                        "inner pressed " + yes_no(inner->is_pressed()) + " close pressed " +
                            yes_no(d->close_button()->is_pressed())};
    };
}
// A plain window 80 x 50 at (30, 30), modal or not, holding a button
// 40 x 16 at (10, 10) (x 40 to 80, y 40 to 56 on the screen), shown while
// the scene runs.
probe window_at(scene_type& scene, log_type& notices, bool modal) {
    auto w = gx_make_with_size<GX_WINDOW>(80, 50);
    w->set_position(30, 30);
    w->set_modal(modal);
    auto inner = add_placed<GX_BUTTON>(*w, 40, 16, 10, 10);
    inner->clicked_event.subscribe([&notices] { notices.push_back("window button clicked"); });
    scene.on_update = [w](int n) {
        if (n == 1) w->show_window();
    };
    GX_COMPONENT_SCENE* in = &scene;
    return [w, inner, in] {
        return log_type{"window on top " + yes_no(in->components().back() == w.get()),
                        "pressed " + yes_no(inner->is_pressed())};
    };
}

// The close button's middle, for a dialog at (x, y).
int close_x(int x) { return x + 99 - 8; }
int close_y(int y) { return y + 1 + 8; }

// --- the table -------------------------------------------------------------------------

class HandGestureTest : public look_test {};

const log_type hovered_button{"pressed 0", "over 1", "look hovered"};

std::vector<gesture_row> rows() {
    const builder plain_box = [](scene_type& s, log_type& n) { return text_box_at(s, n, ""); };
    const builder abc_box = [](scene_type& s, log_type& n) { return text_box_at(s, n, "abc"); };
    const builder modeless = [](scene_type& s, log_type& n) { return dialog_at(s, n, false); };
    const builder modal = [](scene_type& s, log_type& n) { return dialog_at(s, n, true); };
    const builder plain_window = [](scene_type& s, log_type& n) { return window_at(s, n, false); };
    const builder modal_window = [](scene_type& s, log_type& n) { return window_at(s, n, true); };
    const int row_b = 20 + 1 + row + 5;
    // clang-format off
    return {
        // --- button ---
        {"button", "a click", button_at, hand_click(40, 30), {"clicked", "pressed 0", "over 1", "look hovered"}},
        {"button", "a double click", button_at, double_click(40, 30),
         {"clicked", "clicked", "pressed 0", "over 1", "look hovered"}},
        {"button", "a drag inside it", button_at, hand_drag(30, 25, 50, 35),
         {"clicked", "pressed 0", "over 1", "look hovered"}},
        {"button", "a drag off and back", button_at,
         hand_sequence({press_at(40, 30), {motion(90, 90)}, release_at(40, 30)}), hovered_button},
        {"button", "a press and a release outside", button_at, press_release_outside(40, 30, 100, 80),
         {"pressed 0", "over 0", "look idle"}},
        {"button", "held: looks pressed", button_at, press_at(40, 30), {"pressed 1", "over 1", "look pressed"}},
        {"button", "a wheel tick", button_at, wheel_tick(40, 30), hovered_button},
        {"button", "the middle pressed during the press, then SDL posts the press again", button_at,
         hand_sequence({press_at(40, 30), {button(true, 40, 30, SDL_BUTTON_MIDDLE), button(true, 40, 30)},
                        {button(false, 40, 30, SDL_BUTTON_MIDDLE), button(false, 40, 30)}}),
         hovered_button},
        {"button", "a key after a click (it takes no keys)", button_at,
         hand_sequence({hand_click(40, 30), keys({SDLK_RETURN, 'a'})}),
         {"clicked", "pressed 0", "over 1", "look hovered"}},
        // --- slider ---
        {"slider", "a click on the track", slider_at, hand_click(50, 57), {"value 25", "value 25", "knob at 25"}},
        {"slider", "a double click", slider_at, double_click(50, 57),
         {"value 25", "value 25", "value 25", "knob at 25"}},
        {"slider", "a drag", slider_at, hand_drag(50, 57, 90, 57, 4),
         {"value 25", "value 35", "value 45", "value 55", "value 65", "value 65", "knob at 65"}},
        {"slider", "a drag out past the end and a release outside", slider_at,
         hand_sequence({press_at(50, 57), {motion(120, 57), motion(150, 100)}, release_at(150, 110)}),
         {"value 25", "value 95", "value 95", "knob at 95"}},
        {"slider", "a wheel tick", slider_at, wheel_tick(50, 57), {"value 0", "knob at 0"}},
        {"slider", "keys after a click", slider_at,
         hand_sequence({hand_click(50, 57), keys({SDLK_RIGHT, SDLK_RIGHT, SDLK_HOME, SDLK_END, SDLK_UP})}),
         {"value 25", "value 26", "value 27", "value 0", "value 100", "value 100", "knob at 100"}},
        // --- text list ---
        {"text list", "a click on a row", text_list_at, hand_click(30, row_b),
         {"selected b", "selected 2", "blue rows 2"}},
        {"text list", "a double click", text_list_at, double_click(30, row_b),
         {"selected b", "selected b", "selected 2", "blue rows 2"}},
        {"text list", "a drag down the rows", text_list_at, hand_drag(30, 26, 30, 20 + 3 * row - 2),
         {"selected a", "selected 1", "blue rows 1"}},
        {"text list", "a press and a release outside", text_list_at, press_release_outside(30, row_b, 120, 100),
         {"selected b", "selected 2", "blue rows 2"}},
        {"text list", "a wheel tick", text_list_at, wheel_tick(30, row_b), {"selected 0", "blue rows"}},
        {"text list", "keys after a click (it takes no keys)", text_list_at,
         hand_sequence({hand_click(30, row_b), keys({SDLK_DOWN, SDLK_HOME})}),
         {"selected b", "selected 2", "blue rows 2"}},
        // --- combo box (17 high: its list drops down at y 22) ---
        {"combo box", "a click opens it", combo_box_at, hand_click(30, 10),
         {"open 1", "selected 0", "text in box 0", "list at 20,22 drawn 1"}},
        {"combo box", "a click on a row chooses", combo_box_at,
         hand_sequence({hand_click(30, 10), hand_click(30, 22 + 1 + 2 * row + 5)}),
         {"selected c", "open 0", "selected 3", "text in box 1"}},
        {"combo box", "a press outside closes it", combo_box_at,
         hand_sequence({hand_click(30, 10), hand_click(120, 100)}),
         {"open 0", "selected 0", "text in box 0"}},
        {"combo box", "a double click opens and closes", combo_box_at, double_click(30, 10),
         {"open 0", "selected 0", "text in box 0"}},
        {"combo box", "a drag from the box into the list", combo_box_at, hand_drag(30, 10, 30, 22 + 1 + row + 5),
         {"open 1", "selected 0", "text in box 0", "list at 20,22 drawn 1"}},
        {"combo box", "a wheel tick", combo_box_at, wheel_tick(30, 10), {"open 0", "selected 0", "text in box 0"}},
        // --- context menu ---
        {"context menu", "into the submenu and a click on its item", context_menu_at, {},
         {"go clicked", "menu open 0", "submenu open 0", "selected 0"},
         [] {
             const menu_places& m = menu_at;
             return hand_sequence({{motion(20, 15), motion(20, m.more_y), motion(m.sub_x, m.sub_y)},
                                   hand_click(m.sub_x + 1, m.sub_y)});
         }},
        {"context menu", "a click on a plain item", context_menu_at, {},
         {"quit clicked", "menu open 0", "submenu open 0", "selected 0"},
         [] { return hand_sequence({{motion(20, 15)}, hand_click(20, menu_at.quit_y)}); }},
        {"context menu", "a press in the submenu and a release outside", context_menu_at, {},
         {"menu open 1", "submenu open 1", "selected 2"},
         [] {
             const menu_places& m = menu_at;
             return hand_sequence({{motion(20, m.more_y), motion(m.sub_x, m.sub_y)}, press_at(m.sub_x + 1, m.sub_y),
                                   release_at(150, 110)});
         }},
        {"context menu", "a double click on the submenu's item", context_menu_at, {},
         {"go clicked", "menu open 0", "submenu open 0", "selected 0"},
         [] {
             const menu_places& m = menu_at;
             return hand_sequence({{motion(20, m.more_y), motion(m.sub_x, m.sub_y)},
                                   double_click(m.sub_x + 1, m.sub_y)});
         }},
        {"context menu", "a wheel tick over an item", context_menu_at, wheel_tick(20, 15),
         {"menu open 1", "submenu open 0", "selected 1"}},
        // --- text box ---
        {"text box", "a click, then typing", plain_box, hand_sequence({hand_click(50, 29), keys({'a', 'b'})}),
         {"text changed", "text changed", "text ab", "cursor 2", "focus here 1"}},
        {"text box", "a click between characters places the cursor", abc_box, {},
         {"text changed", "text aXbc", "cursor 2", "focus here 1"},
         [] { return hand_sequence({hand_click(21 + text_width("ab") - 1, 29), keys({SDLK_LEFT, 'X'})}); }},
        {"text box", "the editing keys", abc_box,
         hand_sequence({hand_click(95, 29), keys({SDLK_LEFT, SDLK_BACKSPACE, SDLK_DELETE, SDLK_HOME, 'x', SDLK_END,
                                                 SDLK_RIGHT, SDLK_RETURN})}),
         {"text changed", "text changed", "text changed", "return", "text xa", "cursor 2", "focus here 1"}},
        {"text box", "a double click", abc_box, {}, {"text abc", "cursor 1", "focus here 1"},
         [] { return double_click(21 + text_width("a"), 29); }},
        {"text box", "a drag across the text", abc_box, {}, {"text abc", "cursor 1", "focus here 1"},
         [] { return hand_drag(21 + text_width("a"), 29, 21 + text_width("abc"), 29, 3); }},
        {"text box", "a press and a release outside", abc_box, press_release_outside(95, 29, 130, 100),
         {"text abc", "cursor 3", "focus here 1"}},
        {"text box", "a wheel tick", abc_box, wheel_tick(50, 29), {"text abc", "cursor 3", "focus elsewhere 0"}},
        {"text box", "a click beside takes the focus away", abc_box,
         hand_sequence({hand_click(50, 29), hand_click(130, 100), keys({'z'})}),
         {"text abc", "cursor 3", "focus elsewhere 0"}},
        // --- text area and checkbox: they show their state only ---
        {"text area and checkbox", "clicks and keys change nothing", state_only_at,
         hand_sequence({hand_click(50, 30), keys({'a', SDLK_BACKSPACE}), hand_click(26, 76), double_click(26, 76)}),
         {"area read me focus elsewhere", "checked 1 mouse down 0", "cross 1"}},
        {"text area and checkbox", "a drag over both", state_only_at, hand_drag(26, 76, 50, 30),
         {"area read me focus elsewhere", "checked 1 mouse down 0", "cross 1"}},
        // --- scroll panel ---
        {"scroll panel", "a click in the bar's lower end zone", scroll_panel_at, hand_click(103, 70),
         {"scrolled to 10", "content at 0,-10", "mark drawn at y 40"}},
        {"scroll panel", "a double click there", scroll_panel_at, double_click(103, 70),
         {"scrolled to 10", "scrolled to 20", "content at 0,-20", "mark drawn at y 30"}},
        {"scroll panel", "a drag along the bar", scroll_panel_at, hand_drag(103, 35, 103, 45, 2),
         {"scrolled to 40", "scrolled to 56", "scrolled to 73", "content at 0,-73", "mark hidden"}},
        // y 21: on the button before the scroll (in one frame the content
        // moves only at the frame's flush) and after it (y 10 to 22).
        {"scroll panel", "a click on a button in the content, after a scroll", scroll_panel_at,
         hand_sequence({hand_click(103, 70), hand_click(75, 21)}),
         {"scrolled to 10", "content button clicked", "content at 0,-10", "mark drawn at y 40"}},
        {"scroll panel", "a wheel tick", scroll_panel_at, wheel_tick(50, 50, false),
         {"content at 0,0", "mark drawn at y 50"}},
        {"scroll panel", "End after a click on the bar", scroll_panel_at,
         hand_sequence({hand_click(103, 70), keys({SDLK_END})}),
         {"scrolled to 10", "scrolled to 134", "content at 0,-134", "mark hidden"}},
        // --- window and dialog ---
        {"window", "a click on the button inside", plain_window, hand_click(60, 48),
         {"window button clicked", "window on top 1", "pressed 0"}},
        {"window", "a double click on it", plain_window, double_click(60, 48),
         {"window button clicked", "window button clicked", "window on top 1", "pressed 0"}},
        {"modal window", "a click on the button inside", modal_window, hand_click(60, 48),
         {"window button clicked", "window on top 1", "pressed 0"}},
        {"modal window", "a press on the button, a release beside the window", modal_window,
         press_release_outside(60, 48, 140, 100), {"window on top 1", "pressed 0"}},
        {"dialog", "a click on the button inside", modeless, hand_click(50, 58),
         {"inner clicked", "dialog at 20,20 on top 1", "inner pressed 0 close pressed 0"}},
        {"dialog", "a click on the close button", modeless, hand_click(close_x(20), close_y(20)),
         {"close clicked", "dialog at 20,20 on top 1", "inner pressed 0 close pressed 0"}},
        {"dialog", "a double click on the close button", modeless, double_click(close_x(20), close_y(20)),
         {"close clicked", "close clicked", "dialog at 20,20 on top 1", "inner pressed 0 close pressed 0"}},
        {"dialog", "a drag of the title bar, then clicks", modeless,
         hand_sequence({hand_drag(40, 25, 30, 45), hand_click(40, 78), hand_click(close_x(10), close_y(40))}),
         {"inner clicked", "close clicked", "dialog at 10,40 on top 1", "inner pressed 0 close pressed 0"}},
        {"dialog", "a press on the button and a release outside", modeless, press_release_outside(50, 58, 150, 110),
         {"dialog at 20,20 on top 1", "inner pressed 0 close pressed 0"}},
        {"dialog", "a slider inside: a click, then a key", modeless,
         hand_sequence({hand_click(95, 58), keys({SDLK_RIGHT})}),
         {"value 5", "value 6", "dialog at 20,20 on top 1", "inner pressed 0 close pressed 0"}},
        {"dialog", "a wheel tick over the button", modeless, wheel_tick(50, 58),
         {"dialog at 20,20 on top 1", "inner pressed 0 close pressed 0"}},
        {"modal dialog", "a click on the button inside", modal, hand_click(50, 58),
         {"inner clicked", "dialog at 20,20 on top 1", "inner pressed 0 close pressed 0"}},
        {"modal dialog", "a click on the close button", modal, hand_click(close_x(20), close_y(20)),
         {"close clicked", "dialog at 20,20 on top 1", "inner pressed 0 close pressed 0"}},
        {"modal dialog", "a drag of the title bar, then a click", modal,
         hand_sequence({hand_drag(40, 25, 30, 45), hand_click(40, 78)}),
         {"inner clicked", "dialog at 10,40 on top 1", "inner pressed 0 close pressed 0"}},
        {"modal dialog", "a click beside it goes nowhere", modal,
         hand_sequence({hand_click(5, 100), hand_click(50, 58)}),
         {"inner clicked", "dialog at 20,20 on top 1", "inner pressed 0 close pressed 0"}},
    };
    // clang-format on
}

TEST_F(HandGestureTest, EveryWidgetGivesWhatTheHandMeansInOneFrameAndFrameByFrame) {
    for (const gesture_row& r : rows()) {
        for (const bool by_hand : {false, true}) {
            SCOPED_TRACE(std::string(r.widget) + ", " + r.gesture +
                         (by_hand ? ", each event in its own frame" : ", in one frame"));
            log_type got;
            gx_widget_test::set_sdl_mouse_buttons(0);
            gx_test::drain_stale_events();
            {
                scene_type scene;
                set_running_scene(&scene);
                const probe look = r.build(scene, got);
                const events e = r.placed_events ? r.placed_events() : r.gesture_events;
                if (by_hand) {
                    scene.run_by_hand(e);
                } else {
                    scene.run_stages({{}, e, {}});
                }
                for (const std::string& line : look()) got.push_back(line);
                set_running_scene(nullptr);
            }
            EXPECT_EQ(got, r.want);
            component_event_queue().flush();
            keyboard_focus().set_focus(nullptr);
            widget_options().make();
        }
    }
}

}  // namespace
