// gx_network_subsystem.h: GX_NETWORK_SUBSYSTEM, the network side of the
// engine: it owns the program's socket registry, through which the event loop
// reaches the sockets. The one network subsystem of the program is
// network_subsystem().
//
// It is made disabled and has no enable: the program starts the network
// itself. Once SDL's video and the event-queue kit run (initialize_screen,
// or SDL_Init and gx_eq_init without a window): SDLNet_Init, then
// gxnet_init (engine/platform/c/gxnet.h), which starts the network thread.
// At the end, on the main thread and before the kit stops (the thread posts
// into it): gxnet_quit, then SDLNet_Quit; a kit that stops first (the last
// subsystem's disable) quits the layer itself. Until gxnet_init, every socket
// open fails: a free port gives error 3101 (TCP) or 3020 (UDP), "Port is
// probably taken". docs/own_program.md and examples/echo_server.cpp show
// the whole sequence.
#pragma once

#include "engine/platform/gx_sockets.h"
#include "engine/platform/gx_subsystem.h"

class GX_NETWORK_SUBSYSTEM : public GX_SUBSYSTEM {
public:
    GX_NETWORK_SUBSYSTEM() = default;  // make: an empty registry

    GX_SOCKETS& sockets() { return sockets_; }
    bool is_enabled() const { return is_enabled_; }

private:
    GX_SOCKETS sockets_;
    bool is_enabled_ = false;
};

GX_NETWORK_SUBSYSTEM& network_subsystem();
