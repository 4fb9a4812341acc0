// What a caller hands the widget toolkit that it must survive: none where
// a setter or a constructor takes an object (refused with a clear error, or
// meaning "none" as the headers say), and texts of megabytes in every widget
// that measures or draws a text, each in a running scene driven by a hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_bitmap_font.h"
#include "engine/graphics/gx_standard_fonts.h"
#include "engine/widgets/gx_backgrounds.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_combo_box.h"
#include "engine/widgets/gx_context_menu.h"
#include "engine/widgets/gx_drawable_panel.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_label.h"
#include "engine/widgets/gx_menu_item.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_progress_bar.h"
#include "engine/widgets/gx_scroll_panel.h"
#include "engine/widgets/gx_slider.h"
#include "engine/widgets/gx_text_box.h"
#include "engine/widgets/gx_text_list.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_options.h"
#include "engine/widgets/gx_widget_scene.h"
#include "engine/widgets/gx_window.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_look_test;
using gx_widget_test::button;
using gx_widget_test::key;
using gx_widget_test::motion;
using scene_type = gx_widget_test::scripted_scene<GX_WIDGET_SCENE>;
using widget_ptr = std::shared_ptr<GX_WIDGET>;

// A hand over the widget at (10, 10): it points, clicks, types "a", goes
// home, types "b", goes to the end, moves on and comes back; one event a
// frame, the screen drawn between.
std::vector<std::vector<SDL_Event>> hand() {
    // Thirteen frames: twelve with one event each and a last empty one, so the screen is drawn
    // once more after the final move before a check reads it. The first pointer position (20, 15)
    // lies 10 pixels right of and 5 below a widget placed at (10, 10), so the press, release and
    // keys land on it.
    return {{motion(20, 15)},       {button(true, 20, 15)},  {button(false, 20, 15)}, {key(true, SDLK_a, 'a')},
            {key(false, SDLK_a)},  {key(true, SDLK_HOME)},  {key(true, SDLK_b, 'b')}, {key(false, SDLK_b)},
            {key(true, SDLK_END)},  {motion(14, 40)},        {motion(150, 110)},       {motion(22, 16)},
            {}};
}

// The bitmap is fetched as the factory's last one, not from the create call's result, so no other
// bitmap may be made between these two calls.
std::shared_ptr<GX_BITMAP> picture(int32_t w, int32_t h) {
    bitmap_factory().create_empty_bitmap(w, h);
    return bitmap_factory().last_bitmap();
}

// The code and message of the error the call raises.
std::pair<int32_t, std::string> error_of(const std::function<void()>& call) {
    // Cleared first, so a code left by an earlier call is never read as this call's; if the call
    // does not throw, EXPECT_THROW fails and the cleared state is returned.
    error_handler().clear_last_error();
    EXPECT_THROW(call(), GX_ERROR_EXCEPTION);
    return {error_handler().last_error_code(), error_handler().last_error_message()};
}

// Compared character for character with the handler's message, so the wording here must match the
// raised text exactly.
std::string section_message(const std::string& section) {
    return "A 'this should never happen' error has occured in section '" + section + "'. Please notify the developers";
}

// Dark pixels of the screen in the widget's area.
int dark_in(GX_VIDEO_SURFACE& screen, const GX_WIDGET& w) {
    // The rectangle's bounds are inclusive: a widget at x 10 that is 60 wide covers columns 10 to
    // 69.
    return dark_pixels(screen, w.x(), w.y(), w.x() + w.width() - 1, w.y() + w.height() - 1);
}

// Uses the look-test fixture's screen, so dark_in and rgb_at can read what a scene drew.
class WidgetNullInputs : public look_test {};

