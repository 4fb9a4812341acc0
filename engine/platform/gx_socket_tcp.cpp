#include "engine/platform/gx_socket_tcp.h"

#include "engine/platform/c/gxnet.h"
#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_lifetime.h"
#include "engine/platform/gx_network_subsystem.h"

GX_TCP_CLIENT_SOCKET::GX_TCP_CLIENT_SOCKET() : address_(std::make_shared<GX_INET_SOCKET_ADDRESS>(0)) {}

bool GX_TCP_CLIENT_SOCKET::holds_id() const {
    return gxnet_socket_id_ >= 0 && gxnet_socket_generation(gxnet_socket_id_) == generation_;
}

void GX_TCP_CLIENT_SOCKET::take_id(int32_t socket_id) {
    gxnet_socket_id_ = socket_id;
    generation_ = gxnet_socket_generation(socket_id);
}

std::shared_ptr<GX_TCP_CLIENT_SOCKET> GX_TCP_CLIENT_SOCKET::make_from_socket_id(int32_t socket_id) {
    auto client = std::make_shared<GX_TCP_CLIENT_SOCKET>();
    const IPaddress* peer = gxnet_tcp_peer_address(socket_id);
    if (peer == nullptr) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_TCP_CLIENT_SOCKET.make_from_socket_id"});
    }
    client->address_ = GX_INET_SOCKET_ADDRESS::make_from_ip_address_struct(*peer);
    client->take_id(socket_id);
    client->is_connected_ = true;
    return client;
}

void GX_TCP_CLIENT_SOCKET::connect(const std::string& hostname, uint16_t port) {
    if (is_trying_to_connect_) {
        error_handler().raise_warning(GX_ERROR_CODES::network_layer_error,
                                      {"a connect is already under way on this socket, the new one to '" + hostname +
                                       "' is ignored"});
        return;
    }
    // Checked before anything changes, so that a refused connect keeps the
    // socket as it was.
    if (weak_from_this().expired()) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {"GX_TCP_CLIENT_SOCKET.connect: the socket is not held by a shared_ptr"});
    }
    // An open connection left behind would stay registered under its old id
    // and, once its buffer filled, stop the layer's thread.
    close();
    GX_SOCKETS& registry = network_subsystem().sockets();
    // A fresh address: the layer resolves into its record on its own thread,
    // and a record still in use by an earlier request must not be reused.
    address_ = std::make_shared<GX_INET_SOCKET_ADDRESS>(port);
    is_trying_to_connect_ = true;
    registry.add_waiting_socket(shared_from_this());
    gxnet_tcp_connect_async(hostname.c_str(), port, &address_->ip_address_struct(), registry.new_transaction_id());
}

int32_t GX_TCP_CLIENT_SOCKET::send(const std::string& bytes) {
    // An id of an earlier run of the layer may name another connection now.
    return gxnet_tcp_send(gxnet_socket_id(), bytes.data(), gxnet_length(bytes.size()));
}

void GX_TCP_CLIENT_SOCKET::close() {
    if (is_trying_to_connect_) {
        // Gives the connect up; its outcome, still to come, goes nowhere. The
        // registry keeps the record the layer's thread may still write into.
        is_trying_to_connect_ = false;
        network_subsystem().sockets().abandon_waiting_socket(&address_->ip_address_struct(), address_);
    }
    // An id of an earlier run of the layer is left alone: it may name
    // another connection now, and the registry entry another socket.
    if (holds_id()) {
        network_subsystem().sockets().forget_socket(*this);  // while the id is still its own
        gxnet_tcp_close(gxnet_socket_id_);
    }
    gxnet_socket_id_ = -1;
    is_connected_ = false;
}

void GX_TCP_CLIENT_SOCKET::handle_connection_established(int32_t socket_id) {
    take_id(socket_id);
    is_connected_ = true;
    is_trying_to_connect_ = false;
    connection_established_event.publish();
}

