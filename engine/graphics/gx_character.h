// gx_character.h: GX_CHARACTER, a drawable showing one character in a font.
//
// The character holds its font (shared with other text drawables); its size
// is the font's size of that character. A GX_STRING is a row of these.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/gx_drawable.h"
#include "engine/graphics/gx_font.h"

class GX_CHARACTER : public GX_DRAWABLE {
public:
    // make: visible, at (0, 0). None for the font is error
    // should_never_happen.
    GX_CHARACTER(uint8_t character, std::shared_ptr<GX_FONT> font);

    uint8_t character() const { return character_; }
    const std::shared_ptr<GX_FONT>& font() const { return font_; }

    int32_t width() const override { return font_->char_width(character_); }
    int32_t height() const override { return font_->char_height(character_); }
    // The font's draw_char at the character's position, when visible.
    void draw(GX_SURFACE& surface) override;

private:
    std::shared_ptr<GX_FONT> font_;
    uint8_t character_;
};
