// A seeded storm across the subsystems: programs (an application running a
// chain of widget scenes) with live TCP peers, sounds on the mixer and
// delayed procedures, in which the handlers of every kind (socket notices,
// audio notices, delayed procedures, keys, mouse buttons, button clicks, the
// frame update, a scene's start and end) do random operations of the other
// subsystems: hand over to a new scene, open, close and send on sockets,
// restart the network layer with sockets open, start and halt sounds, remove
// and put back the mixer's hook, schedule and cancel procedures, add and
// remove buttons, raise an engine error, quit.
//
// Checked all the time: every byte a peer gets is the next one of its own
// stream (and the same for what the application gets); no socket, listener
// or scene is called after its close or its end; each error raised ends the
// program with its code on standard error and in error.txt; no other error
// comes; the main thread never stands still for long (a hang ends the
// process with the seed). Checked at the end of each program: it ended as
// asked, and every sound played while the hook was on was published once.
// The sanitizer builds add their own checks.
//
// A run is one seed for some seconds. The fixed cases run in CI; the
// environment picks another (GX_CROSS_STORM_SEED, GX_CROSS_STORM_SECONDS,
// GX_CROSS_STORM_NO_RESTART; see tools/cross_storm.sh), and a failure names
// the seed that replays it.
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/application/gx_application.h"
#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_run_main.h"
#include "engine/base/gx_time.h"
#include "engine/graphics/gx_video_subsystem.h"
#include "engine/platform/c/gx_audio_bridge.h"
#include "engine/platform/c/gx_event_queue.h"
#include "engine/platform/c/gxnet.h"
#include "engine/platform/gx_audio_events.h"
#include "engine/platform/gx_socket_tcp.h"
#include "engine/widgets/gx_button.h"
#include "engine/widgets/gx_component_event_queue.h"
#include "engine/widgets/gx_focus.h"
#include "engine/widgets/gx_theme.h"
#include "engine/widgets/gx_widget_scene.h"
#include "tests/platform/test_gxnet_support.h"
#include "tests/support/child_process.h"
#include "tests/support/platform/stale_events.h"
#include "tests/support/run_until.h"
#include "tests/support/storm_support.h"
#include "tests/support/test_support.h"

namespace {

using clock_type = std::chrono::steady_clock;
using client_ptr = std::shared_ptr<GX_TCP_CLIENT_SOCKET>;
using server_ptr = std::shared_ptr<GX_TCP_SERVER_SOCKET>;

constexpr int32_t storm_screen_width = 200, storm_screen_height = 150;
constexpr uint32_t talk_offset = 1000000;  // a peer talks on stream id + this

using failures = gx_test::storm_failures;
using gxnet_test::stream_byte;
using gxnet_test::stream_bytes;

// Standard error as the error handler writes it, kept and passed on.
class captured_stderr : public std::streambuf {
public:
    captured_stderr() : original_(std::cerr.rdbuf(this)) {}
    ~captured_stderr() override { std::cerr.rdbuf(original_); }
    std::string text() const { return text_; }

protected:
    int overflow(int c) override {
        if (c != EOF) {
            text_.push_back(static_cast<char>(c));
            original_->sputc(static_cast<char>(c));
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.append(s, static_cast<size_t>(n));
        return original_->sputn(s, n);
    }
    int sync() override { return original_->pubsync(); }

private:
    std::streambuf* original_;
    std::string text_;
};

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The peers: plain POSIX sockets on a thread of their own. Each writes its
// stream id first, then talks (its own stream, id + talk_offset) and checks
// that what it reads is its stream, in order. Now and then one hangs up;
// slow ones never do, read through a small window a little at a time (and
// still talk), and keep how each ended.
class peer_side {
public:
    struct ending {
        uint32_t id;
        uint64_t received;
        bool clean;  // the end of the data, not a reset
    };

    peer_side(uint32_t seed, failures& found, bool slow = false) : random_(seed), found_(found), slow_(slow) {
        thread_ = std::thread([this] { run(); });
    }
    ~peer_side() { stop(); }

    Uint16 listen_port() const { return intake_.listen_port(); }
    void connect_to(Uint16 port) { intake_.connect_to(port); }
    // Peers keep their connections open and quiet from now on.
    void set_calm(bool calm) { calm_.store(calm); }
    int open_peers() const { return open_.load(); }
    std::vector<ending> endings() const {
        std::lock_guard<std::mutex> guard(endings_lock_);
        return endings_;
    }
    void stop() {
        if (!thread_.joinable()) return;
        stopping_.store(true);
        thread_.join();
        for (auto& p : peers_) ::close(p.fd);
        peers_.clear();
        intake_.close();
    }

private:
    struct peer {
        int fd;
        uint32_t id;
        uint64_t received = 0;
        uint64_t talked = 0;
        clock_type::time_point next_talk;
    };

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void adopt(int fd) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        if (slow_) {
            const int window = 4096;
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        }
        peer p{fd, next_id_++, 0, 0, clock_type::now()};
        if (::send(fd, &p.id, sizeof p.id, MSG_NOSIGNAL) != sizeof p.id) {
            ::close(fd);
            return;
        }
        peers_.push_back(p);
        ++open_;
    }

