// gx_window_probe: a minimal program on the engine, for the tests that need a
// whole process: it opens a window the way a game's root class does, runs one
// scene that clears and flips the screen until the window is closed, and ends.
// Usage: gx_window_probe WIDTH HEIGHT BPP CAPTION [opengl]
// A CAPTION "@FILE" is the content of FILE (captions longer than an argument
// may be).
// After the screen is up it prints "screen W H BPP" (the mode SDL set), and
// " opengl" when the screen is an OpenGL screen.
// An engine error ends it with status 1.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/application/gx_application.h"
#include "engine/platform/gx_keyboard.h"
#include "engine/base/gx_run_main.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"

namespace {

class probe_scene : public GX_SCENE {
public:
    void initialize_scene() override {}
    void redraw() override {
        screen()->clear();
        screen()->flip();
    }
};

class probe_application : public GX_APPLICATION {
public:
    probe_application(int32_t width, int32_t height, int32_t bpp, const std::string& caption, bool opengl) {
        set_application_id("gx_window_probe");
        set_window_width(width);
        set_window_height(height);
        set_screen_resolution(bpp);
        set_opengl_enabled(opengl);
        GX_VIDEO_SUBSYSTEM& video = video_subsystem();
        video.set_fullscreen(false);
        video.set_hardware_surface(false);
        video.set_software_surface(true);
        video.enable();
        initialize_screen();
        std::printf("screen %d %d %d%s\n", window_width(), window_height(), screen_resolution(),
                    screen()->is_opengl_enabled() ? " opengl" : "");
        std::fflush(stdout);
        set_window_title(caption);
        video.show_cursor();
        GX_KEYBOARD keyboard;
        keyboard.enable_unicode();
        set_scene(std::make_unique<probe_scene>());
        launch();
        video.disable();
    }
};

std::string caption_of(const std::string& argument) {
    if (argument.empty() || argument[0] != '@') return argument;
    std::ifstream file(argument.substr(1), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    const bool opengl = argc == 6 && std::string(argv[5]) == "opengl";
    if (argc != 5 && !opengl) {
        std::fprintf(stderr, "usage: gx_window_probe WIDTH HEIGHT BPP CAPTION [opengl]\n");
        return 2;
    }
    return gx_run_main(
        [&] { probe_application(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), caption_of(argv[4]), opengl); });
}
