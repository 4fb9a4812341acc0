// The socket classes where the layer's lifetime meets theirs: a restart of
// the layer (gxnet_quit, gxnet_init) with sockets open, a close with
// requests or bytes still under way, and a quit that cuts output off.
#include <gtest/gtest.h>

#include <errno.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/gx_network_subsystem.h"
#include "engine/platform/gx_socket_tcp.h"
#include "engine/platform/gx_socket_udp.h"
#include "tests/platform/socket_fixture.h"

using namespace gxnet_test;

namespace {

class socket_restart : public socket_fixture {
protected:
    std::shared_ptr<GX_TCP_SERVER_SOCKET> listen_on(Uint16 port, std::vector<client_ptr>& into) {
        auto listener = std::make_shared<GX_TCP_SERVER_SOCKET>();
        listener->open(port);
        listener->connection_accepted_event.subscribe([&into](const client_ptr& c) { into.push_back(c); });
        return listener;
    }

    void restart_layer() {
        gxnet_quit();
        ASSERT_EQ(gxnet_init(), 0);
    }

    bool no_resolution_under_way() { return network_subsystem().sockets().resolve_transactions().empty(); }

    void close_others() override {
        for (auto& c : later) c->close();
        if (later_server) later_server->close();
    }

    // Fills SDL's queue with numbered application events; how many went in.
    int fill_queue() {
        int n = 0;
        SDL_Event filler{};
        filler.type = SDL_USEREVENT;
        filler.user.code = filler_code;
        while (true) {
            filler.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(n));
            if (SDL_PeepEvents(&filler, 1, SDL_ADDEVENT, 0) != 1) break;
            ++n;
        }
        loop.user_event.subscribe([this](const std::shared_ptr<GX_USER_EVENT>& e) {
            if (e->sdl_user_event_struct().code == filler_code) {
                fillers.push_back(static_cast<int>(reinterpret_cast<intptr_t>(e->sdl_user_event_struct().data1)));
            }
        });
        return n;
    }

    // Runs real loop steps until `done` holds, then a few more (nothing may
    // come twice).
    bool steps_until(const std::function<bool()>& done) {
        loop.set_time_for_event_processing(5);
        bool reached = false;
        for (int i = 0; i < 2000 && !reached; ++i) {
            loop.process_events();
            reached = done();
        }
        for (int i = 0; i < 5; ++i) loop.process_events();
        return reached;
    }

    // Every filler once, in order.
    void expect_fillers(int n) {
        std::vector<int> expected(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) expected[static_cast<size_t>(i)] = i;
        EXPECT_EQ(fillers, expected);
    }

    static constexpr int32_t filler_code = 700;
    std::vector<int> fillers;

    std::vector<client_ptr> later;
    std::shared_ptr<GX_TCP_SERVER_SOCKET> later_server;
};

// How a peer's reading ended: every byte and the end of the data, or an error.
struct reading {
    size_t bytes = 0;
    bool ended_cleanly = false;
    int error = 0;
};

// Reads until the end or an error; `pause_ms` after each read of at most
// `piece` bytes.
reading read_to_the_end(int fd, size_t piece = 65536, int pause_ms = 0) {
    timeval tv{15, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    reading r;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::recv(fd, buffer, std::min(piece, sizeof buffer), 0);
        if (n > 0) {
            r.bytes += static_cast<size_t>(n);
            if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
        } else {
            r.ended_cleanly = n == 0;
            r.error = n < 0 ? errno : 0;
            return r;
        }
    }
}

