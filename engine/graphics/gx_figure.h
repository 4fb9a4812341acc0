// gx_figure.h: GX_FIGURE and GX_CLOSED_FIGURE, the abstract bases of the
// drawables that are defined by points in drawing coordinates (rectangles,
// circles, polygons and point figures).
//
// A figure holds its points (std::shared_ptr: whoever handed a point in may
// move it later) and its colours (held too: changing a colour object shows in
// the next drawing). It keeps an integer extent, x, y, width and height, that
// includes half the line width, so that clipping and hit tests cover what is
// drawn. The extent is recomputed by update_bounds (and grown by
// extend_bounds), not on every change of a point.
//
// GX_FIGURE is a virtual base so that a polygon can be both a point figure and
// a closed figure while holding one set of points.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/gx_drawable.h"

class GX_COLOR;
class GX_VECTOR_2D;

class GX_FIGURE : public GX_DRAWABLE {
public:
    using point_list = std::vector<std::shared_ptr<GX_VECTOR_2D>>;

    // Figures have identity (they are held by containers and collidables).
    GX_FIGURE(const GX_FIGURE&) = delete;
    GX_FIGURE& operator=(const GX_FIGURE&) = delete;

    const std::shared_ptr<GX_COLOR>& line_color() const { return line_color_; }
    // Held, not copied; a missing (null) colour is an error.
    void set_line_color(std::shared_ptr<GX_COLOR> color);
    double line_width() const { return line_width_; }
    void set_line_width(double width) {
        line_width_ = width;
        update_bounds();
    }
    const point_list& points() const { return points_; }

    int32_t internal_width() const { return internal_width_; }
    int32_t internal_height() const { return internal_height_; }
    int32_t width() const override { return internal_width_; }
    int32_t height() const override { return internal_height_; }

    // Moves every point by the change of position; the extent keeps its size.
    void set_x_y(int32_t x, int32_t y) override;

    // The extent from the points and the line width (nothing for no points).
    virtual void update_bounds();
    // Grows the extent so that it covers p with half the line width around it.
    void extend_bounds(const GX_VECTOR_2D& p);

protected:
    // make_figure: white line of width 1, no points, visible.
    GX_FIGURE();

    // The extent of p alone.
    void set_bounds_from(const GX_VECTOR_2D& p);

    point_list points_;
    std::shared_ptr<GX_COLOR> line_color_;
    double line_width_ = 1.0;
    int32_t internal_width_ = 0;
    int32_t internal_height_ = 0;
};

class GX_CLOSED_FIGURE : public virtual GX_FIGURE {
public:
    const std::shared_ptr<GX_COLOR>& fill_color() const { return fill_color_; }
    void set_fill_color(std::shared_ptr<GX_COLOR> color);  // null is an error
    bool is_filled() const { return is_filled_; }
    void set_filled(bool flag) { is_filled_ = flag; }

protected:
    // make_closed_figure: filled white, no outline (line width 0).
    GX_CLOSED_FIGURE();

    std::shared_ptr<GX_COLOR> fill_color_;
    bool is_filled_ = true;
};
