/*
 * Holds a progress bar's step count and current step. Each setter stores the value as given and
 * marks the bar changed so it is drawn again.
 */
#include "engine/widgets/gx_progress_bar.h"

#include "engine/widgets/gx_theme.h"

void GX_PROGRESS_BAR::make_widget() {
    GX_WIDGET::make_widget();
    // These defaults are set after the base make_widget: ten steps, none of them done.
    steps_ = 10;
    current_step_ = 0;
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_PROGRESS_BAR::default_delegate() {
    return theme_delegates().progress_bar_delegate_factory(*this);
}

void GX_PROGRESS_BAR::set_steps(int32_t steps) {
    steps_ = steps;
    set_changed();
}

void GX_PROGRESS_BAR::set_current_step(int32_t step) {
    current_step_ = step;
    set_changed();
}
