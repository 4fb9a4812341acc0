// gx_animation.cpp: reading animation description files.
#include "engine/graphics/gx_animation.h"

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"
#include "engine/graphics/gx_bitmap_factory.h"

namespace {

// The whole file, or an error. Only regular files are read: a directory, a
// pipe or a device could fail late or block for ever.
std::string read_text_file(const std::string& file_name) {
    std::string text;
    const GX_FILE_STATUS status = gx_read_plain_file(file_name, text);
    if (status == GX_FILE_STATUS::missing) {
        error_handler().raise_error(GX_ERROR_CODES::text_file_missing, {file_name});
    }
    if (status != GX_FILE_STATUS::read) error_handler().raise_error(GX_ERROR_CODES::text_file_unreadable, {file_name});
    return text;
}

}  // namespace

GX_ANIMATION::GX_ANIMATION(const std::string& file_name) {
    const std::vector<frame_line> lines = parse_frame_lines(read_text_file(file_name));
    // An animation without frames would only fail later, in a sprite.
    if (lines.empty()) error_handler().raise_error(GX_ERROR_CODES::text_file_unreadable, {file_name});
    frames_.reserve(lines.size());
    for (const frame_line& line : lines) {
        bitmap_factory().create_bitmap_from_image(line.first());
        frames_.emplace_back(bitmap_factory().last_bitmap(), line.second());
    }
}

const GX_ANIMATION::frame& GX_ANIMATION::item(int32_t i) const {
    if (i < lower() || i > upper()) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_ANIMATION.item"});
    }
    return frames_[static_cast<std::size_t>(i - 1)];
}
