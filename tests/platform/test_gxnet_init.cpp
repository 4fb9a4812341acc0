// gxnet_init failing at each of its steps: it gives back what it had made,
// names the step that failed, and a later try works once the resource is
// there again.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/failing_sdl.h"
#include "tests/platform/test_gxnet_support.h"

using namespace gxnet_test;

namespace {

// Takes every descriptor the process may open but `left` until destroyed:
// the soft limit comes down near the descriptors in use, and the rest up to
// it are filled.
class descriptors_taken {
public:
    explicit descriptors_taken(int left) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        int highest = 0;
        for (int fd = 0; fd < 4096; ++fd) {
            if (::fcntl(fd, F_GETFD) != -1) highest = fd;
        }
        rlimit lower = saved_;
        lower.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, static_cast<rlim_t>(highest + 64));
        setrlimit(RLIMIT_NOFILE, &lower);
        int fd;
        while ((fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) taken_.push_back(fd);
        for (int i = 0; i < left && !taken_.empty(); ++i) {
            ::close(taken_.back());
            taken_.pop_back();
        }
    }
    ~descriptors_taken() {
        for (int fd : taken_) ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    descriptors_taken(const descriptors_taken&) = delete;
    descriptors_taken& operator=(const descriptors_taken&) = delete;

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

void no_stop_a() {}
void no_stop_b() {}
void no_stop_c() {}
void no_stop_d() {}
void no_stop_e() {}
void no_stop_f() {}
void no_stop_g() {}
void no_stop_h() {}
const gx_eq_stopper other_stoppers[] = {no_stop_a, no_stop_b, no_stop_c, no_stop_d,
                                        no_stop_e, no_stop_f, no_stop_g, no_stop_h};

// How many more stoppers the kit takes now (it is left as it was).
int kit_stopper_room() {
    int room = 0;
    while (room < GX_EQ_STOPPERS && gx_eq_add_stopper(other_stoppers[room]) == 0) ++room;
    for (int i = 0; i < room; ++i) gx_eq_remove_stopper(other_stoppers[i]);
    return room;
}

// What the process holds that a start could keep.
struct holdings {
    int descriptors;
    int threads;
    long mutexes;
    long conditions;
    int kit_room;
    bool operator==(const holdings&) const = default;
};

holdings now_held() {
    return {count_fds(), count_threads(), gx_test::live_sdl_mutexes(), gx_test::live_sdl_conditions(),
            kit_stopper_room()};
}

std::string text(const holdings& h) {
    return std::to_string(h.descriptors) + " descriptors, " + std::to_string(h.threads) + " threads, " +
           std::to_string(h.mutexes) + " mutexes, " + std::to_string(h.conditions) + " conditions, room for " +
           std::to_string(h.kit_room) + " stoppers";
}

// Makes a step fail until the returned function is called. (No virtual call
// may come between: with no descriptor left, UndefinedBehaviorSanitizer
// cannot check one.)
using undo_function = std::function<void()>;

struct failing_step {
    const char* name;
    std::function<undo_function()> make_it_fail;
    const char* error_text;
    bool lasting;  // every try fails while the object lives (not just the next)
};

undo_function failing(gx_test::sdl_creation kind, int nth) {
    auto* failure = new gx_test::failing_sdl_creation(kind, nth);
    return [failure] { delete failure; };
}

undo_function descriptors_left(int left) {
    auto* taken = new descriptors_taken(left);
    return [taken] { delete taken; };
}

// Fills the kit's stopper table with other layers' stoppers.
undo_function kit_full() {
    for (gx_eq_stopper s : other_stoppers) gx_eq_add_stopper(s);
    return [] {
        for (gx_eq_stopper s : other_stoppers) gx_eq_remove_stopper(s);
    };
}

TEST(GxnetInit, AFailureAtEachStepGivesBackWhatItMadeAndNamesItsCause) {
    const std::vector<failing_step> steps = {
        {"the kit's stopper table", kit_full, "GXNET: the event-queue kit takes no more stoppers", true},
        {"the data mutex", [] { return failing(gx_test::sdl_creation::mutex, 1); }, "GXNET: can't create a mutex",
         false},
        {"the library mutex", [] { return failing(gx_test::sdl_creation::mutex, 2); },
         "GXNET: can't create a mutex", false},
        {"the epoll set (no descriptor left)", [] { return descriptors_left(0); },
         "GXNET: out of file descriptors, can't make the socket set", true},
        {"the UDP send socket (one descriptor left)", [] { return descriptors_left(1); },
         "GXNET: can't open the UDP send socket", true},
        {"the network thread", [] { return failing(gx_test::sdl_creation::thread, 1); },
         "GXNET: can't start the network thread", false},
        {"the launcher thread", [] { return failing(gx_test::sdl_creation::thread, 2); },
         "GXNET: can't start the request launcher thread", false},
    };
    sdl_net_env env;
    ASSERT_TRUE(env.ok) << SDL_GetError();
    for (const failing_step& step : steps) {
        SCOPED_TRACE(step.name);
        const holdings before = now_held();
        const undo_function undo = step.make_it_fail();
        const int first = gxnet_init();
        const std::string first_text = gxnet_error_text() != nullptr ? gxnet_error_text() : "(none)";
        // Tried again while the resource is still missing: the same cause,
        // not a wrong one left over from the first try.
        const int again = step.lasting ? gxnet_init() : -1;
        const std::string again_text = gxnet_error_text() != nullptr ? gxnet_error_text() : "(none)";
        const int listened = gxnet_tcp_listen(0);
        undo();
        EXPECT_EQ(first, -1);
        EXPECT_EQ(first_text, step.error_text);
        EXPECT_EQ(again, -1);
        if (step.lasting) {
            EXPECT_EQ(again_text, step.error_text);
        }
        EXPECT_EQ(listened, -1);  // not started
        const holdings after = now_held();
        EXPECT_TRUE(after == before) << "before: " << text(before) << "; after: " << text(after);
        // With the resource back, the layer starts and works, and its quit
        // gives everything back.
        ASSERT_EQ(gxnet_init(), 0);
        EXPECT_EQ(gxnet_error_text(), nullptr);
        Uint16 port = 0;
        const int udp = udp_open_on_free_port(64, port);
        EXPECT_GE(udp, 0);
        IPaddress to;
        ASSERT_EQ(gxnet_resolve_host(&to, "127.0.0.1", port), 0);
        EXPECT_EQ(gxnet_udp_send(-1, &to, "up", 2), 0);
        std::vector<SDL_Event> taken;
        EXPECT_TRUE(wait_count(taken, GXNET_EVENT_UDP_RECEIVE, 1));
        gxnet_quit();
        EXPECT_TRUE(pump_until(taken, [&] { return now_held() == before; })) << "after the quit: " << text(now_held());
    }
}

}  // namespace