    // False when the peer is done.
    bool read_some(peer& p) {
        char buffer[65536];
        const ssize_t n = ::recv(p.fd, buffer, slow_ ? 1024 : sizeof buffer, 0);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != stream_byte(p.id, p.received + static_cast<uint64_t>(i))) {
                    found_.add("peer " + std::to_string(p.id) + ": byte " +
                               std::to_string(p.received + static_cast<uint64_t>(i)) +
                               " is not the one its application sent there");
                    return false;
                }
            }
            p.received += static_cast<uint64_t>(n);
            return true;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        note_end(p, n == 0);
        return false;
    }

    void note_end(const peer& p, bool clean) {
        std::lock_guard<std::mutex> guard(endings_lock_);
        endings_.push_back(ending{p.id, p.received, clean});
    }

    void run() {
        std::vector<pollfd> fds;
        while (!stopping_.load()) {
            intake_.take([this](int fd) { adopt(fd); });
            fds.clear();
            for (const peer& p : peers_) fds.push_back(pollfd{p.fd, POLLIN, 0});
            if (slow_) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the pace of a slow reader
            ::poll(fds.data(), fds.size(), slow_ ? 0 : 2);
            const auto now = clock_type::now();
            const bool calm = calm_.load();
            for (size_t i = peers_.size(); i-- > 0;) {
                peer& p = peers_[i];
                bool alive = fds[i].revents == 0 || read_some(p);
                if (alive && !calm && now >= p.next_talk) {
                    if (!slow_ && pick(400) == 0) {
                        alive = false;  // hangs up
                    } else {
                        const std::string bytes =
                            stream_bytes(p.id + talk_offset, p.talked, static_cast<size_t>(1 + pick(1500)));
                        const ssize_t n = ::send(p.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                        if (n > 0) p.talked += static_cast<uint64_t>(n);
                        p.next_talk = now + std::chrono::milliseconds(1 + pick(10));
                        if (slow_ && n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                            // The send took the reset: a read would now see a plain end.
                            alive = false;
                            note_end(p, false);
                        }
                    }
                }
                if (!alive) {
                    ::close(p.fd);
                    peers_.erase(peers_.begin() + static_cast<long>(i));
                    --open_;
                }
            }
        }
    }

    std::mt19937 random_;
    failures& found_;
    const bool slow_;
    mutable std::mutex endings_lock_;
    std::vector<ending> endings_;  // under endings_lock_
    gxnet_test::peer_intake intake_;
    std::vector<peer> peers_;       // peer thread only
    uint32_t next_id_ = 1;
    std::atomic<int> open_{0};
    std::atomic<bool> calm_{false}, stopping_{false};
    std::thread thread_;
};

// A short sound, the same for every play.
const std::vector<uint8_t>& sound_samples() {
    static const std::vector<uint8_t> samples(600, 0x90);
    return samples;
}

class storm;

// What the storm's handlers see of a scene: whether it is running, so that
// a handler called for a scene that has ended is caught.
struct scene_state {
    int serial = 0;
    bool started = false;
    bool ended = false;
};

class storm_scene : public GX_WIDGET_SCENE {
public:
    storm_scene(storm& s, int serial);
    ~storm_scene() override;

    void initialize_scene() override;
    void end_scene() override;
    void handle_update_event() override;
    void handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) override;
    void handle_mouse_button_down_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) override;

    void add_button();
    void remove_button();
    const std::vector<std::shared_ptr<GX_BUTTON>>& buttons() const { return buttons_; }
    const std::shared_ptr<scene_state>& state() const { return state_; }

private:
    storm& storm_;
    std::shared_ptr<scene_state> state_ = std::make_shared<scene_state>();
    std::vector<std::shared_ptr<GX_BUTTON>> buttons_;
};

// Thrown by the storm's handlers to end a program with an engine error.
constexpr int32_t storm_error_codes[] = {GX_ERROR_CODES::should_never_happen, GX_ERROR_CODES::unknown_event};

// The storm's listener port. The storm closes the listener and opens it again
// while peers keep connecting to it, so the port lies below the automatic
// ones (see steady_port); drawn apart from the seed's draws.
Uint16 listener_port() {
    std::minstd_rand random(std::random_device{}());
    return gxnet_test::steady_port(SOCK_STREAM,
                                   [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); });
}

class storm {
public:
    storm(uint32_t seed, double seconds) : seed_(seed), seconds_(seconds), random_(seed) {}

    void run() {
        if (!prepare()) return;
        peers_ = std::make_unique<peer_side>(seed_ * 2654435761u, found_);
        listen_port_ = listener_port();
        std::atomic<bool> watching{true};
        std::thread watchdog([&] { watch_for_hangs(watching); });

        end_ = clock_type::now() + std::chrono::duration_cast<clock_type::duration>(std::chrono::duration<double>(seconds_));
        while (clock_type::now() < end_ && !found_.any()) run_program();

        watching = false;
        watchdog.join();
        peers_->stop();
        peers_.reset();
        gxnet_quit();
        finish();
    }

