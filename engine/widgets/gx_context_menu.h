// gx_context_menu.h: GX_CONTEXT_MENU, a vertical list of item widgets that
// shows itself inside the screen, highlights the item under the pointer and
// closes itself (and the menus it was opened from).
//
// The menu owns its items (they are its elements and its child widgets);
// parent_menu_item, the menu item whose submenu it is, is a guard. A new menu
// is hidden, disabled, empty and without a surface until its first size
// notice is flushed. The application puts a top-level menu into its
// component scene; a menu item puts its submenu into the running component
// scene when it opens it. Made with gx_make_context_menu.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/widgets/gx_list.h"

class GX_MENU_ITEM;

class GX_CONTEXT_MENU : public GX_LIST<std::shared_ptr<GX_WIDGET>> {
public:
    GX_CONTEXT_MENU() = default;

    // make_list, make_widget, disable, hide.
    void make();
    std::shared_ptr<GX_WIDGET_DELEGATE> default_delegate() override;

    const std::shared_ptr<GX_COLOR>& selection_background_color() const { return selection_background_color_; }
    const std::shared_ptr<GX_COLOR>& selection_foreground_color() const { return selection_foreground_color_; }
    // Kept for the delegates (the basic ones paint the theme's colours); none
    // is kept as none.
    void set_selection_background_color(std::shared_ptr<GX_COLOR> c);
    void set_selection_foreground_color(std::shared_ptr<GX_COLOR> c);
    GX_MENU_ITEM* parent_menu_item() const { return parent_menu_item_.get(); }
    void set_parent_menu_item(GX_MENU_ITEM* item);

    // Stacks the item below the others, 5 pixels in, gives all items the
    // width of the widest and sizes the menu to them. Clicking an item that
    // is not a menu item closes the chain of open menus. None is error
    // should_never_happen, here and in add_element: every element is an
    // item widget.
    void add_item(std::shared_ptr<GX_WIDGET> item);
    // Closes open submenus, moves the menu left (up) by its own width
    // (height) when it would run off the right (bottom) edge of the screen,
    // then enables the items and shows and enables the menu.
    void show_menu();
    // Hides, clears the selection, disables; closes the items' open
    // submenus and disables the items.
    void close_menu();
    // The menus this one was opened from first (outermost first), then this.
    void close_menu_chain();

    // Selects the item under the pointer (clears the selection elsewhere),
    // then passes the motion on.
    void handle_mouse_moved(const std::shared_ptr<GX_MOUSEMOTION_EVENT>& event) override;
    // Leaving for a menu item's submenu keeps the selection; otherwise it is
    // cleared and the exit passed on.
    void handle_mouse_exited() override;

protected:
    void check_element(const std::shared_ptr<GX_WIDGET>& element) override;

private:
    std::shared_ptr<GX_COLOR> selection_background_color_;
    std::shared_ptr<GX_COLOR> selection_foreground_color_;
    GX_GUARD<GX_MENU_ITEM> parent_menu_item_;
};

std::shared_ptr<GX_CONTEXT_MENU> gx_make_context_menu();
