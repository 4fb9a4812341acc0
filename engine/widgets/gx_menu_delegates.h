// gx_menu_delegates.h: GX_BASIC_CONTEXT_MENU_DELEGATE, the look of context
// menus (both delegate sets use it): sized to its items, border not counted,
// and the selected item's background in selected_background, the others in
// standard_background, set on every drawing.
//
// Stateless and shared by every menu; the theme owns it.
#pragma once

#include <cstdint>

#include "engine/widgets/gx_list_delegates.h"

class GX_BASIC_CONTEXT_MENU_DELEGATE : public GX_LIST_DELEGATE {
public:
    // standard_background, line border (list_border), the selection colours.
    void prepare(GX_WIDGET& widget) override;
    // The largest x + width of the items.
    int32_t optimal_width(GX_WIDGET& widget) override;
    // The largest y + height of the items (plus a row for the empty entry).
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
    // The inner height divided evenly among the child widgets.
    int32_t element_index_at(GX_WIDGET& widget, int32_t x, int32_t y) override;
};
