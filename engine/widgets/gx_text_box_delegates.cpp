/*
 * Gives the text box and text area their basic and bevelled looks. Each prepare puts the theme's
 * standard background and a border on the widget. The optimal sizes measure the text in the
 * widget's font and add the border plus 2. draw_body paints from the border inward. The text box
 * clips to the inside of its border while it draws its one line, shifted left by text_offset, and
 * its cursor line, then puts the surface's old clip back. The text area splits its lines and wraps
 * them by words to the inner width minus 2, and stops once a row would start below the widget. The
 * bevelled delegates differ from the basic ones only in the border they set.
 */
#include "engine/widgets/gx_text_box_delegates.h"

#include <algorithm>
#include <cstdint>

#include "engine/graphics/gx_blitting_rectangle.h"
#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_text_box.h"
#include "engine/widgets/gx_theme.h"

using gx_delegate::draw_text;
using gx_delegate::half;
using gx_delegate::text_height;
using gx_delegate::text_width;
using gx_delegate::widget_as;

namespace {
constexpr const char* textbox_name = "GX_BASIC_TEXTBOX_DELEGATE";
constexpr const char* textarea_name = "GX_BASIC_TEXTAREA_DELEGATE";

// Each call makes a new one-pixel black line border, so no two widgets hold the same border
// object.
std::shared_ptr<GX_BORDER> black_line_border() {
    return std::make_shared<GX_LINE_BORDER>(std::make_shared<GX_COLOR>(0, 0, 0), 1);
}

// The inside of the widget's border, in surface pixels (empty when the
// border leaves nothing).
GX_BLITTING_RECTANGLE inner_rectangle(GX_WIDGET& widget) {
    const GX_BORDER& border = *widget.border();
    // Left and top are kept within 0 to INT16_MAX, and each span within 0 to UINT16_MAX, so a
    // border as large as the widget gives an empty rectangle, not a negative one. Example: width
    // 100 with left and right borders of 1 gives span(1, 99) = 98.
    auto span = [](int64_t from, int64_t to) { return std::clamp<int64_t>(to - from, 0, UINT16_MAX); };
    const int64_t left = std::clamp<int64_t>(border.left(), 0, INT16_MAX);
    const int64_t top = std::clamp<int64_t>(border.top(), 0, INT16_MAX);
    return GX_BLITTING_RECTANGLE(static_cast<int32_t>(left), static_cast<int32_t>(top),
                                 static_cast<int32_t>(span(left, int64_t{widget.width()} - border.right())),
                                 static_cast<int32_t>(span(top, int64_t{widget.height()} - border.bottom())));
}
}  // namespace

// --- basic text box ----------------------------------------------------------------

void GX_BASIC_TEXTBOX_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_background_color(theme_colors().standard_background());
    widget.set_border(black_line_border());
}

int32_t GX_BASIC_TEXTBOX_DELEGATE::optimal_width(GX_WIDGET& widget) {
    GX_TEXTBOX& box = widget_as<GX_TEXTBOX>(widget, textbox_name);
    const GX_BORDER& border = *box.border();
    // Text 50 pixels wide inside a 1-pixel line border gives 50 + 1 + 1 + 2 = 54, summed in 64
    // bits before clamped_size.
    return gx_delegate::clamped_size(int64_t{text_width(box, box.text())} + border.left() + border.right() + 2);
}

int32_t GX_BASIC_TEXTBOX_DELEGATE::optimal_height(GX_WIDGET& widget) {
    GX_TEXTBOX& box = widget_as<GX_TEXTBOX>(widget, textbox_name);
    const GX_BORDER& border = *box.border();
    return gx_delegate::clamped_size(int64_t{text_height(box, box.text())} + border.top() + border.bottom() + 2);
}

