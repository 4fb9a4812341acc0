// gx_eclipse_delegates.h: the bevelled delegates of the button and the
// checkbox, which the default theme puts in place of the basic ones.
//
// The button delegate is the one delegate with state: the seven backgrounds
// and borders of its states, made anew by every prepare and shared by every
// button it draws (it owns them). The checkbox delegate is stateless.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/widgets/gx_background.h"
#include "engine/widgets/gx_border.h"
#include "engine/widgets/gx_widget_delegate.h"

// A light-grey state background over the whole button, the content, then a
// raised frame (sunken while pressed).
class GX_ECLIPSE_BUTTON_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    // The base look, button text colour and background, then the seven state
    // objects made anew.
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;

    const std::shared_ptr<GX_BACKGROUND>& normal_background() const { return normal_background_; }
    const std::shared_ptr<GX_BACKGROUND>& hover_background() const { return hover_background_; }
    const std::shared_ptr<GX_BACKGROUND>& pressed_background() const { return pressed_background_; }
    const std::shared_ptr<GX_BACKGROUND>& disabled_background() const { return disabled_background_; }
    const std::shared_ptr<GX_BORDER>& normal_border() const { return normal_border_; }
    const std::shared_ptr<GX_BORDER>& hover_border() const { return hover_border_; }
    const std::shared_ptr<GX_BORDER>& pressed_border() const { return pressed_border_; }

private:
    std::shared_ptr<GX_BACKGROUND> normal_background_;
    std::shared_ptr<GX_BACKGROUND> hover_background_;
    std::shared_ptr<GX_BACKGROUND> pressed_background_;
    std::shared_ptr<GX_BACKGROUND> disabled_background_;
    std::shared_ptr<GX_BORDER> normal_border_;
    std::shared_ptr<GX_BORDER> hover_border_;
    std::shared_ptr<GX_BORDER> pressed_border_;
};

// Transparent background; an 11 x 11 box in standard_background in a sunken
// bevel, ticked while checked, the text right of it.
class GX_ECLIPSE_CHECKBOX_DELEGATE : public GX_WIDGET_DELEGATE {
public:
    void prepare(GX_WIDGET& widget) override;
    int32_t optimal_width(GX_WIDGET& widget) override;
    int32_t optimal_height(GX_WIDGET& widget) override;
    void draw_body(GX_WIDGET& widget) override;
};
