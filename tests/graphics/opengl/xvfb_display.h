// A private X server for the OpenGL tests: starts Xvfb on a free display
// (Mesa renders in software) and stops it again. Without Xvfb the tests that
// need it skip.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace gx_graphics_test {

class xvfb_display {
public:
    xvfb_display() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            problem_ = "Xvfb is not installed (/usr/bin/Xvfb); run tools/setup.sh";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            problem_ = "pipe failed";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test, whatever ends it, and keeps none
            // of its output channels open (the test runner waits for those).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten",
                  "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            problem_ = "fork failed";
            return;
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            problem_ = "Xvfb did not start";
            stop();
            return;
        }
        display_ = ":" + number;
    }
    ~xvfb_display() { stop(); }
    xvfb_display(const xvfb_display&) = delete;
    xvfb_display& operator=(const xvfb_display&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    const std::string& problem() const { return problem_; }

private:
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string problem_;
};

}  // namespace gx_graphics_test
