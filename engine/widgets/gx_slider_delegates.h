// gx_slider_delegates.h: the drawing delegates of sliders and scrollbars:
// GX_SLIDER_DELEGATE (the abstract delegate that also answers which value
// lies under the pointer), the basic slider and scrollbar, and their
// bevelled sisters.
//
// Delegates are stateless and shared by every widget of their kind; the theme
// owns them. Positions along the groove are proportional, computed in doubles
// and floored; a slider whose range is empty or whose groove has no length
// puts its knob at the groove start and answers its lowest value.
//
// Index: GX_SLIDER_DELEGATE, basic slider, basic scrollbar, bevelled slider,
// bevelled scrollbar.
#pragma once

#include <cstdint>

#include "engine/widgets/gx_widget_delegate.h"
#include "engine/widgets/gx_widget_drawing.h"

class GX_SLIDER;

class GX_SLIDER_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    // The value under (x, y), relative to the slider's top-left corner; not
    // clamped to the range (the slider ignores values outside it).
    virtual int32_t value_at(GX_SLIDER& slider, int32_t x, int32_t y) = 0;

    // The knob position s + floor((current - left) * (e - s) / (right - left)),
    // s for an empty range.
    static int32_t knob_position(const GX_SLIDER& slider, int32_t s, int32_t e);
    // floor((right - left) * (q - s) / (e - s)) + left, left for a groove of
    // no length.
    static int32_t groove_value(const GX_SLIDER& slider, int32_t q, int32_t s, int32_t e);
    // Like groove_value, but before the groove the value 10 lower (not below
    // left) and after it 10 higher (not above right).
    static int32_t stepping_value(const GX_SLIDER& slider, int32_t q, int32_t s, int32_t e);
};

// Transparent background; a white groove 5 pixels in from each end and a
// black knob.
class GX_BASIC_SLIDER_DELEGATE : public GX_SLIDER_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    // Across 14 pixels plus the border, along the range plus 10 plus the
    // border.
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
    int32_t value_at(GX_SLIDER& slider, int32_t x, int32_t y) override;
};

// Black line border on standard_background; 12-pixel end zones closed off by
// lines and marked by dots, a black knob.
class GX_BASIC_SCROLLBAR_DELEGATE : public GX_SLIDER_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    // 12 x 12 plus the border.
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
    int32_t value_at(GX_SLIDER& slider, int32_t x, int32_t y) override;
};

// The basic slider's set-up, sizes and values; a sunken groove and a raised
// light-grey knob.
class GX_ECLIPSE_SLIDER_DELEGATE : public GX_SLIDER_DELEGATE, public GX_WIDGET_DRAWING {
public:
    void prepare(GX_WIDGET& widget) override { basic_.prepare(widget); }
    int32_t optimal_width(GX_WIDGET& widget) override { return basic_.optimal_width(widget); }
    int32_t optimal_height(GX_WIDGET& widget) override { return basic_.optimal_height(widget); }
    void draw_body(GX_WIDGET& widget) override;
    int32_t value_at(GX_SLIDER& slider, int32_t x, int32_t y) override { return basic_.value_at(slider, x, y); }

private:
    GX_BASIC_SLIDER_DELEGATE basic_;
};

// No border, standard_background; raised arrow buttons of 13 pixels at the
// ends, 17-pixel end zones, a raised knob frame.
class GX_ECLIPSE_SCROLLBAR_DELEGATE : public GX_SLIDER_DELEGATE, public GX_WIDGET_DRAWING {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
    int32_t value_at(GX_SLIDER& slider, int32_t x, int32_t y) override;
};
