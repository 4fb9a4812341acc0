// Every call of the network layer given a null pointer, or a length out of
// range, where it needs one: refused with its failure value and the text
// that says so, never a crash, and the sockets concerned go on working.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/test_gxnet_support.h"

using namespace gxnet_test;

namespace {

const char* const refused_text = "GXNET: a null pointer or a length out of range was passed";

// Each test starts with a live TCP pair (the accepted gxnet connection and a plain POSIX peer) and
// a gxnet UDP socket, so the bad calls can be aimed at sockets that are known to work.
class GxnetArguments : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.ok) << SDL_GetError();
        ASSERT_EQ(gxnet_init(), 0);
        const Uint16 port = free_port();
        listener = gxnet_tcp_listen(port);
        ASSERT_GE(listener, 0);
        peer = posix_connect(port);
        ASSERT_GE(peer, 0);
        // The accept notice lands in taken together with every later notice, and the accepted
        // socket is read from it.
        const SDL_Event accept = wait_notice(taken, GXNET_EVENT_TCP_ACCEPT);
        ASSERT_EQ(accept.user.code, GXNET_EVENT_TCP_ACCEPT);
        connection = gxnet_event_socket(&accept);
        udp = udp_open_on_free_port(64, udp_port);
        ASSERT_GE(udp, 0);
        // to_udp points at the test's own UDP socket on loopback, so the valid sends later in the
        // test come back to udp.
        ASSERT_EQ(gxnet_resolve_host(&to_udp, "127.0.0.1", udp_port), 0);
    }
    void TearDown() override {
        // Only the POSIX peer is closed here; the gxnet sockets are left to gxnet_quit.
        if (peer >= 0) ::close(peer);
        gxnet_quit();
    }

    sdl_net_env env;
    std::vector<SDL_Event> taken;
    int listener = -1, connection = -1, peer = -1, udp = -1;
    Uint16 udp_port = 0;
    IPaddress to_udp{};
};

