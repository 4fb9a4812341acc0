/*
 * Turns a slider's value into a knob position and a pointer position into a value, and draws the
 * four slider and scrollbar looks. Each look finds its groove with groove_of, a fixed number of
 * pixels in from the border at each end: 5 for the sliders, 12 for the basic scrollbar and 17 for
 * the bevelled one. The shared static helpers of GX_SLIDER_DELEGATE map between groove positions
 * and values. Sliders map the pointer straight onto the groove; scrollbars step by 10 in their end
 * zones. Each look uses the same zone for drawing and for value_at, so the knob sits where a press
 * would set the value.
 */
#include "engine/widgets/gx_slider_delegates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/gx_support.h"
#include "engine/widgets/gx_basic_delegates.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_slider.h"
#include "engine/widgets/gx_theme.h"

using gx_delegate::half;
using gx_delegate::widget_as;

namespace {

constexpr const char* basic_slider_name = "GX_BASIC_SLIDER_DELEGATE";
constexpr const char* basic_scrollbar_name = "GX_BASIC_SCROLLBAR_DELEGATE";
constexpr const char* eclipse_slider_name = "GX_ECLIPSE_SLIDER_DELEGATE";
constexpr const char* eclipse_scrollbar_name = "GX_ECLIPSE_SCROLLBAR_DELEGATE";

// The range in 64 bits: right - left overflows 32 bits for wide ranges.
int64_t range_of(const GX_SLIDER& slider) {
    return int64_t{slider.right_value()} - int64_t{slider.left_value()};
}

int32_t clamp_to_int32(int64_t v) {
    // Saturates 64-bit results, such as a range plus borders or the current value plus 10, to
    // int32.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Groove start and end along the slider, 'zone' pixels in from the border.
struct groove {
    int32_t s;
    int32_t e;
};

groove groove_of(const GX_SLIDER& slider, int32_t zone) {
    const GX_BORDER& border = *slider.border();
    if (slider.is_vertical()) return {border.top() + zone, slider.height() - border.bottom() - zone};
    // Example: a horizontal slider 120 wide with a one-pixel border and zone 5 gives s = 6 and e =
    // 113.
    return {border.left() + zone, slider.width() - border.right() - zone};
}

// The pointer coordinate along the slider's axis: y when vertical, x when horizontal.
int32_t along(const GX_SLIDER& slider, int32_t x, int32_t y) { return slider.is_vertical() ? y : x; }

// Both scrollbar looks are 12 pixels thick inside their border.
int32_t scrollbar_width(const GX_WIDGET& widget) {
    const GX_BORDER& border = *widget.border();
    return border.left() + border.right() + 12;
}

int32_t scrollbar_height(const GX_WIDGET& widget) {
    const GX_BORDER& border = *widget.border();
    return border.top() + border.bottom() + 12;
}

// The area inside the border: left, top, right and bottom edges.
struct inside {
    int32_t l;
    int32_t t;
    int32_t r;
    int32_t b;
};

inside inside_border(const GX_SLIDER& slider) {
    const GX_BORDER& border = *slider.border();
    return {border.left(), border.top(), slider.width() - border.right(), slider.height() - border.bottom()};
}

}  // namespace

// --- GX_SLIDER_DELEGATE ---------------------------------------------------------

int32_t GX_SLIDER_DELEGATE::knob_position(const GX_SLIDER& slider, int32_t s, int32_t e) {
    const int64_t range = range_of(slider);
    if (range == 0) return s;
    // Example: range 0 to 100, current 25, s = 5 and e = 105 give floor(25 * 100 / 100) = 25, so p
    // = 30. The differences are taken in 64 bits and multiplied in doubles, so wide ranges neither
    // overflow nor truncate before the division.
    const double offset = std::floor(static_cast<double>(int64_t{slider.current_value()} - slider.left_value()) *
                                     static_cast<double>(int64_t{e} - s) / static_cast<double>(range));
    // A value far outside the range puts the knob far off the surface; kept
    // well inside 32 bits so that the knob's corners (p +- 6) never overflow.
    constexpr double far = 1 << 24;
    return gx_floor_int32(std::clamp(static_cast<double>(s) + offset, -far, far));
}

int32_t GX_SLIDER_DELEGATE::groove_value(const GX_SLIDER& slider, int32_t q, int32_t s, int32_t e) {
    if (e == s) return slider.left_value();
    // Example: range 100, s = 5, e = 105 and a pointer at q = 55 give floor(100 * 50 / 100) = 50,
    // plus left. A pointer before s gives a value below left, which the slider then drops.
    const double offset = std::floor(static_cast<double>(range_of(slider)) * static_cast<double>(int64_t{q} - s) /
                                     static_cast<double>(int64_t{e} - s));
    return gx_floor_int32(offset + static_cast<double>(slider.left_value()));
}

int32_t GX_SLIDER_DELEGATE::stepping_value(const GX_SLIDER& slider, int32_t q, int32_t s, int32_t e) {
    // End zones: with current 4 and left 0, a press before the groove gives max(0, -6) = 0. The
    // 64-bit sum keeps current minus 10 from wrapping near INT32_MIN.
    if (q < s) return std::max(slider.left_value(), clamp_to_int32(int64_t{slider.current_value()} - 10));
    if (q > e) return std::min(slider.right_value(), clamp_to_int32(int64_t{slider.current_value()} + 10));
    return groove_value(slider, q, s, e);
}

// --- basic slider ------------------------------------------------------------------

void GX_BASIC_SLIDER_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_transparent_background();
}

