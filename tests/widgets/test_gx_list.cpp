// Lists, text lists and combo boxes: queued selection notices, preferred
// sizes and the element under the pointer for each look, the pixels of rows,
// selection and arrow, and picking and dropping down in a running scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_bitmap_font.h"
#include "engine/graphics/gx_standard_fonts.h"
#include "engine/widgets/gx_combo_box.h"
#include "engine/widgets/gx_list_delegates.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_text_list.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_look_test;
using gx_widget_test::button;
using gx_widget_test::motion;

using texts = std::vector<std::optional<std::string>>;

// Vera 12 measures every text 15 high.
constexpr int32_t row = 15;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;
// Background the tests expect behind a selected row, both on a list's own surface and on the
// screen under an open drop-down.
constexpr uint32_t selected_blue = 0x3232FF;

// Fixture that builds lists and combo boxes already at their optimal size and collects the
// selection notices they send.
class ListTest : public look_test {
protected:
    // An optional empty first entry counts as a row. The flush gives the list its surface and
    // delivers whatever the setup queued before a test subscribes.
    std::shared_ptr<GX_TEXTLIST<std::string>> text_list(std::vector<std::string> elements, bool with_void = false) {
        auto list = gx_make_text_list();
        list->set_has_void_element(with_void);
        for (auto& e : elements) list->add_element(e);
        list->resize_to_optimal_size();
        component_event_queue().flush();
        return list;
    }
    // Same as text_list for a combo box, which has no empty entry option.
    std::shared_ptr<GX_COMBOBOX<std::string>> combo_box(std::vector<std::string> elements) {
        auto box = gx_make_combo_box();
        for (auto& e : elements) box->add_element(e);
        box->resize_to_optimal_size();
        component_event_queue().flush();
        return box;
    }
    template <class G>
    void listen(GX_LIST<G>& list, std::vector<std::optional<G>>& into) {
        // Records every notice in order; an empty optional means the selection was cleared.
        list.selection_changed_event.subscribe([&into](const std::optional<G>& e) { into.push_back(e); });
    }
    // Measured with the theme's default text font, which the expected sizes assume the lists draw
    // with.
    int32_t width_of(const std::string& s) { return theme_fonts().default_text_font()->string_width(s); }
};

// --- selection --------------------------------------------------------------------------

TEST_F(ListTest, SelectionNoticesWaitForTheFlushAndCarryTheElementOfTheirMoment) {
    auto list = text_list({"a", "b", "c"});
    texts got;
    listen(*list, got);
    // Indices start at 1. Repeating the same index still queues a second notice, so the two calls
    // for index 2 give "b", "b".
    list->set_selected_index(2);
    list->set_selected_index(2);
    list->set_selected_index(3);
    list->clear_selection();
    // Notices wait in the component event queue, while the index itself changes at once, so after
    // clear_selection the list already answers 0 and no element.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(list->selected_index(), 0);
    EXPECT_FALSE(list->has_selected_element());
    component_event_queue().flush();
    EXPECT_EQ(got, texts({"b", "b", "c", std::nullopt}));
}

TEST_F(ListTest, ClearingAnEmptySelectionStillAnnouncesNone) {
    auto list = text_list({"a"});
    texts got;
    listen(*list, got);
    // Clearing when nothing is selected still queues a notice of no selection.
    list->clear_selection();
    component_event_queue().flush();
    EXPECT_EQ(got, texts({std::nullopt}));
}

TEST_F(ListTest, PositionsOutsideTheListChangeNothing) {
    auto list = text_list({"a", "b"});
    list->set_selected_index(1);
    component_event_queue().flush();
    texts got;
    listen(*list, got);
    // Index 0, negative indices and any index past the last element are ignored without a notice,
    // so the earlier selection of "a" at index 1 stays.
    for (int32_t i : {0, -1, 3, INT32_MAX}) list->set_selected_index(i);
    component_event_queue().flush();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(list->selected_index(), 1);
    EXPECT_EQ(list->selected_element(), std::optional<std::string>("a"));
}

TEST_F(ListTest, ElementsAreComparedByValue) {
    auto list = gx_make_text_list<int>([](const int& i) { return std::to_string(i); });
    list->add_element(7);
    list->add_element(9);
    // index_of compares by value and is 1-based; a value that is not there gives 0.
    EXPECT_EQ(list->index_of(9), 2);
    EXPECT_EQ(list->index_of(8), 0);
    // element_text applies the converter passed to gx_make_text_list.
    EXPECT_EQ(list->element_text(1), "7");
}

