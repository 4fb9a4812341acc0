/*
 * Holds the one events object in a static, built on first call.
 */
#include "engine/platform/gx_audio_events.h"

GX_AUDIO_EVENTS& audio_events() {
    static GX_AUDIO_EVENTS events;
    return events;
}
