// A seeded storm of socket operations in random order, through the socket
// classes and the real event loop, against peers (plain POSIX sockets on a
// thread of their own) that read fast, read slowly, pause, half-close,
// reset or vanish. Checked all the time: every byte a side receives is the
// next one its partner sent (a prefix, in order); a peer that reads to the
// end after the application closed a connection cleanly gets everything sent
// before the close; sockets of an earlier run of the layer, kept across a
// restart (gxnet_quit, gxnet_init with sockets open) and used after it, say
// they are ended and put no byte into the streams of the sockets that have
// their ids now; the main thread never waits for the layer's locks longer
// than GXNET_CALL_BOUND_MS (beyond what the machine held its threads back
// meanwhile, which is not the layer's doing: the worst lateness of a
// sleeping probe thread, and the kernel's count of the time any thread was
// ready to run without a processor in the same window). Checked at the end: descriptors and queue storage come
// back to where they started.
//
// A run is one seed for some seconds. The fixed cases below run in CI; the
// environment picks another (GX_NET_STORM_SEED, GX_NET_STORM_SECONDS; see
// tools/net_storm.sh), and a failure names the seed that replays it.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/gx_event_loop.h"
#include "tests/support/held_back.h"
#include "engine/platform/gx_socket_tcp.h"
#include "engine/platform/gx_socket_udp.h"
#include "tests/platform/test_gxnet_support.h"
#include "tests/support/storm_support.h"

using namespace gxnet_test;

