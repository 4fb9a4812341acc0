#include "engine/platform/gx_socket_udp.h"

#include "engine/platform/c/gxnet.h"
#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_lifetime.h"
#include "engine/platform/gx_network_subsystem.h"

GX_UDP_PACKET::GX_UDP_PACKET() : cstr_(1, '\0') {
    udp_packet_struct_.channel = -1;
    udp_packet_struct_.data = reinterpret_cast<Uint8*>(cstr_.data());
}

std::shared_ptr<GX_UDP_PACKET> GX_UDP_PACKET::make_from_struct(const UDPpacket& record) {
    auto packet = std::make_shared<GX_UDP_PACKET>();
    packet->set_address(GX_INET_SOCKET_ADDRESS::make_from_ip_address_struct(record.address));
    const int length = record.len > 0 && record.data != nullptr ? record.len : 0;
    packet->set_data(std::string(reinterpret_cast<const char*>(record.data), static_cast<size_t>(length)));
    return packet;
}

void GX_UDP_PACKET::set_data(const std::string& bytes) {
    cstr_.assign(bytes.begin(), bytes.end());
    cstr_.push_back('\0');
    data_ = bytes;
    udp_packet_struct_.data = reinterpret_cast<Uint8*>(cstr_.data());
    udp_packet_struct_.len = gxnet_length(bytes.size());
}

void GX_UDP_PACKET::set_address(std::shared_ptr<GX_INET_SOCKET_ADDRESS> address) {
    if (!address) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {"GX_UDP_PACKET.set_address: no address"});
    }
    address_ = std::move(address);
    udp_packet_struct_.address.host = address_->ip_address_struct().host;
    udp_packet_struct_.address.port = address_->ip_address_struct().port;
}

void GX_UDP_SOCKET::open(uint16_t port, int32_t packet_size) {
    // Checked before the layer opens anything, so that a refused open keeps nothing.
    if (weak_from_this().expired()) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {"GX_UDP_SOCKET.open: the socket is not held by a shared_ptr"});
    }
    if (packet_size < 1 || packet_size > GXNET_UDP_MAX_DATAGRAM) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {"GX_UDP_SOCKET.open: packet size " + std::to_string(packet_size) +
                                     " outside 1 to " + std::to_string(GXNET_UDP_MAX_DATAGRAM)});
    }
    // An open socket would stay bound and registered under its old id, out
    // of reach of close, for the rest of the run. (Only an open one: a close
    // also drops what earlier send_to calls still have to report.)
    if (is_open()) close();
    const int id = gxnet_udp_open(port, packet_size);
    if (id < 0) error_handler().raise_error(GX_ERROR_CODES::udp_socket_open_failed, {static_cast<int32_t>(port)});
    gxnet_socket_id_ = id;
    generation_ = gxnet_socket_generation(id);
    port_ = port;
    is_open_ = true;
    network_subsystem().sockets().register_socket(id, shared_from_this());
}

bool GX_UDP_SOCKET::holds_id() const {
    return gxnet_socket_id_ >= 0 && gxnet_socket_generation(gxnet_socket_id_) == generation_;
}

void GX_UDP_SOCKET::close() {
    ++closes_;
    // A socket of an earlier run of the layer is gone already; its id may
    // name another socket now.
    if (holds_id()) {
        network_subsystem().sockets().forget_socket(*this);  // while the id is still its own
        gxnet_udp_close(gxnet_socket_id_);
    }
    gxnet_socket_id_ = -1;
    is_open_ = false;
}

bool GX_UDP_SOCKET::send(const GX_UDP_PACKET& packet) {
    IPaddress to = packet.udp_packet_struct().address;
    return gxnet_udp_send(gxnet_socket_id(), &to, packet.data().data(), gxnet_length(packet.data().size())) == 0;
}

void GX_UDP_SOCKET::send_to(const std::string& hostname, uint16_t port, const std::string& bytes) {
    // The name is resolved on a thread of the layer and the datagram sent from
    // here when that is done. The layer's own resolve-and-send would report a
    // failure under the socket's id: no id at all for a socket that is not
    // open, or by then the id of another socket when this one was closed.
    auto address = std::make_shared<GX_INET_SOCKET_ADDRESS>(port);
    std::weak_ptr<GX_UDP_SOCKET> weak_socket = weak_from_this();
    std::weak_ptr<GX_INET_SOCKET_ADDRESS> weak_address = address;  // the address owns this callback
    const uint64_t closes = closes_;
    address->resolve_finished_event().subscribe([weak_socket, weak_address, bytes, closes] {
        const std::shared_ptr<GX_UDP_SOCKET> socket = weak_socket.lock();
        const std::shared_ptr<GX_INET_SOCKET_ADDRESS> to = weak_address.lock();
        // A socket closed since hears nothing more of it.
        if (to) finish_send_to(socket && socket->closes_ == closes ? socket.get() : nullptr, *to, bytes);
    });
    address->resolve_async(hostname, port);
}

void GX_UDP_SOCKET::finish_send_to(GX_UDP_SOCKET* socket, const GX_INET_SOCKET_ADDRESS& to,
                                   const std::string& bytes) {
    // Abandoned by gxnet_quit: not sent, as an abandoned connect is not
    // connected (whether the name exists was never learnt).
    int32_t error_code = to.is_abandoned() ? GXNET_ERROR_UDP_NOT_SENT : GXNET_ERROR_NOT_RESOLVED;
    if (to.is_resolved()) {
        IPaddress record = to.ip_address_struct();
        const int32_t id = socket != nullptr ? socket->gxnet_socket_id() : -1;
        if (gxnet_udp_send(id, &record, bytes.data(), gxnet_length(bytes.size())) == 0) return;
        error_code = GXNET_ERROR_UDP_NOT_SENT;
    }
    if (socket != nullptr) socket->handle_send_failed(error_code);
}

void GX_UDP_SOCKET::handle_send_failed(int32_t error_code) {
    send_failed_event.publish(error_code);
}

void GX_UDP_SOCKET::handle_data_received() {
    // Reads on after each notice, whose subscribers may drop the socket.
    const auto self = gx_keep_alive(*this);
    while (UDPpacket* record = gxnet_udp_read(gxnet_socket_id())) {
        last_packet_ = GX_UDP_PACKET::make_from_struct(*record);
        gxnet_udp_free_packet(record);
        std::shared_ptr<GX_UDP_PACKET> packet = last_packet_;
        data_received_event.publish(packet);
    }
}
