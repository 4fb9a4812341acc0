// gx_network_subsystem.h: GX_NETWORK_SUBSYSTEM, the network side of the
// engine: it owns the program's socket registry, through which the event loop
// reaches the sockets. Made disabled; nothing in the engine enables it yet.
// The one network subsystem of the program is network_subsystem().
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