// --- sizes and picking ------------------------------------------------------------------

TEST_F(ListTest, TextListSizesFollowTheTextsBorderAndEmptyEntry) {
    // In the basic look the width is the widest text plus 4 and the height is the rows plus 2; in
    // the bevel look they are plus 10 and plus 4. With the empty entry, two elements give 3 * 15 +
    // 2 = 47 basic.
    const int32_t w = width_of("Hello world");
    struct {
        bool bevel;
        bool with_void;
        int32_t width, height;
    } cases[] = {
        {false, false, w + 2 + 2, 2 * row + 2},
        {false, true, w + 2 + 2, 3 * row + 2},
        {true, false, w + 4 + 6, 2 * row + 4},
        {true, true, w + 4 + 6, 3 * row + 4},
    };
    // The cases are ordered so both basic ones run before the theme is switched to the bevel
    // delegates.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bevel " << c.bevel << " void " << c.with_void);
        if (c.bevel) theme_delegates().set_bevel_delegates();
        auto list = text_list({"Hello world", "a"}, c.with_void);
        EXPECT_EQ(list->width(), c.width);
        EXPECT_EQ(list->height(), c.height);
    }
}

// Rows are counted in 15-pixel steps from y 0 of the list. With the empty entry y 0 to 14 is index
// 0 and 47 falls in index 3; without it the first row is index 1. A y past the last row gives -1.
TEST_F(ListTest, ElementUnderThePointerCountsRowsOfATpq) {
    struct {
        bool with_void;
        int32_t y;
        int32_t index;
    } cases[] = {
        {true, 0, 0}, {true, row - 1, 0}, {true, row, 1}, {true, 3 * row + 2, 3}, {true, 4 * row, -1},
        {false, 0, 1}, {false, 2 * row + 14, 3}, {false, 3 * row, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "void " << c.with_void << " y " << c.y);
        auto list = text_list({"a", "b", "c"}, c.with_void);
        auto& d = dynamic_cast<GX_LIST_DELEGATE&>(*list->delegate());
        EXPECT_EQ(d.element_index_at(*list, 3, c.y), c.index);
    }
}

TEST_F(ListTest, ComboBoxSizesAndAnswersTheOneRow) {
    for (bool bevel : {false, true}) {
        SCOPED_TRACE(bevel);
        if (bevel) theme_delegates().set_bevel_delegates();
        auto box = combo_box({"Hello world", "a"});
        // The border is 1 pixel per side in the basic look and 2 in the bevel look; the 16 on top
        // of it is width beside the text.
        const int32_t side = bevel ? 2 : 1;
        EXPECT_EQ(box->width(), width_of("Hello world") + 2 * side + 16);
        EXPECT_EQ(box->height(), row + 2 * side);
        auto& d = dynamic_cast<GX_LIST_DELEGATE&>(*box->delegate());
        // A combo box shows one row, so any point, even one far outside it, gives index 0.
        EXPECT_EQ(d.element_index_at(*box, 5, 5), 0);
        EXPECT_EQ(d.element_index_at(*box, 500, 500), 0);
    }
}

TEST_F(ListTest, ComboBoxFontIsItsListsFont) {
    auto box = combo_box({"a"});
    // The box and its drop-down list use one font; setting it on the box changes both.
    EXPECT_EQ(box->list()->font(), box->font());
    auto big = standard_ttf_fonts().vera_normal_font(20);
    box->set_font(big);
    EXPECT_EQ(box->font(), big);
    EXPECT_EQ(box->list()->font(), big);
}

TEST_F(ListTest, ComboBoxElementsGoIntoItsDropDownList) {
    auto box = combo_box({"a", "b"});
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->list()->count(), 2);
    EXPECT_EQ(box->list()->element(2), "b");
    // The drop-down list holds the elements but stays hidden until it is shown.
    EXPECT_FALSE(box->list()->is_visible());
    EXPECT_FALSE(box->is_list_visible());
}

