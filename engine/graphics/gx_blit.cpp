// gx_blit.cpp: memcpy/memset and SIMD colour-key loops that give SDL 1.2's
// own results for plain software surfaces of one format. SDL stays the path
// for everything else (see try_blit and try_fill at the end).
#include "engine/graphics/gx_blit.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

bool fast_paths_enabled = true;

// Memory the CPU may touch directly: no hardware surface, no RLE (encoded or
// to be encoded at the next blit), nothing SDL wants locked.
bool is_plain_memory(const SDL_Surface* s) {
    const Uint32 special = SDL_HWSURFACE | SDL_HWACCEL | SDL_ASYNCBLIT | SDL_RLEACCEL | SDL_RLEACCELOK;
    return s->pixels != nullptr && s->offset == 0 && (s->flags & special) == 0;
}

bool is_same_format(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BitsPerPixel == b->BitsPerPixel && a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask &&
           a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask;
}

// SDL blends when SDL_SRCALPHA is set and the surface alpha is not opaque or
// there is an alpha channel; otherwise the alpha flag changes nothing.
bool blends(const SDL_Surface* s) {
    return (s->flags & SDL_SRCALPHA) != 0 && (s->format->alpha != SDL_ALPHA_OPAQUE || s->format->Amask != 0);
}

bool overlaps(const SDL_Surface* a, const SDL_Surface* b) {
    const auto* a0 = static_cast<const uint8_t*>(a->pixels);
    const auto* b0 = static_cast<const uint8_t*>(b->pixels);
    const uint8_t* a1 = a0 + static_cast<std::ptrdiff_t>(a->h) * a->pitch;
    const uint8_t* b1 = b0 + static_cast<std::ptrdiff_t>(b->h) * b->pitch;
    return a0 < b1 && b0 < a1;
}

// ---------------------------------------------------------------------------
// Colour-key rows. A pixel whose bits outside the alpha channel equal the key
// is skipped; the others are written with SDL's result for this format.

template <typename T>
void key_row_scalar(uint8_t* d, const uint8_t* s, int32_t n, uint32_t key, uint32_t compare_mask,
                    uint32_t write_mask) {
    for (int32_t i = 0; i < n; ++i) {
        T v;
        std::memcpy(&v, s + i * sizeof(T), sizeof(T));
        if ((v & compare_mask) != key) {
            const T out = static_cast<T>(v & write_mask);
            std::memcpy(d + i * sizeof(T), &out, sizeof(T));
        }
    }
}

#if defined(__SSE2__)

// 32-bit rows with SSE2: four pixels per step.
void key_row32_sse2(uint8_t* d, const uint8_t* s, int32_t n, uint32_t key, uint32_t compare_mask,
                    uint32_t write_mask) {
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    const __m128i cm = _mm_set1_epi32(static_cast<int>(compare_mask));
    const __m128i wm = _mm_set1_epi32(static_cast<int>(write_mask));
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(sv, cm), k);
        const int m = _mm_movemask_epi8(keyed);
        if (m == 0xFFFF) continue;
        __m128i out = _mm_and_si128(sv, wm);
        if (m != 0) {
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
            out = _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), out);
    }
    key_row_scalar<uint32_t>(d + 4 * i, s + 4 * i, n - i, key, compare_mask, write_mask);
}

// 32-bit rows with AVX2: eight pixels per step.
__attribute__((target("avx2"))) void key_row32_avx2(uint8_t* d, const uint8_t* s, int32_t n, uint32_t key,
                                                    uint32_t compare_mask, uint32_t write_mask) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i cm = _mm256_set1_epi32(static_cast<int>(compare_mask));
    const __m256i wm = _mm256_set1_epi32(static_cast<int>(write_mask));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
        const __m256i keyed = _mm256_cmpeq_epi32(_mm256_and_si256(sv, cm), k);
        const int m = _mm256_movemask_epi8(keyed);
        if (m == -1) continue;
        __m256i out = _mm256_and_si256(sv, wm);
        if (m != 0) {
            const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * i));
            out = _mm256_blendv_epi8(out, dv, keyed);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i), out);
    }
    key_row32_sse2(d + 4 * i, s + 4 * i, n - i, key, compare_mask, write_mask);
}

