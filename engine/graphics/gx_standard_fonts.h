// gx_standard_fonts.h: the engine's standard fonts, found without naming
// files: four bitmap fonts of Vera ("vera1024.gif" ... "vera128.gif") and the
// TrueType Vera family in four styles.
//
// The font directory is read again at every use: with the environment
// variable "GX" set, $GX/resource/font/bmp (bitmap) or
// $GX/resource/font/ttf/bitstream (TrueType); without it, the working
// directory ".".
//
// standard_bmp_fonts() makes the program's GX_STANDARD_BMP_FONTS on its first
// call and loads all four pictures then (black is transparent); a failure of
// that first call is raised again by every later call (its error, 6002
// naming the font, becomes the last error of the thread that calls, without
// a new report). standard_ttf_fonts()
// gives the program's GX_STANDARD_TTF_FONTS; its fonts are opened on demand
// and kept in a cache shared by all instances, open for the rest of the run.
// Both objects, their cache and the fonts they give (shared by every caller)
// belong to the thread that draws the frames; a font for another thread is
// made as a GX_TTF_FONT of its own (see gx_ttf_font.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/graphics/gx_bitmap_font.h"
#include "engine/graphics/gx_ttf_font.h"

// Joins two path parts with the directory separator.
std::string gx_join_path(const std::string& directory, const std::string& name);

class GX_STANDARD_BMP_FONTS {
public:
    static constexpr const char* big_font_file_name = "vera1024.gif";
    static constexpr const char* medium_font_file_name = "vera512.gif";
    static constexpr const char* small_font_file_name = "vera256.gif";
    static constexpr const char* smallest_font_file_name = "vera128.gif";

    GX_STANDARD_BMP_FONTS() = default;  // make: nothing loaded yet
    GX_STANDARD_BMP_FONTS(const GX_STANDARD_BMP_FONTS&) = delete;
    GX_STANDARD_BMP_FONTS& operator=(const GX_STANDARD_BMP_FONTS&) = delete;

    const std::shared_ptr<GX_BMP_FONT>& big_vera_font() const { return big_vera_font_; }
    const std::shared_ptr<GX_BMP_FONT>& medium_vera_font() const { return medium_vera_font_; }
    const std::shared_ptr<GX_BMP_FONT>& small_vera_font() const { return small_vera_font_; }
    const std::shared_ptr<GX_BMP_FONT>& smallest_vera_font() const { return smallest_vera_font_; }
    const std::shared_ptr<GX_BMP_FONT>& last_font() const { return last_font_; }
    bool are_fonts_loaded() const { return are_fonts_loaded_; }

    const std::optional<std::string>& custom_font_dirname() const { return custom_font_dirname_; }
    // $GX/resource/font/bmp, or "." without GX.
    static std::string default_font_dirname();
    std::string font_dirname() const;

    // Loads the picture from the font directory through the bitmap factory,
    // makes black transparent and leaves the font in last_font. Any failure
    // (after the factory's own report) is error bitmap_font_failed naming the bare file.
    void load_font(const std::string& file_name);
    // big, medium, small, smallest, in that order.
    void load_fonts();

private:
    std::shared_ptr<GX_BMP_FONT> big_vera_font_;
    std::shared_ptr<GX_BMP_FONT> medium_vera_font_;
    std::shared_ptr<GX_BMP_FONT> small_vera_font_;
    std::shared_ptr<GX_BMP_FONT> smallest_vera_font_;
    std::optional<std::string> custom_font_dirname_;
    std::shared_ptr<GX_BMP_FONT> last_font_;
    bool are_fonts_loaded_ = false;
};

class GX_STANDARD_TTF_FONTS {
public:
    static constexpr int32_t normal_style = 0;
    static constexpr int32_t bold_style = 0x80000;
    static constexpr int32_t italic_style = 0x40000;
    static constexpr int32_t bold_italic_style = 0xC0000;

    GX_STANDARD_TTF_FONTS() = default;  // make
    GX_STANDARD_TTF_FONTS(const GX_STANDARD_TTF_FONTS&) = delete;
    GX_STANDARD_TTF_FONTS& operator=(const GX_STANDARD_TTF_FONTS&) = delete;

    const std::optional<std::string>& custom_font_dirname() const { return custom_font_dirname_; }
    // $GX/resource/font/ttf/bitstream, or "." without GX.
    static std::string default_font_dirname();
    std::string font_dirname() const;

    // "Vera.ttf", "VeraBd.ttf", "VeraIt.ttf"; any other style "VeraBI.ttf".
    static const char* file_name_of_style(int32_t style);

    // The cached font under size | style, opened from the font directory on
    // first demand (error ttf_font_failed when it cannot be).
    std::shared_ptr<GX_TTF_FONT> vera_font(int32_t size, int32_t style);
    std::shared_ptr<GX_TTF_FONT> vera_bold_font(int32_t size) { return vera_font(size, bold_style); }
    std::shared_ptr<GX_TTF_FONT> vera_normal_font(int32_t size) { return vera_font(size, normal_style); }

    // The cache shared by every instance; never emptied.
    static std::unordered_map<int32_t, std::shared_ptr<GX_TTF_FONT>>& font_cache();

private:
    std::optional<std::string> custom_font_dirname_;
};

// The program's standard bitmap fonts, all four loaded on the first call.
GX_STANDARD_BMP_FONTS& standard_bmp_fonts();
// The program's standard TrueType fonts.
GX_STANDARD_TTF_FONTS& standard_ttf_fonts();
