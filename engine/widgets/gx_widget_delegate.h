// gx_widget_delegate.h: GX_WIDGET_DELEGATE, the abstract drawing delegate of
// widgets.
//
// A delegate holds the look of a kind of widget: it sets a widget up for the
// look (font, colours, border, background), answers the widget's preferred
// size while the widget has none of its own, and draws the body into the
// widget's surface. It has no state, so one delegate object (held by the
// theme through std::shared_ptr) serves every widget of its kind; it owns
// nothing of the widgets.
//
// The base look of prepare (the theme's text font, text colour and window
// background) belongs with the theme: GX_WIDGET_DELEGATE::prepare is pure but
// defined there, and every concrete delegate overrides prepare and calls it
// first. The other three have their base versions here.
#pragma once

#include <cstdint>

class GX_WIDGET;

class GX_WIDGET_DELEGATE {
public:
    virtual ~GX_WIDGET_DELEGATE() = default;

    // Called by the widget's set_delegate.
    virtual void prepare(GX_WIDGET& widget) = 0;
    // Preferred size in pixels, border included unless a delegate says
    // otherwise; asked only while the widget's own optimal size is unset.
    virtual int32_t optimal_width(GX_WIDGET&) { return 0; }
    virtual int32_t optimal_height(GX_WIDGET&) { return 0; }
    // Draws the content over the background and under the children and the
    // border; the surface's top-left corner is (0, 0).
    virtual void draw_body(GX_WIDGET&) {}

protected:
    GX_WIDGET_DELEGATE() = default;
};
