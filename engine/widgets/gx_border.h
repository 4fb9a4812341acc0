// gx_border.h: GX_BORDER, the abstract border a widget paints last into its
// own surface, and GX_NO_BORDER, the border of zero width that widgets have
// when none is given.
//
// A border is a small strategy object, shared between widgets through
// std::shared_ptr; it owns nothing of the widget it draws. The four sides are
// the pixels the border covers on each side; delegates lay out a widget's body
// inside them (GX_WIDGET::inner_width, inner_height). The concrete borders
// (line, bevel) live beside the backgrounds.
#pragma once

#include <cstdint>

class GX_WIDGET;

class GX_BORDER {
public:
    virtual ~GX_BORDER() = default;

    int32_t top() const { return top_; }
    int32_t left() const { return left_; }
    int32_t right() const { return right_; }
    int32_t bottom() const { return bottom_; }

    // Paints the border into the widget's surface.
    virtual void draw(GX_WIDGET& widget) = 0;

protected:
    GX_BORDER() = default;
    void set_sides(int32_t top, int32_t left, int32_t right, int32_t bottom) {
        top_ = top;
        left_ = left;
        right_ = right;
        bottom_ = bottom;
    }

private:
    int32_t top_ = 0;
    int32_t left_ = 0;
    int32_t right_ = 0;
    int32_t bottom_ = 0;
};

// All sides 0; draws nothing. The shared one is GX_WIDGET::default_border(),
// which a widget's redraw recognises by identity and skips.
class GX_NO_BORDER : public GX_BORDER {
public:
    GX_NO_BORDER() = default;
    void draw(GX_WIDGET&) override {}
};
