// gx_text_list.h: GX_TEXTLIST<G>, a list that shows each element as a line of
// text (what its to_string_agent gives for it), the selected one on a box of
// the selection colours, and selects the element under a left click.
//
// The list owns its elements and shares its selection colours with whoever
// handed them in. Its look comes from the theme's text-list delegate. Made
// with gx_make_text_list: sized to its elements at once, its surface arrives
// with the resize notice at the next flush of the component event queue.
#pragma once

#include <SDL/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/widgets/gx_list.h"
#include "engine/widgets/gx_list_delegates.h"
#include "engine/widgets/gx_theme.h"

// The selection colours of a text list, apart from its element type.
class GX_TEXTLIST_COLORS {
public:
    const std::shared_ptr<GX_COLOR>& selection_background_color() const { return selection_background_color_; }
    const std::shared_ptr<GX_COLOR>& selection_foreground_color() const { return selection_foreground_color_; }
    // None: the selected row has no box, or its text is not drawn.
    virtual void set_selection_background_color(std::shared_ptr<GX_COLOR> c) = 0;
    virtual void set_selection_foreground_color(std::shared_ptr<GX_COLOR> c) = 0;

protected:
    GX_TEXTLIST_COLORS() = default;
    ~GX_TEXTLIST_COLORS() = default;
    std::shared_ptr<GX_COLOR> selection_background_color_;
    std::shared_ptr<GX_COLOR> selection_foreground_color_;
};

template <class G>
class GX_TEXTLIST : public GX_LIST<G>, public GX_TEXT_ELEMENTS, public GX_TEXTLIST_COLORS {
public:
    using to_string_type = std::function<std::string(const G&)>;

    GX_TEXTLIST() = default;

    // make_list, the agent, make_widget, the click subscription, then
    // resize_to_optimal_size.
    void make(to_string_type to_string) {
        this->make_list();
        to_string_agent_ = std::move(to_string);
        this->make_widget();
        gx_subscribe_leading(this->mouse_button_down_event,
                             [this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e) { select_at(*e); });
        this->resize_to_optimal_size();
    }
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override {
        return theme_delegates().textlist_delegate_factory(*this);
    }

    const to_string_type& to_string_agent() const { return to_string_agent_; }
    // None shows every element as the empty text.
    void set_to_string_agent(to_string_type f) {
        to_string_agent_ = std::move(f);
        this->set_changed();
    }
    std::string element_text(int32_t i) const override {
        return to_string_agent_ ? to_string_agent_(this->element(i)) : std::string();
    }

    void set_selection_background_color(std::shared_ptr<GX_COLOR> c) override {
        selection_background_color_ = std::move(c);
        this->set_changed();
    }
    void set_selection_foreground_color(std::shared_ptr<GX_COLOR> c) override {
        selection_foreground_color_ = std::move(c);
        this->set_changed();
    }

private:
    // A left click on an element selects it, on the empty entry clears the
    // selection; elsewhere it changes nothing.
    void select_at(const GX_MOUSEBUTTON_EVENT& e) {
        if (e.button() != SDL_BUTTON_LEFT) return;
        auto* d = dynamic_cast<GX_LIST_DELEGATE*>(this->delegate().get());
        if (d == nullptr) return;
        const int32_t i = d->element_index_at(*this, e.x(), e.y());
        if (i == 0 && this->has_void_element()) {
            this->clear_selection();
        } else if (i >= 1 && i <= this->count()) {
            this->set_selected_index(i);
        }
    }

    to_string_type to_string_agent_;
};

template <class G>
std::shared_ptr<GX_TEXTLIST<G>> gx_make_text_list(typename GX_TEXTLIST<G>::to_string_type to_string) {
    auto list = std::make_shared<GX_TEXTLIST<G>>();
    list->make(std::move(to_string));
    return list;
}

// A list of texts shown as they are.
inline std::shared_ptr<GX_TEXTLIST<std::string>> gx_make_text_list() {
    return gx_make_text_list<std::string>([](const std::string& s) { return s; });
}