TEST_F(GxnetArguments, CallsGivenNullPointersOrBadLengthsAreRefused) {
    IPaddress record{};
    // One byte past the datagram limit, so the length check is hit exactly at its edge.
    const std::string too_long(GXNET_UDP_MAX_DATAGRAM + 1, 'x');
    // Each case holds a label for the failure trace, the call wrapped to return long so that every
    // call's result compares alike, and the failure value that call must give.
    struct refused_call {
        const char* call;
        std::function<long()> result;
        long expected;
    };
    const std::vector<refused_call> calls = {
        {"gxnet_tcp_listen_on_address(NULL)", [] { return gxnet_tcp_listen_on_address(nullptr); }, -1},
        {"gxnet_tcp_connect(NULL host)", [] { return gxnet_tcp_connect(nullptr, 80); }, -1},
        {"gxnet_tcp_connect_to_address(NULL)", [] { return gxnet_tcp_connect_to_address(nullptr); }, -1},
        {"gxnet_tcp_send(no bytes)", [&] { return gxnet_tcp_send(connection, nullptr, 5); }, -1},
        {"gxnet_tcp_read(no buffer)", [&] { return gxnet_tcp_read(connection, nullptr, 5); }, 0},
        {"gxnet_udp_open(size 0)", [] { return gxnet_udp_open(0, 0); }, -1},
        {"gxnet_udp_open(negative size)", [] { return gxnet_udp_open(0, -64); }, -1},
        {"gxnet_udp_open(size above a datagram)", [] { return gxnet_udp_open(0, GXNET_UDP_MAX_DATAGRAM + 1); }, -1},
        {"gxnet_udp_open(huge size)", [] { return gxnet_udp_open(0, INT_MAX); }, -1},
        {"gxnet_udp_send(no address)", [&] { return gxnet_udp_send(udp, nullptr, "x", 1); }, -1},
        {"gxnet_udp_send(no bytes)", [&] { return gxnet_udp_send(udp, &to_udp, nullptr, 3); }, -1},
        {"gxnet_udp_send(negative length)", [&] { return gxnet_udp_send(udp, &to_udp, "x", -1); }, -1},
        {"gxnet_udp_send(longer than a datagram)",
         [&] { return gxnet_udp_send(udp, &to_udp, too_long.data(), static_cast<int>(too_long.size())); }, -1},
        {"gxnet_resolve_host(NULL record)", [] { return gxnet_resolve_host(nullptr, "localhost", 80); }, -1},
        {"gxnet_tcp_connect_async(NULL record)",
         [] {
             // Nothing is returned to check here, so the case rests on the error text alone.
             gxnet_tcp_connect_async("localhost", 80, nullptr, 1);
             return 0L;
         },
         0},
        {"gxnet_tcp_connect_to_address_async(NULL)",
         [] {
             gxnet_tcp_connect_to_address_async(nullptr);
             return 0L;
         },
         0},
        {"gxnet_resolve_host_async(NULL record)",
         [] {
             gxnet_resolve_host_async(nullptr, "localhost", 80, 2);
             return 0L;
         },
         0},
        {"gxnet_udp_resolve_and_send_async(NULL record)",
         [&] {
             gxnet_udp_resolve_and_send_async(udp, "localhost", udp_port, "x", 1, nullptr, 3);
             return 0L;
         },
         0},
        // With a record, the request ends with the notices of a refused one.
        {"gxnet_tcp_connect_async(NULL host)",
         [&] {
             // With a record given, tags 10 to 14 should come back as the socket of five finish
             // notices, which is checked after the loop.
             gxnet_tcp_connect_async(nullptr, 80, &record, 10);
             return 0L;
         },
         0},
        {"gxnet_udp_resolve_and_send_async(NULL host)",
         [&] {
             gxnet_udp_resolve_and_send_async(udp, nullptr, udp_port, "x", 1, &record, 11);
             return 0L;
         },
         0},
        {"gxnet_udp_resolve_and_send_async(no bytes)",
         [&] {
             gxnet_udp_resolve_and_send_async(udp, "localhost", udp_port, nullptr, 5, &record, 12);
             return 0L;
         },
         0},
        {"gxnet_udp_resolve_and_send_async(negative length)",
         [&] {
             gxnet_udp_resolve_and_send_async(udp, "localhost", udp_port, "x", -1, &record, 13);
             return 0L;
         },
         0},
        {"gxnet_udp_resolve_and_send_async(huge length)",
         [&] {
             gxnet_udp_resolve_and_send_async(udp, "localhost", udp_port, "x", INT_MAX, &record, 14);
             return 0L;
         },
         0},
    };
    for (const refused_call& c : calls) {
        SCOPED_TRACE(c.call);
        gxnet_tcp_send(-1, "x", 1);  // another text first, so that each case sets its own
        // The call runs only here, inside the trace, so a failed expectation names the case.
        EXPECT_EQ(c.result(), c.expected);
        ASSERT_NE(gxnet_error_text(), nullptr);
        // The whole text must match, not just be present, so a failure from any other check would
        // show up.
        EXPECT_STREQ(gxnet_error_text(), refused_text);
    }
    // Readers of a notice that is not there, and a packet that is not there.
    EXPECT_EQ(gxnet_take_kept_notice(nullptr), 0);
    // Each event reader given a null event yields zero or null instead of reading through the
    // pointer.
    EXPECT_EQ(gxnet_event_code(nullptr), 0);
    EXPECT_EQ(gxnet_event_socket(nullptr), 0);
    EXPECT_EQ(gxnet_event_data(nullptr), 0);
    EXPECT_EQ(gxnet_event_error(nullptr), nullptr);
    EXPECT_EQ(gxnet_event_generation(nullptr), 0u);
    // Freeing a null packet must simply return.
    gxnet_udp_free_packet(nullptr);

    // The refused requests with a record ended with their finish notices,
    // and nothing names a null record.
    ASSERT_TRUE(wait_count(taken, GXNET_EVENT_RESOLVE_FINISHED, 5));
    std::vector<int> finished;
    for (const SDL_Event& e : taken) {
        if (e.user.code == GXNET_EVENT_RESOLVE_FINISHED) finished.push_back(gxnet_event_socket(&e));
        if (e.user.code == GXNET_EVENT_TCP_CONNECT_FAILED) {
            // A failed connect notice carries the caller's record in data2, so it must be the one
            // passed at tag 10.
            EXPECT_EQ(e.user.data2, &record);
        }
    }
    // Sorting keeps the check from depending on the order in which the requests finish.
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<int>{10, 11, 12, 13, 14}));
    // One TCP case (tag 10) and four UDP cases (tags 11 to 14) give these counts.
    EXPECT_EQ(count_code(taken, GXNET_EVENT_TCP_CONNECT_FAILED), 1);
    EXPECT_EQ(count_code(taken, GXNET_EVENT_UDP_SEND_FAILED), 4);

    // The connection and the UDP socket that were handed bad arguments go on.
    ASSERT_TRUE(posix_send_all(peer, "abc"));
    // Reading only after the receive notice ensures that all three bytes have arrived, so the read
    // can return exactly 3.
    ASSERT_EQ(wait_notice(taken, GXNET_EVENT_TCP_RECEIVE).user.code, GXNET_EVENT_TCP_RECEIVE);
    char buffer[8];
    EXPECT_EQ(gxnet_tcp_read(connection, buffer, sizeof buffer), 3);
    EXPECT_EQ(gxnet_tcp_send(connection, "ok", 2), 2);
    EXPECT_EQ(posix_read(peer, 2), "ok");
    EXPECT_EQ(gxnet_udp_send(-1, &to_udp, "up", 2), 0);
    ASSERT_TRUE(wait_count(taken, GXNET_EVENT_UDP_RECEIVE, 1));
    UDPpacket* packet = gxnet_udp_read(udp);
    ASSERT_NE(packet, nullptr);
    // The packet length decides how many bytes are compared, so any trailing bytes in the buffer
    // would make the match fail.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packet->data), static_cast<size_t>(packet->len)), "up");
    gxnet_udp_free_packet(packet);
}

}  // namespace
