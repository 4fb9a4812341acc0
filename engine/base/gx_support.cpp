/*
 * Platform helpers behind gx_support.h: number text, the local clock, and file reads and appends
 * through POSIX and C calls. gx_read_plain_file checks the file type with stat before opening and
 * with fstat after. It reads in 64 KiB chunks until end of file, and leaves content empty for
 * every status except read.
 */
#include "engine/base/gx_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <ctime>

std::string gx_out_double(double v) {
    // snprintf honours LC_NUMERIC; the engine never calls setlocale, so this is "C".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

GX_LOCAL_TIME gx_local_time_now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    localtime_r(&now.tv_sec, &parts);
    GX_LOCAL_TIME t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    // tv_nsec is below one billion, so this gives 0 to 999 and truncates: 999999999 ns gives 999.
    t.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return t;
}

bool gx_is_plain_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

GX_FILE_STATUS gx_read_plain_file(const std::string& path, std::string& content) {
    content.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A missing path part or a non-directory in the path counts as missing; any other stat
        // failure counts as unreadable.
        return errno == ENOENT || errno == ENOTDIR ? GX_FILE_STATUS::missing : GX_FILE_STATUS::unreadable;
    }
    if (!S_ISREG(info.st_mode)) return GX_FILE_STATUS::not_plain_file;
    // Non-blocking, and checked again once open: the name may have been
    // replaced by a pipe in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? GX_FILE_STATUS::missing : GX_FILE_STATUS::unreadable;
    GX_FILE_STATUS status = GX_FILE_STATUS::read;
    if (::fstat(fd, &info) != 0) {
        status = GX_FILE_STATUS::unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        status = GX_FILE_STATUS::not_plain_file;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                content.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                status = GX_FILE_STATUS::unreadable;
                break;
            }
        }
    }
    ::close(fd);
    if (status != GX_FILE_STATUS::read) content.clear();
    return status;
}

bool gx_append_to_file(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return false;
    // The result tells only whether fopen succeeded; the count fwrite returns is not examined.
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return true;
}
