// gx_audio_subsystem.h: GX_AUDIO_SUBSYSTEM, the audio side of the engine.
// The one audio subsystem of the program is audio_subsystem().
//
// It is made disabled, holds no mixer and has no enable: the program opens
// the sound itself once SDL runs: SDL_InitSubSystem(SDL_INIT_AUDIO),
// Mix_OpenAudio, then the audio bridge's gx_audio_hook_channel_finished and
// gx_audio_hook_music_finished (engine/platform/c/gx_audio_bridge.h), so
// that the event loop publishes the mixer's "finished" notices on
// audio_events(). At the end, before the video is disabled: remove the
// hooks (also Mix_HookMusic(NULL, NULL) when a stream was hooked), halt the
// channels and the music, free the sounds and music, Mix_CloseAudio,
// SDL_QuitSubSystem(SDL_INIT_AUDIO). docs/own_program.md gives the calls.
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
