// gx_ttf_font.h: GX_TTF_FONT, a TrueType font measured by SDL_ttf and drawn
// with its metrics, and the process's access to that library.
//
// A GX_TTF_FONT owns its SDL_ttf handle: dispose() closes it, and so does the
// destructor when dispose has not run. Text is rendered anti-aliased
// ("blended") in the target surface's drawing colour into a new surface that
// lives for the one draw call (a GX_TTF_SURFACE) and is drawn at its natural
// size with its top-left corner at (x, y), through the target's clipping and
// zoom. Text that renders no surface (the empty text, a failure) draws
// nothing.
//
// Font files come from outside, and SDL_ttf trusts them: a damaged font can
// make its renderers write past the memory they allocated, or give a
// negative height. So the font is checked when it is opened, and the glyphs
// are rendered by the engine itself:
// - opening refuses (error 6001) a file FreeType cannot read, a font without
//   outlines and without a bitmap strike to pick, a font whose height is
//   negative, and a bitmap font whose strike claims a height above 4 times
//   its tallest glyph plus 16 pixels (every text would be that tall: a
//   damaged font's claim). A bitmap font (the X "misc" PCF fonts)
//   is drawn from the strike SDL_ttf picks: the point size as an index into
//   its strikes, the last one for a larger number;
// - drawing places the glyphs exactly where SDL_ttf's blended renderer puts
//   them (its glyph metrics, kerning and the size TTF_SizeText gives) and
//   draws what it would draw for the handle's settings: the style (bold as
//   each row smeared right by a tenth of the size in pixels, italic as a
//   slant, underline and strikethrough rows), the outline (FreeType's
//   stroker), the hinting mode and kerning. The coverage comes from a
//   FreeType face of the engine's own on the same bytes, and every write is
//   clipped to the surface made for the text. Drawing through SDL_ttf once
//   the face had passed the checks would give the same pixels, but its glyph
//   renderer too writes out of bounds on a damaged face whose glyph metrics
//   disagree with its outlines;
// - a glyph taller or wider than 4 times the font's size plus twice the
//   outline and 16 pixels draws nothing, and it is measured before it is
//   rendered; so does a text whose height passes that bound, or that is
//   wider than an SDL surface can hold (16383 pixels at 32 bits). The size
//   is the one asked for (the point size) for an outline font; for a bitmap
//   font it is what its glyphs hold (the largest width or height of the
//   bitmaps of codes 0 to 255), not the height its strike claims;
// - rendered glyphs are kept in one cache for the process, least recently
//   used out first, within a bound for each font and max_cached_glyph_bytes
//   for all fonts; a glyph larger than its font's bound is rendered for each
//   draw and not kept. A font's bound (cached_glyph_bytes_bound) is room for
//   256 glyphs of its em box widened by the bold spread and the italic slant
//   and as tall as the font, at least min_cached_glyph_bytes_per_font and at
//   most the process's bound: every glyph a text of 8-bit codes shows in a
//   style stays cached, as SDL_ttf keeps them, also at large sizes, where a
//   fixed bound made a font render, embolden and slant its glyphs again for
//   every text. A glyph is kept per variant of the settings that change its
//   pixels (bold, italic, outline, hinting), so toggling the underline, the
//   strikethrough or kerning keeps every glyph, and switching back to
//   earlier settings finds theirs.
// Sound fonts (Vera, DejaVu, the X bitmap fonts, collections) draw the same
// bytes as SDL_ttf's TTF_RenderText_Blended and TTF_RenderGlyph_Blended for
// every setting of the handle, but where SDL_ttf runs a glyph wider than its
// text (a bitmap font's glyph of no width, with an outline) past the end of
// a row into the next one: the engine draws only what lies in the text.
//
// SDL_ttf is initialised once per process, on the first font made
// (ttf_library()), and never shut down. The engine's own FreeType faces
// share one FreeType library, made with the first of them and never shut
// down either.
//
// Fonts share their file. A font reads its file through when it opens (a
// plain file only), and FreeType and its SDL_ttf handle read those bytes
// while it lives. When they equal the bytes a live font holds of the same
// file (the same device and inode), the font keeps a counted reference to
// that copy instead of one of its own; the last font of a copy frees it.
// The bytes decide, not the file's size or times (a rewrite within one tick
// of the file system's clock keeps them): a font opened after its file
// changed on disk draws the new bytes, and the fonts opened before keep
// theirs.
//
// Threads: one font object is used by one thread at a time (its handle, its
// settings and its FreeType face are its own), and separate font objects
// may be made, used, set and destroyed on separate threads at once, also of
// one file. What they share is guarded: SDL_ttf's initialisation, its and
// the engine's FreeType library (opening and closing handles and faces), the
// shared font files, the glyph cache and its bounds, and the
// final copy of rendered text onto the target surface (the surfaces'
// drawing shares scratch objects). Drawing onto one surface from two
// threads, or drawing text on a thread while another thread draws anything
// else than text, is not allowed: surfaces, bitmaps and the bitmap fonts,
// like the standard fonts (gx_standard_fonts.h), belong to the thread that
// draws the frames.
#pragma once

#include <SDL/SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/graphics/gx_font.h"
#include "engine/graphics/gx_surface.h"
#include "engine/base/gx_vector_value.h"

// Access to SDL_ttf. The init function is TTF_Init for the program's one
// instance; tests make their own instances with another.
class GX_TTF_LIBRARY {
public:
    explicit GX_TTF_LIBRARY(std::function<int()> init_function = TTF_Init);
    GX_TTF_LIBRARY(const GX_TTF_LIBRARY&) = delete;
    GX_TTF_LIBRARY& operator=(const GX_TTF_LIBRARY&) = delete;

