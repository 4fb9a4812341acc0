// gx_sockets.h: GX_SOCKETS, the registry that routes the network layer's
// notices to the socket objects concerned, and the socket roles it calls.
//
// The event loop hands each network notice (SDL user-event codes 1 to 8) to
// one handle_* operation here; the handler finds the socket by its layer id
// (0 to 1023), by its port (listeners), by the identity of its connect record
// (connecting clients) or by a transaction id (name resolutions), and calls
// it. A notice that matches nothing registered is error should_never_happen, naming the
// handler; an unmatched resolve notice is ignored.
//
// Notices about an existing socket may carry the layer's generation of the id
// (0: none). Once the application has closed a socket, the notices already
// queued for it are dropped: by the forgotten id until the id is registered
// again, and by their generation after that, so they never reach a later
// socket under the same id.
//
// The registry shares its sockets (std::shared_ptr) with whoever else holds
// them; a socket stays alive at least until its notice has been handled.
// The program's registry is held by the shared network subsystem.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

#include "engine/base/gx_event_channel.h"
#include "engine/base/gx_pair.h"

// A byte count as the network layer takes it (an int). A count beyond an
// int's range becomes the largest int, more than a send may queue or a
// datagram hold, so such a send fails as any too long one does instead of
// going out as the shorter length the count wraps to.
inline int gxnet_length(size_t bytes) { return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes); }

// Any socket the layer knows by an id.
class GX_SOCKET {
public:
    virtual ~GX_SOCKET() = default;
    // The layer's socket id, -1 when none.
    virtual int32_t gxnet_socket_id() const = 0;
    // The layer holds data for this socket.
    virtual void handle_data_received() = 0;
};

// What the registry calls on a TCP client socket.
class GX_TCP_CLIENT_SOCKET_BASE : public GX_SOCKET {
public:
    // The address record handed to the layer's connect call; connect notices
    // find their socket by this very record, not by equal contents.
    virtual const void* connect_record() const = 0;
    virtual void handle_connection_established(int32_t socket_id) = 0;
    virtual void handle_connection_failed(int32_t error_code) = 0;
    virtual void handle_connection_closed() = 0;
};

// What the registry calls on a TCP listener.
class GX_TCP_SERVER_SOCKET_BASE : public GX_SOCKET {
public:
    virtual void handle_connection_accepted(const std::shared_ptr<GX_TCP_CLIENT_SOCKET_BASE>& client) = 0;
};

// What the registry calls on a UDP socket.
class GX_UDP_SOCKET_BASE : public GX_SOCKET {
public:
    virtual void handle_send_failed(int32_t error_code) = 0;
};

// An address whose name resolution may be under way.
class GX_INET_ADDRESS_BASE {
public:
    virtual ~GX_INET_ADDRESS_BASE() = default;
    virtual GX_EVENT_CHANNEL<>& resolve_finished_event() = 0;
};

class GX_SOCKETS {
public:
    static constexpr int32_t socket_count = 1024;

    using client_pointer = std::shared_ptr<GX_TCP_CLIENT_SOCKET_BASE>;
    using server_pointer = std::shared_ptr<GX_TCP_SERVER_SOCKET_BASE>;
    using address_pointer = std::shared_ptr<GX_INET_ADDRESS_BASE>;
    using resolve_transaction = GX_PAIR<int32_t, address_pointer>;
    // Makes the socket object of a connection accepted under a layer id.
    using accepted_socket_maker = std::function<client_pointer(int32_t socket_id)>;

    // make: empty; accepted connections become GX_TCP_CLIENT_SOCKETs.
    GX_SOCKETS();
    GX_SOCKETS(const GX_SOCKETS&) = delete;
    GX_SOCKETS& operator=(const GX_SOCKETS&) = delete;

    // The socket registered under a layer id; none for an empty entry or an
    // id outside 0 to 1023.
    std::shared_ptr<GX_SOCKET> socket(int32_t socket_id) const;
    // Registers a socket under a layer id; an id outside 0 to 1023 registers
    // nothing, and a null socket empties the entry.
    void register_socket(int32_t socket_id, std::shared_ptr<GX_SOCKET> socket);
    // Empties the entry at the socket's id (nothing when it has none).
    void remove_socket(const GX_SOCKET& socket);
    // Empties the entry of a socket its owner has closed: notices for the id
    // that were already on their way are dropped, until the id is registered
    // again.
    void forget_socket(const GX_SOCKET& socket);
    // A new id for an asynchronous request (0, 1, 2 ...).
    int32_t new_transaction_id() { return next_transaction_id_internal_++; }

    // A null listener or waiting socket is refused (error should_never_happen):
    // the notice that finds it would call it.
    void add_tcp_server(int32_t port, server_pointer server);
    void add_waiting_socket(client_pointer client);
    // A waiting socket whose connect its owner gave up (closed while
    // connecting) leaves the list; the connect's notice, still to come, is
    // then taken quietly: a connection made meanwhile is closed, a failure
    // dropped. `record_owner` keeps the connect record alive until then.
    void abandon_waiting_socket(const void* address_record, std::shared_ptr<const void> record_owner);
    void add_resolve_transaction(int32_t transaction_id, address_pointer address) {
        resolve_transactions_.emplace_back(transaction_id, std::move(address));
    }
    // Replaces how accepted connections are made; an empty maker brings back
    // the default (GX_TCP_CLIENT_SOCKET::make_from_socket_id).
    void set_accepted_socket_maker(accepted_socket_maker maker);

    const std::unordered_map<int32_t, server_pointer>& tcp_servers() const { return tcp_servers_; }
    const std::list<client_pointer>& waiting_sockets() const { return waiting_sockets_; }
    const std::list<resolve_transaction>& resolve_transactions() const { return resolve_transactions_; }
    int32_t next_transaction_id_internal() const { return next_transaction_id_internal_; }

    // Notices of the network layer (argument orders as the event loop passes them).
    void handle_tcp_connect_event(int32_t socket_id, const void* address_record);
    void handle_tcp_connect_failed_event(int32_t error_code, const void* address_record);
    void handle_tcp_accept_event(int32_t port, int32_t socket_id);
    void handle_tcp_receive_event(int32_t socket_id, uint32_t generation = 0);
    void handle_tcp_close_event(int32_t socket_id, uint32_t generation = 0);
    void handle_udp_receive_event(int32_t socket_id, uint32_t generation = 0);
    void handle_udp_send_event(int32_t socket_id, int32_t error_code, uint32_t generation = 0);
    void handle_resolve_finished_event(int32_t transaction_id);

private:
    // Takes the first waiting socket with that connect record out of the list.
    client_pointer take_waiting_socket(const void* address_record);
    // The socket under an id; none (and dropped true) for a forgotten id or
    // a notice of an earlier generation.
    std::shared_ptr<GX_SOCKET> notice_target(int32_t socket_id, uint32_t generation, bool& dropped) const;

    std::array<std::shared_ptr<GX_SOCKET>, socket_count> sockets_{};
    std::array<bool, socket_count> forgotten_{};
    std::unordered_map<int32_t, server_pointer> tcp_servers_{30};
    std::list<client_pointer> waiting_sockets_;
    // Connect records of abandoned connects, with what keeps each alive.
    std::list<std::pair<const void*, std::shared_ptr<const void>>> abandoned_connects_;
    // Takes an abandoned connect with that record out of its list; false when none.
    bool take_abandoned_connect(const void* address_record);
    std::list<resolve_transaction> resolve_transactions_;
    int32_t next_transaction_id_internal_ = 0;
    accepted_socket_maker accepted_socket_maker_;
};
