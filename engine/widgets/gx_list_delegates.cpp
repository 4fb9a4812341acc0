/*
 * Draws text lists and combo boxes and maps the pointer to their rows. Any GX_LIST is read through
 * GX_LIST_BASE for the count, the empty entry and the selection, and through GX_TEXT_ELEMENTS for
 * each element's text. Each prepare sets colours and borders from the theme. The optimal sizes
 * sum, or take the largest of, text widths and heights in 64 bits before
 * gx_delegate::clamped_size, and each draw_body paints onto the widget's surface. Text-list rows
 * are as high as their own text, while element_index_at divides by the height of the measuring
 * text. The bevelled delegates change only the border and, for the text list, the padding and
 * inset.
 */
#include "engine/widgets/gx_list_delegates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_list.h"
#include "engine/widgets/gx_text_list.h"
#include "engine/widgets/gx_theme.h"

using gx_delegate::draw_text;
using gx_delegate::text_height;
using gx_delegate::text_width;
using gx_delegate::widget_as;

namespace {
constexpr const char* textlist_name = "GX_BASIC_TEXTLIST_DELEGATE";
constexpr const char* combobox_name = "GX_BASIC_COMBOBOX_DELEGATE";

// The text that gives the height of a row.
const std::string& measuring_text() {
    // One shared string, made on the first call; both the empty entry's row height and the
    // pointer-to-row mapping use its height.
    static const std::string* text = new std::string("ATpq");
    return *text;
}

// A new one-pixel line border in the theme's list_border colour for each widget prepared.
std::shared_ptr<GX_BORDER> list_line_border() {
    return std::make_shared<GX_LINE_BORDER>(theme_colors().list_border(), 1);
}

GX_TEXT_ELEMENTS& texts_of(GX_WIDGET& widget, const char* name) { return widget_as<GX_TEXT_ELEMENTS>(widget, name); }

// Width in pixels of the widest text at positions 1..count, or 0 for an empty list; the empty
// entry has no text and is not measured.
int32_t widest_text(GX_WIDGET& widget, const char* name) {
    GX_LIST_BASE& list = widget_as<GX_LIST_BASE>(widget, name);
    GX_TEXT_ELEMENTS& texts = texts_of(widget, name);
    int32_t widest = 0;
    for (int32_t i = 1; i <= list.count(); ++i) widest = std::max(widest, text_width(widget, texts.element_text(i)));
    return widest;
}
}  // namespace

// --- basic text list ---------------------------------------------------------------

void GX_BASIC_TEXTLIST_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_background_color(theme_colors().standard_background());
    widget.set_border(list_line_border());
    GX_TEXTLIST_COLORS& colors = widget_as<GX_TEXTLIST_COLORS>(widget, textlist_name);
    colors.set_selection_background_color(theme_colors().selected_background());
    colors.set_selection_foreground_color(theme_colors().selected_text());
}

int32_t GX_BASIC_TEXTLIST_DELEGATE::optimal_width(GX_WIDGET& widget) {
    const GX_BORDER& border = *widget.border();
    // Summed in 64 bits before clamping. For example, a widest text of 40, a line border of 1 on
    // each side and padding 2 give 44.
    return gx_delegate::clamped_size(int64_t{widest_text(widget, textlist_name)} + border.left() + border.right() +
                                     padding_);
}

int32_t GX_BASIC_TEXTLIST_DELEGATE::optimal_height(GX_WIDGET& widget) {
    GX_LIST_BASE& list = widget_as<GX_LIST_BASE>(widget, textlist_name);
    GX_TEXT_ELEMENTS& texts = texts_of(widget, textlist_name);
    const GX_BORDER& border = *widget.border();
    // The empty entry takes one row of measuring-text height at the top, and each element then
    // adds the height of its own text.
    int64_t sum = list.has_void_element() ? text_height(widget, measuring_text()) : 0;
    for (int32_t i = 1; i <= list.count(); ++i) sum += text_height(widget, texts.element_text(i));
    return gx_delegate::clamped_size(sum + border.top() + border.bottom());
}

void GX_BASIC_TEXTLIST_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_LIST_BASE& list = widget_as<GX_LIST_BASE>(widget, textlist_name);
    GX_TEXT_ELEMENTS& texts = texts_of(widget, textlist_name);
    GX_TEXTLIST_COLORS& colors = widget_as<GX_TEXTLIST_COLORS>(widget, textlist_name);
    const auto& surface = widget.surface();
    if (!surface) return;
    const GX_BORDER& border = *widget.border();
    // Rows start inset_ past the left border (1 for basic, 4 for bevelled) and below the empty
    // entry's row, which is left blank.
    const int32_t x = border.left() + inset_;
    int32_t y = border.top() + (list.has_void_element() ? text_height(widget, measuring_text()) : 0);
    for (int32_t i = 1; i <= list.count(); ++i) {
        // Rows below the list would show nothing (and their places, summed
        // on, would wrap back over it).
        if (y >= widget.height()) return;
        const std::string s = texts.element_text(i);
        const int32_t h = text_height(widget, s);
        // The selected row gets a box across the inner width, but only when a selection background
        // is set, and its text in the selection foreground; the empty entry (index 0) is never
        // highlighted here.
        if (list.selected_index() == i) {
            if (colors.selection_background_color()) {
                surface->draw_box(border.left(), y, widget.width() - border.right(), y + h,
                                  *colors.selection_background_color());
            }
            draw_text(widget, colors.selection_foreground_color(), s, x, y);
        } else {
            draw_text(widget, widget.foreground_color(), s, x, y);
        }
        y += h;
    }
}

