/*
 * Runs helper programs and an Xvfb server as child processes for whole-program tests. start builds
 * the child's environment and argument arrays before forking, then execs; wait_for polls and reaps
 * the child, and stop escalates from SIGTERM to SIGKILL. xvfb_server launches Xvfb through start
 * on a random display number and learns the number it took from a pipe. start_with_window launches
 * a program on that display and polls xwininfo, through capture and word_after, until its window
 * appears.
 */
#include "tests/support/child_process.h"

#include "tests/support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

extern "C" char** environ;

namespace gx_test {

std::string program_path(const std::string& name) { return std::string(GX_TEST_PROGRAM_DIR) + "/" + name; }

// Everything is prepared before the fork (the test process may have threads);
// the child only makes system calls before exec.
child start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& out_file, const std::string& err_file, int extra_fd) {
    std::vector<std::string> env_strings;
    for (const auto& e : environment) {
        // An entry ending in '=' is not passed on, but it still matches inherited names below,
        // which is how "NAME=" removes NAME.
        if (e.back() != '=') env_strings.push_back(e);
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // The name keeps its '=': for "HOME=/root" the name is "HOME=", so an override "HOME=/tmp"
        // replaces it while "HOMEDIR=x" does not.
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
        // Closes inherited descriptors up to 255, so the child holds only 0 to 2 and extra_fd;
        // Xvfb's -displayfd needs extra_fd to stay open.
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != extra_fd) close(fd);
        }
        execve(args[0], args.data(), envp.data());
        // Reached only when execve fails; _exit skips the atexit handlers and stdio buffers the
        // child inherited copies of.
        _exit(127);
    }
    return c;
}

int wait_for(child& c, std::chrono::milliseconds limit) {
    if (c.pid <= 0) return -1;
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    do {
        // WNOHANG makes each poll return at once, and the loop runs at least once, so a limit of 0
        // still checks once and then sleeps 20 ms before returning -1.
        const pid_t done = waitpid(c.pid, &status, WNOHANG);
        if (done == c.pid) {
            c.pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return -1;
}

void stop(child& c) {
    if (c.pid <= 0) return;
    kill(c.pid, SIGTERM);
    // A child still running after five seconds is killed and reaped, so no zombie remains.
    if (wait_for(c, std::chrono::seconds(5)) == -1 && c.pid > 0) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
        c.pid = -1;
    }
}

std::string capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out;
}

std::string word_after(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return "";
    const std::size_t begin = at + label.size();
    // For "Window id: 0x400001 \"probe\"" and label "Window id: ", the word is "0x400001": it ends
    // at the next space or newline, or at the end of the text.
    const std::size_t end = text.find_first_of(" \n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool has_xvfb() { return access("/usr/bin/Xvfb", X_OK) == 0; }

xvfb_server::xvfb_server(const std::string& screen) {
    if (!has_xvfb()) return;
    std::random_device entropy;
    std::mt19937 random(entropy() ^ static_cast<unsigned>(getpid()));
    for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt) {
        const std::string wanted = ":" + std::to_string(200 + random() % 2000);
        int fds[2];
        if (pipe(fds) != 0) return;
        server_.c = start({"/usr/bin/Xvfb", wanted, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                           "-nolisten", "tcp", "-noreset"},
                          {}, "xvfb.out", "xvfb.err", fds[1]);
        // The parent closes its write end, so the read below sees end of file instead of blocking
        // if Xvfb exits without writing a number.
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

std::string start_with_window(const xvfb_server& x, const std::string& program, const std::string& title,
                              child& c, std::chrono::milliseconds limit) {
    write_file("lsan.supp", "leak:libX11.so\nleak:libSDL-1.2.so\n");
    std::string info;
    for (int attempt = 0; attempt < 4; ++attempt) {
        c = start({program},
                  {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "GX=" + binary_dir(),
                   "LSAN_OPTIONS=suppressions=" + std::filesystem::current_path().string() + "/lsan.supp"},
                  "out.txt", "err.txt");
        const auto until = std::chrono::steady_clock::now() + limit;
        // Polls about every 120 ms (20 ms inside wait_for plus 100 ms below), and stops as soon as
        // the child has exited.
        while (std::chrono::steady_clock::now() < until && wait_for(c, std::chrono::milliseconds(0)) == -1) {
            info = x.run("xwininfo -name '" + title + "'");
            if (!word_after(info, "Window id: ").empty()) return info;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Only a start whose error output begins with the error 100 report is tried again; any
        // other failure returns what xwininfo last said.
        const bool display_refused = read_file("err.txt").rfind("\nError 100:", 0) == 0;
        if (!display_refused) break;
        std::remove("error.txt");
    }
    return info;
}

std::string xvfb_server::run(const std::string& command) const {
    return capture("DISPLAY=" + display_ + " " + command + " 2>&1");
}

}  // namespace gx_test
