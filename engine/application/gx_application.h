// gx_application.h: GX_APPLICATION, the base of a program's root class, and
// the program's application identifier.
//
// The application holds the window settings and forwards them to the video
// subsystem, sets the window caption and icon, and runs the chain of scenes:
// each scene until its event loop stops, then the scene it named as its
// successor, until a scene names none. It owns the scene it is running (and,
// through it, the next one); it shares the screen with the video subsystem
// and with every scene.
//
// A root class keeps this order: the size, depth and OpenGL setters and the
// video subsystem's own switches, enabling the video, initialize_screen, icon
// and caption, set_scene, launch; then it disables the video.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/application/gx_scene.h"

class GX_VIDEO_SURFACE;

// The program's identifier (for example "tolvenar"); nothing else reads it.
class GX_APPLICATION_ID {
public:
    const std::optional<std::string>& item() const { return item_; }
    void set_item(const std::string& item) { item_ = item; }

private:
    std::optional<std::string> item_;
};

GX_APPLICATION_ID& application_id();

class GX_APPLICATION {
public:
    GX_APPLICATION() = default;
    virtual ~GX_APPLICATION();
    GX_APPLICATION(const GX_APPLICATION&) = delete;
    GX_APPLICATION& operator=(const GX_APPLICATION&) = delete;

    GX_SCENE* scene() const { return scene_.get(); }
    const std::shared_ptr<GX_VIDEO_SURFACE>& screen() const { return screen_; }
    const std::string& icon_filename() const { return icon_filename_; }
    const std::string& window_title() const { return window_title_; }
    bool is_fullscreen_enabled() const { return is_fullscreen_enabled_; }
    bool is_opengl_enabled() const { return is_opengl_enabled_; }
    int32_t window_width() const { return window_width_; }
    int32_t window_height() const { return window_height_; }
    int32_t screen_resolution() const { return screen_resolution_; }

    void set_application_id(const std::string& identifier);
    // These write both the application's setting and the video subsystem's.
    void set_window_width(int32_t w);
    void set_window_height(int32_t h);
    void set_screen_resolution(int32_t bpp);
    void set_opengl_enabled(bool b);

    // The most of a caption the window shows, in bytes.
    static constexpr std::size_t max_caption_length = 4096;
    // The caption; the icon caption is empty. window_title keeps the text
    // as given; the window shows it up to its first NUL and at most
    // max_caption_length bytes of it (X refuses a longer name than its
    // largest request holds, and its error ends the program).
    void set_window_title(const std::string& title);
    // Loads the picture (the video mode must be set), makes black transparent
    // and hands it to the window manager.
    void set_window_icon(const std::string& file_name);

    // Enables the video subsystem unless it is, takes its screen (error screen_init_failed
    // when there is none) and records the mode SDL really set.
    void initialize_screen();

    // The first scene to run (none: launch returns at once). Called while
    // launch runs a scene (from one of its handlers, say), it names the
    // successor of that scene instead and ends it (set_next_scene, then
    // end_scene; none ends the chain): the running scene finishes its
    // current loop iteration and is released by launch, never while it is
    // still publishing.
    void set_scene(std::unique_ptr<GX_SCENE> scene);
    // Runs the scene chain; returns when a scene names no successor.
    void launch();

private:
    std::unique_ptr<GX_SCENE> scene_;
    // launch is preparing or running scene_.
    bool is_launching_ = false;
    std::shared_ptr<GX_VIDEO_SURFACE> screen_;
    std::string icon_filename_;
    std::string window_title_;
    bool is_fullscreen_enabled_ = false;
    bool is_opengl_enabled_ = false;
    int32_t window_width_ = 0;
    int32_t window_height_ = 0;
    int32_t screen_resolution_ = 0;
};
