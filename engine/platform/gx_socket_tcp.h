// gx_socket_tcp.h: TCP client and server sockets over the network layer.
//
// GX_TCP_CLIENT_SOCKET is one TCP connection, either accepted by a listener
// or opened with connect. The registry calls it on the main thread when the
// connection is established or failed, when bytes wait for it (published on
// data_received_event in chunks of at most 1024 bytes, any byte values) and
// when the peer closed it. It owns its peer address, whose record is the one
// handed to the layer's connect call.
//
// No peer can hold the program up (limits in engine/platform/c/gxnet.h):
// - send never waits for the peer. What the system does not take at once
//   waits in the connection's send queue, at most 4 MiB
//   (GXNET_TCP_SEND_LIMIT), and goes out whole and in order as the peer
//   reads; a send that would make more wait fails (-2) and the connection
//   closes with its notice.
// - Each connection buffers up to 64 KiB (GXNET_TCP_RECEIVE_LIMIT) of
//   received bytes between two reads; a full buffer stops reading that
//   connection only. Each notice's bytes are published in chunks of at most
//   1024 bytes.
// - connection_closed_event means the peer sends no more: it closed, or shut
//   its sending side down (it may still read), or the connection failed. The
//   subscribers may still send their last bytes; after the publication the
//   socket lets go of the connection (is_connected false, id -1), and the
//   layer still sends what waits before it closes it (giving up when the
//   peer takes nothing for 5 s).
// - close() also sends what still waits first (same limit), and gives up a
//   connect under way: the socket is at once not trying to connect.
// - A connect under way when the network layer quits fails
//   (connection_failed_event with 3051, once the loop takes the notice).
//
// GX_TCP_SERVER_SOCKET listens on a port and publishes each accepted
// connection, already connected, on connection_accepted_event. It queues as
// many waiting clients as the system allows (its maximum listen backlog,
// /proc/sys/net/core/somaxconn, else SOMAXCONN), so a burst of clients is
// not lost; when no descriptor is free it stops accepting for 100 ms at a
// time (GXNET_ACCEPT_BACKOFF_MS), says so once with warning 3100, and takes
// the waiting clients when descriptors are free again.
//
// Sockets are shared (std::shared_ptr): the registry holds an open or
// connecting socket until it is closed, so a subscriber may drop its own
// reference.
//
// A socket belongs to one run of the network layer. gxnet_quit ends it: from
// then on it is not connected (not open), its id is -1, send returns -1 and
// close does nothing, even once gxnet_init has started the layer again and
// its old id names another socket.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/gx_socket_address.h"
#include "engine/platform/gx_sockets.h"

class GX_TCP_CLIENT_SOCKET : public GX_TCP_CLIENT_SOCKET_BASE,
                             public std::enable_shared_from_this<GX_TCP_CLIENT_SOCKET> {
public:
    // make: not connected, no id, address "any host, port 0".
    GX_TCP_CLIENT_SOCKET();
    GX_TCP_CLIENT_SOCKET(const GX_TCP_CLIENT_SOCKET&) = delete;
    GX_TCP_CLIENT_SOCKET& operator=(const GX_TCP_CLIENT_SOCKET&) = delete;

    // The socket of a connection the layer accepted under an id (connected,
    // with the peer's address). An id without a connection is error should_never_happen.
    static std::shared_ptr<GX_TCP_CLIENT_SOCKET> make_from_socket_id(int32_t socket_id);

    GX_EVENT_CHANNEL<> connection_established_event;
    GX_EVENT_CHANNEL<> connection_closed_event;
    GX_EVENT_CHANNEL<int32_t> connection_failed_event;
    GX_EVENT_CHANNEL<std::string> data_received_event;

    const std::shared_ptr<GX_INET_SOCKET_ADDRESS>& address() const { return address_; }
    bool is_connected() const { return is_connected_ && holds_id(); }
    bool is_trying_to_connect() const { return is_trying_to_connect_; }
    int32_t local_port() const { return local_port_; }
    int32_t gxnet_socket_id() const override { return holds_id() ? gxnet_socket_id_ : -1; }

    // Starts connecting to a host on a thread of the layer; the outcome is
    // published on connection_established_event or connection_failed_event.
    // While a connect is under way, another is refused with warning network_layer_error and
    // changes nothing (the layer's thread still writes into the address).
    // A connected socket first closes its connection, as close() does, so a
    // connect on it reconnects. The socket must be held by a shared_ptr
    // (error should_never_happen otherwise, and nothing changes).
    void connect(const std::string& hostname, uint16_t port);
    // Sends bytes: their count, 0 for none, -1 when not connected, -2 when
    // the send failed (a close notice follows).
    int32_t send(const std::string& bytes);
    // Closes the connection (bytes still waiting for the peer are sent
    // first) or gives up the connect under way; notices still on their way
    // are dropped and connection_closed_event is not published.
    void close();

    const void* connect_record() const override { return &address_->ip_address_struct(); }
    void handle_connection_established(int32_t socket_id) override;
    void handle_connection_failed(int32_t error_code) override;
    void handle_connection_closed() override;
    void handle_data_received() override;

private:
    // The id is still this socket's: not given up, and of the layer's run
    // that gave it (its generation unchanged).
    bool holds_id() const;
    void take_id(int32_t socket_id);

    std::shared_ptr<GX_INET_SOCKET_ADDRESS> address_;
    bool is_connected_ = false;
    bool is_trying_to_connect_ = false;
    int32_t local_port_ = -1;
    int32_t gxnet_socket_id_ = -1;
    uint32_t generation_ = 0;
};

class GX_TCP_SERVER_SOCKET : public GX_TCP_SERVER_SOCKET_BASE,
                             public std::enable_shared_from_this<GX_TCP_SERVER_SOCKET> {
public:
    GX_TCP_SERVER_SOCKET() = default;
    GX_TCP_SERVER_SOCKET(const GX_TCP_SERVER_SOCKET&) = delete;
    GX_TCP_SERVER_SOCKET& operator=(const GX_TCP_SERVER_SOCKET&) = delete;

    GX_EVENT_CHANNEL<std::shared_ptr<GX_TCP_CLIENT_SOCKET>> connection_accepted_event;

    bool is_open() const { return is_open_ && holds_id(); }
    int32_t port() const { return port_; }
    int32_t gxnet_socket_id() const override { return holds_id() ? gxnet_socket_id_ : -1; }

    // Listens on a port and registers the listener under it; a port that
    // cannot be opened (probably taken) is error tcp_server_socket_open_failed. The socket must be
    // held by a shared_ptr (error should_never_happen otherwise, and nothing is opened).
    // An open listener is closed first (as connect closes a connection), so
    // after a failed open it is closed.
    void open(uint16_t port);
    // Stops listening; connections already accepted stay open. The port is
    // free again when this returns: open may follow at once, on this socket
    // or another.
    void close();

    void handle_connection_accepted(const std::shared_ptr<GX_TCP_CLIENT_SOCKET_BASE>& client) override;
    // A listener receives no data: error should_never_happen.
    void handle_data_received() override;

private:
    bool holds_id() const;

    bool is_open_ = false;
    int32_t port_ = 0;
    int32_t gxnet_socket_id_ = -1;
    uint32_t generation_ = 0;
};
