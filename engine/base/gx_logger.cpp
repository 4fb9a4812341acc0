/*
 * Builds GX_LOGGER's lines. warning puts together the time prefix, the "warning: " tag, the text
 * and the newline, as its switches allow. It writes the line to standard output first, then hands
 * it to append_to_file. time_prefix reads the local clock and formats it with format_time.
 */
#include "engine/base/gx_logger.h"

#include <cstdio>
#include <iostream>

std::string GX_LOGGER::format_time(const std::string& format, const GX_LOCAL_TIME& t) {
    std::string out;
    std::size_t i = 0;
    auto starts = [&](const char* code) { return format.compare(i, std::char_traits<char>::length(code), code) == 0; };
    auto number = [&](int value, bool padded) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, padded ? "%02d" : "%d", value);
        out += buffer;
    };
    while (i < format.size()) {
        const bool padded = starts("[0]");
        // A "[0]" prefix only takes effect before hh, mi or ss. Before anything else the '[' is
        // copied as text, and scanning resumes one character later.
        const std::size_t code_at = padded ? i + 3 : i;
        const std::string code = format.substr(code_at, 2);
        if (code == "hh" || code == "mi" || code == "ss") {
            number(code == "hh" ? t.hour : code == "mi" ? t.minute : t.second, padded);
            i = code_at + 2;
        } else if (!padded && code == "ff" && code_at + 2 < format.size() && format[code_at + 2] >= '1' &&
                   format[code_at + 2] <= '3') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "%03d", t.millisecond);
            // Digits are cut from the three-digit millisecond, not rounded. For 47 ms the buffer
            // holds "047", so ff1 writes "0" and ff2 writes "04".
            out.append(buffer, static_cast<std::size_t>(format[code_at + 2] - '0'));
            i = code_at + 3;
        } else {
            out += format[i];
            ++i;
        }
    }
    return out;
}

std::string GX_LOGGER::time_prefix() const {
    if (!output_time_) return "";
    return format_time(time_format_, gx_local_time_now()) + " - ";
}

void GX_LOGGER::append_to_file(const std::string& text) const {
    if (file_name_.empty()) return;
    gx_append_to_file(file_name_, text);
}

void GX_LOGGER::warning(const std::string& text) const {
    if (!warning_output_console_ && !warning_output_file_) return;
    std::string line = time_prefix();
    if (output_type_) line += "warning: ";
    line += text;
    if (output_newline_) line += '\n';
    if (warning_output_console_) std::cout << line << std::flush;
    if (warning_output_file_) append_to_file(line);
}
