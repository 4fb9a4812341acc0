/*
 * Builds the instructions screen on the common menu set-up: a "Back" button, highlighted at once,
 * and six lines of key help in a bitmap font made from font_picture. Back, Return and Escape all
 * reach handle_escape, which hands over to a new START.
 */
#include "game/instructions.h"

#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "game/start.h"

INSTRUCTIONS::INSTRUCTIONS() {
    make_menu();
    std::shared_ptr<MENU_BUTTON> back = make_menu_button("Back");
    back->set_position(centered_x(back->width()), 750);
    back->pressed_event.subscribe([this] { handle_escape(); });
    add_button(std::move(back));
    select_item(1);

    // One font object serves all six labels, set 32 pixels apart from y 540 to 700 at x 200.
    auto font = std::make_shared<GX_BMP_FONT>(bitmap_factory().create_bitmap_from_image(font_picture));
    struct line {
        const char* text;
        int32_t y;
    };
    const line lines[] = {
        {"LEFT: Move left", 540},
        {"RIGHT: Move right", 572},
        {"UP: Move up", 604},
        {"DOWN: Move down", 636},
        {"ESC: Return to the Start menu", 668},
        {"f or F: Toggle framecounter", 700},
    };
    for (const line& l : lines) {
        std::shared_ptr<GX_LABEL> label = gx_make_with_text(l.text);
        label->set_font(font);
        label->resize_to_optimal_size();
        label->set_position(200, l.y);
        add_widget(std::move(label));
    }
    video_subsystem().show_cursor();
}

void INSTRUCTIONS::handle_escape() {
    set_next_scene(std::make_unique<START>());
    end_scene();
}
