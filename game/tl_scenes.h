// tl_scenes.h: the scenes the game's levels hand over to.
#pragma once

#include <memory>

#include "engine/application/gx_scene.h"

// A new start menu: what the levels return to after the last level, on game
// over and on Escape.
std::unique_ptr<GX_SCENE> make_start_scene();