void GX_BASIC_TEXTBOX_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_TEXTBOX& box = widget_as<GX_TEXTBOX>(widget, textbox_name);
    const auto& surface = box.surface();
    if (!surface) return;
    const GX_BORDER& border = *box.border();
    // Restored at the end, so drawing after this body is not cut to the box's inside.
    const GX_BLITTING_RECTANGLE saved = surface->clipping();
    surface->set_clip_rectangle(inner_rectangle(box));
    // x is border.left + 1 - text_offset, computed in 64 bits and clamped into int32, so a large
    // offset cannot overflow. y is half the height beyond the preferred height, plus 1.
    draw_text(box, box.foreground_color(), box.text(),
              static_cast<int32_t>(std::clamp<int64_t>(int64_t{border.left()} + 1 - box.text_offset(), INT32_MIN,
                                                       INT32_MAX)),
              half(box.height() - box.optimal_height()) + 1);
    // The cursor is drawn only with a foreground colour, because draw_line needs one to
    // dereference. Its x is cursor_x measured from the inner left edge, and it runs from just
    // inside the top border to just inside the bottom one.
    if (box.is_cursor_visible() && box.foreground_color()) {
        const auto x = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{border.left()} + box.cursor_x(), INT32_MIN, INT32_MAX));
        surface->draw_line(x, border.top() + 1, x, box.height() - border.bottom() - 1, *box.foreground_color());
    }
    surface->set_clip_rectangle(saved);
}

// --- basic text area ---------------------------------------------------------------

void GX_BASIC_TEXTAREA_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_background_color(theme_colors().standard_background());
    widget.set_border(black_line_border());
}

int32_t GX_BASIC_TEXTAREA_DELEGATE::optimal_width(GX_WIDGET& widget) {
    GX_TEXTBOX& area = widget_as<GX_TEXTBOX>(widget, textarea_name);
    const GX_BORDER& border = *area.border();
    int32_t widest = 0;
    // widest starts at 0, so an empty text gives just the border plus 2.
    for (const auto& line : gx_delegate::split_lines(area.text())) widest = std::max(widest, text_width(area, line));
    return gx_delegate::clamped_size(int64_t{widest} + border.left() + border.right() + 2);
}

int32_t GX_BASIC_TEXTAREA_DELEGATE::optimal_height(GX_WIDGET& widget) {
    GX_TEXTBOX& area = widget_as<GX_TEXTBOX>(widget, textarea_name);
    const GX_BORDER& border = *area.border();
    int64_t sum = 0;
    for (const auto& line : gx_delegate::split_lines(area.text())) sum += text_height(area, line);
    return gx_delegate::clamped_size(sum + border.top() + border.bottom() + 2);
}

void GX_BASIC_TEXTAREA_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_TEXTBOX& area = widget_as<GX_TEXTBOX>(widget, textarea_name);
    if (area.text().empty() || !area.surface()) return;
    const GX_BORDER& border = *area.border();
    const auto& color = area.foreground_color();
    // m is the inner width minus 2. Example: width 100 with a border of 1 on each side gives m =
    // 96.
    const int32_t x = border.left() + 1;
    const int32_t m = area.width() - border.left() - border.right() - 2;
    int32_t y = border.top() + 1;
    auto draw_row = [&](const std::string& row) {
        draw_text(area, color, row, x, y);
        y += text_height(area, row);
    };
    for (const auto& line : gx_delegate::split_lines(area.text())) {
        // Rows below the area would show nothing: a long text is neither
        // wrapped nor drawn further.
        if (y >= area.height()) return;
        if (text_width(area, line) <= m) {
            draw_row(line);
            continue;
        }
        const auto words = gx_delegate::split_words(line);
        // A line made only of blanks has no words and takes no row.
        if (words.empty()) continue;
        // Greedy wrap: a word joins the current row while the joined row, measured as a whole,
        // still fits in m. Example: with m = 96, if "alpha beta" fits but "alpha beta gamma"
        // measures 100, "alpha beta" is drawn and "gamma" starts the next row. A single word wider
        // than m gets a row of its own and is not broken.
        std::string current = words.front();
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string joined = current + " " + words[i];
            if (text_width(area, joined) > m) {
                draw_row(current);
                if (y >= area.height()) return;
                current = words[i];
            } else {
                current = std::move(joined);
            }
        }
        // The last row of a line is drawn without checking y; the check at the top of the next
        // line ends drawing.
        draw_row(current);
    }
}

// --- bevelled text box and text area -----------------------------------------------

void GX_ECLIPSE_TEXTBOX_DELEGATE::prepare(GX_WIDGET& widget) {
    // This calls the widget base's prepare directly, not the basic text box's, and then sets the
    // same background with a sunken bevel border instead.
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_background_color(theme_colors().standard_background());
    widget.set_border(GX_BEVEL_BORDER::make_down());
}

// The basic prepare runs first, then its line border is replaced by a sunken bevel.
void GX_ECLIPSE_TEXTAREA_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_BASIC_TEXTAREA_DELEGATE::prepare(widget);
    widget.set_background_color(theme_colors().standard_background());
    widget.set_border(GX_BEVEL_BORDER::make_down());
}
