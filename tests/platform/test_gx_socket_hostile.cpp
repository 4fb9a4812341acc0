// Hostile and careless peers against a server on the engine's sockets: none
// of them may stall the program, the network thread or another client.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/gx_event_loop.h"
#include "engine/platform/gx_network_subsystem.h"
#include "engine/platform/gx_socket_tcp.h"
#include "tests/platform/socket_fixture.h"

using namespace gxnet_test;

namespace {

using client_ptr = std::shared_ptr<GX_TCP_CLIENT_SOCKET>;
using clock_type = std::chrono::steady_clock;

long long ms_since(clock_type::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - start).count();
}

// Runs `action` after `ms` milliseconds on a thread of its own, unless the
// object is destroyed first (then at once, so a test never leaves it behind).
class later {
public:
    later(int ms, std::function<void()> action)
        : thread_([this, ms, action = std::move(action)] {
              std::unique_lock<std::mutex> lock(mutex_);
              cancelled_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; });
              action();
          }) {}
    ~later() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        cancelled_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable cancelled_;
    bool stop_ = false;
    std::thread thread_;
};

class hostile_peer : public socket_fixture {
protected:
    // A listener whose accepted connections echo what they receive.
    Uint16 open_echo_server() {
        const Uint16 port = free_port();
        server = std::make_shared<GX_TCP_SERVER_SOCKET>();
        server->open(port);
        server->connection_accepted_event.subscribe([this](const client_ptr& c) {
            std::weak_ptr<GX_TCP_CLIENT_SOCKET> weak = c;
            c->data_received_event.subscribe([weak](const std::string& chunk) {
                if (auto self = weak.lock()) self->send(chunk);
            });
            accepted.push_back(c);
        });
        return port;
    }
};

// Everything a non-blocking descriptor has now.
std::string drain_now(int fd) {
    std::string out;
    char buffer[65536];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) out.append(buffer, static_cast<size_t>(n));
    return out;
}

TEST_F(hostile_peer, APeerThatDoesNotReadHoldsUpNeitherTheSenderNorAnotherClient) {
    const Uint16 port = open_echo_server();
    const int stalled = posix_connect(port);
    ASSERT_TRUE(run_until([&] { return accepted.size() == 1; }));
    const int good = posix_connect(port);
    ASSERT_TRUE(run_until([&] { return accepted.size() == 2; }));
    client_ptr to_stalled = accepted[0];
    int closed = 0;
    to_stalled->connection_closed_event.subscribe([&closed] { ++closed; });
    // Were a send (or the other client) to wait for the peer, only the
    // reset below would end the wait: everything must happen before it.
    std::atomic<bool> was_reset{false};
    later reset(gx_test::patience_ms, [stalled, &was_reset] {
        was_reset = true;
        posix_abort(stalled);
    });

    // The application streams to the peer that never reads: each send
    // returns at once, until so much waits that the send fails.
    const std::string piece = pattern(64 * 1024, 1);
    int32_t result = 0;
    size_t sent = 0;
    while (sent < (64u << 20)) {
        result = to_stalled->send(piece);
        if (result != static_cast<int32_t>(piece.size())) break;
        sent += piece.size();
    }
    EXPECT_EQ(result, -2) << "after " << sent << " bytes";
    EXPECT_FALSE(was_reset.load()) << "a send waited for the peer";
    // The connection closes with its notice.
    EXPECT_TRUE(run_until([&] { return closed == 1; }));

    // Meanwhile the other client is served while the stalled peer still stalls.
    ASSERT_TRUE(posix_send_all(good, "ping"));
    std::string echo;
    EXPECT_TRUE(run_until([&] { return (echo += drain_now(good)) == "ping"; }));
    EXPECT_FALSE(was_reset.load()) << "the other client waited for the stalled peer";
    ::close(good);
}

