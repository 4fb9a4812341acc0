// gxnet.cpp: the network layer (C-style C++ with C linkage).
//
// Index of this file (search for "[SECTION]" to step from one to the next):
//   [SECTION] 1. state, error text and lock wrappers
//   [SECTION] 2. SDL_net wrappers (each under the library mutex)
//   [SECTION] 3. records and the UDP queue
//   [SECTION] 4. posting notices
//   [SECTION] 5. the network thread
//   [SECTION] 6. asynchronous request threads
//   [SECTION] 7. public operations
// One file on purpose: every section works on the same record table under
// the same two mutexes, and the locking rules below are easier to check in
// one place than across files sharing an internal header.
//
// Locks: the data mutex guards the table, the records and the flags; the
// library mutex is always taken inside it (or alone), never around it. The
// socket-set wait runs without either. Flags that other threads look at
// without the data mutex are atomics.

#include "engine/platform/c/gxnet.h"

#include <sys/select.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/c/gx_event_queue.h"

namespace {

// [SECTION] 1. state, error text and lock wrappers

struct gxnet_record {
    Uint8 type;   // 0 unused, 1 TCP listener, 2 TCP connection, 3 UDP socket
    Uint8 state;  // 1 idle, 2 ready, 4 closed, 8 to add, 16 to delete
    Uint8 watched;  // the handle is in the socket set
    Sint32 parameter;
    void* handle;
    Sint32 tcp_count;
    unsigned char tcp_buffer[GXNET_TCP_BUFFER_SIZE];
    Sint32 udp_count, udp_head, udp_tail;
    UDPpacket* udp_queue[GXNET_UDP_QUEUE_SIZE];
};

enum { TYPE_UNUSED = 0, TYPE_LISTENER = 1, TYPE_CONNECTION = 2, TYPE_UDP = 3 };
enum { STATE_IDLE = 1, STATE_READY = 2, STATE_CLOSED = 4, STATE_ADD = 8, STATE_DELETE = 16 };

// A started asynchronous thread, kept until it has been joined.
struct gxnet_async_thread {
    SDL_Thread* thread;
    std::atomic<int> finished;
    gxnet_async_thread* next;
};

gxnet_record* table[GXNET_MAX_SOCKETS];
int record_count = 0;
int next_free = 0;
SDLNet_SocketSet socket_set = nullptr;
int initialised = 0;

std::atomic<const char*> error_text{nullptr};
std::atomic<int> error_socket{-1};

SDL_mutex* data_mutex = nullptr;
SDL_mutex* library_mutex = nullptr;
SDL_cond* reader_condition = nullptr;
SDL_Thread* network_thread = nullptr;
std::atomic<int> done{0};
std::atomic<int> waiting_for_reader{0};
std::atomic<int> data_locked{0};
std::atomic<int> network_thread_ended{0};
std::atomic<unsigned long> network_passes{0};
UDPsocket udp_send_socket = nullptr;
gxnet_async_thread* async_threads = nullptr;  // under the data mutex
// Each id's generation (under the data mutex). Never reset, not even by
// gxnet_quit, so a generation is not handed out twice for one id.
Uint32 generations[GXNET_MAX_SOCKETS];

const char* const text_lock_data = "GXNET: can't lock Data mutex";
const char* const text_unlock_data = "GXNET: can't unlock Data mutex";
const char* const text_lock_library = "GXNET: can't lock SDLNet mutex";
const char* const text_unlock_library = "GXNET: can't unlock SDLNet mutex";
const char* const text_out_of_memory = "GXNET: out of memory";
const char* const text_cant_open = "GXNET: can't open a socket";
const char* const text_udp_send_failed = "GXNET: UDP send failed";
const char* const text_cant_resolve = "GXNET: can't resolve that host name or address";
const char* const text_cant_find = "GXNET: can't find that host name or address";
const char* const text_tcp_send_failed = "GXNET: can't send TCP data, expect a close event";
const char* const text_no_tcp_send = "GXNET: you can't do a TCP send on that socket";
const char* const text_no_mutex = "GXNET: can't create a mutex";
const char* const text_no_condition = "GXNET: can't create a condition variable";
const char* const text_no_udp_send_socket = "GXNET: can't open the UDP send socket";
const char* const text_no_network_thread = "GXNET: can't start the network thread";
const char* const text_check_failed = "GXNET: the CheckSockets call failed";
const char* const text_add_unused = "GXNET: trying to add an unused socket";
const char* const text_add_tcp = "GXNET: can't add a TCP socket to the socket set";
const char* const text_add_udp = "GXNET: can't add a UDP socket to the socket set";
const char* const text_invalid_type = "GXNET: invalid socket type, this should never happen";
const char* const text_delete_unused = "GXNET: trying to delete an unused socket";
const char* const text_delete_tcp = "GXNET: can't delete a TCP socket from the socket set";
const char* const text_delete_udp = "GXNET: can't delete a UDP socket from the socket set";
const char* const text_accept_failed = "GXNET: a TCP accept failed";
const char* const text_no_connect_thread = "GXNET: can't start the tcp connection thread";
const char* const text_no_resolve_thread = "GXNET: can't start the resolve thread";
const char* const text_no_send_thread = "GXNET: can't start the udp resolve and send thread";

void gxnet_set_error(const char* text, int socket_id) {
    error_text.store(text);
    error_socket.store(socket_id);
}

void lock_data() {
    if (SDL_mutexP(data_mutex) == -1) gxnet_set_error(text_lock_data, -1);
    data_locked.store(1);
}

void unlock_data() {
    data_locked.store(0);
    if (SDL_mutexV(data_mutex) == -1) gxnet_set_error(text_unlock_data, -1);
}

void lock_library() {
    if (SDL_mutexP(library_mutex) == -1) gxnet_set_error(text_lock_library, -1);
}

void unlock_library() {
    if (SDL_mutexV(library_mutex) == -1) gxnet_set_error(text_unlock_library, -1);
}

// Wakes a network thread that waits for a reader (data mutex held).
void wake_network_thread() {
    waiting_for_reader.store(0);
    SDL_CondSignal(reader_condition);
}

// [SECTION] 2. SDL_net wrappers (each under the library mutex)

int net_resolve_host(IPaddress* address, const char* host, Uint16 port) {
    lock_library();
    int result = SDLNet_ResolveHost(address, host, port);
    unlock_library();
    return result;
}

TCPsocket net_tcp_open(IPaddress* address) {
    lock_library();
    TCPsocket socket = SDLNet_TCP_Open(address);
    unlock_library();
    return socket;
}

void net_tcp_close(TCPsocket socket) {
    lock_library();
    SDLNet_TCP_Close(socket);
    unlock_library();
}

TCPsocket net_tcp_accept(TCPsocket server) {
    lock_library();
    TCPsocket socket = SDLNet_TCP_Accept(server);
    unlock_library();
    return socket;
}

int net_tcp_send(TCPsocket socket, const void* data, int length) {
    lock_library();
    int result = SDLNet_TCP_Send(socket, data, length);
    unlock_library();
    return result;
}

int net_tcp_recv(TCPsocket socket, void* data, int length) {
    lock_library();
    int result = SDLNet_TCP_Recv(socket, data, length);
    unlock_library();
    return result;
}

IPaddress* net_tcp_peer_address(TCPsocket socket) {
    lock_library();
    IPaddress* result = SDLNet_TCP_GetPeerAddress(socket);
    unlock_library();
    return result;
}

UDPsocket net_udp_open(Uint16 port) {
    lock_library();
    UDPsocket socket = SDLNet_UDP_Open(port);
    unlock_library();
    return socket;
}

void net_udp_close(UDPsocket socket) {
    lock_library();
    SDLNet_UDP_Close(socket);
    unlock_library();
}

int net_udp_send(UDPsocket socket, UDPpacket* packet) {
    lock_library();
    int result = SDLNet_UDP_Send(socket, -1, packet);
    unlock_library();
    return result;
}

int net_udp_recv(UDPsocket socket, UDPpacket* packet) {
    lock_library();
    int result = SDLNet_UDP_Recv(socket, packet);
    unlock_library();
    return result;
}

UDPpacket* net_alloc_packet(int size) {
    lock_library();
    UDPpacket* packet = SDLNet_AllocPacket(size);
    unlock_library();
    return packet;
}

void net_free_packet(UDPpacket* packet) {
    lock_library();
    SDLNet_FreePacket(packet);
    unlock_library();
}

int net_add_socket(void* handle) {
    lock_library();
    int result = SDLNet_AddSocket(socket_set, static_cast<SDLNet_GenericSocket>(handle));
    unlock_library();
    return result;
}

int net_del_socket(void* handle) {
    lock_library();
    int result = SDLNet_DelSocket(socket_set, static_cast<SDLNet_GenericSocket>(handle));
    unlock_library();
    return result;
}

// SDL_net watches its sockets with select(), which cannot take a descriptor
// at or above FD_SETSIZE (writing it into the set corrupts memory). Its
// TCP and UDP socket records both begin with the ready flag and the
// descriptor; a socket whose descriptor cannot be watched is refused.
struct sdlnet_socket_head {
    int ready;
    int channel;
};

bool is_watchable(void* handle) {
    const int fd = static_cast<sdlnet_socket_head*>(handle)->channel;
    return fd >= 0 && fd < FD_SETSIZE;
}

bool handle_ready(void* handle) {
    return handle != nullptr && static_cast<SDLNet_GenericSocket>(handle)->ready != 0;
}

// [SECTION] 3. records and the UDP queue

// The record of an id, or null when the id names no allocated record.
gxnet_record* record_of(int socket_id) {
    if (socket_id < 0 || socket_id >= record_count) return nullptr;
    return table[socket_id];
}

// The id's socket is gone (closed by the caller) or replaced (data mutex held).
void new_generation(int socket_id) {
    if (++generations[socket_id] == 0) generations[socket_id] = 1;  // 0 is "unknown"
}

// Ids outside the table have generation 0 (data mutex held).
Uint32 gxnet_socket_generation_locked(int socket_id) {
    return socket_id >= 0 && socket_id < GXNET_MAX_SOCKETS ? generations[socket_id] : 0;
}

int allocate_record(Uint8 type) {
    int id = -1;
    for (int looked = 0; looked < record_count; ++looked) {
        if (table[next_free]->type == TYPE_UNUSED) {
            id = next_free;
            break;
        }
        next_free = (next_free + 1) % record_count;
    }
    if (id == -1) {
        if (record_count >= GXNET_MAX_SOCKETS) return -1;
        gxnet_record* record = static_cast<gxnet_record*>(std::calloc(1, sizeof(gxnet_record)));
        if (record == nullptr) return -1;
        table[record_count] = record;
        id = record_count;
        ++record_count;
    }
    new_generation(id);
    gxnet_record* record = table[id];
    if (type == TYPE_UDP) {
        record->udp_count = 0;
        record->udp_head = 0;
        record->udp_tail = 0;
    } else {
        record->tcp_count = 0;
    }
    record->type = type;
    record->state = STATE_IDLE;
    record->handle = nullptr;
    record->watched = 0;
    return id;
}

int queue_append(gxnet_record* record, UDPpacket* packet) {
    if (record->udp_count == GXNET_UDP_QUEUE_SIZE) return -1;
    record->udp_queue[record->udp_tail] = packet;
    record->udp_tail = (record->udp_tail + 1) % GXNET_UDP_QUEUE_SIZE;
    ++record->udp_count;
    return 0;
}

UDPpacket* queue_take(gxnet_record* record) {
    if (record->udp_count == 0) return nullptr;
    UDPpacket* packet = record->udp_queue[record->udp_head];
    record->udp_head = (record->udp_head + 1) % GXNET_UDP_QUEUE_SIZE;
    --record->udp_count;
    return packet;
}

void free_record(int socket_id) {
    gxnet_record* record = record_of(socket_id);
    if (record == nullptr || record->type == TYPE_UNUSED) return;
    if (record->type == TYPE_UDP) {
        UDPpacket* packet;
        while ((packet = queue_take(record)) != nullptr) SDLNet_FreePacket(packet);
    }
    record->type = TYPE_UNUSED;
    record->state = STATE_IDLE;
    record->handle = nullptr;
}

// [SECTION] 4. posting notices

// Posts one notice. The poster holds the data mutex; it is released while the
// kit's push waits for room, so readers on the main thread can go on.
void send_event(int code, intptr_t data1, void* data2) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_USEREVENT;
    event.user.code = code;
    event.user.data1 = reinterpret_cast<void*>(data1);
    event.user.data2 = data2;
    if (data_locked.load()) {
        unlock_data();
        gx_eq_push(&event);
        lock_data();
    } else {
        std::fputs("gxnet - sendEvent: this should not happen\n", stdout);
        std::fflush(nullptr);
        std::exit(1);
    }
}

