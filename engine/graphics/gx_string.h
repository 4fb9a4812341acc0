// gx_string.h: GX_STRING, a drawable showing a text in a font.
//
// The string keeps its own copy of the text and, in a drawable container it
// owns, one GX_CHARACTER per character, placed side by side from x = 0 at the
// running sum of the characters' widths. Its size is the container's. A
// bitmap font draws the characters one by one; a TrueType font draws the
// whole text in one call (so kerning may make the drawn text narrower or
// wider than the measured width, which is the sum of the single characters).
// The characters are made by set_value: changing the font afterwards does
// not rebuild them.
//
// Colour: a TrueType font draws the text in the drawing colour the target
// surface has when the string is drawn (GX_SURFACE::set_drawing_color;
// white on a new surface). Polygons and rectangle figures drawn earlier on
// the same surface leave their own colour there. A bitmap font draws its
// glyphs' own colours. In a GX_DRAWABLE_PANEL the surface is the panel's:
// see gx_drawable_panel.h and docs/own_program.md ("The colour of text").
#pragma once

#include <memory>
#include <string>

#include "engine/graphics/gx_drawable.h"
#include "engine/graphics/gx_drawable_container.h"
#include "engine/graphics/gx_font.h"

class GX_STRING : public GX_DRAWABLE {
public:
    // make: visible, at (0, 0), with the text set. A string needs a font:
    // none is error should_never_happen (here and in set_font).
    GX_STRING(const std::string& text, std::shared_ptr<GX_FONT> font);

    const std::string& value() const { return value_; }
    const std::shared_ptr<GX_FONT>& font() const { return font_; }
    GX_DRAWABLE_CONTAINER& character_container() { return character_container_; }
    const GX_DRAWABLE_CONTAINER& character_container() const { return character_container_; }

    // Replaces the text and its characters.
    void set_value(const std::string& text);
    // Takes effect on the next set_value for bitmap fonts (the characters
    // keep theirs); a TrueType font draws with the new font at once.
    void set_font(std::shared_ptr<GX_FONT> font);

    int32_t width() const override { return character_container_.width(); }
    int32_t height() const override { return character_container_.height(); }
    void draw(GX_SURFACE& surface) override;

private:
    std::string value_;
    std::shared_ptr<GX_FONT> font_;
    GX_DRAWABLE_CONTAINER character_container_;
};
