/*
 * Small platform helpers: exact text for doubles, the local time split into fields, a regular-file
 * test and appending text to a file.
 */
#include "engine/core/gx_support.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

std::string gx_out_double(double v) {
    // snprintf honours LC_NUMERIC; the engine never calls setlocale, so this is "C".
    char buffer[64];
    // Seventeen significant digits read back as the same double: 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

GX_LOCAL_TIME gx_local_time_now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    localtime_r(&now.tv_sec, &parts);
    GX_LOCAL_TIME t;
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values.
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    // Nanoseconds to whole milliseconds, 0 to 999.
    t.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return t;
}

bool gx_is_plain_file(const std::string& path) {
    struct stat info {};
    // False both for a missing path and for anything that is not a regular file.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool gx_append_to_file(const std::string& path, const std::string& text) {
    // Append mode creates the file when it does not exist.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return false;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    // The result only tells whether the file could be opened.
    return true;
}
