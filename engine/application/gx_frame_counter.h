// gx_frame_counter.h: GX_FRAME_COUNTER, a drawable that shows how often it is
// drawn, in frames per second ("33.3 fps").
//
// Each draw (whole or in part) of a visible counter counts one frame; every
// tenth frame the rate over the last ten is worked out from gx_time()'s ticks
// and becomes the text. The text is a GX_STRING in the small standard bitmap
// font, owned by the counter; its first use loads the standard bitmap fonts.
// The counter's size is its text's, so it changes with the text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/gx_drawable.h"
#include "engine/graphics/gx_string.h"

class GX_FRAME_COUNTER : public GX_DRAWABLE {
public:
    // make: visible, showing "??.? fps" until the tenth frame.
    GX_FRAME_COUNTER();

    const GX_STRING& str() const { return *str_; }
    int32_t count() const { return count_; }
    int32_t last_call() const { return last_call_; }

    // Counts one frame; on every tenth, the rate becomes the text.
    void update();
    // When visible: update, then the text at the counter's position.
    void draw(GX_SURFACE& surface) override;
    void draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface) override;

    int32_t width() const override { return str_->width(); }
    int32_t height() const override { return str_->height(); }

    // The text of a rate: "%.17g" cut to four characters, then " fps".
    static std::string rate_text(double rate);

private:
    std::unique_ptr<GX_STRING> str_;
    int32_t count_ = 0;
    int32_t last_call_ = 0;
};
