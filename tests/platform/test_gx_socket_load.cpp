// Load: many loopback connections through the socket classes at once, with
// no message lost, duplicated or reordered, and nothing left behind.
#include <gtest/gtest.h>


#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gx_event_loop.h"
#include "engine/platform/gx_socket_tcp.h"
#include "tests/platform/test_gxnet_support.h"
#include "tests/support/run_until.h"

using namespace gxnet_test;

namespace {

// Message m of client c: fixed width, so the stream can be checked piecewise.
std::string message(int c, int m) {
    char text[24];
    std::snprintf(text, sizeof text, "c%03d:m%04d;", c, m);
    return text;
}

TEST(socket_load, TwoHundredClientsExchangeAThousandMessagesEach) {
    const int clients = 200, messages = 1000;
    const size_t message_size = message(0, 0).size();
    sdl_net_env env;
    ASSERT_TRUE(env.ok);
    const int fds_before = count_fds();
    const int threads_before = count_threads();
    ASSERT_EQ(gxnet_init(), 0);
    GX_EVENT_LOOP loop;
    auto run_until = [&](const std::function<bool()>& stop, int ms = gx_test::patience_ms) {
        return gx_test::run_until<SDL_Event>(poll_notice, [&](SDL_Event& e) { loop.dispatch_event(e); }, stop, ms);
    };

    // The server echoes every chunk on the connection it came from and keeps
    // what it received per connection.
    const Uint16 port = free_port();
    auto server = std::make_shared<GX_TCP_SERVER_SOCKET>();
    server->open(port);
    std::vector<std::shared_ptr<GX_TCP_CLIENT_SOCKET>> accepted;
    std::vector<std::shared_ptr<std::string>> at_server;
    int server_closed = 0;
    server->connection_accepted_event.subscribe([&](const std::shared_ptr<GX_TCP_CLIENT_SOCKET>& c) {
        auto inbox = std::make_shared<std::string>();
        std::weak_ptr<GX_TCP_CLIENT_SOCKET> weak = c;
        c->data_received_event.subscribe([inbox, weak](const std::string& chunk) {
            inbox->append(chunk);
            if (auto socket = weak.lock()) socket->send(chunk);
        });
        c->connection_closed_event.subscribe([&server_closed] { ++server_closed; });
        accepted.push_back(c);
        at_server.push_back(inbox);
    });

    std::vector<std::shared_ptr<GX_TCP_CLIENT_SOCKET>> sockets;
    std::vector<std::string> echoed(clients);
    int established = 0;
    // Clients connect a few at a time, as they would arrive at a real
    // server (bursts have a test of their own).
    const int wave = 5;
    for (int c = 0; c < clients; ++c) {
        auto socket = std::make_shared<GX_TCP_CLIENT_SOCKET>();
        socket->connection_established_event.subscribe([&established] { ++established; });
        socket->data_received_event.subscribe([&echoed, c](const std::string& chunk) { echoed[c] += chunk; });
        socket->connect("127.0.0.1", port);
        sockets.push_back(socket);
        if ((c + 1) % wave == 0) {
            ASSERT_TRUE(run_until([&] { return established == c + 1 && accepted.size() == size_t(c + 1); }));
        }
    }
    ASSERT_EQ(accepted.size(), size_t(clients));

    // Ten rounds of a hundred messages per client, notices handled between.
    for (int round = 0; round < 10; ++round) {
        for (int c = 0; c < clients; ++c) {
            std::string batch;
            for (int m = round * 100; m < (round + 1) * 100; ++m) batch += message(c, m);
            for (size_t at = 0; at < batch.size(); at += message_size) {
                ASSERT_EQ(sockets[c]->send(batch.substr(at, message_size)), static_cast<int32_t>(message_size));
            }
        }
        run_until([] { return false; }, 5);
    }
    const size_t stream_size = message_size * messages;
    ASSERT_TRUE(run_until(
        [&] {
            for (const std::string& e : echoed) {
                if (e.size() < stream_size) return false;
            }
            return true;
        }));

    // Each connection's stream, both ways, is exactly the messages in order.
    for (int c = 0; c < clients; ++c) {
        std::string expected;
        for (int m = 0; m < messages; ++m) expected += message(c, m);
        ASSERT_EQ(echoed[c], expected) << "client " << c;
    }
    std::vector<bool> seen(clients, false);
    for (const auto& inbox : at_server) {
        ASSERT_EQ(inbox->size(), stream_size);
        int c = std::atoi(inbox->c_str() + 1);
        ASSERT_TRUE(c >= 0 && c < clients && !seen[c]);
        seen[c] = true;
    }

    // All close: the server sides see it, and the layer lets go of everything.
    for (auto& s : sockets) s->close();
    ASSERT_TRUE(run_until([&] { return server_closed == clients; }));
    server->close();
    // The records of the 401 sockets all come free again (the network
    // thread frees each closed connection once its peer has it all; a record
    // still closing is a connection that has a peer): then as many new
    // sockets fit in the same ids.
    EXPECT_TRUE(run_until([&] {
        for (int id = 0; id < 1 + 2 * clients; ++id) {
            if (gxnet_tcp_peer_address(id) != nullptr) return false;
        }
        return true;
    })) << "closed connections kept their records";
    std::vector<int> again;
    for (int i = 0; i < 1 + 2 * clients; ++i) {
        int id = gxnet_udp_open(0, 16);
        ASSERT_GE(id, 0);
        EXPECT_LT(id, 1 + 2 * clients);
        again.push_back(id);
    }
    for (int id : again) gxnet_udp_close(id);
    gxnet_quit();
    sockets.clear();
    accepted.clear();
    EXPECT_EQ(count_fds(), fds_before);
    // A thread of the layer that ends on its own (the one freeing dropped
    // blocks) may still be on its way out.
    EXPECT_TRUE(gx_test::wait_until([&] { return count_threads() == threads_before; }))
        << count_threads() << " threads, " << threads_before << " before";
}

}  // namespace