void send_event_value(int code, intptr_t data1, intptr_t data2) {
    send_event(code, data1, reinterpret_cast<void*>(data2));
}

// A socket id with a generation in the upper half of the data word.
intptr_t stamped(int socket_id, Uint32 generation) {
    if constexpr (sizeof(intptr_t) >= 8) {
        return static_cast<intptr_t>((static_cast<uint64_t>(generation) << 32) | static_cast<uint32_t>(socket_id));
    } else {
        return socket_id;
    }
}

// A notice about an existing socket, under the id's current generation
// (data mutex held).
void send_socket_event(int code, int socket_id, intptr_t data2) {
    send_event_value(code, stamped(socket_id, generations[socket_id]), data2);
}

void gxnet_report_error(const char* text, int socket_id) {
    send_event(GXNET_EVENT_ERROR, socket_id, const_cast<char*>(text));
}

// [SECTION] 5. the network thread

void add_to_set(int id, gxnet_record* record) {
    switch (record->type) {
    case TYPE_UNUSED:
        gxnet_report_error(text_add_unused, id);
        break;
    case TYPE_LISTENER:
    case TYPE_CONNECTION:
    case TYPE_UDP:
        if (net_add_socket(record->handle) == -1) {
            record->state = STATE_DELETE;
            gxnet_report_error(record->type == TYPE_UDP ? text_add_udp : text_add_tcp, id);
        } else {
            record->state = STATE_READY;
            record->watched = 1;
        }
        break;
    default:
        gxnet_report_error(text_invalid_type, id);
        break;
    }
}

