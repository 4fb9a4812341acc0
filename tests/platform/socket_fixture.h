// The fixture of the socket tests: the layer started for each test, the
// real event loop dispatching its notices, and the sockets a test leaves
// open closed before the layer quits.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/gx_event_loop.h"
#include "engine/platform/gx_socket_tcp.h"
#include "tests/platform/test_gxnet_support.h"
#include "tests/support/run_until.h"

namespace gxnet_test {

class socket_fixture : public ::testing::Test {
protected:
    using client_ptr = std::shared_ptr<GX_TCP_CLIENT_SOCKET>;

    void SetUp() override {
        ASSERT_TRUE(env.ok) << SDL_GetError();
        ASSERT_EQ(gxnet_init(), 0);
    }
    void TearDown() override {
        for (auto& c : accepted) c->close();
        if (server) server->close();
        close_others();
        for (int fd : peers) ::close(fd);
        gxnet_quit();
    }
    // The sockets a test keeps beyond these (before the layer quits).
    virtual void close_others() {}

    // Dispatches notices until `stop` says so (at most `ms`).
    bool run_until(const std::function<bool()>& stop, int ms = event_deadline_ms) {
        return gx_test::run_until<SDL_Event>(poll_notice, [this](SDL_Event& e) { loop.dispatch_event(e); }, stop, ms);
    }
    void run_for(int ms) { run_until([] { return false; }, ms); }

    // A plain client of the port, accepted into `into`; `window` (above 0)
    // bounds what the system holds for it.
    int accept_peer(Uint16 port, std::vector<client_ptr>& into, int window = 0) {
        const size_t before = into.size();
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (window > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        peers.push_back(fd);
        EXPECT_TRUE(run_until([&] { return into.size() > before; }));
        return fd;
    }

    sdl_net_env env;
    GX_EVENT_LOOP loop;
    std::shared_ptr<GX_TCP_SERVER_SOCKET> server;
    std::vector<client_ptr> accepted;
    std::vector<int> peers;  // plain descriptors the layer does not own
};

}  // namespace gxnet_test
