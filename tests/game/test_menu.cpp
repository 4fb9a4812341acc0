// The menus run for real under the dummy video driver: key and mouse events
// go through the event-queue kit into the scene's event loop, the clock is
// moved by hand, and the tests look at the highlight, the screen's pixels and
// the scene each menu hands over to.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/graphics/gx_bitmap_font.h"
#include "engine/graphics/gx_ttf_font.h"
#include "engine/graphics/gx_video_surface.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_theme.h"
#include "game/instructions.h"
#include "game/start.h"
#include "game/tl_scenes.h"
#include "game/zlevels.h"
#include "tests/support/refused_call.h"
#include "tests/support/test_support.h"
#include "tests/widgets/widget_test_support.h"

namespace {

constexpr int key_return = 13;
constexpr int key_escape = 27;
constexpr int key_up = 273;
constexpr int key_down = 274;

SDL_Event key(bool down, int sym) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    return e;
}

SDL_Event mouse_button(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

// A key pressed and released.
std::vector<SDL_Event> press(int sym) { return {key(true, sym), key(false, sym)}; }

// A menu whose updates push the next stage of events; the scene is ended by
// the test after the last stage unless it ended itself before.
template <class MENU_TYPE>
class scripted : public MENU_TYPE {
public:
    int updates = 0;
    int ended_at_update = -1;  // the update in which the menu ended itself; 0 when the script ended it
    std::vector<std::vector<SDL_Event>> stages;

    void handle_update_event() override {
        ++updates;
        MENU_TYPE::handle_update_event();
        // A stopped loop still publishes the update of its last step.
        if (ended_at_update < 0 && this->event_loop().dispose()) ended_at_update = updates;
        if (ended_at_update >= 0) return;
        if (static_cast<std::size_t>(updates) < stages.size()) {
            for (SDL_Event e : stages[updates]) gx_eq_push(&e);
        } else {
            ended_at_update = 0;  // by the script
            this->end_scene();
        }
    }
    bool ended_itself() const { return ended_at_update > 0; }

    // Runs the menu on the screen: stage 0 is taken before the first update,
    // each later stage after one more update.
    void play(std::vector<std::vector<SDL_Event>> script) {
        stages = std::move(script);
        if (!stages.empty()) {
            for (SDL_Event e : stages[0]) gx_eq_push(&e);
        }
        this->initialize_scene();
        this->run(video_subsystem().video_surface());
    }
};

using gx_widget_test::rgb_at;

uint32_t rgb_of(const GX_COLOR& c) {
    return (uint32_t(c.red()) << 16) | (uint32_t(c.green()) << 8) | uint32_t(c.blue());
}

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t red = 0xFF0000;

// The game's screen (1024 x 900 x 32, software) under the dummy driver, the
// default theme, the generated pictures in ./pics, a hand-moved clock.
class menu_test : public gx_widget_test::widget_test {
protected:
    menu_test() : widget_test(1024, 900) {}

    void SetUp() override {
        std::filesystem::create_symlink(gx_test::binary_dir() + "/run/pics", "pics");
        widget_test::SetUp();
        set_default_theme();
    }

    // Which buttons are red (1-based, in order) and which white.
    static std::string highlight(const MENU& menu) {
        std::string out;
        for (const auto& b : menu.menu_buttons()) {
            const uint32_t c = rgb_of(*b->foreground_color());
            out += c == red ? 'R' : c == white ? 'w' : '?';
        }
        return out;
    }

    // The centre of button i (1-based) in screen coordinates.
    static std::pair<int, int> centre(const MENU& menu, int i) {
        const auto& b = *menu.menu_buttons()[i - 1];
        return {b.x() + b.width() / 2, b.y() + b.height() / 2};
    }

    gx_test::scoped_work_dir dir_;  // the symlink to the pictures lives here
};

// --- layout ---

TEST_F(menu_test, StartMenuCentresItsThreeButtonsAndHighlightsTheFirst) {
    scripted<START> menu;
    const struct {
        const char* text;
        int y;
    } expected[] = {{"Start", 540}, {"Instructions", 590}, {"Quit", 640}};
    ASSERT_EQ(menu.menu_buttons().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        const MENU_BUTTON& b = *menu.menu_buttons()[i];
        EXPECT_EQ(b.text(), expected[i].text);
        EXPECT_GT(b.width(), 0);
        EXPECT_EQ(b.x(), 512 - b.width() / 2);
        EXPECT_EQ(b.y(), expected[i].y);
        auto* font = dynamic_cast<GX_TTF_FONT*>(b.font().get());
        ASSERT_NE(font, nullptr);
        EXPECT_GE(b.width(), font->string_width(expected[i].text));
    }
    EXPECT_EQ(menu.selected_menu_item(), 1);
    EXPECT_EQ(highlight(menu), "Rww");
    // The bold font is larger than the version label's.
    EXPECT_GT(menu.menu_buttons()[0]->height(), menu.version()->height());
}

TEST_F(menu_test, VersionLabelSitsInTheBottomLeftCornerOfTheScreen) {
    scripted<START> menu;
    const GX_LABEL& version = *menu.version();
    EXPECT_EQ(version.text(), "V 0.8");
    EXPECT_EQ(rgb_of(*version.foreground_color()), white);
    EXPECT_EQ(version.x(), 0);
    EXPECT_GT(version.height(), 0);
    EXPECT_EQ(version.y(), 900 - version.height());

    // On the screen: white glyph pixels near the corner, none at the
    // bottom-right, where the menu picture is dark.
    menu.play({{}, {}});
    int white_left = 0;
    int white_right = 0;
    for (int y = 900 - version.height(); y < 900; ++y) {
        for (int x = 0; x < version.width(); ++x) white_left += rgb_at(screen(), x, y) == white;
        for (int x = 1024 - version.width(); x < 1024; ++x) white_right += rgb_at(screen(), x, y) == white;
    }
    EXPECT_GT(white_left, 10);
    EXPECT_EQ(white_right, 0);
}

TEST_F(menu_test, TheHighlightedButtonIsDrawnInRed) {
    scripted<START> menu;
    menu.play({{}, press(key_down), {}});
    auto red_pixels = [&](int i) {
        const auto& b = *menu.menu_buttons()[i - 1];
        int n = 0;
        for (int y = b.y(); y < b.y() + b.height(); ++y) {
            for (int x = b.x(); x < b.x() + b.width(); ++x) n += rgb_at(screen(), x, y) == red;
        }
        return n;
    };
    EXPECT_EQ(red_pixels(1), 0);
    EXPECT_GT(red_pixels(2), 20);
    EXPECT_EQ(red_pixels(3), 0);
}

TEST_F(menu_test, InstructionsShowSixLinesInTheBitmapFontAndBack) {
    scripted<INSTRUCTIONS> menu;
    ASSERT_EQ(menu.menu_buttons().size(), 1u);
    const MENU_BUTTON& back = *menu.menu_buttons()[0];
    EXPECT_EQ(back.text(), "Back");
    EXPECT_EQ(back.x(), 512 - back.width() / 2);
    EXPECT_EQ(back.y(), 750);
    EXPECT_EQ(highlight(menu), "R");

    const struct {
        const char* text;
        int y;
    } lines[] = {{"LEFT: Move left", 540},
                 {"RIGHT: Move right", 572},
                 {"UP: Move up", 604},
                 {"DOWN: Move down", 636},
                 {"ESC: Return to the Start menu", 668},
                 {"f or F: Toggle framecounter", 700}};
    std::vector<const GX_LABEL*> labels;
    for (const auto& w : menu.widgets()) {
        auto* label = dynamic_cast<const GX_LABEL*>(w.get());
        if (label != nullptr && dynamic_cast<const MENU_BUTTON*>(label) == nullptr && label != menu.version().get()) {
            labels.push_back(label);
        }
    }
    ASSERT_EQ(labels.size(), std::size(lines));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(lines[i].text);
        EXPECT_EQ(labels[i]->text(), lines[i].text);
        EXPECT_EQ(labels[i]->x(), 200);
        EXPECT_EQ(labels[i]->y(), lines[i].y);
        auto* font = dynamic_cast<GX_BMP_FONT*>(labels[i]->font().get());
        ASSERT_NE(font, nullptr);
        // 16-pixel cells of arial256.gif, and the label holds the whole line.
        EXPECT_EQ(font->string_width(lines[i].text), 16 * static_cast<int>(std::string(lines[i].text).size()));
        EXPECT_GE(labels[i]->width(), font->string_width(lines[i].text));
    }
}

