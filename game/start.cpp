/*
 * Builds the start menu: three buttons centred at y 540, 590 and 640, each bound through a member
 * pointer to the action it runs, with "Start" highlighted. Start and Instructions each set a new
 * next scene and end this one; Quit calls quit with no successor.
 */
#include "game/start.h"

#include <memory>

#include "engine/graphics/gx_video_subsystem.h"
#include "game/instructions.h"
#include "game/tl_scenes.h"
#include "game/zlevels.h"

START::START() {
    make_menu();
    struct menu_entry {
        const char* text;
        int32_t y;
        void (START::*action)();
    };
    const menu_entry entries[] = {
        {"Start", 540, &START::start_game},
        {"Instructions", 590, &START::show_instructions},
        {"Quit", 640, &START::handle_escape},
    };
    for (const menu_entry& e : entries) {
        std::shared_ptr<MENU_BUTTON> button = make_menu_button(e.text);
        button->set_position(centered_x(button->width()), e.y);
        // The member pointer is copied into the lambda, since the entries array dies with the
        // constructor.
        button->pressed_event.subscribe([this, action = e.action] { (this->*action)(); });
        add_button(std::move(button));
    }
    select_item(1);
    video_subsystem().show_cursor();
}

void START::start_game() {
    set_next_scene(std::make_unique<ZLEVEL01>());
    end_scene();
}

void START::show_instructions() {
    set_next_scene(std::make_unique<INSTRUCTIONS>());
    end_scene();
}

void START::handle_escape() { quit(); }

// The levels return to a new start menu.
std::unique_ptr<GX_SCENE> make_start_scene() { return std::make_unique<START>(); }
