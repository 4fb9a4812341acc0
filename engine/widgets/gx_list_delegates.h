// gx_list_delegates.h: the drawing delegates of lists: GX_LIST_DELEGATE (their
// abstract base, which also answers which element lies under the pointer),
// the basic and bevelled text-list and combo-box delegates.
//
// Delegates are stateless and shared by every widget of their kind; the theme
// owns them. They read the list through GX_LIST_BASE and GX_TEXT_ELEMENTS, so
// one delegate serves lists of every element type. Rows are as high as their
// text; the pointer is mapped to rows by the height of "ATpq".
//
// Index: base, basic text list, basic combo box, bevelled text list,
// bevelled combo box.
#pragma once

#include <cstdint>

#include "engine/widgets/gx_widget_delegate.h"

class GX_LIST_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    // The index of the element under (x, y), relative to the list's top-left
    // corner: -1 for none, 0 for the empty entry.
    virtual int32_t element_index_at(GX_WIDGET& list, int32_t x, int32_t y) = 0;
};

// White rows in a line border (list_border), the selected row on a box of
// the list's selection colours.
class GX_BASIC_TEXTLIST_DELEGATE : public GX_LIST_DELEGATE {
public:
    GX_BASIC_TEXTLIST_DELEGATE() = default;
    void prepare(GX_WIDGET& widget) override;
    // The widest element text plus the border plus 2.
    int32_t optimal_width(GX_WIDGET& widget) override;
    // The rows (the empty entry as high as "ATpq") plus the border.
    int32_t optimal_height(GX_WIDGET& widget) override;
    // The rows from the top down to the list's bottom edge; those below it
    // are not drawn.
    void draw_body(GX_WIDGET& widget) override;
    int32_t element_index_at(GX_WIDGET& list, int32_t x, int32_t y) override;

protected:
    // Padding added to the width, and the rows' left inset inside the border.
    GX_BASIC_TEXTLIST_DELEGATE(int32_t padding, int32_t inset) : padding_(padding), inset_(inset) {}

private:
    int32_t padding_ = 2;
    int32_t inset_ = 1;
};

// The selected element's text and a down arrow at the right end, in a line
// border (list_border); every position answers 0 (one row).
class GX_BASIC_COMBOBOX_DELEGATE : public GX_LIST_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
    int32_t element_index_at(GX_WIDGET&, int32_t, int32_t) override { return 0; }
};

// The basic text list in a sunken bevel border, 6 wider, rows 4 in.
class GX_ECLIPSE_TEXTLIST_DELEGATE : public GX_BASIC_TEXTLIST_DELEGATE {
public:
    GX_ECLIPSE_TEXTLIST_DELEGATE() : GX_BASIC_TEXTLIST_DELEGATE(6, 4) {}
    void prepare(GX_WIDGET& widget) override;
};

// The basic combo box in a sunken bevel border.
class GX_ECLIPSE_COMBOBOX_DELEGATE : public GX_BASIC_COMBOBOX_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
};
