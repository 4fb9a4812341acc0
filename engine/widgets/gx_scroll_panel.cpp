/*
 * Shows a content widget through a viewport panel, with two scrollbars that appear only when the
 * content is larger than the panel. make_widget must run first, because set_widget and layout
 * dereference the bars and the viewport it creates. A change of a bar's value moves the content to
 * minus that value inside the viewport. layout sizes the bars so that their right values cover the
 * content's overhang.
 */
#include "engine/widgets/gx_scroll_panel.h"

#include "engine/widgets/gx_theme.h"

void GX_SCROLLPANEL::make_widget() {
    horizontal_scroll_bar_ = gx_make_horizontal<GX_SCROLLBAR>(0, 100);
    vertical_scroll_bar_ = gx_make_vertical<GX_SCROLLBAR>(0, 100);
    // Widget steps only: its size comes from the layout.
    viewport_panel_ = std::make_shared<GX_PANEL>();
    viewport_panel_->make_widget();
    GX_WIDGET::make_widget();
    add_widget(horizontal_scroll_bar_);
    add_widget(vertical_scroll_bar_);
    add_widget(viewport_panel_);
    resize_event.subscribe([this] { layout(); });
    // The bars can outlive the panel (anyone may hold them): guard it.
    GX_GUARD<GX_SCROLLPANEL> self(this);
    horizontal_scroll_bar_->position_changed_event.subscribe([self](int32_t v) {
        if (self) self->scroll_horizontally(v);
    });
    vertical_scroll_bar_->position_changed_event.subscribe([self](int32_t v) {
        if (self) self->scroll_vertically(v);
    });
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_SCROLLPANEL::default_delegate() {
    return theme_delegates().scrollpanel_delegate_factory(*this);
}

void GX_SCROLLPANEL::set_widget(std::shared_ptr<GX_WIDGET> content) {
    // The old content leaves the viewport first, or it would stay a child there beside the new
    // one.
    if (widget_) viewport_panel_->remove_widget(*widget_);
    widget_ = std::move(content);
    if (widget_) {
        widget_->set_position(-horizontal_scroll_bar_->current_value(), -vertical_scroll_bar_->current_value());
        viewport_panel_->add_widget(widget_);
    }
    layout();
}

void GX_SCROLLPANEL::layout() {
    GX_SCROLLBAR& h_bar = *horizontal_scroll_bar_;
    GX_SCROLLBAR& v_bar = *vertical_scroll_bar_;
    const int32_t w = width();
    const int32_t h = height();
    const int32_t iw = inner_width();
    const int32_t ih = inner_height();
    int32_t vw = iw;
    int32_t vh = ih;
    if (widget_) {
        // The second test keeps the bar hidden when the panel is no wider than the bar's own
        // optimal width.
        if (widget_->width() > w && w > h_bar.optimal_width()) {
            h_bar.set_size(w - v_bar.optimal_width(), h_bar.optimal_height());
            h_bar.set_position(0, h - h_bar.height());
            // The right value is the overhang: content 500 wide in a panel 200 wide with a
            // vertical bar 14 wide gives 314, so at the far end the content sits at x = -314.
            h_bar.set_right_value(widget_->width() - w + v_bar.width());
            h_bar.show();
            vh = ih - h_bar.height();
            // A bar taller than the inside would make the viewport height negative, so zero is
            // kept instead.
            if (vh <= 0) vh = 0;
        } else {
            h_bar.hide();
        }
        if (widget_->height() > h && h > v_bar.optimal_height()) {
            v_bar.set_size(v_bar.optimal_width(), h - h_bar.optimal_height());
            v_bar.set_position(w - v_bar.width(), 0);
            v_bar.set_right_value(widget_->height() - h + h_bar.height());
            v_bar.show();
            vw = iw - v_bar.width();
            if (vw <= 0) vw = 0;
        } else {
            v_bar.hide();
        }
    }
    viewport_panel_->set_position(border()->left(), border()->top());
    // The viewport starts at the inner top-left corner and loses the space of each shown bar.
    viewport_panel_->set_size(vw, vh);
}

void GX_SCROLLPANEL::scroll_horizontally(int32_t v) {
    // Only x changes, so the vertical scroll is kept.
    if (widget_) widget_->set_position(-v, widget_->y());
}

void GX_SCROLLPANEL::scroll_vertically(int32_t v) {
    if (widget_) widget_->set_position(widget_->x(), -v);
}