// Each way of changing the elements of a combo box or of its drop-down list.
TEST_F(ListTest, ComboBoxAndItsDropDownListHoldTheSameElementsWhicheverInterfaceChangesThem) {
    using change = void (*)(GX_COMBOBOX<std::string>&);
    struct {
        const char* what;
        change act;
        std::vector<std::string> expected;
    } cases[] = {
        {"added through the list base",
         [](GX_COMBOBOX<std::string>& b) { static_cast<GX_LIST<std::string>&>(b).add_element("c"); },
         {"a", "b", "c"}},
        {"added through the box", [](GX_COMBOBOX<std::string>& b) { b.add_element("c"); }, {"a", "b", "c"}},
        {"added to the drop-down list", [](GX_COMBOBOX<std::string>& b) { b.list()->add_element("c"); },
         {"a", "b", "c"}},
        {"cleared through the list base, then added",
         [](GX_COMBOBOX<std::string>& b) {
             GX_LIST<std::string>& base = b;
             // make_list clears the elements, here through the base class interface of the box.
             base.make_list();
             base.add_element("x");
         },
         {"x"}},
        {"drop-down list cleared", [](GX_COMBOBOX<std::string>& b) { b.list()->make_list(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = combo_box({"a", "b"});
        c.act(*box);
        EXPECT_EQ(box->elements(), c.expected);
        EXPECT_EQ(box->list()->elements(), c.expected);
    }
}

TEST_F(ListTest, ClearingTheElementsDropsTheSelectionOfBoxAndDropDownList) {
    auto box = combo_box({"a", "b"});
    box->set_selected_index(2);
    // Clearing the drop-down list's elements drops the selection of the box as well as its own.
    box->list()->make_list();
    EXPECT_EQ(box->selected_index(), 0);
    EXPECT_FALSE(box->selected_element().has_value());
    EXPECT_EQ(box->list()->selected_index(), 0);
    box->set_selected_index(1);
    // Clearing through the box's base class drops the drop-down list's selection too.
    static_cast<GX_LIST<std::string>&>(*box).make_list();
    EXPECT_EQ(box->list()->selected_index(), 0);
}

// --- pixels ---------------------------------------------------------------------------------

TEST_F(ListTest, TextListPaintsTheSelectedRowAcrossItsWidthAndLeavesTheEmptyEntryBlank) {
    auto list = text_list({"a", "b"}, true);
    // The width is set to 60 so that the selected row has room to the right of its text.
    list->set_size(60, list->height());
    // With the empty entry, index 2 is "b", the third row on the surface.
    list->set_selected_index(2);
    component_event_queue().flush();
    list->refresh();
    GX_SURFACE& s = *list->surface();
    // Outside the text: the empty entry and row 1 are white, row 2 (y 31..46) blue up to the border.
    EXPECT_EQ(rgb_at(s, 30, 1 + row / 2), white);
    EXPECT_EQ(rgb_at(s, 30, 1 + row + row / 2), white);
    EXPECT_EQ(rgb_at(s, 30, 1 + 2 * row + row / 2), selected_blue);
    // The selection reaches from the first column inside the border, x 1, to the last one, x 58.
    EXPECT_EQ(rgb_at(s, 1, 1 + 2 * row), selected_blue);
    EXPECT_EQ(rgb_at(s, 58, 1 + 2 * row + 3), selected_blue);
    // The line border in list_border.
    EXPECT_EQ(rgb_at(s, 0, 10), black);
    EXPECT_EQ(rgb_at(s, 59, 10), black);
    // Some dark text in row 1, light text in row 2, nothing in the empty entry.
    EXPECT_GT(dark_pixels(s, 1, 1 + row, 20, 2 * row), 0);
    EXPECT_EQ(dark_pixels(s, 1, 1, 58, row), 0);
}

// Rows far below the list show nothing. Their places, summed in an int,
// wrapped: with rows 4095 high, row 1,048,833 came back over the top of the
// list and its selection covered it.
TEST_F(ListTest, RowsFarBelowATextListDrawNothingInIt) {
    bitmap_factory().create_empty_bitmap(16, 65520);
    // The bitmap font made from that bitmap must measure 4095 high, which the assertion checks
    // before the long list is built.
    const auto tall_font = std::make_shared<GX_BMP_FONT>(bitmap_factory().last_bitmap());
    ASSERT_EQ(tall_font->string_height("a"), 4095);
    constexpr int32_t rows = 1048833;  // 4095 * (rows - 1) is 256 short of 2^32
    auto list = gx_make_text_list();
    list->set_font(tall_font);
    for (int32_t i = 0; i < rows; ++i) list->add_element("a");
    list->set_size(60, 40);
    // The last row is selected; with a 40-pixel-high list it lies far below, so the visible pixels
    // must stay white and the border black.
    list->set_selected_index(rows);
    component_event_queue().flush();
    list->refresh();
    GX_SURFACE& s = *list->surface();
    EXPECT_EQ(rgb_at(s, 30, 1), white);
    EXPECT_EQ(rgb_at(s, 30, 20), white);
    EXPECT_EQ(rgb_at(s, 0, 20), black);
}

TEST_F(ListTest, BevelledTextListIndentsTheRowsButNotTheSelection) {
    // One list is built before and one after the theme switches to the bevel delegates; the switch
    // only affects lists made later.
    auto basic = text_list({"|"});
    theme_delegates().set_bevel_delegates();
    auto bevel = text_list({"|"});
    basic->set_selected_index(1);
    bevel->set_selected_index(1);
    component_event_queue().flush();
    basic->refresh();
    bevel->refresh();
    // The first column holding text, left of the border.
    auto first_text_column = [](GX_SURFACE& s, int32_t side, uint32_t background) {
        for (int32_t x = side; x < s.width() - side; ++x) {
            for (int32_t y = side; y < s.height() - side; ++y) {
                if (rgb_at(s, x, y) != background && rgb_at(s, x, y) != black) return x;
            }
        }
        return -1;
    };
    // Rearranged, the bevel text starts 4 pixels further right than the basic text: its 2-pixel
    // border plus 6 against 1 plus 1.
    EXPECT_EQ(first_text_column(*bevel->surface(), 2, selected_blue) - 4 - 2,
              first_text_column(*basic->surface(), 1, selected_blue) - 1 - 1);
    // The selection in the bevel look starts right at x 2, just inside the border, so only the
    // text is indented.
    EXPECT_EQ(rgb_at(*bevel->surface(), 2, 5), selected_blue);
    EXPECT_EQ(rgb_at(*bevel->surface(), 0, 0), 0xA7A7A7);  // sunken frame
}

TEST_F(ListTest, ComboBoxDrawsTheDownArrowRowByRow) {
    auto box = combo_box({"a"});
    box->set_size(60, 20);
    component_event_queue().flush();
    box->refresh();
    GX_SURFACE& s = *box->surface();
    // Rightmost column of a 60-wide box; the arrow is measured from there.
    const int32_t right = 60 - 1;
    for (int32_t r = 0; r <= 5; ++r) {
        SCOPED_TRACE(r);
        // Arrow row r is drawn at y 3 + r, black from right - 13 + r to right - 2 - r: 12 pixels
        // wide at r 0, down to 2 wide at r 5, with white just outside both ends.
        const int32_t y = 1 + r + 2;
        EXPECT_EQ(rgb_at(s, right - 2 - r + 1, y), white);
        for (int32_t x = right - 13 + r; x <= right - 2 - r; ++x) EXPECT_EQ(rgb_at(s, x, y), black) << x;
        EXPECT_EQ(rgb_at(s, right - 13 + r - 1, y), white);
    }
    // Below the six arrow rows, from y 9 down, the arrow area has no dark pixels.
    EXPECT_EQ(dark_pixels(s, right - 14, 1 + 8, right - 1, 18), 0);
}

TEST_F(ListTest, ComboBoxShowsTheSelectedTextOnly) {
    auto box = combo_box({"Hello", "world"});
    box->set_size(80, 17);
    component_event_queue().flush();
    box->refresh();
    // With no selection the box draws no text; after index 1 is selected, the text of "Hello"
    // gives more than 10 dark pixels.
    EXPECT_EQ(dark_pixels(*box->surface(), 1, 1, 60, 15), 0);
    box->set_selected_index(1);
    component_event_queue().flush();
    box->refresh();
    EXPECT_GT(dark_pixels(*box->surface(), 1, 1, 60, 15), 10);
}

// --- in a running scene ----------------------------------------------------------------------

TEST_F(ListTest, ClickOnARowSelectsItAndOnTheEmptyEntryClears) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto list = text_list({"a", "b", "c"}, true);
    list->set_position(10, 20);
    scene.add_component(list);
    texts got;
    listen(*list, got);
    // The list starts at y 20, so y 53 is 33 into it, row 2 of 15 pixels, which with the empty
    // entry is "b"; y 23 falls in the empty entry.
    const int row2 = 20 + 2 * row + 3;
    scene.run_stages({{motion(15, row2), button(true, 15, row2), button(false, 15, row2)},
                      {motion(15, 23), button(true, 15, 23), button(false, 15, 23)},
                      {button(true, 15, 23, SDL_BUTTON_RIGHT)}});
    EXPECT_EQ(got, texts({"b", std::nullopt}));
}

TEST_F(ListTest, ComboBoxDropsDownItsListAndTakesTheSelection) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto box = combo_box({"a", "b", "c"});
    box->set_position(10, 5);
    scene.add_component(box);
    texts got;
    listen(*box, got);
    bool shown_below = false;
    // Called with the stage number; after stage 1 the drop-down must be shown in the scene
    // directly below the box, as wide as it, and three rows plus 2 high.
    scene.on_update = [&](int n) {
        if (n == 1) {
            shown_below = box->is_list_visible() && box->list()->is_visible() && scene.has_component(*box->list()) &&
                          box->list()->x() == 10 && box->list()->y() == 5 + box->height() &&
                          box->list()->width() == box->width() && box->list()->height() == 3 * row + 2;
        }
    };
    // 34 pixels into the list, which is the third row, "c".
    const int list_row3 = 5 + box->height() + 2 * row + 4;
    scene.run_stages({{motion(15, 8), button(true, 15, 8), button(false, 15, 8)},
                      {motion(15, list_row3), button(true, 15, list_row3), button(false, 15, list_row3)},
                      {}});
    EXPECT_TRUE(shown_below);
    EXPECT_EQ(got, texts({"c"}));
    EXPECT_EQ(box->selected_index(), 3);
    EXPECT_FALSE(box->is_list_visible());
    EXPECT_FALSE(scene.has_component(*box->list()));
}

TEST_F(ListTest, RowPickedFromTheDropDownIsTheElementItShowsAfterAnAddThroughTheListBase) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto box = combo_box({"a"});
    static_cast<GX_LIST<std::string>&>(*box).add_element("b");
    box->add_element("x");
    box->set_position(10, 5);
    scene.add_component(box);
    texts got;
    listen(*box, got);
    // 19 pixels into the drop-down list, the second row, which must be "b", added through the base
    // class.
    const int list_row2 = 5 + box->height() + row + 4;
    scene.run_stages({{motion(15, 8), button(true, 15, 8), button(false, 15, 8)},
                      {motion(15, list_row2), button(true, 15, list_row2), button(false, 15, list_row2)},
                      {}});
    EXPECT_EQ(box->list()->element(2), "b");
    EXPECT_EQ(got, texts({"b"}));
}