void delete_from_set(int id, gxnet_record* record) {
    switch (record->type) {
    case TYPE_UNUSED:
        gxnet_report_error(text_delete_unused, id);
        break;
    case TYPE_LISTENER:
    case TYPE_CONNECTION:
        if (record->watched && net_del_socket(record->handle) == -1) gxnet_report_error(text_delete_tcp, id);
        net_tcp_close(static_cast<TCPsocket>(record->handle));
        free_record(id);
        break;
    case TYPE_UDP:
        if (record->watched && net_del_socket(record->handle) == -1) gxnet_report_error(text_delete_udp, id);
        net_udp_close(static_cast<UDPsocket>(record->handle));
        free_record(id);
        break;
    default:
        gxnet_report_error(text_invalid_type, id);
        break;
    }
}

// A closed connection stays readable for ever (end of stream): watching it
// would make every socket-set wait return at once and the thread spin. Its
// record, with the bytes still buffered, is kept until it is closed.
void stop_watching(int id, gxnet_record* record) {
    if (!record->watched) return;
    record->watched = 0;
    if (net_del_socket(record->handle) == -1) gxnet_report_error(text_delete_tcp, id);
}

void accept_connection(int id, gxnet_record* listener) {
    TCPsocket connection = net_tcp_accept(static_cast<TCPsocket>(listener->handle));
    if (connection == nullptr) return;
    int new_id = is_watchable(connection) ? allocate_record(TYPE_CONNECTION) : -1;
    if (new_id == -1) {
        net_tcp_close(connection);
        gxnet_report_error(text_accept_failed, id);
        return;
    }
    table[new_id]->handle = connection;
    table[new_id]->state = STATE_ADD;
    send_event_value(GXNET_EVENT_TCP_ACCEPT, new_id, listener->parameter);
}

