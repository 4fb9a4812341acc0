// Sockets closed and opened again in any order, through the socket classes
// and the real event loop: a close never disturbs another socket's output, a
// port is free again as soon as its socket is closed, and queue memory goes
// back when connections end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gx_event_loop.h"
#include "engine/platform/gx_socket_tcp.h"
#include "engine/platform/gx_socket_udp.h"
#include "tests/platform/socket_fixture.h"

using namespace gxnet_test;

namespace {

class socket_lifecycle : public socket_fixture {
protected:
    Uint16 open_server() {
        const Uint16 port = free_port();
        server = std::make_shared<GX_TCP_SERVER_SOCKET>();
        server->open(port);
        server->connection_accepted_event.subscribe([this](const client_ptr& c) { accepted.push_back(c); });
        return port;
    }

    using socket_fixture::accept_peer;
    // A plain client of the port with a small receive window (the system
    // holds little for it), accepted by the server.
    int accept_peer(Uint16 port) { return accept_peer(port, accepted, 4096); }

    // Sends 64 KiB pieces until `bytes` more wait in the layer's queues
    // (what the system takes at once does not count); the bytes sent.
    size_t fill_queue(const client_ptr& c, long bytes) {
        const std::string piece = pattern(64 * 1024, 5);
        const long until = gxnet_queue_storage() + bytes;
        size_t sent = 0;
        while (gxnet_queue_storage() < until) {
            if (c->send(piece) != 64 * 1024) {
                ADD_FAILURE() << "send failed after " << sent << " bytes";
                break;
            }
            sent += piece.size();
        }
        return sent;
    }
};

// Closing any socket while another connection's send queue holds bytes:
// the network thread goes on, and the queued bytes still reach their peer.
TEST_F(socket_lifecycle, ClosingAnySocketWhileAnotherHasOutputWaiting) {
    enum which { idle_connection, udp_socket, listener };
    for (which closed : {idle_connection, udp_socket, listener}) {
        SCOPED_TRACE(closed);
        const Uint16 port = open_server();
        auto udp = std::make_shared<GX_UDP_SOCKET>();
        udp->open(0);
        const int slow = accept_peer(port);
        accept_peer(port);
        const client_ptr busy = accepted[accepted.size() - 2];
        const std::string piece = pattern(64 * 1024, 5);
        const size_t sent = fill_queue(busy, 1 << 20);
        switch (closed) {
        case idle_connection:
            accepted.back()->close();
            break;
        case udp_socket:
            udp->close();
            break;
        case listener:
            server->close();
            break;
        }
        run_for(1000);
        // The queued bytes still flow once the peer reads.
        const std::string got = posix_read(slow, sent);
        ASSERT_EQ(got.size(), sent);
        for (size_t at = 0; at < got.size(); at += piece.size()) {
            if (got.compare(at, piece.size(), piece) != 0) {
                ADD_FAILURE() << "bytes out of order at " << at;
                break;
            }
        }
        udp->close();
        for (auto& c : accepted) c->close();
        accepted.clear();
        server->close();
        for (int fd : peers) ::close(fd);
        peers.clear();
    }
}

// A listener or a UDP socket closed and at once opened again on the same
// port, with the same object and with a new one, every time.
TEST_F(socket_lifecycle, APortIsFreeAgainAsSoonAsItsSocketIsClosed) {
    for (bool same_object : {true, false}) {
        SCOPED_TRACE(same_object ? "same object" : "new object");
        const Uint16 tcp_port = free_port();
        const Uint16 udp_port = free_port(SOCK_DGRAM);
        auto listener = std::make_shared<GX_TCP_SERVER_SOCKET>();
        auto udp = std::make_shared<GX_UDP_SOCKET>();
        listener->open(tcp_port);
        udp->open(udp_port);
        run_for(20);  // the network thread is watching them
        for (int cycle = 0; cycle < 20; ++cycle) {
            listener->close();
            udp->close();
            if (!same_object) {
                listener = std::make_shared<GX_TCP_SERVER_SOCKET>();
                udp = std::make_shared<GX_UDP_SOCKET>();
            }
            try {
                listener->open(tcp_port);
                udp->open(udp_port);
            } catch (const std::exception& e) {
                FAIL() << "cycle " << cycle << ": " << e.what();
            }
            if (cycle % 5 == 0) run_for(15);
        }
        // The last listener takes clients.
        int accepted_here = 0;
        listener->connection_accepted_event.subscribe([&](const client_ptr& c) {
            ++accepted_here;
            c->close();
        });
        const int fd = posix_connect(tcp_port);
        EXPECT_TRUE(run_until([&] { return accepted_here == 1; }));
        ::close(fd);
        listener->close();
        udp->close();
    }
}

// Whether a plain socket of the type could bind the port now (nothing of
// this process or another holds it).
bool port_is_free(int type, Uint16 port) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(port);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return free;
}

