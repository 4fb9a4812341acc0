// start.h: START, the start menu: "Start" opens the first level,
// "Instructions" the instructions screen, "Quit" (or Escape) ends the program.
// Every hand-over makes a new scene; the scene chain owns it.
#pragma once

#include "game/menu.h"

class START : public MENU {
public:
    START();  // make

    void start_game();
    void show_instructions();
    // Quits: no next scene, so the program ends after this scene.
    void handle_escape() override;
};