    // The storm of a child process: programs as run() makes them, but the
    // last one ends in `order` (see end_orders). Once the time is up it
    // connects to slow peers outside the process, queues most of a send
    // queue's limit for each, writes what it sent into `sent_file` (a line
    // "stream bytes" each) and ends. The status gx_run_main gives, or 5 when
    // the storm found a fault (listed on standard error). Nothing is closed
    // or checked at the end: the process is to end with everything running.
    int run_then_end(const std::string& order, Uint16 outside_port, const std::string& sent_file) {
        end_order_ = order;
        outside_port_ = outside_port;
        sent_file_ = sent_file;
        int status = 0;
        if (prepare()) {
            peers_ = std::make_unique<peer_side>(seed_ * 2654435761u, found_);
            listen_port_ = listener_port();
            std::thread([this] { watch_for_hangs(watching_); }).detach();  // lives as long as the process
            end_ = clock_type::now() +
                   std::chrono::duration_cast<clock_type::duration>(std::chrono::duration<double>(seconds_));
            status = gx_run_main([this] {
                // A program that ends in the frame its finale starts leaves
                // the finale to the next one.
                while (!finale_queued_ && !found_.any()) run_program();
            });
        }
        return report_child_failures() ? 5 : status;
    }

    std::vector<std::string> failures_found() const { return found_.list(); }
    long operations() const { return operations_; }
    int programs() const { return programs_; }
    int sounds() const { return sounds_heard_; }
    int errors() const { return errors_raised_; }

    // The storm's handlers; `origin` names the kind for the failure texts.
    void act(const char* origin, storm_scene* scene);
    void scene_started(storm_scene& scene);
    void scene_ending(storm_scene& scene);
    void check_scene(const scene_state& state, const char* what) {
        if (!state.started || state.ended) {
            found_.add(std::string(what) + " reached scene " + std::to_string(state.serial) +
                       (state.ended ? " after its end" : " before its start"));
        }
        heartbeat();
    }
    int next_scene_serial() { return ++scene_serial_; }
    // The time is up (or a fault was found): the program is asked to end
    // (a child's, once its finale is ready).
    void ask_to_end_when_due(storm_scene& scene) {
        if (clock_type::now() < end_ && !found_.any()) return;
        if (!end_order_.empty() && !found_.any() && !finale()) return;
        quit_asked_ = true;
        scene.quit();
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    void heartbeat() { heartbeat_.store(clock_type::now().time_since_epoch().count()); }

private:
    struct connection {
        client_ptr socket;
        uint32_t id = 0;  // the peer's stream, once read
        std::string id_bytes;
        uint64_t heard = 0;
        uint64_t sent = 0;
        bool broken = false;  // a send failed: nothing more is sent
        bool closed_by_us = false;
        bool closed_by_peer = false;
    };
    using connection_ptr = std::shared_ptr<connection>;

    struct listener {
        server_ptr socket;
        bool closed_by_us = false;
    };

    bool prepare() {
        GX_VIDEO_SUBSYSTEM& video = video_subsystem();
        video.set_video_surface_width(storm_screen_width);
        video.set_video_surface_height(storm_screen_height);
        video.set_video_surface_bpp(32);
        video.set_software_surface(true);
        video.set_opengl(false);
        video.enable();
        set_default_theme();
        if (SDLNet_Init() != 0) {
            found_.add("SDLNet_Init failed");
            return false;
        }
        if (gxnet_init() != 0) {
            found_.add("gxnet_init failed");
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_U8, 1, 512) != 0) {
            found_.add(std::string("no mixer: ") + SDL_GetError());
            return false;
        }
        Mix_AllocateChannels(8);
        chunk_ = Mix_QuickLoad_RAW(const_cast<uint8_t*>(sound_samples().data()),
                                   static_cast<Uint32>(sound_samples().size()));
        gx_audio_hook_channel_finished();
        hooked_ = true;
        // Earlier tests' finishes are not this storm's.
        for (int c = 0; c < gx_audio_channels_seen(); ++c) {
            while (gx_audio_take_channel_finish(c) == 1) {
            }
        }
        std::weak_ptr<bool> alive = alive_;
        audio_events().channel_finished_event.subscribe([this, alive](int32_t channel) {
            if (alive.lock()) heard_sound(channel - 1);
        });
        return true;
    }

    void finish() {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDLNet_Quit();
        component_event_queue().flush();
        keyboard_focus().set_default_focus(nullptr);
        keyboard_focus().set_focus(nullptr);
        mouse_focus().set_focus(nullptr);
        video_subsystem().disable();
        alive_.reset();
    }

