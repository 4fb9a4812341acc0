// gx_video_surface_opengl.cpp: the screen's OpenGL path: clear colour, the
// 2-D drawing state and textured-quad blits.
#include <GL/glew.h>

#include "engine/graphics/gx_video_surface.h"

#include <algorithm>

#include "engine/graphics/opengl/gl_surface_texture.h"

namespace {

// SDL keeps every fill and blit inside the surface's clip rectangle; OpenGL
// keeps to the same pixels through its scissor box (whose origin is the
// bottom left), switched on for the one call and back as it was.
class clip_scissor {
public:
    clip_scissor(const SDL_Surface* screen) : was_enabled_(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
        const SDL_Rect& c = screen->clip_rect;
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.x, screen->h - (c.y + c.h), c.w, c.h);
    }
    ~clip_scissor() {
        if (!was_enabled_) glDisable(GL_SCISSOR_TEST);
    }
    clip_scissor(const clip_scissor&) = delete;
    clip_scissor& operator=(const clip_scissor&) = delete;

private:
    bool was_enabled_;
};

}  // namespace

void GX_VIDEO_SURFACE::clear() {
    // Without an SDL surface there is no clip rectangle to clear in: the
    // software clear's warning.
    if (is_opengl_enabled_ && item() != nullptr) {
        const clip_scissor clip(item());
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        GX_SURFACE::clear();
    }
}

void GX_VIDEO_SURFACE::set_clear_color(const GX_COLOR& color) {
    glClearColor(static_cast<float>(color.red() / 255.0), static_cast<float>(color.green() / 255.0),
                 static_cast<float>(color.blue() / 255.0), static_cast<float>(color.alpha() / 255.0));
}

void GX_VIDEO_SURFACE::enable_opengl_blitting() {
    if (is_opengl_blitting_enabled_) {
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width(), height());
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width(), height(), 0.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    is_opengl_blitting_enabled_ = true;
}

void GX_VIDEO_SURFACE::disable_opengl_blitting() {
    if (!is_opengl_blitting_enabled_) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    is_opengl_blitting_enabled_ = false;
}

void GX_VIDEO_SURFACE::blit_surface_part_opengl(GX_SURFACE& source, int32_t px, int32_t py, int32_t pw, int32_t ph,
                                                int32_t x, int32_t y) {
    // The part as SDL's blit takes it: 16-bit rectangle fields, clipped to
    // the source with the destination moved along, so that the texture's
    // padding and its wrap never show.
    int32_t sx = static_cast<int16_t>(px);
    int32_t sy = static_cast<int16_t>(py);
    int32_t w = static_cast<uint16_t>(pw);
    int32_t h = static_cast<uint16_t>(ph);
    int32_t dx = static_cast<int16_t>(x);
    int32_t dy = static_cast<int16_t>(y);
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    w = std::min(w, source.width() - sx);
    h = std::min(h, source.height() - sy);
    if (w <= 0 || h <= 0) {
        return;
    }
    GL_SURFACE_TEXTURE& tex = source.texture();
    const double tw = tex.width();
    const double th = tex.height();
    const float s0 = static_cast<float>(sx / tw);
    const float t0 = static_cast<float>(sy / th);
    const float s1 = static_cast<float>((static_cast<double>(sx) + w) / tw);
    const float t1 = static_cast<float>((static_cast<double>(sy) + h) / th);
    glBindTexture(GL_TEXTURE_2D, tex.texture_id());
    const clip_scissor clip(item());
    const double left = dx;
    const double top = dy;
    const double right = left + w;
    const double bottom = top + h;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2d(left, top);
    glTexCoord2f(s0, t1);
    glVertex2d(left, bottom);
    glTexCoord2f(s1, t1);
    glVertex2d(right, bottom);
    glTexCoord2f(s1, t0);
    glVertex2d(right, top);
    glEnd();
}
