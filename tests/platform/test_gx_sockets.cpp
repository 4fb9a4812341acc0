/*
 * Tests GX_SOCKETS, the registry that routes network-layer notices to socket objects. It matches
 * connects by the address of the caller's record, accepts by listening port, traffic and closes by
 * socket id, and resolve results by transaction id. Each fake socket appends one line per callback
 * to a single shared trace, so every test checks both which object was reached and in what order.
 * The fixture puts a UDP fake at id 2, a TCP server fake on port 8080 and a maker for accepted
 * connections in place before each test runs. The tests cover abandoned connects, re-entrant
 * callbacks, the error raised for a notice that matches nothing, closed ids and stale generations.
 */
#include "engine/platform/gx_sockets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/c/gxnet.h"
#include "engine/base/gx_error_handler.h"
#include "tests/support/test_support.h"

namespace {

using trace = std::vector<std::string>;

// Socket doubles that record every call the registry makes.
struct fake_client : GX_TCP_CLIENT_SOCKET_BASE {
    // The id starts at -1, meaning not connected; handle_connection_established overwrites it, so
    // after a connect the fake reports the id the registry filed it under.
    fake_client(trace& calls, std::string name, int32_t id = -1) : calls(calls), name(std::move(name)), id(id) {}
    int32_t gxnet_socket_id() const override { return id; }
    void handle_data_received() override { calls.push_back(name + " data"); }
    // Returns the address of this object's own member, so every fake has a distinct record pointer
    // even though all of them hold the value 0.
    const void* connect_record() const override { return &record; }
    void handle_connection_established(int32_t socket_id) override {
        id = socket_id;
        calls.push_back(name + " established " + std::to_string(socket_id));
    }
    void handle_connection_failed(int32_t code) override { calls.push_back(name + " failed " + std::to_string(code)); }
    void handle_connection_closed() override { calls.push_back(name + " closed"); }
    // A reference to the fixture's trace, so all fakes write into one ordered log.
    trace& calls;
    std::string name;
    int32_t id;
    int record = 0;  // stands for the connect call's address record
};

struct fake_server : GX_TCP_SERVER_SOCKET_BASE {
    explicit fake_server(trace& calls) : calls(calls) {}
    int32_t gxnet_socket_id() const override { return 1; }
    void handle_data_received() override { calls.push_back("server data"); }
    void handle_connection_accepted(const std::shared_ptr<GX_TCP_CLIENT_SOCKET_BASE>& client) override {
        calls.push_back("accepted " + std::to_string(client->gxnet_socket_id()));
    }
    trace& calls;
};

struct fake_udp : GX_UDP_SOCKET_BASE {
    explicit fake_udp(trace& calls) : calls(calls) {}
    int32_t gxnet_socket_id() const override { return 2; }
    void handle_data_received() override { calls.push_back("udp data"); }
    void handle_send_failed(int32_t code) override { calls.push_back("udp send failed " + std::to_string(code)); }
    trace& calls;
};

struct fake_address : GX_INET_ADDRESS_BASE {
    GX_EVENT_CHANNEL<>& resolve_finished_event() override { return channel; }
    GX_EVENT_CHANNEL<> channel;
};

// calls is declared before udp and server because their initializers bind references to it, and
// members are built in declaration order.
struct socket_registry : testing::Test {
    GX_SOCKETS registry;
    trace calls;
    std::shared_ptr<fake_udp> udp = std::make_shared<fake_udp>(calls);
    std::shared_ptr<fake_server> server = std::make_shared<fake_server>(calls);

