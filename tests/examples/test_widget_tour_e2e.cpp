// End-to-end test of examples/widget_tour.cpp: the real program in a window
// of a private Xvfb server, clicked, dragged and typed into with xdotool as a
// hand does it (every press, release, motion and key its own action, with
// the program's frames drawn in between), and checked through what it
// prints: each notice exactly once, in order, and nothing else.
//
// Frames are counted on the screen: the ball in the tour's drawable panel
// moves on every frame. The program takes in the events that are there,
// then draws; an action may come just after the taking of a frame that is
// then drawn, so it is the second change of the ball's strip after an
// action that shows the action taken in (and the next action will come in
// a later frame).
// The positions are those the tour lays its widgets out at.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

// Last: its macros (None, Bool, Status, ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using gx_test::scoped_child;
using gx_test::wait_for;
using gx_test::word_after;
using gx_test::xvfb_server;

// How long any one thing may take: far beyond what it needs, also under the
// sanitizers on a busy machine.
constexpr auto patience = 30s;

// Reads the strip of the tour's drawable panel that the ball runs along,
// straight from the X server (a whole screenshot per look would cost far
// more, and the test looks often).
class ball_strip {
public:
    ball_strip() = default;
    ball_strip(const ball_strip&) = delete;
    ball_strip& operator=(const ball_strip&) = delete;
    ~ball_strip() { close(); }

    bool open(const std::string& display, const std::string& window_id) {
        close();
        // A window that is gone (the program ended) is an X error; the look
        // then finds nothing instead of ending this process.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display_ = XOpenDisplay(display.c_str());
        window_ = std::stoul(window_id, nullptr, 0);
        return display_ != nullptr;
    }
    void close() {
        if (display_ != nullptr) XCloseDisplay(display_);
        display_ = nullptr;
    }

