// Whole-process tests of the application: the small program gx_window_probe
// is started as a child, under the dummy driver for a refused mode and under
// a private Xvfb server for a real window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/application/gx_application.h"
#include "tests/support/child_process.h"
#include "tests/support/run_until.h"
#include "tests/support/test_support.h"

namespace {

using gx_test::capture;
using gx_test::child;
using gx_test::program_path;
using gx_test::start;
using gx_test::stop;
using gx_test::wait_for;
using gx_test::word_after;
using gx_test::xvfb_server;

TEST(ApplicationProcess, ImpossibleVideoModeEndsTheProgramThroughTheErrorHandler) {
    gx_test::scoped_work_dir dir;
    child probe = start({program_path("gx_window_probe"), "1024", "900", "7", "Tolvenar"},
                        {"SDL_VIDEODRIVER=dummy"}, "out.txt", "err.txt");
    const int status = wait_for(probe, gx_test::patience);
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
        child probe = start(argv, {display, "SDL_VIDEODRIVER=x11", lsan}, "out.txt", "err.txt");

        // Wait for the window with that caption.
        std::string info;
        const auto until = std::chrono::steady_clock::now() + gx_test::patience;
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
        child close_request =
            start({program_path("gx_x11_close"), id}, {display}, "close.out", "close.err");
        EXPECT_EQ(wait_for(close_request, gx_test::patience), 0) << gx_test::read_file("close.err");
        const int status = wait_for(probe, gx_test::patience);
        if (status == -1) stop(probe);
        EXPECT_EQ(status, 0) << gx_test::read_file("err.txt");
        EXPECT_EQ(gx_test::read_file("out.txt"), c.expected_output);
        EXPECT_EQ(gx_test::read_file("error.txt"), "");
    }
}

// A caption longer than the X server takes in one request (16 MiB with
// BIG-REQUESTS) made X refuse the window's name and end the program past
// the error handler: the window shows the caption's first
// max_caption_length bytes, and the program runs on until it is closed.
TEST(ApplicationProcess, AHugeCaptionIsShownCutAndTheProgramRunsOn) {
    gx_test::scoped_work_dir dir;
    xvfb_server x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb server could be started";
    gx_test::write_file("lsan.supp", "leak:libX11.so\n");
    gx_test::write_file("caption.txt", std::string(std::size_t{20} << 20, 'T'));
    const std::string shown(GX_APPLICATION::max_caption_length, 'T');
    child probe = start({program_path("gx_window_probe"), "320", "200", "32", "@caption.txt"},
                        {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=x11", "LSAN_OPTIONS=suppressions=" + dir.path() +
                                                                            "/lsan.supp"},
                        "out.txt", "err.txt");
    // The window with the cut caption, or the program's end.
    std::string info;
    int status = -1;
    const auto until = std::chrono::steady_clock::now() + gx_test::patience;
    while (std::chrono::steady_clock::now() < until && status == -1) {
        info = x.run("xwininfo -name '" + shown + "'");
        if (!word_after(info, "Window id: ").empty()) break;
        status = wait_for(probe, std::chrono::milliseconds(100));
    }
    const std::string id = word_after(info, "Window id: ");
    if (id.empty()) stop(probe);
    ASSERT_FALSE(id.empty()) << "status " << status << ": " << gx_test::read_file("err.txt");
    EXPECT_EQ(x.run("xprop -id " + id + " WM_NAME"), "WM_NAME(STRING) = \"" + shown + "\"\n");

    EXPECT_EQ(wait_for(probe, std::chrono::milliseconds(200)), -1);
    child close_request = start({program_path("gx_x11_close"), id}, {"DISPLAY=" + x.display()}, "close.out", "close.err");
    EXPECT_EQ(wait_for(close_request, gx_test::patience), 0) << gx_test::read_file("close.err");
    status = wait_for(probe, gx_test::patience);
    if (status == -1) stop(probe);
    EXPECT_EQ(status, 0) << gx_test::read_file("err.txt");
    EXPECT_EQ(gx_test::read_file("error.txt"), "");
}

}  // namespace