TEST_F(ListTest, DropDownOpensShowingTheSelectionMadeByProgramCode) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto box = combo_box({"a", "b", "c"});
    box->set_size(60, box->height());
    box->set_position(10, 5);
    scene.add_component(box);
    // The selection is set by code before the list opens, so only the drop-down's own state can
    // show it.
    box->set_selected_index(2);
    scene.run_stages({{motion(15, 8), button(true, 15, 8), button(false, 15, 8)}, {}});
    ASSERT_TRUE(box->is_list_visible());
    EXPECT_EQ(box->list()->selected_index(), 2);
    // Right of the texts on the screen: row 2 in the selection colour, rows 1 and 3 not.
    const int32_t top = 5 + box->height() + 1;
    EXPECT_EQ(rgb_at(screen(), 60, top + row + row / 2), selected_blue);
    EXPECT_EQ(rgb_at(screen(), 60, top + row / 2), white);
    EXPECT_EQ(rgb_at(screen(), 60, top + 2 * row + row / 2), white);
}

TEST_F(ListTest, SecondClickOnTheBoxClosesTheListWithoutSelecting) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto box = combo_box({"a"});
    box->set_position(10, 5);
    scene.add_component(box);
    texts got;
    listen(*box, got);
    // Press and release twice on the box in one stage: the second click closes the list again
    // without selecting anything.
    scene.run_stages({{motion(15, 8), button(true, 15, 8), button(false, 15, 8), button(true, 15, 8),
                       button(false, 15, 8)}});
    EXPECT_FALSE(box->is_list_visible());
    EXPECT_FALSE(scene.has_component(*box->list()));
    EXPECT_TRUE(got.empty());
}

