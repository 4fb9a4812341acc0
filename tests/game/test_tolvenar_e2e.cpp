// End-to-end tests: the real tolvenar executable in a window of a private Xvfb
// server, driven with real key presses (xdotool) and checked through
// screenshots of its window against the game's own pictures; its failures
// checked from the outside (exit status, standard error, "error.txt").
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

#include "tests/game/tolvenar_e2e_support.h"
#include "tests/support/run_until.h"

namespace {

using namespace tl_e2e;
using namespace std::chrono_literals;

// Pictures of the game, read once.
struct game_pictures {
    picture menu = load_picture(pics_dir() + "/tl_menu.png");
    picture stone = load_picture(pics_dir() + "/stonefix.gif");
    picture floor1 = load_picture(pics_dir() + "/floor1.jpg");
    picture font = load_picture(pics_dir() + "/arial256.gif");
};

const game_pictures& pictures() {
    static const game_pictures p;
    return p;
}

// The part (x, y, w, h) of a picture.
picture crop(const picture& p, int x0, int y0, int w, int h) {
    picture part;
    part.width = w;
    part.height = h;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) part.argb.push_back(p.at(x, y));
    }
    return part;
}

// The running game in the window of its own X server, in a scratch working
// directory whose ./pics is the generated one.
class running_game {
public:
    explicit running_game(const xvfb_server& x) : x_(x) {
        std::filesystem::create_symlink(pics_dir(), "pics");
        info_ = gx_test::start_with_window(x, game_path(), "Tolvenar", game_.c, 60s);
        id_ = word_after(info_, "Window id: ");
        // Without a window manager the keyboard goes where the focus is set.
        if (!id_.empty()) x.run("xdotool windowfocus --sync " + id_);
    }

    const std::string& id() const { return id_; }
    const std::string& info() const { return info_; }
    child& process() { return game_.c; }

    picture shot() const {
        x_.run(program_path("gx_x11_shot") + " " + id_ + " shot.ppm");
        return read_ppm("shot.ppm");
    }
    // Screenshots until `ready` holds (the last one either way).
    picture shot_when(const std::function<bool(const picture&)>& ready,
                      std::chrono::milliseconds limit = gx_test::patience) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        picture p = shot();
        while (!(!p.empty() && ready(p)) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(100ms);
            p = shot();
        }
        return p;
    }
    void keys(const std::string& xdotool_arguments) const { x_.run("xdotool " + xdotool_arguments); }
    bool is_running() { return wait_for(game_.c, 0ms) == -1; }
    int exit_status(std::chrono::milliseconds limit = gx_test::patience) { return wait_for(game_.c, limit); }
    void close_window() const { x_.run(program_path("gx_x11_close") + " " + id_); }

private:
    const xvfb_server& x_;
    scoped_child game_;
    std::string info_;
    std::string id_;
};

// --- what a screenshot shows ---

int count_red(const picture& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = shot.rgb(x, y);
            if ((c >> 16) > 200 && ((c >> 8) & 255) < 60 && (c & 255) < 60) ++n;
        }
    }
    return n;
}

// The start menu: the menu picture above the buttons, "Start" in red.
bool shows_start_menu(const picture& shot) {
    return shot.width == 1024 && match_ratio(shot, crop(pictures().menu, 0, 0, 1024, 520), 0, 0) > 0.99 &&
           count_red(shot, 412, 540, 612, 585) > 30;
}

// Where the screenshot differs from the menu picture within rows y0..y1.
struct extent {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
};
extent differences_from_menu(const picture& shot, int y0, int y1) {
    extent e;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.rgb(x, y) == pictures().menu.rgb(x, y)) continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
            ++e.count;
        }
    }
    return e;
}

// Tiles that only one level has, at their top-left corners; level 1 has none.
struct level_probe {
    int level;
    int x, y;
};
constexpr level_probe level_probes[] = {{2, 400, 85}, {3, 450, 85}, {4, 500, 85}, {5, 100, 510}, {6, 335, 255}};

bool shows_stone(const picture& shot, int x, int y) { return match_ratio(shot, pictures().stone, x, y) > 0.9; }

std::string score_text(int score) { return "score: " + std::to_string(score); }

