// Drawables and drawable containers: geometry, partial draws, draw order,
// translation and clipping, read back from the surface.
#include "engine/graphics/gx_drawable.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

#include "engine/graphics/gx_drawable_container.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_surface.h"
#include "graphics_test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;

// A drawable that shows its own surface at its position, like a bitmap, but
// through the plain drawable base (base draw_part, base set_x_y).
class picture : public GX_DRAWABLE {
public:
    picture(int32_t x, int32_t y, int32_t w, int32_t h, const GX_COLOR& color) : image_(new_rgb(w, h)) {
        image_.fill(color);
        set_x_y(x, y);
        set_visibility(true);
    }
    void draw(GX_SURFACE& surface) override {
        if (!is_visible()) return;
        surface.draw_surface_in_rectangle(image_, *bounding_box());
    }
    int32_t width() const override { return image_.width(); }
    int32_t height() const override { return image_.height(); }
    GX_SURFACE& image() { return image_; }

private:
    GX_SURFACE image_;
};

// A drawable that records how it is moved.
class mover : public GX_DRAWABLE {
public:
    void draw(GX_SURFACE&) override {}
    int32_t width() const override { return 6; }
    int32_t height() const override { return 3; }
    void set_x_y(int32_t x, int32_t y) override {
        ++moves;
        GX_DRAWABLE::set_x_y(x, y);
    }
    int moves = 0;
};

uint32_t value_of(GX_SURFACE& s, int r, int g, int b) { return rgb(s, r, g, b); }

class Drawables : public graphics_test {};

TEST_F(Drawables, GeometryFollowsPositionAndSize) {
    mover d;
    d.set_x(10);
    d.set_y(-4);
    EXPECT_EQ(d.moves, 2);  // set_x and set_y go through set_x_y
    EXPECT_EQ(d.x(), 10);
    EXPECT_EQ(d.y(), -4);
    EXPECT_EQ(d.bounding_box()->out(), "(X1: 10, Y1: -4, X2: 16, Y2: -1)");
    EXPECT_EQ(d.center().out(), "(x = 13, y = -2.5)");
    EXPECT_FALSE(d.is_visible());
    EXPECT_FALSE(d.is_size_fixed());
}

TEST_F(Drawables, DrawPartShowsOnlyThePartAtThePosition) {
    GX_SURFACE s(new_rgb(160, 160));
    picture d(100, 100, 40, 40, GX_COLOR(0, 0, 0));
    // Mark the drawable's pixel (5, 5) and (14, 14), the corners of the part,
    // and (4, 4) and (15, 15) just outside it.
    GX_SURFACE& img = d.image();
    const uint32_t inside = rgb(img, 200, 0, 0);
    const uint32_t outside = rgb(img, 0, 200, 0);
    img.lock();
    static_cast<uint32_t*>(img.pixels())[5 * img.pitch() / 4 + 5] = inside;
    static_cast<uint32_t*>(img.pixels())[14 * img.pitch() / 4 + 14] = inside;
    static_cast<uint32_t*>(img.pixels())[4 * img.pitch() / 4 + 4] = outside;
    static_cast<uint32_t*>(img.pixels())[15 * img.pitch() / 4 + 15] = outside;
    img.unlock();
    img.fill_rectangle_figure(GX_RECTANGLE(20, 20, 39, 39));  // white, outside the part

    d.draw_part(GX_BLITTING_RECTANGLE(5, 5, 10, 10), s);
    EXPECT_EQ(read_pixel(s, 100, 100), value_of(s, 200, 0, 0));
    EXPECT_EQ(read_pixel(s, 109, 109), value_of(s, 200, 0, 0));
    EXPECT_EQ(lit_count(s, 0, 0, 160, 160), 2);
    // The surface's clipping and origin are back.
    EXPECT_EQ(s.clipping_rectangle()->out(), "(X1: 0, Y1: 0, X2: 160, Y2: 160)");
    EXPECT_EQ(s.visible_area().out(), "(X1: 0, Y1: 0, X2: 160, Y2: 160)");
}

class Containers : public graphics_test {};

TEST_F(Containers, AnEmptyContainerIsZeroSizedAndDrawsNothing) {
    GX_SURFACE s(new_rgb(20, 20));
    GX_DRAWABLE_CONTAINER c;
    EXPECT_TRUE(c.is_visible());
    EXPECT_EQ(c.width(), 0);
    EXPECT_EQ(c.height(), 0);
    c.draw(s);
    EXPECT_EQ(lit_count(s, 0, 0, 20, 20), 0);
}

TEST_F(Containers, TheExtentReachesTheFarthestItemEdgeAndNeverBelowZero) {
    struct extent_case {
        const char* name;
        std::vector<std::array<int32_t, 4>> items;  // x, y, w, h
        int32_t width, height;
    };
    const extent_case cases[] = {
        {"one item", {{10, 10, 20, 20}}, 30, 30},
        {"left of zero", {{-30, 0, 20, 5}}, 0, 5},
        {"above zero", {{0, -30, 5, 20}}, 5, 0},
        {"farthest wins", {{0, 0, 5, 50}, {40, 2, 7, 3}}, 47, 50},
    };
    for (const auto& c : cases) {
        GX_DRAWABLE_CONTAINER box;
        for (const auto& i : c.items) box.extend(std::make_shared<picture>(i[0], i[1], i[2], i[3], GX_COLOR(1, 1, 1)));
        EXPECT_EQ(box.width(), c.width) << c.name;
        EXPECT_EQ(box.height(), c.height) << c.name;
    }
}

