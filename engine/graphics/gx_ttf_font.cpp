// gx_ttf_font.cpp: SDL_ttf initialisation, TrueType measuring, and drawing
// with the engine's own glyph renderer.
#include "engine/graphics/gx_ttf_font.h"

#include <ft2build.h>
#include <freetype/freetype.h>

#include <algorithm>
#include <unordered_map>
#include <climits>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/base/gx_color.h"

// ---------------------------------------------------------------------------
// The library

GX_TTF_LIBRARY::GX_TTF_LIBRARY(std::function<int()> init_function) : init_function_(std::move(init_function)) {}

void GX_TTF_LIBRARY::initialize_ttf() {
    if (state_ == state::done) {
        return;
    }
    if (state_ == state::failed) {
        std::rethrow_exception(failure_);
    }
    if (init_function_() != -1) {
        state_ = state::done;
        return;
    }
    state_ = state::failed;
    try {
        error_handler().raise_error(GX_ERROR_CODES::ttf_init_failed);
    } catch (const GX_ERROR_EXCEPTION&) {
        failure_ = std::current_exception();
        throw;
    }
}

GX_TTF_LIBRARY& ttf_library() {
    static GX_TTF_LIBRARY library;
    return library;
}

// ---------------------------------------------------------------------------
// The glyph renderer

namespace {

// SDL 1.2 keeps a surface's pitch in 16 bits (16383 pixels of 32 bits); the
// area bound keeps a damaged font from asking for gigabytes.
constexpr int64_t max_surface_width = 16383;
constexpr int64_t max_surface_pixels = int64_t{1} << 26;

bool surface_fits(int64_t w, int64_t h) {
    return w >= 1 && h >= 1 && w <= max_surface_width && w * h <= max_surface_pixels;
}

// The surface SDL_ttf's blended renderers make: 32 bits with alpha in the top
// byte, filled with the colour at alpha 0.
SDL_Surface* new_blended_surface(int64_t w, int64_t h, uint32_t pixel) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(w), static_cast<int>(h), 32, 0x00FF0000u,
                                          0x0000FF00u, 0x000000FFu, 0xFF000000u);
    if (s != nullptr) SDL_FillRect(s, nullptr, pixel);
    return s;
}

uint32_t* row_of(SDL_Surface* s, int64_t y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

}  // namespace

// A FreeType face on the font's bytes at the size SDL_ttf uses, which gives
// each glyph's coverage (one byte a pixel) and the kerning.
class GX_TTF_FONT::glyph_renderer {
public:
    struct glyph {
        bool loaded = false;
        bool valid = false;  // false when FreeType could not render it
        int index = 0;
        int64_t width = 0;
        int64_t rows = 0;
        std::vector<uint8_t> coverage;  // rows x width
    };

    glyph_renderer(const std::string& bytes, int32_t point_size) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        if (FT_IS_SCALABLE(face_)) {
            usable_ = FT_Set_Char_Size(face_, 0, FT_F26Dot6{point_size} * 64, 0, 0) == 0;
        } else if (face_->num_fixed_sizes >= 1 && point_size >= 0) {
            // For a bitmap font the "size" picks one of its sizes (the last
            // one for a larger number); SDL_ttf reads the list without a
            // check, so a font without sizes or a negative size is refused.
            const FT_Bitmap_Size& size = face_->available_sizes[std::min(point_size, face_->num_fixed_sizes - 1)];
            usable_ = FT_Set_Pixel_Sizes(face_, size.height, size.width) == 0;
        }
    }
    ~glyph_renderer() {
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    glyph_renderer(const glyph_renderer&) = delete;
    glyph_renderer& operator=(const glyph_renderer&) = delete;

    bool is_usable() const { return usable_; }
    bool has_kerning() const { return FT_HAS_KERNING(face_); }

    int64_t kerning(int previous, int next) const {
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(face_, static_cast<FT_UInt>(previous), static_cast<FT_UInt>(next), FT_KERNING_DEFAULT,
                           &delta) != 0) {
            return 0;
        }
        return static_cast<int64_t>(delta.x >> 6);
    }

    // The glyph of that index (SDL_ttf's character map gives it for a code),
    // rendered once: many codes of a damaged font may share one huge glyph.
    const glyph& glyph_of(int index) {
        glyph& g = glyphs_[index];
        if (!g.loaded) {
            g.loaded = true;
            g.index = index;
            render(g);
        }
        return g;
    }

