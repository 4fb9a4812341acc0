// Also: what gxnet_quit costs with full send queues (BM_QuitWithFullQueues).
//
// What the application's own sends cost when many peers do not read: 200
// loopback peers that never read, 64 sends of 64 KiB to each (round by
// round, notices taken between rounds), through the socket classes and the
// network layer, beside the same sends on plain non-blocking kernel sockets
// (whose sends give up once the system's buffers are full), once as they
// come and once with Nagle's delay off, as SDL_net sets its sockets (each
// send then pushes its segments through loopback at once, which costs the
// system several times more). Counters: the total time spent in the sends
// and the worst single send, in milliseconds.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/platform/c/gxnet.h"
#include "engine/platform/gx_event_loop.h"
#include "engine/platform/gx_socket_tcp.h"
#include "tests/platform/test_gxnet_support.h"

namespace {

using gxnet_test::free_port;
using gxnet_test::loopback_listener;

constexpr int peer_count = 200;
constexpr int sends_per_peer = 64;
constexpr size_t send_size = 64 * 1024;

using clock_type = std::chrono::steady_clock;


int connect_peer(Uint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

struct send_times {
    double total_ms = 0;
    double worst_ms = 0;
    void add(clock_type::duration d) {
        const double ms = std::chrono::duration<double, std::milli>(d).count();
        total_ms += ms;
        worst_ms = std::max(worst_ms, ms);
    }
};

// The total is per run; the worst is over all runs.
void report(benchmark::State& state, const send_times& times) {
    state.counters["total_ms"] = times.total_ms / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = times.worst_ms;
}

// One run through the socket classes and the layer (a session running).
void sends_through_the_layer(send_times& times) {
    const std::string piece(send_size, 'x');
    gxnet_init();
    GX_EVENT_LOOP loop;
    auto server = std::make_shared<GX_TCP_SERVER_SOCKET>();
    std::vector<std::shared_ptr<GX_TCP_CLIENT_SOCKET>> connections;
    const Uint16 port = free_port();
    server->open(port);
    server->connection_accepted_event.subscribe(
        [&](const std::shared_ptr<GX_TCP_CLIENT_SOCKET>& c) { connections.push_back(c); });
    std::vector<int> peers;
    for (int i = 0; i < peer_count; ++i) peers.push_back(connect_peer(port));
    SDL_Event e;
    while (connections.size() < static_cast<size_t>(peer_count)) {
        if (gx_eq_poll(&e)) {
            loop.dispatch_event(e);
        } else {
            SDL_Delay(1);
        }
    }
    for (int round = 0; round < sends_per_peer; ++round) {
        for (auto& c : connections) {
            const auto start = clock_type::now();
            c->send(piece);
            times.add(clock_type::now() - start);
        }
        while (gx_eq_poll(&e)) loop.dispatch_event(e);
    }
    for (auto& c : connections) c->close();
    server->close();
    for (int fd : peers) ::close(fd);
    gxnet_quit();
}

// One run on plain non-blocking kernel sockets; the bytes the system took.
double sends_on_plain_sockets(send_times& times, int no_delay) {
    const std::string piece(send_size, 'x');
    double taken = 0;
    Uint16 port = 0;
    const int listener = loopback_listener(1024, port);
    std::vector<int> peers, connections;
    for (int i = 0; i < peer_count; ++i) {
        peers.push_back(connect_peer(port));
        connections.push_back(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK));
        ::setsockopt(connections.back(), IPPROTO_TCP, TCP_NODELAY, &no_delay, sizeof no_delay);
    }
    for (int round = 0; round < sends_per_peer; ++round) {
        for (int fd : connections) {
            const auto start = clock_type::now();
            const ssize_t n = ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
            times.add(clock_type::now() - start);
            if (n > 0) taken += static_cast<double>(n);
        }
    }
    for (int fd : connections) ::close(fd);
    for (int fd : peers) ::close(fd);
    ::close(listener);
    return taken;
}

// Each case first runs once untimed: the system's first run in a process
// also pays for making its socket buffers, many times what the sends cost.
void BM_SendsThroughTheLayer(benchmark::State& state) {
    gxnet_test::sdl_net_env s;
    send_times warm_up, times;
    sends_through_the_layer(warm_up);
    for (auto _ : state) sends_through_the_layer(times);
    report(state, times);
}
BENCHMARK(BM_SendsThroughTheLayer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SendsOnPlainKernelSockets(benchmark::State& state) {
    const int no_delay = static_cast<int>(state.range(0));
    send_times warm_up, times;
    sends_on_plain_sockets(warm_up, no_delay);
    double taken = 0;
    for (auto _ : state) taken += sends_on_plain_sockets(times, no_delay);
    report(state, times);
    // The plain sends give up when the system's buffers are full.
    state.counters["taken_mb"] = taken / (1 << 20) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SendsOnPlainKernelSockets)
    ->ArgName("no_delay")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// What gxnet_quit costs when 100 connections each have 4 MB waiting for
// peers that read nothing, beside a quit of the same 100 connections with
// nothing waiting (the ratio is the goal: close to 1, the quit does not wait
// for the memory to go back). Counters in milliseconds, per run.
double quit_ms(size_t queued_each) {
    constexpr int connections = 100;
    gxnet_init();
    const Uint16 port = free_port();
    gxnet_tcp_listen(port);
    std::vector<int> peers, ids;
    for (int i = 0; i < connections; ++i) peers.push_back(gxnet_test::posix_connect(port, false, 4096));
    SDL_Event e;
    while (ids.size() < static_cast<size_t>(connections)) {
        if (gx_eq_poll(&e) && e.user.code == GXNET_EVENT_TCP_ACCEPT) {
            ids.push_back(gxnet_event_socket(&e));
        } else {
            SDL_Delay(1);
        }
    }
    // The system takes next to nothing: the bytes wait in the layer.
    for (int fd : peers) {
        const int least = 4096;
        ::setsockopt(gxnet_test::descriptor_facing(fd), SOL_SOCKET, SO_SNDBUF, &least, sizeof least);
    }
    const std::string piece(64 * 1024, 'q');
    for (int id : ids) {
        for (size_t sent = 0; sent < queued_each; sent += piece.size()) {
            gxnet_tcp_send(id, piece.data(), static_cast<int>(piece.size()));
        }
    }
    const auto start = clock_type::now();
    gxnet_quit();
    const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
    for (int fd : peers) ::close(fd);
    return ms;
}

void BM_QuitWithFullQueues(benchmark::State& state) {
    gxnet_test::sdl_net_env s;
    quit_ms(0);
    double full = 0, empty = 0;
    for (auto _ : state) {
        full += quit_ms(4 << 20);
        empty += quit_ms(0);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["quit_ms"] = full / runs;
    state.counters["empty_quit_ms"] = empty / runs;
    state.counters["ratio"] = full / std::max(empty, 1e-3);
}
BENCHMARK(BM_QuitWithFullQueues)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