void GX_TCP_CLIENT_SOCKET::handle_connection_failed(int32_t error_code) {
    is_trying_to_connect_ = false;
    connection_failed_event.publish(error_code);
}

void GX_TCP_CLIENT_SOCKET::handle_connection_closed() {
    is_connected_ = false;
    // Used after the registry lets go: the registry may have held the last reference.
    const auto self = gx_keep_alive(*this);
    const int32_t id = gxnet_socket_id_;
    // The peer sends no more, but it may still be reading: the subscribers
    // can send their last bytes, and what waits to go out is still sent.
    connection_closed_event.publish();
    if (gxnet_socket_id_ != id) return;  // a subscriber closed or reconnected it
    if (!holds_id()) {
        // A subscriber restarted the layer: the id may name another socket.
        gxnet_socket_id_ = -1;
        return;
    }
    network_subsystem().sockets().remove_socket(*this);
    // The layer keeps a closed connection's record until it is told to close
    // it; without this every peer-closed connection would leak a record and
    // a descriptor.
    gxnet_tcp_close(gxnet_socket_id_);
    gxnet_socket_id_ = -1;
}

void GX_TCP_CLIENT_SOCKET::handle_data_received() {
    // Reads on after each notice, whose subscribers may drop the socket.
    const auto self = gx_keep_alive(*this);
    while (true) {
        std::string chunk(GXNET_TCP_BUFFER_SIZE, '\0');
        const int n = gxnet_tcp_read(gxnet_socket_id(), chunk.data(), GXNET_TCP_BUFFER_SIZE);
        if (n <= 0) break;
        chunk.resize(static_cast<size_t>(n));
        data_received_event.publish(chunk);
    }
}

void GX_TCP_SERVER_SOCKET::open(uint16_t port) {
    // Checked before the layer opens anything, so that a refused open keeps nothing.
    if (weak_from_this().expired()) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {"GX_TCP_SERVER_SOCKET.open: the socket is not held by a shared_ptr"});
    }
    // An open listener would stay bound and registered under its old id,
    // out of reach of close, for the rest of the run.
    close();
    const int id = gxnet_tcp_listen(port);
    if (id < 0) {
        error_handler().raise_error(GX_ERROR_CODES::tcp_server_socket_open_failed, {static_cast<int32_t>(port)});
    }
    gxnet_socket_id_ = id;
    generation_ = gxnet_socket_generation(id);
    port_ = port;
    is_open_ = true;
    GX_SOCKETS& registry = network_subsystem().sockets();
    registry.register_socket(id, shared_from_this());
    // Accept notices carry the port as it was passed to the listen call.
    registry.add_tcp_server(port, shared_from_this());
}

bool GX_TCP_SERVER_SOCKET::holds_id() const {
    return gxnet_socket_id_ >= 0 && gxnet_socket_generation(gxnet_socket_id_) == generation_;
}

void GX_TCP_SERVER_SOCKET::close() {
    // A listener of an earlier run of the layer is gone already; its id may
    // name another socket now.
    if (holds_id()) {
        // It stays the port's listener in the registry, so that connections
        // accepted before the close are recognised (and closed).
        network_subsystem().sockets().forget_socket(*this);  // while the id is still its own
        gxnet_tcp_close(gxnet_socket_id_);
    }
    gxnet_socket_id_ = -1;
    is_open_ = false;
}

void GX_TCP_SERVER_SOCKET::handle_connection_accepted(const std::shared_ptr<GX_TCP_CLIENT_SOCKET_BASE>& client) {
    auto connection = std::dynamic_pointer_cast<GX_TCP_CLIENT_SOCKET>(client);
    if (!is_open()) {
        // Accepted just before this listener was closed: nobody takes it.
        if (connection) connection->close();
        return;
    }
    connection_accepted_event.publish(connection);
}

void GX_TCP_SERVER_SOCKET::handle_data_received() {
    error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_TCP_SERVER_SOCKET.handle_data_received"});
}