void receive_tcp(int id, gxnet_record* record) {
    if (record->tcp_count >= GXNET_TCP_BUFFER_SIZE) {
        waiting_for_reader.store(1);
        return;
    }
    int was = record->tcp_count;
    int received = net_tcp_recv(static_cast<TCPsocket>(record->handle), record->tcp_buffer + was,
                                GXNET_TCP_BUFFER_SIZE - was);
    if (received <= 0) {
        record->state = STATE_CLOSED;
        stop_watching(id, record);
        send_socket_event(GXNET_EVENT_TCP_CLOSE, id, -1);
        return;
    }
    record->tcp_count += received;
    if (was == 0) send_socket_event(GXNET_EVENT_TCP_RECEIVE, id, -1);
}

void receive_udp(int id, gxnet_record* record) {
    if (record->udp_count >= GXNET_UDP_QUEUE_SIZE) {
        waiting_for_reader.store(1);
        return;
    }
    enum { QUEUE_FULL, NO_PACKET, NO_DATAGRAM } stop = QUEUE_FULL;
    UDPpacket* packet = nullptr;
    while (record->udp_count < GXNET_UDP_QUEUE_SIZE) {
        packet = net_alloc_packet(record->parameter);
        if (packet == nullptr) {
            stop = NO_PACKET;
            break;
        }
        if (net_udp_recv(static_cast<UDPsocket>(record->handle), packet) != 1) {
            stop = NO_DATAGRAM;
            break;
        }
        bool was_empty = record->udp_count == 0;
        queue_append(record, packet);
        packet = nullptr;
        if (was_empty) send_socket_event(GXNET_EVENT_UDP_RECEIVE, id, -1);
    }
    if (stop == NO_PACKET) {
        gxnet_report_error(text_out_of_memory, id);
    } else if (stop == NO_DATAGRAM) {
        net_free_packet(packet);
    }
}

void network_pass() {
    network_passes.fetch_add(1);
    if (SDLNet_CheckSockets(socket_set, GXNET_WAIT_MS) == -1) gxnet_set_error(text_check_failed, -1);
    lock_data();
    while (!done.load() && waiting_for_reader.load()) {
        data_locked.store(0);
        SDL_CondWait(reader_condition, data_mutex);
        data_locked.store(1);
    }
    for (int id = 0; id < record_count && !done.load(); ++id) {
        gxnet_record* record = table[id];
        if (record->state == STATE_ADD) {
            add_to_set(id, record);
        } else if (record->state == STATE_DELETE) {
            delete_from_set(id, record);
        } else if (record->type == TYPE_LISTENER && handle_ready(record->handle)) {
            accept_connection(id, record);
        } else if (record->type == TYPE_CONNECTION && record->state == STATE_READY &&
                   handle_ready(record->handle)) {
            receive_tcp(id, record);
        } else if (record->type == TYPE_CONNECTION && record->state == STATE_CLOSED) {
            stop_watching(id, record);  // a failed send closed it
        } else if (record->type == TYPE_UDP && record->state == STATE_READY && handle_ready(record->handle)) {
            receive_udp(id, record);
        }
    }
    unlock_data();
}

int network_thread_main(void*) {
    while (!done.load()) network_pass();
    network_thread_ended.store(1);
    return 0;
}

// [SECTION] 6. asynchronous request threads

enum { REQUEST_CONNECT_ADDRESS, REQUEST_CONNECT_NAME, REQUEST_RESOLVE, REQUEST_RESOLVE_SEND };

struct gxnet_request {
    int kind;
    gxnet_async_thread* tracker;
    IPaddress* address;
    char* host;
    Uint16 port;
    int transaction_id;
    int socket_id;
    Uint32 generation;  // the socket's when the request was made
    unsigned char* data;
    int length;
};

void free_request(gxnet_request* request) {
    std::free(request->host);
    std::free(request->data);
    std::free(request);
}

// Resolution happens outside the data mutex; it takes the library mutex
// because the resolver's C library calls are not safe to run concurrently.
int resolve_outside(IPaddress* address, const char* host, Uint16 port) {
    return net_resolve_host(address, host, port);
}

