// A program that ends while the network layer runs, in each order a program
// may take: it returns from main, calls exit(), an exception leaves its
// body, it stops the event-queue kit (or the subsystem that started it)
// before anything else, or a signal makes it quit; or it shuts everything
// down tidily while a connect is still under way. The program is this test
// binary run again as a child; its end must be clean (no sanitizer report,
// no thread left unjoined, no hang) however busy the layer is at that moment:
// a peer that sends all the time, slow peers (small receive windows) that
// also send, megabytes waiting for them, and a resolution under way.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/gx_run_main.h"
#include "engine/platform/gx_subsystem.h"
#include "tests/platform/test_gxnet_support.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

using namespace gxnet_test;

namespace {

const char* const child_variable = "GX_NET_EXIT_CHILD";
const char* const busy_mark = "busy\n";

// A subsystem as the video one uses the base: its stop is the last one, so
// it stops the kit.
class base_user : public GX_SUBSYSTEM {
public:
    void start() { initialize_base_system(); }
    void stop() { finalize_base_system(); }
};

// The peers of the child, on threads of their own: one talker, and slow
// peers that read a little at a time and also send. They run until stopped,
// also once their connection has ended: a thread that ended unjoined would
// be a leak of the test's own.
struct peers {
    std::atomic<bool> stopping{false};
    std::vector<std::thread> threads;

    void add_talker(int fd) {
        threads.emplace_back([this, fd] {
            const std::string bytes(4096, 't');
            while (!stopping.load()) {
                if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) <= 0) {
                    pollfd p{fd, POLLOUT, 0};
                    ::poll(&p, 1, 5);
                }
            }
        });
    }
    void add_slow_reader(int fd) {
        threads.emplace_back([this, fd] {
            const std::string bytes(512, 's');
            char buffer[1024];
            while (!stopping.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the pace of a slow reader
                ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
                ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        });
    }
    void stop() {
        stopping.store(true);
        for (std::thread& t : threads) t.join();
        threads.clear();
    }
};

// Reachable from here for the whole run: the program may end with them busy.
peers* child_peers = nullptr;
unanswering_listener* nowhere = nullptr;

// A listener on a free port: the port, or 0 (children run side by side).
Uint16 listen_somewhere() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Uint16 port = free_port();
        if (gxnet_tcp_listen(port) >= 0) return port;
    }
    return 0;
}

// The ids of the process's threads.
std::set<std::string> thread_ids() {
    std::set<std::string> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') ids.insert(entry->d_name);
        }
        closedir(dir);
    }
    return ids;
}

// Waits until none of the threads `ids` runs any more.
void wait_for_threads_to_end(const std::set<std::string>& ids) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const std::set<std::string> now = thread_ids();
        if (std::none_of(ids.begin(), ids.end(), [&](const std::string& id) { return now.count(id) > 0; })) return;
        if (std::chrono::steady_clock::now() > give_up) std::_Exit(4);
        SDL_Delay(5);
    }
}

std::set<std::string> threads_at_start;

