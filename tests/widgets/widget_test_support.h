// Helpers of the widget tests: a screen from the video subsystem (widget
// surfaces need a video mode), a clock the tests move by hand, a delegate, a
// background and a border that write down what they are asked and paint
// plain colours, a concrete widget built on them, and SDL input events.
#pragma once

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_widget.h"
#include "tests/support/fake_clock.h"
#include "tests/support/graphics/pixels.h"
#include "tests/support/platform/stale_events.h"
#include "tests/widgets/sdl_mouse_buttons.h"

namespace gx_widget_test {

using log_type = std::vector<std::string>;

// The RGB of a pixel (widget surfaces are ARGB with alpha always 255).
using gx_test::rgb_at;

// Paints the whole surface in one colour and notes each call in a log.
class fill_background : public GX_BACKGROUND {
public:
    fill_background(uint32_t rgb, log_type* log = nullptr, std::string name = "background")
        : color_(GX_COLOR((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255)), log_(log), name_(std::move(name)) {}
    void draw(GX_WIDGET& w) override {
        if (log_) log_->push_back(name_);
        w.surface()->fill(color_);
    }

private:
    GX_COLOR color_;
    log_type* log_;
    std::string name_;
};

// A one-pixel frame of the given width on every side.
class frame_border : public GX_BORDER {
public:
    frame_border(uint32_t rgb, int32_t side, log_type* log = nullptr)
        : color_(GX_COLOR((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255)), log_(log) {
        set_sides(side, side, side, side);
    }
    void draw(GX_WIDGET& w) override {
        if (log_) log_->push_back("border");
        w.surface()->draw_rectangle(0, 0, std::max(w.width(), 1) - 1, std::max(w.height(), 1) - 1, color_);
    }

private:
    GX_COLOR color_;
    log_type* log_;
};

// Counts body renders, answers a fixed optimal size and paints a 2x2 block
// of its colour at (1, 1) of the body.
class counting_delegate : public GX_WIDGET_DELEGATE {
public:
    explicit counting_delegate(int32_t optimal_w = 40, int32_t optimal_h = 30) : w_(optimal_w), h_(optimal_h) {}
    // Like the theme's delegates, which set font and colours, it marks the widget.
    void prepare(GX_WIDGET& w) override {
        ++prepares;
        w.set_changed();
    }
    int32_t optimal_width(GX_WIDGET&) override { return w_; }
    int32_t optimal_height(GX_WIDGET&) override { return h_; }
    void draw_body(GX_WIDGET& w) override {
        ++bodies;
        if (log) log->push_back("body " + name_of(w));
        if (has_color) w.surface()->draw_box(1, 1, 2, 2, color);
    }
    static std::string name_of(GX_WIDGET& w);

    int prepares = 0;
    int bodies = 0;
    log_type* log = nullptr;
    bool has_color = false;
    GX_COLOR color{0, 0, 0};

private:
    int32_t w_;
    int32_t h_;
};

// A widget whose kind's delegate is the one handed in (a fresh counting
// delegate by default), with a name for logs.
class test_widget : public GX_WIDGET {
public:
    explicit test_widget(std::string name = "w", std::shared_ptr<GX_WIDGET_DELEGATE> d = nullptr)
        : name(std::move(name)), kind_delegate_(d ? std::move(d) : std::make_shared<counting_delegate>()) {}
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override { return kind_delegate_; }
    void update() override {
        ++updates;
        GX_WIDGET::update();
    }
    counting_delegate& counter() { return dynamic_cast<counting_delegate&>(*delegate()); }

    std::string name;
    int updates = 0;

private:
    std::shared_ptr<GX_WIDGET_DELEGATE> kind_delegate_;
};

inline std::string counting_delegate::name_of(GX_WIDGET& w) {
    auto* t = dynamic_cast<test_widget*>(&w);
    return t ? t->name : "?";
}

inline std::shared_ptr<test_widget> make_widget(int32_t w, int32_t h, std::string name = "w") {
    auto widget = std::make_shared<test_widget>(std::move(name));
    widget->make_with_size(w, h);
    return widget;
}

// A widget of the size, placed at (x, y) in `parent`.
template <class W>
std::shared_ptr<W> add_placed(GX_WIDGET& parent, int32_t w, int32_t h, int32_t x, int32_t y) {
    auto widget = gx_make_with_size<W>(w, h);
    widget->set_position(x, y);
    parent.add_widget(widget);
    return widget;
}

// The video subsystem enabled with a small software screen, an empty queue,
// clear focus holders and a hand-moved clock.
class widget_test : public ::testing::Test {
protected:
    static constexpr int32_t screen_width = 160;
    static constexpr int32_t screen_height = 120;

    widget_test() = default;
    // A screen of another size (a game's screen, say).
    widget_test(int32_t width, int32_t height) : width_(width), height_(height) {}

    void SetUp() override {
        GX_VIDEO_SUBSYSTEM& video = video_subsystem();
        video.set_video_surface_width(width_);
        video.set_video_surface_height(height_);
        video.set_video_surface_bpp(32);
        video.set_software_surface(true);
        video.set_opengl(false);
        video.enable();
        gx_test::drain_stale_events();
        component_event_queue().flush();
        keyboard_focus().set_default_focus(nullptr);
        keyboard_focus().set_focus(nullptr);
        keyboard_focus().clear_new_focus();
        mouse_focus().set_focus(nullptr);
        set_sdl_mouse_buttons(0);
    }
    void TearDown() override {
        component_event_queue().flush();
        video_subsystem().disable();
    }

    GX_VIDEO_SURFACE& screen() { return *video_subsystem().video_surface(); }

    gx_test::fake_clock clock_{1000};
    int32_t& now_ = clock_.now;

private:
    int32_t width_ = screen_width;
    int32_t height_ = screen_height;
};

inline SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    return e;
}

inline SDL_Event button(bool down, int x, int y, int which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(which);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

// A key event; SDL fills the Unicode in only on presses.
inline SDL_Event key(bool down, int sym, int unicode = 0, int mods = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mods);
    e.key.keysym.unicode = static_cast<Uint16>(unicode);
    return e;
}

inline std::shared_ptr<GX_MOUSEMOTION_EVENT> motion_event(int x, int y) {
    return std::make_shared<GX_MOUSEMOTION_EVENT>(motion(x, y));
}
inline std::shared_ptr<GX_MOUSEBUTTON_EVENT> button_event(bool down, int x, int y, int which = SDL_BUTTON_LEFT) {
    return std::make_shared<GX_MOUSEBUTTON_EVENT>(button(down, x, y, which));
}

}  // namespace gx_widget_test
