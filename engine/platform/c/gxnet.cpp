// gxnet.cpp: the network layer (C-style C++ with C linkage).
//
// Index of this file (search for "[SECTION]" to step from one to the next):
//   [SECTION] 1. state, error text and lock wrappers
//   [SECTION] 2. SDL_net wrappers (under the library mutex, resolutions under the resolver lock) and descriptor calls
//   [SECTION] 3. records, byte queues and the UDP queue
//   [SECTION] 4. posting notices
//   [SECTION] 5. the network thread
//   [SECTION] 6. asynchronous request threads
//   [SECTION] 7. public operations
// One file on purpose: every section works on the same record table under
// the same locks, and the locking rules below are easier to check in one
// place than across files sharing an internal header.
//
// Locks, outermost first:
// - the request lock (never goes away: the asynchronous threads may outlive
//   the layer) orders the asynchronous threads' reporting against gxnet_quit;
// - the data mutex guards the table, the flags and which records are live;
//   the network thread holds it only for short sections that touch flags,
//   never while it sends, receives or accepts;
// - each record's own lock guards its byte queues and the I/O on its
//   descriptor, so a send on one connection never waits behind another's;
//   a record's type, state, handle and incarnation change only with both the
//   data mutex and the record lock held, and may be read under either;
// - the library mutex is taken around SDL_net calls, innermost.
// The resolver lock serialises name resolutions (the C library's resolver
// is not reentrant) without holding up anything else. Flags that other
// threads look at without a lock are atomics. No thread posts a notice (which
// may wait for room in the queue) while it holds a record lock, and the
// data mutex is released while the post waits.
//
// Nothing that waits for a peer runs under any of these locks: TCP bytes go
// out with non-blocking sends (what the peer does not take yet waits in the
// connection's send queue and is sent by the network thread as the peer
// reads), connects and name resolutions run outside them.
//
// The network thread watches the sockets through an epoll set, which holds
// no reference to a socket: a socket closed on any thread is gone at once
// (its port free again), and a readiness report about a record that has
// since been freed or taken again is recognised by the record's incarnation
// and dropped.

#include "engine/platform/c/gxnet.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"

namespace {
// [SECTION] 1. state, error text and lock wrappers

// A byte queue (receive and send buffers): a list of fixed-size blocks.
// Appending never copies what is already queued, and each block is freed as
// soon as its bytes have been taken, so a drained queue holds no storage.
struct byte_block {
    byte_block* next;  // GXNET_QUEUE_BLOCK_SIZE bytes follow
};

struct byte_queue {
    byte_block* head;
    byte_block* tail;
    Sint32 head_offset;  // taken bytes at the front of the head block
    Sint32 tail_fill;    // bytes written into the tail block
    Sint32 count;        // bytes queued
};

struct gxnet_record {
    std::mutex lock;  // the queues and the I/O on the handle
    // Changed with both the data mutex and `lock` held.
    Uint8 type;   // 0 unused, 1 TCP listener, 2 TCP connection, 3 UDP socket
    Uint8 state;  // 1 idle, 2 ready, 4 closed, 16 closing (output still going out)
    Uint8 backing_off;  // listener: accepting paused until retry_at
    Uint32 incarnation;  // changes whenever the record is freed or taken
    void* handle;
    Sint32 parameter;
    Uint32 retry_at;  // listener: when accepting is tried again
    // Under the data mutex only.
    Uint8 close_posted;   // connection: its close notice has been posted
    Uint8 accept_warned;  // listener: the pause has been reported
    // Under `lock`.
    Uint32 interest;     // the events the epoll set watches it for (0: not in the set)
    Uint8 input_ended;   // connection: the peer sends no more (end of its data)
    byte_queue in;       // connection: received bytes waiting for gxnet_tcp_read
    byte_queue out;      // connection: sent bytes the peer has not taken yet
    Uint32 last_progress;  // connection: when the send queue last shrank
    Uint8 output_shut;     // closing connection: its end of the data has been sent (FIN)
    Sint32 unacknowledged;  // closing connection: bytes in the system the peer had not acknowledged at the last look
    Uint8 lost_output;     // connection: bytes meant for the peer were dropped (it is reset when closed)
    Sint32 udp_count, udp_head, udp_tail;
    UDPpacket* udp_queue[GXNET_UDP_QUEUE_SIZE];
};

enum { TYPE_UNUSED = 0, TYPE_LISTENER = 1, TYPE_CONNECTION = 2, TYPE_UDP = 3 };
enum { STATE_IDLE = 1, STATE_READY = 2, STATE_CLOSED = 4, STATE_DELETE = 16 };

gxnet_record* table[GXNET_MAX_SOCKETS];
int record_count = 0;
int next_free = 0;
int epoll_fd = -1;
int initialised = 0;

std::atomic<const char*> error_text{nullptr};
std::atomic<int> error_socket{-1};

SDL_mutex* data_mutex = nullptr;
SDL_mutex* library_mutex = nullptr;
SDL_Thread* network_thread = nullptr;
std::atomic<int> done{0};
std::atomic<int> data_locked{0};
std::atomic<int> network_thread_ended{0};
std::atomic<unsigned long> network_passes{0};
// Storage held by all byte queues, in bytes (for tests and diagnostics).
std::atomic<long> queue_storage{0};
UDPsocket udp_send_socket = nullptr;
// Each id's generation (changed under the data mutex, read without it).
// Never reset, not even by gxnet_quit, so a generation is not handed out
// twice for one id; gxnet_quit moves every id on, so that no socket of an
// earlier run matches an id of the next.
std::atomic<Uint32> generations[GXNET_MAX_SOCKETS];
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
const char* const text_no_udp_send_socket = "GXNET: can't open the UDP send socket";
const char* const text_no_network_thread = "GXNET: can't start the network thread";
const char* const text_no_launcher_thread = "GXNET: can't start the request launcher thread";
const char* const text_bad_argument = "GXNET: a null pointer or a length out of range was passed";
const char* const text_no_descriptor_for_set = "GXNET: out of file descriptors, can't make the socket set";
const char* const text_no_event_queue =
    "GXNET: the event-queue kit is not running, gx_eq_init must come before gxnet_init";
const char* const text_no_kit_stopper = "GXNET: the event-queue kit takes no more stoppers";
// Set when the wait for activity fails (not posted).
const char* const text_check_failed = "GXNET: the CheckSockets call failed";
const char* const text_add_tcp = "GXNET: can't add a TCP socket to the socket set";
const char* const text_add_udp = "GXNET: can't add a UDP socket to the socket set";
const char* const text_accept_failed = "GXNET: a TCP accept failed";
const char* const text_no_connect_thread = "GXNET: can't start the tcp connection thread";
const char* const text_no_resolve_thread = "GXNET: can't start the resolve thread";
const char* const text_no_send_thread = "GXNET: can't start the udp resolve and send thread";
const char* const text_accept_paused = "GXNET: out of file descriptors, accepting paused until some are free";

void gxnet_set_error(const char* text, int socket_id) {
    error_text.store(text);
    error_socket.store(socket_id);
}

// The longest wait of this thread for one of the layer's locks since it
// last asked (gxnet_longest_wait_us), in microseconds.
thread_local long longest_wait_us = 0;

void note_wait(std::chrono::steady_clock::time_point since) {
    const long us = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since).count());
    if (us > longest_wait_us) longest_wait_us = us;
}

// A record lock or the request lock, its wait noted.
class lock_noting_wait {
public:
    explicit lock_noting_wait(std::mutex& lock) : lock_(lock) {
        if (lock_.try_lock()) return;
        const auto start = std::chrono::steady_clock::now();
        lock_.lock();
        note_wait(start);
    }
    ~lock_noting_wait() { lock_.unlock(); }
    lock_noting_wait(const lock_noting_wait&) = delete;
    lock_noting_wait& operator=(const lock_noting_wait&) = delete;

private:
    std::mutex& lock_;
};

// Both do nothing while the layer is not running (no mutex, no other thread).
void lock_data() {
    if (data_mutex == nullptr) return;
    const auto start = std::chrono::steady_clock::now();
    if (SDL_mutexP(data_mutex) == -1) gxnet_set_error(text_lock_data, -1);
    note_wait(start);
    data_locked.store(1);
}

void unlock_data() {
    if (data_mutex == nullptr) return;
    data_locked.store(0);
    if (SDL_mutexV(data_mutex) == -1) gxnet_set_error(text_unlock_data, -1);
}

void lock_library() {
    const auto start = std::chrono::steady_clock::now();
    if (SDL_mutexP(library_mutex) == -1) gxnet_set_error(text_lock_library, -1);
    note_wait(start);
}

void unlock_library() {
    if (SDL_mutexV(library_mutex) == -1) gxnet_set_error(text_unlock_library, -1);
}

// The locks that outlive the layer (made once, never destroyed: threads
// that the layer no longer waits for may still take them).
std::mutex& request_lock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::mutex& resolver_lock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// The layer's run: changes at every gxnet_quit, so that an asynchronous
// request of an earlier run can tell it must not report (request lock held).
Uint32 current_run = 1;
// Requests that have left the list and are posting their outcome. They post
// without the request lock, so that a full event queue never keeps the main
// thread from starting a request; quit waits for them instead.
std::atomic<int> reports_in_progress{0};

// [SECTION] 2. SDL_net wrappers (under the library mutex, resolutions under the resolver lock) and descriptor calls

