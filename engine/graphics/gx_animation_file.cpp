// gx_animation_file.cpp: the text rules of animation description files.
// Kept apart from the loading so that the fuzz target of the reader
// (tests/fuzz) links without SDL or the rest of the engine.
#include "engine/graphics/gx_animation.h"

int32_t GX_ANIMATION::duration_of(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return default_duration;
    // In 64 bits, stopping as soon as the value leaves the 32-bit range.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return default_duration;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) return default_duration;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return default_duration;
    return static_cast<int32_t>(value);
}

std::vector<GX_ANIMATION::frame_line> GX_ANIMATION::parse_frame_lines(const std::string& text) {
    std::vector<frame_line> result;
    std::size_t start = 0;
    const std::size_t size = text.size();
    while (start < size) {
        std::size_t end = start;
        while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
        const std::size_t line_length = end - start;
        // Past the line end: LF, CR LF or a lone CR.
        std::size_t next = end;
        if (next < size) {
            next += (text[next] == '\r' && next + 1 < size && text[next + 1] == '\n') ? 2 : 1;
        }
        // A line whose first part is empty (empty, or starting with a blank) takes no index.
        if (line_length > 0 && text[start] != ' ') {
            // Both searches stay inside the line, so a long file of long lines
            // is read in linear time.
            std::size_t path_end = start;
            while (path_end < end && text[path_end] != ' ') ++path_end;
            std::string path = text.substr(start, path_end - start);
            // The last part: after the line's last blank, or the path itself.
            std::size_t last_start = end;
            while (last_start > path_end && text[last_start - 1] != ' ') --last_start;
            if (last_start == path_end) last_start = start;
            const int32_t duration = duration_of(text.substr(last_start, end - last_start));
            result.emplace_back(std::move(path), duration);
        }
        start = next;
    }
    return result;
}