private:
    void render(glyph& g) {
        if (FT_Load_Glyph(face_, static_cast<FT_UInt>(g.index), FT_LOAD_DEFAULT) != 0) return;
        if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
        const FT_Bitmap& b = face_->glyph->bitmap;
        const int64_t w = b.width;
        const int64_t h = b.rows;
        if (w == 0 || h == 0) {
            g.valid = true;
            return;
        }
        if (w > max_surface_width || h > max_surface_width || w * h > max_surface_pixels) return;
        int64_t row_bytes = 0;
        switch (b.pixel_mode) {
            case FT_PIXEL_MODE_MONO: row_bytes = (w + 7) / 8; break;
            case FT_PIXEL_MODE_GRAY2: row_bytes = (w + 3) / 4; break;
            case FT_PIXEL_MODE_GRAY4: row_bytes = (w + 1) / 2; break;
            case FT_PIXEL_MODE_GRAY: row_bytes = w; break;
            case FT_PIXEL_MODE_BGRA: row_bytes = w * 4; break;
            default: return;
        }
        if (b.buffer == nullptr || b.pitch < row_bytes) return;
        g.width = w;
        g.rows = h;
        g.coverage.resize(static_cast<std::size_t>(w * h));
        for (int64_t y = 0; y < h; ++y) {
            const uint8_t* src = b.buffer + y * b.pitch;
            uint8_t* dst = g.coverage.data() + y * w;
            for (int64_t x = 0; x < w; ++x) {
                switch (b.pixel_mode) {
                    case FT_PIXEL_MODE_MONO: dst[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0; break;
                    case FT_PIXEL_MODE_GRAY2: dst[x] = static_cast<uint8_t>(((src[x / 4] >> (6 - 2 * (x % 4))) & 3) * 85); break;
                    case FT_PIXEL_MODE_GRAY4: dst[x] = static_cast<uint8_t>(((src[x / 2] >> (4 - 4 * (x % 2))) & 15) * 17); break;
                    case FT_PIXEL_MODE_BGRA: dst[x] = src[x * 4 + 3]; break;
                    default: dst[x] = src[x]; break;
                }
            }
        }
        g.valid = true;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool usable_ = false;
    std::unordered_map<int, glyph> glyphs_;
};

// ---------------------------------------------------------------------------
// The font

GX_TTF_FONT::GX_TTF_FONT(const std::string& file_name, int32_t point_size) {
    ttf_library().initialize_ttf();
    point_size_ = point_size;
    // Only a plain file is read (a pipe would block); FreeType reads the
    // bytes while the font lives, so they are kept with it. SDL_ttf scales
    // the size by 64 in an int.
    if (gx_read_plain_file(file_name, file_content_) == GX_FILE_STATUS::read && file_content_.size() <= INT_MAX &&
        point_size <= INT_MAX / 64 && point_size >= INT_MIN / 64) {
        renderer_ = std::make_unique<glyph_renderer>(file_content_, point_size);
        SDL_RWops* source = renderer_->is_usable()
                                ? SDL_RWFromConstMem(file_content_.data(), static_cast<int>(file_content_.size()))
                                : nullptr;
        if (source != nullptr) font_ = TTF_OpenFontRW(source, 1, point_size);
        // A font whose descent lies above its ascent measures negative heights.
        if (font_ != nullptr && TTF_FontHeight(font_) < 0) {
            TTF_CloseFont(font_);
            font_ = nullptr;
        }
    }
    if (font_ == nullptr) {
        renderer_.reset();
        file_content_.clear();
        error_handler().raise_error(GX_ERROR_CODES::ttf_font_failed, {file_name});
    }
}

GX_TTF_FONT::~GX_TTF_FONT() { dispose(); }

void GX_TTF_FONT::dispose() {
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
        font_ = nullptr;
        renderer_.reset();
        file_content_ = std::string();
    }
}

void GX_TTF_FONT::text_size(const std::string& text, int& w, int& h) const {
    w = 0;
    h = 0;
    if (font_ == nullptr || TTF_SizeText(font_, text.c_str(), &w, &h) != 0 || w < 0 || h < 0) {
        w = 0;
        h = 0;
    }
}

int32_t GX_TTF_FONT::string_width(const std::string& text) const {
    int w, h;
    text_size(text, w, h);
    return w;
}

int32_t GX_TTF_FONT::string_height(const std::string& text) const {
    int w, h;
    text_size(text, w, h);
    return h;
}

int32_t GX_TTF_FONT::char_width(uint8_t c) const { return string_width(std::string(1, static_cast<char>(c))); }

