/*
 * Fills and reads the SDL_net record of each address. resolve writes the host straight into it;
 * resolve_async first registers the address under a new transaction id, so the registry holds it
 * while the layer's thread writes its record. The maker copies a peer's record into a fresh
 * address with no host name.
 */
#include "engine/platform/gx_socket_address.h"

#include <cstdio>

#include "engine/platform/c/gxnet.h"
#include "engine/base/gx_error_handler.h"
#include "engine/platform/gx_network_subsystem.h"

uint32_t GX_NETWORK_HELPER_FUNCTIONS::to_network_order_32(uint32_t value) { return SDL_SwapBE32(value); }

uint16_t GX_NETWORK_HELPER_FUNCTIONS::to_network_order_16(uint16_t value) { return SDL_SwapBE16(value); }

GX_INET_ADDRESS::GX_INET_ADDRESS() : hostname_("localhost") {
    ip_address_struct_.host = GX_NETWORK_HELPER_FUNCTIONS::to_network_order_32(0);
}

bool GX_INET_ADDRESS::resolve(const std::string& name, uint16_t port) {
    hostname_ = name;
    return gxnet_resolve_host(&ip_address_struct_, name.c_str(), port) == 0;
}

void GX_INET_ADDRESS::resolve_async(const std::string& name, uint16_t port) {
    // shared_from_this below needs an owning shared_ptr, so this is checked first.
    if (weak_from_this().expired()) {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen,
                                    {"GX_INET_ADDRESS.resolve_async: the address is not held by a shared_ptr"});
    }
    hostname_ = name;
    GX_SOCKETS& registry = network_subsystem().sockets();
    int32_t id = registry.new_transaction_id();
    // Registered before the request starts, so the registry already holds the address when the
    // layer's thread writes into its record.
    registry.add_resolve_transaction(id, shared_from_this());
    gxnet_resolve_host_async(&ip_address_struct_, hostname_.c_str(), port, id);
}

bool GX_INET_ADDRESS::is_resolved() const {
    // A failed or abandoned asynchronous resolution leaves its mark in the
    // host word, a failed direct one INADDR_NONE.
    const uint32_t host = ip_address_struct_.host;
    return host != GXNET_HOST_NOT_RESOLVED && host != GXNET_HOST_ABANDONED && host != INADDR_NONE;
}

bool GX_INET_ADDRESS::is_abandoned() const { return ip_address_struct_.host == GXNET_HOST_ABANDONED; }

std::string GX_INET_ADDRESS::out() const {
    // Swapped to host order so the top byte is the first octet: host bytes 10, 0, 0, 1 print as
    // 10.0.0.1.
    const uint32_t host = SDL_SwapBE32(ip_address_struct_.host);
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", (host >> 24) & 0xff, (host >> 16) & 0xff, (host >> 8) & 0xff,
                  host & 0xff, static_cast<unsigned>(SDL_SwapBE16(ip_address_struct_.port)));
    return text;
}

GX_INET_SOCKET_ADDRESS::GX_INET_SOCKET_ADDRESS(uint16_t port) {
    ip_address_struct_.port = GX_NETWORK_HELPER_FUNCTIONS::to_network_order_16(port);
}

std::shared_ptr<GX_INET_SOCKET_ADDRESS> GX_INET_SOCKET_ADDRESS::make_from_ip_address_struct(const IPaddress& record) {
    // Made with port 0, then the record is overwritten with the peer's host and port, both already
    // in network order.
    auto address = std::make_shared<GX_INET_SOCKET_ADDRESS>(0);
    address->hostname_.clear();
    address->ip_address_struct_ = IPaddress{};
    address->ip_address_struct_.host = record.host;
    address->ip_address_struct_.port = record.port;
    return address;
}