// A TCP socket the socket set cannot watch is of no use: closes it then.
TCPsocket watchable_or_closed(TCPsocket socket) {
    if (socket != nullptr && !is_watchable(socket)) {
        net_tcp_close(socket);
        return nullptr;
    }
    return socket;
}

// Opens a TCP socket on the address (a listener or a connection, by type)
// into a new record (data mutex held); -1 on failure.
int open_tcp_record(Uint8 type, IPaddress* address) {
    int id = allocate_record(type);
    if (id == -1) {
        gxnet_set_error(text_out_of_memory, -1);
        return -1;
    }
    TCPsocket socket = watchable_or_closed(net_tcp_open(address));
    if (socket == nullptr) {
        free_record(id);
        gxnet_set_error(text_cant_open, -1);
        return -1;
    }
    table[id]->handle = socket;
    table[id]->state = STATE_ADD;
    return id;
}

// Opens a TCP connection into a new record (data mutex held); -1 on failure.
int open_connection(IPaddress* address) { return open_tcp_record(TYPE_CONNECTION, address); }

// Takes a connection opened outside the data mutex into a new record (data
// mutex held); -1 when it could not be opened or kept.
int adopt_connection(TCPsocket socket) {
    socket = watchable_or_closed(socket);
    if (socket == nullptr) {
        gxnet_set_error(text_cant_open, -1);
        return -1;
    }
    int id = allocate_record(TYPE_CONNECTION);
    if (id == -1) {
        net_tcp_close(socket);
        gxnet_set_error(text_out_of_memory, -1);
        return -1;
    }
    table[id]->handle = socket;
    table[id]->state = STATE_ADD;
    return id;
}

// The asynchronous connects open their connection without the data mutex:
// a connect can take long (a far host, or a full backlog of a listener that
// this very layer serves), and holding the mutex meanwhile would stop the
// network thread and every read of the main thread.
TCPsocket connect_outside(IPaddress* address) { return SDLNet_TCP_Open(address); }

void post_connect_result(int id, IPaddress* address) {
    if (id >= 0) {
        send_event(GXNET_EVENT_TCP_CONNECT, id, address);
    } else {
        send_event(GXNET_EVENT_TCP_CONNECT_FAILED, GXNET_ERROR_NOT_CONNECTED, address);
    }
}

// A packet to send from the caller's bytes (not copied), unbound to a channel.
UDPpacket outgoing_packet(Uint8* data, int length, const IPaddress& address) {
    UDPpacket packet;
    std::memset(&packet, 0, sizeof packet);
    packet.channel = -1;
    packet.data = data;
    packet.len = length;
    packet.maxlen = length;
    packet.address = address;
    return packet;
}

// Sends go out through the caller's own open UDP socket, or through the
// layer's send socket when the id names none (data mutex held).
UDPsocket udp_socket_for_send(int socket_id) {
    gxnet_record* record = record_of(socket_id);
    return record != nullptr && record->type == TYPE_UDP && record->handle != nullptr
               ? static_cast<UDPsocket>(record->handle)
               : udp_send_socket;
}

int async_thread_main(void* argument) {
    gxnet_request* request = static_cast<gxnet_request*>(argument);
    gxnet_async_thread* tracker = request->tracker;
    switch (request->kind) {
    case REQUEST_CONNECT_ADDRESS: {
        TCPsocket socket = connect_outside(request->address);
        lock_data();
        post_connect_result(adopt_connection(socket), request->address);
        unlock_data();
        break;
    }
    case REQUEST_CONNECT_NAME: {
        int transaction_id = static_cast<int>(request->address->host);
        int resolved = resolve_outside(request->address, request->host, request->port);
        TCPsocket socket = resolved == -1 ? nullptr : connect_outside(request->address);
        lock_data();
        if (resolved == -1) {
            request->address->host = 1;
            send_event(GXNET_EVENT_TCP_CONNECT_FAILED, GXNET_ERROR_NOT_RESOLVED, request->address);
        } else {
            post_connect_result(adopt_connection(socket), request->address);
        }
        send_event_value(GXNET_EVENT_RESOLVE_FINISHED, transaction_id, -1);
        unlock_data();
        break;
    }
    case REQUEST_RESOLVE: {
        if (resolve_outside(request->address, request->host, request->port) == -1) request->address->host = 1;
        lock_data();
        send_event_value(GXNET_EVENT_RESOLVE_FINISHED, request->transaction_id, -1);
        unlock_data();
        break;
    }
    case REQUEST_RESOLVE_SEND: {
        int transaction_id = static_cast<int>(request->address->host);
        int resolved = resolve_outside(request->address, request->host, request->port);
        if (resolved == -1) {
            lock_data();
            request->address->host = 1;
            send_event_value(GXNET_EVENT_UDP_SEND_FAILED, stamped(request->socket_id, request->generation),
                             GXNET_ERROR_NOT_RESOLVED);
        } else {
            UDPpacket packet = outgoing_packet(request->data, request->length, *request->address);
            lock_data();
            if (net_udp_send(udp_socket_for_send(request->socket_id), &packet) == 0) {
                send_event_value(GXNET_EVENT_UDP_SEND_FAILED, stamped(request->socket_id, request->generation),
                                 GXNET_ERROR_UDP_NOT_SENT);
            }
        }
        send_event_value(GXNET_EVENT_RESOLVE_FINISHED, transaction_id, -1);
        unlock_data();
        break;
    }
    default:
        break;
    }
    free_request(request);
    tracker->finished.store(1);
    return 0;
}

