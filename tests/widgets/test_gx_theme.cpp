// The theme: default colours, fonts and options, the delegate table with its
// empty slots, and which delegates widgets get before and after the default
// theme is installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/graphics/gx_standard_fonts.h"
#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_eclipse_delegates.h"
#include "engine/widgets/gx_label.h"
#include "tests/widgets/look_test_support.h"

namespace {

using namespace gx_look_test;

// Fixture with no members of its own; each theme test runs inside whatever look_test sets up and
// tears down around it.
class ThemeTest : public look_test {};

// Packs the three channels into 0xRRGGBB and drops alpha, so a colour with red, green and blue all
// 210 gives 0xD2D2D2, the expected button background below.
uint32_t rgb_of(const GX_COLOR& c) { return uint32_t(c.red() << 16 | c.green() << 8 | c.blue()); }

TEST_F(ThemeTest, DefaultColours) {
    GX_THEME_COLORS& t = theme_colors();
    // Each row pairs a colour's name with the theme's shared pointer and the expected RGB, and the
    // name is streamed into every failure message so a mismatch says which colour it was.
    struct { const char* name; const std::shared_ptr<GX_COLOR>& color; uint32_t rgb; } cases[] = {
        {"standard_background", t.standard_background(), 0xFFFFFF},
        {"standard_text", t.standard_text(), 0x000000},
        {"selected_background", t.selected_background(), 0x3232FF},
        {"selected_text", t.selected_text(), 0xFFFFFF},
        {"window_background", t.window_background(), 0xEFEFEF},
        {"window_text", t.window_text(), 0xFFFFFF},
        {"button_background", t.button_background(), 0xD2D2D2},
        {"button_text", t.button_text(), 0x000000},
        {"button_border", t.button_border(), 0x000000},
        {"window_title_background", t.window_title_background(), 0x0000C8},
        {"window_title_background_fade", t.window_title_background_fade(), 0x0000FF},
        {"window_title_text", t.window_title_text(), 0xFFFFFF},
        {"window_border", t.window_border(), 0x000000},
        {"tooltip_background", t.tooltip_background(), 0xC8FFFF},
        {"tooltip_text", t.tooltip_text(), 0x000000},
        {"progress_bar_color", t.progress_bar_color(), 0x6464C8},
        {"progress_bar_fade", t.progress_bar_fade(), 0xC86464},
        {"list_border", t.list_border(), 0x000000},
    };
    for (const auto& c : cases) {
        // ASSERT rather than EXPECT, so a null colour ends the test before the next two lines
        // dereference it.
        ASSERT_TRUE(c.color) << c.name;
        EXPECT_EQ(rgb_of(*c.color), c.rgb) << c.name;
        // Every default colour is also expected to be fully opaque, which rgb_of alone would not
        // check.
        EXPECT_EQ(c.color->alpha(), 255) << c.name;
    }
}

TEST_F(ThemeTest, SetDefaultsMakesNewColourObjectsAndLeavesHandedOutOnesAlone) {
    auto old = theme_colors().button_background();
    old->set_red(1);  // a widget's own copy may be changed by its holder
    // set_defaults is expected to put a new colour object into the slot, not to write over the one
    // a caller already holds.
    theme_colors().set_defaults();
    // Pointer comparison: a different object proves a replacement took place, not a rewrite of the
    // old object.
    EXPECT_NE(theme_colors().button_background(), old);
    // The handed-out object keeps its edit, and the fresh default is back to 210 (0xD2), so the
    // two are fully separate.
    EXPECT_EQ(old->red(), 1);
    EXPECT_EQ(theme_colors().button_background()->red(), 210);
}

TEST_F(ThemeTest, FontsAreTheCachedStandardVeraFonts) {
    // make() is called first so the font objects exist before they are read.
    theme_fonts().make();
    GX_THEME_FONTS& f = theme_fonts();
    // Fonts are compared by pointer, so the theme must hand out the very objects
    // standard_ttf_fonts caches for size 12, not copies.
    EXPECT_EQ(f.default_text_font(), standard_ttf_fonts().vera_normal_font(12));
    EXPECT_EQ(f.button_text_font(), f.default_text_font());
    EXPECT_EQ(f.window_title_font(), standard_ttf_fonts().vera_bold_font(12));
    EXPECT_NE(f.window_title_font(), f.default_text_font());
}

TEST_F(ThemeTest, OptionsDefaults) {
    GX_WIDGET_OPTIONS& o = widget_options();
    EXPECT_TRUE(o.are_tooltips_enabled());
    // The delay is checked as a bare number; its unit is not asserted here.
    EXPECT_EQ(o.tooltip_show_delay(), 1000);
    EXPECT_FALSE(o.is_transparency_refresh_enabled());
    EXPECT_TRUE(o.is_dialog_dragging_restriction_enabled());
}

TEST_F(ThemeTest, DelegateTableNamesEverySlotAndEmptySlotsFailLoudly) {
    GX_THEME_DELEGATES& d = theme_delegates();
    // Each row binds a slot by reference, the member name the slot must report, and whether the
    // slot is expected to hold a factory.
    struct { GX_DELEGATE_FACTORY& slot; const char* name; bool filled; } cases[] = {
        {d.window_delegate_factory, "window_delegate_factory", true},
        {d.dialog_delegate_factory, "dialog_delegate_factory", true},
        {d.message_dialog_delegate_factory, "message_dialog_delegate_factory", true},
        {d.panel_delegate_factory, "panel_delegate_factory", true},
        {d.imagepanel_delegate_factory, "imagepanel_delegate_factory", true},
        {d.drawable_panel_delegate_factory, "drawable_panel_delegate_factory", true},
        {d.label_delegate_factory, "label_delegate_factory", true},
        {d.textbox_delegate_factory, "textbox_delegate_factory", true},
        {d.textarea_delegate_factory, "textarea_delegate_factory", true},
        {d.textlist_delegate_factory, "textlist_delegate_factory", true},
        {d.combobox_delegate_factory, "combobox_delegate_factory", true},
        {d.button_delegate_factory, "button_delegate_factory", true},
        {d.checkbox_delegate_factory, "checkbox_delegate_factory", true},
        {d.slider_delegate_factory, "slider_delegate_factory", true},
        {d.progress_bar_delegate_factory, "progress_bar_delegate_factory", true},
        {d.scrollpanel_delegate_factory, "scrollpanel_delegate_factory", true},
        {d.scrollbar_delegate_factory, "scrollbar_delegate_factory", true},
        {d.context_menu_delegate_factory, "context_menu_delegate_factory", true},
    };
    // A label made from text serves as the widget argument; any widget works for this check.
    auto anyone = gx_make_with_text("x");
    // Runs the table twice: once with the delegates in place at the start, and once after
    // set_bevel_delegates, so both sets must give the same answers for every slot.
    for (bool bevel : {false, true}) {
        if (bevel) d.set_bevel_delegates();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Each slot reports its own member name, so the table also catches a slot wired under
            // the wrong name.
            EXPECT_STREQ(c.slot.name(), c.name);
            EXPECT_EQ(!c.slot.is_empty(), c.filled);
            if (c.filled) {
                // A filled slot called with a widget must return a non-null delegate.
                EXPECT_TRUE(c.slot(*anyone));
                continue;
            }
            try {
                c.slot(*anyone);
                ADD_FAILURE() << "no error";
            } catch (const std::logic_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            }
        }
    }
}