    // The child's last program, step by step on its frame updates: true when
    // its loop is to quit now. The end orders that end inside the loop do so
    // here.
    bool finale() {
        if (!finale_started_) {
            finale_started_ = true;
            finale_deadline_ = clock_type::now() + gx_test::patience;
            for (int i = 0; i < 4; ++i) {
                auto c = std::make_shared<connection>();
                c->socket = std::make_shared<GX_TCP_CLIENT_SOCKET>();
                watch(c);
                finale_.push_back(c);
                c->socket->connect("127.0.0.1", outside_port_);
            }
            return false;
        }
        if (finale_queued_) return false;  // waits for the quit event
        for (const connection_ptr& c : finale_) {
            if (c->id != 0) continue;
            if (clock_type::now() > finale_deadline_) {
                found_.add("the peers outside did not answer");
                return true;
            }
            return false;
        }
        std::ofstream sent(sent_file_);
        const size_t size = GXNET_TCP_SEND_LIMIT - 512 * 1024;
        for (const connection_ptr& c : finale_) {
            if (c->socket->send(stream_bytes(c->id, c->sent, size)) == static_cast<int32_t>(size)) c->sent += size;
            sent << c->id << ' ' << c->sent << '\n';
        }
        sent.close();
        finale_queued_ = true;
        if (end_order_ == "exit") std::exit(report_child_failures() ? 5 : 0);
        if (end_order_ == "exception") {
            error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {std::string("the program gives up")});
        }
        if (end_order_ == "signal") {
            std::fputs("busy\n", stdout);  // the parent's cue
            std::fflush(stdout);
            return false;
        }
        return true;
    }

    bool report_child_failures() const {
        const auto found = found_.list();
        if (!found.empty()) std::fprintf(stderr, "storm faults (seed %u):%s\n", seed_, gx_test::failure_lines(found).c_str());
        return !found.empty();
    }

    void watch_for_hangs(const std::atomic<bool>& watching) {
        heartbeat();
        while (watching.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto last = clock_type::time_point(clock_type::duration(heartbeat_.load()));
            if (clock_type::now() - last > std::chrono::seconds(60)) {
                std::fprintf(stderr, "cross storm: the main thread stood still for 60 s (seed %u); ending\n", seed_);
                std::abort();
            }
        }
    }

    // One program: an application runs scenes until one quits or an error
    // ends it; then everything is closed and checked.
    void run_program() {
        ++programs_;
        expected_error_ = 0;
        {
            GX_APPLICATION application;
            application_ = &application;
            application.initialize_screen();
            application.set_scene(std::make_unique<storm_scene>(*this, next_scene_serial()));
            bool ended_by_error = false;
            try {
                application.launch();
            } catch (const GX_ERROR_EXCEPTION&) {
                if (finale_queued_ && end_order_ == "exception") throw;  // out of main
                ended_by_error = true;
            }
            if (finale_queued_) {
                // As a program goes on after its scenes: the video goes
                // (which stops the kit), or the kit itself, or nothing.
                if (end_order_ == "video" || end_order_ == "signal") video_subsystem().disable();
                if (end_order_ == "kit") gx_eq_quit();
                return;
            }
            application_ = nullptr;
            running_scene_ = nullptr;
            if (ended_by_error) {
                check_error();
            } else if (!quit_asked_) {
                found_.add("the program ended without being asked to");
            }
            quit_asked_ = false;
        }
        if (found_.any()) return;
        end_of_program();
    }

    void check_error() {
        const int32_t code = error_handler().last_error_code();
        if (expected_error_ == 0 || code != expected_error_) {
            found_.add("an error nobody raised ended the program: " + error_handler().last_error_message());
            return;
        }
        ++errors_raised_;
        const std::string line = "Error " + std::to_string(code) + ": ";
        ++error_lines_[line];
        if (occurrences(stderr_.text(), "\n" + line) != error_lines_[line]) {
            found_.add("error " + std::to_string(code) + " is not on standard error as often as raised");
        }
        if (occurrences(gx_test::read_file(GX_ERROR_HANDLER::error_log_file_name), line) != error_lines_[line]) {
            found_.add("error " + std::to_string(code) + " is not in error.txt as often as raised");
        }
    }

    // Closes what the program left open, lets the sounds finish and checks
    // that each was published once.
    void end_of_program() {
        for (auto& c : connections_) close_connection(c);
        connections_.clear();
        for (auto& l : listeners_) {
            if (!l.closed_by_us) {
                l.closed_by_us = true;
                l.socket->close();
            }
        }
        listeners_.clear();
        procedures_.clear();  // those still due do nothing
        if (!hooked_) {
            gx_audio_hook_channel_finished();
            hooked_ = true;
        }
        // What still plays ends now; its finish is counted at once.
        Mix_HaltChannel(-1);
        GX_EVENT_LOOP loop;
        const auto give_up = clock_type::now() + gx_test::patience;
        loop.update_event.subscribe([&](void*) {
            heartbeat();
            if (playing() == 0 || clock_type::now() > give_up) loop.stop();
        });
        loop.dispatch();
        for (int c = 0; c < 8; ++c) {
            if (outstanding_[c] > 0) {
                found_.add("channel " + std::to_string(c) + ": " + std::to_string(outstanding_[c]) +
                           " sounds played and never published as finished");
            }
            outstanding_[c] = 0;
            exempt_[c] = 0;
        }
    }

    int playing() const {
        int n = 0;
        for (int c = 0; c < 8; ++c) n += outstanding_[c];
        return n;
    }

    void heard_sound(int channel) {
        heartbeat();
        if (channel < 0 || channel >= 8) {
            found_.add("a finished notice for channel " + std::to_string(channel));
        } else if (outstanding_[channel] > 0) {
            --outstanding_[channel];
            ++sounds_heard_;
        } else if (exempt_[channel] > 0) {
            --exempt_[channel];
        } else {
            found_.add("channel " + std::to_string(channel) + ": a finished notice no sound played");
        }
        if (running_scene_ != nullptr && pick(8) == 0) act("an audio notice", running_scene_);
    }

    void close_connection(const connection_ptr& c) {
        if (c->closed_by_us) return;
        c->closed_by_us = true;
        c->socket->close();
    }

    connection_ptr any_connection() {
        if (connections_.empty()) return nullptr;
        return connections_[static_cast<size_t>(pick(static_cast<int>(connections_.size())))];
    }

    void drop(const connection_ptr& c) {
        const auto it = std::find(connections_.begin(), connections_.end(), c);
        if (it != connections_.end()) connections_.erase(it);
    }

    // Subscribes the storm's checks and handlers to a connection's socket.
    void watch(const connection_ptr& c) {
        std::weak_ptr<connection> weak = c;
        std::weak_ptr<bool> alive = alive_;
        auto notice = [this, weak, alive](const char* what) -> connection_ptr {
            if (!alive.lock()) return nullptr;
            heartbeat();
            connection_ptr self = weak.lock();
            if (self && self->closed_by_us) {
                found_.add(std::string(what) + " reached a socket after its close");
                return nullptr;
            }
            return self;
        };
        c->socket->data_received_event.subscribe([this, notice](const std::string& chunk) {
            if (auto self = notice("a data notice")) {
                heard(*self, chunk);
                if (running_scene_ != nullptr && pick(40) == 0) act("a data notice", running_scene_);
            }
        });
        c->socket->connection_closed_event.subscribe([this, notice] {
            if (auto self = notice("a close notice")) {
                self->closed_by_peer = true;
                drop(self);
                if (running_scene_ != nullptr && pick(4) == 0) act("a close notice", running_scene_);
            }
        });
        c->socket->connection_established_event.subscribe([this, notice] {
            if (auto self = notice("a connect notice")) {
                if (running_scene_ != nullptr && pick(4) == 0) act("a connect notice", running_scene_);
            }
        });
        c->socket->connection_failed_event.subscribe([this, notice](int32_t) {
            if (auto self = notice("a connect failure")) {
                drop(self);
                if (running_scene_ != nullptr && pick(4) == 0) act("a connect failure", running_scene_);
            }
        });
    }

    void heard(connection& c, const std::string& chunk) {
        size_t at = 0;
        if (c.id_bytes.size() < 4) {
            const size_t need = 4 - c.id_bytes.size();
            c.id_bytes += chunk.substr(0, need);
            at = std::min(need, chunk.size());
            if (c.id_bytes.size() < 4) return;
            std::memcpy(&c.id, c.id_bytes.data(), 4);
        }
        for (; at < chunk.size(); ++at, ++c.heard) {
            if (chunk[at] != stream_byte(c.id + talk_offset, c.heard)) {
                found_.add("connection of peer " + std::to_string(c.id) + ": the application received byte " +
                           std::to_string(c.heard) + " wrong");
                return;
            }
        }
    }

    void send_on(connection& c) {
        if (c.id == 0 || c.broken || c.closed_by_us) return;
        const size_t size = static_cast<size_t>(1 + pick(pick(10) == 0 ? 100000 : 3000));
        const int32_t result = c.socket->send(stream_bytes(c.id, c.sent, size));
        if (result == static_cast<int32_t>(size)) {
            c.sent += size;
        } else if (result != -1) {
            c.broken = true;  // some may have gone: nothing more is sent
        }
    }

    void open_listener() {
        if (listeners_.size() >= 2) return;
        // One port: a listener that is still open makes the next one fail.
        for (const listener& l : listeners_) {
            if (!l.closed_by_us) return;
        }
        listener l{std::make_shared<GX_TCP_SERVER_SOCKET>(), false};
        const auto index = listeners_.size();
        std::weak_ptr<bool> alive = alive_;
        l.socket->connection_accepted_event.subscribe([this, index, alive](const client_ptr& socket) {
            if (!alive.lock()) return;
            heartbeat();
            if (index < listeners_.size() && listeners_[index].closed_by_us) {
                found_.add("an accept notice reached a listener after its close");
            }
            auto c = std::make_shared<connection>();
            c->socket = socket;
            watch(c);
            connections_.push_back(c);
            if (running_scene_ != nullptr && pick(4) == 0) act("an accept notice", running_scene_);
        });
        l.socket->open(listen_port_);
        listeners_.push_back(l);
    }

    void close_listener() {
        for (listener& l : listeners_) {
            if (!l.closed_by_us) {
                l.closed_by_us = true;
                l.socket->close();
            }
        }
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [](const listener& l) { return l.closed_by_us; }),
                         listeners_.end());
    }

    void play_sound() {
        const int channel = Mix_PlayChannel(-1, chunk_, 0);
        if (channel < 0 || channel >= 8) return;
        if (hooked_) {
            ++outstanding_[channel];
        } else {
            ++exempt_[channel];
        }
    }

    void unhook() {
        if (!hooked_) return;
        Mix_ChannelFinished(nullptr);
        hooked_ = false;
        // What plays now may finish unseen.
        for (int c = 0; c < 8; ++c) {
            exempt_[c] += outstanding_[c];
            outstanding_[c] = 0;
        }
    }

    void schedule_procedure(storm_scene* scene) {
        auto cancelled = std::make_shared<bool>(false);
        std::weak_ptr<scene_state> state = scene->state();
        std::weak_ptr<bool> alive = alive_;
        gx_time().add_procedure(
            [this, cancelled, state, alive] {
                if (!alive.lock() || *cancelled) return;
                heartbeat();
                auto s = state.lock();
                // Procedures outlive scenes: one of an ended scene does nothing.
                if (s && s->started && !s->ended && running_scene_ != nullptr) {
                    act("a delayed procedure", running_scene_);
                }
            },
            gx_ticks_add(gx_time().ticks(), pick(300)));
        procedures_.push_back(cancelled);
    }

    void push_input(storm_scene* scene) {
        SDL_Event e{};
        if (pick(2) == 0 || scene->buttons().empty()) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = static_cast<SDLKey>(SDLK_a + pick(26));
            gx_eq_push(&e);  // may find the queue full: then the key is lost
            e.type = SDL_KEYUP;
            gx_eq_push(&e);
            return;
        }
        const auto& b = scene->buttons()[static_cast<size_t>(pick(static_cast<int>(scene->buttons().size())))];
        const int x = b->x() + b->width() / 2, y = b->y() + b->height() / 2;
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
        gx_eq_push(&e);
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
        gx_eq_push(&e);
        e.type = SDL_MOUSEBUTTONUP;
        gx_eq_push(&e);
    }

    uint32_t seed_;
    double seconds_;
    // A child's end (empty: none) and its finale.
    std::string end_order_;
    Uint16 outside_port_ = 0;
    std::string sent_file_;
    std::atomic<bool> watching_{true};
    bool finale_started_ = false;
    bool finale_queued_ = false;
    clock_type::time_point finale_deadline_;
    std::vector<connection_ptr> finale_;
    clock_type::time_point end_;
    std::mt19937 random_;
    failures found_;
    captured_stderr stderr_;
    std::map<std::string, size_t> error_lines_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<peer_side> peers_;
    Uint16 listen_port_ = 0;
    std::vector<connection_ptr> connections_;
    std::vector<listener> listeners_;
    std::vector<std::shared_ptr<bool>> procedures_;
    Mix_Chunk* chunk_ = nullptr;
    bool hooked_ = false;
    int outstanding_[8] = {};
    int exempt_[8] = {};
    GX_APPLICATION* application_ = nullptr;
    storm_scene* running_scene_ = nullptr;
    int32_t expected_error_ = 0;
    bool quit_asked_ = false;
    int depth_ = 0;
    int scene_serial_ = 0;
    long operations_ = 0;
    int programs_ = 0;
    int sounds_heard_ = 0;
    int errors_raised_ = 0;
    std::atomic<clock_type::rep> heartbeat_{0};
};