    socket_registry() {
        registry.register_socket(2, udp);
        registry.add_tcp_server(8080, server);
        // Sockets this maker builds are named "accepted" and carry the id they are given, which is
        // why accept tests expect lines such as "accepted closed".
        registry.set_accepted_socket_maker(
            [this](int32_t id) { return std::make_shared<fake_client>(calls, "accepted", id); });
    }
};

TEST_F(socket_registry, ConnectFindsTheWaitingSocketByRecordIdentity) {
    auto first = std::make_shared<fake_client>(calls, "first");
    auto second = std::make_shared<fake_client>(calls, "second");
    registry.add_waiting_socket(first);
    registry.add_waiting_socket(second);
    int equal_record = 0;  // same contents, another record: no match
    EXPECT_NE(static_cast<const void*>(&equal_record), second->connect_record());

    // Each outcome takes its socket off the waiting list: second is then filed under id 7, and
    // first gets only the failure code.
    registry.handle_tcp_connect_event(7, second->connect_record());
    registry.handle_tcp_connect_failed_event(3051, first->connect_record());
    EXPECT_EQ(calls, (trace{"second established 7", "first failed 3051"}));
    EXPECT_TRUE(registry.waiting_sockets().empty());
    EXPECT_EQ(registry.socket(7), second);

    // Later traffic for id 7 goes to second by id, with no record involved.
    registry.handle_tcp_receive_event(7);
    registry.handle_tcp_close_event(7);
    EXPECT_EQ(calls.back(), "second closed");
    EXPECT_EQ(calls[calls.size() - 2], "second data");
}

// A socket closed while connecting gives its connect up: the outcome that
// still comes reaches nobody, and is no error.
TEST_F(socket_registry, TheOutcomeOfAnAbandonedConnectIsTakenQuietly) {
    auto gave_up = std::make_shared<fake_client>(calls, "gave up");
    auto other = std::make_shared<fake_client>(calls, "other");
    registry.add_waiting_socket(gave_up);
    registry.add_waiting_socket(other);
    auto record_owner = std::make_shared<int>(0);
    // The registry keeps a copy of record_owner, so the record stays alive until the layer's late
    // outcome for it arrives.
    registry.abandon_waiting_socket(gave_up->connect_record(), record_owner);
    EXPECT_EQ(registry.waiting_sockets().size(), 1u);
    EXPECT_EQ(record_owner.use_count(), 2);  // kept until the outcome comes
    gx_test::scoped_work_dir dir;
    // The late failure for the abandoned record raises no error, drops the registry's copy of the
    // owner and calls no socket.
    EXPECT_NO_THROW(registry.handle_tcp_connect_failed_event(3051, gave_up->connect_record()));
    EXPECT_EQ(record_owner.use_count(), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(registry.socket(9), nullptr);
    // Once taken, the same record is unknown again.
    testing::internal::CaptureStderr();
    // Stderr is captured and discarded so the error report stays out of the test log; the record
    // was consumed by the failure above, so it no longer matches.
    EXPECT_THROW(registry.handle_tcp_connect_event(9, gave_up->connect_record()), GX_ERROR_EXCEPTION);
    testing::internal::GetCapturedStderr();
    registry.handle_tcp_connect_event(8, other->connect_record());
    EXPECT_EQ(calls, (trace{"other established 8"}));
}

TEST_F(socket_registry, AcceptRegistersTheNewConnectionAndTellsTheListener) {
    // The maker runs with id 12, its socket is registered, and only then is the server told; the
    // trace line shows the server saw id 12.
    registry.handle_tcp_accept_event(8080, 12);
    EXPECT_EQ(calls, (trace{"accepted 12"}));
    ASSERT_TRUE(registry.socket(12));
    registry.handle_tcp_close_event(12);
    EXPECT_EQ(calls.back(), "accepted closed");
}

TEST_F(socket_registry, UdpNoticesReachTheUdpSocket) {
    registry.handle_udp_receive_event(2);
    registry.handle_udp_send_event(2, 3052);
    EXPECT_EQ(calls, (trace{"udp data", "udp send failed 3052"}));
    // The fake's gxnet_socket_id returns 2, so removing it empties entry 2.
    registry.remove_socket(*udp);
    EXPECT_FALSE(registry.socket(2));
}

TEST_F(socket_registry, ResolveNoticePublishesOnEveryMatchingAddress) {
    auto a = std::make_shared<fake_address>();
    auto b = std::make_shared<fake_address>();
    auto other = std::make_shared<fake_address>();
    // Two transactions share id 5; one notice for 5 reaches both, in the order they were added,
    // and removes both, while id 6 stays.
    registry.add_resolve_transaction(5, a);
    registry.add_resolve_transaction(6, other);
    registry.add_resolve_transaction(5, b);
    a->channel.subscribe([&] { calls.push_back("a"); });
    b->channel.subscribe([&] { calls.push_back("b"); });
    other->channel.subscribe([&] { calls.push_back("other"); });
    registry.handle_resolve_finished_event(5);
    registry.handle_resolve_finished_event(99);  // matches nothing: ignored
    EXPECT_EQ(calls, (trace{"a", "b"}));
    ASSERT_EQ(registry.resolve_transactions().size(), 1u);
    EXPECT_EQ(registry.resolve_transactions().front().first(), 6);
}

TEST_F(socket_registry, ResolveSubscribersMayHandleNoticesAndStartRequests) {
    // Each subscriber re-enters the registry while it routes: one handles the
    // same notice again (a nested event pump), one starts a new request.
    auto a = std::make_shared<fake_address>();
    auto b = std::make_shared<fake_address>();
    auto c = std::make_shared<fake_address>();
    auto later = std::make_shared<fake_address>();
    registry.add_resolve_transaction(5, a);
    registry.add_resolve_transaction(5, b);
    registry.add_resolve_transaction(5, c);
    a->channel.subscribe([&] {
        calls.push_back("a");
        // The nested notice for 5 delivers nothing more, since the trace shows a only once and
        // each subscriber fires exactly once.
        registry.handle_resolve_finished_event(5);
    });
    b->channel.subscribe([&] {
        calls.push_back("b");
        // A transaction added during routing is not reached by the pass already running; it stays
        // as the only transaction afterwards.
        registry.add_resolve_transaction(5, later);
    });
    c->channel.subscribe([&] { calls.push_back("c"); });
    later->channel.subscribe([&] { calls.push_back("later"); });
    registry.handle_resolve_finished_event(5);
    EXPECT_EQ(calls, (trace{"a", "b", "c"}));
    ASSERT_EQ(registry.resolve_transactions().size(), 1u);
    EXPECT_EQ(registry.resolve_transactions().front().second(), later);
}

TEST_F(socket_registry, AnAcceptedSocketMakerMayChangeTheRegistry) {
    // The maker adds listeners (the table grows and rehashes) and replaces
    // itself while it runs.
    std::string made_by = "the first maker, with a name too long for any small-string buffer";
    registry.set_accepted_socket_maker([this, made_by](int32_t id) {
        for (int32_t port = 9000; port < 9200; ++port) registry.add_tcp_server(port, server);
        registry.set_accepted_socket_maker(nullptr);
        return std::make_shared<fake_client>(calls, made_by, id);
    });
    registry.handle_tcp_accept_event(8080, 12);
    EXPECT_EQ(calls, (trace{"accepted 12"}));
    ASSERT_TRUE(registry.socket(12));
    registry.handle_tcp_receive_event(12);
    EXPECT_EQ(calls.back(), made_by + " data");
}

TEST_F(socket_registry, UnmatchedNoticesAreErrorsNamingTheHandler) {
    int unknown_record = 0;
    const struct {
        std::function<void()> notice;
        const char* section;
    } cases[] = {
        {[&] { registry.handle_tcp_connect_event(3, &unknown_record); }, "handle_tcp_connect_event"},
        {[&] { registry.handle_tcp_connect_failed_event(3050, &unknown_record); }, "handle_tcp_connect_failed_event"},
        {[&] { registry.handle_tcp_accept_event(9999, 3); }, "handle_tcp_accept_event"},
        {[&] { registry.handle_tcp_receive_event(3); }, "handle_tcp_receive_event"},
        {[&] { registry.handle_tcp_close_event(3); }, "handle_tcp_close_event 2"},
        {[&] { registry.handle_tcp_close_event(2); }, "handle_tcp_close_event 1"},  // a UDP socket
        {[&] { registry.handle_udp_receive_event(3); }, "handle_udp_receive_event"},
        {[&] { registry.handle_udp_send_event(3, 3052); }, "handle_udp_send_event 2"},
        // Ids outside the table count as empty entries, never as memory reads.
        {[&] { registry.handle_tcp_receive_event(-1); }, "handle_tcp_receive_event"},
        {[&] { registry.handle_tcp_receive_event(1024); }, "handle_tcp_receive_event"},
        {[&] { registry.handle_udp_send_event(1 << 30, 1); }, "handle_udp_send_event 2"},
        {[&] { registry.handle_tcp_accept_event(8080, 1024); }, "handle_tcp_accept_event"},
    };
    gx_test::scoped_work_dir dir;
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        // Every unmatched notice throws GX_ERROR_EXCEPTION with code 9003 and a message naming its
        // section. The suffix separates two checks: an empty id gives " 2", while a socket of the
        // wrong class gives " 1", as the close on UDP id 2 shows.
        EXPECT_THROW(c.notice(), GX_ERROR_EXCEPTION) << c.section;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(error_handler().last_error_code(), 9003);
        EXPECT_EQ(error_handler().last_error_message(),
                  std::string("A 'this should never happen' error has occured in section '") + c.section +
                      "'. Please notify the developers");
    }
    // None of the failed notices reached any fake.
    EXPECT_TRUE(calls.empty());

    // A UDP send notice for a TCP socket.
    registry.register_socket(4, std::make_shared<fake_client>(calls, "c", 4));
    testing::internal::CaptureStderr();
    // Id 4 is a TCP fake, so a UDP send notice for it fails the class check and names
    // "handle_udp_send_event 1".
    EXPECT_THROW(registry.handle_udp_send_event(4, 1), GX_ERROR_EXCEPTION);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(error_handler().last_error_message().find("'handle_udp_send_event 1'"), std::string::npos);
}

TEST_F(socket_registry, RemovingASocketWithoutIdChangesNothing) {
    fake_client unconnected(calls, "u", -1);
    // An id of -1 names no entry, so the UDP socket at id 2 stays in place.
    registry.remove_socket(unconnected);
    EXPECT_EQ(registry.socket(2), udp);
}

TEST_F(socket_registry, NoticesForAClosedSocketAreDroppedUntilItsIdIsTakenAgain) {
    auto closed = std::make_shared<fake_client>(calls, "closed", 5);
    registry.register_socket(5, closed);
    // forget_socket differs from remove_socket: afterwards, every kind of notice for id 5 is
    // dropped with no error.
    registry.forget_socket(*closed);
    EXPECT_EQ(registry.socket(5), nullptr);
    // Notices that were already queued for it arrive afterwards.
    registry.handle_tcp_receive_event(5);
    registry.handle_tcp_close_event(5);
    registry.handle_udp_receive_event(5);
    registry.handle_udp_send_event(5, 3052);
    EXPECT_TRUE(calls.empty());

    // Registered again: the id is live, and an empty entry is an error again.
    auto next = std::make_shared<fake_client>(calls, "next", 5);
    // Registering the id again makes it live; after remove_socket at 255, a notice for the empty
    // entry throws again.
    registry.register_socket(5, next);
    registry.handle_tcp_receive_event(5);
    EXPECT_EQ(calls, trace{"next data"});
    registry.remove_socket(*next);
    gx_test::scoped_work_dir dir;
    testing::internal::CaptureStderr();
    EXPECT_THROW(registry.handle_tcp_receive_event(5), GX_ERROR_EXCEPTION);
    testing::internal::GetCapturedStderr();
}

// The layer stamps notices with the id's generation; one posted before the id
// changed hands must not reach the socket that holds it now.
TEST_F(socket_registry, NoticesOfAnEarlierGenerationOfTheIdAreDropped) {
    auto client = std::make_shared<fake_client>(calls, "client", 5);
    registry.register_socket(5, client);
    // The generations come from the layer as the ids stand now, so now + 1 stands for a stamp that
    // does not match the current holder.
    const uint32_t udp_now = gxnet_socket_generation(2), client_now = gxnet_socket_generation(5);
    registry.handle_tcp_receive_event(5, client_now + 1);
    registry.handle_tcp_close_event(5, client_now + 1);
    registry.handle_udp_receive_event(2, udp_now + 1);
    registry.handle_udp_send_event(2, 3052, udp_now + 1);
    // Not even an error for a socket of another class: the notice is stale.
    registry.handle_tcp_close_event(2, udp_now + 1);
    EXPECT_TRUE(calls.empty());
    // The current generation, or none (a notice made by hand), is delivered.
    registry.handle_tcp_receive_event(5, client_now);
    registry.handle_tcp_close_event(5, 0);
    registry.handle_udp_receive_event(2, udp_now);
    registry.handle_udp_send_event(2, 3052, 0);
    EXPECT_EQ(calls, (trace{"client data", "client closed", "udp data", "udp send failed 3052"}));
}

TEST_F(socket_registry, TransactionIdsCountUpFromZero) {
    GX_SOCKETS fresh;
    // next_transaction_id_internal reads without advancing, while new_transaction_id returns the
    // next id and advances it: peek 0, take 0, take 1, peek 2.
    EXPECT_EQ(fresh.next_transaction_id_internal(), 0);
    EXPECT_EQ(fresh.new_transaction_id(), 0);
    EXPECT_EQ(fresh.new_transaction_id(), 1);
    EXPECT_EQ(fresh.next_transaction_id_internal(), 2);
}

}  // namespace