// The sockets of the earlier run, kept by the application, never reach the
// sockets that the next run gives their ids: they are ended by the quit.
TEST_F(socket_restart, SocketsOfAnEarlierRunNeverReachTheNextRunsSockets) {
    const Uint16 old_port = free_port();
    server = listen_on(old_port, accepted);
    accept_peer(old_port, accepted);
    const client_ptr old_connection = accepted.at(0);
    auto old_udp = std::make_shared<GX_UDP_SOCKET>();
    old_udp->open(free_port(SOCK_DGRAM), 512);

    restart_layer();
    EXPECT_FALSE(old_connection->is_connected());
    EXPECT_EQ(old_connection->gxnet_socket_id(), -1);
    EXPECT_EQ(old_connection->send("OLD "), -1);
    EXPECT_FALSE(server->is_open());
    EXPECT_EQ(server->gxnet_socket_id(), -1);
    EXPECT_FALSE(old_udp->is_open());
    EXPECT_EQ(old_udp->gxnet_socket_id(), -1);

    // The next run hands out the same ids again.
    const Uint16 new_port = free_port();
    later_server = listen_on(new_port, later);
    const int new_peer = accept_peer(new_port, later);
    const client_ptr new_connection = later.at(0);
    auto new_udp = std::make_shared<GX_UDP_SOCKET>();
    const Uint16 udp_port = free_port(SOCK_DGRAM);
    new_udp->open(udp_port, 512);
    int closes = 0;
    new_connection->connection_closed_event.subscribe([&] { ++closes; });

    EXPECT_EQ(new_connection->send("NEW "), 4);
    EXPECT_EQ(old_connection->send("OLD "), -1);
    old_connection->close();
    server->close();
    old_udp->close();

    // The new sockets are as they were.
    EXPECT_TRUE(new_connection->is_connected());
    EXPECT_TRUE(later_server->is_open());
    EXPECT_TRUE(new_udp->is_open());
    EXPECT_EQ(new_connection->send("END"), 3);
    EXPECT_EQ(posix_read(new_peer, 7), "NEW END");
    accept_peer(new_port, later);
    EXPECT_EQ(later.size(), 2u);
    std::string heard;
    new_udp->data_received_event.subscribe([&](const std::shared_ptr<GX_UDP_PACKET>& p) { heard += p->data(); });
    GX_UDP_PACKET packet;
    packet.set_data("datagram");
    auto to = std::make_shared<GX_INET_SOCKET_ADDRESS>(udp_port);
    to->ip_address_struct().host = htonl(INADDR_LOOPBACK);
    packet.set_address(to);
    EXPECT_TRUE(new_udp->send(packet));
    EXPECT_TRUE(run_until([&] { return heard == "datagram"; }));
    run_for(50);
    EXPECT_EQ(closes, 0);
    new_udp->close();
}

// A socket that the application closed hears nothing more of the send_to
// calls it made before.
TEST_F(socket_restart, NoSendFailureReachesAUdpSocketAfterItsClose) {
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "open socket" : "socket never opened");
        auto udp = std::make_shared<GX_UDP_SOCKET>();
        if (opened) udp->open(free_port(SOCK_DGRAM), 512);
        int failures = 0;
        udp->send_failed_event.subscribe([&](int32_t) { ++failures; });
        for (int i = 0; i < 20; ++i) udp->send_to("no-such-host.invalid", 9, "lost");
        udp->close();
        EXPECT_TRUE(run_until([&] { return no_resolution_under_way(); }));
        EXPECT_EQ(failures, 0);
    }
}

// A send_to whose resolution the quit abandoned is not sent (3052), as an
// abandoned connect is not connected; it was never found unresolvable (3050).
TEST_F(socket_restart, ASendToAbandonedByTheQuitReportsNotSent) {
    auto udp = std::make_shared<GX_UDP_SOCKET>();
    std::vector<int32_t> failures;
    udp->send_failed_event.subscribe([&](int32_t code) { failures.push_back(code); });
    // Resolutions take turns: the quit finds most of them still waiting.
    const Uint16 port = free_port(SOCK_DGRAM);
    for (int i = 0; i < 100; ++i) udp->send_to("localhost", port, "bytes");
    restart_layer();
    ASSERT_TRUE(run_until([&] { return no_resolution_under_way(); }));
    if (failures.empty()) GTEST_SKIP() << "every resolution ended before the quit";
    // Abandoned, or resolved and sent before the quit: never "not resolved".
    EXPECT_EQ(failures, std::vector<int32_t>(failures.size(), GXNET_ERROR_UDP_NOT_SENT));
}

// Bytes cut off by the quit: each peer either gets everything and then the
// end of the data, or sees the connection reset; never a part as if whole.
TEST_F(socket_restart, AQuitResetsConnectionsWhoseBytesCouldNotAllGo) {
    const Uint16 port = free_port();
    server = listen_on(port, accepted);
    std::vector<int> fds;
    for (int i = 0; i < 3; ++i) fds.push_back(accept_peer(port, accepted, 16 * 1024));
    // More than the system holds for a connection: some waits in the layer.
    const size_t size = 4000000;
    const std::string bytes = pattern(size, 3);
    std::vector<reading> readings(fds.size());
    std::vector<std::thread> readers;
    // The peers read on, but cannot have it all 20 ms after the closes.
    for (size_t i = 0; i < fds.size(); ++i) {
        readers.emplace_back([&, i] { readings[i] = read_to_the_end(fds[i], 16 * 1024, 1); });
    }
    for (auto& c : accepted) {
        ASSERT_EQ(c->send(bytes), static_cast<int32_t>(size));
        c->close();
    }
    SDL_Delay(20);
    gxnet_quit();
    for (auto& t : readers) t.join();
    for (const reading& r : readings) {
        EXPECT_TRUE((r.bytes == size && r.ended_cleanly) || r.error == ECONNRESET)
            << r.bytes << " of " << size << " bytes, then " << (r.ended_cleanly ? "the end of the data" : "an error")
            << " (errno " << r.error << ")";
    }
    ASSERT_EQ(gxnet_init(), 0);
}