// Where row y of a blit starts (from, in pixels after its first column x0),
// how many pixels it covers, and whether all of them show; without known
// rows, all w pixels are tested. False when nothing shows.
inline bool row_part(const gx_blit::key_row* rows, int32_t y, int32_t x0, int32_t w, int32_t& from, int32_t& n,
                     bool& solid) {
    if (rows == nullptr) {
        from = 0;
        n = w;
        solid = false;
        return true;
    }
    const gx_blit::key_row& r = rows[y];
    from = std::max(r.first - x0, 0);
    n = std::min(r.end - x0, w) - from;
    solid = r.is_solid;
    return n > 0;
}

// 32-bit rectangles with AVX-512: sixteen pixels per step, the tail included.
// Solid rows are copied; elsewhere the key test becomes the store mask, and
// whole-transparent steps store nothing.
__attribute__((target("avx512f"))) void key_rectangle32_avx512(uint8_t* d_row, int32_t d_pitch,
                                                               const uint8_t* s_row, int32_t s_pitch, int32_t w,
                                                               int32_t h, uint32_t key, uint32_t compare_mask,
                                                               uint32_t write_mask, const gx_blit::key_row* rows,
                                                               int32_t x0) {
    const __m512i k = _mm512_set1_epi32(static_cast<int>(key));
    const __m512i cm = _mm512_set1_epi32(static_cast<int>(compare_mask));
    const __m512i wm = _mm512_set1_epi32(static_cast<int>(write_mask));
    for (int32_t y = 0; y < h; ++y, d_row += d_pitch, s_row += s_pitch) {
        int32_t from = 0;
        int32_t n = 0;
        bool solid = false;
        if (!row_part(rows, y, x0, w, from, n, solid)) continue;
        uint8_t* d = d_row + 4 * from;
        const uint8_t* s = s_row + 4 * from;
        int32_t i = 0;
        if (solid) {
            for (; i + 16 <= n; i += 16) {
                _mm512_storeu_si512(d + 4 * i, _mm512_and_si512(_mm512_loadu_si512(s + 4 * i), wm));
            }
            const __mmask16 rest = static_cast<__mmask16>((1u << (n - i)) - 1);
            if (rest != 0) {
                const __m512i sv = _mm512_maskz_loadu_epi32(rest, s + 4 * i);
                _mm512_mask_storeu_epi32(d + 4 * i, rest, _mm512_and_si512(sv, wm));
            }
            continue;
        }
        const int32_t whole = n & ~15;
        for (; i < whole; i += 16) {
            const __m512i sv = _mm512_loadu_si512(s + 4 * i);
            const __mmask16 shown = _mm512_cmpneq_epi32_mask(_mm512_and_si512(sv, cm), k);
            if (shown == 0) continue;
            if (shown == 0xFFFF) {
                _mm512_storeu_si512(d + 4 * i, _mm512_and_si512(sv, wm));
            } else {
                _mm512_mask_storeu_epi32(d + 4 * i, shown, _mm512_and_si512(sv, wm));
            }
        }
        const __mmask16 tail = static_cast<__mmask16>((1u << (n - whole)) - 1);
        if (tail != 0) {
            const __m512i sv = _mm512_maskz_loadu_epi32(tail, s + 4 * i);
            const __mmask16 shown = _mm512_mask_cmpneq_epi32_mask(tail, _mm512_and_si512(sv, cm), k);
            _mm512_mask_storeu_epi32(d + 4 * i, shown, _mm512_and_si512(sv, wm));
        }
    }
}

