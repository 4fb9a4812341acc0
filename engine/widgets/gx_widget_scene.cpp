/*
 * Sizes the root widget and its optimal size to the video surface, lists the scene as its own
 * unowned first component, turns OpenGL blitting on before the component scene's initialization
 * runs, and takes its delegate from the theme's panel factory.
 */
#include "engine/widgets/gx_widget_scene.h"

#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/widgets/gx_theme.h"

GX_WIDGET_SCENE::GX_WIDGET_SCENE() {
    const int32_t w = video_subsystem().video_surface_width();
    const int32_t h = video_subsystem().video_surface_height();
    make_with_size(w, h);
    set_optimal_size(w, h);
    add_component_unowned(*this);
}

void GX_WIDGET_SCENE::initialize_scene() {
    const auto& screen = video_subsystem().video_surface();
    if (video_subsystem().opengl() && screen && !screen->is_opengl_blitting_enabled()) {
        screen->enable_opengl_blitting();
    }
    GX_COMPONENT_SCENE::initialize_scene();
}

std::shared_ptr<GX_WIDGET_DELEGATE> GX_WIDGET_SCENE::default_delegate() {
    return theme_delegates().panel_delegate_factory(*this);
}
