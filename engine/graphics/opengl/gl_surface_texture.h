// gl_surface_texture.h: GL_TEXTURE_OBJECT (the abstract texture; OpenGL
// reserves the name GL_TEXTURE as a macro) and GL_SURFACE_TEXTURE, the OpenGL texture
// that mirrors a GX_SURFACE for the screen's OpenGL blits.
//
// The texture is a power-of-two RGBA copy of the surface (internal_surface,
// owned) uploaded with nearest-neighbour filtering, and uploaded again on the
// next texture_id() after the surface was modified (and until an upload
// succeeds). It does not own the
// surface: the surface owns its texture (GX_SURFACE::texture) and releases it
// first when it dies. Releasing the texture deletes the OpenGL texture name
// unless is_not_freeing_texture is set. Needs a current OpenGL context.
#pragma once

#include <cstdint>
#include <memory>

class GX_SURFACE;
class GX_BITMAP;

class GL_TEXTURE_OBJECT {
public:
    virtual ~GL_TEXTURE_OBJECT() = default;

    bool is_not_freeing_texture() const { return is_not_freeing_texture_; }
    void set_not_freeing_texture(bool flag) { is_not_freeing_texture_ = flag; }
    // The texture's size in texels.
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

protected:
    bool is_not_freeing_texture_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

class GL_SURFACE_TEXTURE : public GL_TEXTURE_OBJECT {
public:
    // make: the copy, a new texture name and the first upload (as
    // set_surface). Error 2203 when the copy cannot be made; no name is kept.
    explicit GL_SURFACE_TEXTURE(GX_SURFACE& surface);
    ~GL_SURFACE_TEXTURE() override;  // dispose
    GL_SURFACE_TEXTURE(const GL_SURFACE_TEXTURE&) = delete;
    GL_SURFACE_TEXTURE& operator=(const GL_SURFACE_TEXTURE&) = delete;

    // Attaches the surface, sizes the texture for it and uploads it. Error
    // 2203 when the copy cannot be made, with the texture left as it was.
    void set_surface(GX_SURFACE& surface);
    // Smallest powers of two at least the surface's size.
    void update_texture_size();
    // Copies the surface into internal_surface, with the alpha each pixel
    // would be blended with in a software blit, and hands it to OpenGL.
    // False, after a warning, when the surface cannot be read (locked: warning
    // blit_failed) or OpenGL refuses (texture_failed); the surface then stays
    // marked and the next use tries again.
    bool upload();
    // The OpenGL texture name, uploading first when the surface was modified,
    // blends otherwise than at the last upload or has a changed palette.
    uint32_t texture_id();

    // A new OpenGL context replaces the old one (the screen calls it when it
    // is made in an OpenGL mode): textures made before it belong to a context
    // that is gone. Each makes a new texture name and uploads again at its
    // next use, and never deletes its old name, which the new context may
    // have given to another texture.
    static void new_context();

    GX_SURFACE* surface() const { return surface_; }
    const std::shared_ptr<GX_BITMAP>& internal_surface() const { return internal_surface_; }
    uint32_t internal_id() const { return internal_id_; }

private:
    // The surface, the texture's size and its new copy, all or nothing.
    void attach(GX_SURFACE& surface);

    GX_SURFACE* surface_ = nullptr;
    std::shared_ptr<GX_BITMAP> internal_surface_;
    uint32_t internal_id_ = 0;
    // The context the name belongs to.
    uint64_t context_ = 0;
    // How the surface blended at the last upload: a change made through SDL
    // itself, which the surface cannot see, uploads again too. SDL counts
    // every change of a palette (SDL_SetColors, SDL_SetPalette) in the
    // surface's format_version, the one field that tells of it cheaply.
    struct blending {
        uint32_t flags = 0;
        uint32_t key = 0;
        uint32_t amask = 0;
        uint32_t format_version = 0;
        uint8_t alpha = 0;
        bool operator==(const blending&) const = default;
    };
    blending blending_of_surface() const;
    blending uploaded_blending_;
};
