// gx_combo_box.h: GX_COMBOBOX<G>, a list that shows its selected element in
// one row with a down arrow, and a drop-down text list of the same elements.
//
// A left click on the box shows the drop-down list in the running component
// scene, just below the box and as wide as it, or hides it again; a selection
// made in the drop-down list becomes the box's selection (with its own
// notice) and hides the list. Showing or hiding without a running component
// scene is a warning (7001 to 7004) and changes nothing.
//
// The box and its drop-down list always hold the same elements: a change of
// either one's elements, through whichever interface (the box, a GX_LIST<G>&
// to it, or list()), is copied to the other. The drop-down list shows the
// box's selection, also one made by set_selected_index.
//
// While the list is shown, an invisible layer under it covers the rest of
// the screen: a press anywhere but on the list closes the list (the press
// goes no further). The open list follows changes of the elements in size.
// Hiding, disabling or removing the box (or a parent), or destroying it,
// closes the list before the next input or frame reaches anything (the
// scene's input owner sees to it, whatever the way: a move into a hidden
// panel too). Clearing the elements (make_list, on the box or on the list)
// drops the selection with a selection_changed notice of none.
//
// The box owns its drop-down list and the layer; while shown, the scene
// holds both too. The list refers back to the box through a guard. The box
// and its list share one font and one to_string_agent. Made with
// gx_make_combo_box.
#pragma once

#include <SDL/SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/gx_error_handler.h"
#include "engine/widgets/gx_component_scene.h"
#include "engine/widgets/gx_list.h"
#include "engine/widgets/gx_text_list.h"
#include "engine/widgets/gx_theme.h"

template <class G>
class GX_COMBOBOX : public GX_LIST<G>, public GX_TEXT_ELEMENTS {
public:
    using to_string_type = std::function<std::string(const G&)>;

    GX_COMBOBOX() = default;

    // make_list, the agent, the drop-down list (which set_font reaches from
    // the delegate's prepare), make_widget, the subscriptions, then
    // resize_to_optimal_size.
    void make(to_string_type to_string) {
        this->make_list();
        to_string_agent_ = std::move(to_string);
        drop_down_ = std::make_shared<drop_down_list>();
        drop_down_->make(to_string_agent_);
        drop_down_->set_box(this);
        list_ = drop_down_;
        list_->hide();
        this->make_widget();
        gx_subscribe_leading(this->mouse_button_down_event, [this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e) {
            if (e->button() != SDL_BUTTON_LEFT) return;
            if (is_list_visible_) {
                hide_list();
            } else {
                show_list();
            }
        });
        GX_GUARD<GX_WIDGET> box(this);
        list_->selection_changed_event.subscribe([this, box](const std::optional<G>&) {
            if (box.get() == nullptr) return;
            take_list_selection();
        });
        layer_ = std::make_shared<dismiss_layer>();
        layer_->make_component();
        layer_->set_keyboard_sensitive(false);
        layer_->mouse_button_down_event.subscribe([this, box](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>&, GX_WIDGET*) {
            if (box.get() != nullptr && is_list_visible_) close_list();
        });
        this->resize_to_optimal_size();
    }
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override {
        return theme_delegates().combobox_delegate_factory(*this);
    }

    const to_string_type& to_string_agent() const { return to_string_agent_; }
    const std::shared_ptr<GX_TEXTLIST<G>>& list() const { return list_; }
    bool is_list_visible() const { return is_list_visible_; }

    // The widget's set_font, then the same font on the drop-down list.
    void set_font(std::shared_ptr<GX_FONT> font) override {
        GX_WIDGET::set_font(font);
        if (list_) list_->set_font(std::move(font));
    }

    // The list's versions, then the drop-down list shows the selection.
    void set_selected_index(int32_t i) override {
        GX_LIST<G>::set_selected_index(i);
        if (drop_down_) drop_down_->show_selection(this->selected_index());
    }
    void clear_selection() override {
        GX_LIST<G>::clear_selection();
        if (drop_down_) drop_down_->show_selection(0);
    }
    std::string element_text(int32_t i) const override {
        return to_string_agent_ ? to_string_agent_(this->element(i)) : std::string();
    }
    // The text of the selected element, none without selection.
    std::optional<std::string> selected_text() const {
        if (!this->has_selected_element()) return std::nullopt;
        return element_text(this->selected_index());
    }

