// The widget tour: every kind of widget of the toolkit in one scene, each
// wired to what a program usually does with it. Every notice the program
// receives is printed on standard output as one line ("clicked: hello",
// "value: slider 40"), so you can watch what each gesture gives; Escape,
// the Quit button or the window's close button end the program. The text
// needs the engine's fonts: run it with GX set to the build directory
// (see README.md), e.g. GX=build ./build/examples/widget_tour.
//
// Index (in the order the scene builds them):
//   1. label, button ........................ TOUR_SCENE::make_top
//   2. panel with checkbox, slider, progress bar and scrollbar
//                                              TOUR_SCENE::make_options
//   3. text box, text area .................. TOUR_SCENE::make_texts
//   4. text list, combo box, image panel .... TOUR_SCENE::make_choices
//   5. drawable panel, context menu with a submenu
//                                              TOUR_SCENE::make_drawing
//   6. scroll panel ......................... TOUR_SCENE::make_scroll_panel
//   7. window and dialog (modeless and modal) TOUR_SCENE::make_windows
//
// Three things to know first:
// - Widgets are made in two steps, an object and its creation procedure;
//   the gx_make_... functions do both (gx_make_with_size, gx_make_with_text,
//   gx_make_horizontal, ...). Positions of a child are relative to its
//   parent; widgets added to the scene itself are placed on the screen.
// - Most notices are queued and published when the scene flushes its queue,
//   once per frame (clicked_event, position_changed_event,
//   selection_changed_event, text_changed_event, ...); mouse notices
//   (mouse_clicked_event, mouse_button_down_event, ...) come at once, with
//   the pointer's position relative to the widget and the widget itself.
// - The scene holds what it shows. Callbacks below capture `this` (the
//   scene), never a shared_ptr of the widget whose channel they sit on:
//   that would keep the widget alive forever.
#include <SDL/SDL.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/application/gx_application.h"
#include "engine/base/gx_run_main.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_circle.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/widgets/gx_borders.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_checkbox.h"
#include "engine/widgets/gx_combo_box.h"
#include "engine/widgets/gx_context_menu.h"
#include "engine/widgets/gx_drawable_panel.h"
#include "engine/widgets/gx_label.h"
#include "engine/widgets/gx_menu_item.h"
#include "engine/widgets/gx_panel.h"
#include "engine/widgets/gx_progress_bar.h"
#include "engine/widgets/gx_scroll_panel.h"
#include "engine/widgets/gx_slider.h"
#include "engine/widgets/gx_text_box.h"
#include "engine/widgets/gx_text_list.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_scene.h"
#include "engine/widgets/gx_window.h"

namespace {

// One line per notice. Flushed at once: whoever reads the output (a test, a
// pipe) sees each line while the program runs.
void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::shared_ptr<GX_BUTTON> make_button(const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h) {
    auto button = gx_make_with_size<GX_BUTTON>(w, h);
    button->set_text(text);
    button->set_position(x, y);
    return button;
}

std::shared_ptr<GX_LABEL> make_label(const std::string& text, int32_t x, int32_t y) {
    auto label = gx_make_with_text<GX_LABEL>(text);  // sized to its text
    label->set_position(x, y);
    return label;
}

std::shared_ptr<GX_COLOR> color(int32_t r, int32_t g, int32_t b) { return std::make_shared<GX_COLOR>(r, g, b); }

}  // namespace

class TOUR_SCENE : public GX_WIDGET_SCENE {
public:
    TOUR_SCENE() {
        make_top();
        make_options();
        make_texts();
        make_choices();
        make_drawing();
        make_scroll_panel();
        make_windows();
        // The per-frame tick: the ball in the drawing moves on every frame.
        animation_event().subscribe([this](int32_t) { move_ball(); });
    }

    // Escape quits; every other key goes on to the widget with the keyboard
    // focus (the text box after a click on it).
    void handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) override {
        if (event->key() == SDLK_ESCAPE) {
            quit();
            return;
        }
        GX_WIDGET_SCENE::handle_key_down_event(event);
    }

    // A press anywhere but on the open menus closes them, as on a desktop.
    void handle_mouse_button_down_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) override {
        if (menu_->is_visible()) {
            const GX_COMPONENT* at = component_at(event->raw_x(), event->raw_y());
            if (at != menu_.get() && at != colour_item_->menu().get()) menu_->close_menu();
        }
        GX_WIDGET_SCENE::handle_mouse_button_down_event(event);
    }

