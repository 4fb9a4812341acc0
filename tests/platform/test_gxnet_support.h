// Helpers for the network tests: a started layer, bounded waits for notices,
// free loopback ports and plain POSIX peers that the layer does not own.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_net.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/platform/c/gxnet.h"
#include "tests/support/run_until.h"

namespace gxnet_test {

// SDL (dummy video), the event-queue kit and SDL_net, for one test or
// benchmark.
struct sdl_net_env {
    bool ok = false;
    sdl_net_env() {
        // SDL's event queue needs the video subsystem; no window is shown.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ok = SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) == 0 && gx_eq_init() == 0 && SDLNet_Init() == 0;
        drop_kept();
    }
    ~sdl_net_env() {
        drop_kept();
        SDLNet_Quit();
        gx_eq_quit();
        SDL_Quit();
    }
    // The layer's kept notices outlive SDL's queue; they name an earlier
    // test's records.
    static void drop_kept() {
        SDL_Event e;
        while (gxnet_take_kept_notice(&e) == 1) {
        }
    }
};

// A port on which nothing listens right now (TCP or UDP).
inline Uint16 free_port(int type = SOCK_STREAM) {
    int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A TCP port on which nothing listens for as long as this lives. The port
// stays bound (not listening): connects to it are refused, and no test
// running beside this one in another process can listen there meanwhile and
// accept them, as it could on a port from free_port().
class refusing_port {
public:
    refusing_port() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t len = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
            port_ = ntohs(a.sin_port);
        }
    }
    ~refusing_port() {
        if (fd_ >= 0) ::close(fd_);
    }
    refusing_port(const refusing_port&) = delete;
    refusing_port& operator=(const refusing_port&) = delete;
    Uint16 port() const { return port_; }

private:
    int fd_;
    Uint16 port_ = 0;
};

// A free port below the system's range for automatic ports, for a listener
// that a test closes and opens again while peers keep connecting to it:
// while it is closed, no socket bound to port 0 (another test's free_port(),
// the layer's send socket) can take it. `pick(n)` draws from 0 to n - 1.
inline Uint16 steady_port(int type, const std::function<int(int)>& pick) {
    int low = 32768;
    if (FILE* file = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        if (std::fscanf(file, "%d", &low) != 1) low = 32768;
        std::fclose(file);
    }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const Uint16 port = static_cast<Uint16>(10000 + pick(std::max(1000, low - 10000)));
        const int fd = ::socket(AF_INET, type, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (free) return port;
    }
    return free_port(type);
}

// A TCP socket listening on a free loopback port with the backlog; its
// descriptor, the port in `port`.
inline int loopback_listener(int backlog, Uint16& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, backlog);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// How long a test waits for something that must happen (a notice, bytes,
// a thread's end): the tests' shared patience (tests/support/run_until.h).
constexpr int event_deadline_ms = gx_test::patience_ms;

// Takes the next event as the event loop does: the layer's kept notices
// before the kit's queue.
inline int poll_notice(SDL_Event* e) { return gxnet_take_kept_notice(e) == 1 || gx_eq_poll(e) == 1; }

// Polls the kit's queue until `stop` says so or `ms` milliseconds have
// passed; every event taken is appended to `taken`. True when stopped.
inline bool pump_until(std::vector<SDL_Event>& taken, const std::function<bool()>& stop, int ms = event_deadline_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        if (stop()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        SDL_Event e;
        if (poll_notice(&e)) {
            taken.push_back(e);
        } else {
            SDL_Delay(1);
        }
    }
}

inline int count_code(const std::vector<SDL_Event>& taken, int code) {
    int n = 0;
    for (const SDL_Event& e : taken) n += e.type == SDL_USEREVENT && e.user.code == code;
    return n;
}

// Waits until `n` notices with the code have been taken, counting those
// taken before the call (notices of different threads come in any order).
inline bool wait_count(std::vector<SDL_Event>& taken, int code, int n, int ms = event_deadline_ms) {
    return pump_until(taken, [&] { return count_code(taken, code) >= n; }, ms);
}

