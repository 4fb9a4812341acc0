/* gxnet.h: the engine's background network layer (C linkage, over SDL_net).
 *
 * One network thread watches every open socket through an epoll set (which,
 * unlike a select set, holds no socket open: a socket closed on any thread
 * is gone at once), accepts connections, buffers received TCP bytes (up to
 * GXNET_TCP_RECEIVE_LIMIT per connection), sends what peers have not taken
 * yet (up to GXNET_TCP_SEND_LIMIT per connection) and queues UDP datagrams
 * (256 per socket), and reports to the main thread only by posting SDL user
 * events (type SDL_USEREVENT) through the event-queue kit's push. Connecting
 * by name, resolving and resolve-and-send run on short-lived threads of their
 * own and report the same way.
 *
 * No peer can stall the layer or its caller. TCP sends never wait for the
 * peer: the bytes the system does not take at once wait in the connection's
 * send queue and go out, whole and in order, as the peer reads; a send that
 * would make more than GXNET_TCP_SEND_LIMIT bytes wait fails (-2) and the
 * connection closes with its notice (code 3). A connection whose receive
 * buffer is full, a UDP socket whose queue is full and a listener that cannot
 * accept for want of descriptors (paused GXNET_ACCEPT_BACKOFF_MS at a time,
 * reported once with an error notice) stop only themselves. Listeners queue
 * as many waiting clients as the system allows (/proc/sys/net/core/somaxconn,
 * else SOMAXCONN). Connects and name resolutions run outside the layer's
 * locks; gxnet_quit does not wait for them: it gives their outcome as a
 * failure and their threads end unheard: a connect fails (code 5 with 3051,
 * then code 8 for one by name), a resolve-and-send is not sent (code 7 with
 * 3052, then code 8), and a resolution ends with GXNET_HOST_ABANDONED in
 * the record's host word (then code 8), not with the failed-lookup mark.
 * Every thread the layer starts is joined: gxnet_quit joins the network
 * thread, the launcher and the request threads that have ended; one still
 * under way is joined as it ends by the launcher of the next run, else by
 * the next gxnet_init or by the exit handler (which waits for it at most
 * 2 s, so exit never hangs on a name server). The thread that frees
 * dropped blocks (see Memory) is joined by the next such thread or by the
 * exit handler.
 *
 * Closing: gxnet_tcp_close of a listener and gxnet_udp_close close the
 * socket before they return, so its port can be opened again at once. Any
 * socket may be closed at any moment, whatever the others are doing, and
 * nothing of it (flags, queued bytes, datagrams) is left for the next socket
 * of the id.
 *
 * Memory: queued bytes live in blocks of GXNET_QUEUE_BLOCK_SIZE, each freed
 * as soon as its bytes have gone out or been read, so a drained queue holds
 * no storage and a connection's storage goes with it when it ends. Many
 * blocks dropped at once (full queues at gxnet_quit, a failed connection's)
 * are freed by a short-lived thread of the layer, so that no call waits for
 * the memory system to take them back.
 *
 * The caller never waits on the layer for long: the network thread holds the
 * lock every call takes only for short sections (flags, never any socket's
 * bytes, never a call that waits), and a connection's own lock only while
 * one non-blocking call runs on that very socket. A send costs about the copy
 * of its own bytes (the blocks it may fill are made before it takes a lock).
 * The asynchronous requests' threads are started and joined by a launcher
 * thread of the layer, never by the caller. No call waits for the layer's
 * locks longer than GXNET_CALL_BOUND_MS, even under the sanitizers on a
 * loaded machine (the waits are mostly well under a millisecond); beyond
 * that a call costs only its own work. gxnet_init and gxnet_quit start the
 * layer's threads and wait for them to end; gxnet_tcp_connect,
 * gxnet_tcp_connect_to_address and gxnet_resolve_host wait for the network.
 *
 * A closed connection still sends what waits for its peer, then its end of
 * the data, and its descriptor goes once the peer has acknowledged every
 * byte (or has taken nothing for GXNET_TCP_CLOSE_LINGER_MS): closing it at
 * once could end in a reset that throws away what the system had not sent
 * yet.
 *
 * Cut-off output: a peer never takes a part for the whole. A connection
 * whose bytes cannot all go (still waiting when the close gives up after
 * GXNET_TCP_CLOSE_LINGER_MS or when gxnet_quit closes it, or dropped because
 * the connection failed) is reset, not ended: its peer's reads fail
 * (ECONNRESET) instead of reporting the end of the data. gxnet_quit does not
 * wait for waiting bytes to go.
 *
 * Close notice (code 3): the peer sends no more (it closed or shut down its
 * sending side) or the connection failed. After the end of the peer's data
 * the connection can still send until a send fails; gxnet_tcp_close sends
 * what still waits before it closes (giving up when the peer takes nothing
 * for GXNET_TCP_CLOSE_LINGER_MS). The notice comes at most once.
 *
 * Ownership: sockets are known to callers only by their socket id (0..1023).
 * Address records handed to the asynchronous calls stay owned by the caller
 * and must live until the request's notices have arrived. A packet returned
 * by gxnet_udp_read belongs to the caller, who gives it back with
 * gxnet_udp_free_packet. The caller initialises SDL_net and the event-queue
 * kit before gxnet_init (without the kit, gxnet_init fails and says so);
 * gxnet_quit must run on the main thread (it drains the kit's queue).
 *
 * A gxnet_init that fails gives back everything it had made (descriptors,
 * locks, threads, its stopper in the kit) and sets the error text to the
 * step that failed, so a later try starts from nothing and works once the
 * resource is there again.
 *
 * Arguments: a null pointer where the call needs one, and a length below 0
 * or above GXNET_UDP_MAX_DATAGRAM where a datagram or packet size is wanted,
 * are refused with the text "GXNET: a null pointer or a length out of range
 * was passed": the call gives its failure value (-1; 0 bytes for
 * gxnet_tcp_read and gxnet_take_kept_notice; 0 or null for the event
 * readers). An asynchronous call without an address record does nothing; one
 * with a record but a null host (or bad bytes) ends with the notices of a
 * request the layer refused (as when it is not running). A null host is the
 * any-address only for gxnet_resolve_host and gxnet_resolve_host_async;
 * gxnet_udp_free_packet(NULL) does nothing. A TCP send or read with a
 * length of 0 or less takes no pointer and gives 0 (gxnet_tcp_send of a
 * length of 0 or less still needs a connection that can send).
 *
 * Notices are never lost, whatever the load on SDL's queue. The layer's own
 * threads wait for room in it (the kit's push). The notices given out on
 * the caller's thread, which must not wait (it may be the queue's reader),
 * are kept by the layer instead, bounded only by memory, and taken with
 * gxnet_take_kept_notice, oldest first, before any event still in SDL's
 * queue (the event loop does so): the notices gxnet_quit keeps (the events
 * it drained and the outcomes of the requests it abandoned), those of a
 * request refused while the layer is not running and those of a request
 * that could not start (out of memory, no thread). Everything in SDL's
 * queue when gxnet_quit returns came after what it kept, so the kept
 * notices still come before any notice of the next run.
 *
 * A program that ends without gxnet_quit (it returns from main, calls
 * exit(), or an exception leaves it) is safe: an exit handler stops the
 * layer's threads (waiting at most 2 s) before anything they use goes, and
 * resets the connections whose bytes could not all go. The kit's shutdown
 * (gx_eq_quit, which the last subsystem's disable makes) never comes while
 * the layer posts into it: while the layer runs, gxnet_quit is registered
 * as the kit's stopper, so stopping the kit first quits the layer (on the
 * main thread, as any gxnet_quit) and the program can still end either way.
 *
 * Descriptors: sockets are watched through epoll and never handed to
 * select(), so a program that raises its descriptor limit may hold sockets
 * with descriptors of 1024 and above; the bound is GXNET_MAX_SOCKETS
 * sockets at once.
 *
 * Notice codes (SDL user event `code`, `data1`, `data2`):
 *   0 error (socket id, error text)      1 accepted (new id, listener port)
 *   2 TCP data (id, -1)                  3 TCP closed (id, -1)
 *   4 connected (new id, address record) 5 connect failed (3050/3051, record)
 *   6 UDP data (id, -1)                  7 UDP send failed (id, 3050/3052)
 *   8 request finished (transaction id, -1)
 */