int32_t GX_BASIC_SLIDER_DELEGATE::optimal_width(GX_WIDGET& widget) {
    GX_SLIDER& slider = widget_as<GX_SLIDER>(widget, basic_slider_name);
    const GX_BORDER& border = *slider.border();
    if (slider.is_vertical()) return border.left() + border.right() + 14;
    // With a border of no width and a range of 0 to 100, the slider is 110 wide; its 5-pixel zones
    // leave a groove from 5 to 105, so each value gets one pixel.
    return clamp_to_int32(range_of(slider) + border.left() + border.right() + 10);
}

int32_t GX_BASIC_SLIDER_DELEGATE::optimal_height(GX_WIDGET& widget) {
    GX_SLIDER& slider = widget_as<GX_SLIDER>(widget, basic_slider_name);
    const GX_BORDER& border = *slider.border();
    if (slider.is_vertical()) return clamp_to_int32(range_of(slider) + border.top() + border.bottom() + 10);
    return border.top() + border.bottom() + 14;
}

void GX_BASIC_SLIDER_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_SLIDER& slider = widget_as<GX_SLIDER>(widget, basic_slider_name);
    const auto& surface = slider.surface();
    if (!surface) return;
    const GX_COLOR white(255, 255, 255);
    const GX_COLOR black(0, 0, 0);
    const groove g = groove_of(slider, 5);
    const int32_t p = knob_position(slider, g.s, g.e);
    // The groove is a strip 3 pixels across that ends at the centre line c. The knob spans p - 3
    // to p + 3 along it and c - 6 to c + 3 across it.
    if (slider.is_vertical()) {
        const int32_t c = half(slider.width());
        surface->draw_box(c - 3, g.s, c, g.e, white);
        surface->draw_box(c - 6, p - 3, c + 3, p + 3, black);
    } else {
        const int32_t c = half(slider.height());
        surface->draw_box(g.s, c - 3, g.e, c, white);
        surface->draw_box(p - 3, c - 6, p + 3, c + 3, black);
    }
}

int32_t GX_BASIC_SLIDER_DELEGATE::value_at(GX_SLIDER& slider, int32_t x, int32_t y) {
    const groove g = groove_of(slider, 5);
    // There are no end zones: the pointer maps straight onto the groove even outside it, and
    // out-of-range results are left for the slider to drop.
    return groove_value(slider, along(slider, x, y), g.s, g.e);
}

// --- basic scrollbar ---------------------------------------------------------------

void GX_BASIC_SCROLLBAR_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_border(std::make_shared<GX_LINE_BORDER>(std::make_shared<GX_COLOR>(0, 0, 0), 1));
    widget.set_background_color(theme_colors().standard_background());
}

int32_t GX_BASIC_SCROLLBAR_DELEGATE::optimal_width(GX_WIDGET& widget) { return scrollbar_width(widget); }

int32_t GX_BASIC_SCROLLBAR_DELEGATE::optimal_height(GX_WIDGET& widget) { return scrollbar_height(widget); }

void GX_BASIC_SCROLLBAR_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_SLIDER& slider = widget_as<GX_SLIDER>(widget, basic_scrollbar_name);
    const auto& surface = slider.surface();
    if (!surface) return;
    const GX_COLOR black(0, 0, 0);
    const auto [l, t, r, b] = inside_border(slider);
    // With zone 12, the groove ends fall on the lines drawn at g.s and g.e, which close off the
    // end zones that hold the dots.
    const groove g = groove_of(slider, 12);
    const int32_t p = knob_position(slider, g.s, g.e);
    if (slider.is_vertical()) {
        surface->draw_line(l, g.s, r, g.s, black);
        surface->draw_line(l, g.e, r, g.e, black);
        // Dots of radius 4, centred 6 pixels in from each inside end, mark the end zones.
        surface->fill_circle(l + 6, t + 6, 4, black);
        surface->fill_circle(l + 6, b - 6, 4, black);
        // The knob is a box 4 pixels along, from p - 2 to p + 2, across the whole inside.
        surface->draw_box(l, p - 2, r, p + 2, black);
    } else {
        surface->draw_line(g.s, t, g.s, b, black);
        surface->draw_line(g.e, t, g.e, b, black);
        surface->fill_circle(l + 6, t + 6, 4, black);
        surface->fill_circle(r - 6, t + 6, 4, black);
        surface->draw_box(p - 2, t, p + 2, b, black);
    }
}