private:
    // 1. A label shows text; a button reports clicks on clicked_event.
    void make_top() {
        add_widget(make_label("The widget tour: every notice is printed on standard output. "
                              "Esc quits.",
                              20, 14));
        auto hello = make_button("Hello", 20, 44, 100, 28);
        hello->clicked_event.subscribe([] { say("clicked: hello"); });
        add_widget(hello);
        auto quit_button = make_button("Quit", 130, 44, 100, 28);
        quit_button->clicked_event.subscribe([this] {
            say("clicked: quit");
            quit();  // ends the scene and, as it names no successor, the program
        });
        add_widget(quit_button);
    }

    // 2. A panel groups widgets: its children are placed relative to it and
    // move, hide and show with it.
    void make_options() {
        auto panel = gx_make_with_size<GX_PANEL>(230, 136);
        panel->set_position(20, 84);
        panel->set_border(std::make_shared<GX_LINE_BORDER>(color(120, 120, 120), 1));
        add_widget(panel);
        panel->add_widget(make_label("A panel holding four widgets:", 8, 6));

        // The checkbox only shows its state: the program toggles it on a
        // click, and the checkbox then announces the new state.
        sound_ = gx_make_with_size<GX_CHECKBOX>(120, 20);
        sound_->set_text("Sound");
        sound_->set_position(8, 28);
        sound_->mouse_clicked_event.subscribe([this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e, GX_WIDGET*) {
            if (e->button() == GX_MOUSEBUTTON_EVENT::button_left) sound_->set_checked(!sound_->is_checked());
        });
        sound_->checked_event.subscribe([] { say("checked: sound"); });
        sound_->unchecked_event.subscribe([] { say("unchecked: sound"); });
        panel->add_widget(sound_);

        // A slider from 0 to 100, sized to its range (one pixel per step):
        // drag its knob or click its groove. The progress bar follows it.
        auto slider = gx_make_horizontal<GX_SLIDER>(0, 100);
        slider->set_position(8, 56);
        panel->add_widget(slider);
        panel->add_widget(make_label("slider", 128, 54));
        progress_ = gx_make_with_size<GX_PROGRESS_BAR>(110, 14);
        progress_->set_steps(10);
        progress_->set_position(8, 82);
        panel->add_widget(progress_);
        panel->add_widget(make_label("progress bar", 128, 80));
        slider->position_changed_event.subscribe([this](int32_t v) {
            say("value: slider " + std::to_string(v));
            progress_->set_current_step(v / 10);
        });

        // A scrollbar is a slider with another look: a click on an end
        // steps by 10.
        auto scrollbar = gx_make_horizontal<GX_SCROLLBAR>(0, 100);
        scrollbar->set_size(140, 16);
        scrollbar->set_position(8, 108);
        scrollbar->position_changed_event.subscribe([](int32_t v) { say("value: scrollbar " + std::to_string(v)); });
        panel->add_widget(scrollbar);
    }

    // 3. A text box takes the keyboard focus when clicked and edits one line;
    // a text area shows several lines and takes no input.
    void make_texts() {
        text_ = gx_make_with_size<GX_TEXTBOX>(230, 24);
        text_->set_position(20, 232);
        text_->text_changed_event.subscribe([this] { say("text: " + text_->text()); });
        text_->return_pressed_event.subscribe([this] { say("return: " + text_->text()); });
        add_widget(text_);

        auto area = gx_make_with_size<GX_TEXTAREA>(230, 110);
        area->set_position(20, 264);
        area->set_text(
            "A text area: lines break at line feeds, and lines too wide are wrapped by words.\n"
            "Click the text box above and type; Return is a notice of its own.");
        add_widget(area);
    }

    // 4. Lists: a text list selects the clicked row; a combo box opens its
    // drop-down list on a click and takes the row chosen there. Both
    // announce the selection (none when it is cleared).
    void make_choices() {
        add_widget(make_label("A text list:", 270, 44));
        auto list = gx_make_text_list();
        for (const char* fruit : {"Apple", "Banana", "Cherry", "Damson"}) list->add_element(fruit);
        list->set_size(140, list->optimal_height());
        list->set_position(270, 62);
        list->selection_changed_event.subscribe(
            [](const std::optional<std::string>& s) { say("selected: list " + s.value_or("none")); });
        add_widget(list);

        add_widget(make_label("A combo box:", 270, 150));
        auto combo = gx_make_combo_box();
        for (const char* c : {"Red", "Green", "Blue"}) combo->add_element(c);
        combo->set_size(140, combo->optimal_height());
        combo->set_position(270, 168);
        combo->selection_changed_event.subscribe(
            [](const std::optional<std::string>& s) { say("selected: combo " + s.value_or("none")); });
        add_widget(combo);

        // An image panel shows a bitmap; this one is drawn here rather than
        // loaded from a file (create_bitmap_from_image would load one).
        add_widget(make_label("An image panel:", 270, 206));
        auto picture = bitmap_factory().create_empty_bitmap(140, 90);
        picture->fill(GX_COLOR(150, 200, 255));
        picture->fill_circle(110, 24, 14, GX_COLOR(255, 220, 40));
        picture->draw_box(0, 62, 139, 89, GX_COLOR(60, 160, 60));
        picture->fill_circle(40, 70, 26, GX_COLOR(40, 130, 40));
        auto image = gx_make_with_bitmap(picture);
        image->set_position(270, 224);
        add_widget(image);
    }

    // 5. A drawable panel shows drawables (figures, sprites, text) and is
    // drawn again every frame, so they may move. A right press on it opens
    // the context menu at the pointer.
    void make_drawing() {
        add_widget(make_label("A drawable panel: right-click it for a context menu.", 440, 44));
        drawing_ = gx_make_with_size<GX_DRAWABLE_PANEL>(340, 120);
        drawing_->set_position(440, 62);
        drawing_->set_background_color(color(255, 255, 255));
        drawing_->set_border(std::make_shared<GX_LINE_BORDER>(color(120, 120, 120), 1));
        ball_ = std::make_shared<GX_CIRCLE>(gx_new_vector_2d(30, 60), 18);
        ball_->set_filled(true);
        ball_->set_fill_color(color(200, 30, 30));
        drawing_->container()->extend(ball_);
        drawing_->mouse_button_down_event.subscribe([this](const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& e, GX_WIDGET*) {
            if (e->button() != GX_MOUSEBUTTON_EVENT::button_right) return;
            // The event is relative to the panel; the menu lives on the screen.
            menu_->set_position(drawing_->absolute_x() + e->x(), drawing_->absolute_y() + e->y());
            menu_->show_menu();
        });
        add_widget(drawing_);

        // The menu: plain widgets as items (a click on one closes the menus)
        // and a menu item, which opens its submenu when the pointer enters
        // it. The items get one size, a comfortable target. Subscribe to an
        // item before adding it, so the notice comes before the menu closes.
        menu_ = gx_make_context_menu();
        auto hello = gx_make_with_text<GX_LABEL>("Say hello");
        hello->set_size(110, 20);
        gx_subscribe_leading(hello->mouse_clicked_event, [] { say("menu: hello"); });
        menu_->add_item(hello);
        colour_item_ = gx_make_with_text<GX_MENU_ITEM>("Ball colour");
        colour_item_->set_size(110, 20);
        menu_->add_item(colour_item_);
        struct {
            const char* name;
            int32_t r, g, b;
        } const colours[] = {{"Red", 200, 30, 30}, {"Green", 30, 160, 30}, {"Blue", 30, 30, 200}};
        for (const auto& c : colours) {
            auto item = gx_make_with_text<GX_LABEL>(c.name);
            item->set_size(110, 20);
            const std::string line = std::string("menu: ") + c.name;
            auto fill = color(c.r, c.g, c.b);
            gx_subscribe_leading(item->mouse_clicked_event, [this, line, fill] {
                say(line);
                ball_->set_fill_color(fill);
            });
            colour_item_->add_item(item);
        }
        // A top-level menu goes into the scene as a component of its own;
        // it stays hidden until show_menu.
        add_component(menu_);
    }

    // A figure's x and y are the corner of its bounding box; moving them
    // moves the figure.
    void move_ball() {
        const int32_t x = ball_->x() + ball_step_;
        if (x < 4 || x + ball_->width() > drawing_->width() - 4) ball_step_ = -ball_step_;
        ball_->set_x(ball_->x() + ball_step_);
    }

    // 6. A scroll panel shows a larger widget through a viewport; its bars
    // appear because the content does not fit. The bars announce their
    // values; the content's widgets take input where they are shown.
    void make_scroll_panel() {
        add_widget(make_label("A scroll panel:", 440, 194));
        auto content = gx_make_with_size<GX_PANEL>(360, 300);
        for (int line = 0; line < 12; ++line) {
            content->add_widget(make_label("Line " + std::to_string(line + 1) + " of a content larger than its view",
                                           6, 4 + line * 20));
        }
        auto far = make_button("Far corner", 250, 262, 100, 28);
        far->clicked_event.subscribe([] { say("clicked: far corner"); });
        content->add_widget(far);
        auto scroll = gx_make_with_size<GX_SCROLLPANEL>(220, 130);
        scroll->set_position(440, 212);
        scroll->set_widget(content);
        scroll->horizontal_scroll_bar()->position_changed_event.subscribe(
            [](int32_t v) { say("scrolled: horizontal " + std::to_string(v)); });
        scroll->vertical_scroll_bar()->position_changed_event.subscribe(
            [](int32_t v) { say("scrolled: vertical " + std::to_string(v)); });
        add_widget(scroll);
    }

    // 7. Windows are not added to the scene: show_window puts them on top
    // of the running scene, hide_window takes them out. A dialog is a
    // window with a title bar (drag it) and a close button; what closing
    // means is up to the program. A modal one shuts off everything under it
    // until it is hidden.
    void make_windows() {
        window_ = gx_make_with_size<GX_WINDOW>(300, 100);
        window_->set_position(20, 440);
        window_->add_widget(make_label("A window: no title bar; a click raises it.", 8, 8));
        auto hide = make_button("Hide", 110, 56, 80, 28);
        hide->clicked_event.subscribe([this] {
            say("clicked: hide window");
            window_->hide_window();
        });
        window_->add_widget(hide);

        dialog_ = gx_make_dialog("A dialog", 300, 140);
        dialog_->set_position(440, 400);
        dialog_->add_widget(make_label("Drag me by my title bar.", 10, 34));
        auto ok = make_button("OK", 110, 90, 80, 28);
        ok->clicked_event.subscribe([this] {
            say("clicked: ok");
            dialog_->hide_window();
        });
        dialog_->add_widget(ok);
        dialog_->close_button_clicked_event.subscribe([this] {
            say("closed: dialog");
            dialog_->hide_window();
        });
        // The title bar is a label: the end of a drag on it is its notice.
        gx_subscribe_leading(dialog_->title_label()->mouse_drag_stop_event, [this] {
            say("dragged: dialog to " + std::to_string(dialog_->x()) + " " + std::to_string(dialog_->y()));
        });

        auto show_window = make_button("Window", 20, 392, 100, 28);
        show_window->clicked_event.subscribe([this] { window_->show_window(); });
        add_widget(show_window);
        auto show_dialog = make_button("Dialog", 130, 392, 100, 28);
        show_dialog->clicked_event.subscribe([this] {
            dialog_->set_modal(false);
            dialog_->show_window();
        });
        add_widget(show_dialog);
        auto show_modal = make_button("Modal dialog", 240, 392, 110, 28);
        show_modal->clicked_event.subscribe([this] {
            dialog_->set_modal(true);  // takes effect with show_window
            dialog_->show_window();
        });
        add_widget(show_modal);
    }

    std::shared_ptr<GX_CHECKBOX> sound_;
    std::shared_ptr<GX_PROGRESS_BAR> progress_;
    std::shared_ptr<GX_TEXTBOX> text_;
    std::shared_ptr<GX_DRAWABLE_PANEL> drawing_;
    std::shared_ptr<GX_CIRCLE> ball_;
    int32_t ball_step_ = 3;
    std::shared_ptr<GX_CONTEXT_MENU> menu_;
    std::shared_ptr<GX_MENU_ITEM> colour_item_;
    std::shared_ptr<GX_WINDOW> window_;
    std::shared_ptr<GX_DIALOG> dialog_;
};

class TOUR : public GX_APPLICATION {
public:
    TOUR() {
        set_window_width(800);
        set_window_height(600);
        set_screen_resolution(32);
        video_subsystem().set_software_surface(true);
        initialize_screen();  // enables the video subsystem
        set_window_title("Widget tour");
        set_default_theme();  // before any widget is made
        set_scene(std::make_unique<TOUR_SCENE>());
        launch();  // until the scene quits (Escape, Quit, the window closed)
        video_subsystem().disable();
    }
};

int main() { return gx_run_main([] { TOUR tour; }); }