storm_scene::storm_scene(storm& s, int serial) : storm_(s) {
    state_->serial = serial;
    const int n = s.pick(4);
    for (int i = 0; i < n; ++i) add_button();
}

storm_scene::~storm_scene() { state_->ended = true; }

void storm_scene::initialize_scene() {
    GX_WIDGET_SCENE::initialize_scene();
    storm_.scene_started(*this);
}

void storm_scene::end_scene() {
    storm_.check_scene(*state_, "end_scene");
    storm_.scene_ending(*this);
    GX_WIDGET_SCENE::end_scene();
}

void storm_scene::handle_update_event() {
    storm_.check_scene(*state_, "an update");
    for (int n = storm_.pick(4); n > 0; --n) storm_.act("the frame update", this);
    storm_.ask_to_end_when_due(*this);
    GX_WIDGET_SCENE::handle_update_event();
}

void storm_scene::handle_key_down_event(const std::shared_ptr<GX_KEYBOARD_EVENT>& event) {
    storm_.check_scene(*state_, "a key");
    GX_WIDGET_SCENE::handle_key_down_event(event);
    if (storm_.pick(3) == 0) storm_.act("a key", this);
}

void storm_scene::handle_mouse_button_down_event(const std::shared_ptr<GX_MOUSEBUTTON_EVENT>& event) {
    storm_.check_scene(*state_, "a mouse button");
    GX_WIDGET_SCENE::handle_mouse_button_down_event(event);
    if (storm_.pick(3) == 0) storm_.act("a mouse button", this);
}

