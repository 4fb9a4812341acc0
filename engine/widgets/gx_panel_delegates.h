// gx_panel_delegates.h: the drawing delegates of the image panel, the
// drawable panel, the scroll panel (basic and bevelled) and the dialog (and
// message dialog). Stateless, shared by every widget of their kind; the
// theme owns them.
#pragma once

#include "engine/widgets/gx_basic_delegates.h"

// Background none, default border; the bitmap's size; the bitmap at (L, T).
class GX_BASIC_IMAGEPANEL_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
};

// Default border; the container's size; the container drawn at the origin.
class GX_BASIC_DRAWABLE_PANEL_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
};

// The panel's look and sizes; the viewport gets a black line border.
class GX_BASIC_SCROLLPANEL_DELEGATE : public GX_BASIC_PANEL_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
};

// The bevelled look: the viewport gets a sunken bevel border.
class GX_ECLIPSE_SCROLLPANEL_DELEGATE : public GX_BASIC_PANEL_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
};

// The window's look; the title label in the title font and colour, with a
// shadow, on a vertical gradient.
class GX_BASIC_DIALOG_DELEGATE : public GX_BASIC_WINDOW_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
};

class GX_BASIC_MESSAGE_DIALOG_DELEGATE : public GX_BASIC_DIALOG_DELEGATE {};
