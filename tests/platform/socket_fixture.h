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
    bool run_until(const std::function<bool()>& stop, int ms = 5000) {
        return gx_test::run_until<SDL_Event>(poll_notice, [this](SDL_Event& e) { loop.dispatch_event(e); }, stop, ms);
    }
    void run_for(int ms) { run_until([] { return false; }, ms); }

    sdl_net_env env;
    GX_EVENT_LOOP loop;
    std::shared_ptr<GX_TCP_SERVER_SOCKET> server;
    std::vector<client_ptr> accepted;
    std::vector<int> peers;  // plain descriptors the layer does not own
};

}  // namespace gxnet_test
