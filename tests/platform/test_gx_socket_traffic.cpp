// The socket classes with real loopback traffic: the layer's notices go
// through the event loop to the shared registry and on to the sockets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/platform/gx_event_loop.h"
#include "engine/platform/gx_network_subsystem.h"
#include "engine/platform/gx_socket_tcp.h"
#include "engine/platform/gx_socket_udp.h"
#include "tests/platform/sdl_session.h"
#include "tests/platform/socket_fixture.h"
#include "tests/support/test_support.h"

using namespace gxnet_test;

namespace {

using client_ptr = std::shared_ptr<GX_TCP_CLIENT_SOCKET>;

// Runs the TCP and UDP socket classes over real loopback connections, driving the event loop with
// run_until until the expected notices reach the sockets' subscribers. socket_traffic keeps every
// socket it opens in its own lists so close_others can close them, and open_server routes each
// listener's accept notice into the shared accepted list that the tests index. watch attaches an
// inbox to a connection that sums its received bytes, chunk count, largest chunk and close count;
// the inbox is captured by reference, so it must outlive the socket's publications. Some tests
// peek at or remove notices directly on the SDL queue when they must act between a notice being
// queued and being dispatched.
class socket_traffic : public socket_fixture {
protected:
    void close_others() override {
        // Closes every client, listener and UDP socket held in the fixture's three lists, whatever
        // state each was left in by the test.
        for (auto& c : clients) c->close();
        for (auto& s : servers) s->close();
        for (auto& u : udps) u->close();
    }

    std::shared_ptr<GX_TCP_SERVER_SOCKET> open_server(Uint16 port) {
        auto server = std::make_shared<GX_TCP_SERVER_SOCKET>();
        // The server is opened before it is stored and subscribed, so a port that is already taken
        // throws here and the server is never added to servers.
        server->open(port);
        servers.push_back(server);
        // Each accepted connection is appended to the fixture's accepted list in arrival order;
        // tests that open several connections match them by content rather than by index.
        server->connection_accepted_event.subscribe([this](const client_ptr& c) { accepted.push_back(c); });
        return server;
    }

    client_ptr connect_client(Uint16 port, const char* host = "localhost") {
        auto client = std::make_shared<GX_TCP_CLIENT_SOCKET>();
        // The client is stored before connect so close_others also reaches a connection that never
        // completes.
        clients.push_back(client);
        client->connect(host, port);
        return client;
    }

    // Collects what a connection publishes.
    struct inbox {
        std::string bytes;
        // Number of data_received notices, one per chunk the layer delivered.
        size_t chunks = 0;
        // Size of the biggest single chunk seen, used to check that reads are split into bounded
        // pieces.
        size_t largest = 0;
        // A counter rather than a flag, so a duplicate close notice would show up as 2.
        int closed = 0;
    };
    void watch(const client_ptr& c, inbox& box) {
        c->data_received_event.subscribe([&box](const std::string& chunk) {
            box.bytes += chunk;
            ++box.chunks;
            box.largest = std::max(box.largest, chunk.size());
        });
        c->connection_closed_event.subscribe([&box] { ++box.closed; });
    }

