// gx_socket_address.h: network addresses of the socket classes.
//
// GX_NETWORK_HELPER_FUNCTIONS converts to network byte order.
// GX_INET_ADDRESS owns one SDL_net address record (host and port, both in
// network byte order) and the channel that tells when an asynchronous name
// resolution into that record has finished; GX_INET_SOCKET_ADDRESS adds the
// ways of making one with a port. The record lives inside the object, so its
// address is stable for the object's life: the network layer's connect
// notices find their socket by that very record. Addresses are shared
// (std::shared_ptr), never copied.
#pragma once

#include <SDL/SDL_net.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/gx_sockets.h"

struct GX_NETWORK_HELPER_FUNCTIONS {
    // The value with its bytes in network (big-endian) order.
    static uint32_t to_network_order_32(uint32_t value);
    static uint16_t to_network_order_16(uint16_t value);
};

class GX_INET_ADDRESS : public GX_INET_ADDRESS_BASE, public std::enable_shared_from_this<GX_INET_ADDRESS> {
public:
    // make: any host (0), port 0, the local machine's name.
    GX_INET_ADDRESS();
    GX_INET_ADDRESS(const GX_INET_ADDRESS&) = delete;
    GX_INET_ADDRESS& operator=(const GX_INET_ADDRESS&) = delete;

    const std::string& hostname() const { return hostname_; }
    GX_EVENT_CHANNEL<>& resolve_finished_event() override { return resolve_finished_event_; }
    IPaddress& ip_address_struct() { return ip_address_struct_; }
    const IPaddress& ip_address_struct() const { return ip_address_struct_; }

    // Resolves a name into the record now; false when it cannot be found.
    bool resolve(const std::string& name, uint16_t port);
    // Starts resolving a name into the record; resolve_finished_event is
    // published when it is done (is_resolved tells how it went). The address
    // must be held by a shared_ptr (error should_never_happen otherwise, and
    // nothing starts): the registry keeps it until then.
    void resolve_async(const std::string& name, uint16_t port);
    // The record holds a resolved host (not a failure mark: INADDR_NONE, the
    // layer's GXNET_HOST_NOT_RESOLVED or GXNET_HOST_ABANDONED).
    bool is_resolved() const;
    // gxnet_quit abandoned the asynchronous resolution before it ended.
    bool is_abandoned() const;

    // "a.b.c.d:port".
    std::string out() const;

protected:
    std::string hostname_;
    GX_EVENT_CHANNEL<> resolve_finished_event_;
    IPaddress ip_address_struct_{};
};

class GX_INET_SOCKET_ADDRESS : public GX_INET_ADDRESS {
public:
    // make (port): any host and the port.
    explicit GX_INET_SOCKET_ADDRESS(uint16_t port);

    // An address with the host and port of a record, copied as stored and
    // with an empty host name.
    static std::shared_ptr<GX_INET_SOCKET_ADDRESS> make_from_ip_address_struct(const IPaddress& record);
};
