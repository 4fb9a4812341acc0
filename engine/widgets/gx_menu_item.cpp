#include "engine/widgets/gx_menu_item.h"

#include "engine/application/gx_scene.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/widgets/gx_component_scene.h"

void GX_MENU_ITEM::make_with_text(std::string text) {
    menu_ = gx_make_context_menu();
    // Lets a click deep in the submenu close the menus above it too.
    menu_->set_parent_menu_item(this);
    GX_LABEL::make_with_text(std::move(text));
    mouse_entered_event.subscribe([this](GX_WIDGET*) { show_submenu(); });
    gx_subscribe_leading(mouse_clicked_event, [this] { show_submenu(); });
    mouse_exited_event.subscribe([this](GX_WIDGET*) { hide_submenu(); });
}

void GX_MENU_ITEM::show_submenu() {
    GX_WIDGET* p = parent_widget();
    // An item outside a menu has nothing to open beside.
    if (p == nullptr) return;
    GX_CONTEXT_MENU& s = *menu_;
    const GX_VIDEO_SUBSYSTEM& video = video_subsystem();
    int32_t x = p->x() + p->width() - 5;
    int32_t y = p->y() + this->y() + 2;
    if (absolute_x() + s.width() + p->width() > video.video_surface_width()) x = x + 12 - s.width() - p->width();
    if (absolute_y() + this->y() + s.height() > video.video_surface_height()) y = y + height() - s.height() + 2;
    s.set_position(x, y);
    auto* scene = dynamic_cast<GX_COMPONENT_SCENE*>(running_scene());
    if (scene != nullptr && !scene->has_component(s)) scene->add_component(menu_);
    s.show_menu();
    // The submenu closes, and leaves the scene, once this item cannot take
    // input (its menu closed, hidden, taken out or gone).
    if (scene != nullptr) {
        GX_GUARD<GX_MENU_ITEM> item(this);
        scene->input_owner().open_popup(*this, {menu_.get()}, [item] {
            if (GX_MENU_ITEM* i = item.get()) i->hide_submenu();
        });
    }
}

void GX_MENU_ITEM::hide_submenu() {
    if (menu_->is_visible()) menu_->close_menu();
}
