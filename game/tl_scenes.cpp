// The start menu's stand-in until the menus are built: a scene that ends the
// program at once. The menus replace this file's definition with their own.
#include "game/tl_scenes.h"

namespace {
class start_stand_in : public GX_SCENE {
public:
    void initialize_scene() override {}
    void handle_update_event() override { quit(); }
    void redraw() override {}
};
}  // namespace

std::unique_ptr<GX_SCENE> make_start_scene() { return std::make_unique<start_stand_in>(); }
