// gx_progress_bar_delegates.h: the drawing delegates of the progress bar: the
// basic one (black line border) and the bevelled one (sunken bevel border,
// ten pixels per step).
//
// Both are stateless and shared by every progress bar; the theme owns them.
// The bar is a box in the foreground colour from the inner left edge,
// floor(current_step / steps * inner width) pixels long, computed in doubles;
// a bar with no steps done, or without steps, shows none.
#pragma once

#include <cstdint>

#include "engine/widgets/gx_widget_delegate.h"
#include "engine/widgets/gx_widget_drawing.h"

class GX_BASIC_PROGRESS_BAR_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    // Black line border, foreground progress_bar_color.
    void prepare(GX_WIDGET& widget) override;
    // steps plus the border, by 10 plus the border.
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
    // The bar, shared with the bevelled look.
    static void draw_bar(GX_WIDGET& widget);
};

class GX_ECLIPSE_PROGRESS_BAR_DELEGATE : public GX_WIDGET_DELEGATE, public GX_WIDGET_DRAWING {
public:
    // Sunken bevel border, foreground progress_bar_color.
    void prepare(GX_WIDGET& widget) override;
    // 10 pixels per step plus the border, by 14 whatever the border.
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET&) override { return 14; }
    void draw_body(GX_WIDGET& widget) override { GX_BASIC_PROGRESS_BAR_DELEGATE::draw_bar(widget); }
};