TEST_F(hostile_peer, BytesForASlowReaderArriveWholeAndInOrder) {
    const Uint16 port = open_echo_server();
    // A small receive window: the system holds little of what waits for it.
    const int slow = ::socket(AF_INET, SOCK_STREAM, 0);
    const int window = 4096;
    ::setsockopt(slow, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ASSERT_TRUE(run_until([&] { return accepted.size() == 1; }));
    // Far more than the system's buffers hold, less than may wait.
    const std::string bytes = pattern(GXNET_TCP_SEND_LIMIT * 3 / 4, 7);
    std::string got;
    std::atomic<bool> read_all{false}, sent_all{false};
    bool waited_in_vain = false;  // the reader began before the sends returned
    std::thread reader([&] {
        // Starts once every send has returned (a send that waited for it
        // would wait until the deadline), then reads in small bites.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(event_deadline_ms);
        while (!sent_all.load() && std::chrono::steady_clock::now() < deadline) SDL_Delay(1);
        waited_in_vain = !sent_all.load();
        timeval tv{event_deadline_ms / 1000, 0};
        ::setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buffer[4096];
        while (got.size() < bytes.size()) {
            const ssize_t n = ::recv(slow, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        read_all = true;
    });
    for (size_t at = 0; at < bytes.size(); at += 100000) {
        if (accepted[0]->send(bytes.substr(at, 100000)) <= 0) {
            ADD_FAILURE() << "send failed at " << at;
            break;
        }
    }
    sent_all = true;
    EXPECT_TRUE(run_until([&] { return read_all.load(); }, 2 * event_deadline_ms));
    reader.join();
    EXPECT_FALSE(waited_in_vain) << "the sends waited for the reader";
    EXPECT_TRUE(got == bytes) << got.size() << " of " << bytes.size() << " bytes, in order: "
                              << (got == bytes.substr(0, got.size()));
    ::close(slow);
}

TEST_F(hostile_peer, AFullReceiveBufferStopsOnlyItsOwnConnection) {
    std::vector<SDL_Event> taken;
    const Uint16 port = free_port();
    ASSERT_GE(gxnet_tcp_listen(port), 0);
    const int flooding = posix_connect(port);
    const int quiet = posix_connect(port);
    ASSERT_TRUE(wait_count(taken, GXNET_EVENT_TCP_ACCEPT, 2));
    const int flooded_id = gxnet_event_socket(&taken[0]);
    const int quiet_id = gxnet_event_socket(&taken[1]);
    // One client sends far more than its buffer holds, and the application
    // does not read that connection for now.
    const std::string flood = pattern(4 << 20, 3);
    ::fcntl(flooding, F_SETFL, ::fcntl(flooding, F_GETFL) | O_NONBLOCK);
    size_t flooded = 0;
    for (int round = 0; round < 50; ++round) {
        const ssize_t n = ::send(flooding, flood.data() + flooded, flood.size() - flooded, MSG_NOSIGNAL);
        if (n > 0) flooded += static_cast<size_t>(n);
        SDL_Delay(2);
    }
    ASSERT_GT(flooded, static_cast<size_t>(GXNET_TCP_RECEIVE_LIMIT));
    // The other connection is served as usual: its notice comes (the
    // application reads a connection when told it has bytes).
    ASSERT_TRUE(posix_send_all(quiet, "hello"));
    ASSERT_TRUE(pump_until(taken, [&] {
        for (const SDL_Event& e : taken) {
            if (e.user.code == GXNET_EVENT_TCP_RECEIVE && gxnet_event_socket(&e) == quiet_id) return true;
        }
        return false;
    })) << "the quiet connection was never served";
    char buffer[16];
    EXPECT_EQ(gxnet_tcp_read(quiet_id, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // And the flooded one loses nothing once it is read.
    std::string received;
    EXPECT_TRUE(pump_until(taken, [&] {
        char buffer[8192];
        int n;
        while ((n = gxnet_tcp_read(flooded_id, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<size_t>(n));
        return received.size() >= flooded;
    }));
    EXPECT_TRUE(received == flood.substr(0, flooded)) << received.size() << " of " << flooded;
    ::close(flooding);
    ::close(quiet);
}

// Connects `count` clients to the port all at once (in a child process, so
// that neither side's descriptors crowd the other's), sends 4 bytes on each
// and waits for each echo. Exits with the number of clients not echoed.
[[noreturn]] void burst_client(Uint16 port, int count) {
    constexpr int most = 600;
    int fds[most];
    char got[most];
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    for (int i = 0; i < count; ++i) {
        fds[i] = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fds[i], reinterpret_cast<sockaddr*>(&a), sizeof a);
        got[i] = 0;
    }
    int missing = count;
    bool sent[most] = {};
    const auto end = clock_type::now() + gx_test::patience;
    while (missing > 0 && clock_type::now() < end) {
        pollfd polls[most];
        for (int i = 0; i < count; ++i) polls[i] = pollfd{fds[i], static_cast<short>(sent[i] ? POLLIN : POLLOUT), 0};
        if (::poll(polls, static_cast<nfds_t>(count), 100) <= 0) continue;
        for (int i = 0; i < count; ++i) {
            if (!sent[i] && (polls[i].revents & POLLOUT)) {
                sent[i] = ::send(fds[i], "abcd", 4, MSG_NOSIGNAL) == 4;
            } else if (sent[i] && got[i] < 4 && (polls[i].revents & POLLIN)) {
                char buffer[8];
                const ssize_t n = ::recv(fds[i], buffer, sizeof buffer, 0);
                if (n > 0) {
                    got[i] = static_cast<char>(got[i] + n);
                    if (got[i] >= 4) --missing;
                }
            }
        }
    }
    _exit(missing > 255 ? 255 : missing);
}

TEST_F(hostile_peer, ABurstOfFiveHundredConnectsIsAllAccepted) {
    const Uint16 port = open_echo_server();
    const int clients = 500;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) burst_client(port, clients);
    int status = -1;
    // The child gives up after the same patience.
    const bool ended = run_until([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 2 * gx_test::patience_ms);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "clients never echoed";
    EXPECT_EQ(accepted.size(), static_cast<size_t>(clients));
}

TEST_F(hostile_peer, AClientThatShutsDownItsSendingSideGetsItsWholeEcho) {
    const Uint16 port = open_echo_server();
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        const std::string bytes = pattern(100 * 1000, static_cast<unsigned>(run));
        std::string echo;
        std::atomic<bool> finished{false};
        std::thread client([&] {
            const int fd = posix_connect(port);
            posix_send_all(fd, bytes);
            ::shutdown(fd, SHUT_WR);  // no more to send, still reading
            echo = posix_read(fd, bytes.size() + 1);  // until the server closes
            ::close(fd);
            finished = true;
        });
        EXPECT_TRUE(run_until([&] { return finished.load(); }));
        client.join();
        EXPECT_TRUE(echo == bytes) << echo.size() << " of " << bytes.size() << " bytes echoed";
    }
}

// The lowest descriptor numbers still free, taken until none is left.
std::vector<int> take_every_descriptor() {
    std::vector<int> taken;
    int fd;
    while ((fd = ::dup(0)) >= 0) taken.push_back(fd);
    return taken;
}

TEST_F(hostile_peer, OutOfDescriptorsTheNetworkThreadWaitsInsteadOfSpinning) {
    std::vector<SDL_Event> taken;
    const Uint16 port = free_port();
    ASSERT_GE(gxnet_tcp_listen(port), 0);
    SDL_Delay(30);  // the listener is watched
    // The clients' sockets are made now and connect once no descriptor is left.
    std::vector<int> clients;
    for (int i = 0; i < 3; ++i) clients.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    // Run out of descriptors: lower the limit to what is open, fill the gaps.
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    int highest = 0;
    for (int fd = 0; fd < 4096; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) highest = fd;
    }
    rlimit lowered = limit;
    lowered.rlim_cur = static_cast<rlim_t>(highest + 1);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<int> fillers = take_every_descriptor();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    for (int fd : clients) ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);

    SDL_Delay(50);
    const unsigned long before = gxnet_network_passes();
    const auto start = clock_type::now();
    SDL_Delay(500);
    const unsigned long passes = gxnet_network_passes() - before;
    const long long ms = ms_since(start);

    for (int fd : fillers) ::close(fd);
    setrlimit(RLIMIT_NOFILE, &limit);
    // An idle pass waits GXNET_WAIT_MS; a spinning thread makes thousands.
    EXPECT_LE(passes, static_cast<unsigned long>(ms / GXNET_WAIT_MS + 30)) << "in " << ms << " ms";

    // Said once, and the waiting clients are taken once descriptors are free.
    EXPECT_TRUE(wait_count(taken, GXNET_EVENT_TCP_ACCEPT, 3));
    int paused = 0;
    for (const SDL_Event& e : taken) {
        if (e.user.code == GXNET_EVENT_ERROR) {
            EXPECT_STREQ(gxnet_event_error(&e), "GXNET: out of file descriptors, accepting paused until some are free");
            ++paused;
        }
    }
    EXPECT_EQ(paused, 1);
    for (int fd : clients) ::close(fd);
}

TEST_F(hostile_peer, QuittingWhileAConnectHangsEndsTheConnectAtOnce) {
    const int threads_before = count_threads();
    unanswering_listener nowhere;
    auto socket = std::make_shared<GX_TCP_CLIENT_SOCKET>();
    std::vector<int32_t> failures;
    socket->connection_failed_event.subscribe([&failures](int32_t code) { failures.push_back(code); });
    socket->connect("127.0.0.1", nowhere.port);
    SDL_Delay(200);  // the connect is under way
    // Were quit to wait for the connect, only the listener's end would end it.
    std::atomic<bool> unstuck{false};
    later unstick(gx_test::patience_ms, [&nowhere, &unstuck] {
        unstuck = true;
        nowhere.close();
    });
    gxnet_quit();
    EXPECT_FALSE(unstuck.load()) << "the quit waited for the connect";
    EXPECT_TRUE(run_until([&] { return !failures.empty(); }));
    EXPECT_EQ(failures, std::vector<int32_t>{GXNET_ERROR_NOT_CONNECTED});
    EXPECT_FALSE(socket->is_trying_to_connect());
    EXPECT_TRUE(network_subsystem().sockets().waiting_sockets().empty());

    // Next run: closing a socket gives its connect up, and it can connect anew.
    ASSERT_EQ(gxnet_init(), 0);
    socket->connect("127.0.0.1", nowhere.port);
    SDL_Delay(100);
    socket->close();
    EXPECT_FALSE(socket->is_trying_to_connect());
    const Uint16 port = open_echo_server();
    int established = 0;
    socket->connection_established_event.subscribe([&established] { ++established; });
    socket->connect("127.0.0.1", port);
    EXPECT_TRUE(socket->is_trying_to_connect());
    EXPECT_TRUE(run_until([&] { return established == 1 && accepted.size() == 1; }));
    EXPECT_TRUE(failures.size() == 1) << "the given-up connect was heard of";
    socket->close();
    // The given-up connects end on their own once the listener is gone (at
    // the next retry of their handshake): wait, so they do not outlive the test.
    nowhere.close();
    EXPECT_TRUE(run_until([&] { return count_threads() <= threads_before + 1; }));
}


TEST_F(hostile_peer, StartingARequestNeverWaitsForOneThatReportsIntoAFullQueue) {
    // Fill the event queue, so that a finished request waits for room.
    SDL_Event filler{};
    filler.type = SDL_USEREVENT;
    filler.user.code = 1000;
    int queued = 0;
    while (SDL_PeepEvents(&filler, 1, SDL_ADDEVENT, 0) == 1) ++queued;
    IPaddress first{}, second{};
    gxnet_resolve_host_async(&first, "127.0.0.1", 1, 1);
    SDL_Delay(300);  // resolved; now waiting for room to report
    std::atomic<bool> started{false};
    std::thread starter([&] {
        gxnet_resolve_host_async(&second, "127.0.0.1", 2, 2);
        started.store(true);
    });
    const auto start = clock_type::now();
    while (!started.load() && ms_since(start) < gx_test::patience_ms) SDL_Delay(5);
    EXPECT_TRUE(started.load()) << "the main thread waited for a request reporting into a full queue";
    // Make room whatever happened, so that everything ends.
    std::vector<int> finished;
    SDL_Event e;
    while (!started.load() || finished.size() < 2) {
        if (poll_notice(&e)) {
            if (e.user.code == GXNET_EVENT_RESOLVE_FINISHED) finished.push_back(gxnet_event_socket(&e));
        } else {
            SDL_Delay(1);
        }
        if (ms_since(start) > 2 * gx_test::patience_ms) break;
    }
    starter.join();
    EXPECT_GT(queued, 0);
    EXPECT_EQ(finished.size(), 2u);
}

}  // namespace
