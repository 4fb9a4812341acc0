/*
 * Sizes, paints and hit-tests context menus whose elements are item widgets with their own
 * positions and sizes. The optimal size is the farthest item edge, plus one measuring-text row
 * when there is an empty entry, computed in 64 bits and then clamped. draw_body only recolours
 * each item's background for the current selection, so a selection change shows once the menu is
 * drawn again. element_index_at splits the inner height evenly among the menu's child widgets.
 */
#include "engine/widgets/gx_menu_delegates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_context_menu.h"
#include "engine/widgets/gx_theme.h"

using gx_delegate::text_height;
using gx_delegate::widget_as;

namespace {
constexpr const char* menu_name = "GX_BASIC_CONTEXT_MENU_DELEGATE";

const std::string& measuring_text() {
    static const std::string* text = new std::string("ATpq");
    return *text;
}
}  // namespace

void GX_BASIC_CONTEXT_MENU_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    GX_CONTEXT_MENU& menu = widget_as<GX_CONTEXT_MENU>(widget, menu_name);
    menu.set_background_color(theme_colors().standard_background());
    menu.set_border(std::make_shared<GX_LINE_BORDER>(theme_colors().list_border(), 1));
    menu.set_selection_background_color(theme_colors().selected_background());
    menu.set_selection_foreground_color(theme_colors().selected_text());
}

int32_t GX_BASIC_CONTEXT_MENU_DELEGATE::optimal_width(GX_WIDGET& widget) {
    GX_CONTEXT_MENU& menu = widget_as<GX_CONTEXT_MENU>(widget, menu_name);
    int64_t widest = 0;
    // A menu with no items gives 0, and the border is not added.
    for (const auto& item : menu.elements()) widest = std::max(widest, int64_t{item->x()} + item->width());
    return gx_delegate::clamped_size(widest);
}

int32_t GX_BASIC_CONTEXT_MENU_DELEGATE::optimal_height(GX_WIDGET& widget) {
    GX_CONTEXT_MENU& menu = widget_as<GX_CONTEXT_MENU>(widget, menu_name);
    // An empty menu has height 0, even when it has an empty entry.
    if (menu.count() == 0) return 0;
    int64_t lowest = 0;
    for (const auto& item : menu.elements()) lowest = std::max(lowest, int64_t{item->y()} + item->height());
    return gx_delegate::clamped_size(lowest + (menu.has_void_element() ? text_height(widget, measuring_text()) : 0));
}

void GX_BASIC_CONTEXT_MENU_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_CONTEXT_MENU& menu = widget_as<GX_CONTEXT_MENU>(widget, menu_name);
    for (int32_t i = 1; i <= menu.count(); ++i) {
        // Each draw sets every item's background: the selected position gets selected_background
        // and every other item standard_background.
        menu.element(i)->set_background_color(menu.selected_index() == i ? theme_colors().selected_background()
                                                                         : theme_colors().standard_background());
    }
}

int32_t GX_BASIC_CONTEXT_MENU_DELEGATE::element_index_at(GX_WIDGET& widget, int32_t, int32_t y) {
    GX_CONTEXT_MENU& menu = widget_as<GX_CONTEXT_MENU>(widget, menu_name);
    const auto n = static_cast<int32_t>(menu.widgets().size());
    if (n == 0) return -1;
    const GX_BORDER& border = *menu.border();
    // For example, a height of 62 with a 1-pixel border at top and bottom leaves 60, and three
    // children give rows of 20. A y of 45 then gives 2, which becomes 3 when there is no empty
    // entry.
    const int32_t r = (menu.height() - border.bottom() - border.top()) / n;
    // Rows of no height (items smaller than a pixel each) cannot be pointed at.
    if (r <= 0) return -1;
    int32_t i = y / r;
    if (!menu.has_void_element()) ++i;
    return i > menu.count() ? -1 : i;
}
