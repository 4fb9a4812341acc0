// gx_borders.h: the concrete borders: GX_LINE_BORDER (nested one-pixel
// outlines of one colour) and GX_BEVEL_BORDER (a raised or sunken two-pixel
// bevel). GX_NO_BORDER is in gx_border.h.
//
// Borders are shared between widgets through std::shared_ptr and own nothing
// of the widgets they draw; a line border shares its colour object with
// whoever handed it in (a theme colour, say), so later changes to that colour
// show on the next redraw. A line border without colour (none) keeps its
// sides and draws nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/gx_color.h"
#include "engine/widgets/gx_border.h"
#include "engine/widgets/gx_widget_drawing.h"

class GX_LINE_BORDER : public GX_BORDER {
public:
    // make: the colour and the line thickness (also each side's width).
    GX_LINE_BORDER(std::shared_ptr<GX_COLOR> color, int32_t width);

    const std::shared_ptr<GX_COLOR>& color() const { return color_; }
    int32_t width() const { return width_; }
    void set_color(std::shared_ptr<GX_COLOR> color) { color_ = std::move(color); }
    // The thickness and all four sides.
    void set_width(int32_t width);

    // Outlines (i, i)-(w - i - 1, h - i - 1) for i from 0 to width - 1.
    void draw(GX_WIDGET& widget) override;

private:
    std::shared_ptr<GX_COLOR> color_;
    int32_t width_ = 0;
};

class GX_BEVEL_BORDER : public GX_BORDER, public GX_WIDGET_DRAWING {
public:
    // True: raised (make_up); false: sunken (make_down). Two pixels each side.
    explicit GX_BEVEL_BORDER(bool is_up);
    static std::shared_ptr<GX_BEVEL_BORDER> make_up() { return std::make_shared<GX_BEVEL_BORDER>(true); }
    static std::shared_ptr<GX_BEVEL_BORDER> make_down() { return std::make_shared<GX_BEVEL_BORDER>(false); }

    bool is_up() const { return is_up_; }

    // The bevel around the whole widget, (0, 0)-(width - 1, height - 1).
    void draw(GX_WIDGET& widget) override;

private:
    bool is_up_;
};