    std::vector<client_ptr> clients;
    std::vector<std::shared_ptr<GX_TCP_SERVER_SOCKET>> servers;
    std::vector<std::shared_ptr<GX_UDP_SOCKET>> udps;
};

// ------------------------------------------------------------ TCP

TEST_F(socket_traffic, AServerAcceptsSeveralClientsAndBytesFlowBothWaysInOrder) {
    Uint16 port = free_port();
    auto server = open_server(port);
    EXPECT_TRUE(server->is_open());
    const int n = 4;
    std::vector<int> established(n, 0);
    for (int i = 0; i < n; ++i) {
        client_ptr c = connect_client(port);
        // Connecting is asynchronous: right after connect the client only reports an attempt in
        // progress.
        EXPECT_TRUE(c->is_trying_to_connect());
        c->connection_established_event.subscribe([&established, i] { ++established[i]; });
    }
    ASSERT_TRUE(run_until([&] {
        // Requires each client to have seen exactly one established notice, not merely one notice
        // in total.
        return accepted.size() == n && std::count(established.begin(), established.end(), 1) == n;
    }));
    for (const client_ptr& c : clients) {
        EXPECT_TRUE(c->is_connected());
        EXPECT_FALSE(c->is_trying_to_connect());
        // A connected socket holds a registry id, so it must not be the -1 that a closed socket
        // reports.
        EXPECT_GE(c->gxnet_socket_id(), 0);
    }
    for (const client_ptr& a : accepted) {
        EXPECT_TRUE(a->is_connected());
        EXPECT_EQ(a->address()->ip_address_struct().host, htonl(INADDR_LOOPBACK));
    }

    // Each client sends its own bytes: zeros included, more than one read,
    // and an empty send that sends nothing.
    std::vector<inbox> at_server(n), at_client(n);
    std::map<int, int> server_side_of;  // accepted index by peer port
    for (int i = 0; i < n; ++i) watch(accepted[i], at_server[i]);
    for (int i = 0; i < n; ++i) watch(clients[i], at_client[i]);
    std::vector<std::string> sent(n);
    for (int i = 0; i < n; ++i) {
        // Sizes are 2500, 2600, 2700 and 2800 bytes, each filled by pattern with its own seed so
        // no two messages are equal.
        sent[i] = pattern(2500 + 100 * i, i);
        // An empty send returns 0 and must not produce an empty chunk at the server.
        EXPECT_EQ(clients[i]->send(""), 0);
        EXPECT_EQ(clients[i]->send(sent[i]), static_cast<int32_t>(sent[i].size()));
    }
    ASSERT_TRUE(run_until([&] {
        size_t total = 0;
        for (const inbox& b : at_server) total += b.bytes.size();
        // For n = 4 this is 10000 + 100 * 6 = 10600, the sum of the four message sizes.
        return total == 2500 * n + 100 * (n * (n - 1) / 2);
    }));
    // Accepted sockets come in any order: match them by content.
    std::vector<std::string> received;
    for (const inbox& b : at_server) {
        received.push_back(b.bytes);
        // No chunk may exceed 1024 bytes; the smallest message is 2500 bytes, more than 2 * 1024,
        // so it needs at least three reads, which the next check asserts.
        EXPECT_LE(b.largest, 1024u);
        EXPECT_GE(b.chunks, 3u);
    }
    // Accepted sockets arrive in an unknown order, so both sides are sorted before they are
    // compared as sets.
    std::sort(received.begin(), received.end());
    std::vector<std::string> expected = sent;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(received, expected);

    // And back: every accepted socket answers its peer.
    for (int i = 0; i < n; ++i) accepted[i]->send("echo:" + at_server[i].bytes.substr(0, 8));
    ASSERT_TRUE(run_until([&] {
        for (const inbox& b : at_client) {
            // 13 is the length of "echo:" (5 characters) plus the 8 echoed bytes.
            if (b.bytes.size() < 13) return false;
        }
        return true;
    }));
    // Each client must get back the first 8 bytes of its own message, which shows that every
    // accepted socket answered its own peer.
    for (int i = 0; i < n; ++i) EXPECT_EQ(at_client[i].bytes, "echo:" + sent[i].substr(0, 8));
}

TEST_F(socket_traffic, APeerClosingAbruptlyClosesTheSocket) {
    Uint16 port = free_port();
    open_server(port);
    int fd = posix_connect(port);
    ASSERT_TRUE(run_until([&] { return accepted.size() == 1; }));
    client_ptr c = accepted[0];
    // The id is read before the abort because a closed socket reports -1 afterwards.
    const int32_t id = c->gxnet_socket_id();
    inbox box;
    watch(c, box);
    posix_send_all(fd, "partial message");
    // The peer resets the connection right after sending, so the server side may see the data, the
    // failure, or both before it closes.
    posix_abort(fd);
    ASSERT_TRUE(run_until([&] { return box.closed == 1; }));
    EXPECT_FALSE(c->is_connected());
    EXPECT_EQ(c->gxnet_socket_id(), -1);
    // After the close the registry no longer maps the old id to any socket.
    EXPECT_EQ(network_subsystem().sockets().socket(id), nullptr);
    // The layer released the connection as it was closed (it had failed):
    // its id comes back for a new one.
    int again = posix_connect(port);
    ASSERT_TRUE(run_until([&] { return accepted.size() == 2; }));
    // The next accepted connection receives the same id the failed one released.
    EXPECT_EQ(accepted[1]->gxnet_socket_id(), id);
    ::close(again);
}

TEST_F(socket_traffic, AConnectWhileConnectingIsRefusedWithAWarning) {
    gx_test::scoped_work_dir dir;
    Uint16 port = free_port();
    open_server(port);
    client_ptr c = connect_client(port);
    int established = 0;
    c->connection_established_event.subscribe([&established] { ++established; });
    testing::internal::CaptureStderr();
    c->connect("localhost", port);  // the layer's thread still writes into the first request's address
    const std::string warned = testing::internal::GetCapturedStderr();
    // The second connect is refused with warning code 3100, and the client stays in its first
    // attempt.
    EXPECT_EQ(error_handler().last_error_code(), 3100);
    EXPECT_NE(warned.find("Warning 3100: Network layer error occured: 'a connect is already under way"),
              std::string::npos)
        << warned;
    EXPECT_TRUE(c->is_trying_to_connect());
    ASSERT_TRUE(run_until([&] { return established == 1 && accepted.size() == 1; }));
    // The wait gives a wrongly started second attempt time to be accepted before the counts are
    // checked.
    SDL_Delay(50);  // a second connection would have been accepted by now
    // The predicate never holds, so this simply keeps dispatching notices until its bound of 50
    // runs out; the result is ignored on purpose.
    run_until([] { return false; }, 50);
    EXPECT_EQ(established, 1);
    EXPECT_EQ(accepted.size(), 1u);
    // Once the single attempt has finished, no socket is left waiting to connect.
    EXPECT_TRUE(network_subsystem().sockets().waiting_sockets().empty());
}

TEST_F(socket_traffic, AConnectOnAConnectedSocketClosesTheOldConnectionFirst) {
    Uint16 port = free_port();
    open_server(port);
    client_ptr c = connect_client(port);
    int established = 0, closed = 0;
    c->connection_established_event.subscribe([&established] { ++established; });
    c->connection_closed_event.subscribe([&closed] { ++closed; });
    ASSERT_TRUE(run_until([&] { return established == 1 && accepted.size() == 1; }));
    inbox old_peer;
    watch(accepted[0], old_peer);
    c->connect("localhost", port);
    // Connecting again first drops the existing connection, so the client is back to trying rather
    // than connected.
    EXPECT_FALSE(c->is_connected());
    EXPECT_TRUE(c->is_trying_to_connect());
    // Waits for the second established notice, the second accepted connection and the old peer
    // seeing its close.
    ASSERT_TRUE(run_until([&] { return established == 2 && accepted.size() == 2 && old_peer.closed == 1; }));
    EXPECT_EQ(closed, 0);  // closed by its owner, as close() does: not published
    // The new connection carries bytes both ways, more than one buffer full.
    inbox new_peer, at_client;
    watch(accepted[1], new_peer);
    watch(c, at_client);
    const std::string bytes = pattern(5000, 3);
    // 5000 bytes exceed several 1024-byte reads, so the new connection carries more than one
    // buffer full.
    EXPECT_EQ(c->send(bytes), 5000);
    accepted[1]->send("back");
    ASSERT_TRUE(run_until([&] { return new_peer.bytes.size() == 5000 && at_client.bytes == "back"; }));
    EXPECT_EQ(new_peer.bytes, bytes);
    // None of the new bytes may leak onto the old, closed connection.
    EXPECT_TRUE(old_peer.bytes.empty());
    // The registry maps the client's new id back to the same client object.
    EXPECT_EQ(network_subsystem().sockets().socket(c->gxnet_socket_id()), c);
}

TEST_F(socket_traffic, SubscribersMayCloseAndDropTheSocketThatIsPublishing) {
    // Each subscriber below closes the socket it hears from and drops every
    // owner the test holds; the socket must outlive its own publication.
    Uint16 port = free_port();
    auto server = open_server(port);
    int heard = 0;
    // Only weak pointers are kept, so the test holds no owner that could keep the socket alive
    // past its own publication.
    std::weak_ptr<GX_TCP_CLIENT_SOCKET> gone;
    auto connecting = std::make_shared<GX_TCP_CLIENT_SOCKET>();
    gone = connecting;
    connecting->connection_established_event.subscribe([&heard, &gone] {
        if (auto self = gone.lock()) self->close();
        ++heard;
    });
    connecting->connect("localhost", port);
    // From here on only the layer's registry can own the connecting socket.
    connecting.reset();
    ASSERT_TRUE(run_until([&] { return heard == 1 && accepted.size() == 1; }));
    // The subscriber's close released the registry's reference, and nothing else owned the socket.
    EXPECT_TRUE(gone.expired());
    accepted[0]->close();
    accepted.clear();

    auto failing = std::make_shared<GX_TCP_CLIENT_SOCKET>();
    failing->connection_failed_event.subscribe([&heard](int32_t) { ++heard; });
    const refusing_port nowhere;
    failing->connect("127.0.0.1", nowhere.port());
    // The failing client is dropped while its attempt is still pending; the failure notice must
    // still find it.
    failing.reset();
    ASSERT_TRUE(run_until([&] { return heard == 2; }));

    // An accepted connection dropped on its first bytes and one dropped on its close.
    int fd_data = posix_connect(port);
    ASSERT_TRUE(run_until([&] { return accepted.size() == 1; }));
    std::weak_ptr<GX_TCP_CLIENT_SOCKET> on_data = accepted[0];
    accepted[0]->data_received_event.subscribe([this, &heard, on_data](const std::string&) {
        if (auto self = on_data.lock()) self->close();
        // Clearing accepted drops the fixture's last owner from inside the socket's own data
        // notice.
        accepted.clear();
        ++heard;
    });
    posix_send_all(fd_data, "hello");
    ASSERT_TRUE(run_until([&] { return heard == 3; }));
    EXPECT_TRUE(on_data.expired());
    int fd_close = posix_connect(port);
    ASSERT_TRUE(run_until([&] { return accepted.size() == 1; }));
    std::weak_ptr<GX_TCP_CLIENT_SOCKET> on_close = accepted[0];
    // This subscriber does not close the socket; the peer's close does, and the subscriber only
    // drops the fixture's owner.
    accepted[0]->connection_closed_event.subscribe([this, &heard] {
        accepted.clear();
        ++heard;
    });
    ::close(fd_close);
    ASSERT_TRUE(run_until([&] { return heard == 4; }));
    EXPECT_TRUE(on_close.expired());
    ::close(fd_data);

    auto udp = std::make_shared<GX_UDP_SOCKET>();
    udp->open(0);
    std::weak_ptr<GX_UDP_SOCKET> udp_gone = udp;
    udp->send_failed_event.subscribe([&heard, udp_gone](int32_t) {
        // The UDP socket closes itself from inside its send-failed notice.
        if (auto self = udp_gone.lock()) self->close();
        ++heard;
    });
    udp->send_to("nonexistent.invalid", 9, "lost");
    udp.reset();  // the registry holds it while it is open
    ASSERT_TRUE(run_until([&] { return heard == 5; }));
    EXPECT_TRUE(udp_gone.expired());
}

TEST_F(socket_traffic, ConnectFailuresArePublishedWithTheLayersCode) {
    struct row {
        const char* host;
        int32_t code;
    };
    const refusing_port nowhere;
    const Uint16 port = nowhere.port();
    // A refused loopback port is expected to fail with 3051, and an unresolvable name with 3050.
    for (row r : {row{"127.0.0.1", 3051}, row{"nonexistent.invalid", 3050}}) {
        client_ptr c = connect_client(port, r.host);
        std::vector<int32_t> failures;
        c->connection_failed_event.subscribe([&failures](int32_t code) { failures.push_back(code); });
        ASSERT_TRUE(run_until([&] { return !failures.empty(); })) << r.host;
        // Exactly one failure notice carrying the expected code, not one per retry.
        EXPECT_EQ(failures, std::vector<int32_t>{r.code}) << r.host;
        EXPECT_FALSE(c->is_trying_to_connect());
        EXPECT_FALSE(c->is_connected());
        // A failed attempt leaves no socket on the waiting list.
        EXPECT_TRUE(network_subsystem().sockets().waiting_sockets().empty());
    }
}

TEST_F(socket_traffic, PortsAlreadyTakenAreErrors) {
    gx_test::scoped_work_dir dir;
    Uint16 port = free_port();
    open_server(port);
    auto second = std::make_shared<GX_TCP_SERVER_SOCKET>();
    // Stderr is captured only to keep the error report out of the test log; the captured text is
    // discarded.
    testing::internal::CaptureStderr();
    EXPECT_THROW(second->open(port), GX_ERROR_EXCEPTION);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(error_handler().last_error_code(), 3101);
    // The message names the taken port, so it is compared with the port number filled in.
    EXPECT_EQ(error_handler().last_error_message(),
              "Failed to open tcp server socket on port '" + std::to_string(port) + "'. Port is probably taken");

    // The UDP port is chosen for datagram sockets separately from the TCP one.
    Uint16 udp_port = free_port(SOCK_DGRAM);
    auto first = std::make_shared<GX_UDP_SOCKET>();
    first->open(udp_port);
    udps.push_back(first);
    auto other = std::make_shared<GX_UDP_SOCKET>();
    testing::internal::CaptureStderr();
    EXPECT_THROW(other->open(udp_port), GX_ERROR_EXCEPTION);
    testing::internal::GetCapturedStderr();
    // A UDP port that is already bound fails with 3020 rather than the TCP code 3101.
    EXPECT_EQ(error_handler().last_error_code(), 3020);
    EXPECT_EQ(error_handler().last_error_message(),
              "Failed to open udp socket on port '" + std::to_string(udp_port) + "'. Port is probably taken");
}

TEST_F(socket_traffic, ClosingDropsNoticesAlreadyOnTheirWay) {
    Uint16 port = free_port();
    open_server(port);
    client_ptr c = connect_client(port);
    ASSERT_TRUE(run_until([&] { return accepted.size() == 1 && c->is_connected(); }));
    client_ptr server_side = accepted[0];
    inbox box;
    watch(server_side, box);
    c->send("late bytes");
    // Closing right after sending means the server side receives the data followed by the close.
    c->close();  // the peer sees data and then the close
    // Wait for both notices to be queued, then close before they are dispatched.
    ASSERT_TRUE(gx_test::wait_until([&] {
        // GX_EQ_CAPACITY sizes the buffer so a single peek can see the whole queue.
        SDL_Event seen[GX_EQ_CAPACITY];
        // SDL_PEEKEVENT copies the events without removing them, so both notices stay queued for
        // the dispatch below.
        const int n = SDL_PeepEvents(seen, GX_EQ_CAPACITY, SDL_PEEKEVENT, SDL_ALLEVENTS);
        bool data = false, close = false;
        for (int i = 0; i < n; ++i) {
            // Only user events addressed to the server-side socket's id count.
            if (seen[i].type != SDL_USEREVENT || gxnet_event_socket(&seen[i]) != server_side->gxnet_socket_id()) continue;
            data = data || seen[i].user.code == GXNET_EVENT_TCP_RECEIVE;
            close = close || seen[i].user.code == GXNET_EVENT_TCP_CLOSE;
        }
        return data && close;
    }));
    // The socket is closed while both of its notices are still queued.
    server_side->close();
    EXPECT_FALSE(server_side->is_connected());
    SDL_Event e;
    while (poll_notice(&e)) loop.dispatch_event(e);  // no error 9003
    // Neither the queued data nor the queued close may reach the inbox once the owner has closed
    // the socket.
    EXPECT_TRUE(box.bytes.empty());
    EXPECT_EQ(box.closed, 0);
}

// The layer frees a closed socket's record on its next pass and hands the id
// to the next socket opened; a close notice that was already queued for the
// old connection must not reach whatever now holds the id.
TEST_F(socket_traffic, ANoticeForAClosedConnectionNeverReachesTheNextSocketUnderItsId) {
    // Descriptors opened by the accepted-connection case, all closed after the loop.
    std::vector<int> peers;
    const struct {
        const char* reopened_as;
        std::function<std::shared_ptr<GX_SOCKET>(Uint16 listener_port)> open;
    } cases[] = {
        {"udp socket",
         [this](Uint16) -> std::shared_ptr<GX_SOCKET> {
             auto u = std::make_shared<GX_UDP_SOCKET>();
             u->open(free_port(SOCK_DGRAM));
             udps.push_back(u);
             return u;
         }},
        {"listener", [this](Uint16) -> std::shared_ptr<GX_SOCKET> { return open_server(free_port()); }},
        // The worst case: the stale notice would close a live connection.
        {"accepted connection",
         [this, &peers](Uint16 listener_port) -> std::shared_ptr<GX_SOCKET> {
             const size_t n = accepted.size();
             peers.push_back(posix_connect(listener_port));
             // If the connection is not accepted in time, nullptr is returned and ASSERT_TRUE(s)
             // below fails the case.
             if (!run_until([&] { return accepted.size() == n + 1; })) return nullptr;
             return accepted.back();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reopened_as);
        Uint16 port = free_port();
        open_server(port);
        const size_t before = accepted.size();
        int peer = posix_connect(port);
        ASSERT_TRUE(run_until([&] { return accepted.size() == before + 1; }));
        // The connection whose id will be freed and handed to the next socket opened.
        client_ptr old_connection = accepted.back();
        inbox box;
        watch(old_connection, box);
        const int32_t old_id = old_connection->gxnet_socket_id();
        // The peer leaves; its close notice is taken off the queue undelivered.
        ::close(peer);
        std::vector<SDL_Event> taken;
        const SDL_Event stale = wait_notice(taken, GXNET_EVENT_TCP_CLOSE);
        // The removed notice must be the close addressed to this connection's id.
        ASSERT_EQ(stale.user.code, GXNET_EVENT_TCP_CLOSE);
        ASSERT_EQ(gxnet_event_socket(&stale), old_id);
        old_connection->close();
        // Open sockets until one gets the freed id (the layer frees it on its next pass).
        std::shared_ptr<GX_SOCKET> reused;
        const unsigned long passes = gxnet_network_passes();
        // Waiting for the count to grow by two ensures that at least one whole pass began after
        // the close, since a pass already running may have started before it.
        ASSERT_TRUE(gx_test::wait_until([&] { return gxnet_network_passes() >= passes + 2; }));
        // Up to eight sockets are opened, keeping the first that gets old_id; the others stay in
        // the fixture's lists and are closed with them.
        for (int tries = 0; tries < 8 && !reused; ++tries) {
            std::shared_ptr<GX_SOCKET> s = c.open(port);
            ASSERT_TRUE(s);
            if (s->gxnet_socket_id() == old_id) reused = s;
        }
        ASSERT_TRUE(reused) << "no socket got id " << old_id;
        gx_test::scoped_work_dir dir;
        // Dispatching the stale close must not throw, even though old_id now belongs to another
        // socket.
        EXPECT_NO_THROW(loop.dispatch_event(stale)) << error_handler().last_error_message();
        // The stale notice must leave the new owner of old_id registered.
        EXPECT_EQ(network_subsystem().sockets().socket(old_id), reused);
        // The old connection's subscribers must not hear the close either, since the owner closed
        // it itself.
        EXPECT_EQ(box.closed, 0);
    }
    for (int fd : peers) ::close(fd);
}

TEST_F(socket_traffic, ABadPeerNeverDisturbsAnotherConnection) {
    Uint16 port = free_port();
    open_server(port);
    int bad = posix_connect(port);
    int good = posix_connect(port);
    ASSERT_TRUE(run_until([&] { return accepted.size() == 2; }));
    // Accept order is not known, so each inbox may belong to either peer and the checks below
    // accept both.
    std::vector<inbox> boxes(2);
    watch(accepted[0], boxes[0]);
    watch(accepted[1], boxes[1]);
    const std::string good_bytes = pattern(6000, 5);
    std::string noise(20000, '\0');
    // The noise bytes come from a multiply-and-shift of each index, giving non-text content.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    posix_send_all(bad, noise.substr(0, 7777));
    posix_send_all(good, good_bytes.substr(0, 3000));
    // The reset happens after 7777 bytes, in the middle of the noise, while the good peer is
    // halfway through its own bytes.
    posix_abort(bad);  // mid-message
    posix_send_all(good, good_bytes.substr(3000));
    ASSERT_TRUE(run_until([&] {
        // Exactly one connection closes, and the other still gets all 6000 good bytes intact.
        return boxes[0].closed + boxes[1].closed == 1 &&
               (boxes[0].bytes == good_bytes || boxes[1].bytes == good_bytes);
    }));
    ::close(good);
}

TEST_F(socket_traffic, NoticesTheSocketsCannotTakeAreErrorsNamingTheSection) {
    Uint16 port = free_port();
    auto server = open_server(port);
    // The listener's id is placed into hand-built notices that the loop routes to this listener.
    const intptr_t listener = server->gxnet_socket_id();
    const struct {
        SDL_Event event;
        const char* section;
    } cases[] = {
        // An accept notice naming an id that holds no connection.
        {gx_test::user_event(1, listener, port), "GX_TCP_CLIENT_SOCKET.make_from_socket_id"},
        // Data for a listener.
        {gx_test::user_event(2, listener, -1), "GX_TCP_SERVER_SOCKET.handle_data_received"},
    };
    gx_test::scoped_work_dir dir;
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        // Dispatching either notice throws, and the error names the section that refused it.
        EXPECT_THROW(loop.dispatch_event(c.event), GX_ERROR_EXCEPTION) << c.section;
        testing::internal::GetCapturedStderr();
        // Both cases report 9003, so the quoted section name is what tells them apart.
        EXPECT_EQ(error_handler().last_error_code(), 9003);
        EXPECT_NE(error_handler().last_error_message().find(std::string("'") + c.section + "'"), std::string::npos)
            << error_handler().last_error_message();
    }
    // The refused accept notice must not add any connection to the accepted list.
    EXPECT_TRUE(accepted.empty());
}

// More bytes than an int counts (2 GiB and 5 bytes here) fail as any send
// beyond what may wait does; they were taken for the count they wrap to
// (here a negative one: nothing sent, 0 returned). Not run under
// ThreadSanitizer, whose shadow of the bytes would take four times as much.
using socket_sizes = socket_traffic;
TEST_F(socket_sizes, ASendOfMoreBytesThanAnIntCountsFailsAsAnyTooLongSend) {
    const Uint16 port = free_port();
    open_server(port);
    client_ptr c = connect_client(port);
    int closed = 0;
    c->connection_closed_event.subscribe([&closed] { ++closed; });
    ASSERT_TRUE(run_until([&] { return accepted.size() == 1 && c->is_connected(); }));
    {
        // (1 << 31) + 5 is 2147483653 bytes; the block frees the string before the wait below.
        const std::string huge((size_t{1} << 31) + 5, 'x');
        // The oversized send is expected to return -2.
        EXPECT_EQ(c->send(huge), -2);
    }
    // The failed send also ends the connection, and the close is published to subscribers.
    EXPECT_TRUE(run_until([&] { return closed == 1; }));
    EXPECT_FALSE(c->is_connected());
}

// ------------------------------------------------------------ UDP

TEST_F(socket_traffic, UdpSocketsPublishEveryDatagramWithItsSender) {
    Uint16 port_a = free_port(SOCK_DGRAM), port_b = free_port(SOCK_DGRAM);
    auto a = std::make_shared<GX_UDP_SOCKET>();
    auto b = std::make_shared<GX_UDP_SOCKET>();
    a->open(port_a);
    // b is opened with an extra argument of 2048.
    b->open(port_b, 2048);
    // Assigning udps makes close_others close both sockets.
    udps = {a, b};
    EXPECT_TRUE(b->is_open());
    EXPECT_EQ(b->port(), port_b);
    std::vector<std::shared_ptr<GX_UDP_PACKET>> got;
    b->data_received_event.subscribe([&got](const std::shared_ptr<GX_UDP_PACKET>& p) { got.push_back(p); });

    auto to_b = std::make_shared<GX_INET_SOCKET_ADDRESS>(0);
    ASSERT_TRUE(to_b->resolve("127.0.0.1", port_b));
    // The middle message is built with an explicit length of 3 so its embedded zero byte is kept.
    const std::vector<std::string> messages = {"one", std::string("t\0o", 3), pattern(1500, 4)};
    for (const std::string& m : messages) {
        GX_UDP_PACKET packet;
        packet.set_data(m);
        packet.set_address(to_b);
        // send reports success as true for each datagram handed to the layer.
        EXPECT_TRUE(a->send(packet));
    }
    ASSERT_TRUE(run_until([&] { return got.size() == 3; }));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i]->data(), messages[i]);
        // Every packet carries its sender's address: a's port and the loopback host, both in
        // network byte order.
        EXPECT_EQ(got[i]->address()->ip_address_struct().port, htons(port_a));
        EXPECT_EQ(got[i]->address()->ip_address_struct().host, htonl(INADDR_LOOPBACK));
    }
    // last_packet is the most recent datagram received, the same object published third.
    EXPECT_EQ(b->last_packet(), got[2]);
}