#ifndef GXNET_H
#define GXNET_H

#include <SDL/SDL.h>
#include <SDL/SDL_net.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    GXNET_MAX_SOCKETS = 1024,
    /* The piece a reader takes at a time (the socket classes' chunks). */
    GXNET_TCP_BUFFER_SIZE = 1024,
    /* Received bytes a connection keeps for its reader; a full buffer stops
     * reading that connection only. 64 KiB per notice lets a reader that runs
     * once per 30 ms frame take about 2 MB/s. */
    GXNET_TCP_RECEIVE_LIMIT = 64 * 1024,
    /* Sent bytes that may wait for a slow peer, per connection. */
    GXNET_TCP_SEND_LIMIT = 4 * 1024 * 1024,
    /* A closed connection's waiting bytes are dropped once its peer has taken
     * nothing for this long. */
    GXNET_TCP_CLOSE_LINGER_MS = 5000,
    /* A listener that cannot accept (no descriptor free) tries again after. */
    GXNET_ACCEPT_BACKOFF_MS = 100,
    /* Connections one listener accepts in one pass at most. */
    GXNET_ACCEPTS_PER_PASS = 64,
    GXNET_UDP_QUEUE_SIZE = 256,
    /* The largest UDP datagram (IPv4): packet sizes and send lengths above
     * are refused. */
    GXNET_UDP_MAX_DATAGRAM = 65507,
    GXNET_WAIT_MS = 10,
    /* The storage unit of the receive and send queues. */
    GXNET_QUEUE_BLOCK_SIZE = 64 * 1024,
    /* The longest a call waits for one of the layer's locks (see above); the
     * network storm holds every wait of its main thread to it. The longest
     * seen in long storms under load: about 15 ms (plain, ASan and TSan). */
    GXNET_CALL_BOUND_MS = 50
};

