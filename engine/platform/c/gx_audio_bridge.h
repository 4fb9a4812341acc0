// gx_audio_bridge.h: the C-level callbacks the engine can hand to SDL_mixer.
// They have C linkage; the header itself is C++, since the stream record
// holds std::atomic positions.
//
// The mixer calls them on its audio thread. The music-stream callback copies
// sample bytes out of a ring buffer that a producer fills; the two finished
// callbacks only post SDL user events (codes 20 and 21), which the event loop
// turns into publications on the shared audio events on the main thread.
//
// The stream record belongs to the caller and must outlive the hook: remove it
// with Mix_HookMusic(NULL, NULL) before the record goes away. The callback
// blocks the audio thread (and with it Mix_HookMusic and Mix_CloseAudio, which
// lock the audio device) until the producer sets `ready`.
#pragma once

#include <SDL/SDL.h>

#include <atomic>
#include <cstdint>

// User-event codes the finished callbacks post (SDL_USEREVENT).
constexpr int gx_audio_channel_finished_code = 20;
constexpr int gx_audio_music_finished_code = 21;

// What the music hook reads. The producer sets up buffer, size, filler and both
// positions, then stores a non-zero `ready` (release). Afterwards only the
// producer advances `write_position` and only the callback advances
// `read_position`; both are stored with release and loaded with acquire, so
// the bytes written before a position moves are seen by the other side.
// Positions are offsets in [0, size); a ring is full at size - 1 bytes, since a
// write position that catches up with the read position reads as empty.
struct gx_audio_music_stream {
    std::atomic<int32_t> ready{0};
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    std::atomic<int32_t>* read_position = nullptr;
    std::atomic<int32_t>* write_position = nullptr;
    // Fills what the ring cannot serve; at least as long as the largest request.
    const uint8_t* filler = nullptr;
};

extern "C" {

// Installs gx_audio_music_stream_callback with the record as the mixer's music hook.
void gx_audio_hook_music(gx_audio_music_stream* stream);
// Installs gx_audio_channel_finished_callback as the mixer's channel-finished hook.
void gx_audio_hook_channel_finished(void);
// Installs gx_audio_music_finished_callback as the mixer's music-finished hook.
void gx_audio_hook_music_finished(void);

// Called by the mixer only.
void gx_audio_music_stream_callback(void* stream, Uint8* output, int length);
void gx_audio_channel_finished_callback(int channel);
void gx_audio_music_finished_callback(void);

}  // extern "C"
