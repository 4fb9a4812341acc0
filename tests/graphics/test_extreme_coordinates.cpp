// Sizes, positions and coordinates at the ends of the 32-bit range: every
// drawing and creation step must stay defined (the sanitizer build reports
// any overflow), and impossible sizes end in the factory's errors. Every
// drawing call also meets every kind of surface, one without pixel memory
// included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/base/gx_vector_2d.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"
#include "surface_drawing_calls.h"

namespace {

using namespace gx_graphics_test;

constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t highest = std::numeric_limits<int32_t>::max();
constexpr int32_t extremes[] = {lowest, lowest + 1, -1, 0, 1, highest - 1, highest};

// Runs a step that may end in a clear error (a zoomed copy too large to make).
template <class F>
void draws_or_raises(F f) {
    try {
        f();
    } catch (const GX_ERROR_EXCEPTION&) {
    }
}

class ExtremeSizes : public graphics_test {};

TEST_F(ExtremeSizes, NegativeSizesRaiseTheCreationErrors) {
    GX_SURFACE source(new_rgb(4, 4));
    struct creation {
        const char* what;
        std::function<void(int32_t, int32_t)> make;
        int32_t code;
    };
    const creation cases[] = {
        {"empty bitmap", [](int32_t w, int32_t h) { bitmap_factory().create_empty_bitmap(w, h); }, 2201},
        {"empty alpha surface", [](int32_t w, int32_t h) { bitmap_factory().create_empty_alpha_surface(w, h); },
         2210},
        {"OpenGL bitmap", [](int32_t w, int32_t h) { bitmap_factory().create_empty_opengl_bitmap(w, h); }, 2203},
        {"surface part",
         [&](int32_t w, int32_t h) { bitmap_factory().create_bitmap_from_surface_part(source, 0, 0, w, h); }, 2204},
    };
    for (const auto& c : cases) {
        for (const auto& [w, h] : {std::pair{-1, 3}, std::pair{3, -1}, std::pair{lowest, lowest}, std::pair{-5, -5}}) {
            error_handler().clear_last_error();
            EXPECT_THROW(c.make(w, h), GX_ERROR_EXCEPTION) << c.what << " " << w << " x " << h;
            EXPECT_EQ(error_handler().last_error_code(), c.code) << c.what << " " << w << " x " << h;
        }
    }
}

// Positions, parts and visible areas at the ends of the range draw what lies
// on the target, or nothing.
TEST_F(ExtremeSizes, BitmapsDrawAtAnyPositionAndThroughAnyVisibleArea) {
    GX_SURFACE target(new_rgb(20, 20));
    const std::shared_ptr<GX_BITMAP> b = bitmap_factory().create_empty_bitmap(4, 4);
    b->fill(GX_COLOR(255, 255, 255));
    for (const int32_t v : extremes) {
        for (const int32_t u : extremes) {
            b->set_x_y(v, u);
            draws_or_raises([&] { b->draw(target); });
            draws_or_raises([&] { b->draw_part(GX_BLITTING_RECTANGLE(v, u, v, u), target); });
            target.blit_surface_part(*b, v, u, v, u, u, v);
            target.blit_surface(*b, v, u);
            (void)b->bounding_box();
        }
    }
    const GX_RECTANGLE areas[] = {GX_RECTANGLE(0, 0, 0, 0), GX_RECTANGLE(5, 5, 5, 9), GX_RECTANGLE(0, 0, 1e-300, 1e-300),
                                  GX_RECTANGLE(-1e300, -1e300, 1e300, 1e300), GX_RECTANGLE(0, 0, 1e-9, 1e-9)};
    for (const GX_RECTANGLE& area : areas) {
        target.fit_visible_area(area);
        for (const int32_t v : extremes) {
            b->set_x_y(v, v);
            draws_or_raises([&] { b->draw(target); });
            draws_or_raises([&] { b->draw_part(GX_BLITTING_RECTANGLE(0, 0, 2, 2), target); });
            draws_or_raises([&] { target.draw_surface_in_rectangle(*b, GX_RECTANGLE(v, v, -static_cast<double>(v), v)); });
        }
    }
    target.fit_visible_area(GX_RECTANGLE(0, 0, 20, 20));
    b->set_x_y(3, 3);
    target.clear();
    b->draw(target);
    EXPECT_EQ(read_pixel(target, 3, 3), rgb(target, 255, 255, 255));
    EXPECT_EQ(read_pixel(target, 7, 7), 0u);
}

class ExtremeCoordinates : public graphics_test {};

// Every drawing primitive at the ends of the 32-bit range, with and without
// anti-aliasing: the sanitizer build reports any overflow on the way to the
// library, and a drawing ends with a defined picture.
TEST_F(ExtremeCoordinates, EveryPrimitiveTakesTheEndsOfTheRange) {
    GX_SURFACE target(new_rgb(20, 20));
    const GX_COLOR white(255, 255, 255);
    constexpr int32_t ends[] = {lowest, 0, highest};
    constexpr int32_t widths[] = {lowest, -1, 0, 2, 3, highest};
    for (const bool smooth : {false, true}) {
        target.set_anti_aliasing(smooth);
        for (const int32_t a : extremes) {
            for (const int32_t b : extremes) {
                target.put_pixel(a, b, white);
                for (const int32_t r : extremes) {
                    target.draw_circle(a, b, r, white);
                    target.fill_circle(a, b, r, white);
                }
                for (const int32_t c : extremes) {
                    for (const int32_t d : extremes) {
                        target.draw_line(a, b, c, d, white);
                        target.draw_rectangle(a, b, c, d, white);
                        target.draw_box(a, b, c, d, white);
                    }
                }
            }
        }
        for (const int32_t a : ends) {
            for (const int32_t b : ends) {
                for (const int32_t c : ends) {
                    for (const int32_t d : ends) {
                        for (const int32_t w : widths) target.draw_wide_line(a, b, c, d, w, white);
                    }
                }
            }
        }
        for (const double line_width : {1.0, 5.0}) {
            target.set_line_width(line_width);
            for (const int32_t a : extremes) {
                for (const int32_t b : extremes) {
                    const GX_VECTOR_2D p(a, b);
                    const GX_VECTOR_2D q(b, a);
                    const GX_VECTOR_2D o(0, 0);
                    target.draw_point(p);
                    target.draw_polyline({p, q, o}, false);
                    target.draw_polyline({p, q, o}, true);
                    target.draw_filled_polygon({p, q, o});
                    target.draw_rectangle_figure(GX_RECTANGLE(a, b, b, a));
                    target.fill_rectangle_figure(GX_RECTANGLE(a, b, b, a));
                }
            }
        }
    }
    // A wide line from far off the surface still crosses it.
    target.set_anti_aliasing(false);
    target.clear();
    target.draw_wide_line(lowest, 10, highest, 10, 3, white);
    EXPECT_EQ(read_pixel(target, 10, 10), rgb(target, 255, 255, 255));
    EXPECT_EQ(read_pixel(target, 10, 14), 0u);
}

// The kinds of surface a drawing call meets. A surface without pixel memory
// is what the screen of an OpenGL video mode is (its OpenGL side is tested
// with the same table in opengl/).
struct surface_kind {
    const char* name;
    std::function<std::unique_ptr<GX_SURFACE>()> make;
    bool is_locked;
    bool has_pixels;
    // A surface of no area: figures find nothing to draw in it, and any call
    // may end silently or with a drawing warning of its own.
    bool has_no_area = false;
    // Without one, the colour key and alpha have nowhere to be kept.
    bool has_sdl_surface = true;
};

std::unique_ptr<GX_SURFACE> software() { return std::make_unique<GX_SURFACE>(new_rgb(20, 20)); }

const surface_kind surface_kinds[] = {
    {"software", software, false, true},
    {"zoomed",
     [] {
         auto s = software();
         s->fit_visible_area(GX_RECTANGLE(0, 0, 10, 10));
         return s;
     },
     false, true},
    {"locked", software, true, true},
    {"without pixels",
     [] {
         return std::make_unique<GX_SURFACE>(
             SDL_CreateRGBSurfaceFrom(nullptr, 20, 20, 32, 80, red_mask, green_mask, blue_mask, 0));
     },
     false, false},
    {"without an SDL surface", [] { return std::make_unique<GX_SURFACE>(nullptr); }, false, false, true, false},
    {"an OpenGL screen without an SDL surface",
     [] { return std::unique_ptr<GX_SURFACE>(std::make_unique<GX_VIDEO_SURFACE>(nullptr, true)); }, false, false,
     true, false},
};

bool is_one_of(int32_t code, const std::vector<int32_t>& codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Every drawing call on every kind of surface, in the middle of the surface
// and at the ends of the range: nothing crashes; a surface that cannot take
// a call reports the call's warning and the others draw.
TEST_F(ExtremeCoordinates, EveryDrawingCallTakesEveryKindOfSurface) {
    drawing_materials with;
    for (const surface_kind& kind : surface_kinds) {
        for (const bool smooth : {false, true}) {
            for (const drawing_call& call : drawing_calls()) {
                const std::string what = std::string(kind.name) + ", " + call.name + (smooth ? ", smooth" : "");
                auto s = kind.make();
                s->set_anti_aliasing(smooth);
                const uint32_t background = kind.has_pixels ? rgb(*s, 10, 20, 30) : 0;
                if (kind.has_pixels) s->fill(GX_COLOR(10, 20, 30));
                const auto drawn = [&](int32_t a, int32_t b) {
                    error_handler().clear_last_error();
                    if (kind.is_locked) s->lock();
                    draws_or_raises([&] { call.draw(*s, with, a, b); });
                    if (kind.is_locked) s->unlock();
                    return error_handler().last_error_code();
                };
                const int32_t code = drawn(3, 6);
                const auto drawing_warning = [](int32_t c) { return c == 0 || (c >= 2003 && c <= 2012) || c == 2020; };
                const auto changed_pixels = [&] {
                    int changed = 0;
                    for (int y = 0; y < 20; ++y) {
                        for (int x = 0; x < 20; ++x) changed += read_pixel(*s, x, y) != background ? 1 : 0;
                    }
                    return changed;
                };
                if (call.kind == call_kind::sets) {
                    // Setters work on any SDL surface, with or without pixels,
                    // and leave the pixels as they are.
                    EXPECT_EQ(code, kind.has_sdl_surface ? 0 : 2004) << what;
                    if (kind.has_pixels) {
                        EXPECT_EQ(changed_pixels(), 0) << what;
                    }
                } else if (kind.has_no_area) {
                    EXPECT_TRUE(drawing_warning(code) || is_one_of(code, call.warnings)) << what << ": " << code;
                } else if (!kind.has_pixels) {
                    if (call.warnings.empty()) {
                        EXPECT_EQ(code, 0) << what;
                    } else {
                        EXPECT_TRUE(is_one_of(code, call.warnings)) << what << ": " << code;
                    }
                } else if (kind.is_locked && call.kind == call_kind::blits) {
                    EXPECT_TRUE(is_one_of(code, call.warnings)) << what << ": " << code;  // SDL blits no locked surface
                } else if (call.kind != call_kind::reads) {
                    EXPECT_EQ(code, 0) << what;
                    EXPECT_GT(changed_pixels(), 0) << what;
                }
                for (const int32_t a : extremes) {
                    for (const int32_t b : extremes) {
                        const int32_t far_code = drawn(a, b);
                        EXPECT_TRUE(call.kind == call_kind::sets
                                        ? far_code == code
                                        : far_code == 0 || is_one_of(far_code, call.warnings) ||
                                              (kind.has_no_area && drawing_warning(far_code)))
                            << what << " at " << a << ", " << b << ": " << far_code;
                    }
                }
            }
        }
    }
}

}  // namespace
