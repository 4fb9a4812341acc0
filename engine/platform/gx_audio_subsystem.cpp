/*
 * Holds the one audio subsystem in a static, built on first call.
 */
#include "engine/platform/gx_audio_subsystem.h"

GX_AUDIO_SUBSYSTEM& audio_subsystem() {
    static GX_AUDIO_SUBSYSTEM subsystem;
    return subsystem;
}
