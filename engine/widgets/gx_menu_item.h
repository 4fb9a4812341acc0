// gx_menu_item.h: GX_MENU_ITEM, a label in a context menu that owns a
// submenu; the submenu opens beside the item when the pointer enters or
// clicks the item, and closes when it leaves.
//
// The item owns its submenu (made with the item, which names itself as the
// submenu's parent_menu_item, so a click deep down closes the whole chain).
// It is drawn by the label delegate. Made with gx_make_with_text<GX_MENU_ITEM>.
#pragma once

#include <memory>
#include <string>

#include "engine/widgets/gx_context_menu.h"
#include "engine/widgets/gx_label.h"

class GX_MENU_ITEM : public GX_LABEL {
public:
    GX_MENU_ITEM() = default;

    // The submenu, the label's make_with_text, then show_submenu on entered
    // and clicked, hide_submenu on exited.
    void make_with_text(std::string text);

    const std::shared_ptr<GX_CONTEXT_MENU>& menu() const { return menu_; }
    // The submenu's add_item (none is its error).
    void add_item(std::shared_ptr<GX_WIDGET> item) { menu_->add_item(std::move(item)); }

    // Places the submenu right of the menu holding this item, overlapping it
    // by 5 pixels (left of it, by 7, at the right screen edge; shifted up at
    // the bottom edge), puts it into the running component scene and shows it.
    void show_submenu();
    void hide_submenu();

private:
    std::shared_ptr<GX_CONTEXT_MENU> menu_;
};
