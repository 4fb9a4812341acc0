// gx_audio_subsystem.h: GX_AUDIO_SUBSYSTEM, the audio side of the engine.
//
// Made disabled; nothing in the engine enables it yet. The one audio
// subsystem of the program is audio_subsystem().
#pragma once

#include "engine/platform/gx_subsystem.h"

class GX_AUDIO_SUBSYSTEM : public GX_SUBSYSTEM {
public:
    GX_AUDIO_SUBSYSTEM() = default;  // make

    bool is_enabled() const { return is_enabled_; }

private:
    bool is_enabled_ = false;
};

GX_AUDIO_SUBSYSTEM& audio_subsystem();