namespace {

using clock_type = std::chrono::steady_clock;
using client_ptr = std::shared_ptr<GX_TCP_CLIENT_SOCKET>;

double ms_between(clock_type::time_point from, clock_type::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

using failures = gx_test::storm_failures;

// One TCP connection as both sides see it. The peer writes the stream's id
// (4 bytes) first; the application sends nothing before it has read it.
struct stream {
    uint32_t id = 0;
    // Application to peer.
    std::atomic<uint64_t> attempted{0};  // bytes handed to sends (an upper bound of what went)
    std::atomic<uint64_t> sent{0};       // bytes of the sends that took them all
    std::atomic<bool> unclean{false};    // a send failed, or the layer quit under it
    std::atomic<bool> app_closed{false};
    std::atomic<bool> peer_broke{false};  // the peer reset or vanished
    std::atomic<bool> peer_done{false};   // the peer has let go of its end
};

enum class behaviour { read_fast, read_slow, paused, half_closed };

// The peers' side: one thread serving every peer socket with poll().
class peer_side {
public:
    peer_side(uint32_t seed, failures& found) : random_(seed), found_(found) {
        udp_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in u{};
        u.sin_family = AF_INET;
        u.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(udp_, reinterpret_cast<sockaddr*>(&u), sizeof u);
        socklen_t len = sizeof u;
        ::getsockname(udp_, reinterpret_cast<sockaddr*>(&u), &len);
        udp_port_ = ntohs(u.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~peer_side() { stop(); }

    Uint16 listen_port() const { return intake_.listen_port(); }
    Uint16 udp_port() const { return udp_port_; }

    // A peer connects to the port (from the peer thread).
    void connect_to(Uint16 port) { intake_.connect_to(port); }
    void send_datagrams_to(Uint16 port) { udp_target_.store(port); }

    // The stream of a peer, known by the id the application read.
    std::shared_ptr<stream> find(uint32_t id) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = streams_.find(id);
        return it == streams_.end() ? nullptr : it->second;
    }

    // Every peer reads to the end from now on, nobody breaks anything.
    void drain() { draining_.store(true); }
    // Peer sockets still open.
    int open_peers() const { return open_.load(); }
    void stop() {
        if (!thread_.joinable()) return;
        stopping_.store(true);
        thread_.join();
        for (auto& p : peers_) ::close(p.fd);
        peers_.clear();
        intake_.close();
        ::close(udp_);
    }

private:
    struct peer {
        int fd;
        std::shared_ptr<stream> s;
        behaviour how;
        clock_type::time_point next_change;
        clock_type::time_point next_read;
        uint64_t received = 0;
        uint64_t talked = 0;  // bytes this peer sent (after the id)
        uint32_t talk_id;
        bool writing_closed = false;
        // A send of this peer met the application's reset (and took its
        // error, so the read that follows gives the end of the data).
        bool reset_seen = false;
    };

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    int ms(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    void adopt(int fd) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        auto s = std::make_shared<stream>();
        s->id = next_id_++;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            streams_[s->id] = s;
        }
        peer p{fd, s, static_cast<behaviour>(pick(2)), clock_type::now() + std::chrono::milliseconds(ms(20, 400)),
               clock_type::now(), 0, 0, s->id + 1000000, false};
        // The id first (a few bytes: the system always takes them).
        uint32_t id = s->id;
        if (::send(fd, &id, sizeof id, MSG_NOSIGNAL) != sizeof id) p.writing_closed = true;
        peers_.push_back(p);
        ++open_;
    }

    void finish(size_t index, bool broke) {
        peer& p = peers_[index];
        if (broke) {
            p.s->peer_broke.store(true);
            if (pick(2) == 0) {
                posix_abort(p.fd);
            } else {
                ::close(p.fd);
            }
        } else {
            ::close(p.fd);
        }
        p.s->peer_done.store(true);
        {
            std::lock_guard<std::mutex> guard(mutex_);
            streams_.erase(p.s->id);
        }
        peers_.erase(peers_.begin() + static_cast<long>(index));
        --open_;
    }

    // Reads what the peer may read now; false when the peer is done.
    bool read_some(peer& p, size_t limit) {
        char buffer[65536];
        const ssize_t n = ::recv(p.fd, buffer, std::min(limit, sizeof buffer), 0);
        if (n > 0) {
            const uint64_t at = p.received;
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != stream_byte(p.s->id, at + static_cast<uint64_t>(i))) {
                    std::ostringstream text;
                    text << "stream " << p.s->id << ": byte " << at + static_cast<uint64_t>(i)
                         << " is not the one sent there";
                    found_.add(text.str());
                    return false;
                }
            }
            p.received += static_cast<uint64_t>(n);
            if (p.received > p.s->attempted.load()) {
                std::ostringstream text;
                text << "stream " << p.s->id << ": received " << p.received << " bytes, only "
                     << p.s->attempted.load() << " were sent";
                found_.add(text.str());
            }
            return true;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        // The end: when the application closed the connection cleanly and
        // this peer never broke it, everything sent has arrived.
        const stream& s = *p.s;
        if (n == 0 && s.app_closed.load() && !s.unclean.load() && !s.peer_broke.load() && !p.reset_seen &&
            p.received != s.sent.load()) {
            std::ostringstream text;
            text << "stream " << s.id << ": the peer got " << p.received << " bytes before the end, "
                 << s.sent.load() << " were sent";
            found_.add(text.str());
        }
        return false;
    }

    void change(peer& p, size_t index, bool& gone) {
        const bool draining = draining_.load();
        const int roll = pick(100);
        if (draining) {
            p.how = behaviour::read_fast;
        } else if (roll < 4) {
            finish(index, true);  // reset or vanish
            gone = true;
            return;
        } else if (roll < 10 && !p.writing_closed) {
            ::shutdown(p.fd, SHUT_WR);
            p.writing_closed = true;
            p.how = behaviour::half_closed;
        } else if (roll < 35 && p.how != behaviour::paused) {
            // Stops reading for a while: less than the close linger, after
            // which the layer would rightly give up on it.
            p.how = behaviour::paused;
            p.next_change = clock_type::now() + std::chrono::milliseconds(ms(100, 2000));
            return;
        } else if (roll < 60) {
            p.how = behaviour::read_slow;
        } else {
            p.how = behaviour::read_fast;
        }
        if (!draining && !p.writing_closed && pick(3) == 0) {
            // Talks to the application: the bytes of its own stream.
            const std::string bytes = stream_bytes(p.talk_id, p.talked, static_cast<size_t>(ms(1, 3000)));
            const ssize_t n = ::send(p.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) p.talked += static_cast<uint64_t>(n);
            if (n < 0 && errno == ECONNRESET) p.reset_seen = true;
        }
        p.next_change = clock_type::now() + std::chrono::milliseconds(ms(20, 500));
    }

    void run() {
        std::vector<pollfd> fds;
        while (!stopping_.load()) {
            intake_.take([this](int fd) { adopt(fd); });
            serve_udp();
            fds.clear();
            for (const peer& p : peers_) {
                fds.push_back(pollfd{p.fd, static_cast<short>(p.how == behaviour::paused ? 0 : POLLIN), 0});
            }
            ::poll(fds.data(), fds.size(), 2);
            const auto now = clock_type::now();
            for (size_t i = peers_.size(); i-- > 0;) {
                peer& p = peers_[i];
                bool gone = false;
                if (now >= p.next_change || (draining_.load() && p.how != behaviour::read_fast)) {
                    change(p, i, gone);
                    if (gone) continue;
                }
                if (p.how == behaviour::paused) continue;
                bool alive = true;
                if (p.how == behaviour::read_slow) {
                    if (now >= p.next_read) {
                        alive = read_some(p, 512);
                        p.next_read = now + std::chrono::milliseconds(10);
                    }
                } else if (fds[i].revents != 0) {
                    alive = read_some(p, 65536);
                }
                if (!alive) finish(i, false);
            }
        }
    }

    // Datagrams: those the application sends are checked, and some are sent
    // to its UDP socket (when it has one open).
    void serve_udp() {
        char buffer[2048];
        ssize_t n;
        while ((n = ::recv(udp_, buffer, sizeof buffer, 0)) > 0) {
            uint32_t seed = 0;
            if (n >= 4) std::memcpy(&seed, buffer, 4);
            if (n < 4 || std::string(buffer + 4, static_cast<size_t>(n - 4)) !=
                             stream_bytes(seed, 0, static_cast<size_t>(n - 4))) {
                found_.add("a datagram of the application arrived damaged");
            }
        }
        const Uint16 port = udp_target_.load();
        if (port != 0 && !draining_.load() && clock_type::now() >= next_datagram_) {
            next_datagram_ = clock_type::now() + std::chrono::milliseconds(ms(1, 20));
            const uint32_t seed = static_cast<uint32_t>(random_());
            std::string datagram(reinterpret_cast<const char*>(&seed), 4);
            datagram += stream_bytes(seed, 0, static_cast<size_t>(ms(0, 1000)));
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            to.sin_port = htons(port);
            ::sendto(udp_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
    }

    std::mt19937 random_;
    failures& found_;
    peer_intake intake_;
    int udp_ = -1;
    Uint16 udp_port_ = 0;
    std::mutex mutex_;
    std::map<uint32_t, std::shared_ptr<stream>> streams_;  // under mutex_
    std::vector<peer> peers_;                        // peer thread only
    uint32_t next_id_ = 1;
    std::atomic<int> open_{0};
    std::atomic<Uint16> udp_target_{0};
    clock_type::time_point next_datagram_;
    std::atomic<bool> draining_{false}, stopping_{false};
    std::thread thread_;
};

// How long the machine keeps a thread that could run from running: a
// thread sleeps a millisecond at a time and notes how much later it woke.
// A lock holder held back as long makes its waiters wait as long.
class lateness_probe {
public:
    lateness_probe()
        : thread_([this] {
              while (!stop_.load()) {
                  const auto start = clock_type::now();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  const long late_us = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                             clock_type::now() - start)
                                                             .count()) -
                                       1000;
                  long worst = worst_us_.load();
                  while (late_us > worst && !worst_us_.compare_exchange_weak(worst, late_us)) {
                  }
              }
          }) {}
    ~lateness_probe() {
        stop_.store(true);
        thread_.join();
    }
    // The worst lateness since the last call, in milliseconds.
    double take_worst_ms() { return static_cast<double>(worst_us_.exchange(0)) / 1000.0; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> worst_us_{0};
    std::thread thread_;
};

// The application's side: everything on the main thread.
class storm {
public:
    storm(uint32_t seed, double seconds) : seed_(seed), seconds_(seconds), random_(seed) {}

    void run() {
        if (gxnet_init() != 0) return found_.add("gxnet_init failed");
        const int fds_at_start = count_fds();
        const long storage_at_start = gxnet_queue_storage();
        peers_ = std::make_unique<peer_side>(seed_ * 2654435761u, found_);
        for (Uint16& port : listen_ports_) port = steady_port(SOCK_STREAM);
        udp_port_ = steady_port(SOCK_DGRAM);
        peers_->send_datagrams_to(udp_port_);

        const auto end = clock_type::now() + std::chrono::duration<double>(seconds_);
        while (clock_type::now() < end && found_.list().empty()) {
            step();
            take_notices();
        }
        // Everything is closed; the peers read to the end.
        peers_->drain();
        for (auto& c : connections_) close_connection(c);
        for (auto& l : listeners_) {
            if (l) timed("listener close", [&] { l->close(); });
        }
        if (udp_) timed("udp close", [&] { udp_->close(); });
        stale_connections_.clear();
        stale_listeners_.clear();
        stale_udp_.clear();
        run_loop_until([&] { return peers_->open_peers() == 0; }, 120000, "the peers got to the end");
        peers_->stop();
        connections_.clear();
        run_loop_until([&] { return count_fds() == fds_at_start && gxnet_queue_storage() == storage_at_start; },
                       60000, "descriptors and queue storage came back");
        if (count_fds() != fds_at_start) {
            found_.add("descriptors: " + std::to_string(fds_at_start) + " at the start, " +
                       std::to_string(count_fds()) + " at the end");
        }
        if (gxnet_queue_storage() != storage_at_start) {
            found_.add("queue storage: " + std::to_string(gxnet_queue_storage() - storage_at_start) +
                       " bytes kept at the end");
        }
        peers_.reset();
        gxnet_quit();
        // The outcomes of the requests the quit abandoned, so that the
        // program's registry is left with none under way.
        take_notices();
    }

    std::vector<std::string> failures_found() const { return found_.list(); }
    double slowest_call_ms() const { return slowest_ms_; }
    double longest_wait_ms() const { return longest_wait_ms_; }
    const char* slowest_call() const { return slowest_what_; }
    long operations() const { return operations_; }

private:
    // One application connection and what it knows of its stream.
    struct connection {
        client_ptr socket;
        std::shared_ptr<stream> s;  // null until the peer's id has been read
        std::string id_bytes;
        uint32_t talk_id = 0;
        uint64_t heard = 0;  // bytes of the peer's stream received
        bool connected = false;
    };
    using connection_ptr = std::shared_ptr<connection>;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Uint16 steady_port(int type) {
        return gxnet_test::steady_port(type, [this](int n) { return pick(n); });
    }

    // Runs layer calls (or a notice's handling), holding the main thread's
    // waits for the layer's locks to the bound. The whole call's time is
    // noted too; on a loaded machine it also holds the time the system gave
    // the thread no processor, which is not the layer's doing.
    template <class CALL>
    void timed(const char* what, CALL call) {
        gxnet_longest_wait_us();
        lateness_.take_worst_ms();
        const gx_test::run_delays delays_before = gx_test::all_run_delays();
        const auto start = clock_type::now();
        call();
        const double took = ms_between(start, clock_type::now());
        const double waited = static_cast<double>(gxnet_longest_wait_us()) / 1000.0;
        double held_back = lateness_.take_worst_ms();
        // Beyond the bound: how long the machine kept any thread (the lock
        // holder among them) from running meanwhile, as the kernel counts it.
        if (waited > static_cast<double>(GXNET_CALL_BOUND_MS) + held_back) {
            held_back = std::max(held_back, gx_test::most_held_back_ms(delays_before, gx_test::all_run_delays()));
        }
        if (took > slowest_ms_) {
            slowest_ms_ = took;
            slowest_what_ = what;
        }
        if (waited > longest_wait_ms_) longest_wait_ms_ = waited;
        if (waited > static_cast<double>(GXNET_CALL_BOUND_MS) + held_back) {
            found_.add(std::string(what) + ": the main thread waited " + std::to_string(waited) +
                       " ms for the layer (the machine held threads back " + std::to_string(held_back) + " ms)");
        }
    }

    void take_notices() {
        SDL_Event e;
        static const char* const names[] = {"an error notice", "an accept notice", "a TCP data notice",
                                            "a close notice", "a connect notice", "a connect failure notice",
                                            "a UDP data notice", "a UDP send failure notice", "a resolve notice"};
        while (poll_notice(&e)) {
            const bool known = e.type == SDL_USEREVENT && e.user.code >= 0 && e.user.code <= 8;
            timed(known ? names[e.user.code] : "an event", [&] { loop_.dispatch_event(e); });
        }
    }

    template <class STOP>
    void run_loop_until(STOP stop, int ms, const char* what) {
        const auto end = clock_type::now() + std::chrono::milliseconds(ms);
        while (!stop()) {
            if (clock_type::now() > end) return found_.add(std::string("timed out waiting until ") + what);
            take_notices();
            SDL_Delay(1);
        }
    }

    void watch(const connection_ptr& c) {
        std::weak_ptr<connection> weak = c;
        c->socket->data_received_event.subscribe([this, weak](const std::string& chunk) {
            auto self = weak.lock();
            if (self) heard(*self, chunk);
        });
        c->socket->connection_closed_event.subscribe([weak] {
            // The socket lets go of its connection after this.
            if (auto self = weak.lock()) {
                if (self->s) self->s->app_closed.store(true);
            }
        });
        c->socket->connection_established_event.subscribe([weak] {
            if (auto self = weak.lock()) self->connected = true;
        });
    }

    void heard(connection& c, const std::string& chunk) {
        size_t at = 0;
        if (!c.s) {
            const size_t need = 4 - c.id_bytes.size();
            c.id_bytes += chunk.substr(0, need);
            at = std::min(need, chunk.size());
            if (c.id_bytes.size() < 4) return;
            uint32_t id;
            std::memcpy(&id, c.id_bytes.data(), 4);
            c.s = peers_->find(id);
            c.talk_id = id + 1000000;
            if (c.s) streams_.push_back(c.s);
            if (!c.s) {
                // The peer let go already, or the id is wrong.
                c.s = std::make_shared<stream>();
                c.s->id = id;
                c.s->peer_done.store(true);
            }
        }
        for (; at < chunk.size(); ++at, ++c.heard) {
            if (chunk[at] != stream_byte(c.talk_id, c.heard)) {
                found_.add("stream " + std::to_string(c.talk_id) + ": the application received byte " +
                           std::to_string(c.heard) + " wrong");
                return;
            }
        }
    }

    void close_connection(const connection_ptr& c) {
        if (c->s) c->s->app_closed.store(true);
        timed("close", [&] { c->socket->close(); });
    }

    void send_on(connection& c, size_t size) {
        if (!c.s || !c.socket->is_connected()) return;
        stream& s = *c.s;
        const uint64_t from = s.attempted.load();
        const std::string bytes = stream_bytes(s.id, from, size);
        s.attempted.store(from + size);
        int32_t result = 0;
        timed("send", [&] { result = c.socket->send(bytes); });
        if (result == static_cast<int32_t>(size)) {
            s.sent.store(from + size);
        } else if (result == -1) {
            s.attempted.store(from);  // nothing went
        } else {
            s.unclean.store(true);
        }
    }

    connection_ptr any_connection() {
        if (connections_.empty()) return nullptr;
        return connections_[static_cast<size_t>(pick(static_cast<int>(connections_.size())))];
    }

    void step() {
        ++operations_;
        const int roll = pick(1000);
        if (roll < 60) {  // open a listener on its port (again)
            auto& l = listeners_[static_cast<size_t>(pick(2))];
            const size_t which = static_cast<size_t>(&l - listeners_.data());
            if (l && l->is_open()) {
                // Opened again where it listens: it lets its port go and takes it again.
                try {
                    timed("listen again", [&] { l->open(listen_ports_[which]); });
                } catch (const std::exception& e) {
                    found_.add(std::string("listening again on its own port failed: ") + e.what());
                }
                return;
            }
            if (!l || pick(2) == 0) {
                l = std::make_shared<GX_TCP_SERVER_SOCKET>();
                l->connection_accepted_event.subscribe([this](const client_ptr& socket) {
                    auto c = std::make_shared<connection>();
                    c->socket = socket;
                    c->connected = true;
                    watch(c);
                    connections_.push_back(c);
                });
            }
            try {
                timed("listen", [&] { l->open(listen_ports_[which]); });
            } catch (const std::exception& e) {
                found_.add(std::string("listening again on a port failed: ") + e.what());
            }
        } else if (roll < 100) {  // close a listener, maybe with clients waiting
            auto& l = listeners_[static_cast<size_t>(pick(2))];
            if (l) timed("listener close", [&] { l->close(); });
        } else if (roll < 250) {  // a peer connects
            if (connections_.size() < 40) peers_->connect_to(listen_ports_[static_cast<size_t>(pick(2))]);
        } else if (roll < 300) {  // the application connects to a peer
            if (connections_.size() < 40) {
                auto c = std::make_shared<connection>();
                c->socket = std::make_shared<GX_TCP_CLIENT_SOCKET>();
                watch(c);
                connections_.push_back(c);
                timed("connect", [&] { c->socket->connect("127.0.0.1", peers_->listen_port()); });
            }
        } else if (roll < 600) {  // a small send
            if (auto c = any_connection()) send_on(*c, static_cast<size_t>(1 + pick(2000)));
        } else if (roll < 700) {  // a large send
            if (auto c = any_connection()) send_on(*c, static_cast<size_t>(64 * 1024 + pick(512 * 1024)));
        } else if (roll < 780) {  // close a connection in whatever state it is
            if (auto c = any_connection()) {
                close_connection(c);
                connections_.erase(std::find(connections_.begin(), connections_.end(), c));
            }
        } else if (roll < 820) {  // the UDP socket: open (again on its port) or close
            if (!udp_ || !udp_->is_open()) {
                if (!udp_ || pick(2) == 0) {
                    udp_ = std::make_shared<GX_UDP_SOCKET>();
                    udp_->data_received_event.subscribe([this](const std::shared_ptr<GX_UDP_PACKET>& packet) {
                        const std::string& d = packet->data();
                        uint32_t seed = 0;
                        if (d.size() >= 4) std::memcpy(&seed, d.data(), 4);
                        if (d.size() < 4 || d.substr(4) != stream_bytes(seed, 0, d.size() - 4)) {
                            found_.add("a datagram of a peer arrived damaged");
                        }
                    });
                }
                try {
                    timed("udp open", [&] { udp_->open(udp_port_, 2048); });
                } catch (const std::exception& e) {
                    found_.add(std::string("opening the UDP socket again on its port failed: ") + e.what());
                }
            } else {
                timed("udp close", [&] { udp_->close(); });
            }
        } else if (roll < 900) {  // a datagram to the peers
            const uint32_t seed = static_cast<uint32_t>(random_());
            std::string bytes(reinterpret_cast<const char*>(&seed), 4);
            bytes += stream_bytes(seed, 0, static_cast<size_t>(pick(1200)));
            if (udp_ && udp_->is_open() && pick(4) != 0) {
                GX_UDP_PACKET packet;
                packet.set_data(bytes);
                auto to = std::make_shared<GX_INET_SOCKET_ADDRESS>(peers_->udp_port());
                to->ip_address_struct().host = htonl(INADDR_LOOPBACK);
                packet.set_address(to);
                timed("udp send", [&] { udp_->send(packet); });
            } else {
                auto sender = udp_ ? udp_ : std::make_shared<GX_UDP_SOCKET>();
                timed("udp send_to", [&] { sender->send_to("127.0.0.1", peers_->udp_port(), bytes); });
            }
        } else if (roll < 905) {  // the layer quits and starts again
            restart_layer();
        } else if (roll < 925) {  // a socket of an earlier run of the layer is used
            use_stale_socket();
        } else {  // the loop runs a while
            const auto until = clock_type::now() + std::chrono::milliseconds(pick(15));
            while (clock_type::now() < until) {
                take_notices();
                SDL_Delay(1);
            }
        }
    }

    void restart_layer() {
        // Quitting and starting wait for the layer's threads to end and to
        // start: not held to the bound.
        gxnet_quit();
        // Whatever waited to go out is gone, also on connections closed
        // before and still sending their last bytes.
        for (auto& s : streams_) s->unclean.store(true);
        streams_.clear();
        // The application keeps some sockets of the run that ended and uses
        // them after the next start, when their ids name other sockets.
        for (auto& c : connections_) {
            if (pick(2) == 0) {
                stale_connections_.push_back(c->socket);
            } else {
                c->socket->close();
            }
        }
        connections_.clear();
        for (auto& l : listeners_) {
            if (l && pick(2) == 0) {
                stale_listeners_.push_back(l);
                l = nullptr;  // a new one listens on the port
            } else if (l) {
                l->close();
            }
        }
        if (udp_ && pick(2) == 0) {
            stale_udp_.push_back(udp_);
            udp_ = nullptr;
        } else if (udp_) {
            udp_->close();
        }
        take_notices();
        if (gxnet_init() != 0) found_.add("gxnet_init failed after a quit");
    }

    // A socket of an earlier run says it is ended and reaches nothing: its
    // sends fail without a byte going anywhere (the peers would find a
    // stranger's bytes in their streams), its close closes nothing of the
    // sockets that have its id now.
    void use_stale_socket() {
        const int kind = pick(3);
        if (kind == 0 && !stale_connections_.empty()) {
            const size_t i = static_cast<size_t>(pick(static_cast<int>(stale_connections_.size())));
            const client_ptr old = stale_connections_[i];
            if (old->is_connected() || old->gxnet_socket_id() != -1) found_.add("a connection of an earlier run is still connected");
            int32_t result = 0;
            timed("stale send", [&] { result = old->send(stream_bytes(7, 0, static_cast<size_t>(1 + pick(3000)))); });
            if (result != -1) found_.add("a send on a connection of an earlier run gave " + std::to_string(result));
            if (pick(2) == 0) {
                timed("stale close", [&] { old->close(); });
                stale_connections_.erase(stale_connections_.begin() + static_cast<long>(i));
            }
        } else if (kind == 1 && !stale_listeners_.empty()) {
            const auto old = stale_listeners_.back();
            if (old->is_open() || old->gxnet_socket_id() != -1) found_.add("a listener of an earlier run is still open");
            timed("stale listener close", [&] { old->close(); });
            stale_listeners_.pop_back();
        } else if (kind == 2 && !stale_udp_.empty()) {
            const auto old = stale_udp_.back();
            if (old->is_open() || old->gxnet_socket_id() != -1) found_.add("a UDP socket of an earlier run is still open");
            timed("stale udp close", [&] { old->close(); });
            stale_udp_.pop_back();
        }
    }

    uint32_t seed_;
    double seconds_;
    std::mt19937 random_;
    failures found_;
    GX_EVENT_LOOP loop_;
    lateness_probe lateness_;
    std::unique_ptr<peer_side> peers_;
    std::array<std::shared_ptr<GX_TCP_SERVER_SOCKET>, 2> listeners_{};
    std::array<Uint16, 2> listen_ports_{};
    std::shared_ptr<GX_UDP_SOCKET> udp_;
    Uint16 udp_port_ = 0;
    std::vector<connection_ptr> connections_;
    // Sockets of earlier runs of the layer that the application still holds.
    std::vector<client_ptr> stale_connections_;
    std::vector<std::shared_ptr<GX_TCP_SERVER_SOCKET>> stale_listeners_;
    std::vector<std::shared_ptr<GX_UDP_SOCKET>> stale_udp_;
    std::vector<std::shared_ptr<stream>> streams_;  // every stream the application has known since the last quit
    double slowest_ms_ = 0;
    double longest_wait_ms_ = 0;
    const char* slowest_what_ = "";
    long operations_ = 0;
};

void run_storm(uint32_t seed, double seconds) {
    sdl_net_env env;
    ASSERT_TRUE(env.ok) << SDL_GetError();
    storm s(seed, seconds);
    const auto start = clock_type::now();
    s.run();
    const double ran = ms_between(start, clock_type::now()) / 1000.0;
    const auto found = s.failures_found();
    EXPECT_TRUE(found.empty()) << "seed " << seed << " (replay: GX_NET_STORM_SEED=" << seed
                               << " tools/net_storm.sh):" << gx_test::failure_lines(found);
    std::printf("seed %u: %ld operations in %.1f s; slowest call %.2f ms (%s), longest wait for the layer %.2f ms\n",
                seed, s.operations(), ran, s.slowest_call_ms(), s.slowest_call(), s.longest_wait_ms());
}

// Seeds that found faults, kept. A seed replays the application's
// operations and the peers' choices; the timing between the threads differs
// from run to run, so a seed finds its fault often, not every time.
const gx_test::storm_case fixed_cases[] = {
    {1, "a connect's first data notice came before its connect notice (9003 in handle_tcp_receive_event)"},
    {2, "nothing yet: one more mix of operations"},
    {3, "a close with unread bytes from the peer reset the connection and lost what waited to go out; "
        "starting a request thread waited for the thread to run (84 ms)"},
};

TEST(network_storm, FixedSeeds) {
    gx_test::run_storm_seeds("GX_NET_STORM_SEED", "GX_NET_STORM_SECONDS", fixed_cases, 3.0, run_storm);
}

}  // namespace
