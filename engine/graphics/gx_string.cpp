// gx_string.cpp: building and drawing a text drawable.
#include "engine/graphics/gx_string.h"

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_character.h"
#include "engine/graphics/gx_ttf_font.h"

GX_STRING::GX_STRING(const std::string& text, std::shared_ptr<GX_FONT> font) : font_(std::move(font)) {
    gx_require_object(font_.get(), "GX_STRING", "make", "font");
    // set_value measures each character with font_, so the font check above must come first.
    set_value(text);
    set_visibility(true);
}

void GX_STRING::set_font(std::shared_ptr<GX_FONT> font) {
    gx_require_object(font.get(), "GX_STRING", "set_font", "font");
    font_ = std::move(font);
}

void GX_STRING::set_value(const std::string& text) {
    value_ = text;
    // Old characters are dropped first; otherwise each call would append after the previous text.
    character_container_.wipe_out();
    int32_t left = 0;
    for (const char ch : value_) {
        const auto c = static_cast<uint8_t>(ch);
        auto character = std::make_shared<GX_CHARACTER>(c, font_);
        character->set_x_y(left, character->y());
        character_container_.extend(std::move(character));
        // Each character starts where the previous one ends: widths 8, 8 and 6 place characters at
        // x = 0, 8 and 16.
        left = static_cast<int32_t>(static_cast<int64_t>(left) + font_->char_width(c));
    }
}

void GX_STRING::draw(GX_SURFACE& surface) {
    if (!is_visible()) {
        return;
    }
    // The container is moved to the string's current position on every draw, so the characters
    // follow the string.
    character_container_.set_x_y(x(), y());
    if (dynamic_cast<GX_TTF_FONT*>(font_.get()) != nullptr) {
        font_->draw_string(value_, surface, x(), y());
    } else {
        character_container_.draw(surface);
    }
}
