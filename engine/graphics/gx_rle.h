// gx_rle.h: SDL's decoding of run-length encoded (SDL_RLEACCEL) surfaces,
// without the surface's clip rectangle.
//
// SDL 1.2 keeps an encoded surface without pixels and decodes it whenever
// the pixels are needed: at its first lock (its own, or the one inside a
// fill, a blit onto it, SDL_gfx or a zoom), before its colour key or alpha
// changes, and when it is blitted onto another surface than the last one.
// A colour-keyed surface is decoded by a fill with the key and a blit of the
// encoded pixels over it; that fill keeps to the clip rectangle, so pixels
// outside it keep whatever the memory held, and the next encoding takes them
// as drawn pixels. Every SDL call of the engine that may decode a surface
// goes through these helpers, which open the clip rectangle to the whole
// surface for the decoding and give it back: a lock never changes a picture.
#pragma once

#include <SDL/SDL.h>

#include <utility>

namespace gx_rle {

// The surface is encoded now (so SDL decodes it at its next lock or setter).
inline bool is_encoded(const SDL_Surface* s) {
    return s != nullptr && (s->flags & SDL_RLEACCEL) != 0 && s->locked == 0;
}

// Runs f with the clip rectangle of s opened to the whole surface while s
// is encoded, so that a decoding inside f leaves no pixel undefined; the
// clip rectangle is given back afterwards. f must not draw onto s (the clip
// would not hold it back): it may lock s, change its key or alpha, or read it.
template <class F>
decltype(auto) with_whole_clip(SDL_Surface* s, F&& f) {
    if (!is_encoded(s)) return std::forward<F>(f)();
    struct restore {
        SDL_Surface* s;
        SDL_Rect clip;
        ~restore() { s->clip_rect = clip; }
    } const kept{s, s->clip_rect};
    s->clip_rect = SDL_Rect{0, 0, static_cast<Uint16>(s->w), static_cast<Uint16>(s->h)};
    return std::forward<F>(f)();
}

// SDL_LockSurface, decoding an encoded surface whole.
inline int lock(SDL_Surface* s) {
    return with_whole_clip(s, [s] { return SDL_LockSurface(s); });
}

// Runs f, which draws onto s through SDL (a blit or a fill that locks its
// destination), with an encoded s decoded whole and shown to SDL as a plain
// unlocked surface; s is encoded again afterwards, its clip rectangle left
// as it was. Without an encoding, f runs as it is. The result is f's, or -1
// when s cannot be decoded.
template <class F>
int onto(SDL_Surface* s, F&& f) {
    if (!is_encoded(s)) return std::forward<F>(f)();
    if (lock(s) < 0) return -1;
    // Decoded and locked once: SDL's own lock inside f must not decode again
    // (nor refuse the blit), so the surface is unlocked and plain for f.
    const Uint32 encoded = s->flags & SDL_RLEACCEL;
    s->flags &= ~encoded;
    s->locked = 0;
    const int result = std::forward<F>(f)();
    s->locked = 1;
    s->flags |= encoded;
    SDL_UnlockSurface(s);
    return result;
}

}  // namespace gx_rle
