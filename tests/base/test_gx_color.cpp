/*
 * Checks GX_COLOR: every constructor and factory makes an opaque colour and keeps only the low
 * byte of each component, the setters do the same for one component, the SDL record holds the
 * bytes as red, green, blue, alpha and is the colour's own storage, and the handles from
 * gx_new_color share one colour.
 */
#include "engine/base/gx_color.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct rgba {
    int32_t r, g, b, a;
    bool operator==(const rgba&) const = default;
};
// Reads the four channels through the accessors so that whole colours compare in one EXPECT_EQ.
rgba components(const GX_COLOR& c) { return {c.red(), c.green(), c.blue(), c.alpha()}; }
std::ostream& operator<<(std::ostream& os, const rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

TEST(Color, EveryCreationIsOpaqueAndKeepsTheLowByte) {
    const struct {
        const char* name;
        GX_COLOR color;
        rgba expected;
    } cases[] = {
        {"make", GX_COLOR(10, 20, 30), {10, 20, 30, 255}},
        {"low byte of 300", GX_COLOR(300, 0, 0), {44, 0, 0, 255}},
        {"negative and 256", GX_COLOR(-1, 256, 511), {255, 0, 255, 255}},
        {"large negative", GX_COLOR(-256, -255, INT32_MIN), {0, 1, 0, 255}},
        {"make_black", GX_COLOR::make_black(), {0, 0, 0, 255}},
        {"make_white", GX_COLOR::make_white(), {255, 255, 255, 255}},
        {"default", GX_COLOR(), {0, 0, 0, 255}},
        {"shared black", *gx_new_black_color(), {0, 0, 0, 255}},
        {"shared white", *gx_new_white_color(), {255, 255, 255, 255}},
        {"shared make", *gx_new_color(1, 2, 259), {1, 2, 3, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(components(c.color), c.expected) << c.name;
}

TEST(Color, SettersStoreTheLowByteOfOneComponent) {
    const struct {
        const char* name;
        // A pointer to a member function lets one loop drive all four setters.
        void (GX_COLOR::*setter)(int32_t);
        int32_t value;
        rgba expected;
    } cases[] = {
        {"red", &GX_COLOR::set_red, 7, {7, 2, 3, 255}},
        {"green", &GX_COLOR::set_green, 258, {1, 2, 3, 255}},
        {"blue", &GX_COLOR::set_blue, -2, {1, 2, 254, 255}},
        {"alpha", &GX_COLOR::set_alpha, 128, {1, 2, 3, 128}},
        {"alpha 256 wraps to transparent", &GX_COLOR::set_alpha, 256, {1, 2, 3, 0}},
        {"alpha -1", &GX_COLOR::set_alpha, -1, {1, 2, 3, 255}},
    };
    for (const auto& c : cases) {
        GX_COLOR color(1, 2, 3);
        (color.*c.setter)(c.value);
        EXPECT_EQ(components(color), c.expected) << c.name;
    }
}

TEST(Color, InitializeStartsAgainFromOpaqueBlack) {
    GX_COLOR color(9, 8, 7);
    color.set_alpha(3);
    color.initialize();
    EXPECT_EQ(components(color), (rgba{0, 0, 0, 255}));
}

TEST(Color, SdlRecordHoldsRedGreenBlueAlphaInThatByteOrder) {
    GX_COLOR color(0x11, 0x22, 0x33);
    color.set_alpha(0x44);
    const SDL_Color value = color.sdl_color_value();
    unsigned char bytes[4];
    // The size check makes the 4-byte memcpy cover the whole record and nothing more.
    static_assert(sizeof value == 4);
    std::memcpy(bytes, &value, 4);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(bytes[3], 0x44);
    // The owned record is the colour itself: writing it changes the colour.
    color.sdl_color_struct()->g = 0x99;
    EXPECT_EQ(color.green(), 0x99);
    // The value handed out is a copy.
    EXPECT_EQ(value.g, 0x22);
}

TEST(Color, SharedHoldersSeeChangesAndSeparateColoursDoNot) {
    auto drawing = gx_new_color(10, 10, 10);
    auto held_by_figure = drawing;
    auto other = gx_new_color(10, 10, 10);
    drawing->set_red(200);
    EXPECT_EQ(held_by_figure->red(), 200);
    EXPECT_EQ(other->red(), 10);
}

}  // namespace
