// gx_animation.h: GX_ANIMATION, a sequence of frames read from an animation
// description file: each frame a picture and its duration in milliseconds.
//
// The file is plain text, one frame a line: the picture's path (relative to
// the working directory), then, after a blank, the duration. See
// parse_frame_lines for the exact rules.
//
// The frames' bitmaps are loaded through the shared bitmap factory and held
// (std::shared_ptr): sprites made from one animation share them and move the
// very same bitmaps. Frames are indexed from 1 to upper().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_pair.h"
#include "engine/graphics/gx_drawable.h"

class GX_ANIMATION {
public:
    using frame = GX_PAIR<std::shared_ptr<GX_DRAWABLE>, int32_t>;
    using frame_line = GX_PAIR<std::string, int32_t>;

    static constexpr int32_t default_duration = 125;

    // make_from_file: reads the file and loads every frame's picture.
    // Errors: 10001 when the file does not exist, 10002 when it cannot be
    // read or holds no frame line, and the bitmap factory's 2211 / 2212 for a
    // picture that cannot be loaded.
    explicit GX_ANIMATION(const std::string& file_name);
    GX_ANIMATION(const GX_ANIMATION&) = delete;
    GX_ANIMATION& operator=(const GX_ANIMATION&) = delete;

    int32_t lower() const { return 1; }
    int32_t upper() const { return static_cast<int32_t>(frames_.size()); }
    int32_t count() const { return upper(); }
    // The frame at index i, lower() <= i <= upper(); error should_never_happen otherwise.
    const frame& item(int32_t i) const;

    // The frame lines of a file's text, in order:
    // - lines end at LF, CR LF or a lone CR; no empty line after a final end;
    // - a line is split at every single blank (tabs are not separators);
    // - a line whose first part is empty is skipped and takes no index;
    // - the first part is the path, the last part the duration when it is a
    //   signed 32-bit decimal (optional sign, digits only), else 125; parts
    //   in between are ignored. A one-part line reads its path as duration.
    static std::vector<frame_line> parse_frame_lines(const std::string& text);
    // The value of a signed 32-bit decimal, or default_duration.
    static int32_t duration_of(const std::string& text);

private:
    std::vector<frame> frames_;
};
