// gx_polygon.h: GX_MULTI_POINTED_FIGURE, a figure drawn as separate points,
// and GX_POLYGON, a closed figure whose points are its vertices in order (the
// last one connects back to the first).
//
// Both hold their points (std::shared_ptr) in the figure's point list:
// moving a point from outside moves the figure, but its extent follows only
// on update_bounds. Neither makes mouse channels, so a hit marks a mouse
// event caught without publishing it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/gx_figure.h"

class GX_MULTI_POINTED_FIGURE : public virtual GX_FIGURE {
public:
    // make_multi_pointed_figure: no points, white, line width 1.
    GX_MULTI_POINTED_FIGURE();

    // Appends the point itself (not a copy) and grows the extent over it.
    void extend_point(std::shared_ptr<GX_VECTOR_2D> point);

    // Even-odd crossing test over the closed outline.
    bool has_point_inside(const GX_VECTOR_2D& v) const;
    // Within half the line width (at least 0.001) of an edge of the closed outline.
    bool has_point_on_outline(const GX_VECTOR_2D& v) const;

    // Every point inside the clipping rectangle as a dot of the line width.
    void draw(GX_SURFACE& surface) override;
    // The hit test of a mouse position: strictly closer than half the line
    // width to one of the points (no test of the extent).
    virtual bool is_hit_at(const GX_VECTOR_2D& p) const;
    // A hit marks the event caught (and publishes it, once the channels exist).
    void handle_mouse_event(const std::shared_ptr<GX_MOUSE_EVENT>& event) override;
};

class GX_POLYGON : public GX_MULTI_POINTED_FIGURE, public GX_CLOSED_FIGURE {
public:
    // An empty polygon, filled white without outline; vertices are added with
    // extend_point.
    GX_POLYGON() = default;
    // make_regular: n vertices from start, each edge the one before turned by
    // 2 pi / n. Nothing for n <= 0.
    GX_POLYGON(int32_t n, const GX_VECTOR_2D& start, const GX_VECTOR_2D& edge);

    // Filled, then outlined when the line width is above 0.
    void draw(GX_SURFACE& surface) override;
    // Inside the extent (edges included), and then inside when filled or on
    // the outline.
    bool is_hit_at(const GX_VECTOR_2D& p) const override;
};