// A listener or a UDP socket opened again while it is open lets its former
// port go: the object's close reaches only its latest port, so a socket
// kept under the former one would stay bound (and registered) for the rest
// of the run.
TEST_F(socket_lifecycle, OpeningAnOpenSocketAgainLetsItsFormerPortGo) {
    for (const int type : {SOCK_STREAM, SOCK_DGRAM}) {
        SCOPED_TRACE(type == SOCK_STREAM ? "listener" : "UDP socket");
        const Uint16 first = free_port(type);
        Uint16 second = free_port(type);
        while (second == first) second = free_port(type);
        auto listener = std::make_shared<GX_TCP_SERVER_SOCKET>();
        auto udp = std::make_shared<GX_UDP_SOCKET>();
        const auto open = [&](Uint16 port) {
            if (type == SOCK_STREAM) {
                listener->open(port);
            } else {
                udp->open(port);
            }
        };
        open(first);
        open(second);
        run_for(20);
        EXPECT_TRUE(port_is_free(type, first));
        EXPECT_FALSE(port_is_free(type, second));
        EXPECT_EQ(type == SOCK_STREAM ? listener->port() : udp->port(), second);
        // The same port again works as well.
        open(second);
        EXPECT_FALSE(port_is_free(type, second));
        listener->close();
        udp->close();
        EXPECT_TRUE(port_is_free(type, first));
        EXPECT_TRUE(port_is_free(type, second));
    }
}

// Queue storage follows what waits: a drained queue gives its storage back
// while its connection stays open, and connections that end give back all
// of theirs, together with their descriptors.
TEST_F(socket_lifecycle, QueueStorageGoesBackWhenQueuesDrainAndConnectionsEnd) {
    const long storage_at_start = gxnet_queue_storage();
    const int fds_at_start = count_fds();
    const Uint16 port = open_server();

    const int reader = accept_peer(port);
    const size_t sent = fill_queue(accepted[0], 2 << 20);
    EXPECT_EQ(posix_read(reader, sent).size(), sent);
    EXPECT_TRUE(run_until([&] { return gxnet_queue_storage() == storage_at_start; }))
        << gxnet_queue_storage() - storage_at_start << " bytes kept by a drained queue";
    EXPECT_TRUE(accepted[0]->is_connected());

    // Peers that vanish with the application's bytes unread.
    for (int i = 0; i < 10; ++i) accept_peer(port);
    for (size_t i = 1; i < accepted.size(); ++i) fill_queue(accepted[i], 2 << 20);
    for (size_t i = 1; i < peers.size(); ++i) ::close(peers[i]);
    peers.resize(1);
    EXPECT_TRUE(run_until([&] { return gxnet_queue_storage() == storage_at_start; }))
        << gxnet_queue_storage() - storage_at_start << " bytes kept after the peers left";

    for (auto& c : accepted) c->close();
    accepted.clear();
    server->close();
    ::close(peers[0]);
    peers.clear();
    // Closed connections go once their peers have everything.
    EXPECT_TRUE(run_until([&] { return count_fds() == fds_at_start; })) << count_fds() << " descriptors, "
                                                                        << fds_at_start << " at the start";
}

}  // namespace
