// gx_audio_events.h: GX_AUDIO_EVENTS, the two channels on which the event loop
// republishes the audio bridge's notices (a mixing channel finished, the music
// finished). The one object of the process is reached through audio_events();
// it lives to the end of the run, so subscribers that may die earlier should
// capture a weak_ptr rather than a raw pointer.
#pragma once

#include <cstdint>

#include "engine/base/gx_event_channel.h"

class GX_AUDIO_EVENTS {
public:
    GX_AUDIO_EVENTS() = default;
    GX_AUDIO_EVENTS(const GX_AUDIO_EVENTS&) = delete;
    GX_AUDIO_EVENTS& operator=(const GX_AUDIO_EVENTS&) = delete;

    // The argument is the mixer's channel number plus one.
    GX_EVENT_CHANNEL<int32_t> channel_finished_event;
    GX_EVENT_CHANNEL<> music_finished_event;
};

// The process's one audio events object, created on first use.
GX_AUDIO_EVENTS& audio_events();