    // The strip's pixel bytes; empty when the window cannot be read.
    std::vector<char> look() const {
        std::vector<char> bytes;
        if (display_ == nullptr) return bytes;
        XImage* image = XGetImage(display_, window_, 442, 100, 336, 46, AllPlanes, ZPixmap);
        if (image == nullptr) return bytes;
        bytes.assign(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * image->height);
        XDestroyImage(image);
        return bytes;
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

// The tour running in the window of its own X server, in a scratch working
// directory.
class running_tour {
public:
    explicit running_tour(const xvfb_server& x) : x_(x) {
        info_ = gx_test::start_with_window(x, GX_WIDGET_TOUR_EXECUTABLE, "Widget tour", tour_.c, 2 * patience);
        id_ = word_after(info_, "Window id: ");
        // Without a window manager the keyboard goes where the focus is set.
        if (!id_.empty()) {
            x.run("xdotool windowfocus --sync " + id_);
            strip_.open(x.display(), id_);
        }
    }

    const std::string& id() const { return id_; }
    const std::string& info() const { return info_; }

    // Whether the program drew `count` frames after this call began.
    bool frames(int count) const {
        std::vector<char> last = strip_.look();
        for (int i = 0; i < count; ++i) {
            const auto until = std::chrono::steady_clock::now() + patience;
            std::vector<char> now = strip_.look();
            while ((now.empty() || now == last) && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(2ms);
                now = strip_.look();
            }
            if (now.empty() || now == last) return false;
            last = std::move(now);
        }
        return true;
    }

    // One xdotool action, at once.
    void send(const std::string& xdotool_arguments) const { x_.run("xdotool " + xdotool_arguments); }
    // One xdotool action, then frames until the program has taken it in.
    void act(const std::string& xdotool_arguments) const {
        send(xdotool_arguments);
        EXPECT_TRUE(frames(2)) << "no frames after xdotool " << xdotool_arguments << "\n"
                               << gx_test::read_file("err.txt");
    }
    // The pointer to (x, y) of the window.
    void move(int x, int y) const { act("mousemove --window " + id_ + " " + std::to_string(x) + " " + std::to_string(y)); }
    void down(int button = 1) const { act("mousedown " + std::to_string(button)); }
    void up(int button = 1) const { act("mouseup " + std::to_string(button)); }
    void click(int x, int y, int button = 1) const {
        move(x, y);
        down(button);
        up(button);
    }
    void drag(int x0, int y0, int x1, int y1) const {
        move(x0, y0);
        down();
        move(x1, y1);
        up();
    }
    void type(const std::string& key) const {
        act("keydown " + key);
        act("keyup " + key);
    }

    // The lines the program printed so far.
    static std::vector<std::string> lines() {
        std::vector<std::string> result;
        std::istringstream in(gx_test::read_file("out.txt"));
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    int exit_status() { return wait_for(tour_.c, patience); }

private:
    const xvfb_server& x_;
    scoped_child tour_;
    std::string info_;
    std::string id_;
    ball_strip strip_;
};

// What the program should have printed so far; each gesture adds its lines.
class transcript {
public:
    // Waits for the gesture's lines, lets two more frames pass for anything
    // that would come twice, then wants exactly the lines so far. A
    // mismatch is reported for this gesture only: the next one starts from
    // what was printed.
    void expect(const running_tour& tour, const std::string& gesture, const std::vector<std::string>& added) {
        SCOPED_TRACE(gesture);
        want_.insert(want_.end(), added.begin(), added.end());
        const auto until = std::chrono::steady_clock::now() + patience;
        while (running_tour::lines().size() < want_.size() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(tour.frames(2));
        const std::vector<std::string> got = running_tour::lines();
        EXPECT_EQ(got, want_) << "after: " << gesture;
        want_ = got;
    }

private:
    std::vector<std::string> want_;
};

#define REQUIRE_XVFB(x)                                                                              \
    if (!gx_test::has_xvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";  \
    ASSERT_FALSE((x).display().empty()) << "Xvfb did not start: " << gx_test::read_file("xvfb.err")

TEST(WidgetTour, EveryGestureGivesItsNoticeExactlyOnce) {
    gx_test::scoped_work_dir dir;
    xvfb_server x;
    REQUIRE_XVFB(x);
    running_tour tour(x);
    ASSERT_FALSE(tour.id().empty()) << tour.info() << gx_test::read_file("err.txt");
    EXPECT_EQ(word_after(tour.info(), "Width: "), "800");
    EXPECT_EQ(word_after(tour.info(), "Height: "), "600");
    ASSERT_TRUE(tour.frames(2)) << "the ball does not move\n" << gx_test::read_file("err.txt");
    transcript said;

    tour.click(70, 58);
    said.expect(tour, "a click on the button", {"clicked: hello"});
    // Pressed on the button, released elsewhere: no click, and the next
    // click is one.
    tour.drag(70, 58, 400, 560);
    said.expect(tour, "a press on the button released elsewhere", {});
    tour.click(70, 58);
    said.expect(tour, "another click on the button", {"clicked: hello"});

    // The checkbox in the panel, twice.
    tour.click(40, 122);
    said.expect(tour, "a click on the checkbox", {"checked: sound"});
    tour.click(40, 122);
    said.expect(tour, "another click on the checkbox", {"unchecked: sound"});

    // The slider (at 28, 140; one pixel per step from 5 pixels in): the knob
    // dragged from 0 to 40, then a click on the groove at 80.
    tour.drag(33, 147, 73, 147);
    said.expect(tour, "a drag of the slider's knob", {"value: slider 0", "value: slider 40"});
    tour.click(113, 147);
    said.expect(tour, "a click on the slider's groove", {"value: slider 80"});

    // The right end of the scrollbar steps by 10.
    tour.click(160, 200);
    said.expect(tour, "a click on the scrollbar's end", {"value: scrollbar 10"});

    // The second row of the text list.
    tour.click(300, 84);
    said.expect(tour, "a click on a row of the text list", {"selected: list Banana"});

    // The combo box opens its list below itself; its second row is chosen.
    tour.click(300, 177);
    said.expect(tour, "a click that opens the combo box", {});
    tour.click(300, 209);
    said.expect(tour, "a click on a row of the combo box's list", {"selected: combo Green"});

    // A right click on the drawing opens the menu at the pointer (450, 150),
    // its items 110 x 20 from 5 pixels in. Its first item is a plain one.
    tour.click(450, 150, 3);
    said.expect(tour, "a right click on the drawable panel", {});
    tour.click(490, 160);
    said.expect(tour, "a click on the menu's first item", {"menu: hello"});
    // Again; the pointer goes onto the second item, which opens the
    // submenu, then into the submenu's second item, which it clicks.
    tour.click(450, 150, 3);
    said.expect(tour, "another right click on the drawable panel", {});
    tour.move(490, 180);
    tour.move(600, 202);
    tour.down();
    tour.up();
    said.expect(tour, "a click on an item of the submenu", {"menu: Green"});
    // The menus are closed: the same place clicks what lies under it.
    tour.click(600, 202);
    said.expect(tour, "a click where the submenu was", {});

    // The text box takes the keyboard after a click.
    tour.click(60, 244);
    tour.type("h");
    tour.type("i");
    tour.type("Return");
    said.expect(tour, "typing into the text box", {"text: h", "text: hi", "return: hi"});
    // A click left of the text puts the caret before it.
    tour.click(22, 244);
    tour.type("o");
    said.expect(tour, "typing at the start of the text", {"text: ohi"});

    // The scroll panel (at 440, 212, 220 x 130): a click on the lower end of
    // its vertical bar, then on the far ends of both bars' grooves, which
    // brings the button in the content's far corner into view.
    tour.click(654, 322);
    said.expect(tour, "a click on the lower end of the vertical bar", {"scrolled: vertical 10"});
    tour.click(654, 312);
    said.expect(tour, "a click on the vertical bar's groove", {"scrolled: vertical 179"});
    tour.click(630, 336);
    said.expect(tour, "a click on the horizontal bar's groove", {"scrolled: horizontal 151"});
    tour.click(589, 309);
    said.expect(tour, "a click on the scrolled content's button", {"clicked: far corner"});

    // The plain window (at 20, 440) and the modeless dialog (at 440, 400),
    // shown by their buttons; the window, now under the dialog, is hidden
    // by the button in it.
    tour.click(70, 406);
    said.expect(tour, "showing the window", {});
    tour.click(180, 406);
    said.expect(tour, "showing the dialog", {});
    tour.click(170, 510);
    said.expect(tour, "a click on the button inside the window under the dialog", {"clicked: hide window"});

    // The dialog dragged by its title bar, then its button clicked where it
    // went.
    tour.drag(500, 409, 400, 300);
    said.expect(tour, "a drag of the dialog's title bar", {"dragged: dialog to 340 291"});
    tour.click(490, 395);
    said.expect(tour, "a click on the button inside the dialog", {"clicked: ok"});

    // The same dialog modal: what lies under it takes no click; its button
    // and its close button do.
    tour.click(295, 406);
    said.expect(tour, "showing the modal dialog", {});
    tour.click(70, 58);
    said.expect(tour, "a click beside the modal dialog", {});
    tour.click(490, 395);
    said.expect(tour, "a click on the button inside the modal dialog", {"clicked: ok"});
    tour.click(295, 406);
    said.expect(tour, "showing the modal dialog again", {});
    tour.click(631, 300);
    said.expect(tour, "a click on the modal dialog's close button", {"closed: dialog"});
    tour.click(70, 58);
    said.expect(tour, "a click on the button after the dialog closed", {"clicked: hello"});

    // The modeless dialog's close button.
    tour.click(180, 406);
    said.expect(tour, "showing the dialog again", {});
    tour.click(631, 300);
    said.expect(tour, "a click on the dialog's close button", {"closed: dialog"});

    // Escape ends the program (no frames follow).
    tour.send("keydown Escape");
    EXPECT_EQ(tour.exit_status(), 0) << gx_test::read_file("err.txt");
    EXPECT_EQ(gx_test::read_file("error.txt"), "");
}

// Besides Escape, the window's close button and the Quit button end it.
TEST(WidgetTour, EndsWhenItsWindowIsClosedOrOnItsQuitButton) {
    for (const bool by_button : {false, true}) {
        SCOPED_TRACE(by_button ? "the Quit button" : "the window closed");
        gx_test::scoped_work_dir dir;
        xvfb_server x;
        REQUIRE_XVFB(x);
        running_tour tour(x);
        ASSERT_FALSE(tour.id().empty()) << tour.info() << gx_test::read_file("err.txt");
        ASSERT_TRUE(tour.frames(2)) << gx_test::read_file("err.txt");
        if (by_button) {
            tour.move(180, 58);
            tour.down();
            tour.send("mouseup 1");  // the program ends: no frames follow
        } else {
            x.run(gx_test::program_path("gx_x11_close") + " " + tour.id());
        }
        EXPECT_EQ(tour.exit_status(), 0) << gx_test::read_file("err.txt");
        EXPECT_EQ(gx_test::read_file("error.txt"), "");
        EXPECT_EQ(gx_test::read_file("out.txt"), by_button ? "clicked: quit\n" : "");
    }
}

}  // namespace
