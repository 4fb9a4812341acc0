/*
 * Routes the network layer's notices to the socket objects registered for them. A fixed table of
 * 1024 entries, indexed by layer id, holds the sockets, and a parallel flag marks ids whose socket
 * was closed by its owner. Listeners sit in a map keyed by port, connecting clients in a list
 * matched by the identity of their connect record, and name resolutions in a list of transaction
 * id and address pairs. Each handle_* operation looks up its target, raises should_never_happen
 * when nothing matches, and then calls the target. Notices about an existing socket pass through
 * notice_target, which drops those queued before the socket was closed.
 */
#include "engine/platform/gx_sockets.h"

#include <iterator>

#include "engine/platform/c/gxnet.h"
#include "engine/base/gx_error_handler.h"
#include "engine/platform/gx_socket_tcp.h"

namespace {

// Valid ids are 0 to 1023: -1 (no socket) and 1024 are both rejected.
bool is_valid_id(int32_t socket_id) { return socket_id >= 0 && socket_id < GX_SOCKETS::socket_count; }

// The callers carry on after it as though the pointer or id they checked were present.
[[noreturn]] void never_happens(const char* section) {
    error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {section});
}

}  // namespace

// Passing an empty maker installs the default, so the registry starts with a working maker.
GX_SOCKETS::GX_SOCKETS() { set_accepted_socket_maker(nullptr); }

void GX_SOCKETS::set_accepted_socket_maker(accepted_socket_maker maker) {
    if (maker) {
        accepted_socket_maker_ = std::move(maker);
    } else {
        accepted_socket_maker_ = [](int32_t socket_id) -> client_pointer {
            return GX_TCP_CLIENT_SOCKET::make_from_socket_id(socket_id);
        };
    }
}

std::shared_ptr<GX_SOCKET> GX_SOCKETS::socket(int32_t socket_id) const {
    // Ids come from SDL user events, which any application can post.
    if (!is_valid_id(socket_id)) return nullptr;
    // The range check above keeps the index inside the table.
    return sockets_[static_cast<std::size_t>(socket_id)];
}

void GX_SOCKETS::add_tcp_server(int32_t port, server_pointer server) {
    if (!server) never_happens("GX_SOCKETS.add_tcp_server: no listener");
    tcp_servers_[port] = std::move(server);
}

void GX_SOCKETS::add_waiting_socket(client_pointer client) {
    if (!client) never_happens("GX_SOCKETS.add_waiting_socket: no socket");
    waiting_sockets_.push_back(std::move(client));
}

void GX_SOCKETS::register_socket(int32_t socket_id, std::shared_ptr<GX_SOCKET> socket) {
    if (!is_valid_id(socket_id)) return;
    sockets_[static_cast<std::size_t>(socket_id)] = std::move(socket);
    // Clearing the flag stops drops by forgotten id; from here on, stale notices for this id are
    // caught only by their generation.
    forgotten_[static_cast<std::size_t>(socket_id)] = false;
}

void GX_SOCKETS::forget_socket(const GX_SOCKET& socket) {
    // The id is read from the socket itself. GX_UDP_SOCKET::close therefore calls this before
    // gxnet_udp_close, while the id still counts as its own.
    const int32_t id = socket.gxnet_socket_id();
    if (!is_valid_id(id)) return;
    sockets_[static_cast<std::size_t>(id)] = nullptr;
    forgotten_[static_cast<std::size_t>(id)] = true;
}

std::shared_ptr<GX_SOCKET> GX_SOCKETS::notice_target(int32_t socket_id, uint32_t generation, bool& dropped) const {
    if (!is_valid_id(socket_id)) {
        dropped = false;
        return nullptr;
    }
    // Posted for a socket that has been closed since; the id may belong to
    // another socket by now.
    if (generation != 0 && generation != gxnet_socket_generation(socket_id)) {
        dropped = true;
        return nullptr;
    }
    std::shared_ptr<GX_SOCKET> target = socket(socket_id);
    // An empty entry that was never forgotten leaves dropped false, so the caller raises
    // should_never_happen instead of ignoring the notice.
    dropped = !target && forgotten_[static_cast<std::size_t>(socket_id)];
    return target;
}

void GX_SOCKETS::remove_socket(const GX_SOCKET& socket) {
    const int32_t id = socket.gxnet_socket_id();
    // Unlike forget_socket, this leaves the forgotten flag unset, so a later notice for the id
    // counts as unmatched rather than dropped.
    if (is_valid_id(id)) sockets_[static_cast<std::size_t>(id)] = nullptr;
}

GX_SOCKETS::client_pointer GX_SOCKETS::take_waiting_socket(const void* address_record) {
    for (auto it = waiting_sockets_.begin(); it != waiting_sockets_.end(); ++it) {
        // Pointers are compared, not contents, so two connects to equal addresses stay distinct.
        if ((*it)->connect_record() == address_record) {
            client_pointer client = *it;
            waiting_sockets_.erase(it);
            return client;
        }
    }
    return nullptr;
}