    // Runs the init function on the first call only. When it reports failure
    // (-1), error ttf_init_failed; every later call, on any thread, raises
    // that failure again without trying once more: the calling thread then
    // reads ttf_init_failed and its message as its last error, and nothing
    // is written again.
    void initialize_ttf();
    bool is_ttf_initialized() const;

private:
    enum class state { not_done, done, failed };
    mutable std::mutex mutex_;  // fonts may be made on several threads
    std::function<int()> init_function_;
    state state_ = state::not_done;
    std::string failure_message_;
};

// The program's access to SDL_ttf, made on first use.
GX_TTF_LIBRARY& ttf_library();

// A surface rendered by SDL_ttf; it owns the SDL surface.
class GX_TTF_SURFACE : public GX_SURFACE {
public:
    explicit GX_TTF_SURFACE(SDL_Surface* item) : GX_SURFACE(item) {}
};

// The metrics of one TrueType glyph (nothing in the engine fills them yet).
struct GX_TTF_GLYPH_METRICS {
    int32_t advance = 0;
    GX_VECTOR2I min{};
    GX_VECTOR2I max{};
};

class GX_TTF_FONT : public GX_FONT {
public:
    // The glyph cache's bounds (bytes of coverage and bookkeeping): the
    // least a font's bound is (thousands of glyphs at text sizes), and the
    // process's: the printable Latin-1 glyphs of three 300-point bold italic
    // fonts (Vera's take 9.5 MiB), where SDL_ttf keeps 256 glyphs a handle
    // without a bound.
    static constexpr std::size_t min_cached_glyph_bytes_per_font = std::size_t{2} << 20;
    static constexpr std::size_t max_cached_glyph_bytes = std::size_t{32} << 20;
    // Texts up to this many bytes are measured by SDL_ttf itself; longer
    // ones the same way by the engine (SDL_ttf would copy them onto the
    // stack).
    static constexpr std::size_t max_measured_at_once = 4096;

    // make: initialises SDL_ttf unless done and opens the file at the point
    // size. Error 6001 naming the file exactly as given when it cannot be
    // opened or is refused (see above).
    GX_TTF_FONT(const std::string& file_name, int32_t point_size);
    ~GX_TTF_FONT() override;

    int32_t point_size() const { return point_size_; }
    // The SDL_ttf handle; null once disposed.
    TTF_Font* font() const { return font_; }

    // Sizes that TTF_SizeText gives (up to the first NUL); 0 when it fails
    // (or gives a negative size) or the font is disposed. A text of any
    // length is measured at a cost linear in its length and with a bounded
    // stack: one longer than max_measured_at_once is measured by the engine
    // glyph by glyph, as SDL_ttf measures (widths and heights up to INT_MAX).
    int32_t string_width(const std::string& text) const override;
    int32_t string_height(const std::string& text) const override;
    // Those of the one-character text.
    int32_t char_width(uint8_t c) const override;
    int32_t char_height(uint8_t c) const override;
    void draw_string(const std::string& text, GX_SURFACE& surface, int32_t x, int32_t y) override;
    void draw_char(uint8_t c, GX_SURFACE& surface, int32_t x, int32_t y) override;

    // Closes the handle (once).
    void dispose();

    // The bytes of this font's glyphs in the cache, and of all fonts'.
    std::size_t cached_glyph_bytes() const;
    static std::size_t process_cached_glyph_bytes();
    // This font's bound in the cache (see above); 0 once disposed.
    std::size_t cached_glyph_bytes_bound() const;
    // For tests and diagnostics: the open fonts that hold this font's copy
    // of its file, itself included (0 once disposed; a font of the file
    // opening on another thread may hold it for a moment too), and the
    // bytes of all font files the process holds.
    long fonts_sharing_file() const;
    static std::size_t process_font_file_bytes();
    // The cached glyphs looked at so far to make room for new ones, by all
    // fonts (for tests and diagnostics): one for each glyph evicted.
    static std::size_t glyph_cache_room_steps();

private:
    // The engine's own FreeType face, its glyphs and their cache
    // (gx_ttf_font.cpp).
    struct glyph_settings;
    struct glyph;
    class glyph_cache;
    class glyph_renderer;
    // A font file's bytes, shared by the fonts opened from it, and the
    // process's record of them.
    struct font_file;
    class file_registry;

    // Draws what was rendered (nothing when nothing was) and frees it.
    static void draw_rendered(SDL_Surface* rendered, GX_SURFACE& surface, int32_t x, int32_t y);
    static glyph_settings settings_of(TTF_Font* font);
    static void put_glyph(SDL_Surface* s, const glyph& g, int64_t left, int64_t top, int64_t width, uint32_t pixel);
    void draw_lines(SDL_Surface* s, int64_t shift, uint32_t pixel) const;
    int64_t underline_top() const;
    void text_size(const std::string& text, int& w, int& h) const;
    bool measure_long_text(const char* text, std::size_t length, int& w, int& h) const;
    SDL_Surface* render_text(const std::string& text, SDL_Color colour);
    SDL_Surface* render_glyph(uint8_t c, SDL_Color colour);

    int32_t point_size_ = 0;
    // The font file, read by FreeType and SDL_ttf while the font lives;
    // shared with the other fonts of the same bytes.
    std::shared_ptr<const font_file> file_;
    TTF_Font* font_ = nullptr;
    std::unique_ptr<glyph_renderer> renderer_;
};
