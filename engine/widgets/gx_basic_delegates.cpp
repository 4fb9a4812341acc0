/*
 * Implements the helpers every delegate shares and the basic looks. Each look's prepare first runs
 * the base prepare (theme font, standard text colour, window background) and then sets what its
 * look changes. Its optimal_width and optimal_height measure from the widget's font, border sides,
 * text and picture, and its draw_body paints into the widget's surface. The button and checkbox
 * looks are tables of numbers handed to shared routines, which read every look-specific number
 * from the table. widget_as throws a logic_error naming the delegate when a widget of another
 * class reaches it.
 */
#include "engine/widgets/gx_basic_delegates.h"

#include <algorithm>

#include "engine/graphics/gx_font.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_label.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_drawing.h"

using gx_delegate::clamped_size;
using gx_delegate::draw_text;
using gx_delegate::half;
using gx_delegate::text_height;
using gx_delegate::text_width;
using gx_delegate::widget_as;

// --- helpers --------------------------------------------------------------------

int32_t gx_delegate::text_width(GX_WIDGET& widget, const std::string& text) {
    const auto& font = widget.font();
    // Without a font every text measures 0 wide and, below, 0 high, so sizes reduce to borders and
    // padding.
    return font ? font->string_width(text) : 0;
}

int32_t gx_delegate::text_height(GX_WIDGET& widget, const std::string& text) {
    const auto& font = widget.font();
    return font ? font->string_height(text) : 0;
}

void gx_delegate::draw_text(GX_WIDGET& widget, const std::shared_ptr<GX_COLOR>& color, const std::string& text,
                            int32_t x, int32_t y) {
    const auto& surface = widget.surface();
    const auto& font = widget.font();
    if (text.empty() || !surface || !font || !color) return;
    // The font is handed no colour of its own, so the surface's drawing colour must be set before
    // the string is drawn.
    surface->set_drawing_color(color);
    font->draw_string(text, *surface, x, y);
}

