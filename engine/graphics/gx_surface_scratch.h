// gx_surface_scratch.h: the scratch objects that drawing reuses on every call
// instead of allocating: the rectangles handed to SDL by clipping and blits,
// and the vertex arrays of wide lines and filled polygons. Each is one
// instance for the whole program, made on first use. Drawing runs on the main
// thread only and is not reentrant; never hold one of these across a call
// that may draw.
#pragma once

#include "engine/graphics/gx_blitting_rectangle.h"
#include "engine/graphics/gx_integer_array.h"
#include "engine/graphics/gx_rectangle.h"

namespace gx_scratch {

// The clip rectangle that set_clipping hands to SDL.
GX_BLITTING_RECTANGLE& clip_rectangle();
// Destination of whole blits, source part of partial blits.
GX_BLITTING_RECTANGLE& blit_rectangle();
// Destination of partial blits.
GX_BLITTING_RECTANGLE& part_destination_rectangle();

// The source and target rectangles of a bitmap's draw_part.
GX_RECTANGLE& part_source_rectangle();
GX_RECTANGLE& part_target_rectangle();

// The four corners of a wide line.
GX_INTEGER_ARRAY& wide_line_x();
GX_INTEGER_ARRAY& wide_line_y();
// The vertices of filled polygons; they only grow (see ensure_polygon_capacity).
GX_INTEGER_ARRAY& polygon_x_coordinates();
GX_INTEGER_ARRAY& polygon_y_coordinates();
// Replaces both polygon arrays by arrays of 4 * n entries when they hold
// fewer than 2 * n.
void ensure_polygon_capacity(int32_t n);
// Doubles both polygon arrays, keeping their contents.
void grow_polygon_arrays();

}  // namespace gx_scratch