// A slot's function that refills its own slot while it runs (it makes its
// delegate once and hands that one out from then on) still reads its own
// captures afterwards.
TEST_F(ThemeTest, AFunctionThatRefillsItsOwnSlotLivesThroughItsCall) {
    // Four fixed values copied into the lambda's capture; comparing the capture with them after
    // the slot has been refilled shows the closure's storage still holds what it was given.
    static constexpr std::array<uint64_t, 4> mark{0x7e3e0017e3e001u, 0x7e3e0027e3e002u, 0x7e3e0037e3e003u,
                                                  0x7e3e0047e3e004u};
    // Static, so the lambda can use the slot and the flag without capturing them; only the marks
    // travel in the capture.
    static GX_DELEGATE_FACTORY* slot = nullptr;
    static bool intact = false;
    GX_THEME_DELEGATES& d = theme_delegates();
    // The label slot is used because gx_make_with_text makes a label, which asks this slot for its
    // delegate.
    slot = &d.label_delegate_factory;
    intact = false;
    // The function makes one delegate, stores it in its own slot with set_delegate, and only then
    // reads its capture, so the closure must outlive the call that replaced it.
    slot->set_function([captured = mark](GX_WIDGET&) -> std::shared_ptr<GX_WIDGET_DELEGATE> {
        auto made = std::make_shared<GX_BASIC_LABEL_DELEGATE>();
        slot->set_delegate(made);
        intact = captured == mark;
        return made;
    });
    // The first label runs the function; the second should get the delegate the function stored,
    // without a new call.
    auto first = gx_make_with_text("a");
    auto second = gx_make_with_text("b");
    EXPECT_TRUE(intact);
    // Both labels sharing one delegate object confirms set_delegate took effect inside the call.
    EXPECT_EQ(first->delegate(), second->delegate());
    // Puts the basic delegates back so the label slot no longer hands out the fixed delegate made
    // above.
    d.set_basic_delegates();
}

