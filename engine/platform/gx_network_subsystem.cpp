#include "engine/platform/gx_network_subsystem.h"

GX_NETWORK_SUBSYSTEM& network_subsystem() {
    static GX_NETWORK_SUBSYSTEM subsystem;
    return subsystem;
}
