// Every input notice keeps its publisher alive to its end: a subscriber that
// takes the publisher away from its only owner (a button from its panel, a
// top-level widget or component from the scene) may still read it, and the
// later subscribers still hear the notice. Driven with SDL events through a
// running widget scene, for mouse notices with the pointer free and held,
// keys and focus changes of the keyboard focus holder, and joystick events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_widget_scene.h"
#include "tests/widgets/look_test_support.h"
#include "tests/widgets/scene_test_support.h"

namespace {

using namespace gx_widget_test;
using widget_scene = scripted_scene<GX_WIDGET_SCENE>;

class NoticeLifetimeTest : public gx_look_test::look_test {};

// Where the publisher lives, and so what its removal takes away.
enum class owner_kind { panel, scene_widget, scene_component };

const char* name_of(owner_kind k) {
    switch (k) {
        case owner_kind::panel: return "a button whose only owner is its panel";
        case owner_kind::scene_widget: return "a button whose only owner is the scene";
        case owner_kind::scene_component: return "a component whose only owner is the scene";
    }
    return "?";
}

using subscriber = std::function<void()>;

// Subscribes f to the channel, whatever its arguments.
template <auto channel>
void hear(GX_COMPONENT& c, subscriber f) {
    (c.*channel).subscribe([f](auto&&...) { f(); });
}

// The publisher covers (20, 20) to (60, 50) on the screen: P and Q lie
// inside it, O outside it (over the scene's own widget).
constexpr int px = 30, py = 30, qx = 35, qy = 32, ox = 5, oy = 5;

SDL_Event joystick_button() {
    SDL_Event e{};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.button = 1;
    return e;
}

SDL_Event wheel(bool down, int x, int y) { return button(down, x, y, SDL_BUTTON_WHEELUP); }

struct notice_case {
    const char* notice;
    void (*subscribe)(GX_COMPONENT&, subscriber);
    std::vector<SDL_Event> events;
    // Keyboard focus or joystick focus set up before the scene starts.
    enum { none, keys, keys_held, joystick } focus = none;
};

TEST_F(NoticeLifetimeTest, SubscriberThatDropsThePublisherMayStillReadIt) {
    const notice_case cases[] = {
        {"entered", hear<&GX_COMPONENT::mouse_entered_event>, {motion(px, py)}},
        {"entered, pointer held",
         hear<&GX_COMPONENT::mouse_entered_event>,
         {motion(ox + 10, oy + 10), button(true, ox + 10, oy + 10), motion(px, py)}},
        {"exited", hear<&GX_COMPONENT::mouse_exited_event>, {motion(px, py), motion(ox, oy)}},
        {"exited, pointer held",
         hear<&GX_COMPONENT::mouse_exited_event>,
         {motion(px, py), button(true, px, py), motion(ox, oy)}},
        {"moved", hear<&GX_COMPONENT::mouse_moved_event>, {motion(px, py), motion(qx, qy)}},
        {"button down", hear<&GX_COMPONENT::mouse_button_down_event>, {motion(px, py), button(true, px, py)}},
        {"button up",
         hear<&GX_COMPONENT::mouse_button_up_event>,
         {motion(px, py), button(true, px, py), button(false, px, py)}},
        {"clicked",
         hear<&GX_COMPONENT::mouse_clicked_event>,
         {motion(px, py), button(true, px, py), button(false, px, py)}},
        {"drag start",
         hear<&GX_COMPONENT::mouse_drag_start_event>,
         {motion(px, py), button(true, px, py), motion(qx, qy)}},
        {"dragged",
         hear<&GX_COMPONENT::mouse_dragged_event>,
         {motion(px, py), button(true, px, py), motion(qx, qy)}},
        {"drag stop",
         hear<&GX_COMPONENT::mouse_drag_stop_event>,
         {motion(px, py), button(true, px, py), motion(qx, qy), button(false, qx, qy)}},
        {"wheel up", hear<&GX_COMPONENT::mouse_wheel_up_event>, {motion(px, py), wheel(true, px, py), wheel(false, px, py)}},
        {"wheel up, pointer held",
         hear<&GX_COMPONENT::mouse_wheel_up_event>,
         {motion(px, py), button(true, px, py), wheel(true, px, py), wheel(false, px, py)}},
        {"key down", hear<&GX_COMPONENT::key_down_event>, {key(true, 'a')}, notice_case::keys},
        {"key up", hear<&GX_COMPONENT::key_up_event>, {key(false, 'a')}, notice_case::keys},
        {"focus lost", hear<&GX_COMPONENT::focus_lost_event>, {motion(ox, oy), button(true, ox, oy)}, notice_case::keys},
        {"focus received",
         hear<&GX_COMPONENT::focus_received_event>,
         {motion(px, py), button(true, px, py)},
         notice_case::keys_held},
        {"joystick button", hear<&GX_COMPONENT::joystick_button_down_event>, {joystick_button()}, notice_case::joystick},
    };
    for (owner_kind kind : {owner_kind::panel, owner_kind::scene_widget, owner_kind::scene_component}) {
        for (const notice_case& c : cases) {
            SCOPED_TRACE(std::string(name_of(kind)) + ", " + c.notice);
            widget_scene scene;
            set_running_scene(&scene);
            auto panel = add_placed<GX_PANEL>(scene, 100, 80, 10, 10);
            GX_COMPONENT* publisher = nullptr;
            std::function<void()> drop;
            {
                std::shared_ptr<GX_COMPONENT> made;
                if (kind == owner_kind::panel) {
                    auto b = add_placed<GX_BUTTON>(*panel, 40, 30, 10, 10);
                    drop = [p = panel.get(), b = b.get()] { p->remove_widget(*b); };
                    made = b;
                } else {
                    if (kind == owner_kind::scene_widget) {
                        made = gx_make_with_size<GX_BUTTON>(40, 30);
                    } else {
                        made = make_box(0, 0, 40, 30);
                    }
                    made->set_position(20, 20);
                    scene.add_component(made);
                    drop = [&scene, m = made.get()] { scene.remove_component(*m); };
                }
                publisher = made.get();
            }
            const GX_GUARD<GX_COMPONENT> alive(publisher);
            log_type log;
            bool dropped = false;
            c.subscribe(*publisher, [&] {
                if (dropped) return;
                dropped = true;
                drop();
                log.push_back("read " + std::to_string(publisher->width()));
            });
            c.subscribe(*publisher, [&] {
                if (log.size() == 1) log.push_back("heard");
            });
            if (c.focus == notice_case::keys || c.focus == notice_case::keys_held) publisher->set_keyboard_sensitive(true);
            if (c.focus == notice_case::keys) keyboard_focus().set_focus(publisher);
            if (c.focus == notice_case::joystick) joystick_focus().add_focus(*publisher);
            component_event_queue().flush();
            scene.run_stages({c.events});
            set_running_scene(nullptr);
            EXPECT_EQ(log, (log_type{"read 40", "heard"}));
            EXPECT_FALSE(alive);
        }
    }
}

}  // namespace
