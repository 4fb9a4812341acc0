/*
 * Keeps the window settings and forwards each one to the video subsystem, then runs the chain of
 * scenes. initialize_screen overwrites the requested size and depth with the mode SDL actually
 * set. set_scene either stores the first scene or, while launch is running a scene, passes the new
 * scene to that scene as its successor and ends it. launch then releases each finished scene and
 * runs its successor.
 */
#include "engine/application/gx_application.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_video_surface.h"

GX_APPLICATION_ID& application_id() {
    static GX_APPLICATION_ID id;
    return id;
}

GX_APPLICATION::~GX_APPLICATION() = default;

void GX_APPLICATION::set_application_id(const std::string& identifier) { application_id().set_item(identifier); }

void GX_APPLICATION::set_window_width(int32_t w) {
    window_width_ = w;
    video_subsystem().set_video_surface_width(w);
}

void GX_APPLICATION::set_window_height(int32_t h) {
    window_height_ = h;
    video_subsystem().set_video_surface_height(h);
}

void GX_APPLICATION::set_screen_resolution(int32_t bpp) {
    screen_resolution_ = bpp;
    video_subsystem().set_video_surface_bpp(bpp);
}

void GX_APPLICATION::set_opengl_enabled(bool b) {
    is_opengl_enabled_ = b;
    video_subsystem().set_opengl(b);
}

void GX_APPLICATION::set_window_title(const std::string& title) {
    window_title_ = title;
    // strlen stops at the first NUL, so "ab\0cd" is shown as "ab"; the result is then capped at
    // max_caption_length bytes.
    const std::string shown(title.c_str(), std::min(std::strlen(title.c_str()), max_caption_length));
    SDL_WM_SetCaption(shown.c_str(), "");
}

void GX_APPLICATION::set_window_icon(const std::string& file_name) {
    icon_filename_ = file_name;
    std::shared_ptr<GX_BITMAP> icon = bitmap_factory().create_bitmap_from_image(file_name);
    icon->set_transparent_color(0, 0, 0);
    // SDL copies the picture into the window manager's icon.
    SDL_WM_SetIcon(icon->item(), nullptr);
}

void GX_APPLICATION::initialize_screen() {
    GX_VIDEO_SUBSYSTEM& video = video_subsystem();
    if (!video.is_enabled()) video.enable();
    screen_ = video.video_surface();
    if (screen_ == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::screen_init_failed);
    }
    SDL_Surface* item = screen_->item();
    // The real mode can differ from the one requested, so the recorded settings are taken from
    // SDL's surface.
    window_width_ = item->w;
    window_height_ = item->h;
    screen_resolution_ = item->format->BitsPerPixel;
}

void GX_APPLICATION::set_scene(std::unique_ptr<GX_SCENE> scene) {
    // A running scene is still on the call stack, so replacing scene_ here would destroy it
    // mid-call.
    if (is_launching_ && scene_ != nullptr) {
        // The current scene is on the stack: it hands over at its loop's end.
        scene_->set_next_scene(std::move(scene));
        scene_->end_scene();
        return;
    }
    scene_ = std::move(scene);
}

void GX_APPLICATION::launch() {
    is_launching_ = true;
    // The guard clears the flag however launch leaves, including by an exception, so later
    // set_scene calls store the scene directly.
    struct launch_end {
        bool& flag;
        ~launch_end() { flag = false; }
    } const end{is_launching_};
    // The loop ends when a scene hands over no successor, for example after quit clears it.
    while (scene_ != nullptr) {
        scene_->initialize_scene();
        scene_->run(screen_);
        // The successor is taken out first, so that releasing the finished
        // scene cannot release it too.
        std::unique_ptr<GX_SCENE> next = scene_->take_next_scene();
        scene_.reset();
        scene_ = std::move(next);
    }
}