// x is ignored because every row spans the full width.
int32_t GX_BASIC_TEXTLIST_DELEGATE::element_index_at(GX_WIDGET& widget, int32_t, int32_t y) {
    GX_LIST_BASE& list = widget_as<GX_LIST_BASE>(widget, textlist_name);
    const int32_t r = text_height(widget, measuring_text());
    // A font that cannot measure leaves no rows to point at.
    if (r <= 0) return -1;
    // Every row is taken as r high. With r 12 and y 30, i is 2; without an empty entry the first
    // row is element 1, so i becomes 3, and a list of two answers -1. With an empty entry, any y
    // below 12 answers 0.
    int32_t i = y / r;
    if (!list.has_void_element()) ++i;
    return i > list.count() ? -1 : i;
}

// --- basic combo box -------------------------------------------------------------------

void GX_BASIC_COMBOBOX_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_background_color(theme_colors().standard_background());
    widget.set_border(list_line_border());
}

int32_t GX_BASIC_COMBOBOX_DELEGATE::optimal_width(GX_WIDGET& widget) {
    const GX_BORDER& border = *widget.border();
    // The 16 leaves room for the arrow, which draw_body puts on the pixels from right-13 to
    // right-2.
    return gx_delegate::clamped_size(int64_t{widest_text(widget, combobox_name)} + border.left() + border.right() +
                                     16);
}

int32_t GX_BASIC_COMBOBOX_DELEGATE::optimal_height(GX_WIDGET& widget) {
    GX_LIST_BASE& list = widget_as<GX_LIST_BASE>(widget, combobox_name);
    GX_TEXT_ELEMENTS& texts = texts_of(widget, combobox_name);
    const GX_BORDER& border = *widget.border();
    // A combo box shows one row, so its height is the tallest text (the measuring text included
    // when there is an empty entry) plus the border.
    int32_t tallest = list.has_void_element() ? text_height(widget, measuring_text()) : 0;
    for (int32_t i = 1; i <= list.count(); ++i) tallest = std::max(tallest, text_height(widget, texts.element_text(i)));
    return gx_delegate::clamped_size(int64_t{tallest} + border.top() + border.bottom());
}

void GX_BASIC_COMBOBOX_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_LIST_BASE& list = widget_as<GX_LIST_BASE>(widget, combobox_name);
    GX_TEXT_ELEMENTS& texts = texts_of(widget, combobox_name);
    const auto& surface = widget.surface();
    if (!surface) return;
    const GX_BORDER& border = *widget.border();
    const auto& color = widget.foreground_color();
    // Only the selected element's text is drawn, 1 pixel past the left border. With no selection,
    // or the empty entry selected, the field stays blank but the arrow is still drawn.
    if (list.has_selected_element()) {
        draw_text(widget, color, texts.element_text(list.selected_index()), border.left() + 1, border.top());
    }
    // The arrow needs an actual colour to put pixels with; without a foreground colour it is
    // skipped.
    if (!color) return;
    // The arrow: rows of 12, 10, 8, 6, 4 and 2 pixels, narrowing downward.
    const int32_t right = widget.width() - border.right();
    for (int32_t r = 0; r <= 5; ++r) {
        // Row r lies r + 2 pixels below the border top. Row 0 runs from right-13 to right-2, 12
        // pixels, and each later row loses one pixel at each end.
        const int32_t y = border.top() + r + 2;
        surface->put_pixel(right - 2 - r, y, *color);
        for (int32_t x = right - 3 - r; x >= right - 13 + r; --x) surface->put_pixel(x, y, *color);
    }
}

// --- bevelled text list and combo box -------------------------------------------------

void GX_ECLIPSE_TEXTLIST_DELEGATE::prepare(GX_WIDGET& widget) {
    // These are the basic prepare's steps with a sunken bevel border instead; the basic prepare is
    // not called, so any change there must be repeated here.
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_background_color(theme_colors().standard_background());
    widget.set_border(GX_BEVEL_BORDER::make_down());
    GX_TEXTLIST_COLORS& colors = widget_as<GX_TEXTLIST_COLORS>(widget, "GX_ECLIPSE_TEXTLIST_DELEGATE");
    colors.set_selection_background_color(theme_colors().selected_background());
    colors.set_selection_foreground_color(theme_colors().selected_text());
}

void GX_ECLIPSE_COMBOBOX_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_background_color(theme_colors().standard_background());
    widget.set_border(GX_BEVEL_BORDER::make_down());
}