// Level k: the border walls, its own inner tile (and no other level's), and
// the score text at (0, 870).
bool shows_level(const picture& shot, int level, int score) {
    if (shot.width != 1024 || !shows_stone(shot, 0, 0) || !shows_stone(shot, 935, 680)) return false;
    for (const auto& probe : level_probes) {
        if (shows_stone(shot, probe.x, probe.y) != (probe.level == level)) return false;
    }
    return match_ratio(shot, render_bitmap_text(pictures().font, score_text(score)), 0, 870) == 1.0;
}

// Pixels of rows y0..y1, columns x0..x1 that are not the floor picture.
int off_floor(const picture& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += shot.rgb(x, y) != pictures().floor1.rgb(x, y);
    }
    return n;
}

#define REQUIRE_XVFB(x)                                                                              \
    if (!has_xvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";          \
    ASSERT_FALSE((x).display().empty()) << "Xvfb did not start: " << gx_test::read_file("xvfb.err")

TEST(TolvenarGame, PlaysFromTheStartMenuThroughAllSixLevelsBackToTheMenuAndQuits) {
    gx_test::scoped_work_dir dir;
    xvfb_server x;
    REQUIRE_XVFB(x);
    ASSERT_FALSE(pictures().menu.empty() || pictures().stone.empty() || pictures().font.empty());
    running_game game(x);
    ASSERT_FALSE(game.id().empty()) << game.info() << gx_test::read_file("err.txt");

    // The window: size, caption, icon.
    EXPECT_EQ(word_after(game.info(), "Width: "), "1024");
    EXPECT_EQ(word_after(game.info(), "Height: "), "900");
    EXPECT_EQ(x.run("xprop -id " + game.id() + " WM_NAME"), "WM_NAME(STRING) = \"Tolvenar\"\n");
    EXPECT_NE(x.run("xprop -id " + game.id() + " WM_HINTS").find("bitmap id # to use for icon"), std::string::npos);

    // The start menu, with the version label in the bottom-left corner and
    // nothing else below the buttons.
    picture shot = game.shot_when(shows_start_menu);
    ASSERT_TRUE(shows_start_menu(shot));
    const extent version = differences_from_menu(shot, 700, 900);
    EXPECT_GT(version.count, 20);
    EXPECT_LT(version.left, 4);
    EXPECT_LT(version.right, 60);
    EXPECT_GT(version.top, 875);
    EXPECT_GE(version.bottom, 893);

    // "Start" opens level 1 with score 0.
    game.keys("key Return");
    shot = game.shot_when([](const picture& p) { return shows_level(p, 1, 0); });
    ASSERT_TRUE(shows_level(shot, 1, 0));

    // Holding the right arrow moves the dragon (picture at (100, 350)) right.
    EXPECT_GT(off_floor(shot, 100, 350, 150, 430), 300);
    game.keys("keydown Right sleep 0.4 keyup Right");
    shot = game.shot_when([](const picture& p) { return off_floor(p, 100, 350, 150, 430) == 0; });
    EXPECT_EQ(off_floor(shot, 100, 350, 150, 430), 0);
    EXPECT_GT(off_floor(shot, 160, 350, 250, 430), 300);

    // "n" goes on to the next level with 10000 points more.
    for (int level = 2; level <= 6; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        game.keys("key n");
        const int score = (level - 1) * 10000;
        shot = game.shot_when([&](const picture& p) { return shows_level(p, level, score); });
        ASSERT_TRUE(shows_level(shot, level, score));
    }
    // After the last level: the start menu again.
    game.keys("key n");
    shot = game.shot_when(shows_start_menu);
    ASSERT_TRUE(shows_start_menu(shot));

    // Down twice highlights "Quit"; Return ends the program.
    game.keys("key Down key Down");
    shot = game.shot_when([](const picture& p) { return count_red(p, 412, 640, 612, 685) > 30; });
    EXPECT_EQ(count_red(shot, 412, 540, 612, 585), 0);
    game.keys("key Return");
    EXPECT_EQ(game.exit_status(), 0) << gx_test::read_file("err.txt");
    EXPECT_EQ(gx_test::read_file("error.txt"), "");
}

TEST(TolvenarGame, ClosingTheWindowEndsTheProgramCleanly) {
    const struct {
        const char* where;
        const char* keys;  // what leads there from the start menu
        std::function<bool(const picture&)> ready;
    } cases[] = {
        {"in the start menu", "", shows_start_menu},
        {"in a level", "key Return", [](const picture& p) { return shows_level(p, 1, 0); }},
        {"in the instructions", "key Down key Return",
         [](const picture& p) { return count_red(p, 412, 750, 612, 795) > 30; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        gx_test::scoped_work_dir dir;
        xvfb_server x;
        REQUIRE_XVFB(x);
        running_game game(x);
        ASSERT_FALSE(game.id().empty()) << gx_test::read_file("err.txt");
        ASSERT_TRUE(shows_start_menu(game.shot_when(shows_start_menu)));
        if (*c.keys != '\0') game.keys(c.keys);
        ASSERT_TRUE(c.ready(game.shot_when(c.ready)));
        game.close_window();
        EXPECT_EQ(game.exit_status(), 0) << gx_test::read_file("err.txt");
        EXPECT_EQ(gx_test::read_file("error.txt"), "");
    }
}

TEST(TolvenarGame, ThousandsOfRandomKeyPressesInALevelCrashNothing) {
    gx_test::scoped_work_dir dir;
    xvfb_server x;
    REQUIRE_XVFB(x);
    running_game game(x);
    ASSERT_FALSE(game.id().empty()) << gx_test::read_file("err.txt");
    ASSERT_TRUE(shows_start_menu(game.shot_when(shows_start_menu)));
    game.keys("key Return");
    ASSERT_TRUE(shows_level(game.shot_when([](const picture& p) { return shows_level(p, 1, 0); }), 1, 0));

    // Arrows held and released in any order, pause, frame counter, one more
    // life, and keys the level ignores; Return, Escape and "n" would leave
    // the level (and Return in the menu could choose "Quit").
    const char* names[] = {"Up", "Down", "Left", "Right", "p", "f", "l", "space", "a", "shift", "F1"};
    std::mt19937 random(20261214);
    int presses = 0;
    for (int batch = 0; batch < 6; ++batch) {
        std::ostringstream command;
        for (int i = 0; i < 500; ++i, ++presses) {
            const char* name = names[random() % std::size(names)];
            switch (random() % 3) {
            case 0: command << " keydown " << name; break;
            case 1: command << " keyup " << name; break;
            default: command << " key --delay 1 " << name; break;
            }
        }
        command << " keyup Up keyup Down keyup Left keyup Right";
        game.keys(command.str());
        ASSERT_TRUE(game.is_running()) << "after " << presses << " presses: " << gx_test::read_file("err.txt");
    }
    game.close_window();
    EXPECT_EQ(game.exit_status(), 0) << gx_test::read_file("err.txt");
    EXPECT_EQ(gx_test::read_file("error.txt"), "");
}

// A missing file ends the program at start-up with the engine's error naming
// it, on standard error and in "error.txt" of the working directory.
TEST(TolvenarGame, AMissingFileEndsTheProgramWithTheErrorNamingIt) {
    const struct {
        const char* name;
        const char* left_out;  // from ./pics; "pics" for the whole directory
        bool fonts;            // GX names the directory with the fonts
        std::string message;
    } cases[] = {
        {"no pictures at all", "pics", true,
         "Error 2212: Failed to load image file './pics/tolvenar_icon.png'. File doesn't exist"},
        {"no menu picture", "tl_menu.png", true,
         "Error 2212: Failed to load image file './pics/tl_menu.png'. File doesn't exist"},
        {"no fonts below GX", "", false, "Error 6001: Failed to load TTF font file '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gx_test::scoped_work_dir dir;
        if (std::string(c.left_out) != "pics") {
            std::filesystem::create_directory("pics");
            for (const auto& file : std::filesystem::directory_iterator(pics_dir())) {
                if (file.path().filename() != c.left_out) std::filesystem::copy(file.path(), "pics");
            }
        }
        child game = start({game_path()},
                           {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                            "GX=" + (c.fonts ? gx_test::binary_dir() : dir.path())},
                           "out.txt", "err.txt");
        const int status = wait_for(game, gx_test::patience);
        if (status == -1) stop(game);
        EXPECT_EQ(status, 1);
        const std::string err = gx_test::read_file("err.txt");
        EXPECT_EQ(err.find("\n" + c.message), 0u) << err;
        EXPECT_NE(err.find("Error occurred, please consult error.txt for a trace."), std::string::npos) << err;
        const std::string log = gx_test::read_file("error.txt");
        EXPECT_NE(log.find(" - \n" + c.message), std::string::npos) << log;
    }
}

}  // namespace