/* Notice codes. */
enum {
    GXNET_EVENT_ERROR = 0,
    GXNET_EVENT_TCP_ACCEPT = 1,
    GXNET_EVENT_TCP_RECEIVE = 2,
    GXNET_EVENT_TCP_CLOSE = 3,
    GXNET_EVENT_TCP_CONNECT = 4,
    GXNET_EVENT_TCP_CONNECT_FAILED = 5,
    GXNET_EVENT_UDP_RECEIVE = 6,
    GXNET_EVENT_UDP_SEND_FAILED = 7,
    GXNET_EVENT_RESOLVE_FINISHED = 8
};

/* Engine error codes carried by notices 5 and 7. */
enum {
    GXNET_ERROR_NOT_RESOLVED = 3050,
    GXNET_ERROR_NOT_CONNECTED = 3051,
    GXNET_ERROR_UDP_NOT_SENT = 3052
};

/* What an asynchronous resolution leaves in the record's host word when it
 * found no address, and when gxnet_quit abandoned it before it ended. */
enum {
    GXNET_HOST_NOT_RESOLVED = 1,
    GXNET_HOST_ABANDONED = 2
};

int gxnet_init(void);
void gxnet_quit(void);

int gxnet_tcp_listen(Uint16 port);
int gxnet_tcp_listen_on_address(IPaddress* address);
int gxnet_tcp_connect(const char* host, Uint16 port);
int gxnet_tcp_connect_to_address(IPaddress* address);
void gxnet_tcp_connect_async(const char* host, Uint16 port, IPaddress* address, int transaction_id);
void gxnet_tcp_connect_to_address_async(IPaddress* address);
/* The length, 0 for none, -2 when the connection failed (the peer reset
 * it, an earlier send failed, or this one would make more than
 * GXNET_TCP_SEND_LIMIT bytes wait; its close notice comes or has come), -1
 * when the id names no connection that can send (never opened, closed by
 * the caller, or of an earlier run of the layer). */
int gxnet_tcp_send(int socket_id, const void* data, int length);
int gxnet_tcp_read(int socket_id, void* buffer, int size);
void gxnet_tcp_close(int socket_id);
IPaddress* gxnet_tcp_peer_address(int socket_id);

int gxnet_udp_open(Uint16 port, int packet_size);
int gxnet_udp_send(int socket_id, IPaddress* address, const void* data, int length);
void gxnet_udp_resolve_and_send_async(int socket_id, const char* host, Uint16 port, const void* data,
                                      int length, IPaddress* address, int transaction_id);
UDPpacket* gxnet_udp_read(int socket_id);
void gxnet_udp_close(int socket_id);
void gxnet_udp_free_packet(UDPpacket* packet);

int gxnet_resolve_host(IPaddress* address, const char* host, Uint16 port);
void gxnet_resolve_host_async(IPaddress* address, const char* host, Uint16 port, int transaction_id);

/* Takes the oldest notice the layer kept (see above) into `event`: 1, or 0
 * when none is kept. Whoever drains the kit's queue takes these first. */
int gxnet_take_kept_notice(SDL_Event* event);

const char* gxnet_error_text(void);
/* How many passes the network thread has made since the program started
 * (each waits up to GXNET_WAIT_MS for activity); for tests and diagnostics. */
unsigned long gxnet_network_passes(void);
/* Bytes of storage all receive and send queues hold right now; for tests and
 * diagnostics. */
long gxnet_queue_storage(void);
/* The longest the calling thread has waited for one of the layer's locks
 * since it last asked, in microseconds; for tests and diagnostics (the
 * network tests hold the main thread's waits to GXNET_CALL_BOUND_MS). */
long gxnet_longest_wait_us(void);

int gxnet_event_code(const SDL_Event* event);
int gxnet_event_socket(const SDL_Event* event);
int gxnet_event_data(const SDL_Event* event);
const char* gxnet_event_error(const SDL_Event* event);

/* Socket generations. An id is reused for the next socket opened once its
 * socket has been closed, and a notice posted for the old socket may still be
 * queued. Every id therefore has a generation, which changes when the caller
 * closes its socket and when its record is taken for a new socket. The
 * notices about an existing socket (codes 2, 3, 6 and 7) carry the generation
 * they were posted under in the upper half of `data1` (the socket id stays in
 * the lower half, so gxnet_event_socket is unchanged); a notice whose
 * generation is no longer the id's own is stale and must be dropped.
 * gxnet_quit moves every id it closes on to a new generation, so a caller
 * that keeps the generation its socket got can tell that the socket belongs
 * to an earlier run of the layer and that the id may name another one now.
 * gxnet_socket_generation takes no lock.
 * 0 means "unknown" (a notice built by hand, or a target without 64-bit data
 * words): such notices cannot be told apart and are taken as current. */
unsigned gxnet_socket_generation(int socket_id);
unsigned gxnet_event_generation(const SDL_Event* event);

#ifdef __cplusplus
}
#endif

#endif
