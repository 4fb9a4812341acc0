// gx_socket_udp.h: UDP sockets and the datagrams they carry.
//
// GX_UDP_PACKET owns a copy of one datagram: its bytes (binary-safe, with a
// terminating zero kept after them), its address and an SDL_net packet record
// whose data pointer points into the packet's own bytes. Packets are shared
// (std::shared_ptr), never copied.
//
// GX_UDP_SOCKET is a UDP socket of the network layer. The registry calls it
// on the main thread when datagrams wait for it (each is published on
// data_received_event); a send_to that failed is published on
// send_failed_event (3050 or 3052). An open socket is
// registered in the network subsystem's registry until it is closed.
// Like the TCP sockets, it belongs to one run of the network layer:
// gxnet_quit ends it (not open, id -1).
#pragma once

#include <SDL/SDL_net.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gx_socket_address.h"
#include "engine/platform/gx_sockets.h"

class GX_UDP_PACKET {
public:
    // make: an empty record with channel -1.
    GX_UDP_PACKET();
    GX_UDP_PACKET(const GX_UDP_PACKET&) = delete;
    GX_UDP_PACKET& operator=(const GX_UDP_PACKET&) = delete;

    // A packet that owns copies of the record's address and bytes; the
    // record may be freed afterwards.
    static std::shared_ptr<GX_UDP_PACKET> make_from_struct(const UDPpacket& record);

    void set_data(const std::string& bytes);
    // A null address is refused (error should_never_happen).
    void set_address(std::shared_ptr<GX_INET_SOCKET_ADDRESS> address);

    const std::string& data() const { return data_; }
    const std::shared_ptr<GX_INET_SOCKET_ADDRESS>& address() const { return address_; }
    const UDPpacket& udp_packet_struct() const { return udp_packet_struct_; }

private:
    std::shared_ptr<GX_INET_SOCKET_ADDRESS> address_;
    UDPpacket udp_packet_struct_{};
    std::string data_;
    std::vector<char> cstr_;
};

class GX_UDP_SOCKET : public GX_UDP_SOCKET_BASE, public std::enable_shared_from_this<GX_UDP_SOCKET> {
public:
    GX_UDP_SOCKET() = default;
    GX_UDP_SOCKET(const GX_UDP_SOCKET&) = delete;
    GX_UDP_SOCKET& operator=(const GX_UDP_SOCKET&) = delete;

    GX_EVENT_CHANNEL<std::shared_ptr<GX_UDP_PACKET>> data_received_event;
    GX_EVENT_CHANNEL<int32_t> send_failed_event;

    const std::shared_ptr<GX_UDP_PACKET>& last_packet() const { return last_packet_; }
    bool is_open() const { return is_open_ && holds_id(); }
    int32_t port() const { return port_; }
    int32_t gxnet_socket_id() const override { return holds_id() ? gxnet_socket_id_ : -1; }

    // Opens the socket on a port (0: any free port) for datagrams of up to
    // packet_size bytes and registers it. A port that cannot be opened is
    // error udp_socket_open_failed. The socket must be held by a shared_ptr,
    // and the packet size lie in 1 to GXNET_UDP_MAX_DATAGRAM (error
    // should_never_happen otherwise, and nothing is opened). An open socket
    // is closed first, so after a failed open it is closed.
    void open(uint16_t port, int32_t packet_size = 1024);
    // Closes the socket; notices still on their way for it are dropped, and
    // so are the failures of the send_to calls made before (their datagrams
    // still go, through the layer's send socket). The port is free again when
    // this returns.
    void close();

    // Sends a packet to its address now; false when the layer sent it nowhere.
    bool send(const GX_UDP_PACKET& packet);
    // Resolves a host name on a thread of the layer, then sends the bytes
    // there from the main thread (through this socket when it is open, else
    // through the layer's send socket); a failure is published on
    // send_failed_event: 3050 when the name was not found, 3052 when the
    // datagram went nowhere, or when gxnet_quit abandoned the resolution
    // (nothing is sent then). Failures reach a socket held by a shared_ptr
    // and not closed since; one destroyed meanwhile still has its datagram
    // sent.
    void send_to(const std::string& hostname, uint16_t port, const std::string& bytes);

    void handle_send_failed(int32_t error_code) override;
    void handle_data_received() override;

private:
    // Sends once the name is resolved; a null socket (gone meanwhile) sends
    // through the layer's send socket and hears of no failure.
    static void finish_send_to(GX_UDP_SOCKET* socket, const GX_INET_SOCKET_ADDRESS& to, const std::string& bytes);

    bool holds_id() const;

    std::shared_ptr<GX_UDP_PACKET> last_packet_;
    bool is_open_ = false;
    int32_t port_ = 0;
    int32_t gxnet_socket_id_ = -1;
    uint32_t generation_ = 0;
    // Counts the closes: a send_to made before a close reports nothing.
    uint64_t closes_ = 0;
};