// 16-bit rows with SSE2: eight pixels per step.
void key_row16_sse2(uint8_t* d, const uint8_t* s, int32_t n, uint32_t key, uint32_t compare_mask,
                    uint32_t write_mask) {
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    const __m128i cm = _mm_set1_epi16(static_cast<short>(compare_mask));
    const __m128i wm = _mm_set1_epi16(static_cast<short>(write_mask));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
        const __m128i keyed = _mm_cmpeq_epi16(_mm_and_si128(sv, cm), k);
        const int m = _mm_movemask_epi8(keyed);
        if (m == 0xFFFF) continue;
        __m128i out = _mm_and_si128(sv, wm);
        if (m != 0) {
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 2 * i));
            out = _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i), out);
    }
    key_row_scalar<uint16_t>(d + 2 * i, s + 2 * i, n - i, key, compare_mask, write_mask);
}

#endif

// A row whose pixels all show: copied, through the write mask.
void copy_row(uint8_t* d, const uint8_t* s, int32_t n, int bpp, uint32_t write_mask) {
    if (write_mask == 0xFFFFFFFFu) {
        std::memcpy(d, s, static_cast<std::size_t>(n) * bpp);
        return;
    }
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i wm = _mm_set1_epi32(static_cast<int>(write_mask));
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_and_si128(sv, wm));
    }
#endif
    for (; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, s + 4 * i, 4);
        v &= write_mask;
        std::memcpy(d + 4 * i, &v, 4);
    }
}

using key_row_function = void (*)(uint8_t*, const uint8_t*, int32_t, uint32_t, uint32_t, uint32_t);
using key_rectangle_function = void (*)(uint8_t*, int32_t, const uint8_t*, int32_t, int32_t, int32_t, uint32_t,
                                        uint32_t, uint32_t, const gx_blit::key_row*, int32_t);

template <key_row_function keyed_row, int bpp>
void key_rectangle(uint8_t* d, int32_t d_pitch, const uint8_t* s, int32_t s_pitch, int32_t w, int32_t h,
                   uint32_t key, uint32_t compare_mask, uint32_t write_mask, const gx_blit::key_row* rows,
                   int32_t x0) {
    for (int32_t y = 0; y < h; ++y, d += d_pitch, s += s_pitch) {
        int32_t from = 0;
        int32_t n = 0;
        bool solid = false;
        if (!row_part(rows, y, x0, w, from, n, solid)) continue;
        if (solid) {
            copy_row(d + bpp * from, s + bpp * from, n, bpp, write_mask);
        } else {
            keyed_row(d + bpp * from, s + bpp * from, n, key, compare_mask, write_mask);
        }
    }
}

// The widest vector instructions this CPU has, asked once.
gx_blit::vector_width cpu_vector_width() {
#if defined(__SSE2__)
    static const gx_blit::vector_width widest = __builtin_cpu_supports("avx512f") ? gx_blit::vector_width::avx512
                                                : __builtin_cpu_supports("avx2")  ? gx_blit::vector_width::avx2
                                                                                  : gx_blit::vector_width::sse2;
    return widest;
#else
    return gx_blit::vector_width::scalar;
#endif
}

gx_blit::vector_width vector_width_limit = gx_blit::vector_width::avx512;

key_rectangle_function key_rectangle32() {
#if defined(__SSE2__)
    switch (gx_blit::vector_width_in_use()) {
        case gx_blit::vector_width::avx512: return key_rectangle32_avx512;
        case gx_blit::vector_width::avx2: return key_rectangle<key_row32_avx2, 4>;
        case gx_blit::vector_width::sse2: return key_rectangle<key_row32_sse2, 4>;
        case gx_blit::vector_width::scalar: break;
    }
#endif
    return key_rectangle<key_row_scalar<uint32_t>, 4>;
}

key_rectangle_function key_rectangle16() {
#if defined(__SSE2__)
    if (gx_blit::vector_width_in_use() != gx_blit::vector_width::scalar) return key_rectangle<key_row16_sse2, 2>;
#endif
    return key_rectangle<key_row_scalar<uint16_t>, 2>;
}