void storm_scene::add_button() {
    if (buttons_.size() >= 6) return;
    auto button = gx_make_with_size<GX_BUTTON>(30, 20);
    button->set_position(storm_.pick(storm_screen_width - 40) + 5, storm_.pick(storm_screen_height - 30) + 5);
    std::weak_ptr<scene_state> state = state_;
    storm* s = &storm_;
    button->clicked_event.subscribe([s, state, this] {
        const auto live = state.lock();
        if (!live) return s->check_scene(scene_state{-1, true, true}, "a click");
        s->check_scene(*live, "a click");
        if (!live->ended && s->pick(2) == 0) s->act("a click", this);
    });
    buttons_.push_back(button);
    add_widget(button);
}

void storm_scene::remove_button() {
    if (buttons_.empty()) return;
    const auto at = buttons_.begin() + storm_.pick(static_cast<int>(buttons_.size()));
    const auto button = *at;
    buttons_.erase(at);
    remove_widget(*button);
}

void storm::scene_started(storm_scene& scene) {
    if (scene.state()->started) found_.add("a scene was started twice");
    scene.state()->started = true;
    running_scene_ = &scene;
    heartbeat();
    if (pick(3) == 0) act("a scene's start", &scene);
}

void storm::scene_ending(storm_scene& scene) {
    if (pick(4) == 0) act("a scene's end", &scene);
    // Its handlers are not called from now on (the loop's last step still runs).
    if (running_scene_ == &scene) running_scene_ = nullptr;
}