// Every setter and constructor of the toolkit that takes an object, given
// none. Where nothing sensible could be made of it, the call is refused at
// once with error 9003 naming the operation; everywhere else it means what
// the header says "none" means, and the widget goes on taking a hand's input
// and being drawn.
TEST_F(WidgetNullInputs, AreRefusedWithAClearErrorOrMeanNoneAsDocumented) {
    // One call that must throw, and the section its message must name.
    struct refused_case {
        const char* section;
        std::function<void()> call;
    };
    // Each lambda builds its own objects, so a refused call leaves nothing shared behind for the
    // next case.
    const refused_case refused[] = {
        {"GX_CONTEXT_MENU.add_item: no item", [] { gx_make_context_menu()->add_item(nullptr); }},
        {"GX_CONTEXT_MENU.add_element: no item", [] { gx_make_context_menu()->add_element(nullptr); }},
        {"GX_CONTEXT_MENU.add_element: no item",
         [] {
             auto menu = gx_make_context_menu();
             // The same refusal is checked through the list base reference, with the same section
             // as the direct add_element call.
             GX_LIST<widget_ptr>& as_list = *menu;
             as_list.add_element(nullptr);
         }},
        {"GX_CONTEXT_MENU.add_item: no item", [] { gx_make_with_text<GX_MENU_ITEM>("File")->add_item(nullptr); }},
        {"GX_IMAGEPANEL.make_with_bitmap: no bitmap", [] { gx_make_with_bitmap(nullptr); }},
        {"GX_IMAGEPANEL.set_bitmap: no bitmap", [] { gx_make_with_bitmap(picture(4, 4))->set_bitmap(nullptr); }},
        {"GX_DRAWABLE_CONTAINER.extend: no drawable",
         [] { gx_make_with_size<GX_DRAWABLE_PANEL>(40, 30)->container()->extend(nullptr); }},
    };
    // error_of clears the handler before each call, so each code and message belongs to its own
    // case.
    for (const refused_case& c : refused) {
        const auto [code, message] = error_of(c.call);
        // The section is streamed so that a failing code names the case it came from.
        EXPECT_EQ(code, 9003) << c.section;
        EXPECT_EQ(message, section_message(c.section));
    }
    // A refused item leaves the menu as it was.
    auto menu = gx_make_context_menu();
    // One real item first, so the checks below can tell "nothing added" from "the menu emptied".
    menu->add_item(gx_make_with_text("Open"));
    EXPECT_THROW(menu->add_item(nullptr), GX_ERROR_EXCEPTION);
    // count() and widgets() are checked separately, so a refused item may show up in neither the
    // item list nor the child widgets.
    EXPECT_EQ(menu->count(), 1);
    EXPECT_EQ(menu->widgets().size(), 1u);

    // A widget handed none in its maker, and a check run after the hand's input.
    struct none_case {
        const char* what;
        // Makes the widget and hands it none; the scene is the one it runs in.
        std::function<widget_ptr(scene_type&)> make;
        // "" when what none means holds after the hand's input.
        std::function<std::string(GX_WIDGET&, scene_type&)> check;
    };
    // The default text "Hello" gives the label a measurable text when a font is present.
    auto label = [](const char* text = "Hello") { return gx_make_with_text(text); };
    auto text_box = [] {
        // 60 by 19 keeps the box under the hand's click at (20, 15). Unicode is on because typed_a
        // expects the hand's 'a' and 'b' to arrive as text.
        auto box = gx_make_with_size<GX_TEXTBOX>(60, 19);
        box->set_unicode_enabled(true);
        return box;
    };
    auto text_list = [] {
        auto list = gx_make_text_list();
        list->add_element("one");
        list->add_element("two");
        // Indices here count from 1, as the combo box below, which holds a single element, is also
        // set to index 1.
        list->set_selected_index(1);
        return list;
    };
    auto combo_box = [] {
        auto box = gx_make_combo_box();
        box->add_element("one");
        box->set_selected_index(1);
        // Sized to its optimal size so that the no-delegate case can show the size falling to
        // zero.
        box->resize_to_optimal_size();
        return box;
    };
    // One plain item and one submenu item; shown, so both are laid out and drawn during the hand's
    // frames.
    auto shown_menu = [] {
        auto m = gx_make_context_menu();
        m->add_item(gx_make_with_text("Open"));
        m->add_item(gx_make_with_text<GX_MENU_ITEM>("More"));
        m->show_menu();
        return m;
    };
    auto ok = [](GX_WIDGET&, scene_type&) { return std::string(); };
    // Traces the hand in an empty box: the click puts the cursor at 0, "a" gives "a" with the
    // cursor at 1, Home moves it to 0, "b" gives "ba" with the cursor at 1, and End moves it to 2.
    auto typed_a = [](GX_WIDGET& w, scene_type&) {
        auto& box = dynamic_cast<GX_TEXTBOX&>(w);
        return box.text() == "ba" && box.cursor_position() == 2 ? "" : "typing went wrong: '" + box.text() + "'";
    };
    // Any dark pixel inside the widget's rectangle counts as ink, so text, shadow and marks are
    // all covered.
    auto no_ink = [this](GX_WIDGET& w, scene_type&) {
        return dark_in(screen(), w) == 0 ? "" : std::string("something was drawn");
    };
    // Without a delegate, nothing measures the widget, so both optimal sizes must be 0.
    auto no_delegate = [](GX_WIDGET& w, scene_type&) {
        return w.delegate() == nullptr && w.optimal_width() == 0 && w.optimal_height() == 0 ? ""
                                                                                              : std::string("sized");
    };
    const std::vector<none_case> nones = {
        // Children and components.
        {"add_widget(none)",
         [](scene_type&) {
             auto panel = gx_make_with_size<GX_PANEL>(40, 30);
             // Not refused: an empty child is ignored, and the check expects no child at all.
             panel->add_widget(nullptr);
             return panel;
         },
         [](GX_WIDGET& w, scene_type&) { return w.widgets().empty() ? "" : std::string("a child was added"); }},
        {"add_component(none)",
         [](scene_type& scene) {
             // Handed to the scene before the widget exists, so the null entry would be in the
             // component list for all thirteen frames.
             scene.add_component(nullptr);
             return gx_make_with_size<GX_PANEL>(40, 30);
         },
         [](GX_WIDGET&, scene_type& scene) {
             // Every component the scene lists is scanned, since a null entry would sit among the
             // root and the added widget.
             for (GX_COMPONENT* c : scene.components()) {
                 if (c == nullptr) return std::string("none was added");
             }
             return std::string();
         }},
        // Fonts: texts measure 0 and are not drawn.
        {"label font", [&](scene_type&) { auto l = label(); l->set_font(nullptr); l->resize_to_optimal_size(); return l; },
         [&](GX_WIDGET& w, scene_type& s) { return w.width() == 2 ? no_ink(w, s) : "not sized without its text"; }},
        {"text box font", [&](scene_type&) { auto b = text_box(); b->set_font(nullptr); return b; },
         [&](GX_WIDGET& w, scene_type& s) {
             // Typing is checked first, since a font of none must not stop text from being edited.
             const std::string typed = typed_a(w, s);
             // With no font every text measures 0, so the cursor's pixel offset stays 0 even after
             // "ba" is typed.
             return !typed.empty() ? typed : dynamic_cast<GX_TEXTBOX&>(w).cursor_x() == 0 ? "" : "cursor_x measured";
         }},
        {"text area font",
         [](scene_type&) {
             auto a = gx_make_with_size<GX_TEXTAREA>(60, 40);
             a->set_font(nullptr);
             // A multi-word text that would wrap, measured with no font.
             a->set_text("one two three four five six seven");
             return a;
         },
         ok},
        {"button font",
         [](scene_type&) {
             auto b = gx_make_with_size<GX_BUTTON>(60, 20);
             b->set_text("Go");
             // The font is dropped after the text is set, so a text already measured must be
             // redrawn without one.
             b->set_font(nullptr);
             return b;
         },
         ok},
        {"checkbox font",
         [](scene_type&) {
             auto b = gx_make_with_size<GX_CHECKBOX>(60, 20);
             b->set_text("Go");
             b->set_font(nullptr);
             return b;
         },
         ok},
        {"text list font", [&](scene_type&) { auto l = text_list(); l->set_font(nullptr); return l; }, ok},
        {"combo box font", [&](scene_type&) { auto b = combo_box(); b->set_font(nullptr); return b; },
         [](GX_WIDGET& w, scene_type&) {
             auto& box = dynamic_cast<GX_COMBOBOX<std::string>&>(w);
             // The combo box must pass the missing font on to its drop-down list too.
             return box.font() == nullptr && box.list()->font() == nullptr ? "" : std::string("list keeps a font");
         }},
        {"menu item font",
         [&](scene_type&) {
             auto m = shown_menu();
             // The font is taken from an item of a menu that is already shown, so the next draw
             // finds it gone.
             m->elements()[1]->set_font(nullptr);
             return m;
         },
         ok},
        // Colours: what is drawn in them is left out.
        {"label foreground",
         [&](scene_type&) {
             auto l = label();
             l->set_foreground_color(nullptr);
             // With the shadow on, no_ink shows that the shadow is left out along with the text.
             l->set_shadow_enabled(true);
             return l;
         },
         no_ink},
        {"button foreground",
         [](scene_type&) {
             auto b = gx_make_with_size<GX_BUTTON>(60, 20);
             b->set_text("Go");
             b->set_foreground_color(nullptr);
             return b;
         },
         ok},
        {"checkbox foreground",
         [](scene_type&) {
             auto b = gx_make_with_size<GX_CHECKBOX>(60, 20);
             b->set_text("Go");
             // Checked, so a mark would be drawn in the foreground colour; no_ink expects it to be
             // left out too.
             b->set_checked(true);
             b->set_foreground_color(nullptr);
             return b;
         },
         no_ink},
        {"text box foreground", [&](scene_type&) { auto b = text_box(); b->set_foreground_color(nullptr); return b; },
         typed_a},
        {"text list foreground", [&](scene_type&) { auto l = text_list(); l->set_foreground_color(nullptr); return l; },
         ok},
        {"combo box foreground",
         [&](scene_type&) {
             auto b = combo_box();
             b->set_foreground_color(nullptr);
             return b;
         },
         ok},
        {"slider foreground",
         [](scene_type&) {
             auto s = gx_make_horizontal<GX_SLIDER>(0, 10);
             s->set_foreground_color(nullptr);
             return s;
         },
         ok},
        {"scrollbar foreground",
         [](scene_type&) {
             auto s = gx_make_horizontal<GX_SCROLLBAR>(0, 10);
             s->set_foreground_color(nullptr);
             return s;
         },
         ok},
        {"progress bar foreground",
         [](scene_type&) {
             auto p = gx_make_with_size<GX_PROGRESS_BAR>(60, 10);
             p->set_steps(4);
             // Two of four steps, so half the bar would be filled in the missing colour.
             p->set_current_step(2);
             p->set_foreground_color(nullptr);
             return p;
         },
         ok},
        {"label shadow colour",
         [&](scene_type&) {
             auto l = label();
             // Only the shadow's colour is gone: the check expects the text itself still drawn in
             // dark ink.
             l->set_shadow_color(nullptr);
             l->set_shadow_enabled(true);
             return l;
         },
         [this](GX_WIDGET& w, scene_type&) {
             return dark_in(screen(), w) > 0 ? "" : std::string("no text drawn");
         }},
        {"text list selection colours",
         [&](scene_type&) {
             auto l = text_list();
             l->set_selection_background_color(nullptr);
             l->set_selection_foreground_color(nullptr);
             return l;
         },
         ok},
        {"text list agent",
         [&](scene_type&) {
             auto l = text_list();
             // Without an agent, no element can be turned into text, so element_text(1) must come
             // back empty.
             l->set_to_string_agent(nullptr);
             return l;
         },
         [](GX_WIDGET& w, scene_type&) {
             return dynamic_cast<GX_TEXTLIST<std::string>&>(w).element_text(1).empty() ? "" : std::string("text");
         }},
        {"context menu selection colours",
         [&](scene_type&) {
             auto m = shown_menu();
             m->set_selection_background_color(nullptr);
             m->set_selection_foreground_color(nullptr);
             return m;
         },
         ok},
        // Backgrounds, borders, delegates.
        {"background",
         [&](scene_type&) {
             auto l = label();
             l->set_background(nullptr);
             return l;
         },
         [](GX_WIDGET& w, scene_type&) { return w.background() == nullptr ? "" : std::string("a background"); }},
        {"background colour",
         [&](scene_type&) {
             auto l = label();
             l->set_background_color(shared_color_of(0x102030));
             // None leaves the previous background in place: the check reads red 0x10, the top
             // byte of 0x102030.
             l->set_background_color(nullptr);
             return l;
         },
         [](GX_WIDGET& w, scene_type&) {
             auto* b = dynamic_cast<GX_COLOR_BACKGROUND*>(w.background().get());
             return b != nullptr && b->color()->red() == 0x10 ? "" : std::string("the background changed");
         }},
        {"border",
         [&](scene_type&) {
             auto l = label();
             l->set_border(std::make_shared<GX_LINE_BORDER>(shared_color_of(0), 2));
             // None restores the default border, and inner_width equal to width shows that the
             // default has no sides.
             l->set_border(nullptr);
             return l;
         },
         [](GX_WIDGET& w, scene_type&) {
             return w.border() == GX_WIDGET::default_border() && w.inner_width() == w.width() ? ""
                                                                                               : std::string("border");
         }},
        {"label delegate", [&](scene_type&) { auto l = label(); l->set_delegate(nullptr); return l; }, no_delegate},
        {"text box delegate", [&](scene_type&) { auto b = text_box(); b->set_delegate(nullptr); return b; },
         typed_a},
        {"text list delegate", [&](scene_type&) { auto l = text_list(); l->set_delegate(nullptr); return l; },
         no_delegate},
        {"combo box delegate", [&](scene_type&) { auto b = combo_box(); b->set_delegate(nullptr); return b; },
         no_delegate},
        {"slider delegate",
         [](scene_type&) {
             auto s = gx_make_horizontal<GX_SLIDER>(0, 10);
             // Sized by hand, because with no delegate its optimal size is 0 by 0.
             s->set_size(60, 14);
             s->set_delegate(nullptr);
             return s;
         },
         no_delegate},
        {"context menu delegate",
         [&](scene_type&) {
             auto m = shown_menu();
             m->set_delegate(nullptr);
             return m;
         },
         no_delegate},
        {"theme delegate factory",
         [&](scene_type&) {
             // The theme's factory is emptied only while the label is made, then basic delegates
             // are restored, so later cases and tests get delegates again while this label keeps
             // none.
             theme_delegates().label_delegate_factory.set_delegate(nullptr);
             auto l = label();
             theme_delegates().set_basic_delegates();
             return l;
         },
         no_delegate},
        {"colour background", [&](scene_type&) {
             auto l = label();
             // A colour background built with no colour must still draw without an error.
             l->set_background(std::make_shared<GX_COLOR_BACKGROUND>(nullptr));
             return l;
         },
         ok},
        {"gradient background",
         [&](scene_type&) {
             auto l = label();
             l->set_background(std::make_shared<GX_VERTICAL_GRADIENT_BACKGROUND>(nullptr, shared_color_of(0)));
             return l;
         },
         ok},
        {"picture background",
         [&](scene_type&) {
             auto l = label();
             l->set_background(std::make_shared<GX_BITMAP_BACKGROUND>(nullptr));
             return l;
         },
         ok},
        // The translucent background without a tint shows what lies behind
        // (the scene's own background), not its empty tile.
        {"translucent background",
         [&](scene_type&) {
             // Empty text and a fixed 30 by 20 size, so the pixel at (15, 15) is background only.
             auto l = label("");
             l->set_size(30, 20);
             l->set_background(std::make_shared<GX_ALPHA_COLOR_BACKGROUND>(nullptr));
             return l;
         },
         [this](GX_WIDGET& w, scene_type&) {
             // (w.x()+5, w.y()+5) is (15, 15) inside the label; (5, 5) lies outside it, on the
             // scene's own background.
             return rgb_at(screen(), w.x() + 5, w.y() + 5) == rgb_at(screen(), 5, 5) ? ""
                                                                                      : std::string("the tile is drawn");
         }},
        {"translucent background's colour",
         [&](scene_type&) {
             auto l = label("");
             l->set_size(30, 20);
             auto tint = shared_color_of(0);
             // Alpha 200 makes the tint visible, so if it were kept after set_color(nullptr), (15,
             // 15) would differ from (5, 5).
             tint->set_alpha(200);
             auto background = std::make_shared<GX_ALPHA_COLOR_BACKGROUND>(tint);
             background->set_color(nullptr);
             l->set_background(background);
             return l;
         },
         [this](GX_WIDGET& w, scene_type&) {
             return rgb_at(screen(), w.x() + 5, w.y() + 5) == rgb_at(screen(), 5, 5) ? ""
                                                                                      : std::string("the old tint is drawn");
         }},
        {"line border colour",
         [&](scene_type&) {
             auto l = label();
             // A border of no colour still takes its width: 2 pixels on each side leave
             // inner_width as width minus 4.
             auto border = std::make_shared<GX_LINE_BORDER>(nullptr, 2);
             l->set_border(border);
             auto other = std::make_shared<GX_LINE_BORDER>(shared_color_of(0), 1);
             // This border is never attached; only clearing its colour must not raise an error.
             other->set_color(nullptr);
             return l;
         },
         [](GX_WIDGET& w, scene_type&) { return w.inner_width() == w.width() - 4 ? "" : std::string("sides"); }},
        // Pictures and content.
        {"button pictures",
         [](scene_type&) {
             auto b = gx_make_with_size<GX_BUTTON>(60, 20);
             b->set_image(picture(8, 8));
             // The picture is set and then cleared, so a button that once had a picture must draw
             // its disabled state with neither picture.
             b->set_image(nullptr);
             b->set_disabled_image(nullptr);
             b->disable();
             return b;
         },
         [](GX_WIDGET& w, scene_type&) { return dynamic_cast<GX_BUTTON&>(w).image() ? "picture" : ""; }},
        {"scroll panel content",
         [](scene_type&) {
             auto p = gx_make_with_size<GX_SCROLLPANEL>(60, 40);
             p->set_widget(gx_make_with_size<GX_PANEL>(200, 200));
             // Clearing the content must also empty the viewport panel, not only forget the
             // widget.
             p->set_widget(nullptr);
             return p;
         },
         [](GX_WIDGET& w, scene_type&) {
             auto& p = dynamic_cast<GX_SCROLLPANEL&>(w);
             return !p.widget() && p.viewport_panel()->widgets().empty() ? "" : std::string("content left");
         }},
        // Focus holders: none is no focus, or the default one.
        {"focus holders",
         [&](scene_type& scene) {
             auto b = text_box();
             // Every focus holder is set to none before the hand's click, which must still give
             // the box the keyboard so typed_a holds.
             keyboard_focus().set_default_focus(nullptr);
             keyboard_focus().set_new_focus(nullptr);
             keyboard_focus().set_focus(nullptr);
             mouse_focus().set_focus(nullptr);
             scene.set_mouse_focus(nullptr);
             return b;
         },
         typed_a},
    };
    // A fresh scene for each case, so focus and components left by one case do not reach the next.
    for (const none_case& c : nones) {
        SCOPED_TRACE(c.what);
        scene_type scene;
        widget_ptr w;
        try {
            w = c.make(scene);
            // Placed at (10, 10), where the hand's coordinates expect it.
            w->set_position(10, 10);
            scene.add_widget(w);
            scene.run_stages(hand());
        } catch (const GX_ERROR_EXCEPTION&) {
            // The handler's last code and message name which call refused the none.
            ADD_FAILURE() << "error " << error_handler().last_error_code() << ": "
                          << error_handler().last_error_message();
            continue;
        }
        // Checked after all frames, so the widget has been both driven and drawn with the none.
        EXPECT_EQ(c.check(*w, scene), "");
    }
}