namespace {
std::vector<std::string> split_at(const std::string& text, const char* separators) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    // start may reach text.size() after a trailing separator; the search from there returns npos
    // and ends the loop. Empty pieces are dropped, so "a\n\nb" gives "a" and "b", "\r\n" separates
    // nothing, and an empty text gives no pieces.
    while (start <= text.size()) {
        const std::string::size_type end = text.find_first_of(separators, start);
        const std::string::size_type stop = end == std::string::npos ? text.size() : end;
        if (stop > start) pieces.push_back(text.substr(start, stop - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return pieces;
}
}  // namespace

std::vector<std::string> gx_delegate::split_lines(const std::string& text) { return split_at(text, "\n\r"); }

std::vector<std::string> gx_delegate::split_words(const std::string& line) { return split_at(line, " "); }

int32_t gx_delegate::button_width(GX_WIDGET& widget, const button_look& look) {
    GX_BUTTON& button = widget_as<GX_BUTTON>(widget, look.delegate_name);
    const GX_BORDER& border = *button.border();
    const bool has_text = !button.text().empty();
    const auto& image = button.image();
    // Example: border 1 and 1, text 30 wide, padding 4, picture 16 wide gives 1 + 1 + 4 + 30 + 4 +
    // 16 + 4 = 60; the second padding, between text and picture, is added only when both are
    // present.
    int64_t result = int64_t{border.left()} + border.right() + 4;
    if (has_text) result += int64_t{text_width(button, button.text())} + look.padding;
    if (image) result += image->width();
    if (has_text && image) result += look.padding;
    return clamped_size(result);
}

int32_t gx_delegate::button_height(GX_WIDGET& widget, const button_look& look) {
    GX_BUTTON& button = widget_as<GX_BUTTON>(widget, look.delegate_name);
    const GX_BORDER& border = *button.border();
    const bool has_text = !button.text().empty();
    const auto& image = button.image();
    int32_t content = 0;
    if (has_text && image) {
        // Text and picture sit side by side, so the taller one decides: text 12 high, picture 16,
        // border 1 and 1, padding 4 gives 22.
        content = std::max(text_height(button, button.text()), image->height());
    } else if (image) {
        content = image->height();
    } else {
        content = text_height(button, button.text());
    }
    return clamped_size(int64_t{border.top()} + border.bottom() + look.padding + content);
}

void gx_delegate::draw_button_content(GX_BUTTON& button, const button_look& look) {
    const auto& surface = button.surface();
    if (!surface) return;
    const GX_BORDER& border = *button.border();
    // The content is centred by half of the spare room: 80 wide with optimal 60 gives ox 10. A
    // button smaller than its optimal size gets a negative offset (-5 halves to -2), which shifts
    // the content left or up.
    const int32_t ox = half(button.width() - button.optimal_width());
    const int32_t oy = half(button.height() - button.optimal_height());
    // ih is the height between the top and bottom borders; with both text and picture, each is
    // centred in it on its own, and oy is not used.
    const int32_t ih = button.height() - border.top() - border.bottom();
    const auto& image = button.image();
    const bool has_text = !button.text().empty();
    GX_BITMAP* picture = image.get();
    // A disabled button draws its disabled picture in place of the normal one when it has one,
    // while positions and sizes still come from the normal picture.
    if (!button.is_enabled() && button.disabled_image()) picture = button.disabled_image().get();
    if (image && !has_text) {
        surface->blit_surface(*picture, ox + look.image_only_offset, oy + look.image_only_offset);
    } else if (has_text && !image) {
        draw_text(button, button.foreground_color(), button.text(), ox + 4, oy + 2);
    } else if (has_text && image) {
        surface->blit_surface(*picture, ox + 4, half(ih - image->height()) + border.top());
        // The picture starts at ox + 4 and the text at its right edge plus 8, which leaves a
        // 4-pixel gap.
        draw_text(button, button.foreground_color(), button.text(), ox + image->width() + 8,
                  half(ih - text_height(button, button.text())) + border.top());
    }
}

int32_t gx_delegate::checkbox_width(GX_WIDGET& widget, const checkbox_look& look) {
    GX_CHECKBOX& box = widget_as<GX_CHECKBOX>(widget, look.delegate_name);
    const GX_BORDER& border = *box.border();
    return clamped_size(int64_t{text_width(box, box.text())} + border.left() + border.right() + look.box_size);
}

int32_t gx_delegate::checkbox_height(GX_WIDGET& widget, const checkbox_look& look) {
    GX_CHECKBOX& box = widget_as<GX_CHECKBOX>(widget, look.delegate_name);
    const GX_BORDER& border = *box.border();
    // With the basic look, text 12 high plus border 1 and 1 gives 16, equal to box_size 16; a
    // smaller font still gets 16.
    return std::max(clamped_size(int64_t{text_height(box, box.text())} + border.top() + border.bottom() + 2),
                    look.box_size);
}

void gx_delegate::draw_checkbox(GX_WIDGET& widget, const checkbox_look& look) {
    GX_CHECKBOX& box = widget_as<GX_CHECKBOX>(widget, look.delegate_name);
    const auto& surface = box.surface();
    const auto& foreground = box.foreground_color();
    if (!surface || !foreground) return;
    // p and q are the origin every checkbox offset counts from. Border left 1 gives p = 2, so the
    // basic look puts the text at x = 17, the box from 5 to 13 (9 pixels) and the frame from 4 to
    // 14.
    const int32_t p = box.border()->left() + 1;
    const int32_t q = box.border()->top() + 1;
    draw_text(box, foreground, box.text(), p + look.text_offset, q + 1);
    surface->draw_box(p + 3, q + 3, p + look.box_end, q + look.box_end, *theme_colors().standard_background());
    if (look.is_frame_sunken) {
        GX_WIDGET_DRAWING::draw_sunken_bevel(p + 2, q + 2, p + look.frame_end, q + look.frame_end, *surface);
    } else {
        surface->draw_rectangle(p + 2, q + 2, p + look.frame_end, q + look.frame_end, *foreground);
    }
    // The mark comes last so that its lines lie over the box.
    if (box.is_checked()) {
        for (const checkbox_look::line& l : look.mark) {
            surface->draw_wide_line(p + l.x1, q + l.y1, p + l.x2, q + l.y2, 2, *foreground);
        }
    }
}

// --- the base look ------------------------------------------------------------------

// The base prepare of every delegate (declared pure in gx_widget_delegate.h).
void GX_WIDGET_DELEGATE::prepare(GX_WIDGET& widget) {
    // Every look's prepare calls this first; whatever it sets afterwards overrides these defaults.
    widget.set_font(theme_fonts().default_text_font());
    widget.set_foreground_color(theme_colors().standard_text());
    widget.set_background_color(theme_colors().window_background());
}

// --- window -------------------------------------------------------------------------

void GX_BASIC_WINDOW_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    // Each window gets a border object of its own, made anew on every prepare.
    widget.set_border(std::make_shared<GX_LINE_BORDER>(theme_colors().window_border(), 1));
    widget.set_background_color(theme_colors().window_background());
}

// --- panel --------------------------------------------------------------------------

void GX_BASIC_PANEL_DELEGATE::prepare(GX_WIDGET& widget) { GX_WIDGET_DELEGATE::prepare(widget); }

int32_t GX_BASIC_PANEL_DELEGATE::optimal_width(GX_WIDGET& widget) {
    const auto& children = widget.widgets();
    if (children.empty()) return 0;
    // The extent is the farthest right edge of any child, so children ending at 50 and 120 give
    // 120. Seeding with the first child rather than 0 lets children lying wholly left of 0 give a
    // negative extent, which clamped_size keeps.
    int64_t result = int64_t{children.front()->x()} + children.front()->width();
    for (const auto& child : children) result = std::max(result, int64_t{child->x()} + child->width());
    return clamped_size(result);
}

int32_t GX_BASIC_PANEL_DELEGATE::optimal_height(GX_WIDGET& widget) {
    const auto& children = widget.widgets();
    if (children.empty()) return 0;
    int64_t result = int64_t{children.front()->y()} + children.front()->height();
    for (const auto& child : children) result = std::max(result, int64_t{child->y()} + child->height());
    return clamped_size(result);
}

// --- label --------------------------------------------------------------------------

namespace {
constexpr const char* label_delegate_name = "GX_BASIC_LABEL_DELEGATE";
}

void GX_BASIC_LABEL_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_transparent_background();
}

