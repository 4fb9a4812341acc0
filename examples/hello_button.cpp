// The smallest program on the engine: a 640 x 400 window with one scene that
// shows a red circle and a button; a click on the button ends the scene, and
// as the scene names no successor, the program. The button's text needs the
// engine's fonts: run it with GX set to the build directory (see README.md).
#include <memory>

#include "engine/application/gx_application.h"
#include "engine/base/gx_run_main.h"
#include "engine/graphics/gx_circle.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_drawable_panel.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_scene.h"

class HELLO_SCENE : public GX_WIDGET_SCENE {
public:
    HELLO_SCENE() {
        // A drawable is shown in a scene by a drawable panel.
        auto circle = std::make_shared<GX_CIRCLE>(gx_new_vector_2d(100, 100), 80);
        circle->set_filled(true);
        circle->set_fill_color(std::make_shared<GX_COLOR>(200, 30, 30));
        auto panel = gx_make_with_size<GX_DRAWABLE_PANEL>(200, 200);
        panel->container()->extend(circle);
        panel->set_position(220, 40);
        add_widget(panel);

        auto button = gx_make_with_size<GX_BUTTON>(120, 32);
        button->set_text("Close");
        button->set_position(260, 300);
        button->clicked_event.subscribe([this] { end_scene(); });
        add_widget(button);
    }
};

class HELLO : public GX_APPLICATION {
public:
    HELLO() {
        set_window_width(640);
        set_window_height(400);
        set_screen_resolution(32);
        video_subsystem().set_software_surface(true);
        initialize_screen();  // enables the video subsystem
        set_window_title("Hello");
        set_default_theme();
        set_scene(std::make_unique<HELLO_SCENE>());
        launch();
        video_subsystem().disable();
    }
};

int main() { return gx_run_main([] { HELLO hello; }); }
