/*
 * Sets up the window and video as a software surface without OpenGL, then runs the game. The scene
 * chain starts from START inside launch, and video is disabled once launch returns.
 */
#include "game/tolvenar.h"

#include <memory>

#include "engine/platform/gx_keyboard.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/widgets/gx_theme.h"
#include "game/start.h"

TOLVENAR::TOLVENAR() {
    set_application_id("tolvenar");
    set_window_width(1024);
    set_window_height(900);
    set_screen_resolution(32);
    set_opengl_enabled(false);

    GX_VIDEO_SUBSYSTEM& video = video_subsystem();
    video.set_fullscreen(false);
    video.set_hardware_surface(false);
    video.set_software_surface(true);
    video.enable();

    initialize_screen();
    // A failed enable has raised already; the check keeps the order readable.
    if (video.is_enabled()) {
        set_window_icon("./pics/tolvenar_icon.png");
        set_window_title("Tolvenar");
        video.show_cursor();
        // A local keyboard object is used only to switch on unicode input before the scenes start.
        GX_KEYBOARD keyboard;
        keyboard.enable_unicode();
        set_default_theme();
        set_scene(std::make_unique<START>());
        // The application takes ownership of the START scene set just above and runs it here. The
        // line after this one shuts video down afterwards.
        launch();
        video.disable();
    }
}