// Joins the asynchronous threads that have ended (data mutex held).
void reap_async_threads() {
    gxnet_async_thread** link = &async_threads;
    while (*link != nullptr) {
        gxnet_async_thread* tracker = *link;
        if (tracker->finished.load()) {
            *link = tracker->next;
            SDL_WaitThread(tracker->thread, nullptr);
            delete tracker;
        } else {
            link = &tracker->next;
        }
    }
}

// Starts a request's thread (data mutex held); false when it cannot start,
// in which case the request is freed.
bool start_request(gxnet_request* request) {
    reap_async_threads();
    gxnet_async_thread* tracker = new (std::nothrow) gxnet_async_thread;
    if (tracker == nullptr) {
        free_request(request);
        return false;
    }
    tracker->finished.store(0);
    tracker->thread = nullptr;
    request->tracker = tracker;
    SDL_Thread* thread = SDL_CreateThread(async_thread_main, request);
    if (thread == nullptr) {
        delete tracker;
        free_request(request);
        return false;
    }
    tracker->thread = thread;
    tracker->next = async_threads;
    async_threads = tracker;
    return true;
}

gxnet_request* new_request(int kind, IPaddress* address, const char* host, Uint16 port) {
    gxnet_request* request = static_cast<gxnet_request*>(std::calloc(1, sizeof(gxnet_request)));
    if (request == nullptr) return nullptr;
    request->kind = kind;
    request->address = address;
    request->port = port;
    if (host != nullptr) {
        request->host = strdup(host);
        if (request->host == nullptr) {
            std::free(request);
            return nullptr;
        }
    }
    return request;
}

// Closes and frees every record and the socket set (layer shut down).
void free_socket_table() {
    for (int id = 0; id < record_count; ++id) {
        gxnet_record* record = table[id];
        if (record->type == TYPE_LISTENER || record->type == TYPE_CONNECTION) {
            if (record->handle != nullptr) net_tcp_close(static_cast<TCPsocket>(record->handle));
        } else if (record->type == TYPE_UDP) {
            if (record->handle != nullptr) net_udp_close(static_cast<UDPsocket>(record->handle));
            UDPpacket* packet;
            while ((packet = queue_take(record)) != nullptr) SDLNet_FreePacket(packet);
        }
        std::free(record);
        table[id] = nullptr;
    }
    record_count = 0;
    next_free = 0;
    lock_library();
    SDLNet_FreeSocketSet(socket_set);
    unlock_library();
    socket_set = nullptr;
}

bool is_network_notice(const SDL_Event& event) {
    return event.type == SDL_USEREVENT && event.user.code >= GXNET_EVENT_ERROR &&
           event.user.code <= GXNET_EVENT_RESOLVE_FINISHED;
}

}  // namespace

// [SECTION] 7. public operations