// The open drop-down follows its elements: a fifth row added while it is
// open can be picked; cleared, it shrinks to its empty size.
TEST_F(ListTest, OpenDropDownFollowsElementsAddedOrClearedWhileItIsOpen) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto box = combo_box({"a", "b", "c", "d"});
    box->set_position(10, 5);
    scene.add_component(box);
    texts got;
    listen(*box, got);
    int32_t height_with_five = -1;
    scene.on_update = [&](int n) {
        // The fifth element is added while the drop-down is open, and its height is read one stage
        // later, expected as 5 * 15 + 2 = 77.
        if (n == 1) box->add_element("e");
        if (n == 2) height_with_five = box->list()->height();
    };
    // 64 pixels into the list, the fifth row, which exists only because of the element added while
    // the list is open.
    const int list_row5 = 5 + box->height() + 4 * row + 4;
    scene.run_stages({{motion(15, 8), button(true, 15, 8), button(false, 15, 8)},
                      {},
                      {motion(15, list_row5), button(true, 15, list_row5), button(false, 15, list_row5)},
                      {}});
    EXPECT_EQ(height_with_five, 5 * row + 2);
    EXPECT_EQ(got, texts({"e"}));

    gx_widget_test::scripted_scene<gx_widget_test::component_scene> second;
    second.add_component(box);
    second.on_update = [&](int n) {
        // Clearing while open shrinks the list to its optimal height, which is less than one row.
        if (n == 1) box->make_list();
    };
    second.run_stages({{motion(15, 8), button(true, 15, 8), button(false, 15, 8)}, {}});
    ASSERT_TRUE(box->is_list_visible());
    EXPECT_EQ(box->list()->height(), box->list()->optimal_height());
    EXPECT_LT(box->list()->height(), row);
}