TEST_F(ThemeTest, DefaultThemeGivesNewWidgetsTheBevelledLookAndLeavesOldOnesAlone) {
    // Made before set_default_theme, these widgets get the basic delegates, as the next two checks
    // confirm.
    auto old_button = gx_make_with_size<GX_BUTTON>(20, 10);
    auto old_box = gx_make_with_size<GX_CHECKBOX>(20, 10);
    auto old_label = gx_make_with_text("a");
    EXPECT_TRUE(dynamic_cast<GX_BASIC_BUTTON_DELEGATE*>(old_button->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_BASIC_CHECKBOX_DELEGATE*>(old_box->delegate().get()));

    set_default_theme();
    auto button = gx_make_with_size<GX_BUTTON>(20, 10);
    auto other_button = gx_make_with_size<GX_BUTTON>(30, 10);
    auto box = gx_make_with_size<GX_CHECKBOX>(20, 10);
    auto label = gx_make_with_text("b");
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_BUTTON_DELEGATE*>(button->delegate().get()));
    EXPECT_TRUE(dynamic_cast<GX_ECLIPSE_CHECKBOX_DELEGATE*>(box->delegate().get()));
    // Two buttons of different sizes share one delegate object, so the default theme hands out a
    // single button delegate, not one per widget.
    EXPECT_EQ(button->delegate(), other_button->delegate());
    // A widget made before the switch keeps its old basic delegate.
    EXPECT_TRUE(dynamic_cast<GX_BASIC_BUTTON_DELEGATE*>(old_button->delegate().get()));
    // The label keeps its class but the default theme made a new object.
    EXPECT_TRUE(dynamic_cast<GX_BASIC_LABEL_DELEGATE*>(label->delegate().get()));
    EXPECT_NE(label->delegate(), old_label->delegate());
}

TEST_F(ThemeTest, BasePrepareGivesTheThemeFontTextColourAndWindowBackground) {
    // A bare test widget given a basic panel delegate, so only the delegate's base preparation
    // fills in font, colour and background.
    auto panel = std::make_shared<gx_widget_test::test_widget>("panel", std::make_shared<GX_BASIC_PANEL_DELEGATE>());
    // make_with_size is where the delegate prepares the widget; the checks that follow read what
    // it set.
    panel->make_with_size(6, 6);
    EXPECT_EQ(panel->font(), theme_fonts().default_text_font());
    // Pointer equality: the widget shares the theme's text colour object rather than holding a
    // copy.
    EXPECT_EQ(panel->foreground_color(), theme_colors().standard_text());
    panel->redraw();
    // 0xEFEFEF is the default window_background from the colour table test, seen at the last pixel
    // of the 6x6 surface.
    EXPECT_EQ(rgb_at(*panel->surface(), 5, 5), 0xEFEFEFu);
}

TEST_F(ThemeTest, WindowDelegateFramesInWindowBorderColour) {
    auto window =
        std::make_shared<gx_widget_test::test_widget>("window", std::make_shared<GX_BASIC_WINDOW_DELEGATE>());
    window->make_with_size(8, 6);
    // Edited after make_with_size and before redraw; the frame still comes out 0xFF0000 (default
    // black with red set to 255), so the change to the theme's object reaches the drawing.
    theme_colors().window_border()->set_red(255);
    window->redraw();
    // A one-pixel frame: the corners (0,0) and (7,5) are frame, while (1,1), the first inner
    // pixel, shows the window background.
    EXPECT_EQ(window->border()->left(), 1);
    EXPECT_EQ(rgb_at(*window->surface(), 0, 0), 0xFF0000u);
    EXPECT_EQ(rgb_at(*window->surface(), 7, 5), 0xFF0000u);
    EXPECT_EQ(rgb_at(*window->surface(), 1, 1), 0xEFEFEFu);
    // A window delegate gives no optimal size of its own, so both are 0.
    EXPECT_EQ(window->optimal_width(), 0);
    EXPECT_EQ(window->optimal_height(), 0);
}

TEST_F(ThemeTest, PanelIsSizedToHoldItsChildren) {
    auto panel = std::make_shared<gx_widget_test::test_widget>("panel", std::make_shared<GX_BASIC_PANEL_DELEGATE>());
    panel->make_with_size(1, 1);
    // A 3-pixel border, to show that it does not widen the optimal size.
    panel->set_border(std::make_shared<GX_LINE_BORDER>(gx_new_black_color(), 3));
    // With no children the panel's optimal size is 0 x 0.
    EXPECT_EQ(panel->optimal_width(), 0);
    EXPECT_EQ(panel->optimal_height(), 0);
    auto a = gx_widget_test::make_widget(10, 4);
    auto b = gx_widget_test::make_widget(3, 20);
    a->set_position(5, 2);
    b->set_position(1, 7);
    panel->add_widget(a);
    panel->add_widget(b);
    // Width is the furthest right edge: a ends at 5 + 10 = 15, b at 1 + 3 = 4, so 15.
    EXPECT_EQ(panel->optimal_width(), 15);  // the border is not counted
    // Height is the furthest bottom edge: a ends at 2 + 4 = 6, b at 7 + 20 = 27, so 27.
    EXPECT_EQ(panel->optimal_height(), 27);
}

}  // namespace
