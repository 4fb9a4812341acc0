// instructions.h: INSTRUCTIONS, the screen that lists the game's keys in the
// bitmap font of "./pics/arial256.gif", with one button, "Back". "Back",
// Return and Escape all lead to a new start menu.
#pragma once

#include <memory>

#include "engine/graphics/gx_bitmap_font.h"
#include "game/menu.h"

class INSTRUCTIONS : public MENU {
public:
    static constexpr const char* font_picture = "./pics/arial256.gif";

    INSTRUCTIONS();  // make

    // Back to a new start menu.
    void handle_escape() override;
};
