/*
 * Builds and drives a context menu. make leaves it hidden and disabled. add_item stacks item
 * widgets and sizes the menu to the widest. show_menu pulls the menu back onto the screen and
 * enables it. close_menu and close_menu_chain hide it along with any open submenus. Clicking an
 * item that is not a menu item closes the whole chain of menus; the click handler reaches the menu
 * through a guard rather than a raw pointer. Pointer motion selects the item under it using the
 * list delegate's hit test.
 */
#include "engine/widgets/gx_context_menu.h"

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_list_delegates.h"
#include "engine/widgets/gx_menu_item.h"
#include "engine/widgets/gx_theme.h"

void GX_CONTEXT_MENU::make() {
    make_list();
    make_widget();
    disable();
    hide();
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_CONTEXT_MENU::default_delegate() {
    return theme_delegates().context_menu_delegate_factory(*this);
}

void GX_CONTEXT_MENU::set_selection_background_color(std::shared_ptr<GX_COLOR> c) {
    selection_background_color_ = std::move(c);
    set_changed();
}

void GX_CONTEXT_MENU::set_selection_foreground_color(std::shared_ptr<GX_COLOR> c) {
    selection_foreground_color_ = std::move(c);
    set_changed();
}

void GX_CONTEXT_MENU::set_parent_menu_item(GX_MENU_ITEM* item) { parent_menu_item_ = GX_GUARD<GX_MENU_ITEM>(item); }

void GX_CONTEXT_MENU::check_element(const std::shared_ptr<GX_WIDGET>& element) {
    // The menu lays out, draws and enables its elements as widgets.
    if (!element) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_CONTEXT_MENU.add_element: no item"});
    }
}

void GX_CONTEXT_MENU::add_item(std::shared_ptr<GX_WIDGET> item) {
    if (!item) error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_CONTEXT_MENU.add_item: no item"});
    add_element(item);
    // w is read before the item joins the widgets and is compared with the new item's own width.
    // For example, with w = 100, an item 80 wide is stretched to 95, while an item 120 wide makes
    // every element as wide as the fresh optimal width less 5.
    const int32_t w = optimal_width();
    add_widget(item);
    // The menu's current height is just below the items already stacked, so the new item goes at
    // the bottom.
    item->set_position(5, height());
    if (item->width() <= w - 5) {
        item->set_width(w - 5);
    } else {
        for (const auto& element : elements()) element->set_width(optimal_width() - 5);
    }
    // The menu is resized only after all the widths are settled.
    resize_to_optimal_size();
    // Only plain widgets get close-on-click here; menu items are left out.
    if (dynamic_cast<GX_MENU_ITEM*>(item.get()) == nullptr) {
        // The item may outlive the menu (whoever else holds it).
        GX_GUARD<GX_WIDGET> menu(this);
        // The callback finds the menu only through the guard and the cast, so if no context menu
        // is there, it does nothing.
        gx_subscribe_leading(item->mouse_clicked_event, [menu] {
            if (auto* m = dynamic_cast<GX_CONTEXT_MENU*>(menu.get())) m->close_menu_chain();
        });
    }
}

void GX_CONTEXT_MENU::show_menu() {
    // Over copies: an item's enable or close may change the items.
    const std::vector<std::shared_ptr<GX_WIDGET>> items = elements();
    for (const auto& element : items) {
        auto* item = dynamic_cast<GX_MENU_ITEM*>(element.get());
        // Submenus left open from an earlier showing are hidden before the menu appears.
        if (item != nullptr && item->menu()->is_visible()) item->hide_submenu();
    }
    const GX_VIDEO_SUBSYSTEM& video = video_subsystem();
    // For example, a 120-wide menu at absolute x 700 on an 800-wide surface would end at 820, so
    // it moves to x − 120.
    if (absolute_x() + width() > video.video_surface_width()) set_position(x() - width(), y());
    if (absolute_y() + height() > video.video_surface_height()) set_position(x(), y() - height());
    // Items are enabled before the menu itself; close_menu disables them after hiding the menu.
    for (const auto& element : items) element->enable();
    show();
    enable();
}

void GX_CONTEXT_MENU::close_menu() {
    hide();
    clear_selection();
    disable();
    const std::vector<std::shared_ptr<GX_WIDGET>> items = elements();
    for (const auto& element : items) {
        auto* item = dynamic_cast<GX_MENU_ITEM*>(element.get());
        if (item != nullptr && item->menu()->is_visible()) item->hide_submenu();
        element->disable();
    }
}

void GX_CONTEXT_MENU::close_menu_chain() {
    // The recursion walks outward, so the outermost menu closes first and this one last. It stops
    // at an item that is hidden or whose parent is not a visible context menu.
    GX_MENU_ITEM* item = parent_menu_item();
    if (item != nullptr && item->is_visible()) {
        auto* outer = dynamic_cast<GX_CONTEXT_MENU*>(item->parent_widget());
        if (outer != nullptr && outer->is_visible()) outer->close_menu_chain();
    }
    close_menu();
}

void GX_CONTEXT_MENU::handle_mouse_moved(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) {
    int32_t i = -1;
    // Without a list delegate, i stays −1 and the selection is cleared.
    if (auto* d = dynamic_cast<GX_LIST_DELEGATE*>(delegate().get())) i = d->element_index_at(*this, event->x(), event->y());
    // Valid indices run from 1 to count. A result of 0, −1 or beyond count means no item is under
    // the pointer.
    if (i <= 0 || i > count()) {
        clear_selection();
    } else if (i != selected_index()) {
        set_selected_index(i);
    }
    GX_WIDGET::handle_mouse_moved(event);
}

void GX_CONTEXT_MENU::handle_mouse_exited() {
    // When the shared mouse focus is a menu item, the method returns before the base exit handler
    // runs, as well as before clearing.
    if (dynamic_cast<GX_MENU_ITEM*>(::mouse_focus().current_focus()) != nullptr) return;
    clear_selection();
    GX_WIDGET::handle_mouse_exited();
}

std::shared_ptr<GX_CONTEXT_MENU> gx_make_context_menu() {
    // The menu is returned already made: hidden, disabled and empty.
    auto menu = std::make_shared<GX_CONTEXT_MENU>();
    menu->make();
    return menu;
}
