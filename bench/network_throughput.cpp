// Loopback TCP throughput on one connection, received through the network
// layer, the event loop and the socket classes (in 1024-byte chunks):
// - as an application sees it: the real event loop in polling mode
//   (process_events, 30 ms slices, sleeping the rest of each slice), 16 MiB;
// - in a tight loop that dispatches each notice as soon as it is queued,
//   64 MiB;
// against plain blocking SDL_net receives of the same bytes in the same run.
// The sender is a plain SDL_net socket on a thread of its own in every case.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/c/gx_event_queue.h"
#include "engine/platform/c/gxnet.h"
#include "engine/platform/gx_event_loop.h"
#include "engine/platform/gx_socket_tcp.h"
#include "tests/platform/test_gxnet_support.h"

namespace {

using gxnet_test::free_port;

constexpr int64_t total_bytes = 64LL << 20;


constexpr int64_t loop_bytes = 16LL << 20;

// Sends `bytes` in 64 KiB writes.
void send_all(TCPsocket socket, int64_t bytes = total_bytes) {
    std::vector<char> block(64 * 1024, 'x');
    for (int64_t sent = 0; sent < bytes; sent += static_cast<int64_t>(block.size())) {
        if (SDLNet_TCP_Send(socket, block.data(), static_cast<int>(block.size())) < static_cast<int>(block.size())) return;
    }
}


// One connection through the network layer and the socket classes: a plain
// SDL_net sender on this side, the accepted socket counting what it receives.
struct layer_connection {
    GX_EVENT_LOOP loop;
    std::shared_ptr<GX_TCP_SERVER_SOCKET> server = std::make_shared<GX_TCP_SERVER_SOCKET>();
    std::shared_ptr<GX_TCP_CLIENT_SOCKET> connection;
    TCPsocket sender = nullptr;
    int64_t received = 0;

    // `take_notices` runs until the accepted connection is announced.
    template <class TAKE>
    explicit layer_connection(TAKE take_notices) {
        gxnet_init();
        const Uint16 port = free_port();
        server->open(port);
        server->connection_accepted_event.subscribe([this](const std::shared_ptr<GX_TCP_CLIENT_SOCKET>& c) {
            connection = c;
            c->data_received_event.subscribe([this](const std::string& chunk) {
                received += static_cast<int64_t>(chunk.size());
            });
        });
        IPaddress to;
        SDLNet_ResolveHost(&to, "127.0.0.1", port);
        sender = SDLNet_TCP_Open(&to);
        while (!connection) take_notices(*this);
    }
    ~layer_connection() {
        SDLNet_TCP_Close(sender);
        connection->close();
        server->close();
        gxnet_quit();
    }
};

void BM_LayerAndSocketClasses(benchmark::State& state) {
    gxnet_test::sdl_net_env s;
    SDL_Event e;
    // Dispatches each notice as soon as it is queued.
    auto take_notices = [&e](layer_connection& c) {
        if (gx_eq_poll(&e)) {
            c.loop.dispatch_event(e);
        } else {
            SDL_Delay(0);
        }
    };
    layer_connection c(take_notices);
    for (auto _ : state) {
        c.received = 0;
        std::thread feeder(send_all, c.sender, total_bytes);
        while (c.received < total_bytes) take_notices(c);
        feeder.join();
    }
    state.SetBytesProcessed(state.iterations() * total_bytes);
}
BENCHMARK(BM_LayerAndSocketClasses)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// What an application gets: its scene's loop takes the notices for at most
// one 30 ms slice, publishes its update tick and sleeps the rest.
void BM_ThroughTheEventLoop(benchmark::State& state) {
    gxnet_test::sdl_net_env s;
    layer_connection c([](layer_connection& self) { self.loop.process_events(); });
    int64_t slices = 0;
    for (auto _ : state) {
        c.received = 0;
        std::thread feeder(send_all, c.sender, loop_bytes);
        while (c.received < loop_bytes) {
            c.loop.process_events();
            ++slices;
        }
        feeder.join();
    }
    state.SetBytesProcessed(state.iterations() * loop_bytes);
    state.counters["slices"] = benchmark::Counter(static_cast<double>(slices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThroughTheEventLoop)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_PlainSdlNet(benchmark::State& state) {
    gxnet_test::sdl_net_env s;
    IPaddress any;
    SDLNet_ResolveHost(&any, nullptr, free_port());
    TCPsocket listener = SDLNet_TCP_Open(&any);
    IPaddress to = any;
    to.host = htonl(INADDR_LOOPBACK);
    TCPsocket sender = SDLNet_TCP_Open(&to);
    TCPsocket receiver = nullptr;
    while (receiver == nullptr) receiver = SDLNet_TCP_Accept(listener);
    char buffer[1024];
    for (auto _ : state) {
        std::thread feeder(send_all, sender, total_bytes);
        int64_t received = 0;
        while (received < total_bytes) {
            int n = SDLNet_TCP_Recv(receiver, buffer, sizeof buffer);
            if (n <= 0) break;
            received += n;
        }
        feeder.join();
    }
    state.SetBytesProcessed(state.iterations() * total_bytes);
    SDLNet_TCP_Close(receiver);
    SDLNet_TCP_Close(sender);
    SDLNet_TCP_Close(listener);
}
BENCHMARK(BM_PlainSdlNet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