int32_t GX_TTF_FONT::char_height(uint8_t c) const { return string_height(std::string(1, static_cast<char>(c))); }

// The layout of SDL_ttf's TTF_RenderText_Blended: a surface of the size
// TTF_SizeText gives; the pen starts at 0 (moved right by the first glyph's
// overhang to the left), moves by kerning and advances; each glyph's
// coverage is put at the pen plus its left bearing and below the ascent by
// its top, at most as wide as its metric box, alpha added by bitwise or.
// Unlike SDL_ttf, every write is clipped to the surface.
SDL_Surface* GX_TTF_FONT::render_text(const std::string& text, SDL_Color colour) {
    const std::string shown(text.c_str());  // up to the first NUL, as SDL_ttf reads it
    int w = 0, h = 0;
    if (TTF_SizeText(font_, shown.c_str(), &w, &h) != 0 || !surface_fits(w, h)) return nullptr;
    const uint32_t pixel = (uint32_t{colour.r} << 16) | (uint32_t{colour.g} << 8) | colour.b;
    const int64_t ascent = TTF_FontAscent(font_);
    const bool kerning = renderer_->has_kerning() && TTF_GetFontKerning(font_) != 0;
    SDL_Surface* s = new_blended_surface(w, h, pixel);
    if (s == nullptr) return nullptr;
    int64_t pen = 0;
    int previous = 0;
    bool first = true;
    for (const char ch : shown) {
        const auto c = static_cast<uint8_t>(ch);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics(font_, c, &minx, &maxx, &miny, &maxy, &advance) != 0) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        const glyph_renderer::glyph& g = renderer_->glyph_of(TTF_GlyphIsProvided(font_, c));
        if (!g.valid) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        if (kerning && previous != 0 && g.index != 0) pen += renderer_->kerning(previous, g.index);
        if (first && minx < 0) pen -= minx;
        const int64_t left = pen + minx;
        const int64_t top = ascent - maxy;
        const int64_t width = std::min(g.width, int64_t{maxx} - minx);
        const int64_t from = std::max<int64_t>(0, -left);
        const int64_t to = std::min<int64_t>(width, w - left);
        for (int64_t row = 0; row < g.rows && from < to; ++row) {
            const int64_t y = top + row;
            if (y < 0 || y >= h) continue;
            uint32_t* line = row_of(s, y) + left;
            const uint8_t* cover = g.coverage.data() + row * g.width;
            for (int64_t col = from; col < to; ++col) line[col] |= pixel | (uint32_t{cover[col]} << 24);
        }
        pen += advance;
        previous = g.index;
        first = false;
    }
    return s;
}

// TTF_RenderGlyph_Blended: a surface of exactly the glyph's coverage.
SDL_Surface* GX_TTF_FONT::render_glyph(uint8_t c, SDL_Color colour) {
    const glyph_renderer::glyph& g = renderer_->glyph_of(TTF_GlyphIsProvided(font_, c));
    if (!g.valid || !surface_fits(g.width, g.rows)) return nullptr;
    const uint32_t pixel = (uint32_t{colour.r} << 16) | (uint32_t{colour.g} << 8) | colour.b;
    SDL_Surface* s = new_blended_surface(g.width, g.rows, pixel);
    if (s == nullptr) return nullptr;
    for (int64_t row = 0; row < g.rows; ++row) {
        uint32_t* line = row_of(s, row);
        const uint8_t* cover = g.coverage.data() + row * g.width;
        for (int64_t col = 0; col < g.width; ++col) line[col] = pixel | (uint32_t{cover[col]} << 24);
    }
    return s;
}

void GX_TTF_FONT::draw_rendered(SDL_Surface* rendered, GX_SURFACE& surface, int32_t x, int32_t y) {
    if (rendered == nullptr) {
        return;
    }
    GX_TTF_SURFACE text(rendered);
    const double left = x;
    const double top = y;
    surface.draw_surface_in_rectangle(text, GX_RECTANGLE(left, top, left + text.width(), top + text.height()));
}

void GX_TTF_FONT::draw_string(const std::string& text, GX_SURFACE& surface, int32_t x, int32_t y) {
    if (font_ == nullptr) {
        return;
    }
    draw_rendered(render_text(text, surface.drawing_color()->sdl_color_value()), surface, x, y);
}

void GX_TTF_FONT::draw_char(uint8_t c, GX_SURFACE& surface, int32_t x, int32_t y) {
    if (font_ == nullptr) {
        return;
    }
    draw_rendered(render_glyph(c, surface.drawing_color()->sdl_color_value()), surface, x, y);
}
