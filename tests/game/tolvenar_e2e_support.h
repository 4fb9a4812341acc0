// Helpers of the end-to-end tests of the game: the real tolvenar executable
// started as a child process, a private Xvfb server, real key presses through
// xdotool, screenshots of the window (gx_x11_shot, PPM) and the game's own
// pictures read with SDL_image for comparison.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

extern "C" char** environ;

namespace tl_e2e {

inline std::string program_path(const std::string& name) { return std::string(GX_TEST_PROGRAM_DIR) + "/" + name; }
inline std::string game_path() { return TL_GAME_EXECUTABLE; }
inline std::string pics_dir() { return gx_test::binary_dir() + "/run/pics"; }

struct child {
    pid_t pid = -1;
};

// Everything is prepared before the fork (the test process may have threads);
// the child only makes system calls before exec. `environment` entries
// replace inherited ones of the same name; "NAME=" alone removes NAME.
inline child start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const std::string& out_file, const std::string& err_file, int extra_fd = -1) {
    std::vector<std::string> env_strings;
    for (const auto& e : environment) {
        if (e.back() != '=') env_strings.push_back(e);
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('=') + 1);
        bool overridden = false;
        for (const auto& e : environment) overridden = overridden || e.rfind(name, 0) == 0;
        if (!overridden) env_strings.push_back(text);
    }
    std::vector<char*> envp;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_strings(argv);
    std::vector<char*> args;
    for (auto& a : arg_strings) args.push_back(a.data());
    args.push_back(nullptr);

    child c;
    c.pid = fork();
    if (c.pid == 0) {
        const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != extra_fd) close(fd);
        }
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    return c;
}

// The exit status (128 + signal when killed), or -1 when the child is still
// running after `limit`.
inline int wait_for(child& c, std::chrono::milliseconds limit) {
    if (c.pid <= 0) return -1;
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    do {
        const pid_t done = waitpid(c.pid, &status, WNOHANG);
        if (done == c.pid) {
            c.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return -1;
}

inline void stop(child& c) {
    if (c.pid <= 0) return;
    kill(c.pid, SIGTERM);
    if (wait_for(c, std::chrono::seconds(5)) == -1 && c.pid > 0) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
        c.pid = -1;
    }
}

// A child that is stopped when the test leaves early.
struct scoped_child {
    child c;
    scoped_child() = default;
    scoped_child(const scoped_child&) = delete;
    scoped_child& operator=(const scoped_child&) = delete;
    ~scoped_child() { stop(c); }
};

// Output of a shell command.
inline std::string capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out;
}

// The word after `label` in `text` ("" when the label is missing).
inline std::string word_after(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return "";
    const std::size_t begin = at + label.size();
    const std::size_t end = text.find_first_of(" \n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

inline bool has_xvfb() { return access("/usr/bin/Xvfb", X_OK) == 0; }

// A private X server. Its display number is drawn at random from a high
// range rather than taken as the lowest free one: a server that is shutting
// down removes its socket after its lock, so a new server that took over the
// number at once (as -displayfd alone does) could lose its socket to it.
class xvfb_server {
public:
    xvfb_server() {
        if (!has_xvfb()) return;
        std::random_device entropy;
        std::mt19937 random(entropy() ^ static_cast<unsigned>(getpid()));
        for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt) {
            const std::string wanted = ":" + std::to_string(200 + random() % 2000);
            int fds[2];
            if (pipe(fds) != 0) return;
            server_.c = start({"/usr/bin/Xvfb", wanted, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp"},
                              {}, "xvfb.out", "xvfb.err", fds[1]);
            close(fds[1]);
            std::string number;
            char ch;
            while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
            close(fds[0]);
            if (!number.empty()) {
                display_ = ":" + number;
            } else {
                stop(server_.c);  // the number was taken: draw another
            }
        }
    }

    const std::string& display() const { return display_; }
    // Runs a command with DISPLAY set to this server; its output.
    std::string run(const std::string& command) const {
        return capture("DISPLAY=" + display_ + " " + command + " 2>&1");
    }

private:
    scoped_child server_;
    std::string display_;
};

// An RGB picture (a screenshot or a game picture); alpha 0 marks the
// see-through pixels of a game picture.
struct picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;

    bool empty() const { return argb.empty(); }
    uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
    uint32_t rgb(int x, int y) const { return at(x, y) & 0xFFFFFF; }
    bool opaque(int x, int y) const { return (at(x, y) >> 24) != 0; }
};

// Reads a binary PPM (P6, maxval 255); empty when it cannot.
inline picture read_ppm(const std::string& path) {
    picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    if (!in || magic != "P6" || maxval != 255 || p.width <= 0 || p.height <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(p.width) * p.height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return {};
    p.argb.resize(static_cast<std::size_t>(p.width) * p.height);
    for (std::size_t i = 0; i < p.argb.size(); ++i) {
        p.argb[i] =
            0xFF000000u | (uint32_t(bytes[3 * i]) << 16) | (uint32_t(bytes[3 * i + 1]) << 8) | bytes[3 * i + 2];
    }
    return p;
}

// A game picture as SDL_image reads it (colour key or alpha 0: see-through).
inline picture load_picture(const std::string& path) {
    picture p;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s == nullptr) return p;
    p.width = s->w;
    p.height = s->h;
    p.argb.resize(static_cast<std::size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* at = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
            uint32_t value = 0;
            if (bpp == 1) {
                value = *at;
            } else if (bpp == 2) {
                value = *reinterpret_cast<const uint16_t*>(at);
            } else if (bpp == 3) {
                value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (at[0] | at[1] << 8 | at[2] << 16)
                                                        : (at[2] | at[1] << 8 | at[0] << 16);
            } else {
                value = *reinterpret_cast<const uint32_t*>(at);
            }
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
            if ((s->flags & SDL_SRCCOLORKEY) != 0 && value == s->format->colorkey) a = 0;
            p.argb[static_cast<std::size_t>(y) * s->w + x] =
                (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

// How the bitmap font of "arial256.gif" draws `text` on black.
inline picture render_bitmap_text(const picture& font, const std::string& text) {
    const int cw = font.width / 16;
    const int ch = font.height / 16;
    picture p;
    p.width = cw * static_cast<int>(text.size());
    p.height = ch;
    p.argb.assign(static_cast<std::size_t>(p.width) * p.height, 0xFF000000u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                const int fx = (c % 16) * cw + x;
                const int fy = (c / 16) * ch + y;
                if (font.opaque(fx, fy)) {
                    p.argb[static_cast<std::size_t>(y) * p.width + static_cast<int>(i) * cw + x] =
                        0xFF000000u | font.rgb(fx, fy);
                }
            }
        }
    }
    return p;
}

// Share of the opaque pixels of `part` that `shot` shows unchanged at
// (x0, y0).
inline double match_ratio(const picture& shot, const picture& part, int x0, int y0) {
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            if (!part.opaque(x, y)) continue;
            ++opaque;
            const int sx = x0 + x;
            const int sy = y0 + y;
            if (sx < shot.width && sy < shot.height && shot.rgb(sx, sy) == part.rgb(x, y)) ++same;
        }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(same) / opaque;
}

}  // namespace tl_e2e
