// gx_standard_fonts.cpp: font directories, loading the standard bitmap fonts
// and the TrueType font cache.
#include "engine/graphics/gx_standard_fonts.h"

#include <cstdlib>
#include <exception>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap_factory.h"

// For example, ("", "a") gives "a", ("d/", "a") gives "d/a", and ("d", "a") gives "d/a".
std::string gx_join_path(const std::string& directory, const std::string& name) {
    if (directory.empty()) {
        return name;
    }
    if (directory.back() == '/') {
        return directory + name;
    }
    return directory + '/' + name;
}

namespace {

// $GX joined with the parts, or "." when GX is not set.
std::string directory_below_gx(std::initializer_list<const char*> parts) {
    // Without GX the parts are dropped as well, so the fonts are looked up in the current
    // directory itself. With GX set to "g", the parts give "g/resource/font/bmp".
    const char* gx = std::getenv("GX");
    if (gx == nullptr) {
        return ".";
    }
    std::string result = gx;
    for (const char* part : parts) {
        result = gx_join_path(result, part);
    }
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------
// Bitmap fonts

std::string GX_STANDARD_BMP_FONTS::default_font_dirname() {
    return directory_below_gx({"resource", "font", "bmp"});
}

// A custom directory wins; otherwise the environment is read again on every call.
std::string GX_STANDARD_BMP_FONTS::font_dirname() const {
    return custom_font_dirname_ ? *custom_font_dirname_ : default_font_dirname();
}

// Cleared first, so last_font_ stays null unless this load gets as far as making the font.
void GX_STANDARD_BMP_FONTS::load_font(const std::string& file_name) {
    last_font_ = nullptr;
    try {
        bitmap_factory().create_bitmap_from_image(gx_join_path(font_dirname(), file_name));
        const std::shared_ptr<GX_BITMAP> glyphs = bitmap_factory().last_bitmap();
        // Black pixels of the glyph image become transparent.
        glyphs->set_transparent_color(0, 0, 0);
        last_font_ = std::make_shared<GX_BMP_FONT>(glyphs);
    } catch (const GX_ERROR_EXCEPTION&) {
        // The factory has reported its own error already; this one names the font.
        error_handler().raise_error(GX_ERROR_CODES::bitmap_font_failed, {file_name});
    }
}

// Each slot takes last_font_ right after its own load. The loaded flag is set only when all four
// loads have returned.
void GX_STANDARD_BMP_FONTS::load_fonts() {
    load_font(big_font_file_name);
    big_vera_font_ = last_font_;
    load_font(medium_font_file_name);
    medium_vera_font_ = last_font_;
    load_font(small_font_file_name);
    small_vera_font_ = last_font_;
    load_font(smallest_font_file_name);
    smallest_vera_font_ = last_font_;
    are_fonts_loaded_ = true;
}

// ---------------------------------------------------------------------------
// TrueType fonts

std::string GX_STANDARD_TTF_FONTS::default_font_dirname() {
    return directory_below_gx({"resource", "font", "ttf", "bitstream"});
}

std::string GX_STANDARD_TTF_FONTS::font_dirname() const {
    return custom_font_dirname_ ? *custom_font_dirname_ : default_font_dirname();
}

// Any other style value, the bold and italic combination included, gives the bold italic file.
const char* GX_STANDARD_TTF_FONTS::file_name_of_style(int32_t style) {
    switch (style) {
        case normal_style:
            return "Vera.ttf";
        case bold_style:
            return "VeraBd.ttf";
        case italic_style:
            return "VeraIt.ttf";
        default:
            return "VeraBI.ttf";
    }
}

// A function-local static made at first use and shared by every GX_STANDARD_TTF_FONTS. The 10 is
// only an initial bucket count.
std::unordered_map<int32_t, std::shared_ptr<GX_TTF_FONT>>& GX_STANDARD_TTF_FONTS::font_cache() {
    static std::unordered_map<int32_t, std::shared_ptr<GX_TTF_FONT>> cache(10);
    return cache;
}

std::shared_ptr<GX_TTF_FONT> GX_STANDARD_TTF_FONTS::vera_font(int32_t size, int32_t style) {
    // Size and style bits are combined into one key. A found font is handed out as cached and is
    // shared by every caller that asks for that key.
    const int32_t key = size | style;
    auto& cache = font_cache();
    const auto found = cache.find(key);
    if (found != cache.end()) {
        return found->second;
    }
    // The font is made before it is stored, so a constructor that throws leaves nothing in the
    // cache.
    auto font = std::make_shared<GX_TTF_FONT>(gx_join_path(font_dirname(), file_name_of_style(style)), size);
    cache.emplace(key, font);
    return font;
}

// ---------------------------------------------------------------------------
// The shared instances

GX_STANDARD_BMP_FONTS& standard_bmp_fonts() {
    // The failed first use: its error (raised again through the handler, so
    // that the caller's thread reads it as its own), or what else it threw.
    static std::exception_ptr failure;
    static bool is_error_kept = false;
    static int32_t failure_code = 0;
    static std::string failure_message;
    static std::unique_ptr<GX_STANDARD_BMP_FONTS> fonts;
    // After a failed first load, every later call repeats that failure instead of trying to load
    // again.
    if (is_error_kept) {
        error_handler().raise_error_again(failure_code, failure_message);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (!fonts) {
        auto made = std::make_unique<GX_STANDARD_BMP_FONTS>();
        try {
            // fonts is set only after load_fonts returns, so a partly loaded set is never handed
            // out.
            made->load_fonts();
        } catch (const GX_ERROR_EXCEPTION&) {
            // The handler's code and message are kept so that later calls can raise the same error
            // again through the handler.
            is_error_kept = true;
            failure_code = error_handler().last_error_code();
            failure_message = error_handler().last_error_message();
            throw;
        } catch (...) {
            // Any other exception is kept whole and rethrown on each later call.
            failure = std::current_exception();
            throw;
        }
        fonts = std::move(made);
    }
    return *fonts;
}

GX_STANDARD_TTF_FONTS& standard_ttf_fonts() {
    // Made at first use without loading anything; each font is opened only when vera_font first
    // asks for its size and style.
    static GX_STANDARD_TTF_FONTS fonts;
    return fonts;
}
