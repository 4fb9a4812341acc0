/*
 * Shared machinery of the menu screens: make_menu sets the background and the version label,
 * add_button numbers each button from 1 in the order added, and select_item moves the red
 * highlight. Mouse entry and the arrow keys drive select_item; a click or Return publishes the
 * button's pressed_event, and Escape goes to the subclass's handle_escape.
 */
#include "game/menu.h"

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_standard_fonts.h"

namespace {
constexpr int32_t key_return = 13;
constexpr int32_t key_escape = 27;
constexpr int32_t key_up = 273;
constexpr int32_t key_down = 274;

std::shared_ptr<GX_COLOR> white() { return std::make_shared<GX_COLOR>(255, 255, 255); }
}  // namespace

// --- MENU_BUTTON ---

void MENU_BUTTON::make(std::string text) {
    make_with_text(std::move(text));
    set_font(standard_ttf_fonts().vera_bold_font(28));
    set_foreground_color(white());
    // Resized after the font is set, so the size fits the bold 28-point text.
    resize_to_optimal_size();
    // A click does what Return on the highlighted button does.
    mouse_clicked_event.subscribe([this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>&, GX_WIDGET*) {
        // Any mouse button counts, not only the left one.
        pressed_event.publish();
    });
}

std::shared_ptr<MENU_BUTTON> make_menu_button(std::string text) {
    auto button = std::make_shared<MENU_BUTTON>();
    button->make(std::move(text));
    return button;
}

// --- MENU ---

void MENU::make_menu() {
    menu_background_ = std::make_shared<GX_BITMAP_BACKGROUND>();
    menu_background_->make_from_file(background_picture);
    set_background(menu_background_);

    version_ = gx_make_with_text(version_text);
    version_->set_font(standard_ttf_fonts().vera_normal_font(15));
    version_->set_foreground_color(white());
    version_->resize_to_optimal_size();
    // Bottom-left corner: for example, a 20-pixel-high label on a 768-line screen sits at y 748.
    version_->set_position(0, screen_height() - version_->height());
    add_widget(version_);

    // Emptied so that the first add_button gets index 1.
    menu_buttons_.clear();
    video_subsystem().show_cursor();
}

void MENU::add_button(std::shared_ptr<MENU_BUTTON> button) {
    gx_require_object(button.get(), "MENU", "add_button", "button");
    // Taken before push_back, so the first button gets 1 and the third gets 3, matching
    // menu_buttons_[index - 1].
    const auto index = static_cast<int32_t>(menu_buttons_.size()) + 1;
    button->mouse_entered_event.subscribe([this, index](GX_WIDGET*) { select_item(index); });
    button->pressed_event.subscribe([] {});
    menu_buttons_.push_back(button);
    add_widget(std::move(button));
}

void MENU::select_item(int32_t i) {
    const auto count = static_cast<int32_t>(menu_buttons_.size());
    if (selected_menu_item_ >= 1 && selected_menu_item_ <= count) {
        menu_buttons_[selected_menu_item_ - 1]->set_foreground_color(white());
    }
    // Only existing buttons can be highlighted; the index is kept either way.
    if (i >= 1 && i <= count) {
        menu_buttons_[i - 1]->set_foreground_color(std::make_shared<GX_COLOR>(255, 0, 0));
    }
    // For example, with 3 buttons, select_item(5) whitens the old button, lights none and stores
    // 5; Return then does nothing.
    selected_menu_item_ = i;
}

void MENU::handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) {
    // The base handler sees every key first, Escape included.
    GX_WIDGET_SCENE::handle_key_down_event(event);
    const auto count = static_cast<int32_t>(menu_buttons_.size());
    switch (event->key()) {
    case key_down:
        // No wrapping: at the last button Down does nothing, and from 0 it selects the first
        // button.
        if (selected_menu_item_ < count) select_item(selected_menu_item_ + 1);
        break;
    case key_up:
        if (selected_menu_item_ > 1) select_item(selected_menu_item_ - 1);
        break;
    case key_return:
        if (selected_menu_item_ >= 1 && selected_menu_item_ <= count) {
            // The button may end the scene; keep it alive through its own publication.
            std::shared_ptr<MENU_BUTTON> button = menu_buttons_[selected_menu_item_ - 1];
            button->pressed_event.publish();
        }
        break;
    case key_escape:
        handle_escape();
        break;
    default:
        break;
    }
}