// The layer made busy: the talker's bytes keep the network thread's passes
// coming, each slow peer has most of a send queue's limit waiting for it,
// a resolution is under way, and a connect that hangs when `hung_connect`.
void make_layer_busy(bool hung_connect) {
    const Uint16 port = listen_somewhere();
    if (port == 0) throw std::runtime_error("no listener");
    child_peers = new peers;
    child_peers->add_talker(posix_connect(port));
    const int slow_count = 6;
    for (int i = 0; i < slow_count; ++i) {
        const int fd = posix_connect(port);
        const int window = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        child_peers->add_slow_reader(fd);
    }
    std::vector<SDL_Event> taken;
    if (!wait_count(taken, GXNET_EVENT_TCP_ACCEPT, 1 + slow_count)) throw std::runtime_error("no accepts");
    const std::string output(GXNET_TCP_SEND_LIMIT - 512 * 1024, 'o');
    for (const SDL_Event& e : taken) {
        if (e.user.code == GXNET_EVENT_TCP_ACCEPT) {
            gxnet_tcp_send(gxnet_event_socket(&e), output.data(), static_cast<int>(output.size()));
        }
    }
    static IPaddress resolved{};
    gxnet_resolve_host_async(&resolved, "localhost", 9, 1);
    if (hung_connect) {
        nowhere = new unanswering_listener;
        static IPaddress target{};
        SDLNet_ResolveHost(&target, "127.0.0.1", nowhere->port);
        gxnet_tcp_connect_to_address_async(&target);
    }
    // The main thread reads what comes, for a while.
    char buffer[GXNET_TCP_BUFFER_SIZE];
    pump_until(taken, [&] {
        for (const SDL_Event& e : taken) {
            if (e.user.code == GXNET_EVENT_TCP_RECEIVE) gxnet_tcp_read(gxnet_event_socket(&e), buffer, sizeof buffer);
        }
        taken.clear();
        return false;
    }, 100);
}

// Until SDL's quit event comes (SDL turns SIGTERM into one).
void read_until_quit() {
    std::fputs(busy_mark, stdout);
    std::fflush(stdout);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[GXNET_TCP_BUFFER_SIZE];
    while (std::chrono::steady_clock::now() < give_up) {
        SDL_Event e;
        if (!poll_notice(&e)) {
            SDL_Delay(1);
        } else if (e.type == SDL_QUIT) {
            return;
        } else if (e.type == SDL_USEREVENT && e.user.code == GXNET_EVENT_TCP_RECEIVE) {
            gxnet_tcp_read(gxnet_event_socket(&e), buffer, sizeof buffer);
        }
    }
    throw std::runtime_error("no quit event");
}

// The child: starts as a program with a window does (the base through a
// subsystem, then the network), makes the layer busy and ends as `how` says.
void busy_layer_then_end(const std::string& how) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    static base_user base;
    base.start();
    if (SDLNet_Init() != 0) std::_Exit(3);
    threads_at_start = thread_ids();  // SDL's own among them
    if (gxnet_init() != 0) std::_Exit(3);
    const bool quits = how == "quit" || how == "kit";
    const int status = gx_run_main([&] {
        make_layer_busy(quits);
        if (how == "exception") throw std::runtime_error("the program gives up");
        if (how == "exit") std::exit(0);
        if (how == "signal") {
            read_until_quit();
            base.stop();  // as after the scenes: the video goes
        }
        if (how == "subsystem") base.stop();
        if (how == "kit") gx_eq_quit();
        if (how == "quit") {
            gxnet_quit();
            SDLNet_Quit();
            base.stop();
            SDL_Quit();
        }
        if (quits) {
            // The connect the quit gave up ends now: its thread is gone,
            // and nothing of the layer ran since to join it.
            child_peers->stop();
            std::set<std::string> requests;  // the layer's threads still running
            for (const std::string& id : thread_ids()) {
                if (threads_at_start.count(id) == 0) requests.insert(id);
            }
            nowhere->close();
            wait_for_threads_to_end(requests);
        }
    });
    // As main returns: the exit handlers run with the layer in whatever state.
    std::exit(status);
}

TEST(network_exit, DISABLED_ChildProgram) {
    if (const char* how = std::getenv(child_variable)) busy_layer_then_end(how);
}

std::string self_path() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
}

struct end_order {
    const char* how;
    int status;
};

