// gx_progress_bar.h: GX_PROGRESS_BAR, a widget that shows how many of a number
// of steps are done: a bar filled current_step / steps of its inner width.
//
// It takes no input; the application sets the steps. Its look comes from the
// theme's progress bar delegate. Made with gx_make_with_size.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/widgets/gx_widget.h"

class GX_PROGRESS_BAR : public GX_WIDGET {
public:
    GX_PROGRESS_BAR() = default;

    // The widget steps, then 10 steps with none done.
    void make_widget() override;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    int32_t steps() const { return steps_; }
    int32_t current_step() const { return current_step_; }

    // Each marks the bar changed; neither resizes it nor checks the range.
    void set_steps(int32_t steps);
    void set_current_step(int32_t step);

private:
    int32_t steps_ = 10;
    int32_t current_step_ = 0;
};