// Waits for the next notice with the code; the notice, or one with code -1.
inline SDL_Event wait_notice(std::vector<SDL_Event>& taken, int code, int ms = event_deadline_ms) {
    size_t from = taken.size();
    SDL_Event found{};
    found.user.code = -1;
    pump_until(
        taken,
        [&] {
            for (size_t i = from; i < taken.size(); ++i) {
                if (taken[i].type == SDL_USEREVENT && taken[i].user.code == code) {
                    found = taken[i];
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}


// A plain POSIX TCP client on 127.0.0.1; a non-blocking one returns while
// the handshake may still be under way (never stuck on a full backlog).
// `window` (above 0) bounds what the system holds for it.
inline int posix_connect(Uint16 port, bool non_blocking = false, int window = 0) {
    int fd = ::socket(AF_INET, SOCK_STREAM | (non_blocking ? SOCK_NONBLOCK : 0), 0);
    if (window > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && !(non_blocking && errno == EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool posix_send_all(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads exactly n bytes (or less when the peer closes or no byte comes
// within the deadline).
inline std::string posix_read(int fd, size_t n) {
    timeval tv{event_deadline_ms / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string out;
    char buffer[4096];
    while (out.size() < n) {
        ssize_t got = ::recv(fd, buffer, std::min(sizeof buffer, n - out.size()), 0);
        if (got <= 0) break;
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

// The descriptor of this process's end of the connection whose other end is
// `peer` (the layer's own socket, seen from a test in the same process);
// -1 when none.
inline int descriptor_facing(int peer) {
    sockaddr_in near{}, far{};
    socklen_t len = sizeof near;
    if (::getsockname(peer, reinterpret_cast<sockaddr*>(&near), &len) != 0) return -1;
    for (int fd = 0; fd < 4096; ++fd) {
        len = sizeof far;
        if (fd != peer && ::getpeername(fd, reinterpret_cast<sockaddr*>(&far), &len) == 0 && far.sin_family == AF_INET &&
            far.sin_port == near.sin_port && far.sin_addr.s_addr == near.sin_addr.s_addr) {
            return fd;
        }
    }
    return -1;
}

// A UDP socket of the layer on a free port, the port in `port`. Another
// program may take a free port before the layer opens it: then the next
// free one is tried.
inline int udp_open_on_free_port(int packet_size, Uint16& port) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        port = free_port(SOCK_DGRAM);
        const int id = gxnet_udp_open(port, packet_size);
        if (id >= 0) return id;
    }
    return -1;
}

// The descriptor of this process's UDP socket bound to the port (the
// layer's own, seen from a test in the same process); -1 when none.
inline int udp_descriptor_on(Uint16 port) {
    for (int fd = 0; fd < 4096; ++fd) {
        int type = 0;
        socklen_t type_length = sizeof type;
        sockaddr_in near{};
        socklen_t length = sizeof near;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &type_length) == 0 && type == SOCK_DGRAM &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&near), &length) == 0 && near.sin_family == AF_INET &&
            near.sin_port == htons(port)) {
            return fd;
        }
    }
    return -1;
}

// Closes with a reset instead of an orderly shutdown.
inline void posix_abort(int fd) {
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

// Where a storm's peers come from: a non-blocking loopback listener, and
// the ports other threads ask the peer thread to connect to.
class peer_intake {
public:
    peer_intake() {
        listener_ = loopback_listener(128, port_);
        ::fcntl(listener_, F_SETFL, O_NONBLOCK);
    }
    ~peer_intake() { close(); }
    peer_intake(const peer_intake&) = delete;
    peer_intake& operator=(const peer_intake&) = delete;

    Uint16 listen_port() const { return port_; }
    // A peer connects to the port (from the peer thread); any thread.
    void connect_to(Uint16 port) {
        std::lock_guard<std::mutex> guard(mutex_);
        connects_.push_back(port);
    }
    // On the peer thread: each new descriptor, connected out or accepted.
    template <class ADOPT>
    void take(ADOPT&& adopt) {
        std::vector<Uint16> connects;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            connects.swap(connects_);
        }
        for (Uint16 port : connects) {
            const int fd = posix_connect(port);
            if (fd >= 0) adopt(fd);
        }
        int accepted;
        while ((accepted = ::accept(listener_, nullptr, nullptr)) >= 0) adopt(accepted);
    }
    void close() {
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
    }

private:
    int listener_ = -1;
    Uint16 port_ = 0;
    std::mutex mutex_;
    std::vector<Uint16> connects_;  // under mutex_
};

// The byte at `offset` of the numbered stream `id`: what a storm's sides
// send each other, so that every byte received can be checked.
inline char stream_byte(uint32_t id, uint64_t offset) {
    return static_cast<char>((offset * 131 + (offset >> 9) + id * 29) & 0xff);
}

inline std::string stream_bytes(uint32_t id, uint64_t from, size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = stream_byte(id, from + i);
    return s;
}

// A byte pattern with every value, zeros included.
inline std::string pattern(size_t n, unsigned seed = 0) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + seed) & 0xff);
    return s;
}

inline int count_fds() {
    int n = 0;
    for (int fd = 0; fd < 4096; ++fd) n += ::fcntl(fd, F_GETFD) != -1;
    return n;
}

// Threads of this process, as the kernel lists them.
inline int count_threads() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

// A listener whose queue is full and never accepts: a connect to it hangs
// until the listener closes (then the connect's next handshake try fails).
struct unanswering_listener {
    int fd = -1;
    Uint16 port = 0;
    std::vector<int> queued;
    unanswering_listener() {
        fd = loopback_listener(0, port);
        queued.push_back(posix_connect(port));  // connected: the queue is full
        for (int i = 0; i < 2; ++i) queued.push_back(posix_connect(port, true));
    }
    unanswering_listener(const unanswering_listener&) = delete;
    unanswering_listener& operator=(const unanswering_listener&) = delete;
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~unanswering_listener() {
        close();
        for (int q : queued) ::close(q);
    }
};

}  // namespace gxnet_test
