// Child processes and private X servers for whole-program tests: the test
// programs and the game started with extra environment and their output in
// files, shell commands captured, and an Xvfb server of the test's own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace gx_test {

// The path of a helper program built next to the test programs.
std::string program_path(const std::string& name);

struct child {
    pid_t pid = -1;
};

// Starts argv[0] with the environment of this process, where `environment`
// entries replace inherited ones of the same name ("NAME=" alone removes
// NAME); standard output and error go to the two files; every descriptor but
// `extra_fd` is closed in the child.
child start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& out_file, const std::string& err_file, int extra_fd = -1);

// The exit status (128 + signal when killed), or -1 when the child is still
// running after `limit`. A child that ended is forgotten (pid -1).
int wait_for(child& c, std::chrono::milliseconds limit);

// Ends the child: SIGTERM, then SIGKILL after five seconds.
void stop(child& c);

// A child that is stopped when the test leaves early.
struct scoped_child {
    child c;
    scoped_child() = default;
    scoped_child(const scoped_child&) = delete;
    scoped_child& operator=(const scoped_child&) = delete;
    ~scoped_child() { stop(c); }
};

// Output of a shell command.
std::string capture(const std::string& command);

// The word after `label` in `text` ("" when the label is missing).
std::string word_after(const std::string& text, const std::string& label);

bool has_xvfb();

// A private X server on a display of its own. The number is drawn at random
// from a high range rather than taken as the lowest free one: a server that is
// shutting down removes its socket after its lock, so a new server that took
// the number over at once could lose its socket to it. -noreset: SDL probes
// the display with a connection it closes at once, and a server that resets
// when its last client leaves refuses the connection that follows.
class xvfb_server {
public:
    explicit xvfb_server(const std::string& screen = "1280x1024x24");

    // ":N", or "" when no server could be started.
    const std::string& display() const { return display_; }
    // Runs a command with DISPLAY set to this server; its output.
    std::string run(const std::string& command) const;

private:
    scoped_child server_;
    std::string display_;
};

// Starts `program` on the server's display, in the working directory (its
// output in "out.txt" and "err.txt"), and waits until its window titled
// `title` shows, at most `limit` long or until the program ends; what
// xwininfo last said, which names the window's id when it showed. libX11 now and then fails to open a
// display while other clients connect to other servers at the same moment
// (SDL then reports error 100 before any window exists): such a start is
// tried again. In the sanitizer build, libX11 and SDL keep a few strings to
// the end of the process; those are the libraries', not the program's.
std::string start_with_window(const xvfb_server& x, const std::string& program, const std::string& title,
                              child& c, std::chrono::milliseconds limit);

}  // namespace gx_test
