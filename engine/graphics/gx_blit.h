// gx_blit.h: the software fast paths of surface blits and fills.
//
// SDL 1.2 copies and fills row by row with its own generic loops and checks
// colour keys one pixel at a time; on a software frame that is two to three
// times the memory traffic's own cost. These functions do the same work with
// the C library's memcpy/memset and SIMD colour-key loops, for the cases
// where the result is known to be identical to SDL's: software surfaces of
// the same format (16 or 32 bits per pixel), no blending, no RLE, nothing
// locked, no overlap. Anything else returns false and the caller makes the
// SDL call. GX_SURFACE's blit and fill are the only callers. A keyed source
// drawn again and again unchanged (a sprite) is learnt row by row, so that
// its transparent margins are skipped and its solid rows copied: what SDL's
// RLE encoding gains, without the decoding when the surface is written.
#pragma once

#include <SDL/SDL.h>

#include <cstdint>
#include <vector>

namespace gx_blit {

// One row of a colour-keyed source: its first and one-past-the-last pixel
// that is not the key (both 0 when the whole row is the key), and whether
// every pixel between them shows.
struct key_row {
    int32_t first;
    int32_t end;
    bool is_solid;
};

// The rows of a colour-keyed source, so that blits skip the transparent
// margins and copy solid rows without testing them. The owner must call
// invalidate() whenever the pixels may change; a changed key or alpha mask is
// noticed here. Learnt at the eighth blit after a change (learning costs
// about one blit): a sprite is learnt within its first frames, and a surface
// written every frame pays only when drawn eight times or more per write.
class key_rows {
public:
    static constexpr int32_t blits_to_learn = 8;

    void invalidate() {
        is_built_ = false;
        blits_since_change_ = 0;
    }
    // Room for a surface of h rows, so that drawing later allocates nothing.
    void reserve(int32_t h) { rows_.reserve(static_cast<std::size_t>(h)); }

private:
    friend bool try_blit(SDL_Surface*, const SDL_Rect*, SDL_Surface*, SDL_Rect*, key_rows*);
    std::vector<key_row> rows_;
    uint32_t key_ = 0;
    uint32_t compare_mask_ = 0;
    int32_t blits_since_change_ = 0;
    bool is_built_ = false;
};

// Blits like SDL_UpperBlit (same clipping, same rectangle written back into
// destination_rectangle, which must not be null) and returns true, or
// returns false without touching anything when SDL must do it. The source's
// key_rows, when given, are used and kept up to date for keyed blits.
bool try_blit(SDL_Surface* source, const SDL_Rect* source_rectangle, SDL_Surface* destination,
              SDL_Rect* destination_rectangle, key_rows* source_rows = nullptr);

// Fills the destination's clip rectangle like SDL_FillRect(destination,
// nullptr, color) and returns true, or returns false when SDL must do it.
bool try_fill(SDL_Surface* destination, uint32_t color);

// On by default; off makes every blit and fill go through SDL (for
// comparisons in benchmarks and tests).
bool are_fast_paths_enabled();
void set_fast_paths_enabled(bool enabled);

// The colour-key loops use the widest vectors the CPU has, or narrower ones
// after limit_vector_width (so that tests run each loop on any machine).
enum class vector_width { scalar, sse2, avx2, avx512 };
vector_width vector_width_in_use();
void limit_vector_width(vector_width widest);

}  // namespace gx_blit
