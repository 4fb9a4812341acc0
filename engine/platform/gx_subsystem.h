// gx_subsystem.h: GX_SUBSYSTEM, the common base of the engine's subsystems.
//
// All subsystems share one start-up of the SDL base (timer and video) and of
// the event-queue kit, counted by base_use_count: the first subsystem to start
// the base initialises both, the last one to stop it shuts the kit down
// (which quits the network layer first when it still runs, see
// gx_event_queue.h). SDL itself stays up for the rest of the run.
#pragma once

#include <cstdint>

class GX_SUBSYSTEM {
public:
    virtual ~GX_SUBSYSTEM() = default;

    // Number of subsystems that have started the base and not yet stopped it.
    static int32_t base_use_count();

protected:
    GX_SUBSYSTEM() = default;
    GX_SUBSYSTEM(const GX_SUBSYSTEM&) = delete;
    GX_SUBSYSTEM& operator=(const GX_SUBSYSTEM&) = delete;

    // Errors 100 (SDL) and 102 (event-queue kit) when the first start fails;
    // a failed start changes nothing: the count stays, and the parts of SDL
    // it started are stopped again. A subsystem whose enable fails after
    // this call stops the base again (finalize_base_system).
    void initialize_base_system();
    void finalize_base_system();
};