int32_t GX_BASIC_LABEL_DELEGATE::optimal_width(GX_WIDGET& widget) {
    GX_LABEL& label = widget_as<GX_LABEL>(widget, label_delegate_name);
    const GX_BORDER& border = *label.border();
    int32_t content = 0;
    if (label.is_multilined()) {
        for (const auto& line : gx_delegate::split_lines(label.text())) {
            // Width is that of the widest line: text 60 wide with border 1 and 1 gives 64.
            content = std::max(content, text_width(label, line));
        }
    } else {
        content = text_width(label, label.text());
    }
    return clamped_size(int64_t{content} + border.left() + border.right() + 2);
}

int32_t GX_BASIC_LABEL_DELEGATE::optimal_height(GX_WIDGET& widget) {
    GX_LABEL& label = widget_as<GX_LABEL>(widget, label_delegate_name);
    const GX_BORDER& border = *label.border();
    int64_t content = 0;
    if (label.is_multilined()) {
        // Heights add up line by line; since split_lines drops empty pieces, blank lines between
        // texts add no height.
        for (const auto& line : gx_delegate::split_lines(label.text())) content += text_height(label, line);
    } else {
        content = text_height(label, label.text());
    }
    return clamped_size(content + border.top() + border.bottom() + 2);
}

void GX_BASIC_LABEL_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_LABEL& label = widget_as<GX_LABEL>(widget, label_delegate_name);
    if (label.text().empty()) return;
    const GX_BORDER& border = *label.border();
    int32_t y = 0;
    // Example: height 40, optimal height 20, border 1 on every side: top alignment gives y = 2,
    // bottom gives y = 22, centred gives half(40 - 20 + 4) = 12.
    if (label.is_top_aligned()) {
        y = border.top() + 1;
    } else if (label.is_bottom_aligned()) {
        y = label.height() - label.optimal_height() + border.top() + 1;
    } else {
        y = half(label.height() - label.optimal_height() + border.top() + border.bottom() + 2);
    }
    if (!label.is_multilined()) {
        draw_line(label, label.text(), y);
        return;
    }
    // m is the room between the side borders, less one pixel on each side: width 100 with border 1
    // and 1 gives 96.
    const int32_t m = label.width() - border.left() - border.right() - 2;
    for (const auto& line : gx_delegate::split_lines(label.text())) {
        // Rows below the label would show nothing: a long text is neither
        // wrapped nor drawn further.
        if (y >= label.height()) return;
        if (text_width(label, line) <= m) {
            draw_line(label, line, y);
            y += text_height(label, line);
            continue;
        }
        // Widths are not additive: measure each joined candidate.
        const std::vector<std::string> words = gx_delegate::split_words(line);
        if (words.empty()) continue;
        // Words are joined greedily: with words "aa", "bb" and "cc" and room for "aa bb" only, the
        // line draws "aa bb", then "cc". A single word wider than m is drawn whole, and runs of
        // blanks become one blank.
        std::string current = words.front();
        for (std::size_t i = 1; i < words.size(); ++i) {
            std::string joined = current + " " + words[i];
            if (text_width(label, joined) > m) {
                draw_line(label, current, y);
                y += text_height(label, current);
                if (y >= label.height()) return;
                current = words[i];
            } else {
                current = std::move(joined);
            }
        }
        draw_line(label, current, y);
        y += text_height(label, current);
    }
}

