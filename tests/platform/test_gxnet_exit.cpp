// A program that ends while the network layer runs, without gxnet_quit: it
// returns from main, or an exception leaves its body in the order a program
// starts and stops the layer. The program is this test binary run again as
// a child; its end must be clean (no sanitizer report, no hang) however busy
// the layer is at that moment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/gx_run_main.h"
#include "tests/platform/test_gxnet_support.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

using namespace gxnet_test;

namespace {

const char* const child_variable = "GX_NET_EXIT_CHILD";

// The child: the layer busy with a peer that sends all the time and a slow
// peer with output waiting for it; then the program ends, by returning from
// its body or by an exception, without gxnet_quit.
void busy_layer_then_end(const std::string& how) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0 || gx_eq_init() != 0 || SDLNet_Init() != 0 ||
        gxnet_init() != 0) {
        std::_Exit(3);
    }
    const int status = gx_run_main([&] {
        const Uint16 port = free_port();
        if (gxnet_tcp_listen(port) < 0) throw std::runtime_error("no listener");
        const int talker = posix_connect(port);
        const int slow = posix_connect(port, false);
        const int window = 4096;
        ::setsockopt(slow, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        // The talker keeps the network thread's passes coming.
        std::thread([talker] {
            const std::string bytes(4096, 't');
            while (::send(talker, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0) {
            }
        }).detach();
        std::vector<SDL_Event> taken;
        wait_count(taken, GXNET_EVENT_TCP_ACCEPT, 2);
        const std::string output(1024 * 1024, 'o');
        for (const SDL_Event& e : taken) {
            if (e.user.code == GXNET_EVENT_TCP_ACCEPT) gxnet_tcp_send(gxnet_event_socket(&e), output.data(), 1024 * 1024);
        }
        // A resolution under way too.
        IPaddress address{};
        gxnet_resolve_host_async(&address, "localhost", 9, 1);
        pump_until(taken, [] { return false; }, 30);
        if (how == "exception") throw std::runtime_error("the program gives up");
    });
    // As main returns: the exit handlers run with the layer still going.
    std::exit(status);
}

TEST(network_exit, DISABLED_ChildProgram) {
    if (const char* how = std::getenv(child_variable)) busy_layer_then_end(how);
}

TEST(network_exit, EndingWithoutQuitIsCleanAndDoesNotHang) {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    gx_test::scoped_work_dir dir;
    struct way {
        const char* how;
        int status;
    };
    for (const way w : {way{"return", 0}, way{"exception", 1}}) {
        for (int run = 0; run < 4; ++run) {
            SCOPED_TRACE(std::string(w.how) + ", run " + std::to_string(run));
            gx_test::scoped_child child;
            child.c = gx_test::start({self, "--gtest_filter=network_exit.DISABLED_ChildProgram",
                                      "--gtest_also_run_disabled_tests"},
                                     {std::string(child_variable) + "=" + w.how,
                                      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=66",
                                      "TSAN_OPTIONS=exitcode=66"},
                                     "child.out", "child.err");
            const int status = gx_test::wait_for(child.c, std::chrono::seconds(60));
            const std::string err = gx_test::read_file("child.err");
            EXPECT_NE(status, -1) << "the program did not end";
            EXPECT_EQ(status, w.status) << err;
            EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        }
    }
}

}  // namespace