// Every order runs a few times, the children of one round side by side.
void run_children(const std::vector<end_order>& orders, int rounds) {
    const std::string self = self_path();
    ASSERT_FALSE(self.empty());
    gx_test::scoped_work_dir dir;
    for (int round = 0; round < rounds; ++round) {
        std::vector<gx_test::scoped_child> children(orders.size());
        for (size_t i = 0; i < orders.size(); ++i) {
            const std::string name = std::string(orders[i].how) + std::to_string(round);
            children[i].c = gx_test::start(
                {self, "--gtest_filter=network_exit.DISABLED_ChildProgram", "--gtest_also_run_disabled_tests"},
                {std::string(child_variable) + "=" + orders[i].how,
                 "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=66", "TSAN_OPTIONS=exitcode=66"},
                name + ".out", name + ".err");
        }
        for (size_t i = 0; i < orders.size(); ++i) {
            const std::string name = std::string(orders[i].how) + std::to_string(round);
            SCOPED_TRACE(name);
            if (std::string(orders[i].how) == "signal") {
                const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (gx_test::read_file(name + ".out").find(busy_mark) == std::string::npos &&
                       std::chrono::steady_clock::now() < give_up) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                ::kill(children[i].c.pid, SIGTERM);
            }
            const int status = gx_test::wait_for(children[i].c, std::chrono::seconds(90));
            const std::string err = gx_test::read_file(name + ".err");
            EXPECT_NE(status, -1) << "the program did not end";
            EXPECT_EQ(status, orders[i].status) << err;
            EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        }
    }
}

// Without gxnet_quit: the exit handler stops the layer; a kit stopped first
// (directly, or as the last subsystem stops) quits the layer before it goes.
TEST(network_exit, EndingWithoutQuitIsCleanAndDoesNotHang) {
    run_children({{"return", 0}, {"exception", 1}, {"exit", 0}, {"subsystem", 0}, {"kit", 0}, {"signal", 0}}, 2);
}

// A quit (gxnet_quit, or the kit's) gives up a connect under way without
// waiting for it; the connect's thread, ending later, is still joined.
TEST(network_exit, AThreadTheQuitGaveUpIsJoinedAtTheLatestByTheExitHandler) {
    run_children({{"quit", 0}}, 2);
}

// In the process itself: the kit stopped under a running, busy layer quits
// the layer first, so nothing of the kit is in use when it goes; what the
// layer had posted is kept, and the layer starts again with the kit.
TEST(network_exit, StoppingTheKitFirstQuitsTheLayerBeforeItGoes) {
    sdl_net_env env;
    ASSERT_TRUE(env.ok);
    const int threads_before = count_threads();
    ASSERT_EQ(gxnet_init(), 0);
    const Uint16 port = listen_somewhere();
    ASSERT_NE(port, 0);
    const int peer = posix_connect(port);
    std::vector<SDL_Event> taken;
    const SDL_Event accepted = wait_notice(taken, GXNET_EVENT_TCP_ACCEPT);
    ASSERT_EQ(accepted.user.code, GXNET_EVENT_TCP_ACCEPT);
    const int id = gxnet_event_socket(&accepted);
    // Notices pile up in the queue: nobody takes them before the kit stops.
    ASSERT_TRUE(posix_send_all(peer, "x"));
    ASSERT_EQ(gxnet_tcp_send(id, "hello", 5), 5);
    IPaddress resolved{};
    gxnet_resolve_host_async(&resolved, "localhost", 9, 42);

    gx_eq_quit();
    EXPECT_FALSE(gx_eq_is_running());
    EXPECT_EQ(gxnet_tcp_send(id, "more", 4), -1) << "the layer still runs without its kit";
    EXPECT_LE(count_threads(), threads_before + 1) << "the layer's threads still run";
    // The resolution's end is kept, as a quit keeps it.
    bool finished = false;
    SDL_Event e;
    while (gxnet_take_kept_notice(&e) == 1) {
        finished = finished || (e.user.code == GXNET_EVENT_RESOLVE_FINISHED && gxnet_event_socket(&e) == 42);
    }
    EXPECT_TRUE(finished);
    ::close(peer);

    ASSERT_EQ(gx_eq_init(), 0);
    ASSERT_EQ(gxnet_init(), 0);
    EXPECT_NE(listen_somewhere(), 0);
    gxnet_quit();
}

}  // namespace