void GX_BASIC_LABEL_DELEGATE::draw_line(GX_LABEL& label, const std::string& line, int32_t y) {
    if (line.empty()) return;
    const GX_BORDER& border = *label.border();
    int32_t x = 0;
    if (label.is_left_aligned()) {
        x = border.left() + 1;
    } else if (label.is_right_aligned()) {
        // Right alignment keeps one pixel inside the right border; centring halves the spare room
        // of the whole width, borders included.
        x = label.width() - border.right() - text_width(label, line) - 1;
    } else {
        x = half(label.width() - text_width(label, line));
    }
    if (label.is_shadow_enabled()) {
        std::shared_ptr<GX_COLOR> shadow = label.shadow_color();
        if (!shadow && label.foreground_color()) {
            const GX_COLOR& f = *label.foreground_color();
            // A shadow without a colour of its own is half the inverse of the foreground:
            // foreground (200, 100, 0) gives (27, 77, 127).
            shadow = gx_new_color(half(255 - f.red()), half(255 - f.green()), half(255 - f.blue()));
        }
        // The shadow goes first, one pixel right and down, so the text is drawn over it.
        draw_text(label, shadow, line, x + 1, y + 1);
    }
    draw_text(label, label.foreground_color(), line, x, y);
}

// --- button -------------------------------------------------------------------------

namespace {
constexpr gx_delegate::button_look basic_button = {"GX_BASIC_BUTTON_DELEGATE", 4, 2};

int32_t button_component(int32_t c, const GX_BUTTON& button) {
    // Pressed darkens to three quarters, dividing first, so 200 and 201 both give 150. Hovered
    // moves halfway to white, so 200 gives 227. Pressed is checked before hovered and wins.
    if (button.is_pressed()) return c / 4 * 3;
    if (button.is_mouse_over()) return c + half(255 - c);
    return c;
}
}  // namespace

void GX_BASIC_BUTTON_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_foreground_color(theme_colors().button_text());
    widget.set_background_color(theme_colors().button_background());
}

int32_t GX_BASIC_BUTTON_DELEGATE::optimal_width(GX_WIDGET& widget) {
    return gx_delegate::button_width(widget, basic_button);
}

int32_t GX_BASIC_BUTTON_DELEGATE::optimal_height(GX_WIDGET& widget) {
    return gx_delegate::button_height(widget, basic_button);
}

void GX_BASIC_BUTTON_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_BUTTON& button = widget_as<GX_BUTTON>(widget, basic_button.delegate_name);
    const auto& surface = button.surface();
    if (!surface) return;
    // The fill starts from the theme's button background, not from the background colour stored on
    // the widget.
    const GX_COLOR& background = *theme_colors().button_background();
    const GX_COLOR fill(button_component(background.red(), button), button_component(background.green(), button),
                        button_component(background.blue(), button));
    surface->fill(fill);
    gx_delegate::draw_button_content(button, basic_button);
    // The frame comes last, so neither the fill nor the content covers the edge pixels it draws.
    GX_LINE_BORDER(theme_colors().button_border(), 1).draw(button);
}

// --- checkbox -----------------------------------------------------------------------

namespace {
// A 9 x 9 box inside an outline, crossed while checked.
constexpr gx_delegate::checkbox_look basic_checkbox = {
    "GX_BASIC_CHECKBOX_DELEGATE", 16, 15, 11, 12, false, {{4, 4, 10, 10}, {4, 10, 10, 4}}};
}

void GX_BASIC_CHECKBOX_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_transparent_background();
}

int32_t GX_BASIC_CHECKBOX_DELEGATE::optimal_width(GX_WIDGET& widget) {
    return gx_delegate::checkbox_width(widget, basic_checkbox);
}

int32_t GX_BASIC_CHECKBOX_DELEGATE::optimal_height(GX_WIDGET& widget) {
    return gx_delegate::checkbox_height(widget, basic_checkbox);
}

void GX_BASIC_CHECKBOX_DELEGATE::draw_body(GX_WIDGET& widget) { gx_delegate::draw_checkbox(widget, basic_checkbox); }