void GX_SOCKETS::abandon_waiting_socket(const void* address_record, std::shared_ptr<const void> record_owner) {
    // Only a connect still waiting is recorded; for an unknown record nothing is kept, and its
    // later notice would be unmatched.
    if (!take_waiting_socket(address_record)) return;
    abandoned_connects_.emplace_back(address_record, std::move(record_owner));
}

bool GX_SOCKETS::take_abandoned_connect(const void* address_record) {
    for (auto it = abandoned_connects_.begin(); it != abandoned_connects_.end(); ++it) {
        if (it->first == address_record) {
            abandoned_connects_.erase(it);
            return true;
        }
    }
    return false;
}

void GX_SOCKETS::handle_tcp_connect_event(int32_t socket_id, const void* address_record) {
    if (!is_valid_id(socket_id)) never_happens("handle_tcp_connect_event");
    client_pointer client = take_waiting_socket(address_record);
    // The connect was given up while pending: the new connection is closed in the layer and never
    // registered.
    if (!client && take_abandoned_connect(address_record)) {
        gxnet_tcp_close(socket_id);  // nobody wants it any more
        return;
    }
    if (!client) never_happens("handle_tcp_connect_event");
    // The entry is in place before the client's handler runs.
    register_socket(socket_id, client);
    client->handle_connection_established(socket_id);
}

void GX_SOCKETS::handle_tcp_connect_failed_event(int32_t error_code, const void* address_record) {
    client_pointer client = take_waiting_socket(address_record);
    // A failure for an abandoned connect has no one to tell and is dropped.
    if (!client && take_abandoned_connect(address_record)) return;
    if (!client) never_happens("handle_tcp_connect_failed_event");
    client->handle_connection_failed(error_code);
}

void GX_SOCKETS::handle_tcp_accept_event(int32_t port, int32_t socket_id) {
    auto server = tcp_servers_.find(port);
    if (server == tcp_servers_.end() || !is_valid_id(socket_id)) never_happens("handle_tcp_accept_event");
    // Copies: the maker and the listener's subscribers may change the
    // registry (the listener table, the maker itself) while they run.
    const server_pointer listener = server->second;
    const accepted_socket_maker maker = accepted_socket_maker_;
    // A maker that yields null is treated like an unmatched notice.
    client_pointer client = maker ? maker(socket_id) : nullptr;
    if (!client) never_happens("GX_TCP_CLIENT_SOCKET.make_from_socket_id");
    register_socket(socket_id, client);
    listener->handle_connection_accepted(client);
}

void GX_SOCKETS::handle_tcp_receive_event(int32_t socket_id, uint32_t generation) {
    bool dropped = false;
    std::shared_ptr<GX_SOCKET> target = notice_target(socket_id, generation, dropped);
    if (dropped) return;
    if (!target) never_happens("handle_tcp_receive_event");
    target->handle_data_received();
}

void GX_SOCKETS::handle_tcp_close_event(int32_t socket_id, uint32_t generation) {
    bool dropped = false;
    std::shared_ptr<GX_SOCKET> target = notice_target(socket_id, generation, dropped);
    if (dropped) return;
    if (!target) never_happens("handle_tcp_close_event 2");
    // Under the id there must be a TCP client; a listener or UDP socket there is an error.
    auto client = std::dynamic_pointer_cast<GX_TCP_CLIENT_SOCKET_BASE>(target);
    if (!client) never_happens("handle_tcp_close_event 1");
    client->handle_connection_closed();
}

void GX_SOCKETS::handle_udp_receive_event(int32_t socket_id, uint32_t generation) {
    bool dropped = false;
    std::shared_ptr<GX_SOCKET> target = notice_target(socket_id, generation, dropped);
    if (dropped) return;
    if (!target) never_happens("handle_udp_receive_event");
    target->handle_data_received();
}

void GX_SOCKETS::handle_udp_send_event(int32_t socket_id, int32_t error_code, uint32_t generation) {
    bool dropped = false;
    std::shared_ptr<GX_SOCKET> target = notice_target(socket_id, generation, dropped);
    if (dropped) return;
    if (!target) never_happens("handle_udp_send_event 2");
    // Only a UDP socket can take a send failure.
    auto udp = std::dynamic_pointer_cast<GX_UDP_SOCKET_BASE>(target);
    if (!udp) never_happens("handle_udp_send_event 1");
    udp->handle_send_failed(error_code);
}

void GX_SOCKETS::handle_resolve_finished_event(int32_t transaction_id) {
    // The finished transactions leave the list before anyone hears of them:
    // a subscriber may start new requests (or handle further notices) and
    // must not find the list half walked.
    std::list<resolve_transaction> finished;
    auto it = resolve_transactions_.begin();
    while (it != resolve_transactions_.end()) {
        // The next position is saved first, because splice moves the node into finished. Every
        // entry with the id is taken, not just the first.
        auto next = std::next(it);
        if (it->first() == transaction_id) finished.splice(finished.end(), resolve_transactions_, it);
        it = next;
    }
    for (const resolve_transaction& done : finished) {
        // An entry without an address is skipped.
        if (done.second()) done.second()->resolve_finished_event().publish();
    }
}
