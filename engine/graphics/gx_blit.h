// gx_blit.h: the software fast paths of surface blits and fills.
//
// SDL 1.2 copies and fills row by row with its own generic loops and checks
// colour keys one pixel at a time; on a software frame that is two to three
// times the memory traffic's own cost. These functions do the same work with
// the C library's memcpy/memset and SIMD colour-key loops, for the cases
// where the result is known to be identical to SDL's: software surfaces of
// the same format (16 or 32 bits per pixel), no blending, no RLE, nothing
// locked, no overlap. Anything else returns false and the caller makes the
// SDL call. GX_SURFACE's blit and fill are the only callers.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace gx_blit {

// Per row of a colour-keyed source, the first and one-past-the-last pixel
// that is not the key (equal when the whole row is the key): blits skip the
// transparent margins instead of loading and testing them. The owner must
// call invalidate() whenever the pixels may change; a changed key or alpha
// mask is noticed here. Built on the second blit after a change, so that a
// surface written before every blit never pays for it.
class key_spans {
public:
    void invalidate() {
        is_built_ = false;
        blits_since_change_ = 0;
    }
    // Room for a surface of h rows, so that drawing later allocates nothing.
    void reserve(int32_t h) { rows_.reserve(static_cast<std::size_t>(h)); }

private:
    friend bool try_blit(SDL_Surface*, const SDL_Rect*, SDL_Surface*, SDL_Rect*, key_spans*);
    std::vector<std::pair<int32_t, int32_t>> rows_;
    uint32_t key_ = 0;
    uint32_t compare_mask_ = 0;
    int32_t blits_since_change_ = 0;
    bool is_built_ = false;
};

// Blits like SDL_UpperBlit (same clipping, same rectangle written back into
// destination_rectangle, which must not be null) and returns true, or
// returns false without touching anything when SDL must do it. The source's
// key_spans, when given, are used and kept up to date for keyed blits.
bool try_blit(SDL_Surface* source, const SDL_Rect* source_rectangle, SDL_Surface* destination,
              SDL_Rect* destination_rectangle, key_spans* source_spans = nullptr);

// Fills the destination's clip rectangle like SDL_FillRect(destination,
// nullptr, color) and returns true, or returns false when SDL must do it.
bool try_fill(SDL_Surface* destination, uint32_t color);

// On by default; off makes every blit and fill go through SDL (for
// comparisons in benchmarks and tests).
bool are_fast_paths_enabled();
void set_fast_paths_enabled(bool enabled);

}  // namespace gx_blit