void storm::act(const char* origin, storm_scene* scene) {
    (void)origin;
    // Handlers reached through an operation act again at most this deep.
    // A child's finale is the end: nothing else happens.
    if (depth_ >= 3 || scene == nullptr || application_ == nullptr || finale_started_) return;
    ++depth_;
    struct leave {
        int& depth;
        ~leave() { --depth; }
    } const guard{depth_};
    ++operations_;
    heartbeat();
    const int roll = pick(1000);
    if (roll < 40) {  // hand over to a new scene
        application_->set_scene(std::make_unique<storm_scene>(*this, next_scene_serial()));
    } else if (roll < 120) {  // the application connects to a peer
        if (connections_.size() < 30) {
            auto c = std::make_shared<connection>();
            c->socket = std::make_shared<GX_TCP_CLIENT_SOCKET>();
            watch(c);
            connections_.push_back(c);
            c->socket->connect("127.0.0.1", peers_->listen_port());
        }
    } else if (roll < 180) {  // a peer connects to the application
        if (connections_.size() < 30) peers_->connect_to(listen_port_);
    } else if (roll < 210) {
        open_listener();
    } else if (roll < 225) {
        close_listener();
    } else if (roll < 420) {  // sends
        if (auto c = any_connection()) send_on(*c);
    } else if (roll < 480) {  // close a connection in whatever state it is
        if (auto c = any_connection()) {
            close_connection(c);
            drop(c);
        }
    } else if (roll < 490) {  // the network layer quits and starts again, sockets open
        if (std::getenv("GX_CROSS_STORM_NO_RESTART")) return;
        gxnet_quit();
        if (gxnet_init() != 0) found_.add("gxnet_init failed after a quit");
    } else if (roll < 600) {
        play_sound();
    } else if (roll < 640) {  // halt a channel (its finish is published too)
        Mix_HaltChannel(pick(8));
    } else if (roll < 660) {
        unhook();
    } else if (roll < 680) {
        if (!hooked_) {
            gx_audio_hook_channel_finished();
            hooked_ = true;
        }
    } else if (roll < 760) {
        schedule_procedure(scene);
    } else if (roll < 790) {  // cancel a procedure
        if (!procedures_.empty()) {
            *procedures_[static_cast<size_t>(pick(static_cast<int>(procedures_.size())))] = true;
        }
    } else if (roll < 850) {
        push_input(scene);
    } else if (roll < 900) {
        if (!scene->state()->ended) scene->add_button();
    } else if (roll < 940) {
        if (!scene->state()->ended) scene->remove_button();
    } else if (roll < 955) {  // pause or resume the delayed procedures
        gx_time().set_timed_procedures_paused(pick(2) == 0 && !gx_time().are_timed_procedures_paused());
    } else if (roll < 965) {  // an error ends the program
        expected_error_ = storm_error_codes[pick(2)];
        error_handler().raise_error(expected_error_, {std::string("cross storm")});
    } else if (roll < 975) {  // quit
        quit_asked_ = true;
        if (running_scene_ != nullptr) running_scene_->quit();
        else scene->quit();
    } else {  // the loop goes on a while
    }
}

void run_storm(uint32_t seed, double seconds) {
    gx_test::scoped_work_dir dir;
    gx_test::drain_stale_events();
    storm s(seed, seconds);
    const auto start = clock_type::now();
    s.run();
    gx_time().set_timed_procedures_paused(false);
    const double ran = std::chrono::duration<double>(clock_type::now() - start).count();
    const auto found = s.failures_found();
    EXPECT_TRUE(found.empty()) << "seed " << seed << " (replay: GX_CROSS_STORM_SEED=" << seed
                               << " bash tools/cross_storm.sh):" << gx_test::failure_lines(found);
    std::printf("seed %u: %ld operations, %d programs, %d sounds heard, %d errors raised in %.1f s\n", seed,
                s.operations(), s.programs(), s.sounds(), s.errors(), ran);
}

const gx_test::storm_case fixed_cases[] = {
    {1, "one mix of operations"},
    {100, "after a network restart a socket of before sent into another peer's new connection"},
    {102, "a sound that played while the hook was off finished after its program (the storm's own count)"},
};

TEST(cross_storm, FixedSeeds) {
    gx_test::run_storm_seeds("GX_CROSS_STORM_SEED", "GX_CROSS_STORM_SECONDS", fixed_cases, 3.0, run_storm);
}

