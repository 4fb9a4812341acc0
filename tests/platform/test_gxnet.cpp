// The network layer over real loopback sockets and its own threads.
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <malloc.h>
#include <sys/ioctl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/sdl_session.h"
#include "tests/platform/test_gxnet_support.h"
#include "tests/support/allocation_counter.h"

using namespace gxnet_test;

namespace {

class GxnetLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.ok) << SDL_GetError();
        ASSERT_EQ(gxnet_init(), 0);
    }
    void TearDown() override { gxnet_quit(); }

    // A listener on a free port and one accepted connection from a POSIX
    // client; returns the client's descriptor.
    int accepted_client(int& listener, int& connection, Uint16& port) {
        port = free_port();
        listener = gxnet_tcp_listen(port);
        EXPECT_GE(listener, 0);
        int fd = posix_connect(port);
        EXPECT_GE(fd, 0);
        SDL_Event accept = wait_notice(taken, GXNET_EVENT_TCP_ACCEPT);
        EXPECT_EQ(accept.user.code, GXNET_EVENT_TCP_ACCEPT);
        connection = gxnet_event_socket(&accept);
        EXPECT_EQ(gxnet_event_data(&accept), port);
        return fd;
    }

    // One accepted connection whose POSIX client aborts it; returns the close
    // notice, checked to name the connection with data -1.
    SDL_Event aborted_by_peer(int& connection) {
        int listener;
        Uint16 port;
        posix_abort(accepted_client(listener, connection, port));
        SDL_Event closed = wait_notice(taken, GXNET_EVENT_TCP_CLOSE);
        EXPECT_EQ(gxnet_event_socket(&closed), connection);
        EXPECT_EQ(gxnet_event_data(&closed), -1);
        return closed;
    }

    // Reads everything the connection will deliver until `n` bytes came.
    std::string read_connection(int id, size_t n) {
        std::string out;
        pump_until(taken, [&] {
            char buffer[1024];
            int got;
            while ((got = gxnet_tcp_read(id, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(got));
            return out.size() >= n;
        });
        return out;
    }

    sdl_net_env env;
    std::vector<SDL_Event> taken;
};

// ------------------------------------------------------------ set-up

TEST_F(GxnetLayer, InitTwiceDoesNothingAndQuitAllowsAFreshStart) {
    EXPECT_EQ(gxnet_init(), 0);
    EXPECT_EQ(gxnet_error_text(), nullptr);
    gxnet_quit();
    gxnet_quit();  // not initialised: nothing
    ASSERT_EQ(gxnet_init(), 0);
    Uint16 port = free_port();
    EXPECT_GE(gxnet_tcp_listen(port), 0);
}

// Without the kit no notice could ever arrive: refused, naming what is missing.
TEST_F(GxnetLayer, InitWithoutTheEventQueueKitFailsNamingIt) {
    gxnet_quit();
    gx_eq_quit();
    EXPECT_EQ(gxnet_init(), -1);
    ASSERT_NE(gxnet_error_text(), nullptr);
    EXPECT_NE(std::string(gxnet_error_text()).find("gx_eq_init"), std::string::npos) << gxnet_error_text();
    EXPECT_EQ(gxnet_tcp_listen(free_port()), -1);  // not started
    ASSERT_EQ(gx_eq_init(), 0);
    EXPECT_EQ(gxnet_init(), 0);
}

TEST_F(GxnetLayer, QuitKeepsEventsOfOtherOriginsAndForgetsTheError) {
    EXPECT_EQ(gxnet_tcp_send(-1, "x", 1), -1);
    ASSERT_NE(gxnet_error_text(), nullptr);
    SDL_Event app{};
    app.type = SDL_USEREVENT;
    app.user.code = 42;
    gx_eq_push(&app);
    SDL_Event network{};
    network.type = SDL_USEREVENT;
    network.user.code = GXNET_EVENT_TCP_RECEIVE;
    gx_eq_push(&network);
    gxnet_quit();
    EXPECT_EQ(gxnet_error_text(), nullptr);
    SDL_Event e;
    ASSERT_TRUE(poll_notice(&e));
    EXPECT_EQ(e.user.code, 42);
    EXPECT_FALSE(poll_notice(&e));
}

// ------------------------------------------------------------ TCP traffic

TEST_F(GxnetLayer, AcceptedConnectionCarriesBytesBothWaysIntactAndInOrder) {
    int listener, connection;
    Uint16 port;
    int fd = accepted_client(listener, connection, port);
    ASSERT_NE(connection, listener);

    const std::string to_layer = pattern(3000, 1);  // zeros included, more than one read
    ASSERT_TRUE(posix_send_all(fd, to_layer));
    EXPECT_EQ(wait_notice(taken, GXNET_EVENT_TCP_RECEIVE).user.code, GXNET_EVENT_TCP_RECEIVE);
    EXPECT_EQ(read_connection(connection, to_layer.size()), to_layer);

    const std::string from_layer = pattern(5000, 3);
    // The connection may still be waiting to enter the socket set (state 8):
    // sending is allowed there too.
    EXPECT_EQ(gxnet_tcp_send(connection, from_layer.data(), static_cast<int>(from_layer.size())), 5000);
    EXPECT_EQ(posix_read(fd, from_layer.size()), from_layer);
    ::close(fd);
}

// A closed connection goes on sending to its peer, and the peer that keeps
// reading gets every byte, then the end of the data, however slowly it reads
// and whatever it sends meanwhile. Here the system's send buffers shrink
// under the connections (as when the system runs short of memory), so for
// longer than the linger time the system takes nothing more from the layer
// while the peers still read what it holds. A peer that reads nothing for
// the whole linger time is reset.
TEST_F(GxnetLayer, AClosedConnectionEndsCleanlyForEveryPeerThatKeepsReading) {
    struct peer {
        int fd;
        int layer_fd;  // the layer's end
        bool reads;
        size_t got = 0;
        bool ended = false;
        int error = 0;  // what ended it when it did not end cleanly
    };
    const Uint16 port = free_port();
    ASSERT_GE(gxnet_tcp_listen(port), 0);
    std::vector<peer> peers;
    for (int i = 0; i < 9; ++i) peers.push_back(peer{posix_connect(port, false, 4096), -1, i != 0});
    ASSERT_TRUE(wait_count(taken, GXNET_EVENT_TCP_ACCEPT, static_cast<int>(peers.size())));
    for (peer& p : peers) {
        ::fcntl(p.fd, F_SETFL, O_NONBLOCK);
        p.layer_fd = descriptor_facing(p.fd);
        ASSERT_GE(p.layer_fd, 0);
        const int room = 256 * 1024;  // the system takes a good part at once
        ::setsockopt(p.layer_fd, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    }
    const std::string bytes = pattern(768 * 1024, 4);
    for (const SDL_Event& e : taken) {
        if (e.user.code != GXNET_EVENT_TCP_ACCEPT) continue;
        ASSERT_EQ(gxnet_tcp_send(gxnet_event_socket(&e), bytes.data(), static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
        gxnet_tcp_close(gxnet_event_socket(&e));
    }
    const auto closed_at = std::chrono::steady_clock::now();
    // The layer still holds each socket (its bytes wait): the system's
    // buffer shrinks below what it holds, and the readers read it slowly
    // enough for it to last beyond the linger time.
    int held = static_cast<int>(bytes.size());
    for (peer& p : peers) {
        const int least = 4096;
        ::setsockopt(p.layer_fd, SOL_SOCKET, SO_SNDBUF, &least, sizeof least);
        int in_system = 0;
        ASSERT_EQ(::ioctl(p.layer_fd, SIOCOUTQ, &in_system), 0);
        held = std::min(held, in_system);
    }
    ASSERT_GT(held, 0);
    const int tick_ms = 10;
    const auto slow_until = closed_at + std::chrono::milliseconds(GXNET_TCP_CLOSE_LINGER_MS + 2000);
    const size_t slow_read = std::max<size_t>(64, static_cast<size_t>(held) * tick_ms / (GXNET_TCP_CLOSE_LINGER_MS + 3000));
    const auto talk_until = closed_at + std::chrono::milliseconds(GXNET_TCP_CLOSE_LINGER_MS / 2);
    int tick = 0;
    auto all_ended = [&] {
        return std::all_of(peers.begin(), peers.end(), [](const peer& p) { return p.ended; });
    };
    const auto give_up = slow_until + std::chrono::seconds(60);
    while (!all_ended() && std::chrono::steady_clock::now() < give_up) {
        const bool slow = std::chrono::steady_clock::now() < slow_until;
        for (peer& p : peers) {
            if (p.ended) continue;
            // Every peer talks; the silent one only while the layer still
            // lingers (a send after the reset would take the reset's error
            // before the read that looks for it).
            if (tick % 10 == 0 && (p.reads || std::chrono::steady_clock::now() < talk_until)) {
                ::send(p.fd, "chatter", 7, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            // The silent peer reads only once the linger time is over.
            if (!p.reads && slow) continue;
            char buffer[65536];
            const ssize_t n = ::recv(p.fd, buffer, slow && p.reads ? slow_read : sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                if (bytes.compare(p.got, static_cast<size_t>(n), buffer, static_cast<size_t>(n)) != 0) {
                    ADD_FAILURE() << "bytes out of order at " << p.got;
                }
                p.got += static_cast<size_t>(n);
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                p.ended = true;
                p.error = n == 0 ? 0 : errno;
            }
        }
        SDL_Event e;
        while (poll_notice(&e)) taken.push_back(e);
        SDL_Delay(tick_ms);
        ++tick;
    }
    for (const peer& p : peers) {
        if (p.reads) {
            EXPECT_TRUE(p.ended && p.error == 0 && p.got == bytes.size())
                << "a reader got " << p.got << " of " << bytes.size() << " bytes, then "
                << (!p.ended ? "nothing more" : p.error == 0 ? "the end of the data" : std::strerror(p.error));
        } else {
            EXPECT_TRUE(p.ended && p.error == ECONNRESET && p.got < bytes.size())
                << "the silent peer got " << p.got << " of " << bytes.size() << " bytes, then "
                << (!p.ended ? "nothing more" : p.error == 0 ? "the end of the data" : std::strerror(p.error));
        }
        ::close(p.fd);
    }
}

TEST_F(GxnetLayer, PeerAddressOfAnAcceptedConnectionIsTheClients) {
    int listener, connection;
    Uint16 port;
    int fd = accepted_client(listener, connection, port);
    sockaddr_in local{};
    socklen_t len = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
    IPaddress* peer = gxnet_tcp_peer_address(connection);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->host, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(peer->port, local.sin_port);
    EXPECT_EQ(gxnet_tcp_peer_address(listener), nullptr);
    EXPECT_EQ(gxnet_tcp_peer_address(-1), nullptr);
    EXPECT_EQ(gxnet_tcp_peer_address(1023), nullptr);
    ::close(fd);
}

TEST_F(GxnetLayer, DataNoticeComesOnlyWhenTheBufferWasEmpty) {
    int listener, connection;
    Uint16 port;
    int fd = accepted_client(listener, connection, port);
    const std::string bytes = pattern(5000, 9);
    ASSERT_TRUE(posix_send_all(fd, bytes));
    ASSERT_EQ(wait_notice(taken, GXNET_EVENT_TCP_RECEIVE).user.code, GXNET_EVENT_TCP_RECEIVE);
    // Bytes still waiting: no second notice for the ones that follow.
    SDL_Delay(50);
    pump_until(taken, [] { return false; }, 20);
    EXPECT_EQ(count_code(taken, GXNET_EVENT_TCP_RECEIVE), 1);
    char buffer[2048];
    EXPECT_EQ(gxnet_tcp_read(connection, buffer, 1024), 1024);
    EXPECT_EQ(std::string(buffer, 1024), bytes.substr(0, 1024));
    EXPECT_EQ(read_connection(connection, 5000 - 1024), bytes.substr(1024));
    EXPECT_EQ(count_code(taken, GXNET_EVENT_TCP_RECEIVE), 1);
    // Emptied by the reads: the next bytes post again.
    ASSERT_TRUE(posix_send_all(fd, "more"));
    EXPECT_EQ(wait_notice(taken, GXNET_EVENT_TCP_RECEIVE).user.code, GXNET_EVENT_TCP_RECEIVE);
    EXPECT_EQ(read_connection(connection, 4), "more");
    ::close(fd);
}

TEST_F(GxnetLayer, ReadsGiveNothingForBadIdsAndSizes) {
    int listener, connection;
    Uint16 port;
    int fd = accepted_client(listener, connection, port);
    ASSERT_TRUE(posix_send_all(fd, "abc"));
    ASSERT_EQ(wait_notice(taken, GXNET_EVENT_TCP_RECEIVE).user.code, GXNET_EVENT_TCP_RECEIVE);
    char buffer[8];
    for (int id : {-1, 1024, 5000, listener}) EXPECT_EQ(gxnet_tcp_read(id, buffer, 8), 0) << id;
    EXPECT_EQ(gxnet_tcp_read(connection, buffer, 0), 0);
    EXPECT_EQ(gxnet_tcp_read(connection, buffer, -5), 0);
    EXPECT_EQ(gxnet_tcp_read(connection, buffer, 2), 2);
    EXPECT_EQ(gxnet_tcp_read(connection, buffer + 2, 8), 1);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    ::close(fd);
}

TEST_F(GxnetLayer, PeerClosingAbruptlyPostsTheCloseNotice) {
    int connection;
    SDL_Event closed = aborted_by_peer(connection);
    ASSERT_EQ(closed.user.code, GXNET_EVENT_TCP_CLOSE);
    // Reset by the peer: a send fails as sends do (-2), the connection is
    // still its owner's until closed; then there is no connection (-1).
    EXPECT_EQ(gxnet_tcp_send(connection, "x", 1), -2);
    EXPECT_STREQ(gxnet_error_text(), "GXNET: can't send TCP data, expect a close event");
    gxnet_tcp_close(connection);
    EXPECT_EQ(gxnet_tcp_send(connection, "x", 1), -1);
    EXPECT_STREQ(gxnet_error_text(), "GXNET: you can't do a TCP send on that socket");
}

TEST_F(GxnetLayer, AConnectionClosedByItsPeerIsNoLongerWatched) {
    int listener, connection;
    Uint16 port;
    int fd = accepted_client(listener, connection, port);
    posix_send_all(fd, "last words");
    ::close(fd);
    ASSERT_EQ(wait_notice(taken, GXNET_EVENT_TCP_CLOSE).user.code, GXNET_EVENT_TCP_CLOSE);
    // The caller has not closed it yet: the thread must idle, not spin on the
    // end of the stream. An idle pass waits GXNET_WAIT_MS; a spinning thread
    // makes thousands of passes in the same time, even on a loaded machine.
    SDL_Delay(30);
    const unsigned long before = gxnet_network_passes();
    const auto start = std::chrono::steady_clock::now();
    SDL_Delay(300);
    const unsigned long passes = gxnet_network_passes() - before;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(passes, static_cast<unsigned long>(ms / GXNET_WAIT_MS + 20)) << "in " << ms << " ms";
    // What came before the close can still be read.
    char buffer[32];
    EXPECT_EQ(gxnet_tcp_read(connection, buffer, sizeof buffer), 10);
    EXPECT_EQ(std::string(buffer, 10), "last words");
    // Closing it frees the record without an error (on one of the network
    // thread's next passes): the id comes back.
    gxnet_tcp_close(connection);
    const unsigned long closed_at = gxnet_network_passes();
    ASSERT_TRUE(gx_test::wait_until([&] { return gxnet_network_passes() >= closed_at + 2; }));
    int again = posix_connect(port);
    SDL_Event accept = wait_notice(taken, GXNET_EVENT_TCP_ACCEPT);
    EXPECT_EQ(gxnet_event_socket(&accept), connection);
    EXPECT_EQ(count_code(taken, GXNET_EVENT_ERROR), 0);
    ::close(again);
}

TEST_F(GxnetLayer, TcpSendRules) {
    int listener, connection;
    Uint16 port;
    int fd = accepted_client(listener, connection, port);
    EXPECT_EQ(gxnet_tcp_send(connection, "x", 0), 0);
    EXPECT_EQ(gxnet_tcp_send(connection, "x", -3), 0);
    int udp = gxnet_udp_open(free_port(SOCK_DGRAM), 512);
    ASSERT_GE(udp, 0);
    for (int id : {udp, listener, -1, 1024, 700}) {
        EXPECT_EQ(gxnet_tcp_send(id, "x", 1), -1) << id;
        EXPECT_STREQ(gxnet_error_text(), "GXNET: you can't do a TCP send on that socket");
    }
    ::close(fd);
}

// A program that raises its descriptor limit holds sockets whose descriptors
// are 1024 and above: accepted, connected and UDP, all carrying bytes.
TEST_F(GxnetLayer, SocketsWithDescriptorsAbove1024Work) {
    rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max < 1200) GTEST_SKIP() << "the hard descriptor limit is " << limit.rlim_max;
    rlimit raised = limit;
    raised.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0);
    std::vector<int> fillers;  // the low descriptors taken
    int fd;
    while ((fd = ::open("/dev/null", O_RDONLY)) >= 0 && fd < 1030) fillers.push_back(fd);
    if (fd >= 0) fillers.push_back(fd);

    int listener, connection;
    Uint16 port;
    const int peer = accepted_client(listener, connection, port);
    ASSERT_GE(connection, 0);
    ASSERT_TRUE(posix_send_all(peer, "ping"));
    EXPECT_EQ(read_connection(connection, 4), "ping");
    EXPECT_EQ(gxnet_tcp_send(connection, "pong", 4), 4);
    EXPECT_EQ(posix_read(peer, 4), "pong");

    const Uint16 udp_port = free_port(SOCK_DGRAM);
    const int udp = gxnet_udp_open(udp_port, 512);
    ASSERT_GE(udp, 0);
    IPaddress to;
    SDLNet_ResolveHost(&to, "127.0.0.1", udp_port);
    ASSERT_EQ(gxnet_udp_send(-1, &to, "datagram", 8), 0);
    ASSERT_TRUE(wait_count(taken, GXNET_EVENT_UDP_RECEIVE, 1));
    UDPpacket* packet = gxnet_udp_read(udp);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packet->data), static_cast<size_t>(packet->len)), "datagram");
    gxnet_udp_free_packet(packet);

    ::close(peer);
    gxnet_quit();  // closes them all before the limit comes back
    for (int f : fillers) ::close(f);
    setrlimit(RLIMIT_NOFILE, &limit);
}

TEST_F(GxnetLayer, ConnectingThroughTheLayerToItsOwnListener) {
    Uint16 port = free_port();
    int listener = gxnet_tcp_listen(port);
    ASSERT_GE(listener, 0);
    int client = gxnet_tcp_connect("127.0.0.1", port);
    ASSERT_GE(client, 0);
    SDL_Event accept = wait_notice(taken, GXNET_EVENT_TCP_ACCEPT);
    ASSERT_EQ(accept.user.code, GXNET_EVENT_TCP_ACCEPT);
    int server_side = gxnet_event_socket(&accept);
    EXPECT_EQ(gxnet_tcp_send(client, "ping", 4), 4);
    EXPECT_EQ(read_connection(server_side, 4), "ping");
    EXPECT_EQ(gxnet_tcp_send(server_side, "pong!", 5), 5);
    EXPECT_EQ(read_connection(client, 5), "pong!");
    // A close from one side is seen on the other.
    gxnet_tcp_close(client);
    SDL_Event closed = wait_notice(taken, GXNET_EVENT_TCP_CLOSE);
    EXPECT_EQ(gxnet_event_socket(&closed), server_side);
}

TEST_F(GxnetLayer, ListenOnAddressKeepsThePortAsStored) {
    Uint16 port = free_port();
    IPaddress address;
    ASSERT_EQ(gxnet_resolve_host(&address, nullptr, port), 0);
    int listener = gxnet_tcp_listen_on_address(&address);
    ASSERT_GE(listener, 0);
    int fd = posix_connect(port);
    SDL_Event accept = wait_notice(taken, GXNET_EVENT_TCP_ACCEPT);
    ASSERT_EQ(accept.user.code, GXNET_EVENT_TCP_ACCEPT);
    EXPECT_EQ(gxnet_event_data(&accept), static_cast<Uint16>(htons(port)));
    ::close(fd);
}

TEST_F(GxnetLayer, APortAlreadyTakenCannotBeListenedOnAgain) {
    Uint16 port = free_port();
    ASSERT_GE(gxnet_tcp_listen(port), 0);
    EXPECT_EQ(gxnet_tcp_listen(port), -1);
    EXPECT_STREQ(gxnet_error_text(), "GXNET: can't open a socket");
    Uint16 udp_port = free_port(SOCK_DGRAM);
    ASSERT_GE(gxnet_udp_open(udp_port, 64), 0);
    EXPECT_EQ(gxnet_udp_open(udp_port, 64), -1);
    EXPECT_STREQ(gxnet_error_text(), "GXNET: can't open a socket");
}

TEST_F(GxnetLayer, ConnectingWhereNothingListensFails) {
    const refusing_port nowhere;
    const Uint16 port = nowhere.port();
    EXPECT_EQ(gxnet_tcp_connect("127.0.0.1", port), -1);
    EXPECT_STREQ(gxnet_error_text(), "GXNET: can't open a socket");
    EXPECT_EQ(gxnet_tcp_connect("nonexistent.invalid", port), -1);
    EXPECT_STREQ(gxnet_error_text(), "GXNET: can't find that host name or address");
}

TEST_F(GxnetLayer, ClosedIdsComeBackForSocketsOfAnotherType) {
    Uint16 port = free_port();
    int listener = gxnet_tcp_listen(port);
    ASSERT_GE(listener, 0);
    gxnet_tcp_close(listener);
    // The network thread deletes it on one of its next passes.
    int udp = -1;
    Uint16 udp_port = free_port(SOCK_DGRAM);
    pump_until(taken, [&] {
        int id = gxnet_udp_open(udp_port, 64);
        if (id == listener) {
            udp = id;
            return true;
        }
        if (id >= 0) gxnet_udp_close(id);
        return false;
    });
    EXPECT_EQ(udp, listener);
    // The port of the deleted listener is free again.
    pump_until(taken, [&] { return gxnet_tcp_listen(port) >= 0; });
}

TEST_F(GxnetLayer, NoticesCarryTheGenerationTheirSocketHadWhenPosted) {
    int connection;
    SDL_Event closed = aborted_by_peer(connection);
    ASSERT_EQ(closed.user.code, GXNET_EVENT_TCP_CLOSE);
    const unsigned posted = gxnet_event_generation(&closed);
    EXPECT_NE(posted, 0u);
    EXPECT_EQ(posted, gxnet_socket_generation(connection));
    // Closing makes every notice already posted for the socket stale, and so
    // does the next socket that gets the id.
    gxnet_tcp_close(connection);
    const unsigned after_close = gxnet_socket_generation(connection);
    EXPECT_NE(after_close, posted);
    int udp = -1;
    pump_until(taken, [&] {
        int id = gxnet_udp_open(0, 64);
        if (id == connection) udp = id;
        else if (id >= 0) gxnet_udp_close(id);
        return udp >= 0;
    });
    ASSERT_EQ(udp, connection);
    EXPECT_NE(gxnet_socket_generation(udp), posted);
    EXPECT_NE(gxnet_socket_generation(udp), after_close);
    // Ids outside the table and hand-made notices have none.
    EXPECT_EQ(gxnet_socket_generation(-1), 0u);
    EXPECT_EQ(gxnet_socket_generation(GXNET_MAX_SOCKETS), 0u);
    SDL_Event plain = gx_test::user_event(GXNET_EVENT_TCP_CLOSE, connection);
    EXPECT_EQ(gxnet_event_generation(&plain), 0u);
}

// ------------------------------------------------------------ memory

// Full send queues at the quit are many blocks. The caller's thread frees
// none of them itself (freeing them one by one can make the heap give memory
// back block by block, which on a loaded machine takes seconds), and yet
// all of it goes back.
TEST_F(GxnetLayer, QuitLeavesTheFreeingOfFullQueuesToAnotherThread) {
    const Uint16 port = free_port();
    ASSERT_GE(gxnet_tcp_listen(port), 0);
    std::vector<int> peers;  // they never read
    for (int i = 0; i < 20; ++i) peers.push_back(posix_connect(port, false, 4096));
    ASSERT_TRUE(wait_count(taken, GXNET_EVENT_TCP_ACCEPT, static_cast<int>(peers.size())));
    for (int fd : peers) {
        // The system takes next to nothing: the bytes wait in the layer.
        const int least = 4096;
        ::setsockopt(descriptor_facing(fd), SOL_SOCKET, SO_SNDBUF, &least, sizeof least);
    }
    const std::string bytes = pattern(1 << 20, 6);
    const long storage_before = gxnet_queue_storage();
    for (const SDL_Event& e : taken) {
        if (e.user.code != GXNET_EVENT_TCP_ACCEPT) continue;
        ASSERT_EQ(gxnet_tcp_send(gxnet_event_socket(&e), bytes.data(), static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
    }
    const long queued = gxnet_queue_storage() - storage_before;
    ASSERT_GE(queued, 10L << 20);
    const size_t heap_before = mallinfo2().uordblks;
    gx_test::count_frees_of_at_least(GXNET_QUEUE_BLOCK_SIZE);
    gxnet_quit();
    const long frees = gx_test::counted_frees();
    gx_test::count_frees_of_at_least(0);
    for (int fd : peers) ::close(fd);
    // Under the sanitizers the blocks are still freed, and leak checking
    // sees that nothing stays.
    if (!gx_test::free_counting_supported()) return;
    EXPECT_LE(frees, 2) << "blocks the caller freed itself, of " << queued / GXNET_QUEUE_BLOCK_SIZE;
    EXPECT_TRUE(pump_until(taken, [&] { return mallinfo2().uordblks + static_cast<size_t>(queued) * 9 / 10 <= heap_before; }))
        << (heap_before - mallinfo2().uordblks) << " bytes of the heap given back, " << queued << " were queued";
}

// ------------------------------------------------------------ asynchronous

TEST_F(GxnetLayer, AsyncConnectByNameReportsConnectThenFinish) {
    Uint16 port = free_port();
    ASSERT_GE(gxnet_tcp_listen(port), 0);
    IPaddress record;
    gxnet_tcp_connect_async("localhost", port, &record, 77);
    SDL_Event done = wait_notice(taken, GXNET_EVENT_RESOLVE_FINISHED);
    ASSERT_EQ(done.user.code, GXNET_EVENT_RESOLVE_FINISHED);
    EXPECT_EQ(gxnet_event_socket(&done), 77);
    // Code 4 comes before code 8 and names the caller's record.
    int connect_at = -1, done_at = -1;
    for (size_t i = 0; i < taken.size(); ++i) {
        if (taken[i].user.code == GXNET_EVENT_TCP_CONNECT) connect_at = static_cast<int>(i);
        if (taken[i].user.code == GXNET_EVENT_RESOLVE_FINISHED) done_at = static_cast<int>(i);
    }
    ASSERT_GE(connect_at, 0);
    EXPECT_LT(connect_at, done_at);
    EXPECT_EQ(taken[connect_at].user.data2, &record);
    EXPECT_EQ(record.host, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(record.port, htons(port));
    int client = gxnet_event_socket(&taken[connect_at]);
    EXPECT_EQ(gxnet_tcp_send(client, "hi", 2), 2);
}

TEST_F(GxnetLayer, AsyncConnectFailuresCarryTheirCodeAndTheRecord) {
    struct failure_case {
        const char* host;
        int code;
        Uint32 host_word;
    };
    const refusing_port nowhere;
    const Uint16 port = nowhere.port();
    for (failure_case c : {failure_case{"127.0.0.1", GXNET_ERROR_NOT_CONNECTED, htonl(INADDR_LOOPBACK)},
                           failure_case{"nonexistent.invalid", GXNET_ERROR_NOT_RESOLVED, 1u}}) {
        taken.clear();
        IPaddress record;
        gxnet_tcp_connect_async(c.host, port, &record, 5);
        SDL_Event done = wait_notice(taken, GXNET_EVENT_RESOLVE_FINISHED);
        ASSERT_EQ(done.user.code, GXNET_EVENT_RESOLVE_FINISHED) << c.host;
        EXPECT_EQ(gxnet_event_socket(&done), 5);
        ASSERT_EQ(count_code(taken, GXNET_EVENT_TCP_CONNECT_FAILED), 1) << c.host;
        for (const SDL_Event& e : taken) {
            if (e.user.code != GXNET_EVENT_TCP_CONNECT_FAILED) continue;
            EXPECT_EQ(gxnet_event_socket(&e), c.code) << c.host;
            EXPECT_EQ(e.user.data2, &record);
        }
        EXPECT_EQ(record.host, c.host_word) << c.host;
    }
}

TEST_F(GxnetLayer, AsyncConnectToAddressPostsNoFinishNotice) {
    Uint16 port = free_port();
    ASSERT_GE(gxnet_tcp_listen(port), 0);
    IPaddress record;
    ASSERT_EQ(gxnet_resolve_host(&record, "127.0.0.1", port), 0);
    gxnet_tcp_connect_to_address_async(&record);
    SDL_Event connected = wait_notice(taken, GXNET_EVENT_TCP_CONNECT);
    ASSERT_EQ(connected.user.code, GXNET_EVENT_TCP_CONNECT);
    EXPECT_EQ(connected.user.data2, &record);
    ASSERT_TRUE(wait_count(taken, GXNET_EVENT_TCP_ACCEPT, 1));
    EXPECT_EQ(count_code(taken, GXNET_EVENT_RESOLVE_FINISHED), 0);

    taken.clear();
    IPaddress nowhere;
    const refusing_port refusing;
    ASSERT_EQ(gxnet_resolve_host(&nowhere, "127.0.0.1", refusing.port()), 0);
    gxnet_tcp_connect_to_address_async(&nowhere);
    SDL_Event failed = wait_notice(taken, GXNET_EVENT_TCP_CONNECT_FAILED);
    EXPECT_EQ(gxnet_event_socket(&failed), GXNET_ERROR_NOT_CONNECTED);
    EXPECT_EQ(failed.user.data2, &nowhere);
}

TEST_F(GxnetLayer, ResolvingNames) {
    IPaddress address;
    ASSERT_EQ(gxnet_resolve_host(&address, "localhost", 80), 0);
    EXPECT_EQ(address.host, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(address.port, 20480);
    EXPECT_EQ(gxnet_resolve_host(&address, "nonexistent.invalid", 80), -1);

    IPaddress a, b;
    gxnet_resolve_host_async(&a, "localhost", 8080, 11);
    gxnet_resolve_host_async(&b, "nonexistent.invalid", 8080, 12);
    pump_until(taken, [&] { return count_code(taken, GXNET_EVENT_RESOLVE_FINISHED) == 2; });
    std::vector<int> ids;
    for (const SDL_Event& e : taken) {
        if (e.user.code == GXNET_EVENT_RESOLVE_FINISHED) ids.push_back(gxnet_event_socket(&e));
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{11, 12}));
    EXPECT_EQ(a.host, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(a.port, htons(8080));
    EXPECT_EQ(b.host, 1u);
}

// ------------------------------------------------------------ UDP

TEST_F(GxnetLayer, UdpDatagramsArriveWithTheirSendersAddress) {
    Uint16 port_a, port_b;
    int a = udp_open_on_free_port(2048, port_a);
    int b = udp_open_on_free_port(2048, port_b);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    IPaddress to_b;
    ASSERT_EQ(gxnet_resolve_host(&to_b, "127.0.0.1", port_b), 0);
    const std::vector<std::string> messages = {pattern(1500, 2), std::string("\0\0x", 3), "third"};
    for (const std::string& m : messages) {
        EXPECT_EQ(gxnet_udp_send(a, &to_b, m.data(), static_cast<int>(m.size())), 0);
    }
    SDL_Event notice = wait_notice(taken, GXNET_EVENT_UDP_RECEIVE);
    ASSERT_EQ(notice.user.code, GXNET_EVENT_UDP_RECEIVE);
    EXPECT_EQ(gxnet_event_socket(&notice), b);
    std::vector<std::string> got;
    pump_until(taken, [&] {
        while (UDPpacket* p = gxnet_udp_read(b)) {
            got.emplace_back(reinterpret_cast<char*>(p->data), static_cast<size_t>(p->len));
            EXPECT_EQ(p->address.host, htonl(INADDR_LOOPBACK));
            EXPECT_EQ(p->address.port, htons(port_a));
            gxnet_udp_free_packet(p);
        }
        return got.size() == messages.size();
    });
    EXPECT_EQ(got, messages);
    EXPECT_EQ(gxnet_udp_read(a), nullptr);
    EXPECT_EQ(gxnet_udp_read(-1), nullptr);
    EXPECT_EQ(gxnet_udp_read(4000), nullptr);
}

TEST_F(GxnetLayer, UdpSendWithoutASocketOfItsOwnUsesTheSendSocket) {
    Uint16 port;
    int receiver = udp_open_on_free_port(64, port);
    ASSERT_GE(receiver, 0);
    IPaddress to;
    ASSERT_EQ(gxnet_resolve_host(&to, "127.0.0.1", port), 0);
    EXPECT_EQ(gxnet_udp_send(-1, &to, "hello", 5), 0);
    ASSERT_EQ(wait_notice(taken, GXNET_EVENT_UDP_RECEIVE).user.code, GXNET_EVENT_UDP_RECEIVE);
    UDPpacket* p = gxnet_udp_read(receiver);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p->data), 5), "hello");
    EXPECT_NE(p->address.port, htons(port));
    gxnet_udp_free_packet(p);
}

TEST_F(GxnetLayer, AFullUdpQueueHoldsTheRestUntilARead) {
    Uint16 port;
    int receiver = udp_open_on_free_port(16, port);
    ASSERT_GE(receiver, 0);
    IPaddress to_address;
    ASSERT_EQ(gxnet_resolve_host(&to_address, "127.0.0.1", port), 0);
    // The queue takes 256; the rest wait in the operating system until a
    // read wakes the thread (sent in two steps: the kernel's own buffer
    // holds no more than about 256 small datagrams either).
    const int total = 300;
    auto send_range = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            std::string m = std::to_string(i);
            ASSERT_EQ(gxnet_udp_send(-1, &to_address, m.data(), static_cast<int>(m.size())), 0);
        }
    };
    send_range(0, 256);
    ASSERT_EQ(wait_notice(taken, GXNET_EVENT_UDP_RECEIVE).user.code, GXNET_EVENT_UDP_RECEIVE);
    // The layer has taken the first 256 once the system holds none of them.
    const int layer_fd = udp_descriptor_on(port);
    ASSERT_GE(layer_fd, 0);
    ASSERT_TRUE(gx_test::wait_until([&] {
        char byte;
        return ::recv(layer_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }));
    send_range(256, total);
    std::vector<int> got;
    pump_until(taken, [&] {
        while (UDPpacket* p = gxnet_udp_read(receiver)) {
            got.push_back(std::stoi(std::string(reinterpret_cast<char*>(p->data), static_cast<size_t>(p->len))));
            gxnet_udp_free_packet(p);
        }
        return got.size() == static_cast<size_t>(total);
    });
    ASSERT_EQ(got.size(), static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) EXPECT_EQ(got[i], i);
}

TEST_F(GxnetLayer, ResolveAndSendDeliversOrReportsWhyNot) {
    Uint16 port;
    int receiver = udp_open_on_free_port(64, port);
    ASSERT_GE(receiver, 0);
    IPaddress record;
    gxnet_udp_resolve_and_send_async(-1, "localhost", port, "abc\0d", 5, &record, 31);
    SDL_Event done = wait_notice(taken, GXNET_EVENT_RESOLVE_FINISHED);
    EXPECT_EQ(gxnet_event_socket(&done), 31);
    ASSERT_TRUE(wait_count(taken, GXNET_EVENT_UDP_RECEIVE, 1));
    UDPpacket* p = gxnet_udp_read(receiver);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p->data), static_cast<size_t>(p->len)), std::string("abc\0d", 5));
    gxnet_udp_free_packet(p);
    EXPECT_EQ(count_code(taken, GXNET_EVENT_UDP_SEND_FAILED), 0);

    taken.clear();
    IPaddress unknown;
    gxnet_udp_resolve_and_send_async(receiver, "nonexistent.invalid", port, "x", 1, &unknown, 32);
    ASSERT_EQ(wait_notice(taken, GXNET_EVENT_RESOLVE_FINISHED).user.code, GXNET_EVENT_RESOLVE_FINISHED);
    ASSERT_EQ(count_code(taken, GXNET_EVENT_UDP_SEND_FAILED), 1);
    for (const SDL_Event& e : taken) {
        if (e.user.code != GXNET_EVENT_UDP_SEND_FAILED) continue;
        EXPECT_EQ(gxnet_event_socket(&e), receiver);
        EXPECT_EQ(gxnet_event_data(&e), GXNET_ERROR_NOT_RESOLVED);
    }
    EXPECT_EQ(unknown.host, 1u);
}

