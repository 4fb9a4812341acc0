// gx_basic_delegates.h: the basic drawing delegates of the window, the panel
// (and widget scene), the label, the button and the checkbox, and the helpers
// that every delegate shares (text measuring and drawing, the halving rule).
//
// Delegates are stateless and shared by every widget of their kind; the theme
// owns them (gx_theme.h). They read the widget's font, colours, border sides
// and size, and draw into its surface.
//
// Layout arithmetic is integer arithmetic: "half" is the signed division by 2
// rounded toward zero (never a shift), other divisions are plain C++ integer
// divisions. Optimal sizes are summed in 64 bits and held within the int
// range (clamped_size): a content larger than any surface measures as
// INT32_MAX, never as the small or negative size a wrapped sum would give.
//
// Index: helpers, window, panel, label, button, checkbox.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/gx_color.h"
#include "engine/widgets/gx_widget.h"
#include "engine/widgets/gx_widget_delegate.h"

class GX_BUTTON;
class GX_LABEL;

// --- helpers --------------------------------------------------------------------

namespace gx_delegate {

inline int32_t half(int32_t n) { return n / 2; }

// A size summed in 64 bits, held within the int range.
inline int32_t clamped_size(int64_t sum) {
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The widget as the class a delegate draws; any other widget is an internal
// error naming the delegate.
template <class T>
T& widget_as(GX_WIDGET& widget, const char* delegate_name) {
    T* result = dynamic_cast<T*>(&widget);
    if (result == nullptr) {
        throw std::logic_error(std::string(delegate_name) + " cannot draw a widget of this class");
    }
    return *result;
}

// W and H of the widget's font (0 without a font).
int32_t text_width(GX_WIDGET& widget, const std::string& text);
int32_t text_height(GX_WIDGET& widget, const std::string& text);
// Draws a non-empty text at (x, y) in the colour with the widget's font.
void draw_text(GX_WIDGET& widget, const std::shared_ptr<GX_COLOR>& color, const std::string& text, int32_t x,
               int32_t y);
// The non-empty pieces between line feeds and carriage returns.
std::vector<std::string> split_lines(const std::string& text);
// The non-empty pieces between blanks.
std::vector<std::string> split_words(const std::string& line);

// The numbers of a button look, for the size and content routines that both
// button looks share.
struct button_look {
    const char* delegate_name;
    int32_t padding;            // around the text and between text and picture: 4 or 6
    int32_t image_only_offset;  // a picture alone at (ox + this, oy + this): 2 or 3
};
int32_t button_width(GX_WIDGET& widget, const button_look& look);
int32_t button_height(GX_WIDGET& widget, const button_look& look);
void draw_button_content(GX_BUTTON& button, const button_look& look);

// The numbers of a checkbox look, for the one size and drawing routine of
// both checkbox looks. Drawing offsets count from (L + 1, T + 1).
struct checkbox_look {
    struct line {
        int32_t x1, y1, x2, y2;
    };
    const char* delegate_name;
    int32_t box_size;         // added to the text's width; the least height
    int32_t text_offset;      // the text at (text_offset, 1)
    int32_t box_end;          // the box (3, 3)-(box_end, box_end) in standard_background
    int32_t frame_end;        // the frame (2, 2)-(frame_end, frame_end)
    bool is_frame_sunken;     // a sunken bevel, else an outline in the foreground colour
    line mark[2];             // wide lines of width 2 in the foreground colour while checked
};
int32_t checkbox_width(GX_WIDGET& widget, const checkbox_look& look);
int32_t checkbox_height(GX_WIDGET& widget, const checkbox_look& look);
void draw_checkbox(GX_WIDGET& widget, const checkbox_look& look);

}  // namespace gx_delegate

// --- the basic set ------------------------------------------------------------------

// Line border (window_border), window background; sizes 0; no body.
class GX_BASIC_WINDOW_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
};

// The base look; sized to hold its children (border not counted); no body.
class GX_BASIC_PANEL_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
};

// Serves GX_LABEL and every widget derived from it. Transparent background;
// text plus border plus 2 each way; aligned, wrapped and shadowed text.
class GX_BASIC_LABEL_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;

private:
    void draw_line(GX_LABEL& label, const std::string& line, int32_t y);
};

// Button text colour and background; fills the whole surface in the button
// background (darker pressed, lighter hovered), the content, then a one-pixel
// frame in button_border.
class GX_BASIC_BUTTON_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
};

// Transparent background; a 9 x 9 box in standard_background inside an
// outline, crossed while checked, the text right of it.
class GX_BASIC_CHECKBOX_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
};
