// gx_scroll_panel.h: GX_SCROLLPANEL, a widget that shows a larger widget
// through a viewport, with a horizontal and a vertical scrollbar that appear
// only when the content does not fit.
//
// The scroll panel owns its two bars and its viewport panel (children, in
// that order, so the viewport is drawn last); the content is a child of the
// viewport, placed at minus the bars' values. The layout runs on every
// delivered resize notice of the panel and when the content is set.
#pragma once

#include <memory>

#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_slider.h"

class GX_SCROLLPANEL : public GX_WIDGET {
public:
    GX_SCROLLPANEL() = default;
    // The bars (0 to 100) and the viewport, the widget steps, the three
    // children, then the layout and scrolling subscriptions.
    void make_widget() override;
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    const std::shared_ptr<GX_WIDGET>& widget() const { return widget_; }
    const std::shared_ptr<GX_SCROLLBAR>& horizontal_scroll_bar() const { return horizontal_scroll_bar_; }
    const std::shared_ptr<GX_SCROLLBAR>& vertical_scroll_bar() const { return vertical_scroll_bar_; }
    const std::shared_ptr<GX_PANEL>& viewport_panel() const { return viewport_panel_; }

    // Replaces the content (none removes it): it goes into the viewport at
    // the bars' current offsets, and the layout runs at once.
    void set_widget(std::shared_ptr<GX_WIDGET> content);
    // Bars shown or hidden and sized for the content, viewport fitted.
    void layout();

private:
    void scroll_horizontally(int32_t v);
    void scroll_vertically(int32_t v);

    std::shared_ptr<GX_WIDGET> widget_;
    std::shared_ptr<GX_SCROLLBAR> horizontal_scroll_bar_;
    std::shared_ptr<GX_SCROLLBAR> vertical_scroll_bar_;
    std::shared_ptr<GX_PANEL> viewport_panel_;
};