// ------------------------------------------------------------ limits

TEST_F(GxnetLayer, OpeningSocketsUntilRefusedEndsInAClearErrorNotACrash) {
    // Beyond the table's 1024 records (or the descriptor limit) the layer
    // refuses cleanly and keeps running.
    rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    rlimit raised = limit;
    raised.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
    setrlimit(RLIMIT_NOFILE, &raised);
    int opened = 0, id;
    while ((id = gxnet_udp_open(0, 16)) >= 0) {
        ASSERT_EQ(id, opened);
        ++opened;
        ASSERT_LE(opened, 1024);
    }
    EXPECT_GT(opened, 900);
    const std::string text = gxnet_error_text();
    EXPECT_TRUE(text == "GXNET: can't open a socket" || text == "GXNET: out of memory") << text;
    SDL_Delay(50);  // the thread watches them all for a few passes
    // Closing one makes room again.
    gxnet_udp_close(5);
    EXPECT_TRUE(pump_until(taken, [&] { return gxnet_udp_open(0, 16) >= 0; }));
    gxnet_quit();  // closes them all before the limit comes back
    setrlimit(RLIMIT_NOFILE, &limit);
}

TEST_F(GxnetLayer, QuitEndsAThreadBlockedOnAFullEventQueue) {
    Uint16 port = free_port();
    ASSERT_GE(gxnet_tcp_listen(port), 0);
    // More accepted connections than SDL's queue holds, and nobody reading:
    // the thread waits for room once the queue is full for it.
    std::vector<int> fds;
    for (int i = 0; i < 200; ++i) fds.push_back(posix_connect(port, true));
    ASSERT_TRUE(gx_test::wait_until([] {
        SDL_Event seen[GX_EQ_CAPACITY];
        return SDL_PeepEvents(seen, GX_EQ_CAPACITY, SDL_PEEKEVENT, SDL_ALLEVENTS) >= GX_EQ_CAPACITY - GX_EQ_RESERVED;
    }));
    gxnet_quit();
    for (int fd : fds) ::close(fd);
    SDL_Event e;
    EXPECT_FALSE(poll_notice(&e));
}

TEST_F(GxnetLayer, EventFieldReaders) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = 7;
    e.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(12));
    e.user.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(-1));
    EXPECT_EQ(gxnet_event_code(&e), 7);
    EXPECT_EQ(gxnet_event_socket(&e), 12);
    EXPECT_EQ(gxnet_event_data(&e), -1);
    static const char text[] = "GXNET: a TCP accept failed";
    e.user.data2 = const_cast<char*>(text);
    EXPECT_STREQ(gxnet_event_error(&e), text);
}

}  // namespace
