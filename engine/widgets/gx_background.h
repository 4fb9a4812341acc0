// gx_background.h: GX_BACKGROUND, the abstract background a widget paints
// first on every redraw.
//
// A background is a small strategy object, shared between widgets through
// std::shared_ptr; it owns only its own data (colours, a bitmap), nothing of
// the widgets it draws. The concrete backgrounds (colour, gradient,
// transparent, bitmap, translucent colour) are declared with the borders'
// drawing.
#pragma once

class GX_WIDGET;

class GX_BACKGROUND {
public:
    virtual ~GX_BACKGROUND() = default;

    // Paints into the widget's surface (whose top-left corner is (0, 0)).
    virtual void draw(GX_WIDGET& widget) = 0;

protected:
    GX_BACKGROUND() = default;
};
