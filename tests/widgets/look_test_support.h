// Helpers of the tests of the widgets' look (borders, backgrounds, theme,
// delegates, labels, buttons, checkboxes): a fixture that starts from the
// default colours and the basic delegate set, fresh surfaces of one colour,
// and comparisons of whole surfaces or areas.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_options.h"
#include "tests/widgets/widget_test_support.h"

namespace gx_look_test {

using gx_widget_test::rgb_at;

inline GX_COLOR color_of(uint32_t rgb) { return GX_COLOR((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }
inline std::shared_ptr<GX_COLOR> shared_color_of(uint32_t rgb) {
    return std::make_shared<GX_COLOR>(color_of(rgb));
}

// A widget surface of its own (opaque ARGB) filled with one colour.
inline std::shared_ptr<GX_SURFACE> filled_surface(int32_t w, int32_t h, uint32_t rgb) {
    auto s = bitmap_factory().create_empty_alpha_surface(w, h);
    s->fill(color_of(rgb));
    return s;
}

// The first pixel of the area (x1, y1)-(x2, y2) inclusive whose RGB differs,
// or "" when all agree.
inline std::string first_difference(GX_SURFACE& actual, GX_SURFACE& expected, int32_t x1, int32_t y1, int32_t x2,
                                    int32_t y2) {
    for (int32_t y = y1; y <= y2; ++y) {
        for (int32_t x = x1; x <= x2; ++x) {
            const uint32_t a = rgb_at(actual, x, y);
            const uint32_t e = rgb_at(expected, x, y);
            if (a != e) {
                std::ostringstream out;
                out << "at (" << x << ", " << y << "): " << std::hex << a << " instead of " << e;
                return out.str();
            }
        }
    }
    return "";
}

inline std::string first_difference(GX_SURFACE& actual, GX_SURFACE& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height()) return "sizes differ";
    return first_difference(actual, expected, 0, 0, actual.width() - 1, actual.height() - 1);
}

// Pixels of the area darker than mid grey in every channel.
inline int dark_pixels(GX_SURFACE& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int n = 0;
    for (int32_t y = y1; y <= y2; ++y) {
        for (int32_t x = x1; x <= x2; ++x) {
            const uint32_t v = rgb_at(s, x, y);
            if (((v >> 16) & 255) < 128 && ((v >> 8) & 255) < 128 && (v & 255) < 128) ++n;
        }
    }
    return n;
}

// The widget tests' screen, with the theme's default colours, the basic
// delegate set and the default options; the screen is white.
class look_test : public gx_widget_test::widget_test {
protected:
    void SetUp() override {
        widget_test::SetUp();
        theme_colors().set_defaults();
        theme_delegates().set_basic_delegates();
        widget_options().make();
        screen().fill(GX_COLOR(255, 255, 255));
    }
    void TearDown() override {
        widget_options().make();
        widget_test::TearDown();
    }
};

}  // namespace gx_look_test