extern "C" {

int gxnet_init(void) {
    if (initialised) return 0;
    gxnet_set_error(nullptr, -1);
    done.store(0);
    waiting_for_reader.store(0);
    network_thread_ended.store(0);
    data_mutex = SDL_CreateMutex();
    if (data_mutex == nullptr) {
        gxnet_set_error(text_no_mutex, -1);
        return -1;
    }
    library_mutex = SDL_CreateMutex();
    if (library_mutex == nullptr) {
        gxnet_set_error(text_no_mutex, -1);
        return -1;
    }
    reader_condition = SDL_CreateCond();
    if (reader_condition == nullptr) {
        gxnet_set_error(text_no_condition, -1);
        return -1;
    }
    record_count = 0;
    next_free = 0;
    lock_library();
    socket_set = SDLNet_AllocSocketSet(GXNET_MAX_SOCKETS);
    unlock_library();
    if (socket_set == nullptr) {
        gxnet_set_error(text_out_of_memory, -1);
        return -1;
    }
    for (gxnet_record*& entry : table) entry = nullptr;
    udp_send_socket = net_udp_open(0);
    if (udp_send_socket == nullptr) {
        gxnet_set_error(text_no_udp_send_socket, -1);
        return -1;
    }
    network_thread = SDL_CreateThread(network_thread_main, nullptr);
    if (network_thread == nullptr) {
        gxnet_set_error(text_no_network_thread, -1);
        return -1;
    }
    initialised = 1;
    return 0;
}

void gxnet_quit(void) {
    if (!initialised) return;
    done.store(1);
    // Drain the queue so that no thread stays blocked in a push; events of
    // other origins are put back once the layer's threads have ended.
    SDL_Event kept[128];
    int kept_count = 0;
    SDL_Event event;
    auto drain = [&] {
        while (gx_eq_poll(&event)) {
            if (!is_network_notice(event) && kept_count < 128) kept[kept_count++] = event;
        }
    };
    drain();
    lock_data();
    wake_network_thread();
    unlock_data();
    // The threads may still be pushing into a full queue: keep draining
    // until every one of them has ended.
    while (true) {
        drain();
        lock_data();
        bool running = !network_thread_ended.load();
        for (gxnet_async_thread* t = async_threads; t != nullptr; t = t->next) {
            if (!t->finished.load()) running = true;
        }
        unlock_data();
        if (!running) break;
        SDL_Delay(1);
    }
    SDL_WaitThread(network_thread, nullptr);
    network_thread = nullptr;
    lock_data();
    reap_async_threads();
    unlock_data();
    drain();
    free_socket_table();
    net_udp_close(udp_send_socket);
    udp_send_socket = nullptr;
    SDL_DestroyMutex(data_mutex);
    SDL_DestroyMutex(library_mutex);
    SDL_DestroyCond(reader_condition);
    data_mutex = nullptr;
    library_mutex = nullptr;
    reader_condition = nullptr;
    gxnet_set_error(nullptr, -1);
    initialised = 0;
    for (int i = 0; i < kept_count; ++i) gx_eq_push(&kept[i]);
}

static int listen_on_address_locked(IPaddress* address) {
    int id = open_tcp_record(TYPE_LISTENER, address);
    if (id >= 0) table[id]->parameter = address->port;
    return id;
}

int gxnet_tcp_listen(Uint16 port) {
    lock_data();
    IPaddress address;
    int id = -1;
    if (net_resolve_host(&address, nullptr, port) == -1) {
        gxnet_set_error(text_cant_resolve, -1);
    } else {
        id = listen_on_address_locked(&address);
        if (id >= 0) table[id]->parameter = port;
    }
    unlock_data();
    return id;
}

int gxnet_tcp_listen_on_address(IPaddress* address) {
    lock_data();
    int id = listen_on_address_locked(address);
    unlock_data();
    return id;
}

int gxnet_tcp_connect(const char* host, Uint16 port) {
    lock_data();
    IPaddress address;
    int id = -1;
    if (net_resolve_host(&address, host, port) == -1) {
        gxnet_set_error(text_cant_find, -1);
    } else {
        id = open_connection(&address);
    }
    unlock_data();
    return id;
}

int gxnet_tcp_connect_to_address(IPaddress* address) {
    lock_data();
    int id = open_connection(address);
    unlock_data();
    return id;
}

void gxnet_tcp_connect_async(const char* host, Uint16 port, IPaddress* address, int transaction_id) {
    lock_data();
    gxnet_request* request = new_request(REQUEST_CONNECT_NAME, address, host, port);
    if (request != nullptr) {
        address->host = static_cast<Uint32>(transaction_id);
        if (!start_request(request)) gxnet_set_error(text_no_connect_thread, -1);
    }
    unlock_data();
}

void gxnet_tcp_connect_to_address_async(IPaddress* address) {
    lock_data();
    gxnet_request* request = new_request(REQUEST_CONNECT_ADDRESS, address, nullptr, 0);
    if (request == nullptr || !start_request(request)) gxnet_set_error(text_no_connect_thread, -1);
    unlock_data();
}

int gxnet_tcp_send(int socket_id, const void* data, int length) {
    lock_data();
    int result;
    gxnet_record* record = record_of(socket_id);
    if (record != nullptr && record->type == TYPE_CONNECTION &&
        (record->state == STATE_READY || record->state == STATE_ADD)) {
        if (length <= 0) {
            result = 0;
        } else if (net_tcp_send(static_cast<TCPsocket>(record->handle), data, length) == length) {
            result = length;
        } else {
            record->state = STATE_CLOSED;
            gxnet_set_error(text_tcp_send_failed, socket_id);
            send_socket_event(GXNET_EVENT_TCP_CLOSE, socket_id, -1);
            result = -2;
        }
    } else {
        gxnet_set_error(text_no_tcp_send, socket_id);
        result = -1;
    }
    unlock_data();
    return result;
}

int gxnet_tcp_read(int socket_id, void* buffer, int size) {
    lock_data();
    int n = 0;
    gxnet_record* record = record_of(socket_id);
    if (record != nullptr && record->type == TYPE_CONNECTION && size > 0) {
        n = size < record->tcp_count ? size : record->tcp_count;
        std::memcpy(buffer, record->tcp_buffer, static_cast<size_t>(n));
        std::memmove(record->tcp_buffer, record->tcp_buffer + n, static_cast<size_t>(record->tcp_count - n));
        record->tcp_count -= n;
    }
    wake_network_thread();
    unlock_data();
    return n;
}

void gxnet_tcp_close(int socket_id) {
    lock_data();
    gxnet_record* record = record_of(socket_id);
    if (record != nullptr && (record->type == TYPE_LISTENER || record->type == TYPE_CONNECTION)) {
        record->state = STATE_DELETE;
        new_generation(socket_id);
    }
    unlock_data();
}

IPaddress* gxnet_tcp_peer_address(int socket_id) {
    lock_data();
    IPaddress* address = nullptr;
    gxnet_record* record = record_of(socket_id);
    if (record != nullptr && record->type == TYPE_CONNECTION && record->handle != nullptr) {
        address = net_tcp_peer_address(static_cast<TCPsocket>(record->handle));
    }
    unlock_data();
    return address;
}

int gxnet_udp_open(Uint16 port, int packet_size) {
    lock_data();
    int id = allocate_record(TYPE_UDP);
    if (id == -1) {
        gxnet_set_error(text_out_of_memory, -1);
    } else {
        UDPsocket socket = net_udp_open(port);
        if (socket != nullptr && !is_watchable(socket)) {
            net_udp_close(socket);
            socket = nullptr;
        }
        if (socket == nullptr) {
            free_record(id);
            gxnet_set_error(text_cant_open, -1);
            id = -1;
        } else {
            table[id]->handle = socket;
            table[id]->parameter = packet_size;
            table[id]->state = STATE_ADD;
        }
    }
    unlock_data();
    return id;
}

int gxnet_udp_send(int socket_id, IPaddress* address, const void* data, int length) {
    lock_data();
    UDPpacket packet = outgoing_packet(static_cast<Uint8*>(const_cast<void*>(data)), length, *address);
    int result = 0;
    if (net_udp_send(udp_socket_for_send(socket_id), &packet) == 0) {
        gxnet_set_error(text_udp_send_failed, socket_id);
        result = -1;
    }
    unlock_data();
    return result;
}

void gxnet_udp_resolve_and_send_async(int socket_id, const char* host, Uint16 port, const void* data, int length,
                                      IPaddress* address, int transaction_id) {
    lock_data();
    gxnet_request* request = new_request(REQUEST_RESOLVE_SEND, address, host, port);
    unsigned char* copy = nullptr;
    if (request != nullptr && length > 0) {
        copy = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length)));
        if (copy == nullptr) {
            free_request(request);
            request = nullptr;
        } else {
            std::memcpy(copy, data, static_cast<size_t>(length));
        }
    }
    if (request == nullptr) {
        // A caller waits for the request's finish notice: post it, so that
        // running out of memory does not leave it waiting for ever.
        gxnet_set_error(text_out_of_memory, socket_id);
        send_event_value(GXNET_EVENT_RESOLVE_FINISHED, transaction_id, -1);
    } else {
        request->socket_id = socket_id;
        // The failure notice belongs to the socket that asked, not to a
        // later one that reuses the id before the request ends.
        request->generation = gxnet_socket_generation_locked(socket_id);
        request->data = copy;
        request->length = length > 0 ? length : 0;
        address->host = static_cast<Uint32>(transaction_id);
        if (!start_request(request)) gxnet_set_error(text_no_send_thread, socket_id);
    }
    unlock_data();
}

