#include "engine/platform/gx_network_subsystem.h"

GX_NETWORK_SUBSYSTEM& network_subsystem() {
    // Never destroyed: a program may end without gxnet_quit, and the records
    // of the requests still under way (held by the registry) must outlive
    // the layer's threads that write into them.
    static GX_NETWORK_SUBSYSTEM* subsystem = new GX_NETWORK_SUBSYSTEM;
    return *subsystem;
}
