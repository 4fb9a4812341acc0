// gx_character.cpp: drawing one character.
#include "engine/graphics/gx_character.h"

#include "engine/base/gx_error_handler.h"

GX_CHARACTER::GX_CHARACTER(uint8_t character, std::shared_ptr<GX_FONT> font)
    : font_(std::move(font)), character_(character) {
    // Its size and drawing come from the font.
    if (!font_) error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_CHARACTER.make: no font"});
    set_visibility(true);
}

void GX_CHARACTER::draw(GX_SURFACE& surface) {
    if (is_visible()) {
        font_->draw_char(character_, surface, x(), y());
    }
}