class WidgetHugeTexts : public look_test {};

// A text of 4 MiB, whose measure SDL_ttf would copy onto the stack (8 MiB),
// in every widget that measures or draws a text, while a hand uses it: each
// is measured, drawn and edited without a crash. What is too wide for a
// surface draws nothing; the rest of the widget is drawn as ever. A widget
// sized to such a text (a label by make_with_text, the items of a menu, the
// tooltip) would need a surface wider than SDL makes (16383 pixels): the
// scene reports error 2210 when the size arrives.
TEST_F(WidgetHugeTexts, AreMeasuredAndDrawnInEveryWidgetThatShowsText) {
    // 4 << 20 is 4,194,304 bytes of 'W'.
    const std::string huge(std::size_t{4} << 20, 'W');
    std::string words;
    while (words.size() < huge.size()) words += "WWWW ";
    // The scene error expected when a widget grows too wide for a surface.
    constexpr int32_t too_wide = 2210;
    struct huge_case {
        const char* what;
        std::function<widget_ptr()> make;
        int32_t error;  // the error the size brings, or 0
        std::function<std::string(GX_WIDGET&)> check;
    };
    auto ok = [](GX_WIDGET&) { return std::string(); };
    auto rows_drawn = [this](GX_WIDGET& w) { return dark_in(screen(), w) > 0 ? "" : std::string("no rows drawn"); };
    const std::vector<huge_case> cases = {
        {"label",
         [&] {
             // Made with an empty text, so its size stays small and setting the huge text raises
             // no error.
             auto l = gx_make_with_text("");
             l->set_text(huge);
             return l;
         },
         0, ok},
        {"label sized to its text", [&] { return gx_make_with_text(huge); }, too_wide, ok},
        {"multi-line label",
         [&] {
             auto l = gx_make_with_text("");
             // Multi-lined at a fixed 100 by 60, so the words wrap at their spaces and rows_drawn
             // can find dark pixels.
             l->set_text(words);
             l->set_multilined(true);
             l->set_size(100, 60);
             return l;
         },
         0, rows_drawn},
        {"button",
         [&] {
             auto b = gx_make_with_size<GX_BUTTON>(60, 20);
             b->set_text(huge);
             return b;
         },
         0, ok},
        {"checkbox",
         [&] {
             auto b = gx_make_with_size<GX_CHECKBOX>(60, 20);
             b->set_text(huge);
             return b;
         },
         0, ok},
        {"text box",
         [&] {
             auto b = gx_make_with_size<GX_TEXTBOX>(60, 19);
             b->set_unicode_enabled(true);
             b->set_text(huge);
             return b;
         },
         0,
         [&](GX_WIDGET& w) {
             // The click put the cursor near the start of what was shown (the
             // end of the text), "a" went there, "b" at the start, End went
             // back to the end.
             auto& box = dynamic_cast<GX_TEXTBOX&>(w);
             // The huge text plus the typed "a" and "b"; after End the cursor sits past the last
             // character.
             const auto length = huge.size() + 2;
             return box.text().size() == length && box.cursor_position() == static_cast<int32_t>(length) &&
                            box.text()[0] == 'b' && box.text().find('a') > length - 20 &&
                            box.cursor_x() <= box.inner_width()
                        ? ""
                        : std::string("editing went wrong");
         }},
        {"text area",
         [&] {
             auto a = gx_make_with_size<GX_TEXTAREA>(100, 60);
             a->set_text(words);
             return a;
         },
         0, rows_drawn},
        {"text list",
         [&] {
             auto l = gx_make_text_list();
             l->add_element("short");
             l->add_element(huge);
             // A fixed size; the hand's click at (20, 15) must leave row index 1 selected.
             l->set_size(80, 40);
             return l;
         },
         0,
         [](GX_WIDGET& w) {
             return dynamic_cast<GX_LIST_BASE&>(w).selected_index() == 1 ? "" : std::string("the click selected no row");
         }},
        {"combo box and its open list",
         [&] {
             auto b = gx_make_combo_box();
             b->add_element(huge);
             b->set_selected_index(1);
             // The hand's click at (20, 15) falls inside the 80 by 20 box and must open its list.
             b->set_size(80, 20);
             return b;
         },
         0,
         [](GX_WIDGET& w) {
             return dynamic_cast<GX_COMBOBOX<std::string>&>(w).is_list_visible() ? "" : std::string("not opened");
         }},
        {"dialog title", [&] { return gx_make_dialog(huge, 80, 50); }, 0, ok},
        {"menu items",
         [&] {
             auto m = gx_make_context_menu();
             m->add_item(gx_make_with_text(huge));
             m->show_menu();
             return m;
         },
         too_wide, ok},
        {"tooltip",
         [&] {
             // No delay: the tooltip comes due at the first frame after the pointer rests, with
             // the clock moved by on_update.
             widget_options().set_tooltip_show_delay(0);
             auto p = gx_make_with_size<GX_PANEL>(60, 40);
             p->set_tooltip(huge);
             return p;
         },
         too_wide, ok},
    };
    for (const huge_case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            scene_type scene;
            // The clock moves with the frames, so that a tooltip comes due.
            scene.on_update = [this](int) { now_ += 40; };
            widget_ptr w;
            int32_t error = 0;
            try {
                w = c.make();
                w->set_position(10, 10);
                scene.add_widget(w);
                scene.run_stages(hand());
            } catch (const GX_ERROR_EXCEPTION&) {
                // The code is read before the handler is touched again; the check below compares
                // it with the case's expected error.
                error = error_handler().last_error_code();
            }
            EXPECT_EQ(error, c.error) << error_handler().last_error_message();
            // A case that raised its error has no state worth checking.
            if (error == 0 && w) {
                EXPECT_EQ(c.check(*w), "");
            }
        }
        // The sizes still queued go with their widgets; the one tooltip
        // label of all scenes is made small again.
        GX_LABEL& tip = GX_COMPONENT_SCENE::tooltip_label();
        // The tooltip label is shared by every scene; emptied and resized here so a label sized to
        // the huge text does not carry into the next case.
        tip.set_text("");
        tip.resize_to_optimal_size();
        // Flushed after the scene's block ends, so queued size events go with their widgets.
        component_event_queue().flush();
    }
}