// --- keys and mouse ---

TEST_F(menu_test, ArrowsMoveTheHighlightWithoutWrapping) {
    const struct {
        const char* name;
        std::vector<int> keys;
        int selected;
        const char* highlight;
    } cases[] = {
        {"down", {key_down}, 2, "wRw"},
        {"down to the last", {key_down, key_down}, 3, "wwR"},
        {"down past the last", {key_down, key_down, key_down, key_down}, 3, "wwR"},
        {"up on the first", {key_up}, 1, "Rww"},
        {"down and up", {key_down, key_down, key_up}, 2, "wRw"},
        {"a key the menu ignores", {'a'}, 1, "Rww"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scripted<START> menu;
        std::vector<std::vector<SDL_Event>> script = {{}};
        for (int k : c.keys) script.push_back(press(k));
        menu.play(script);
        EXPECT_FALSE(menu.ended_itself());
        EXPECT_EQ(menu.selected_menu_item(), c.selected);
        EXPECT_EQ(highlight(menu), c.highlight);
    }
}

// A button handed in missing is refused where it is handed in; the menu
// keeps its buttons and goes on taking keys.
TEST_F(menu_test, AMissingButtonIsRefusedAndTheMenuWorksOn) {
    scripted<START> menu;
    gx_test::expect_refused("add_button", [&] { menu.add_button(nullptr); }, "MENU.add_button: no button");
    EXPECT_EQ(menu.menu_buttons().size(), 3u);
    menu.play({{}, press(key_down), press(key_down), press(key_down)});
    EXPECT_EQ(menu.selected_menu_item(), 3);
    EXPECT_EQ(highlight(menu), "wwR");
}

TEST_F(menu_test, ThePointerOverAButtonHighlightsItAndArrowsGoOnFromThere) {
    scripted<START> menu;
    const auto [qx, qy] = centre(menu, 3);
    menu.play({{}, {motion(qx, qy)}});
    EXPECT_EQ(menu.selected_menu_item(), 3);
    EXPECT_EQ(highlight(menu), "wwR");

    scripted<START> again;
    const auto [ix, iy] = centre(again, 2);
    again.play({{}, {motion(ix, iy)}, press(key_up)});
    EXPECT_EQ(again.selected_menu_item(), 1);
    EXPECT_EQ(highlight(again), "Rww");

    // Off the buttons the highlight stays where it was.
    scripted<START> off;
    off.play({{}, {motion(qx, qy)}, {motion(20, 300)}});
    EXPECT_EQ(off.selected_menu_item(), 3);
}

enum class successor { none, start, instructions, level };

successor successor_of(GX_SCENE* next) {
    if (next == nullptr) return successor::none;
    if (dynamic_cast<START*>(next) != nullptr) return successor::start;
    if (dynamic_cast<INSTRUCTIONS*>(next) != nullptr) return successor::instructions;
    if (dynamic_cast<ZLEVEL01*>(next) != nullptr) return successor::level;
    ADD_FAILURE() << "unexpected next scene";
    return successor::none;
}

TEST_F(menu_test, ReturnAndAClickChooseAButtonAlike) {
    const struct {
        const char* name;
        bool instructions;  // the menu: START or INSTRUCTIONS
        int button;         // chosen with Down presses and Return, or clicked
        successor next;
    } cases[] = {
        {"Start", false, 1, successor::level},
        {"Instructions", false, 2, successor::instructions},
        {"Quit", false, 3, successor::none},
        {"Back", true, 1, successor::start},
    };
    for (const auto& c : cases) {
        for (const bool click : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (click ? " clicked" : " by Return"));
            std::unique_ptr<MENU> owner;
            std::function<void(std::vector<std::vector<SDL_Event>>)> play;
            std::function<bool()> ended;
            if (c.instructions) {
                auto m = std::make_unique<scripted<INSTRUCTIONS>>();
                play = [p = m.get()](auto s) { p->play(std::move(s)); };
                ended = [p = m.get()] { return p->ended_itself(); };
                owner = std::move(m);
            } else {
                auto m = std::make_unique<scripted<START>>();
                play = [p = m.get()](auto s) { p->play(std::move(s)); };
                ended = [p = m.get()] { return p->ended_itself(); };
                owner = std::move(m);
            }
            std::vector<std::vector<SDL_Event>> script = {{}};
            if (click) {
                const auto [x, y] = centre(*owner, c.button);
                script.push_back({motion(x, y), mouse_button(true, x, y), mouse_button(false, x, y)});
            } else {
                for (int i = 1; i < c.button; ++i) script.push_back(press(key_down));
                script.push_back(press(key_return));
            }
            script.push_back({});
            play(script);
            EXPECT_TRUE(ended());
            EXPECT_EQ(successor_of(owner->next_scene()), c.next);
        }
    }
}

TEST_F(menu_test, EscapeQuitsTheStartMenuAndLeavesTheInstructionsForANewStartMenu) {
    scripted<START> start;
    start.play({{}, press(key_escape), {}});
    EXPECT_TRUE(start.ended_itself());
    EXPECT_EQ(start.next_scene(), nullptr);

    scripted<INSTRUCTIONS> instructions;
    instructions.play({{}, press(key_down), press(key_escape), {}});
    EXPECT_TRUE(instructions.ended_itself());
    auto* next = dynamic_cast<START*>(instructions.next_scene());
    ASSERT_NE(next, nullptr);
    // A new menu, with its first button highlighted.
    EXPECT_EQ(highlight(*next), "Rww");
}

TEST_F(menu_test, TheLevelsHandOverToANewStartMenu) {
    std::unique_ptr<GX_SCENE> a = make_start_scene();
    std::unique_ptr<GX_SCENE> b = make_start_scene();
    ASSERT_NE(dynamic_cast<START*>(a.get()), nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(dynamic_cast<START*>(a.get())->selected_menu_item(), 1);
}

}  // namespace