    // Adds the drop-down list to the running component scene below the box,
    // as wide as the box and as high as its elements, and shows it; above
    // the box when there is no room below, and kept on the screen when
    // there is room on neither side. The scene's input owner closes it when
    // the box can no longer take input.
    void show_list() {
        GX_COMPONENT_SCENE* scene = running_component_scene(GX_ERROR_CODES::combobox_show_no_scene,
                                                             GX_ERROR_CODES::combobox_show_not_component_scene);
        if (scene == nullptr) return;
        list_->set_has_void_element(this->has_void_element());
        const int32_t list_height = list_->optimal_height();
        int32_t y = this->absolute_y() + this->height();
        if (y + list_height > scene->screen_height()) {
            const int32_t above = this->absolute_y() - list_height;
            y = above >= 0 ? above : std::max(0, scene->screen_height() - list_height);
        }
        list_->set_position(this->absolute_x(), y);
        list_->set_size(this->width(), list_height);
        // The layer right under the list, both on top of everything else.
        scene->remove_component(*list_);
        scene->remove_component(*layer_);
        layer_->set_position(0, 0);
        layer_->set_size(scene->screen_width(), scene->screen_height());
        scene->add_component(layer_);
        scene->add_component(list_);
        list_->show();
        shown_in_ = scene;
        is_list_visible_ = true;
        GX_GUARD<GX_COMBOBOX> box(this);
        scene->input_owner().open_popup(*this, {list_.get(), layer_.get()}, [box] {
            if (GX_COMBOBOX* b = box.get(); b != nullptr && b->is_list_visible_) b->close_list();
        });
    }
    // Takes the drop-down list out of the running component scene.
    void hide_list() {
        GX_COMPONENT_SCENE* scene = running_component_scene(GX_ERROR_CODES::combobox_hide_no_scene,
                                                             GX_ERROR_CODES::combobox_hide_not_component_scene);
        if (scene == nullptr) return;
        close_list();
    }

protected:
    // The box's elements changed: the drop-down list takes them.
    void elements_changed() override {
        if (drop_down_) drop_down_->mirror(*this);
        fit_list();
    }

private:
    // The drop-down list, which hands changes of its own elements back to
    // its box.
    class drop_down_list : public GX_TEXTLIST<G> {
    public:
        void set_box(GX_COMBOBOX* box) { box_ = box; }
        // The box's elements and selection, without notices.
        void mirror(const GX_COMBOBOX& box) {
            this->assign_elements(box.elements());
            this->assign_selection(box.selected_index());
        }
        void show_selection(int32_t i) { this->assign_selection(i); }

    protected:
        void elements_changed() override {
            if (GX_COMBOBOX* box = box_.get()) box->take_list_elements();
        }
        // The box announces a selection the elements took away.
        void selection_dropped() override {}

    private:
        GX_GUARD<GX_COMBOBOX> box_;
    };

    // The drop-down list's elements changed: the box takes them and the list
    // shows what is left of the box's selection.
    void take_list_elements() {
        const bool had_selection = this->selected_element().has_value();
        this->assign_elements(list_->elements());
        drop_down_->show_selection(this->selected_index());
        if (had_selection && !this->selected_element().has_value()) this->selection_dropped();
        fit_list();
    }

    // The open list as high as its elements.
    void fit_list() {
        if (is_list_visible_) list_->set_size(this->width(), list_->optimal_height());
    }

    // Takes the list and the layer out of the scene they were shown in.
    void close_list() {
        is_list_visible_ = false;
        const auto list = list_;
        const auto layer = layer_;
        list->hide();
        if (GX_COMPONENT_SCENE* scene = shown_in_.get()) {
            scene->remove_component(*layer);
            scene->remove_component(*list);
        }
        shown_in_.reset();
    }

    // Covers the screen under the open list; draws nothing.
    class dismiss_layer : public GX_COMPONENT {
    public:
        void prepare_drawing() override {}
        void redraw() override {}
        void draw() override {}
    };

    GX_COMPONENT_SCENE* running_component_scene(int32_t no_scene, int32_t wrong_scene) {
        GX_SCENE* scene = running_scene();
        if (scene == nullptr) {
            error_handler().raise_warning(no_scene);
            return nullptr;
        }
        auto* component_scene = dynamic_cast<GX_COMPONENT_SCENE*>(scene);
        if (component_scene == nullptr) error_handler().raise_warning(wrong_scene);
        return component_scene;
    }

    void take_list_selection() {
        const int32_t i = list_->selected_index();
        if (i >= 1 && i <= this->count()) {
            this->set_selected_index(i);
        } else {
            this->clear_selection();
        }
        if (is_list_visible_) hide_list();
    }

    to_string_type to_string_agent_;
    std::shared_ptr<drop_down_list> drop_down_;
    // The same object as drop_down_, as the text list it is to callers.
    std::shared_ptr<GX_TEXTLIST<G>> list_;
    std::shared_ptr<dismiss_layer> layer_;
    GX_GUARD<GX_COMPONENT_SCENE> shown_in_;
    bool is_list_visible_ = false;
};

template <class G>
std::shared_ptr<GX_COMBOBOX<G>> gx_make_combo_box(typename GX_COMBOBOX<G>::to_string_type to_string) {
    auto box = std::make_shared<GX_COMBOBOX<G>>();
    box->make(std::move(to_string));
    return box;
}

// A combo box of texts shown as they are.
inline std::shared_ptr<GX_COMBOBOX<std::string>> gx_make_combo_box() {
    return gx_make_combo_box<std::string>([](const std::string& s) { return s; });
}
