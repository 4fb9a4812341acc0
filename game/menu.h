// menu.h: MENU, the abstract base of the game's menu screens, and
// MENU_BUTTON, a text button of a menu.
//
// A menu is a widget scene as large as the screen with the menu picture as
// background, the version label at the bottom-left corner and a vertical list
// of buttons. The buttons are highlighted (red) by the mouse or by the up and
// down arrows, without wrapping, and chosen by a click or by Return. The menu
// owns its buttons and labels as child widgets; the buttons' subscribers refer
// back to the menu, which outlives them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_event_channel.h"
#include "engine/widgets/gx_backgrounds.h"
#include "engine/widgets/gx_label.h"
#include "engine/widgets/gx_widget_scene.h"
#include "game/tl_constants.h"

class MENU_BUTTON : public GX_LABEL {
public:
    MENU_BUTTON() = default;

    // Bold Vera 28 in white, sized to its text; a click publishes
    // pressed_event.
    void make(std::string text);

    // Published (no arguments) when the button is chosen.
    GX_EVENT_CHANNEL<> pressed_event;
};

// Makes a MENU_BUTTON with its text.
std::shared_ptr<MENU_BUTTON> make_menu_button(std::string text);

class MENU : public GX_WIDGET_SCENE, public TL_CONSTANTS {
public:
    static constexpr const char* version_text = "V 0.8";
    static constexpr const char* background_picture = "./pics/tl_menu.png";

    const std::vector<std::shared_ptr<MENU_BUTTON>>& menu_buttons() const { return menu_buttons_; }
    const std::shared_ptr<GX_BITMAP_BACKGROUND>& menu_background() const { return menu_background_; }
    const std::shared_ptr<GX_LABEL>& version() const { return version_; }
    // 1-based index of the highlighted button; 0 before the first selection.
    int32_t selected_menu_item() const { return selected_menu_item_; }

    // Appends the button and wires it: the pointer entering it selects it.
    // Its actions are the subscribers added to pressed_event before. None is
    // error should_never_happen.
    void add_button(std::shared_ptr<MENU_BUTTON> button);
    // Highlights button i (1-based) and takes the highlight from the old one.
    void select_item(int32_t i);

    // Arrows move the highlight, Return presses the highlighted button,
    // Escape calls handle_escape.
    void handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) override;
    virtual void handle_escape() = 0;

protected:
    MENU() = default;
    // The common set-up; each menu's constructor calls it first.
    void make_menu();
    // x that centres a widget of width w on the screen (integer halves).
    int32_t centered_x(int32_t w) const { return screen_width() / 2 - w / 2; }

private:
    std::vector<std::shared_ptr<MENU_BUTTON>> menu_buttons_;
    std::shared_ptr<GX_BITMAP_BACKGROUND> menu_background_;
    std::shared_ptr<GX_LABEL> version_;
    int32_t selected_menu_item_ = 0;
};