TEST_F(Containers, ItemsAreDrawnRelativeToTheContainerInListOrder) {
    GX_SURFACE s(new_rgb(200, 100));
    GX_DRAWABLE_CONTAINER c;
    c.set_x_y(100, 50);
    auto below = std::make_shared<picture>(10, 10, 20, 20, GX_COLOR(200, 0, 0));
    auto above = std::make_shared<picture>(20, 20, 20, 20, GX_COLOR(0, 200, 0));
    c.extend(below);
    c.extend(above);
    c.draw(s);
    EXPECT_EQ(read_pixel(s, 110, 60), value_of(s, 200, 0, 0));
    EXPECT_EQ(read_pixel(s, 109, 60), 0u);
    EXPECT_EQ(read_pixel(s, 125, 75), value_of(s, 0, 200, 0));  // the later item is on top
    EXPECT_EQ(read_pixel(s, 139, 89), value_of(s, 0, 200, 0));
    EXPECT_EQ(lit_count(s, 0, 0, 200, 100), 400 + 400 - 100);
    EXPECT_EQ(s.visible_area().out(), "(X1: 0, Y1: 0, X2: 200, Y2: 100)");
    EXPECT_EQ(s.clipping_rectangle()->out(), "(X1: 0, Y1: 0, X2: 200, Y2: 100)");

    // Moving the top item to the front puts it below.
    c.prune(above.get());
    c.put_front(above);
    EXPECT_EQ(c.i_th(1), above);
    s.clear();
    c.draw(s);
    EXPECT_EQ(read_pixel(s, 125, 75), value_of(s, 200, 0, 0));
}

TEST_F(Containers, ItemsAreClippedToTheContainerAndItsSurroundingClip) {
    GX_SURFACE s(new_rgb(60, 60));
    GX_DRAWABLE_CONTAINER c;
    c.set_x_y(10, 10);
    c.extend(std::make_shared<picture>(-5, 0, 10, 10, GX_COLOR(255, 255, 255)));  // hangs off the left
    c.draw(s);
    EXPECT_EQ(lit_count(s, 0, 0, 60, 60), 50);
    EXPECT_EQ(read_pixel(s, 9, 10), 0u);
    EXPECT_NE(read_pixel(s, 10, 10), 0u);

    // A clip set before the container still holds inside it.
    GX_SURFACE t(new_rgb(60, 60));
    t.set_clipping(GX_RECTANGLE(0, 0, 12, 60));
    c.draw(t);
    EXPECT_EQ(lit_count(t, 0, 0, 60, 60), 20);
}

TEST_F(Containers, NestedContainersAddTheirOffsets) {
    GX_SURFACE s(new_rgb(60, 60));
    auto inner = std::make_shared<GX_DRAWABLE_CONTAINER>();
    inner->set_x_y(5, 6);
    inner->extend(std::make_shared<picture>(1, 2, 3, 3, GX_COLOR(255, 255, 255)));
    GX_DRAWABLE_CONTAINER outer;
    outer.set_x_y(20, 30);
    outer.extend(inner);
    outer.draw(s);
    EXPECT_NE(read_pixel(s, 26, 38), 0u);
    EXPECT_EQ(read_pixel(s, 25, 38), 0u);
    EXPECT_EQ(lit_count(s, 0, 0, 60, 60), 9);
}

TEST_F(Containers, AnInvisibleContainerDrawsNothing) {
    GX_SURFACE s(new_rgb(20, 20));
    GX_DRAWABLE_CONTAINER c;
    c.extend(std::make_shared<picture>(0, 0, 5, 5, GX_COLOR(255, 255, 255)));
    c.set_visibility(false);
    c.draw(s);
    EXPECT_EQ(lit_count(s, 0, 0, 20, 20), 0);
}

// A picture whose drawing runs a script first (drops an owner, changes a list).
class scripted_picture : public picture {
public:
    using picture::picture;
    std::function<void()> on_draw;
    void draw(GX_SURFACE& surface) override {
        if (auto script = std::exchange(on_draw, nullptr)) script();
        picture::draw(surface);
    }
};

TEST_F(Containers, AnItemMayDropTheContainersLastOwnerOrChangeTheListWhileItDraws) {
    GX_SURFACE s(new_rgb(60, 20));
    auto owner = std::make_shared<GX_DRAWABLE_CONTAINER>();
    std::weak_ptr<GX_DRAWABLE_CONTAINER> watch = owner;
    auto first = std::make_shared<scripted_picture>(0, 0, 5, 5, GX_COLOR(255, 255, 255));
    auto second = std::make_shared<picture>(10, 0, 5, 5, GX_COLOR(255, 255, 255));
    auto third = std::make_shared<picture>(20, 0, 5, 5, GX_COLOR(255, 255, 255));
    owner->extend(first);
    owner->extend(second);
    owner->extend(third);
    GX_DRAWABLE_CONTAINER* raw = owner.get();
    // The first item lets go of the container and takes the second one out
    // and puts a fourth in: the walk draws the first and the third only.
    first->on_draw = [&] {
        raw->prune(second.get());
        raw->extend(std::make_shared<picture>(30, 0, 5, 5, GX_COLOR(255, 255, 255)));
        owner.reset();
    };
    raw->draw(s);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(lit_count(s, 0, 0, 60, 20), 50);
    EXPECT_NE(read_pixel(s, 20, 0), 0u);
    EXPECT_EQ(read_pixel(s, 10, 0), 0u);
    EXPECT_EQ(read_pixel(s, 30, 0), 0u);
}

}  // namespace