int32_t GX_BASIC_SCROLLBAR_DELEGATE::value_at(GX_SLIDER& slider, int32_t x, int32_t y) {
    const groove g = groove_of(slider, 12);
    // A press in an end zone moves the value by 10; a press on the groove jumps to the value
    // there.
    return stepping_value(slider, along(slider, x, y), g.s, g.e);
}

// --- bevelled slider ---------------------------------------------------------------

void GX_ECLIPSE_SLIDER_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_SLIDER& slider = widget_as<GX_SLIDER>(widget, eclipse_slider_name);
    const auto& surface = slider.surface();
    if (!surface) return;
    const GX_COLOR& knob = raised_inner_top_left_color();
    const groove g = groove_of(slider, 5);
    const int32_t p = knob_position(slider, g.s, g.e);
    if (slider.is_vertical()) {
        const int32_t c = half(slider.width());
        draw_sunken_bevel(c - 3, g.s, c + 3, g.e, *surface);
        // The box is filled before the raised bevel, so the bevel is drawn on top of the fill.
        surface->draw_box(c - 6, p - 3, c + 6, p + 3, knob);
        draw_raised_bevel(c - 6, p - 3, c + 6, p + 3, *surface);
    } else {
        const int32_t c = half(slider.height());
        draw_sunken_bevel(g.s, c - 3, g.e, c + 3, *surface);
        surface->draw_box(p - 3, c - 6, p + 3, c + 6, knob);
        draw_raised_bevel(p - 3, c - 6, p + 3, c + 6, *surface);
    }
}

// --- bevelled scrollbar ------------------------------------------------------------

void GX_ECLIPSE_SCROLLBAR_DELEGATE::prepare(GX_WIDGET& widget) {
    GX_WIDGET_DELEGATE::prepare(widget);
    widget.set_border(nullptr);
    widget.set_background_color(theme_colors().standard_background());
}

int32_t GX_ECLIPSE_SCROLLBAR_DELEGATE::optimal_width(GX_WIDGET& widget) { return scrollbar_width(widget); }

int32_t GX_ECLIPSE_SCROLLBAR_DELEGATE::optimal_height(GX_WIDGET& widget) { return scrollbar_height(widget); }

void GX_ECLIPSE_SCROLLBAR_DELEGATE::draw_body(GX_WIDGET& widget) {
    GX_SLIDER& slider = widget_as<GX_SLIDER>(widget, eclipse_scrollbar_name);
    const auto& surface = slider.surface();
    if (!surface) return;
    const GX_COLOR black(0, 0, 0);
    const auto [l, t, r, b] = inside_border(slider);
    // With zone 17, the knob frame at the lowest value starts at p - 5 = l + 12, and at the
    // highest value it ends at p + 5 = r - 12. Either way it meets the 12-pixel end buttons
    // exactly.
    const groove g = groove_of(slider, 17);
    const int32_t p = knob_position(slider, g.s, g.e);
    if (slider.is_vertical()) {
        draw_raised_bevel(l, t, r, t + 12, *surface);
        draw_raised_bevel(l, b - 12, r, b, *surface);
        // Smaller dots, of radius 2, mark the end buttons.
        surface->fill_circle(l + 6, t + 6, 2, black);
        surface->fill_circle(l + 6, b - 6, 2, black);
        draw_raised_bevel(l, p - 5, r, p + 5, *surface);
    } else {
        draw_raised_bevel(l, t, l + 12, b, *surface);
        draw_raised_bevel(r - 12, t, r, b, *surface);
        surface->fill_circle(l + 6, t + 6, 2, black);
        surface->fill_circle(r - 6, t + 6, 2, black);
        draw_raised_bevel(p - 5, t, p + 5, b, *surface);
    }
}

int32_t GX_ECLIPSE_SCROLLBAR_DELEGATE::value_at(GX_SLIDER& slider, int32_t x, int32_t y) {
    const groove g = groove_of(slider, 17);
    // The zone is the same as in draw_body, so a press on a drawn end button lies before or after
    // the groove and steps the value by 10.
    return stepping_value(slider, along(slider, x, y), g.s, g.e);
}