// Bit i set when pixel i of the sixteen at s is not the key.
template <typename T>
uint32_t shown_of_16(const uint8_t* s, uint32_t key, uint32_t compare_mask) {
#if defined(__SSE2__)
    if constexpr (sizeof(T) == 4) {
        const __m128i k = _mm_set1_epi32(static_cast<int>(key));
        const __m128i cm = _mm_set1_epi32(static_cast<int>(compare_mask));
        uint32_t keyed = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * part));
            const __m128i eq = _mm_cmpeq_epi32(_mm_and_si128(sv, cm), k);
            keyed |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(eq))) << (4 * part);
        }
        return ~keyed & 0xFFFFu;
    } else {
        const __m128i k = _mm_set1_epi16(static_cast<short>(key));
        const __m128i cm = _mm_set1_epi16(static_cast<short>(compare_mask));
        const __m128i lo = _mm_cmpeq_epi16(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), cm), k);
        const __m128i hi =
            _mm_cmpeq_epi16(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)), cm), k);
        return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi))) & 0xFFFFu;
    }
#else
    uint32_t shown = 0;
    for (int i = 0; i < 16; ++i) {
        T v;
        std::memcpy(&v, s + i * sizeof(T), sizeof(T));
        shown |= static_cast<uint32_t>((v & compare_mask) != key) << i;
    }
    return shown;
#endif
}

// Follows one row's shown pixels, left to right, sixteen at a time.
struct row_tracker {
    int32_t first = -1;
    int32_t last = -1;
    bool has_hole = false;

    void note(int32_t x, uint32_t shown) {
        if (shown == 0) return;
        const int low = std::countr_zero(shown);
        if (first < 0) {
            first = x + low;
        } else if (x + low != last + 1) {
            has_hole = true;
        }
        const uint32_t run = shown >> low;
        if ((run & (run + 1)) != 0) has_hole = true;  // not one run of ones
        last = x + 31 - std::countl_zero(shown);
    }
    gx_blit::key_row row() const {
        return first < 0 ? gx_blit::key_row{0, 0, false} : gx_blit::key_row{first, last + 1, !has_hole};
    }
};

// Each row's first and one-past-the-last shown pixel, and whether every
// pixel between them shows.
template <typename T>
void find_key_rows(gx_blit::key_row* rows, const uint8_t* s, int32_t pitch, int32_t w, int32_t h, uint32_t key,
                   uint32_t compare_mask) {
    for (int32_t y = 0; y < h; ++y, s += pitch) {
        row_tracker row;
        int32_t x = 0;
        for (; x + 16 <= w; x += 16) row.note(x, shown_of_16<T>(s + x * sizeof(T), key, compare_mask));
        for (; x < w; ++x) {
            T v;
            std::memcpy(&v, s + x * sizeof(T), sizeof(T));
            row.note(x, (v & compare_mask) != key ? 1u : 0u);
        }
        rows[y] = row.row();
    }
}

#if defined(__SSE2__)
// The same with AVX-512: one compare gives the sixteen bits.
__attribute__((target("avx512f"))) void find_key_rows32_avx512(gx_blit::key_row* rows, const uint8_t* s,
                                                               int32_t pitch, int32_t w, int32_t h, uint32_t key,
                                                               uint32_t compare_mask) {
    const __m512i k = _mm512_set1_epi32(static_cast<int>(key));
    const __m512i cm = _mm512_set1_epi32(static_cast<int>(compare_mask));
    const int32_t whole = w & ~15;
    const __mmask16 tail = static_cast<__mmask16>((1u << (w - whole)) - 1);
    for (int32_t y = 0; y < h; ++y, s += pitch) {
        row_tracker row;
        int32_t x = 0;
        for (; x < whole; x += 16) {
            row.note(x, _mm512_cmpneq_epi32_mask(_mm512_and_si512(_mm512_loadu_si512(s + 4 * x), cm), k));
        }
        if (tail != 0) {
            const __m512i sv = _mm512_maskz_loadu_epi32(tail, s + 4 * x);
            row.note(x, _mm512_mask_cmpneq_epi32_mask(tail, _mm512_and_si512(sv, cm), k));
        }
        rows[y] = row.row();
    }
}
#endif