TEST_F(socket_traffic, SendingToANameResolvesItFirst) {
    Uint16 port = free_port(SOCK_DGRAM);
    auto receiver = std::make_shared<GX_UDP_SOCKET>();
    auto sender = std::make_shared<GX_UDP_SOCKET>();
    receiver->open(port);
    sender->open(0);
    udps = {receiver, sender};
    std::vector<std::string> got;
    std::vector<int32_t> failures;
    receiver->data_received_event.subscribe([&got](const std::shared_ptr<GX_UDP_PACKET>& p) { got.push_back(p->data()); });
    sender->send_failed_event.subscribe([&failures](int32_t code) { failures.push_back(code); });
    sender->send_to("localhost", port, "by name");
    sender->send_to("nonexistent.invalid", port, "lost");
    // Also waits until no name lookups are pending, so both sends have fully finished before the
    // checks.
    ASSERT_TRUE(run_until([&] {
        return got.size() == 1 && failures.size() == 1 &&
               network_subsystem().sockets().resolve_transactions().empty();
    }));
    EXPECT_EQ(got[0], "by name");
    // The unresolvable name fails with 3050, the same code a TCP connect gets.
    EXPECT_EQ(failures[0], 3050);
}

TEST_F(socket_traffic, SendingToANameFromASocketThatIsNotOpenUsesTheSendSocket) {
    Uint16 port = free_port(SOCK_DGRAM);
    auto receiver = std::make_shared<GX_UDP_SOCKET>();
    receiver->open(port);
    udps = {receiver};
    auto sender = std::make_shared<GX_UDP_SOCKET>();  // never opened
    std::vector<std::string> got;
    std::vector<int32_t> failures;
    receiver->data_received_event.subscribe([&got](const std::shared_ptr<GX_UDP_PACKET>& p) { got.push_back(p->data()); });
    sender->send_failed_event.subscribe([&failures](int32_t code) { failures.push_back(code); });
    sender->send_to("nonexistent.invalid", port, "lost");  // once ended the program with error 9003
    sender->send_to("localhost", port, "no socket of its own");
    ASSERT_TRUE(run_until([&] {
        return got.size() == 1 && failures.size() == 1 &&
               network_subsystem().sockets().resolve_transactions().empty();
    }));
    EXPECT_EQ(got[0], "no socket of its own");
    EXPECT_EQ(failures[0], 3050);
    // Sending through the shared send socket does not open the sender itself.
    EXPECT_FALSE(sender->is_open());
}