TEST_F(ListTest, PressOutsideTheOpenDropDownClosesItAndGoesNoFurther) {
    gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
    auto box = combo_box({"a", "b"});
    box->set_position(10, 5);
    scene.add_component(box);
    // A box at 100, 80, so the press at 110, 90 lands 10, 10 inside it.
    auto other = gx_widget_test::make_box(100, 80, 30, 30);
    scene.add_component(other);
    gx_widget_test::log_type log;
    gx_widget_test::record_input(*other, "other", log);
    texts got;
    listen(*box, got);
    scene.run_stages({{motion(15, 8), button(true, 15, 8), button(false, 15, 8)},
                      {motion(110, 90), button(true, 110, 90), button(false, 110, 90)},
                      {}});
    EXPECT_FALSE(box->is_list_visible());
    EXPECT_FALSE(scene.has_component(*box->list()));
    // Only the combo box and the other box remain; the closed drop-down has left the scene.
    EXPECT_EQ(scene.components().size(), 2u);
    EXPECT_TRUE(got.empty());
    // The press that closed the drop-down does not reach the widget under it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "other down 10,10"), 0);
}

// The drop-down closes with its box: destroyed, hidden, disabled, removed,
// or a parent hidden.
TEST_F(ListTest, DropDownClosesWhenItsBoxGoes) {
    struct going_case {
        const char* name;
        std::function<void(GX_COMPONENT_SCENE&, std::shared_ptr<GX_PANEL>&, std::shared_ptr<GX_COMBOBOX<std::string>>&)> act;
    };
    const going_case cases[] = {
        {"destroyed",
         [](GX_COMPONENT_SCENE&, std::shared_ptr<GX_PANEL>& p, std::shared_ptr<GX_COMBOBOX<std::string>>& b) {
             p->remove_widget(*b);
             b.reset();
         }},
        {"hidden", [](GX_COMPONENT_SCENE&, std::shared_ptr<GX_PANEL>&, std::shared_ptr<GX_COMBOBOX<std::string>>& b) { b->hide(); }},
        {"disabled", [](GX_COMPONENT_SCENE&, std::shared_ptr<GX_PANEL>&, std::shared_ptr<GX_COMBOBOX<std::string>>& b) { b->disable(); }},
        {"removed", [](GX_COMPONENT_SCENE&, std::shared_ptr<GX_PANEL>& p, std::shared_ptr<GX_COMBOBOX<std::string>>& b) { p->remove_widget(*b); }},
        {"parent hidden", [](GX_COMPONENT_SCENE&, std::shared_ptr<GX_PANEL>& p, std::shared_ptr<GX_COMBOBOX<std::string>>&) { p->hide(); }},
        {"parent out of the scene", [](GX_COMPONENT_SCENE& s, std::shared_ptr<GX_PANEL>& p, std::shared_ptr<GX_COMBOBOX<std::string>>&) { s.remove_component(*p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gx_widget_test::scripted_scene<gx_widget_test::component_scene> scene;
        auto panel = gx_make_with_size<GX_PANEL>(100, 60);
        scene.add_component(panel);
        auto box = combo_box({"a", "b"});
        box->set_position(10, 5);
        panel->add_widget(box);
        // The list is kept in its own pointer so it can be checked even after the box is
        // destroyed.
        std::shared_ptr<GX_TEXTLIST<std::string>> list = box->list();
        bool open = false;
        scene.on_update = [&](int n) {
            if (n == 1) {
                // Records whether the drop-down was open at the moment the case acts.
                open = scene.has_component(*list);
                c.act(scene, panel, box);
            }
        };
        scene.run_stages({{motion(15, 8), button(true, 15, 8), button(false, 15, 8)},
                          {motion(15, 5 + 20 + 4), button(true, 15, 5 + 20 + 4), button(false, 15, 5 + 20 + 4)},
                          {}});
        EXPECT_TRUE(open);
        EXPECT_FALSE(scene.has_component(*list));
        // Only the panel stays in the scene, except when the panel itself was removed.
        EXPECT_EQ(scene.components().size(), c.name == std::string("parent out of the scene") ? 0u : 1u);
        // The box pointer is empty in the "destroyed" case.
        if (box) {
            EXPECT_FALSE(box->is_list_visible());
        }
    }
}

// A subscriber must not go on believing in a selection that clearing the
// elements took away, whichever list was cleared.
TEST_F(ListTest, ClearingTheElementsAnnouncesTheDroppedSelection) {
    auto list = text_list({"a", "b"});
    texts got;
    listen(*list, got);
    // Unlike clear_selection, clearing the elements with nothing selected queues no notice.
    list->make_list();
    component_event_queue().flush();
    EXPECT_TRUE(got.empty()) << "nothing was selected";
    list->add_element("c");
    list->set_selected_index(1);
    list->make_list();
    component_event_queue().flush();
    // After "c" was selected, clearing the elements queues a notice of no selection.
    EXPECT_EQ(got, texts({"c", std::nullopt}));

    auto box = combo_box({"a", "b"});
    texts box_got;
    listen(*box, box_got);
    box->set_selected_index(2);
    box->list()->make_list();
    box->add_element("x");
    box->set_selected_index(1);
    box->make_list();
    component_event_queue().flush();
    // The box announces a dropped selection both when its drop-down list is cleared and when the
    // box itself is cleared.
    EXPECT_EQ(box_got, texts({"b", std::nullopt, "x", std::nullopt}));
}

// A scene that is not a component scene, used to check what a combo box does when such a scene is
// running.
class other_scene : public GX_SCENE {
public:
    void initialize_scene() override {}
    void redraw() override {}
};

TEST_F(ListTest, DropDownWithoutARunningComponentSceneWarnsAndChangesNothing) {
    auto box = combo_box({"a"});
    other_scene other;
    struct {
        GX_SCENE* scene;
        bool show;
        const char* warning;
    } cases[] = {
        {nullptr, true, "Warning 7001: Unable to show combobox list selection because running scene is void"},
        {&other, true,
         "Warning 7002: Unable to show combobox list selection because running scene is no GX_COMPONENT_SCENE"},
        {nullptr, false, "Warning 7003: Unable to hide combobox list selection because running scene is void"},
        {&other, false,
         "Warning 7004: Unable to hide combobox list selection because running scene is no GX_COMPONENT_SCENE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        // Each case runs with either no running scene or one that is not a component scene.
        set_running_scene(c.scene);
        testing::internal::CaptureStderr();
        if (c.show) {
            box->show_list();
        } else {
            box->hide_list();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // Reset so that the next case and later tests do not run with this scene.
        set_running_scene(nullptr);
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        // After the warning the drop-down stays hidden in both cases.
        EXPECT_FALSE(box->is_list_visible());
        EXPECT_FALSE(box->list()->is_visible());
    }
}

}  // namespace