// Sizes that pass the int range: a text wider than INT32_MAX pixels (SDL_ttf
// measures 8 MiB of "W" at 300 points as INT32_MAX), lines whose heights
// add up past it (cells 4095 pixels high), children placed near its end.
// Every optimal size holds at INT32_MAX, as large as any other too large
// for a surface, where the sums with the border and the padding wrapped to
// negative sizes that no error reported.
TEST_F(WidgetHugeTexts, SizesPastTheIntRangeHoldAtTheLargestInt) {
    const auto wide_font = standard_ttf_fonts().vera_normal_font(300);
    const std::string wide(std::size_t{8} << 20, 'W');
    // The whole test rests on this saturated measure, so it stops if the font measures otherwise.
    ASSERT_EQ(wide_font->string_width(wide), INT32_MAX);
    const auto tall_font = std::make_shared<GX_BMP_FONT>(picture(16, 65520));
    ASSERT_EQ(tall_font->string_height("W"), 4095);
    // INT32_MAX / 4095 is 524,416; one more line gives 524,417 × 4095 = 2,147,487,615, past
    // INT32_MAX.
    constexpr int32_t tall_lines = INT32_MAX / 4095 + 1;
    std::string lines;
    // Each line is "W" and a line break, so the text holds 524,417 lines.
    for (int32_t i = 0; i < tall_lines; ++i) lines += "W\n";
    struct size_case {
        const char* what;
        std::function<widget_ptr()> make;
        bool height;  // the optimal height passes the range, else the width
    };
    // The font is set after the content, so the optimal size is measured with it.
    auto with_font = [](widget_ptr w, std::shared_ptr<GX_FONT> font) {
        w->set_font(std::move(font));
        return w;
    };
    const std::vector<size_case> cases = {
        {"label", [&] { return with_font(gx_make_with_text(wide), wide_font); }, false},
        {"multi-line label",
         [&] {
             auto l = gx_make_with_text("");
             l->set_multilined(true);
             l->set_text(wide);
             return with_font(l, wide_font);
         },
         false},
        {"button",
         [&] {
             auto b = gx_make_with_size<GX_BUTTON>(60, 20);
             b->set_text(wide);
             return with_font(b, wide_font);
         },
         false},
        {"checkbox",
         [&] {
             auto b = gx_make_with_size<GX_CHECKBOX>(60, 20);
             b->set_text(wide);
             return with_font(b, wide_font);
         },
         false},
        {"text box",
         [&] {
             auto b = gx_make_with_size<GX_TEXTBOX>(60, 19);
             b->set_text(wide);
             return with_font(b, wide_font);
         },
         false},
        {"text area",
         [&] {
             auto a = gx_make_with_size<GX_TEXTAREA>(100, 60);
             a->set_text(wide);
             return with_font(a, wide_font);
         },
         false},
        {"text list",
         [&] {
             auto l = gx_make_text_list();
             l->add_element(wide);
             return with_font(l, wide_font);
         },
         false},
        {"combo box",
         [&] {
             auto b = gx_make_combo_box();
             b->add_element(wide);
             return with_font(b, wide_font);
         },
         false},
        {"context menu",
         [&] {
             auto item = gx_make_with_text("");
             item->set_font(wide_font);
             item->set_text(wide);
             // The item is sized to its text before the menu takes it, so the menu's own width is
             // what gets checked.
             item->resize_to_optimal_size();
             auto m = gx_make_context_menu();
             m->add_item(item);
             return m;
         },
         false},
        {"panel with a child near the right end",
         [&] {
             auto p = gx_make_with_size<GX_PANEL>(60, 40);
             auto child = gx_make_with_size<GX_PANEL>(10, 10);
             p->add_widget(child);
             // At x 2,147,483,642 a child 10 wide ends past INT32_MAX, so the panel's optimal
             // width must hold at INT32_MAX.
             child->set_position(INT32_MAX - 5, 0);
             return p;
         },
         false},
        {"multi-line label of tall lines",
         [&] {
             auto l = gx_make_with_text("");
             l->set_multilined(true);
             l->set_text(lines);
             return with_font(l, tall_font);
         },
         true},
        {"text area of tall lines",
         [&] {
             auto a = gx_make_with_size<GX_TEXTAREA>(100, 60);
             a->set_text(lines);
             return with_font(a, tall_font);
         },
         true},
        {"text list of tall rows",
         [&] {
             auto l = gx_make_text_list();
             for (int32_t i = 0; i < tall_lines; ++i) l->add_element("W");
             return with_font(l, tall_font);
         },
         true},
        {"panel with a child near the bottom end",
         [&] {
             auto p = gx_make_with_size<GX_PANEL>(60, 40);
             auto child = gx_make_with_size<GX_PANEL>(10, 10);
             p->add_widget(child);
             // The same child at y INT32_MAX − 5, so it is the panel's optimal height that passes
             // the range.
             child->set_position(0, INT32_MAX - 5);
             return p;
         },
         true},
    };
    for (const size_case& c : cases) {
        {
            // Scoped, so the widget is gone before the queue is flushed.
            const widget_ptr w = c.make();
            // Only the dimension named by height is checked; c.what names the case on failure.
            EXPECT_EQ(c.height ? w->optimal_height() : w->optimal_width(), INT32_MAX) << c.what;
        }
        // The sizes still queued go with their widgets.
        component_event_queue().flush();
    }
}

}  // namespace