// A resolution may wait long for a name server: it holds neither the data
// mutex nor the library mutex, only the resolver lock.
int net_resolve_host(IPaddress* address, const char* host, Uint16 port) {
    // No host is the any-address: nothing is looked up, so a listener never
    // waits behind someone else's lookup.
    if (host == nullptr) return SDLNet_ResolveHost(address, nullptr, port);
    std::lock_guard<std::mutex> guard(resolver_lock());
    return SDLNet_ResolveHost(address, host, port);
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

// SDL_net's TCP and UDP socket records both begin with the ready flag and
// the descriptor. The layer never hands a descriptor to select() (SDL_net's
// socket-set check and its UDP receive do): a socket may have any descriptor
// the process is allowed, also 1024 and above.
struct sdlnet_socket_head {
    int ready;
    int channel;
};

int descriptor_of(void* handle) { return static_cast<sdlnet_socket_head*>(handle)->channel; }

void set_non_blocking(void* handle) {
    const int fd = descriptor_of(handle);
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The longest queue of connections the system lets a listener keep.
int listen_backlog() {
    static const int backlog = [] {
        int value = SOMAXCONN;
        if (FILE* file = std::fopen("/proc/sys/net/core/somaxconn", "r")) {
            int read_value = 0;
            if (std::fscanf(file, "%d", &read_value) == 1 && read_value > 0) value = read_value;
            std::fclose(file);
        }
        return value;
    }();
    return backlog;
}

// Bytes sent and received straight on the descriptor, never waiting: the
// sockets are blocking for SDL_net's sake, the flag makes each call return
// at once. -1 with errno EAGAIN means "not now", other errors are failures.
ssize_t socket_send(void* handle, const void* data, size_t length) {
    ssize_t n;
    do {
        n = ::send(descriptor_of(handle), data, length, MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t socket_receive(void* handle, void* data, size_t length) {
    ssize_t n;
    do {
        n = ::recv(descriptor_of(handle), data, length, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    return n;
}

// One waiting datagram into the packet, as SDL_net's receive fills it
// (which looks at the descriptor through select()): 1, or 0 when none waits.
int net_udp_recv(UDPsocket socket, UDPpacket* packet) {
    sockaddr_in from{};
    socklen_t from_length = sizeof from;
    ssize_t n;
    do {
        n = ::recvfrom(descriptor_of(socket), packet->data, static_cast<size_t>(packet->maxlen), MSG_DONTWAIT,
                       reinterpret_cast<sockaddr*>(&from), &from_length);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return 0;
    packet->len = static_cast<int>(n);
    packet->status = static_cast<int>(n);
    packet->channel = -1;
    packet->address.host = from.sin_addr.s_addr;
    packet->address.port = from.sin_port;
    return 1;
}

bool would_block(ssize_t result) { return result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK); }

// [SECTION] 3. records, byte queues and the UDP queue

// The record of an id, or null when the id names no allocated record.
gxnet_record* record_of(int socket_id) {
    if (socket_id < 0 || socket_id >= record_count) return nullptr;
    return table[socket_id];
}

// The id's socket is gone (closed by the caller) or replaced (data mutex held).
void new_generation(int socket_id) {
    Uint32 next = generations[socket_id].load() + 1;
    if (next == 0) next = 1;  // 0 is "unknown"
    generations[socket_id].store(next);
}

// Ids outside the table have generation 0 (any thread).
Uint32 gxnet_socket_generation_locked(int socket_id) {
    return socket_id >= 0 && socket_id < GXNET_MAX_SOCKETS ? generations[socket_id].load() : 0;
}

// Byte queues. All of them run under their record's lock.

// A block's bytes follow its header.
unsigned char* bytes_of(byte_block* block) { return reinterpret_cast<unsigned char*>(block + 1); }

// No thread allocates or frees blocks under a lock of the layer (the memory
// system can take long, and other threads would wait): a thread takes blocks
// it made ready beforehand, and the blocks it frees go once it holds no lock
// (free_deferred_blocks, at the end of every call and pass that may free).
thread_local byte_block* ready_blocks = nullptr;
thread_local int ready_count = 0;
thread_local byte_block* blocks_to_free = nullptr;
thread_local int blocks_to_free_count = 0;

enum {
    // Blocks the network thread keeps ready for the receives of a pass.
    READY_BLOCKS = 2,
    // Blocks a sending thread keeps ready between sends: enough for a
    // 128 KiB send, so that sends of that size allocate nothing.
    READY_BLOCKS_FOR_SENDS = 4,
    // From this many blocks freed at once, the reaper frees them.
    REAPED_FROM = 16
};

void free_chain(byte_block* chain) {
    while (chain != nullptr) {
        byte_block* next = chain->next;
        std::free(chain);
        chain = next;
    }
}

// Freeing thousands of blocks (the queues a quit or a failed connection
// drops) one by one can hold a thread up for seconds: the heap may give
// memory back to the system after each block, and each time every core
// stops for it, which on a loaded machine takes long. A batch goes to the
// reaper thread instead, which frees it lowest address first, so that the
// heap gives a freed run back in one piece. The reaper ends when nothing is
// left; the next reaper joins it, and the exit handler joins the last one.
struct block_reaper {
    std::mutex lock;
    byte_block* pending = nullptr;  // under lock
    std::thread thread;             // under lock: the last reaper started
    std::thread ended;              // under lock: the one before, which it joins
    bool running = false;           // under lock
    std::atomic<bool> stopping{false};  // exit: the rest stays (reachable, so not a leak)
};

block_reaper& reaper() {
    static block_reaper* r = new block_reaper;
    return *r;
}

void reaper_main() {
    block_reaper& r = reaper();
    std::unique_lock<std::mutex> guard(r.lock);
    std::thread previous = std::move(r.ended);
    guard.unlock();
    if (previous.joinable()) previous.join();
    guard.lock();
    while (r.pending != nullptr && !r.stopping.load()) {
        byte_block* chain = r.pending;
        r.pending = nullptr;
        guard.unlock();
        size_t n = 0;
        for (byte_block* b = chain; b != nullptr; b = b->next) ++n;
        byte_block** sorted = new (std::nothrow) byte_block*[n];
        if (sorted == nullptr) {
            free_chain(chain);
            guard.lock();
            continue;
        }
        for (size_t i = 0; chain != nullptr; chain = chain->next) sorted[i++] = chain;
        std::sort(sorted, sorted + n, std::less<byte_block*>());
        size_t freed = 0;
        for (; freed < n && !r.stopping.load(); ++freed) std::free(sorted[freed]);
        guard.lock();
        for (size_t i = freed; i < n; ++i) {
            sorted[i]->next = r.pending;
            r.pending = sorted[i];
        }
        delete[] sorted;
    }
    r.running = false;
}

void reap(byte_block* chain) {
    block_reaper& r = reaper();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        byte_block* last = chain;
        while (last->next != nullptr) last = last->next;
        last->next = r.pending;
        r.pending = chain;
        if (r.running || r.stopping.load()) return;
        r.ended = std::move(r.thread);
        try {
            r.thread = std::thread(reaper_main);
            r.running = true;
            return;
        } catch (const std::system_error&) {
            r.thread = std::move(r.ended);
            chain = r.pending;  // no thread: freed here after all
            r.pending = nullptr;
        }
    }
    free_chain(chain);
}

// At exit: the reaper stops and is joined (what it has not freed yet stays
// reachable). Any thread.
void stop_reaper() {
    block_reaper& r = reaper();
    std::thread last;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        r.stopping.store(true);
        last = std::move(r.thread);
    }
    if (last.joinable()) last.join();
}

void make_blocks_ready(int wanted = READY_BLOCKS) {
    while (ready_count < wanted) {
        byte_block* block = static_cast<byte_block*>(std::malloc(sizeof(byte_block) + GXNET_QUEUE_BLOCK_SIZE));
        if (block == nullptr) return;
        block->next = ready_blocks;
        ready_blocks = block;
        ++ready_count;
    }
}

void free_deferred_blocks() {
    byte_block* chain = blocks_to_free;
    if (chain == nullptr) return;
    const bool many = blocks_to_free_count >= REAPED_FROM;
    blocks_to_free = nullptr;
    blocks_to_free_count = 0;
    if (many) {
        reap(chain);
    } else {
        free_chain(chain);
    }
}

// The thread keeps at most `kept` ready blocks (and frees those it freed).
void trim_ready_blocks(int kept = 0) {
    while (ready_count > kept) {
        byte_block* block = ready_blocks;
        ready_blocks = block->next;
        --ready_count;
        block->next = blocks_to_free;
        blocks_to_free = block;
        ++blocks_to_free_count;
    }
    free_deferred_blocks();
}

byte_block* new_block() {
    byte_block* block;
    if (ready_blocks == nullptr) return nullptr;  // none ready (out of memory): the caller copes
    block = ready_blocks;
    ready_blocks = block->next;
    --ready_count;
    queue_storage.fetch_add(GXNET_QUEUE_BLOCK_SIZE);
    block->next = nullptr;
    return block;
}

void free_block(byte_block* block) {
    queue_storage.fetch_sub(GXNET_QUEUE_BLOCK_SIZE);
    block->next = blocks_to_free;
    blocks_to_free = block;
    ++blocks_to_free_count;
}

// Room for writing at the back, a block added when the last one is full;
// null when no block can be had.
unsigned char* queue_room(byte_queue& queue, Sint32& room) {
    if (queue.tail == nullptr || queue.tail_fill == GXNET_QUEUE_BLOCK_SIZE) {
        byte_block* block = new_block();
        if (block == nullptr) return nullptr;
        if (queue.tail == nullptr) {
            queue.head = block;
            queue.head_offset = 0;
        } else {
            queue.tail->next = block;
        }
        queue.tail = block;
        queue.tail_fill = 0;
    }
    room = GXNET_QUEUE_BLOCK_SIZE - queue.tail_fill;
    return bytes_of(queue.tail) + queue.tail_fill;
}

// `n` bytes written into the room are now queued.
void queue_commit(byte_queue& queue, Sint32 n) {
    queue.tail_fill += n;
    queue.count += n;
}

// Appends all the bytes or none (false: out of memory).
bool queue_append(byte_queue& queue, const unsigned char* bytes, Sint32 length) {
    // Every block first, so a failure leaves the queue as it was.
    const Sint32 free_in_tail = queue.tail != nullptr ? GXNET_QUEUE_BLOCK_SIZE - queue.tail_fill : 0;
    byte_block* extra = nullptr;
    byte_block** link = &extra;
    for (Sint32 more = length - free_in_tail; more > 0; more -= GXNET_QUEUE_BLOCK_SIZE) {
        *link = new_block();
        if (*link == nullptr) {
            while (extra != nullptr) {
                byte_block* next = extra->next;
                free_block(extra);
                extra = next;
            }
            return false;
        }
        link = &(*link)->next;
    }
    if (queue.tail == nullptr && extra != nullptr) {
        queue.head = queue.tail = extra;
        queue.head_offset = queue.tail_fill = 0;
        extra = extra->next;
        queue.tail->next = nullptr;
    }
    while (length > 0) {
        if (queue.tail_fill == GXNET_QUEUE_BLOCK_SIZE) {
            queue.tail->next = extra;
            queue.tail = extra;
            extra = extra->next;
            queue.tail->next = nullptr;
            queue.tail_fill = 0;
        }
        const Sint32 n = length < GXNET_QUEUE_BLOCK_SIZE - queue.tail_fill ? length : GXNET_QUEUE_BLOCK_SIZE - queue.tail_fill;
        std::memcpy(bytes_of(queue.tail) + queue.tail_fill, bytes, static_cast<size_t>(n));
        queue_commit(queue, n);
        bytes += n;
        length -= n;
    }
    return true;
}

// The bytes at the front that lie in one piece (their count).
Sint32 queue_front(const byte_queue& queue, const unsigned char*& bytes) {
    if (queue.count == 0) return 0;
    bytes = bytes_of(queue.head) + queue.head_offset;
    const Sint32 end = queue.head == queue.tail ? queue.tail_fill : GXNET_QUEUE_BLOCK_SIZE;
    return end - queue.head_offset;
}

// Drops `n` bytes from the front; the blocks emptied are freed at once.
void queue_drop(byte_queue& queue, Sint32 n) {
    queue.count -= n;
    queue.head_offset += n;
    while (queue.head != nullptr) {
        const Sint32 end = queue.head == queue.tail ? queue.tail_fill : GXNET_QUEUE_BLOCK_SIZE;
        if (queue.head_offset < end && queue.count > 0) break;
        queue.head_offset -= end;
        byte_block* next = queue.head->next;
        free_block(queue.head);
        queue.head = next;
        if (next == nullptr) {
            queue.tail = nullptr;
            queue.head_offset = queue.tail_fill = 0;
        }
    }
}

// Takes up to `size` bytes from the front into `buffer`; their count.
Sint32 queue_read(byte_queue& queue, unsigned char* buffer, Sint32 size) {
    Sint32 taken = 0;
    while (taken < size && queue.count > 0) {
        const unsigned char* front;
        Sint32 n = queue_front(queue, front);
        if (n > size - taken) n = size - taken;
        std::memcpy(buffer + taken, front, static_cast<size_t>(n));
        queue_drop(queue, n);
        taken += n;
    }
    return taken;
}

void queue_release(byte_queue& queue) {
    while (queue.head != nullptr) {
        byte_block* next = queue.head->next;
        free_block(queue.head);
        queue.head = next;
    }
    queue = byte_queue{nullptr, nullptr, 0, 0, 0};
}

int udp_queue_append(gxnet_record* record, UDPpacket* packet) {
    if (record->udp_count == GXNET_UDP_QUEUE_SIZE) return -1;
    record->udp_queue[record->udp_tail] = packet;
    record->udp_tail = (record->udp_tail + 1) % GXNET_UDP_QUEUE_SIZE;
    ++record->udp_count;
    return 0;
}

UDPpacket* udp_queue_take(gxnet_record* record) {
    if (record->udp_count == 0) return nullptr;
    UDPpacket* packet = record->udp_queue[record->udp_head];
    record->udp_head = (record->udp_head + 1) % GXNET_UDP_QUEUE_SIZE;
    --record->udp_count;
    return packet;
}

// The epoll set. A record's tag carries its id and its incarnation, so that
// a report about a record freed (or taken again) meanwhile is known as such.
uint64_t watch_tag(int id, const gxnet_record* record) {
    return (static_cast<uint64_t>(record->incarnation) << 32) | static_cast<uint32_t>(id);
}

// The events a record wants to hear of now (record lock held): a socket is
// watched for reading only while it can take what it would read (a
// connection whose buffer is full, whose peer has ended its data or which
// failed, a UDP socket whose queue is full and a listener that cannot accept
// now would otherwise make every wait return at once), and a connection for
// writing only while bytes wait to go out.
Uint32 wanted_events(const gxnet_record* record) {
    Uint32 events = 0;
    switch (record->type) {
    case TYPE_LISTENER:
        if (record->state == STATE_READY && !record->backing_off) events = EPOLLIN;
        break;
    case TYPE_CONNECTION:
        if (record->state == STATE_READY && !record->input_ended && record->in.count < GXNET_TCP_RECEIVE_LIMIT) {
            events |= EPOLLIN;
        }
        if ((record->state == STATE_READY || record->state == STATE_DELETE) && record->out.count > 0) events |= EPOLLOUT;
        break;
    case TYPE_UDP:
        if (record->state == STATE_READY && record->udp_count < GXNET_UDP_QUEUE_SIZE) events = EPOLLIN;
        break;
    default:
        break;
    }
    return events;
}

// Brings the record's place in the epoll set in line with what it wants
// (record lock held; any thread). A record that wants nothing leaves the set
// altogether: the set reports hang-ups and errors whatever it is asked for,
// and a socket nobody serves would make every wait return at once.
// False when the set refused it.
bool update_watch(int id, gxnet_record* record) {
    const Uint32 wanted = record->handle != nullptr ? wanted_events(record) : 0;
    if (wanted == record->interest) return true;
    const int fd = descriptor_of(record->handle);
    int result;
    if (wanted == 0) {
        result = ::epoll_ctl(epoll_fd, EPOLL_CTL_DEL, fd, nullptr);
    } else {
        epoll_event event{};
        event.events = wanted;
        event.data.u64 = watch_tag(id, record);
        result = ::epoll_ctl(epoll_fd, record->interest == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event);
    }
    if (result == -1 && wanted != 0) return false;
    record->interest = wanted;
    return true;
}

// Takes a record for a new socket (data mutex held); -1 when none is left.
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
        gxnet_record* record = new (std::nothrow) gxnet_record();
        if (record == nullptr) return -1;
        table[record_count] = record;
        id = record_count;
        ++record_count;
    }
    new_generation(id);
    gxnet_record* record = table[id];
    lock_noting_wait guard(record->lock);
    // A freed record keeps nothing of its last socket (free_record), so
    // only what a new socket starts with is set here.
    ++record->incarnation;
    record->type = type;
    record->state = STATE_IDLE;
    record->handle = nullptr;
    return id;
}

// A connection whose bytes meant for its peer cannot all go (still queued
// here, or dropped when it failed) is reset when its descriptor closes
// instead of ending its data, so that the peer can tell it did not get
// everything (record lock held, handle set).
void reset_if_output_lost(gxnet_record* record) {
    if (record->type != TYPE_CONNECTION || (record->out.count == 0 && !record->lost_output)) return;
    linger abort_on_close{1, 0};
    ::setsockopt(descriptor_of(record->handle), SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
}

// Frees a record (data mutex and record lock held): its socket leaves the
// epoll set and is closed, its queues give back their storage, and every
// flag of the socket goes with it, so nothing of it is left for the next
// socket of the id nor for a pass that still holds a report about it.
void free_record_locked(gxnet_record* record) {
    if (record->type == TYPE_UNUSED) return;
    if (record->handle != nullptr) {
        if (record->interest != 0) ::epoll_ctl(epoll_fd, EPOLL_CTL_DEL, descriptor_of(record->handle), nullptr);
        reset_if_output_lost(record);
        if (record->type == TYPE_UDP) {
            net_udp_close(static_cast<UDPsocket>(record->handle));
        } else {
            net_tcp_close(static_cast<TCPsocket>(record->handle));
        }
    }
    UDPpacket* packet;
    while ((packet = udp_queue_take(record)) != nullptr) SDLNet_FreePacket(packet);
    record->udp_head = record->udp_tail = 0;
    queue_release(record->in);
    queue_release(record->out);
    record->interest = 0;
    record->input_ended = 0;
    record->output_shut = 0;
    record->unacknowledged = 0;
    record->lost_output = 0;
    record->backing_off = 0;
    record->close_posted = 0;
    record->accept_warned = 0;
    record->parameter = 0;
    record->handle = nullptr;
    record->state = STATE_IDLE;
    record->type = TYPE_UNUSED;
    ++record->incarnation;
}

// The same, taking the record lock (data mutex held).
void free_record(int socket_id) {
    gxnet_record* record = record_of(socket_id);
    if (record == nullptr) return;
    lock_noting_wait guard(record->lock);
    free_record_locked(record);
}

// Hands a record its open socket (data mutex held), watched from now on
// unless `watch` is false. When the epoll set refuses it, the record is
// freed (its socket closed) and the result is false.
bool record_takes(int id, void* handle, Sint32 parameter, bool watch = true) {
    gxnet_record* record = table[id];
    lock_noting_wait guard(record->lock);
    record->handle = handle;
    record->parameter = parameter;
    record->state = STATE_READY;
    if (!watch || update_watch(id, record)) return true;
    free_record_locked(record);
    return false;
}

// [SECTION] 4. posting notices

// One network notice as the event loop reads it.
SDL_Event notice(int code, intptr_t data1, void* data2) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_USEREVENT;
    event.user.code = code;
    event.user.data1 = reinterpret_cast<void*>(data1);
    event.user.data2 = data2;
    return event;
}

// Posts one notice. The poster holds the data mutex; it is released while the
// kit's push waits for room, so readers on the main thread can go on.
void send_event(int code, intptr_t data1, void* data2) {
    SDL_Event event = notice(code, data1, data2);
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
    send_event_value(code, stamped(socket_id, generations[socket_id].load()), data2);
}

void gxnet_report_error(const char* text, int socket_id) {
    send_event(GXNET_EVENT_ERROR, socket_id, const_cast<char*>(text));
}

// [SECTION] 5. the network thread
//
// A pass: wait on the epoll set (no lock); note the work to do under the
// data mutex (flags only, never any socket's bytes); do each socket's I/O
// under that socket's lock alone; then, under the data mutex again, apply
// what the I/O found and post the notices. The main thread therefore waits
// for the data mutex only while the thread walks flags or frees a record,
// and for a record lock only while one non-blocking call runs on that very
// socket.

// One socket's work in a pass, and what came of it.
struct pass_work {
    int id;
    gxnet_record* record;
    Uint32 incarnation;  // the record's when the work was noted
    Uint32 generation;   // the id's, for the notices
    Uint32 events;       // what the epoll set reported (0: nothing)
    Sint32 port;         // listener: the port its accept notices carry
    // Outcome.
    bool received = false;    // bytes arrived in an empty buffer, or datagrams in an empty queue
    bool input_ended = false;  // the peer sends no more
    bool failed = false;      // the connection can no longer carry bytes
    bool finished = false;    // a closing connection has sent all it will: free it
    bool back_off = false;    // listener: nothing could be accepted
    bool out_of_descriptors = false;
    bool out_of_memory = false;  // UDP: no packet could be had
    std::vector<TCPsocket> accepted;

    pass_work(int id_, gxnet_record* record_, Uint32 generation_, Uint32 events_)
        : id(id_), record(record_), incarnation(record_->incarnation), generation(generation_), events(events_),
          port(record_->parameter) {}
};

enum {
    MAX_EVENTS_PER_PASS = 256,
    // Bytes one connection's queue sends in one pass at most (the rest goes
    // in the next pass, which comes at once while the peer takes them).
    GXNET_FLUSH_PER_PASS = 256 * 1024
};

// Sends what waits in a connection's send queue, as much as the peer takes
// now and at most GXNET_FLUSH_PER_PASS bytes, so that the record lock is
// never held for long (record lock held). False when the connection failed.
bool flush_output(gxnet_record* record) {
    for (Sint32 budget = GXNET_FLUSH_PER_PASS; record->out.count > 0 && budget > 0;) {
        const unsigned char* front;
        const Sint32 length = queue_front(record->out, front);
        const ssize_t n = socket_send(record->handle, front, static_cast<size_t>(length));
        if (would_block(n)) return true;
        if (n <= 0) return false;
        queue_drop(record->out, static_cast<Sint32>(n));
        budget -= static_cast<Sint32>(n);
        record->last_progress = SDL_GetTicks();
    }
    return true;
}

// A connection closed by its owner first sends what waits for its peer,
// then its end of the data, and is closed once the peer has acknowledged
// every byte: closing it earlier could end in a reset (when bytes from the
// peer were still unread) that throws away what the system had not sent yet.
// The peer's bytes are read and dropped meanwhile, so that a peer that also
// sends never waits on us. It gives up when the peer takes nothing for
// GXNET_TCP_CLOSE_LINGER_MS: taking counts whether the bytes leave the
// layer's queue or the system's (which, short of memory, may take no more
// from the layer for long while the peer still reads). False when the
// connection can be closed now (record lock held).
bool close_gently(gxnet_record* record, Uint32 now) {
    const int fd = descriptor_of(record->handle);
    if (!record->input_ended) {
        unsigned char dropped[4096];
        ssize_t n = 0;
        for (int budget = GXNET_FLUSH_PER_PASS; budget > 0; budget -= static_cast<int>(n)) {
            n = socket_receive(record->handle, dropped, sizeof dropped);
            if (n <= 0) break;
        }
        if (n == 0) record->input_ended = 1;
        if (n < 0 && !would_block(n)) return false;  // the connection failed
    }
    if (!flush_output(record)) return false;
    if (record->out.count == 0 && !record->output_shut) {
        record->output_shut = 1;
        if (::shutdown(fd, SHUT_WR) != 0) return false;
    }
    int unacknowledged = 0;
    if (::ioctl(fd, SIOCOUTQ, &unacknowledged) != 0) return false;
    // All sent and acknowledged, or the peer has closed too.
    if (record->out.count == 0 && (unacknowledged == 0 || record->input_ended)) return false;
    if (unacknowledged < record->unacknowledged) record->last_progress = now;
    record->unacknowledged = unacknowledged;
    return static_cast<Sint32>(now - record->last_progress) < GXNET_TCP_CLOSE_LINGER_MS;
}

void accept_connections(pass_work& work) {
    gxnet_record* listener = work.record;
    // A burst of clients is taken a bounded number at a time, so that one
    // listener does not keep the pass from the other sockets.
    for (int accepted = 0; accepted < GXNET_ACCEPTS_PER_PASS; ++accepted) {
        TCPsocket connection = net_tcp_accept(static_cast<TCPsocket>(listener->handle));
        if (connection == nullptr) {
            if (accepted > 0) return;  // the queue of waiting clients is empty
            // Ready, yet nothing could be accepted: mostly no descriptor is
            // free, and the waiting client keeps the listener ready. Pause
            // instead of trying again at once.
            work.back_off = true;
            // SDL_net keeps no errno: ask the system for a descriptor instead.
            const int probe = ::dup(descriptor_of(listener->handle));
            work.out_of_descriptors = probe < 0 && (errno == EMFILE || errno == ENFILE);
            if (probe >= 0) ::close(probe);
            return;
        }
        work.accepted.push_back(connection);
    }
}

void receive_tcp(pass_work& work) {
    gxnet_record* record = work.record;
    byte_queue& in = record->in;
    Sint32 room = 0;
    unsigned char* into = queue_room(in, room);
    if (into == nullptr) return;  // no memory now: tried again on the next pass
    if (room > GXNET_TCP_RECEIVE_LIMIT - in.count) room = GXNET_TCP_RECEIVE_LIMIT - in.count;
    const ssize_t received = socket_receive(record->handle, into, static_cast<size_t>(room));
    if (received > 0) {
        work.received = in.count == 0;
        queue_commit(in, static_cast<Sint32>(received));
        return;
    }
    if (in.count == 0) queue_release(in);  // the block taken for nothing
    if (would_block(received)) return;
    if (received == 0) {
        // The peer sends no more. Only reading ends: bytes can still go out
        // until a send fails or the connection is closed.
        record->input_ended = 1;
        work.input_ended = true;
    } else {
        work.failed = true;
    }
}

void receive_udp(pass_work& work) {
    gxnet_record* record = work.record;
    const bool was_empty = record->udp_count == 0;
    while (record->udp_count < GXNET_UDP_QUEUE_SIZE) {
        UDPpacket* packet = net_alloc_packet(record->parameter);
        if (packet == nullptr) {
            work.out_of_memory = true;
            break;
        }
        if (net_udp_recv(static_cast<UDPsocket>(record->handle), packet) != 1) {
            net_free_packet(packet);
            break;
        }
        udp_queue_append(record, packet);
    }
    // A full queue leaves the rest in the system until a read makes room.
    work.received = was_empty && record->udp_count > 0;
}

// One socket's I/O (its record lock held, no other lock).
void serve_record(pass_work& work, Uint32 now) {
    gxnet_record* record = work.record;
    switch (record->type) {
    case TYPE_LISTENER:
        if (record->state == STATE_READY && !record->backing_off && (work.events & EPOLLIN)) accept_connections(work);
        break;
    case TYPE_CONNECTION:
        if (record->state == STATE_DELETE) {
            work.finished = !close_gently(record, now);
            break;
        }
        if (record->state != STATE_READY) break;
        if (record->out.count > 0 && !flush_output(record)) {
            work.failed = true;
            break;
        }
        if (!record->input_ended && record->in.count < GXNET_TCP_RECEIVE_LIMIT &&
            (work.events & (EPOLLIN | EPOLLHUP | EPOLLERR))) {
            receive_tcp(work);
        }
        break;
    case TYPE_UDP:
        if (record->state == STATE_READY && (work.events & (EPOLLIN | EPOLLERR))) receive_udp(work);
        break;
    default:
        break;
    }
    if (!work.failed && !work.finished) update_watch(work.id, record);
}

// The record the work was noted for, locked, when it is still that socket
// (data mutex held); null when it has been freed or taken again meanwhile.
gxnet_record* still_there(const pass_work& work, std::unique_lock<std::mutex>& guard) {
    guard = std::unique_lock<std::mutex>(work.record->lock);
    if (work.record->incarnation == work.incarnation && work.record->type != TYPE_UNUSED) return work.record;
    guard.unlock();
    return nullptr;
}

// A connection that can no longer carry bytes: what waits to go out is
// dropped (data mutex and record lock held).
void connection_failed(int id, gxnet_record* record) {
    record->state = STATE_CLOSED;
    record->lost_output = 1;
    queue_release(record->out);
    update_watch(id, record);
}

// Applies what one socket's I/O found and posts its notices (data mutex
// held; posting releases it for a while, so nothing read before a post is
// trusted after it).
void finish_work(pass_work& work, Uint32 now) {
    const int id = work.id;
    std::unique_lock<std::mutex> guard;
    if (!work.accepted.empty()) {
        // The connections are the application's even when their listener
        // has been closed meanwhile: the registry closes those.
        for (TCPsocket connection : work.accepted) {
            const int new_id = allocate_record(TYPE_CONNECTION);
            if (new_id == -1) {
                net_tcp_close(connection);
                gxnet_report_error(text_accept_failed, id);
                continue;
            }
            if (!record_takes(new_id, connection, 0)) {
                gxnet_report_error(text_add_tcp, id);
                continue;
            }
            send_event_value(GXNET_EVENT_TCP_ACCEPT, new_id, work.port);
        }
        if (gxnet_record* listener = still_there(work, guard)) listener->accept_warned = 0;
        return;
    }
    if (work.back_off) {
        gxnet_record* listener = still_there(work, guard);
        if (listener == nullptr) return;
        listener->backing_off = 1;
        listener->retry_at = now + GXNET_ACCEPT_BACKOFF_MS;
        update_watch(id, listener);
        guard.unlock();
        if (!listener->accept_warned && work.out_of_descriptors) {
            listener->accept_warned = 1;
            gxnet_report_error(text_accept_paused, id);
        }
        return;
    }
    if (work.finished) {
        if (still_there(work, guard) != nullptr) free_record_locked(work.record);
        return;
    }
    if (work.failed || work.input_ended) {
        gxnet_record* record = still_there(work, guard);
        if (record == nullptr) return;
        if (work.failed) {
            if (record->state == STATE_DELETE) {
                free_record_locked(record);
                return;
            }
            gxnet_set_error(text_tcp_send_failed, id);
            connection_failed(id, record);
        }
        guard.unlock();
        if (!record->close_posted) {
            record->close_posted = 1;
            send_event_value(GXNET_EVENT_TCP_CLOSE, stamped(id, work.generation), -1);
        }
        return;
    }
    if (work.out_of_memory) gxnet_report_error(text_out_of_memory, id);
    if (work.received) {
        send_event_value(work.record->type == TYPE_UDP ? GXNET_EVENT_UDP_RECEIVE : GXNET_EVENT_TCP_RECEIVE,
                         stamped(id, work.generation), -1);
    }
}

// The flag work of a pass (data mutex held): paused listeners whose pause
// is over, close notices that the main thread left to post (it must not
// wait for room in the queue it is the reader of), and closing connections,
// which need a turn whether or not their peer reads.
void note_flag_work(std::vector<pass_work>& work, std::vector<char>& noted, Uint32 now) {
    for (int id = 0; id < record_count && !done.load(); ++id) {
        gxnet_record* record = table[id];
        if (record->type == TYPE_LISTENER && record->state == STATE_READY && record->backing_off &&
            static_cast<Sint32>(now - record->retry_at) >= 0) {
            lock_noting_wait guard(record->lock);
            record->backing_off = 0;
            update_watch(id, record);
        } else if (record->type == TYPE_CONNECTION && record->state == STATE_CLOSED && !record->close_posted) {
            record->close_posted = 1;
            send_socket_event(GXNET_EVENT_TCP_CLOSE, id, -1);  // releases the data mutex for a while
        } else if (record->type == TYPE_CONNECTION && record->state == STATE_DELETE && !noted[id]) {
            noted[id] = 1;
            work.emplace_back(id, record, generations[id].load(), 0);
        }
    }
}

// What a pass works with, kept from pass to pass. It belongs to the network
// thread (on its stack): a program that ends without gxnet_quit destroys its
// statics while the thread may still run.
struct pass_state {
    epoll_event events[MAX_EVENTS_PER_PASS];
    std::vector<pass_work> work;
    std::vector<char> noted = std::vector<char>(GXNET_MAX_SOCKETS);
};

void network_pass(pass_state& state) {
    epoll_event* const events = state.events;
    std::vector<pass_work>& work = state.work;
    std::vector<char>& noted = state.noted;
    network_passes.fetch_add(1);
    int ready;
    do {
        ready = ::epoll_wait(epoll_fd, events, MAX_EVENTS_PER_PASS, GXNET_WAIT_MS);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        gxnet_set_error(text_check_failed, -1);
        ready = 0;
    }
    work.clear();
    std::fill(noted.begin(), noted.end(), 0);
    lock_data();
    Uint32 now = SDL_GetTicks();
    for (int i = 0; i < ready; ++i) {
        const int id = static_cast<int>(events[i].data.u64 & 0xffffffffu);
        const Uint32 incarnation = static_cast<Uint32>(events[i].data.u64 >> 32);
        gxnet_record* record = record_of(id);
        // A report about a socket closed since is dropped.
        if (record == nullptr || record->incarnation != incarnation || record->type == TYPE_UNUSED) continue;
        noted[id] = 1;
        const Uint32 reported = events[i].events;
        work.emplace_back(id, record, generations[id].load(), reported);
    }
    note_flag_work(work, noted, now);
    unlock_data();
    free_deferred_blocks();
    now = SDL_GetTicks();
    for (pass_work& item : work) {
        if (done.load()) break;
        make_blocks_ready();
        {
            std::lock_guard<std::mutex> guard(item.record->lock);
            if (item.record->incarnation != item.incarnation) continue;  // closed meanwhile
            serve_record(item, now);
        }
        free_deferred_blocks();
    }
    lock_data();
    for (pass_work& item : work) {
        if (done.load()) {
            // Nobody takes these any more: gxnet_quit closes the rest.
            for (TCPsocket connection : item.accepted) net_tcp_close(connection);
            continue;
        }
        finish_work(item, now);
    }
    unlock_data();
    free_deferred_blocks();
}

int network_thread_main(void*) {
    {
        pass_state state;
        while (!done.load()) network_pass(state);
    }
    trim_ready_blocks();
    network_thread_ended.store(1);
    return 0;
}

// [SECTION] 6. asynchronous request threads

enum { REQUEST_CONNECT_ADDRESS, REQUEST_CONNECT_NAME, REQUEST_RESOLVE, REQUEST_RESOLVE_SEND };

// A started request thread, kept until it has been joined. The threads are
// SDL's own: SDL keeps each one's error text apart (SDL_net's failures set
// it), which it does not for threads it did not start.
struct gxnet_async_thread {
    SDL_Thread* thread;
    std::atomic<int> finished;
    gxnet_async_thread* next;
};

gxnet_async_thread* async_threads = nullptr;  // under the request lock

// One asynchronous request. gxnet_quit does not wait for its thread, not for
// a connect or a resolution that a far peer or a name server holds up.
// It abandons the requests still under way instead (their notices are posted
// at once, as failures), and a thread whose request was abandoned reports
// nothing and touches neither the layer nor the caller's record.
struct gxnet_request {
    int kind;
    IPaddress* address;  // the caller's record
    IPaddress target;    // connect-to-address: a copy of the record
    char* host;
    Uint16 port;
    int transaction_id;
    int socket_id;
    Uint32 generation;  // the socket's when the request was made
    unsigned char* data;
    int length;
    Uint32 run;  // the layer's run it belongs to
    gxnet_request* next;  // in the list of requests under way
    gxnet_request* launch_next;  // in the launcher's queue
    gxnet_async_thread* tracker;
};

gxnet_request* requests_under_way = nullptr;  // under the request lock

std::condition_variable& launch_signal();

// Takes the request threads that have ended out of the list (request lock
// held), for join_threads; those still running, abandoned or not, stay.
gxnet_async_thread* take_ended_threads() {
    gxnet_async_thread* ended = nullptr;
    for (gxnet_async_thread** link = &async_threads; *link != nullptr;) {
        gxnet_async_thread* tracker = *link;
        if (tracker->finished.load()) {
            *link = tracker->next;
            tracker->next = ended;
            ended = tracker;
        } else {
            link = &tracker->next;
        }
    }
    return ended;
}

// Joins them, without the lock (joining can take a while on a loaded machine).
void join_threads(gxnet_async_thread* ended) {
    while (ended != nullptr) {
        gxnet_async_thread* next = ended->next;
        SDL_WaitThread(ended->thread, nullptr);
        delete ended;
        ended = next;
    }
}

void join_ended_threads() {
    gxnet_async_thread* ended;
    {
        std::lock_guard<std::mutex> guard(request_lock());
        ended = take_ended_threads();
    }
    join_threads(ended);
}

bool any_thread_ended() {  // request lock held
    for (gxnet_async_thread* t = async_threads; t != nullptr; t = t->next) {
        if (t->finished.load()) return true;
    }
    return false;
}

void free_request(gxnet_request* request) {
    std::free(request->host);
    std::free(request->data);
    std::free(request);
}

// Opens a listener on the address into a new record (data mutex held); -1
// on failure. `port` is what its accept notices carry.
int open_listener(IPaddress* address, Sint32 port) {
    int id = allocate_record(TYPE_LISTENER);
    if (id == -1) {
        gxnet_set_error(text_out_of_memory, -1);
        return -1;
    }
    TCPsocket socket = net_tcp_open(address);
    if (socket == nullptr) {
        free_record(id);
        gxnet_set_error(text_cant_open, -1);
        return -1;
    }
    // SDL_net listens with a backlog of 5: a burst of clients would overflow
    // it and be lost. Take the system's maximum, and never wait in accept.
    ::listen(descriptor_of(socket), listen_backlog());
    set_non_blocking(socket);
    if (!record_takes(id, socket, port)) {
        gxnet_set_error(text_add_tcp, -1);
        return -1;
    }
    return id;
}

// Takes a connection opened outside the data mutex into a new record (data
// mutex held); -1 when it could not be opened or kept. A connection whose
// connect notice is still to be posted is not watched yet (`watch` false).
int adopt_connection(TCPsocket socket, bool watch = true) {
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
    if (!record_takes(id, socket, 0, watch)) {
        gxnet_set_error(text_add_tcp, -1);
        return -1;
    }
    return id;
}

// Connects open their connection without the data mutex: a connect can take
// long (a far host, or one that never answers), and holding the mutex
// meanwhile would stop the network thread and every call of the main thread.
TCPsocket connect_outside(IPaddress* address) { return SDLNet_TCP_Open(address); }

// Posts a connect's outcome (data mutex held). The new connection is watched
// only once its notice is queued: a notice about its bytes, posted by the
// network thread while this post waits for room, would come first and name
// an id its caller does not know yet. Until the caller knows the id, only
// the caller's own calls could ask for it to be watched.
void post_connect_result(int id, IPaddress* address) {
    if (id >= 0) {
        const Uint32 incarnation = table[id]->incarnation;
        send_event(GXNET_EVENT_TCP_CONNECT, id, address);
        gxnet_record* record = table[id];
        lock_noting_wait guard(record->lock);
        if (record->incarnation == incarnation) update_watch(id, record);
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

// Takes the request out of the list of requests under way (request lock held).
void unlist_request(gxnet_request* request) {
    for (gxnet_request** link = &requests_under_way; *link != nullptr; link = &(*link)->next) {
        if (*link == request) {
            *link = request->next;
            return;
        }
    }
}

// Whether the request still belongs to this run and so must report; if so
// it leaves the list and counts as reporting until end_report (takes the
// request lock).
bool claim_report(gxnet_request* request) {
    std::lock_guard<std::mutex> guard(request_lock());
    if (request->run != current_run) return false;
    unlist_request(request);
    reports_in_progress.fetch_add(1);
    return true;
}

void end_report() { reports_in_progress.fetch_sub(1); }

// Waits, then reports (request lock and data mutex held).
void report_request(gxnet_request* request, int resolved, const IPaddress& address, TCPsocket socket) {
    switch (request->kind) {
    case REQUEST_CONNECT_ADDRESS:
        post_connect_result(adopt_connection(socket, false), request->address);
        break;
    case REQUEST_CONNECT_NAME:
        if (resolved == -1) {
            request->address->host = GXNET_HOST_NOT_RESOLVED;
            send_event(GXNET_EVENT_TCP_CONNECT_FAILED, GXNET_ERROR_NOT_RESOLVED, request->address);
        } else {
            *request->address = address;
            post_connect_result(adopt_connection(socket, false), request->address);
        }
        send_event_value(GXNET_EVENT_RESOLVE_FINISHED, request->transaction_id, -1);
        break;
    case REQUEST_RESOLVE:
        if (resolved == -1) {
            request->address->host = GXNET_HOST_NOT_RESOLVED;
        } else {
            *request->address = address;
        }
        send_event_value(GXNET_EVENT_RESOLVE_FINISHED, request->transaction_id, -1);
        break;
    case REQUEST_RESOLVE_SEND:
        if (resolved == -1) {
            request->address->host = GXNET_HOST_NOT_RESOLVED;
            send_event_value(GXNET_EVENT_UDP_SEND_FAILED, stamped(request->socket_id, request->generation),
                             GXNET_ERROR_NOT_RESOLVED);
        } else {
            *request->address = address;
            UDPpacket packet = outgoing_packet(request->data, request->length, address);
            if (net_udp_send(udp_socket_for_send(request->socket_id), &packet) == 0) {
                send_event_value(GXNET_EVENT_UDP_SEND_FAILED, stamped(request->socket_id, request->generation),
                                 GXNET_ERROR_UDP_NOT_SENT);
            }
        }
        send_event_value(GXNET_EVENT_RESOLVE_FINISHED, request->transaction_id, -1);
        break;
    default:
        break;
    }
}

int async_thread_main(void* argument) {
    gxnet_request* request = static_cast<gxnet_request*>(argument);
    gxnet_async_thread* tracker = request->tracker;
    // The slow part, under no layer lock: resolve into a record of the
    // thread's own (the caller's may be gone by the time an abandoned
    // request ends), then connect.
    IPaddress address = request->target;
    int resolved = 0;
    if (request->kind != REQUEST_CONNECT_ADDRESS) resolved = net_resolve_host(&address, request->host, request->port);
    TCPsocket socket = nullptr;
    if (request->kind == REQUEST_CONNECT_ADDRESS || (request->kind == REQUEST_CONNECT_NAME && resolved == 0)) {
        socket = connect_outside(&address);
    }
    if (claim_report(request)) {
        lock_data();
        report_request(request, resolved, address, socket);
        unlock_data();
        socket = nullptr;  // adopted or closed
        end_report();
    }
    if (socket != nullptr) SDLNet_TCP_Close(socket);  // abandoned: nobody takes it
    free_request(request);
    // Whoever joins ended threads now may: the launcher, the next init, the
    // exit handler (the lock keeps the wake-up from being missed).
    std::lock_guard<std::mutex> guard(request_lock());
    tracker->finished.store(1);
    launch_signal().notify_all();
    return 0;
}

// Starts a request's thread (without the data mutex: the request lock comes
// first); false when it cannot start, in which case the request is freed.
// Request threads are started by the launcher thread, never by the caller:
// SDL waits until a new thread runs, and joining an ended one waits until it
// is gone, which on a loaded machine can take many milliseconds.
gxnet_request* launch_queue = nullptr;  // under the request lock, oldest first
gxnet_request** launch_queue_end = &launch_queue;
bool launcher_stopping = false;  // under the request lock
SDL_Thread* launcher_thread = nullptr;
std::atomic<int> launcher_ended{0};

std::condition_variable& launch_signal() {
    static std::condition_variable* signal = new std::condition_variable;
    return *signal;
}

const char* no_thread_text(int kind) {
    switch (kind) {
    case REQUEST_RESOLVE:
        return text_no_resolve_thread;
    case REQUEST_RESOLVE_SEND:
        return text_no_send_thread;
    default:
        return text_no_connect_thread;
    }
}

void append_abandoned_notices(const gxnet_request& request, std::vector<SDL_Event>& notices);

// A request whose thread could not start ends with its failure notices.
void refuse_started_request(gxnet_request* request) {
    if (claim_report(request)) {
        gxnet_set_error(no_thread_text(request->kind), request->kind == REQUEST_RESOLVE_SEND ? request->socket_id : -1);
        std::vector<SDL_Event> notices;
        append_abandoned_notices(*request, notices);
        for (SDL_Event& e : notices) gx_eq_push(&e);  // gxnet_quit drains meanwhile
        end_report();
    }
    free_request(request);
}

int launcher_main(void*) {
    std::unique_lock<std::mutex> guard(request_lock());
    while (true) {
        // Request threads are joined as they end, those of earlier runs too.
        launch_signal().wait(guard,
                             [] { return launcher_stopping || launch_queue != nullptr || any_thread_ended(); });
        if (launcher_stopping) break;
        gxnet_async_thread* ended = take_ended_threads();
        gxnet_request* request = launch_queue;
        if (request == nullptr) {
            guard.unlock();
            join_threads(ended);
            guard.lock();
            continue;
        }
        launch_queue = request->launch_next;
        if (launch_queue == nullptr) launch_queue_end = &launch_queue;
        gxnet_async_thread* tracker = new (std::nothrow) gxnet_async_thread;
        if (tracker != nullptr) {
            tracker->finished.store(0);
            tracker->next = nullptr;
            request->tracker = tracker;
        }
        guard.unlock();
        join_threads(ended);
        SDL_Thread* thread = tracker != nullptr ? SDL_CreateThread(async_thread_main, request) : nullptr;
        if (thread == nullptr) {
            delete tracker;
            refuse_started_request(request);
            guard.lock();
            continue;
        }
        guard.lock();
        tracker->thread = thread;
        tracker->next = async_threads;
        async_threads = tracker;
    }
    launcher_ended.store(1);
    return 0;
}

// Hands a request to the launcher (without the data mutex: the request lock
// comes first); false when the layer has no launcher, in which case the
// request is freed.
bool start_request(gxnet_request* request) {
    lock_noting_wait guard(request_lock());
    if (launcher_thread == nullptr) {
        free_request(request);
        return false;
    }
    request->run = current_run;
    request->next = requests_under_way;
    requests_under_way = request;
    request->launch_next = nullptr;
    *launch_queue_end = request;
    launch_queue_end = &request->launch_next;
    launch_signal().notify_one();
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

// The notices the layer gives out without SDL's queue: those of a thread
// that must not wait for room (the main thread reads the queue), which
// SDL_PeepEvents would drop on a full queue. Oldest first; the event loop
// takes them before any event still in SDL's queue. Never freed: a thread
// may refuse a request while the exit handlers run.
struct kept_notices {
    std::mutex lock;
    std::vector<SDL_Event> events;
    size_t next = 0;  // the first not taken yet
};

kept_notices& kept_list() {
    static kept_notices* list = new kept_notices;
    return *list;
}

void keep_notices(const std::vector<SDL_Event>& notices) {
    if (notices.empty()) return;
    kept_notices& k = kept_list();
    std::lock_guard<std::mutex> guard(k.lock);
    k.events.insert(k.events.end(), notices.begin(), notices.end());
}

void keep_notice(const SDL_Event& event) { keep_notices(std::vector<SDL_Event>{event}); }

// The notices that end a request which will never report itself: its
// connect failed, its resolution failed, it has finished.
void append_abandoned_notices(const gxnet_request& request, std::vector<SDL_Event>& notices) {
    switch (request.kind) {
    case REQUEST_CONNECT_ADDRESS:
        notices.push_back(notice(GXNET_EVENT_TCP_CONNECT_FAILED, GXNET_ERROR_NOT_CONNECTED, request.address));
        break;
    case REQUEST_CONNECT_NAME:
        notices.push_back(notice(GXNET_EVENT_TCP_CONNECT_FAILED, GXNET_ERROR_NOT_CONNECTED, request.address));
        notices.push_back(notice(GXNET_EVENT_RESOLVE_FINISHED, request.transaction_id, reinterpret_cast<void*>(-1)));
        break;
    case REQUEST_RESOLVE_SEND:
        // Not sent, like an abandoned connect not connected: whether the
        // name could be found was never learnt.
        if (request.socket_id >= 0) {
            notices.push_back(notice(GXNET_EVENT_UDP_SEND_FAILED, stamped(request.socket_id, request.generation),
                                     reinterpret_cast<void*>(static_cast<intptr_t>(GXNET_ERROR_UDP_NOT_SENT))));
        }
        [[fallthrough]];
    case REQUEST_RESOLVE:
        request.address->host = GXNET_HOST_ABANDONED;
        notices.push_back(notice(GXNET_EVENT_RESOLVE_FINISHED, request.transaction_id, reinterpret_cast<void*>(-1)));
        break;
    default:
        break;
    }
}

// Closes and frees every record and the epoll set (layer shut down, no
// other thread in the layer).
void free_socket_table() {
    for (int id = 0; id < record_count; ++id) {
        new_generation(id);  // whatever socket had the id is gone
        free_record(id);
        delete table[id];
        table[id] = nullptr;
    }
    record_count = 0;
    next_free = 0;
    ::close(epoll_fd);
    epoll_fd = -1;
}

// A program that ends without gxnet_quit (it returned from main, or an
// exception left it) still has the layer's threads running while the exit
// handlers run. They are stopped here, before anything they could use goes:
// the notices they may be blocked on are thrown away (nobody reads them any
// more), and a connection whose bytes could not all go is reset rather than
// ended as if complete. The request threads, abandoned by an earlier quit
// or not, are joined as they end. Bounded, so that exit never hangs on the
// layer: a thread still blocked in a connect or a resolution after 2 s is
// left to the end of the process.
void stop_at_exit() {
    stop_reaper();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    auto join_request_threads = [&] {
        std::unique_lock<std::mutex> guard(request_lock());
        for (;;) {
            gxnet_async_thread* ended = take_ended_threads();
            const bool all = async_threads == nullptr;
            guard.unlock();
            join_threads(ended);
            guard.lock();
            if (all || !launch_signal().wait_until(guard, give_up, [] {
                    return async_threads == nullptr || any_thread_ended();
                })) {
                return;
            }
        }
    };
    if (!initialised) {
        join_request_threads();
        return;
    }
    gx_eq_remove_stopper(gxnet_quit);  // the layer is stopped here for good
    done.store(1);
    auto wait_for = [&](const std::atomic<int>& ended) {
        while (!ended.load() && std::chrono::steady_clock::now() < give_up) {
            SDL_Event discarded;
            while (SDL_PeepEvents(&discarded, 1, SDL_GETEVENT, SDL_ALLEVENTS) == 1) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ended.load() != 0;
    };
    const bool network_ended = wait_for(network_thread_ended);
    if (network_ended) {
        SDL_WaitThread(network_thread, nullptr);
        network_thread = nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(request_lock());
        launcher_stopping = true;
        ++current_run;  // requests still under way report nothing
        launch_signal().notify_one();
    }
    if (wait_for(launcher_ended)) {
        SDL_WaitThread(launcher_thread, nullptr);
        launcher_thread = nullptr;
    }
    join_request_threads();
    if (!network_ended) return;
    lock_data();
    for (int id = 0; id < record_count; ++id) {
        gxnet_record* record = table[id];
        lock_noting_wait guard(record->lock);
        if (record->handle != nullptr) reset_if_output_lost(record);
    }
    unlock_data();
}

bool is_network_notice(const SDL_Event& event) {
    return event.type == SDL_USEREVENT && event.user.code >= GXNET_EVENT_ERROR &&
           event.user.code <= GXNET_EVENT_RESOLVE_FINISHED;
}

// Gives back everything a gxnet_init that failed had made, newest first
// (nothing else uses the layer yet: no socket, no request), sets the
// failure's text and gives -1.
int abandon_init(const char* cause) {
    if (network_thread != nullptr) {
        done.store(1);  // it has no socket, so it posts nothing
        SDL_WaitThread(network_thread, nullptr);
        network_thread = nullptr;
    }
    if (udp_send_socket != nullptr) {
        net_udp_close(udp_send_socket);
        udp_send_socket = nullptr;
    }
    if (epoll_fd != -1) {
        ::close(epoll_fd);
        epoll_fd = -1;
    }
    if (library_mutex != nullptr) SDL_DestroyMutex(library_mutex);
    if (data_mutex != nullptr) SDL_DestroyMutex(data_mutex);
    library_mutex = nullptr;
    data_mutex = nullptr;
    gx_eq_remove_stopper(gxnet_quit);
    gxnet_set_error(cause, -1);
    return -1;
}

}  // namespace

// [SECTION] 7. public operations

extern "C" {

int gxnet_init(void) {
    if (initialised) return 0;
    // Every notice goes through the kit's queue: without it none would ever
    // arrive. The kit quits the layer before it goes.
    if (!gx_eq_is_running()) {
        gxnet_set_error(text_no_event_queue, -1);
        return -1;
    }
    join_ended_threads();  // of an earlier run
    if (gx_eq_add_stopper(gxnet_quit) != 0) {
        gxnet_set_error(text_no_kit_stopper, -1);
        return -1;
    }
    gxnet_set_error(nullptr, -1);
    done.store(0);
    network_thread_ended.store(0);
    // Each step that fails gives back what the steps before it made
    // (abandon_init) and names its own cause, so that a later try starts
    // from nothing and says why it fails.
    data_mutex = SDL_CreateMutex();
    if (data_mutex == nullptr) return abandon_init(text_no_mutex);
    library_mutex = SDL_CreateMutex();
    if (library_mutex == nullptr) return abandon_init(text_no_mutex);
    record_count = 0;
    next_free = 0;
    epoll_fd = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll_fd == -1) {
        return abandon_init(errno == EMFILE || errno == ENFILE ? text_no_descriptor_for_set : text_out_of_memory);
    }
    for (gxnet_record*& entry : table) entry = nullptr;
    udp_send_socket = net_udp_open(0);
    if (udp_send_socket == nullptr) return abandon_init(text_no_udp_send_socket);
    set_non_blocking(udp_send_socket);
    network_thread = SDL_CreateThread(network_thread_main, nullptr);
    if (network_thread == nullptr) return abandon_init(text_no_network_thread);
    launcher_ended.store(0);
    launcher_thread = SDL_CreateThread(launcher_main, nullptr);
    if (launcher_thread == nullptr) return abandon_init(text_no_launcher_thread);
    initialised = 1;
    static const bool stopped_at_exit = std::atexit(stop_at_exit) == 0;
    (void)stopped_at_exit;
    return 0;
}

void gxnet_quit(void) {
    if (!initialised) return;
    gx_eq_remove_stopper(gxnet_quit);
    done.store(1);
    // Drain the queue so that no thread stays blocked in a push. Events of
    // other origins are put back once the layer's threads have stopped, and
    // so are the notices that end a request (a connect's outcome, a finished
    // resolution): their callers would wait for them for ever. A connection
    // made meanwhile is closed below, so its connect counts as failed.
    std::vector<SDL_Event> kept;
    SDL_Event event;
    auto drain = [&] {
        while (gx_eq_poll(&event)) {
            if (!is_network_notice(event)) {
                kept.push_back(event);
            } else if (event.user.code == GXNET_EVENT_TCP_CONNECT) {
                kept.push_back(notice(GXNET_EVENT_TCP_CONNECT_FAILED, GXNET_ERROR_NOT_CONNECTED, event.user.data2));
            } else if (event.user.code == GXNET_EVENT_TCP_CONNECT_FAILED ||
                       event.user.code == GXNET_EVENT_RESOLVE_FINISHED) {
                kept.push_back(event);
            }
        }
    };
    // The network thread may be pushing into a full queue: drain until it
    // has ended.
    while (!network_thread_ended.load()) {
        drain();
        SDL_Delay(1);
    }
    SDL_WaitThread(network_thread, nullptr);
    network_thread = nullptr;
    // The launcher stops (it may be posting a refused request's notices).
    {
        std::lock_guard<std::mutex> guard(request_lock());
        launcher_stopping = true;
        launch_signal().notify_one();
    }
    while (!launcher_ended.load()) {
        drain();
        SDL_Delay(1);
    }
    SDL_WaitThread(launcher_thread, nullptr);
    // Requests still under way are abandoned; those reporting right now may
    // be waiting for room in the queue.
    request_lock().lock();
    launcher_thread = nullptr;
    launcher_stopping = false;
    while (reports_in_progress.load() > 0) {
        drain();
        SDL_Delay(1);
    }
    drain();
    for (gxnet_request* request = requests_under_way; request != nullptr; request = request->next) {
        append_abandoned_notices(*request, kept);
    }
    requests_under_way = nullptr;
    // Those the launcher never started belong to nobody else.
    while (launch_queue != nullptr) {
        gxnet_request* request = launch_queue;
        launch_queue = request->launch_next;
        free_request(request);
    }
    launch_queue_end = &launch_queue;
    ++current_run;
    gxnet_async_thread* ended = take_ended_threads();
    request_lock().unlock();
    join_threads(ended);  // the others as they end: by the next run, or the exit handler
    free_socket_table();
    trim_ready_blocks();  // the blocks the caller's sends kept ready go too
    net_udp_close(udp_send_socket);
    udp_send_socket = nullptr;
    SDL_DestroyMutex(data_mutex);
    SDL_DestroyMutex(library_mutex);
    data_mutex = nullptr;
    library_mutex = nullptr;
    gxnet_set_error(nullptr, -1);
    initialised = 0;
    keep_notices(kept);
}

int gxnet_tcp_listen(Uint16 port) {
    if (!initialised) {
        gxnet_set_error(text_cant_open, -1);
        return -1;
    }
    IPaddress address;
    if (net_resolve_host(&address, nullptr, port) == -1) {
        gxnet_set_error(text_cant_resolve, -1);
        return -1;
    }
    lock_data();
    int id = open_listener(&address, port);
    unlock_data();
    return id;
}

int gxnet_tcp_listen_on_address(IPaddress* address) {
    if (address == nullptr) {
        gxnet_set_error(text_bad_argument, -1);
        return -1;
    }
    if (!initialised) {
        gxnet_set_error(text_cant_open, -1);
        return -1;
    }
    lock_data();
    int id = open_listener(address, address->port);
    unlock_data();
    return id;
}

int gxnet_tcp_connect_to_address(IPaddress* address) {
    if (address == nullptr) {
        gxnet_set_error(text_bad_argument, -1);
        return -1;
    }
    if (!initialised) {
        gxnet_set_error(text_cant_open, -1);
        return -1;
    }
    // The caller waits for the connect; the network thread does not.
    TCPsocket socket = connect_outside(address);
    lock_data();
    int id = adopt_connection(socket);
    unlock_data();
    return id;
}

int gxnet_tcp_connect(const char* host, Uint16 port) {
    if (host == nullptr) {
        gxnet_set_error(text_bad_argument, -1);
        return -1;
    }
    IPaddress address;
    if (net_resolve_host(&address, host, port) == -1) {
        gxnet_set_error(text_cant_find, -1);
        return -1;
    }
    return gxnet_tcp_connect_to_address(&address);
}

// A request that cannot start while the layer is not running still ends
// with its notices, so that its caller does not wait for ever.
static void refuse_request(int kind, IPaddress* address, int transaction_id, const char* text, int socket_id = -1) {
    gxnet_set_error(text, -1);
    gxnet_request request{};
    request.socket_id = socket_id;
    request.generation = gxnet_socket_generation_locked(socket_id);
    request.kind = kind;
    request.address = address;
    request.transaction_id = transaction_id;
    std::vector<SDL_Event> notices;
    append_abandoned_notices(request, notices);
    keep_notices(notices);
}

void gxnet_tcp_connect_async(const char* host, Uint16 port, IPaddress* address, int transaction_id) {
    // Without a record no notice could name the request: nothing happens.
    if (address == nullptr) {
        gxnet_set_error(text_bad_argument, -1);
        return;
    }
    if (host == nullptr) {
        address->host = static_cast<Uint32>(transaction_id);
        refuse_request(REQUEST_CONNECT_NAME, address, transaction_id, text_bad_argument);
        return;
    }
    if (!initialised) {
        address->host = static_cast<Uint32>(transaction_id);
        refuse_request(REQUEST_CONNECT_NAME, address, transaction_id, text_no_connect_thread);
        return;
    }
    address->host = static_cast<Uint32>(transaction_id);
    gxnet_request* request = new_request(REQUEST_CONNECT_NAME, address, host, port);
    if (request == nullptr) {
        refuse_request(REQUEST_CONNECT_NAME, address, transaction_id, text_out_of_memory);
        return;
    }
    request->transaction_id = transaction_id;
    if (!start_request(request)) refuse_request(REQUEST_CONNECT_NAME, address, transaction_id, text_no_connect_thread);
}

void gxnet_tcp_connect_to_address_async(IPaddress* address) {
    if (address == nullptr) {
        gxnet_set_error(text_bad_argument, -1);
        return;
    }
    if (!initialised) {
        refuse_request(REQUEST_CONNECT_ADDRESS, address, 0, text_no_connect_thread);
        return;
    }
    gxnet_request* request = new_request(REQUEST_CONNECT_ADDRESS, address, nullptr, 0);
    if (request == nullptr) {
        refuse_request(REQUEST_CONNECT_ADDRESS, address, 0, text_out_of_memory);
        return;
    }
    request->target = *address;
    if (!start_request(request)) refuse_request(REQUEST_CONNECT_ADDRESS, address, 0, text_no_connect_thread);
}

// A record's lock, its wait noted, for sections that end before their scope.
void lock_record(gxnet_record* record) {
    if (record->lock.try_lock()) return;
    const auto start = std::chrono::steady_clock::now();
    record->lock.lock();
    note_wait(start);
}

int gxnet_tcp_send(int socket_id, const void* data, int length) {
    // The send costs about the copy of its own bytes: the blocks the copy may
    // need are made before any lock is taken, the data mutex (held by the
    // network thread only for short sections) only while the connection is
    // looked up, and its own lock only while one call runs on this very
    // socket.
    if (length > 0 && data == nullptr) {
        gxnet_set_error(text_bad_argument, socket_id);
        return -1;
    }
    // A length beyond what may wait fails anyway: no more blocks than that.
    if (length > 0) make_blocks_ready(std::min(length, static_cast<int>(GXNET_TCP_SEND_LIMIT)) / GXNET_QUEUE_BLOCK_SIZE + 2);
    lock_data();
    gxnet_record* record = initialised ? record_of(socket_id) : nullptr;
    if (record != nullptr && record->type == TYPE_CONNECTION && record->state == STATE_CLOSED) {
        // Failed (the peer reset it, or an earlier send failed): its close
        // notice is on its way or already taken.
        gxnet_set_error(text_tcp_send_failed, socket_id);
        unlock_data();
        trim_ready_blocks(READY_BLOCKS_FOR_SENDS);
        return -2;
    }
    if (record == nullptr || record->type != TYPE_CONNECTION || record->state != STATE_READY) {
        gxnet_set_error(text_no_tcp_send, socket_id);
        unlock_data();
        trim_ready_blocks(READY_BLOCKS_FOR_SENDS);
        return -1;
    }
    if (length <= 0) {
        unlock_data();
        return 0;
    }
    // The record lock alone keeps the record as it is (its state changes
    // only under both locks).
    lock_record(record);
    const Uint32 incarnation = record->incarnation;
    unlock_data();
    // What the system takes now goes at once; the rest waits in the
    // connection's send queue, in order, and the network thread sends it as
    // the peer reads. Nothing here waits for the peer.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    ssize_t sent = 0;
    if (record->out.count == 0) {
        sent = socket_send(record->handle, bytes, static_cast<size_t>(length));
        if (would_block(sent)) sent = 0;
    }
    const Sint32 rest = length - static_cast<Sint32>(sent > 0 ? sent : 0);
    const bool was_empty = record->out.count == 0;
    const bool failed = sent < 0 || rest > GXNET_TCP_SEND_LIMIT - record->out.count ||
                        (rest > 0 && !queue_append(record->out, bytes + (length - rest), rest));
    if (!failed && rest > 0) {
        if (was_empty) record->last_progress = SDL_GetTicks();
        update_watch(socket_id, record);
    }
    record->lock.unlock();
    if (failed) {
        // Failed, or the peer lags too far behind: the connection closes;
        // the network thread posts its notice.
        lock_data();
        lock_record(record);
        gxnet_set_error(text_tcp_send_failed, socket_id);
        if (record->incarnation == incarnation && record->state == STATE_READY) connection_failed(socket_id, record);
        record->lock.unlock();
        unlock_data();
    }
    trim_ready_blocks(READY_BLOCKS_FOR_SENDS);
    return failed ? -2 : length;
}

int gxnet_tcp_read(int socket_id, void* buffer, int size) {
    if (buffer == nullptr && size > 0) {
        gxnet_set_error(text_bad_argument, socket_id);
        return 0;
    }
    lock_data();
    int n = 0;
    gxnet_record* record = initialised ? record_of(socket_id) : nullptr;
    if (record != nullptr && record->type == TYPE_CONNECTION && size > 0) {
        lock_record(record);
        unlock_data();
        const bool was_full = record->in.count >= GXNET_TCP_RECEIVE_LIMIT;
        n = queue_read(record->in, static_cast<unsigned char*>(buffer), size);
        if (was_full && n > 0) update_watch(socket_id, record);  // room again: read on
        record->lock.unlock();
    } else {
        unlock_data();
    }
    free_deferred_blocks();
    return n;
}

void gxnet_tcp_close(int socket_id) {
    lock_data();
    gxnet_record* record = initialised ? record_of(socket_id) : nullptr;
    if (record != nullptr && (record->type == TYPE_LISTENER || record->type == TYPE_CONNECTION)) {
        lock_noting_wait guard(record->lock);
        new_generation(socket_id);
        if (record->type == TYPE_CONNECTION && record->state == STATE_READY) {
            // What waits to go out is still sent (network thread), and the
            // connection closes once the peer has it all.
            record->last_progress = SDL_GetTicks();
            record->state = STATE_DELETE;
            queue_release(record->in);
            update_watch(socket_id, record);
        } else if (record->state != STATE_DELETE) {
            // Closed here and now (a listener, or a connection that failed):
            // a listener's port is free again when this returns, and the
            // network thread, which serves a socket only under its lock and
            // checks its incarnation first, never sees it again.
            free_record_locked(record);
        }
    }
    unlock_data();
    free_deferred_blocks();
}

IPaddress* gxnet_tcp_peer_address(int socket_id) {
    lock_data();
    IPaddress* address = nullptr;
    gxnet_record* record = initialised ? record_of(socket_id) : nullptr;
    if (record != nullptr && record->type == TYPE_CONNECTION && record->handle != nullptr) {
        address = net_tcp_peer_address(static_cast<TCPsocket>(record->handle));
    }
    unlock_data();
    return address;
}

int gxnet_udp_open(Uint16 port, int packet_size) {
    if (packet_size < 1 || packet_size > GXNET_UDP_MAX_DATAGRAM) {
        gxnet_set_error(text_bad_argument, -1);
        return -1;
    }
    if (!initialised) {
        gxnet_set_error(text_cant_open, -1);
        return -1;
    }
    lock_data();
    int id = allocate_record(TYPE_UDP);
    if (id == -1) {
        gxnet_set_error(text_out_of_memory, -1);
    } else {
        UDPsocket socket = net_udp_open(port);
        if (socket == nullptr) {
            free_record(id);
            gxnet_set_error(text_cant_open, -1);
            id = -1;
        } else {
            // A full send buffer drops the datagram (reported) instead of
            // making the sender wait.
            set_non_blocking(socket);
            if (!record_takes(id, socket, packet_size)) {
                gxnet_set_error(text_add_udp, -1);
                id = -1;
            }
        }
    }
    unlock_data();
    return id;
}

int gxnet_udp_send(int socket_id, IPaddress* address, const void* data, int length) {
    if (address == nullptr || length < 0 || length > GXNET_UDP_MAX_DATAGRAM || (data == nullptr && length > 0)) {
        gxnet_set_error(text_bad_argument, socket_id);
        return -1;
    }
    if (!initialised) {
        gxnet_set_error(text_udp_send_failed, socket_id);
        return -1;
    }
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
    if (address == nullptr) {
        gxnet_set_error(text_bad_argument, socket_id);
        return;
    }
    if (host == nullptr || length < 0 || length > GXNET_UDP_MAX_DATAGRAM || (data == nullptr && length > 0)) {
        address->host = static_cast<Uint32>(transaction_id);
        refuse_request(REQUEST_RESOLVE_SEND, address, transaction_id, text_bad_argument, socket_id);
        return;
    }
    if (!initialised) {
        address->host = static_cast<Uint32>(transaction_id);
        refuse_request(REQUEST_RESOLVE_SEND, address, transaction_id, text_no_send_thread, socket_id);
        return;
    }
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
        // A caller waits for the request's finish notice: keep it for the
        // event loop, so that running out of memory does not leave it
        // waiting for ever (the main thread must not wait for room).
        gxnet_set_error(text_out_of_memory, socket_id);
        keep_notice(notice(GXNET_EVENT_RESOLVE_FINISHED, transaction_id, reinterpret_cast<void*>(-1)));
        unlock_data();
        return;
    }
    request->socket_id = socket_id;
    // The failure notice belongs to the socket that asked, not to a later
    // one that reuses the id before the request ends.
    request->generation = gxnet_socket_generation_locked(socket_id);
    request->data = copy;
    request->length = length > 0 ? length : 0;
    request->transaction_id = transaction_id;
    address->host = static_cast<Uint32>(transaction_id);
    unlock_data();  // the request lock comes before the data mutex
    if (!start_request(request)) {
        refuse_request(REQUEST_RESOLVE_SEND, address, transaction_id, text_no_send_thread, socket_id);
    }
}

UDPpacket* gxnet_udp_read(int socket_id) {
    lock_data();
    UDPpacket* packet = nullptr;
    gxnet_record* record = initialised ? record_of(socket_id) : nullptr;
    if (record != nullptr && record->type == TYPE_UDP) {
        lock_noting_wait guard(record->lock);
        const bool was_full = record->udp_count == GXNET_UDP_QUEUE_SIZE;
        packet = udp_queue_take(record);
        if (was_full && packet != nullptr) update_watch(socket_id, record);  // room again: read on
    }
    unlock_data();
    return packet;
}

void gxnet_udp_close(int socket_id) {
    lock_data();
    gxnet_record* record = initialised ? record_of(socket_id) : nullptr;
    if (record != nullptr && record->type == TYPE_UDP) {
        // Closed here and now, so that its port is free again at once.
        lock_noting_wait guard(record->lock);
        new_generation(socket_id);
        free_record_locked(record);
    }
    unlock_data();
}

void gxnet_udp_free_packet(UDPpacket* packet) {
    if (packet == nullptr) return;
    if (library_mutex == nullptr) {
        SDLNet_FreePacket(packet);
        return;
    }
    net_free_packet(packet);
}

int gxnet_resolve_host(IPaddress* address, const char* host, Uint16 port) {
    if (address == nullptr) {
        gxnet_set_error(text_bad_argument, -1);
        return -1;
    }
    return net_resolve_host(address, host, port);
}

void gxnet_resolve_host_async(IPaddress* address, const char* host, Uint16 port, int transaction_id) {
    if (address == nullptr) {
        gxnet_set_error(text_bad_argument, -1);
        return;
    }
    if (!initialised) {
        refuse_request(REQUEST_RESOLVE, address, transaction_id, text_no_resolve_thread);
        return;
    }
    gxnet_request* request = new_request(REQUEST_RESOLVE, address, host, port);
    if (request == nullptr) {
        refuse_request(REQUEST_RESOLVE, address, transaction_id, text_out_of_memory);
        return;
    }
    request->transaction_id = transaction_id;
    if (!start_request(request)) refuse_request(REQUEST_RESOLVE, address, transaction_id, text_no_resolve_thread);
}

int gxnet_take_kept_notice(SDL_Event* event) {
    if (event == nullptr) return 0;
    kept_notices& k = kept_list();
    std::lock_guard<std::mutex> guard(k.lock);
    if (k.next == k.events.size()) return 0;
    *event = k.events[k.next++];
    if (k.next == k.events.size()) {
        k.events.clear();
        k.next = 0;
    }
    return 1;
}

const char* gxnet_error_text(void) { return error_text.load(); }

unsigned long gxnet_network_passes(void) { return network_passes.load(); }

long gxnet_queue_storage(void) { return queue_storage.load(); }

long gxnet_longest_wait_us(void) {
    const long longest = longest_wait_us;
    longest_wait_us = 0;
    return longest;
}

// The event readers give 0 (null) for no event.
int gxnet_event_code(const SDL_Event* event) { return event != nullptr ? event->user.code : 0; }

int gxnet_event_socket(const SDL_Event* event) {
    return event != nullptr ? static_cast<int>(reinterpret_cast<intptr_t>(event->user.data1)) : 0;
}

int gxnet_event_data(const SDL_Event* event) {
    return event != nullptr ? static_cast<int>(reinterpret_cast<intptr_t>(event->user.data2)) : 0;
}

const char* gxnet_event_error(const SDL_Event* event) {
    return event != nullptr ? static_cast<const char*>(event->user.data2) : nullptr;
}

unsigned gxnet_socket_generation(int socket_id) { return gxnet_socket_generation_locked(socket_id); }

unsigned gxnet_event_generation(const SDL_Event* event) {
    if (event == nullptr) return 0;
    if constexpr (sizeof(intptr_t) >= 8) {
        return static_cast<unsigned>(reinterpret_cast<uintptr_t>(event->user.data1) >> 32);
    } else {
        return 0;
    }
}

}  // extern "C"