void find_key_rows(std::vector<gx_blit::key_row>& rows, const SDL_Surface* source, uint32_t key,
                   uint32_t compare_mask) {
    rows.resize(static_cast<std::size_t>(source->h));
    const auto* s = static_cast<const uint8_t*>(source->pixels);
    if (source->format->BytesPerPixel == 2) {
        find_key_rows<uint16_t>(rows.data(), s, source->pitch, source->w, source->h, key, compare_mask);
        return;
    }
#if defined(__SSE2__)
    if (gx_blit::vector_width_in_use() == gx_blit::vector_width::avx512) {
        find_key_rows32_avx512(rows.data(), s, source->pitch, source->w, source->h, key, compare_mask);
        return;
    }
#endif
    find_key_rows<uint32_t>(rows.data(), s, source->pitch, source->w, source->h, key, compare_mask);
}

// ---------------------------------------------------------------------------
// Fills

void fill32(uint8_t* p, std::size_t n, uint32_t v) {
    const uint8_t b = static_cast<uint8_t>(v);
    if (v == b * 0x01010101u) {
        std::memset(p, b, n * 4);
        return;
    }
#if defined(__SSE2__)
    const __m128i vv = _mm_set1_epi32(static_cast<int>(v));
    for (; n >= 8; n -= 8, p += 32) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), vv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), vv);
    }
#endif
    for (; n > 0; --n, p += 4) std::memcpy(p, &v, 4);
}

void fill16(uint8_t* p, std::size_t n, uint16_t v) {
    fill32(p, n / 2, static_cast<uint32_t>(v) * 0x00010001u);
    if (n % 2 != 0) std::memcpy(p + (n - 1) * 2, &v, 2);
}

void fill_run(uint8_t* p, std::size_t pixels, int bytes_per_pixel, uint32_t color) {
    switch (bytes_per_pixel) {
        case 1: std::memset(p, static_cast<uint8_t>(color), pixels); break;
        case 2: fill16(p, pixels, static_cast<uint16_t>(color)); break;
        case 3: std::memset(p, 0, pixels * 3); break;  // only asked for with colour 0
        default: fill32(p, pixels, color); break;
    }
}


// ---------------------------------------------------------------------------
// Per-pixel alpha whose values are all 0 or 255 (cut-out pictures such as
// widget surfaces): SDL skips the 0s and copies the colour of the 255s,
// keeping the destination's alpha byte, whatever blender it picks. Any other
// alpha value sends the whole blit to SDL, whose rounding stays its own.

bool has_only_cutout_alpha(const uint8_t* s, int32_t s_pitch, int32_t w, int32_t h) {
    for (int32_t y = 0; y < h; ++y, s += s_pitch) {
        int32_t i = 0;
        uint32_t odd = 0;
#if defined(__SSE2__)
        __m128i acc = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi32(0x01000000);
        for (; i + 4 <= w; i += 4) {
            // 255 + 1 wraps to 0 and 0 + 1 is 1: both leave the top 7 bits 0.
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
            acc = _mm_or_si128(acc, _mm_srli_epi32(_mm_add_epi32(sv, one), 25));
        }
        odd = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi32(acc, _mm_setzero_si128()))) != 0xFFFF;
#endif
        for (; i < w; ++i) {
            uint32_t v;
            std::memcpy(&v, s + 4 * i, 4);
            odd |= ((v + 0x01000000u) >> 25) != 0;
        }
        if (odd != 0) return false;
    }
    return true;
}

void cutout_rectangle(uint8_t* d, int32_t d_pitch, const uint8_t* s, int32_t s_pitch, int32_t w, int32_t h) {
    for (int32_t y = 0; y < h; ++y, d += d_pitch, s += s_pitch) {
        int32_t i = 0;
#if defined(__SSE2__)
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 4 <= w; i += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
            const __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(sv, alpha), alpha);
            // Opaque lanes keep only the destination's alpha byte.
            const __m128i kept = _mm_and_si128(dv, _mm_or_si128(_mm_xor_si128(opaque, _mm_set1_epi32(-1)), alpha));
            const __m128i colour = _mm_andnot_si128(alpha, _mm_and_si128(sv, opaque));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_or_si128(kept, colour));
        }