// Opening a socket is no close: a send_to made before still reports its
// failure to it.
TEST_F(socket_traffic, ASendToMadeBeforeTheSocketOpensStillReportsToIt) {
    auto sender = std::make_shared<GX_UDP_SOCKET>();
    udps = {sender};
    std::vector<int32_t> failures;
    sender->send_failed_event.subscribe([&failures](int32_t code) { failures.push_back(code); });
    sender->send_to("nonexistent.invalid", 9, "lost");
    // Opening the socket after the send_to does not cancel the pending lookup or its failure
    // report.
    sender->open(0);
    EXPECT_TRUE(run_until([&] {
        return !failures.empty() && network_subsystem().sockets().resolve_transactions().empty();
    }));
    // Exactly one failure is reported, with the unresolvable-name code.
    EXPECT_EQ(failures, std::vector<int32_t>{3050});
}

// ------------------------------------------------------------ names

TEST_F(socket_traffic, AddressesResolveLocalhost) {
    auto now = std::make_shared<GX_INET_SOCKET_ADDRESS>(0);
    // resolve looks the name up immediately and returns whether it succeeded.
    ASSERT_TRUE(now->resolve("localhost", 80));
    // out formats the resolved address as dotted IP and port.
    EXPECT_EQ(now->out(), "127.0.0.1:80");
    EXPECT_TRUE(now->is_resolved());
    EXPECT_FALSE(now->resolve("nonexistent.invalid", 80));
    // A failed resolve also clears the resolved state left by the earlier success.
    EXPECT_FALSE(now->is_resolved());

    auto later = std::make_shared<GX_INET_SOCKET_ADDRESS>(0);
    auto never = std::make_shared<GX_INET_SOCKET_ADDRESS>(0);
    int finished = 0;
    later->resolve_finished_event().subscribe([&] { ++finished; });
    never->resolve_finished_event().subscribe([&] { ++finished; });
    // resolve_async returns at once; the finished notice is published later, after success and
    // after failure alike.
    later->resolve_async("localhost", 8080);
    never->resolve_async("nonexistent.invalid", 8080);
    ASSERT_TRUE(run_until([&] { return finished == 2; }));
    EXPECT_EQ(later->out(), "127.0.0.1:8080");
    EXPECT_TRUE(later->is_resolved());
    EXPECT_FALSE(never->is_resolved());
    // The address keeps the name it was resolved from.
    EXPECT_EQ(later->hostname(), "localhost");
}

}  // namespace
