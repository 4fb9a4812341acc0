// gx_text_box_delegates.h: the drawing delegates of the text box and the text
// area: GX_TEXTBOX_DELEGATE (their abstract base), the basic ones (white, in a
// black line border) and the bevelled ones (white, in a sunken bevel border).
//
// Delegates are stateless and shared by every widget of their kind; the theme
// owns them. Text is measured and drawn with the widget's font. The text area
// breaks its text at line feeds and carriage returns (empty lines vanish) and
// wraps lines wider than its inner width minus 2 at blanks, measuring each
// joined row as a whole (widths do not add up).
//
// Index: base, basic text box, basic text area, bevelled text box, bevelled
// text area.
#pragma once

#include <cstdint>

#include "engine/widgets/gx_widget_delegate.h"

class GX_TEXTBOX_DELEGATE : public GX_WIDGET_DELEGATE {};

// The text at the inner left edge plus 1, vertically centred on the preferred
// height, and the cursor line at cursor_x while it is visible; both are cut
// at the inside of the border, so a text wider than the box (and a cursor
// past its end) never draws over the border or beyond.
class GX_BASIC_TEXTBOX_DELEGATE : public GX_TEXTBOX_DELEGATE {
public:
    // standard_background, black line border.
    void prepare(GX_WIDGET& widget) override;
    // The text plus the border plus 2 each way.
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
};

// The lines from the top, left-aligned, wrapped by words; no cursor.
class GX_BASIC_TEXTAREA_DELEGATE : public GX_TEXTBOX_DELEGATE {
public:
    // standard_background, black line border.
    void prepare(GX_WIDGET& widget) override;
    // The widest line and the sum of the line heights, plus the border plus 2.
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
};

// The basic text box in a sunken bevel border.
class GX_ECLIPSE_TEXTBOX_DELEGATE : public GX_TEXTBOX_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override { return basic_.optimal_width(widget); }
    int32_t optimal_height(GX_WIDGET& widget) override { return basic_.optimal_height(widget); }
    void draw_body(GX_WIDGET& widget) override { basic_.draw_body(widget); }

private:
    GX_BASIC_TEXTBOX_DELEGATE basic_;
};

// The basic text area in a sunken bevel border.
class GX_ECLIPSE_TEXTAREA_DELEGATE : public GX_BASIC_TEXTAREA_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
};