// How a program may end, and the exit status it gives: after its scenes it
// stops the video (which stops the event-queue kit), stops the kit itself or
// returns with everything running; a handler calls exit() or raises an error
// that leaves main; or a signal makes SDL post its quit event, and the
// program ends as after its scenes, the video stopped. None calls gxnet_quit.
struct end_order {
    const char* name;
    int status;
};
const end_order end_orders[] = {{"video", 0}, {"kit", 0}, {"return", 0}, {"exit", 0}, {"exception", 1}, {"signal", 0}};

const char* const end_variable = "GX_CROSS_STORM_END";
const char* const outside_port_variable = "GX_CROSS_STORM_OUTSIDE_PORT";
const char* const sent_variable = "GX_CROSS_STORM_SENT";

TEST(cross_storm, DISABLED_EndingProgram) {
    const char* order = std::getenv(end_variable);
    if (order == nullptr) return;
    // A directory of its own, for its error.txt.
    if (::mkdir(order, 0755) != 0 || ::chdir(order) != 0) std::exit(3);
    storm s(static_cast<uint32_t>(std::strtoul(std::getenv("GX_CROSS_STORM_SEED"), nullptr, 10)),
            std::atof(std::getenv("GX_CROSS_STORM_SECONDS")));
    // The storm is never destroyed: the exit handlers run with all of it going.
    std::exit(s.run_then_end(order, static_cast<Uint16>(std::atoi(std::getenv(outside_port_variable))),
                             std::getenv(sent_variable)));
}

// Each end order in a child process of its own, side by side, with slow
// peers here that also send. Each must end with its status, with no
// sanitizer report and no fault its storm found; every peer gets correct
// bytes, and a peer that saw a clean end got all that its program sent
// (whatever could not go is reset, never cut behind a clean end).
void run_end_orders(uint32_t seed, double seconds) {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    gx_test::scoped_work_dir dir;
    failures found;
    peer_side outside(seed, found, true);
    constexpr size_t n = std::size(end_orders);
    gx_test::scoped_child children[n];
    for (size_t i = 0; i < n; ++i) {
        const std::string name = end_orders[i].name;
        children[i].c = gx_test::start(
            {self, "--gtest_filter=cross_storm.DISABLED_EndingProgram", "--gtest_also_run_disabled_tests"},
            {std::string(end_variable) + "=" + name, "GX_CROSS_STORM_SEED=" + std::to_string(seed + i),
             "GX_CROSS_STORM_SECONDS=" + std::to_string(seconds),
             std::string(outside_port_variable) + "=" + std::to_string(outside.listen_port()),
             std::string(sent_variable) + "=" + dir.path() + "/" + name + ".sent",
             "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=66", "TSAN_OPTIONS=exitcode=66"},
            name + ".out", name + ".err");
    }
    for (size_t i = 0; i < n; ++i) {
        const std::string name = end_orders[i].name;
        SCOPED_TRACE(name + " (seed " + std::to_string(seed + i) + ")");
        const auto give_up = clock_type::now() + std::chrono::seconds(120);
        if (name == "signal") {
            while (gx_test::read_file(name + ".out").find("busy\n") == std::string::npos && clock_type::now() < give_up &&
                   children[i].c.pid > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::kill(children[i].c.pid, SIGTERM);
        }
        const int status = gx_test::wait_for(
            children[i].c, std::chrono::duration_cast<std::chrono::milliseconds>(give_up - clock_type::now()));
        const std::string err = gx_test::read_file(name + ".err");
        EXPECT_NE(status, -1) << "the program did not end";
        EXPECT_EQ(status, end_orders[i].status) << err;
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        EXPECT_EQ(err.find("storm faults"), std::string::npos) << err;
    }
    // The programs are gone: so are their connections, soon.
    const auto give_up = clock_type::now() + std::chrono::seconds(30);
    while (outside.open_peers() > 0 && clock_type::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(outside.open_peers(), 0);
    outside.stop();
    std::map<uint32_t, uint64_t> sent;
    std::map<uint32_t, std::string> sender;
    for (const end_order& order : end_orders) {
        std::istringstream lines(gx_test::read_file(std::string(order.name) + ".sent"));
        uint32_t id = 0;
        uint64_t bytes = 0;
        while (lines >> id >> bytes) {
            sent[id] = bytes;
            sender[id] = order.name;
        }
    }
    int reset = 0;
    for (const peer_side::ending& e : outside.endings()) {
        reset += !e.clean;
        if (e.clean && e.received != sent[e.id]) {
            found.add("peer " + std::to_string(e.id) + " (" + sender[e.id] + "): a clean end after " +
                      std::to_string(e.received) + " of " + std::to_string(sent[e.id]) + " bytes");
        }
    }
    const auto faults = found.list();
    EXPECT_TRUE(faults.empty()) << "seed " << seed << gx_test::failure_lines(faults);
    std::printf("seed %u: %zu end orders, %zu peers outside (%d reset)\n", seed, n, outside.endings().size(), reset);
}

const gx_test::storm_case end_order_cases[] = {
    {7, "every end order, with large queues and slow peers that also send"},
};

TEST(cross_storm, EveryEndOrder) {
    gx_test::run_storm_seeds("GX_CROSS_STORM_SEED", "GX_CROSS_STORM_SECONDS", end_order_cases, 1.5, run_end_orders);
}

}  // namespace
