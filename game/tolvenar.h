// tolvenar.h: TOLVENAR, the game's root class. Constructing it configures and
// opens the 1024 x 900 window, installs the widget theme and runs the chain of
// scenes from a new start menu until a scene names no successor; then it shuts
// the video down. The application (the base) owns the running scene.
#pragma once

#include "engine/application/gx_application.h"
#include "game/tl_constants.h"

class TOLVENAR : public GX_APPLICATION, public TL_CONSTANTS {
public:
    TOLVENAR();  // make: runs the whole game
};
