// Whole-process tests of the application: the small program gx_window_probe
// is started as a child, under the dummy driver for a refused mode and under
// a private Xvfb server for a real window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace {

std::string program_path(const std::string& name) { return std::string(GX_TEST_PROGRAM_DIR) + "/" + name; }

// A child process started with extra environment and its output in files.
struct child {
    pid_t pid = -1;
};

extern "C" char** environ;

// Everything is prepared before the fork: the test process may have threads
// (SDL's timer), so the child only makes system calls before exec.
child start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& out_file, const std::string& err_file, int extra_fd = -1) {
    std::vector<std::string> env_strings(environment);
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

// The exit status, or -1 when the child did not end within the time.
int wait_for(const child& c, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        const pid_t done = waitpid(c.pid, &status, WNOHANG);
        if (done == c.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void stop(const child& c) {
    if (c.pid <= 0) return;
    kill(c.pid, SIGTERM);
    if (wait_for(c, std::chrono::seconds(5)) == -1) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
    }
}

// The word after `label` in `text` ("" when the label is missing).
std::string word_after(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return "";
    const std::size_t start = at + label.size();
    const std::size_t end = text.find_first_of(" \n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Output of a shell command.
std::string capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out;
}

TEST(ApplicationProcess, ImpossibleVideoModeEndsTheProgramThroughTheErrorHandler) {
    gx_test::scoped_work_dir dir;
    const child probe = start({program_path("gx_window_probe"), "1024", "900", "7", "Tolvenar"},
                              {"SDL_VIDEODRIVER=dummy"}, "out.txt", "err.txt");
    const int status = wait_for(probe, std::chrono::seconds(20));
    if (status == -1) stop(probe);
    EXPECT_EQ(status, 1);
    const std::string message =
        "Error 2081: Requested video mode not supported. (width=1024 / height=900 / bpp=7 / flags=536870912)";
    const std::string err = gx_test::read_file("err.txt");
    EXPECT_NE(err.find("\n" + message + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Error occurred, please consult error.txt for a trace."), std::string::npos) << err;
    EXPECT_EQ(gx_test::read_file("out.txt"), "");
    const std::string log = gx_test::read_file("error.txt");
    // One entry: "yyyy/mm/dd hh:mm:ss[.mmm] - " and the text without its last line end.
    const std::size_t dash = log.find(" - \n");
    ASSERT_NE(dash, std::string::npos) << log;
    const std::string stamp = log.substr(0, dash);
    EXPECT_TRUE(stamp.size() == 19 || stamp.size() == 23) << stamp;
    EXPECT_EQ(stamp.substr(4, 1) + stamp.substr(7, 1) + stamp.substr(10, 1) + stamp.substr(13, 1), "// :") << stamp;
    EXPECT_EQ(log.substr(dash), " - \n" + message + "\n");
}

// A private X server for one test, on a display it picks itself. -noreset:
// SDL probes the display with a connection it closes at once, and a server
// that resets when its last client leaves refuses the connection that follows.
class xvfb_server {
public:
    xvfb_server() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = start({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp", "-noreset"},
                        {}, "xvfb.out", "xvfb.err", fds[1]);
        close(fds[1]);
        std::string number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~xvfb_server() { stop(server_); }

    const std::string& display() const { return display_; }

private:
    child server_;
    std::string display_;
};

struct window_case {
    const char* name;
    std::vector<std::string> arguments;  // width, height, bpp, caption [, opengl]
    std::string expected_output;
};

TEST(ApplicationProcess, OpensARealWindowAndEndsWhenTheWindowManagerClosesIt) {
    gx_test::scoped_work_dir dir;
    xvfb_server x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb server could be started";
    const std::string display = "DISPLAY=" + x.display();
    // In the sanitizer build: libX11 keeps a few strings of the GL set-up to
    // the end of the process; that is the library's, not the engine's.
    gx_test::write_file("lsan.supp", "leak:libX11.so\n");
    const std::string lsan = "LSAN_OPTIONS=suppressions=" + dir.path() + "/lsan.supp";
    const window_case cases[] = {
        {"the game's window", {"1024", "900", "32", "Tolvenar"}, "screen 1024 900 32\n"},
        {"an OpenGL window", {"640", "480", "32", "GL probe", "opengl"}, "screen 640 480 32 opengl\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& caption = c.arguments[3];
        std::vector<std::string> argv = {program_path("gx_window_probe")};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const child probe = start(argv, {display, "SDL_VIDEODRIVER=x11", lsan}, "out.txt", "err.txt");

        // Wait for the window with that caption.
        std::string info;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            info = capture("xwininfo -display " + x.display() + " -name '" + caption + "' 2>/dev/null");
            if (info.find("Window id:") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const std::string id = word_after(info, "Window id: ");
        if (id.empty()) stop(probe);
        ASSERT_FALSE(id.empty()) << info << gx_test::read_file("err.txt");
        EXPECT_EQ(word_after(info, "Width: "), c.arguments[0]);
        EXPECT_EQ(word_after(info, "Height: "), c.arguments[1]);
        EXPECT_EQ(capture("xprop -display " + x.display() + " -id " + id + " WM_NAME"),
                  "WM_NAME(STRING) = \"" + caption + "\"\n");

        // The program is still running; the close request ends it cleanly.
        EXPECT_EQ(wait_for(probe, std::chrono::milliseconds(200)), -1);
        const child close_request =
            start({program_path("gx_x11_close"), id}, {display}, "close.out", "close.err");
        EXPECT_EQ(wait_for(close_request, std::chrono::seconds(10)), 0) << gx_test::read_file("close.err");
        const int status = wait_for(probe, std::chrono::seconds(10));
        if (status == -1) stop(probe);
        EXPECT_EQ(status, 0) << gx_test::read_file("err.txt");
        EXPECT_EQ(gx_test::read_file("out.txt"), c.expected_output);
        EXPECT_EQ(gx_test::read_file("error.txt"), "");
    }
}

}  // namespace
