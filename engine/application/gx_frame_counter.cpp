// gx_frame_counter.cpp: counting frames and showing their rate.
#include "engine/application/gx_frame_counter.h"

#include "engine/base/gx_support.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_standard_fonts.h"

GX_FRAME_COUNTER::GX_FRAME_COUNTER()
    : str_(std::make_unique<GX_STRING>("??.? fps", standard_bmp_fonts().small_vera_font())) {
    set_visibility(true);
}

std::string GX_FRAME_COUNTER::rate_text(double rate) {
    // For example, 33.333333333333336 is cut to "33.3".
    return gx_out_double(rate).substr(0, 4) + " fps";
}

void GX_FRAME_COUNTER::update() {
    count_ = gx_ticks_add(count_, 1);
    // The count is checked after each increment, so the text changes on frames 10, 20 and so on;
    // rate is ten frames times 1000 divided by the ticks elapsed, so 300 elapsed ticks gives 33.3.
    if (count_ % 10 == 0) {
        const int32_t elapsed = gx_ticks_sub(gx_time().ticks(), last_call_);
        str_->set_value(rate_text(10000.0 / elapsed));
        // The ticks are read again, so the time spent setting the text falls into the next
        // interval.
        last_call_ = gx_time().ticks();
    }
}

void GX_FRAME_COUNTER::draw(GX_SURFACE& surface) {
    if (!is_visible()) {
        return;
    }
    update();
    str_->set_x_y(x(), y());
    str_->draw(surface);
}

void GX_FRAME_COUNTER::draw_part(const GX_BLITTING_RECTANGLE& part, GX_SURFACE& surface) {
    if (!is_visible()) {
        return;
    }
    update();
    str_->set_x_y(x(), y());
    str_->draw_part(part, surface);
}
