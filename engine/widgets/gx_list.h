// gx_list.h: GX_LIST_BASE and GX_LIST<G>, the widgets that hold an ordered
// sequence of elements of any type and one selection among them.
//
// GX_LIST_BASE is the part the delegates read without knowing the element
// type: the element count, the empty entry (index 0) and the selected index.
// GX_LIST<G> keeps the elements (by value, positions from 1) and the
// selected element, and announces every selection change, with the element
// selected at that moment, on selection_changed_event through the shared
// component event queue.
//
// Every change of the elements, whichever operation makes it, ends in the
// protected hook elements_changed, so that a list that keeps another in step
// (the combo box and its drop-down list) hears all of them, also when the
// caller holds only a GX_LIST<G>&.
//
// GX_TEXT_ELEMENTS is the view that the text-list and combo-box delegates
// use: the text shown for an element. The list owns its elements and
// channel; whatever the elements own they keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/gx_event_channel.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_widget.h"

class GX_LIST_BASE : public GX_WIDGET {
public:
    virtual int32_t count() const = 0;
    bool has_void_element() const { return has_void_element_; }
    // 0 for no selection or the empty entry.
    int32_t selected_index() const { return selected_index_; }
    bool has_selected_element() const { return selected_index_ > 0; }

    void set_has_void_element(bool b) {
        has_void_element_ = b;
        set_changed();
    }
    // For 1 <= i <= count: selects the element at i and queues the notice,
    // even when it was selected already. Other positions change nothing.
    virtual void set_selected_index(int32_t i) = 0;
    // No selection; queues the notice (with none) even when nothing was
    // selected.
    virtual void clear_selection() = 0;

protected:
    GX_LIST_BASE() = default;
    void assign_selected_index(int32_t i) { selected_index_ = i; }

private:
    bool has_void_element_ = false;
    int32_t selected_index_ = 0;
};

template <class G>
class GX_LIST : public GX_LIST_BASE {
public:
    using element_type = G;

    // (the selected element, or none)
    GX_EVENT_CHANNEL<std::optional<G>> selection_changed_event;

    // Empty, no selection. A selection that this drops is announced (the
    // notice carries none), so subscribers do not go on believing in it;
    // a new list has none to drop. The channel exists from construction.
    void make_list() {
        const bool dropped = selected_element_.has_value();
        elements_impl_.clear();
        selected_element_.reset();
        assign_selected_index(0);
        set_changed();
        if (dropped) selection_dropped();
        elements_changed();
    }

    // Appends e (a list may refuse some elements: check_element).
    void add_element(G element) {
        check_element(element);
        elements_impl_.push_back(std::move(element));
        set_changed();
        elements_changed();
    }
    int32_t count() const override { return static_cast<int32_t>(elements_impl_.size()); }
    // The element at position i (1 <= i <= count).
    const G& element(int32_t i) const { return elements_impl_.at(static_cast<std::size_t>(i - 1)); }
    const std::vector<G>& elements() const { return elements_impl_; }
    const std::optional<G>& selected_element() const { return selected_element_; }
    // Position of the first element equal to e, 0 when there is none.
    int32_t index_of(const G& e) const {
        for (std::size_t i = 0; i < elements_impl_.size(); ++i) {
            if (elements_impl_[i] == e) return static_cast<int32_t>(i + 1);
        }
        return 0;
    }

    void set_selected_index(int32_t i) override {
        // A position outside the list would read past the elements.
        if (i < 1 || i > count()) return;
        selected_element_ = element(i);
        assign_selected_index(i);
        component_event_queue().add(*this, selection_changed_event, selected_element_);
        set_changed();
    }
    void clear_selection() override {
        selected_element_.reset();
        assign_selected_index(0);
        component_event_queue().add(*this, selection_changed_event, selected_element_);
        set_changed();
    }

protected:
    GX_LIST() = default;

    // Runs before an element is added; raises an error for an element the
    // list cannot hold (the context menu's none).
    virtual void check_element(const G&) {}
    // Runs after every change of the elements.
    virtual void elements_changed() {}
    // A change of the elements took the selection away: queues the notice.
    virtual void selection_dropped() { component_event_queue().add(*this, selection_changed_event, selected_element_); }

    // For keeping a list in step with another: take its elements, without
    // elements_changed; a selection past the new end is dropped without a
    // notice, as make_list drops it.
    void assign_elements(const std::vector<G>& elements) {
        elements_impl_ = elements;
        if (selected_index() > count()) assign_selection(0);
        set_changed();
    }
    // Selects position i (none outside 1..count) without a notice.
    void assign_selection(int32_t i) {
        if (i >= 1 && i <= count()) {
            selected_element_ = element(i);
            assign_selected_index(i);
        } else {
            selected_element_.reset();
            assign_selected_index(0);
        }
        set_changed();
    }

private:
    std::vector<G> elements_impl_;
    std::optional<G> selected_element_;
};

// What the text delegates draw of a text list or combo box.
class GX_TEXT_ELEMENTS {
public:
    // The text of the element at i (1 <= i <= count).
    virtual std::string element_text(int32_t i) const = 0;

protected:
    GX_TEXT_ELEMENTS() = default;
    ~GX_TEXT_ELEMENTS() = default;
};
