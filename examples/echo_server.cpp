// A TCP echo server on the engine's socket classes: whatever a client sends
// comes back to it. Start it with a port (7000 when none), try it with
// `nc localhost 7000`, end it with Ctrl-C (SDL turns that into a quit event).
// It opens no window: SDL's video runs only for its event queue.
//
// Nothing in the engine starts networking: the program starts SDL, the
// event-queue kit, SDL_net and the network layer, in this order, and stops
// them in the reverse order (docs/own_program.md).
#include <SDL/SDL.h>
#include <SDL/SDL_net.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/gx_run_main.h"
#include "engine/platform/c/gx_event_queue.h"
#include "engine/platform/c/gxnet.h"
#include "engine/platform/gx_event_loop.h"
#include "engine/platform/gx_socket_tcp.h"

using client_pointer = std::shared_ptr<GX_TCP_CLIENT_SOCKET>;

// Echoes on the port until the event loop takes a quit event.
void serve(uint16_t port) {
    GX_EVENT_LOOP loop;
    loop.quit_event.subscribe([&loop](const auto&) { loop.stop(); });
    std::vector<client_pointer> clients;
    auto server = std::make_shared<GX_TCP_SERVER_SOCKET>();
    server->connection_accepted_event.subscribe([&clients](const client_pointer& client) {
        // The client's own channels hold these subscribers: a weak reference
        // keeps them from holding the client.
        std::weak_ptr<GX_TCP_CLIENT_SOCKET> weak = client;
        client->data_received_event.subscribe([weak](const std::string& bytes) {
            if (auto self = weak.lock()) self->send(bytes);
        });
        client->connection_closed_event.subscribe(
            [&clients, weak] { std::erase(clients, weak.lock()); });
        clients.push_back(client);
    });
    server->open(port);  // error 3101 when the port is taken
    std::printf("echo server on port %d\n", port);
    std::fflush(stdout);
    loop.dispatch();
    for (const client_pointer& client : clients) client->close();
    server->close();
}

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 7000;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0 || gx_eq_init() != 0 || SDLNet_Init() != 0 ||
        gxnet_init() != 0) {
        const char* why = gxnet_error_text();
        std::fprintf(stderr, "echo_server: networking did not start: %s\n", why ? why : SDL_GetError());
        return 1;
    }
    const int status = gx_run_main([port] { serve(static_cast<uint16_t>(port)); });
    gxnet_quit();  // first: its thread posts into the kit's queue
    SDLNet_Quit();
    gx_eq_quit();
    SDL_Quit();
    return status;
}