#endif
        for (; i < w; ++i) {
            uint32_t v;
            std::memcpy(&v, s + 4 * i, 4);
            if ((v >> 24) == 0xFF) {
                uint32_t t;
                std::memcpy(&t, d + 4 * i, 4);
                t = (v & 0x00FFFFFFu) | (t & 0xFF000000u);
                std::memcpy(d + 4 * i, &t, 4);
            }
        }
    }
}

// The per-pixel alpha case above: 32-bit ARGB source with its alpha channel
// on, no colour key, onto a 32-bit destination with the same colour masks.
bool is_cutout_alpha_blit(const SDL_Surface* source, const SDL_Surface* destination) {
    const SDL_PixelFormat* s = source->format;
    const SDL_PixelFormat* d = destination->format;
    return s->BytesPerPixel == 4 && d->BytesPerPixel == 4 && s->Amask == 0xFF000000u &&
           (source->flags & SDL_SRCALPHA) != 0 && (source->flags & SDL_SRCCOLORKEY) == 0 && s->Rmask == d->Rmask &&
           s->Gmask == d->Gmask && s->Bmask == d->Bmask;
}

}  // namespace

namespace gx_blit {

bool are_fast_paths_enabled() { return fast_paths_enabled; }
void set_fast_paths_enabled(bool enabled) { fast_paths_enabled = enabled; }

vector_width vector_width_in_use() { return std::min(cpu_vector_width(), vector_width_limit); }
void limit_vector_width(vector_width widest) { vector_width_limit = widest; }

// Applies to: two different, non-overlapping plain-memory surfaces of one
// 16- or 32-bit format, the source not blending; or a 32-bit ARGB source
// whose alpha values in the blitted part are all 0 or 255. SDL then copies rows
// (opaque) or tests a key per pixel; memcpy and SIMD compares do the same
// in a fraction of the time. The clipping below is SDL_UpperBlit's, step by
// step, on the same 16-bit rectangle fields.
bool try_blit(SDL_Surface* source, const SDL_Rect* source_rectangle, SDL_Surface* destination,
              SDL_Rect* destination_rectangle, key_rows* source_rows) {
    if (!fast_paths_enabled || source == nullptr || destination == nullptr || source == destination) {
        return false;
    }
    const SDL_PixelFormat* format = source->format;
    const bool cutout = is_cutout_alpha_blit(source, destination);
    // SDL refuses to blit locked surfaces and reports it.
    if ((format->BytesPerPixel != 2 && format->BytesPerPixel != 4) || !is_plain_memory(source) ||
        !is_plain_memory(destination) || source->locked != 0 || destination->locked != 0 ||
        (!cutout && (!is_same_format(format, destination->format) || blends(source))) ||
        overlaps(source, destination)) {
        return false;
    }
    const SDL_Rect given = *destination_rectangle;

    SDL_Rect* d = destination_rectangle;
    int source_x = 0;
    int source_y = 0;
    int w = source->w;
    int h = source->h;
    if (source_rectangle != nullptr) {
        source_x = source_rectangle->x;
        w = source_rectangle->w;
        if (source_x < 0) {
            w += source_x;
            d->x = static_cast<Sint16>(d->x - source_x);
            source_x = 0;
        }
        w = std::min(w, source->w - source_x);
        source_y = source_rectangle->y;
        h = source_rectangle->h;
        if (source_y < 0) {
            h += source_y;
            d->y = static_cast<Sint16>(d->y - source_y);
            source_y = 0;
        }
        h = std::min(h, source->h - source_y);
    }
    const SDL_Rect& clip = destination->clip_rect;
    int dx = clip.x - d->x;
    if (dx > 0) {
        w -= dx;
        d->x = static_cast<Sint16>(d->x + dx);
        source_x += dx;
    }
    dx = d->x + w - clip.x - clip.w;
    if (dx > 0) w -= dx;
    int dy = clip.y - d->y;
    if (dy > 0) {
        h -= dy;
        d->y = static_cast<Sint16>(d->y + dy);
        source_y += dy;
    }
    dy = d->y + h - clip.y - clip.h;
    if (dy > 0) h -= dy;
    if (w <= 0 || h <= 0) {
        d->w = 0;
        d->h = 0;
        return true;
    }
    d->w = static_cast<Uint16>(w);
    d->h = static_cast<Uint16>(h);

    const int bpp = format->BytesPerPixel;
    const auto* s = static_cast<const uint8_t*>(source->pixels) + static_cast<std::ptrdiff_t>(source_y) * source->pitch +
                    static_cast<std::ptrdiff_t>(source_x) * bpp;
    auto* t = static_cast<uint8_t*>(destination->pixels) + static_cast<std::ptrdiff_t>(d->y) * destination->pitch +
              static_cast<std::ptrdiff_t>(d->x) * bpp;
    const std::size_t row = static_cast<std::size_t>(w) * bpp;
    if (cutout) {
        if (!has_only_cutout_alpha(s, source->pitch, w, h)) {
            *destination_rectangle = given;
            return false;
        }
        cutout_rectangle(t, destination->pitch, s, source->pitch, w, h);
        return true;
    }

    // A key only SDL's alpha-less bits can match; one that does not fit the
    // pixel size matches nothing, and the blit is a copy.
    const uint32_t compare_mask = ~format->Amask;
    const uint32_t key = format->colorkey & compare_mask;
    const bool keyed = (source->flags & SDL_SRCCOLORKEY) != 0 && (bpp == 4 || key <= 0xFFFF);
    if (!keyed) {
        if (row == source->pitch && row == destination->pitch) {
            std::memcpy(t, s, row * h);
        } else {
            for (int y = 0; y < h; ++y, s += source->pitch, t += destination->pitch) std::memcpy(t, s, row);
        }
        return true;
    }
    // SDL rebuilds 32-bit pixels from their channels (bits outside the
    // masks become 0) but copies 16-bit ones whole.
    const uint32_t write_mask = bpp == 4 ? (format->Rmask | format->Gmask | format->Bmask | format->Amask) : 0xFFFFFFFFu;
    const key_rectangle_function key_loop = bpp == 4 ? key_rectangle32() : key_rectangle16();
    key_rows* known = source_rows;
    if (known != nullptr && !(known->is_built_ && known->key_ == key && known->compare_mask_ == compare_mask)) {
        if (++known->blits_since_change_ < key_rows::blits_to_learn) {
            known = nullptr;
        } else {
            find_key_rows(known->rows_, source, key, compare_mask);
            known->key_ = key;
            known->compare_mask_ = compare_mask;
            known->is_built_ = true;
        }
    }
    key_loop(t, destination->pitch, s, source->pitch, w, h, key, compare_mask, write_mask,
             known != nullptr ? known->rows_.data() + source_y : nullptr, source_x);
    return true;
}

// Applies to plain-memory surfaces of 8, 16 and 32 bits (24 bits only for
// colour 0). SDL fills row by row with its own loops; one memset or a SIMD
// store loop over the whole run (the rows are one run when the clip
// rectangle spans the pitch) runs at memory speed.
bool try_fill(SDL_Surface* destination, uint32_t color) {
    if (!fast_paths_enabled || destination == nullptr || !is_plain_memory(destination)) {
        return false;
    }
    const SDL_PixelFormat* format = destination->format;
    const int bpp = format->BytesPerPixel;
    if (format->BitsPerPixel < 8 || bpp < 1 || bpp > 4 || (bpp == 3 && color != 0)) {
        return false;
    }
    const SDL_Rect& clip = destination->clip_rect;
    if (clip.w == 0 || clip.h == 0) return true;
    auto* row = static_cast<uint8_t*>(destination->pixels) + static_cast<std::ptrdiff_t>(clip.y) * destination->pitch +
                static_cast<std::ptrdiff_t>(clip.x) * bpp;
    if (static_cast<std::size_t>(clip.w) * bpp == destination->pitch) {
        fill_run(row, static_cast<std::size_t>(clip.w) * clip.h, bpp, color);
        return true;
    }
    for (int y = 0; y < clip.h; ++y, row += destination->pitch) fill_run(row, clip.w, bpp, color);
    return true;
}

}  // namespace gx_blit