// A close that gives up after the linger time (the peer took nothing) resets
// the connection: the peer, reading later, learns that bytes were lost.
TEST_F(socket_restart, ACloseThatGivesUpResetsTheConnection) {
    const Uint16 port = free_port();
    server = listen_on(port, accepted);
    const int fd = accept_peer(port, accepted, 4096);
    // More than the system holds for the connection: some waits in the layer.
    const size_t size = 4000000;
    ASSERT_EQ(accepted.at(0)->send(pattern(size, 1)), static_cast<int32_t>(size));
    accepted.at(0)->close();
    // The close gives up once the peer has taken nothing for the linger
    // time: the connection's queued bytes are dropped then.
    run_for(GXNET_TCP_CLOSE_LINGER_MS);
    ASSERT_TRUE(run_until([] { return gxnet_queue_storage() == 0; }));
    const reading r = read_to_the_end(fd);
    EXPECT_TRUE(r.bytes < size && r.error == ECONNRESET)
        << r.bytes << " of " << size << " bytes, then " << (r.ended_cleanly ? "the end of the data" : "an error")
        << " (errno " << r.error << ")";
}

}  // namespace

// Notices that the main thread gives out (it must not wait for room: it reads
// the queue) arrive exactly once through the event loop, however full SDL's
// queue is: those kept across the quit (far more than the queue holds) and
// those of requests refused while the layer is down.
TEST_F(socket_restart, EveryOutcomeTheQuitKeepsArrivesOnceThroughAFullQueue) {
    const refusing_port nowhere;  // connects fail
    const Uint16 port = nowhere.port();
    constexpr int sockets = 100;      // two notices each, beside the fillers
    std::vector<client_ptr> clients;
    std::vector<int> failures(sockets, 0), established(sockets, 0);
    int failed_before_next_run = 0;  // when the next run's connection arrived
    int total_failures = 0;
    for (int i = 0; i < sockets; ++i) {
        clients.push_back(std::make_shared<GX_TCP_CLIENT_SOCKET>());
        clients.back()->connection_failed_event.subscribe([&, i](int32_t) {
            ++failures[static_cast<size_t>(i)];
            ++total_failures;
        });
        clients.back()->connection_established_event.subscribe([&established, i] { ++established[static_cast<size_t>(i)]; });
    }
    const int filled = fill_queue();
    ASSERT_GT(filled, 0);
    for (auto& c : clients) c->connect("localhost", port);
    gxnet_quit();
    // The next run starts before the loop runs: what the quit kept still
    // comes first.
    ASSERT_EQ(gxnet_init(), 0);
    const Uint16 next_port = free_port();
    later_server = listen_on(next_port, later);
    auto next = std::make_shared<GX_TCP_CLIENT_SOCKET>();
    later.push_back(next);
    bool next_connected = false;
    next->connection_established_event.subscribe([&] {
        next_connected = true;
        failed_before_next_run = total_failures;
    });
    next->connect("127.0.0.1", next_port);
    // Its notice waits in SDL's queue before the loop runs.
    SDL_Event seen[8];
    gx_test::wait_until([&] { return SDL_PeepEvents(seen, 8, SDL_PEEKEVENT, SDL_ALLEVENTS) >= 2; });
    const bool all = steps_until([&] {
        return fillers.size() == static_cast<size_t>(filled) && no_resolution_under_way() && next_connected &&
               std::all_of(failures.begin(), failures.end(), [](int n) { return n > 0; });
    });
    EXPECT_TRUE(all);
    EXPECT_EQ(failures, std::vector<int>(sockets, 1));
    EXPECT_EQ(established, std::vector<int>(sockets, 0));
    EXPECT_EQ(failed_before_next_run, sockets);
    for (auto& c : clients) EXPECT_FALSE(c->is_trying_to_connect());
    expect_fillers(filled);
}

TEST_F(socket_restart, ARequestRefusedWhileTheLayerIsDownEndsThroughAFullQueue) {
    gxnet_quit();
    const int filled = fill_queue();
    ASSERT_GT(filled, 0);
    auto client = std::make_shared<GX_TCP_CLIENT_SOCKET>();
    int failures = 0;
    client->connection_failed_event.subscribe([&](int32_t) { ++failures; });
    const refusing_port nowhere;
    client->connect("localhost", nowhere.port());
    auto address = std::make_shared<GX_INET_SOCKET_ADDRESS>(nowhere.port());
    int resolved = 0;
    address->resolve_finished_event().subscribe([&] { ++resolved; });
    address->resolve_async("localhost", 9);
    const bool all = steps_until([&] {
        return fillers.size() == static_cast<size_t>(filled) && failures > 0 && resolved > 0 &&
               no_resolution_under_way();
    });
    EXPECT_TRUE(all);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(client->is_trying_to_connect());
    EXPECT_EQ(resolved, 1);
    EXPECT_TRUE(address->is_abandoned());
    expect_fillers(filled);
    ASSERT_EQ(gxnet_init(), 0);
}
