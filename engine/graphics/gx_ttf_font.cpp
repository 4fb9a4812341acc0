// gx_ttf_font.cpp: SDL_ttf initialisation, TrueType measuring and drawing.
#include "engine/graphics/gx_ttf_font.h"

#include <climits>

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
// The font

GX_TTF_FONT::GX_TTF_FONT(const std::string& file_name, int32_t point_size) {
    ttf_library().initialize_ttf();
    point_size_ = point_size;
    // Only a plain file is read (a pipe would block); FreeType reads the
    // bytes while the font lives, so they are kept with it.
    if (gx_read_plain_file(file_name, file_content_) == GX_FILE_STATUS::read && file_content_.size() <= INT_MAX) {
        SDL_RWops* source = SDL_RWFromConstMem(file_content_.data(), static_cast<int>(file_content_.size()));
        if (source != nullptr) font_ = TTF_OpenFontRW(source, 1, point_size);
    }
    if (font_ == nullptr) {
        file_content_.clear();
        error_handler().raise_error(GX_ERROR_CODES::ttf_font_failed, {file_name});
    }
}

GX_TTF_FONT::~GX_TTF_FONT() { dispose(); }

void GX_TTF_FONT::dispose() {
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
        font_ = nullptr;
        file_content_ = std::string();
    }
}

void GX_TTF_FONT::text_size(const std::string& text, int& w, int& h) const {
    w = 0;
    h = 0;
    if (font_ == nullptr || TTF_SizeText(font_, text.c_str(), &w, &h) != 0) {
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
    draw_rendered(TTF_RenderText_Blended(font_, text.c_str(), surface.drawing_color()->sdl_color_value()), surface,
                  x, y);
}

void GX_TTF_FONT::draw_char(uint8_t c, GX_SURFACE& surface, int32_t x, int32_t y) {
    if (font_ == nullptr) {
        return;
    }
    draw_rendered(TTF_RenderGlyph_Blended(font_, c, surface.drawing_color()->sdl_color_value()), surface, x, y);
}