UDPpacket* gxnet_udp_read(int socket_id) {
    lock_data();
    UDPpacket* packet = nullptr;
    gxnet_record* record = record_of(socket_id);
    if (record != nullptr && record->type == TYPE_UDP) packet = queue_take(record);
    wake_network_thread();
    unlock_data();
    return packet;
}

void gxnet_udp_close(int socket_id) {
    lock_data();
    gxnet_record* record = record_of(socket_id);
    if (record != nullptr && record->type == TYPE_UDP) {
        record->state = STATE_DELETE;
        new_generation(socket_id);
    }
    unlock_data();
}

void gxnet_udp_free_packet(UDPpacket* packet) {
    if (library_mutex == nullptr) {
        SDLNet_FreePacket(packet);
        return;
    }
    net_free_packet(packet);
}

int gxnet_resolve_host(IPaddress* address, const char* host, Uint16 port) {
    return net_resolve_host(address, host, port);
}

void gxnet_resolve_host_async(IPaddress* address, const char* host, Uint16 port, int transaction_id) {
    lock_data();
    gxnet_request* request = new_request(REQUEST_RESOLVE, address, host, port);
    if (request != nullptr) {
        request->transaction_id = transaction_id;
        if (!start_request(request)) gxnet_set_error(text_no_resolve_thread, -1);
    }
    unlock_data();
}

const char* gxnet_error_text(void) { return error_text.load(); }

unsigned long gxnet_network_passes(void) { return network_passes.load(); }

int gxnet_event_code(const SDL_Event* event) { return event->user.code; }

int gxnet_event_socket(const SDL_Event* event) {
    return static_cast<int>(reinterpret_cast<intptr_t>(event->user.data1));
}

int gxnet_event_data(const SDL_Event* event) {
    return static_cast<int>(reinterpret_cast<intptr_t>(event->user.data2));
}

const char* gxnet_event_error(const SDL_Event* event) { return static_cast<const char*>(event->user.data2); }

unsigned gxnet_socket_generation(int socket_id) {
    if (!initialised) return gxnet_socket_generation_locked(socket_id);  // no other thread runs
    lock_data();
    const unsigned generation = gxnet_socket_generation_locked(socket_id);
    unlock_data();
    return generation;
}

unsigned gxnet_event_generation(const SDL_Event* event) {
    if constexpr (sizeof(intptr_t) >= 8) {
        return static_cast<unsigned>(reinterpret_cast<uintptr_t>(event->user.data1) >> 32);
    } else {
        return 0;
    }
}

}  // extern "C"
