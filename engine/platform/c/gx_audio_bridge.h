// gx_audio_bridge.h: the C-level callbacks the engine can hand to SDL_mixer.
// They have C linkage; the header itself is C++, since the stream record
// holds std::atomic positions.
//
// The mixer calls them on its audio thread (Mix_HaltChannel calls the
// channel-finished one on the caller's thread). The music-stream callback
// copies sample bytes out of a ring buffer that a producer fills. The two
// finished callbacks count the finish (per channel, and the music's) and
// ring the event loop's doorbell: a user event with code 20 or 21 whose
// data2 is gx_audio_doorbell(). Each step of the event loop, and each
// doorbell it takes, publishes what was counted on the shared audio events,
// each finish once. So no finish is lost when SDL's queue is full (the
// doorbell then is, which does no harm): a queue full of network notices
// delays the notices at most by one step. Channels 0 to
// gx_audio_counted_channels - 1 are counted; a finish on a channel above
// (which only a program that allocates more mixer channels has) is posted
// as a plain code-20 event and lost when the queue is full.
//
// The stream record belongs to the caller and must outlive the hook: remove it
// with Mix_HookMusic(NULL, NULL) before the record goes away. The callback
// blocks the audio thread (and with it Mix_HookMusic and Mix_CloseAudio, which
// lock the audio device) until the producer sets `ready`. A record that is
// ready but set up wrongly (no buffer, filler or positions, a size of 0 or
// less, a position outside [0, size)) plays nothing: the callback leaves the
// mixer's output as it is.
#pragma once

#include <SDL/SDL.h>

#include <atomic>
#include <cstdint>

// User-event codes the finished callbacks post (SDL_USEREVENT).
constexpr int gx_audio_channel_finished_code = 20;
constexpr int gx_audio_music_finished_code = 21;
// The mixer channels whose finishes are counted.
constexpr int gx_audio_counted_channels = 4096;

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

// Installs gx_audio_music_stream_callback with the record as the mixer's
// music hook: 0, or -1 (nothing installed) for a null record.
int gx_audio_hook_music(gx_audio_music_stream* stream);
// Installs gx_audio_channel_finished_callback as the mixer's channel-finished hook.
void gx_audio_hook_channel_finished(void);
// Installs gx_audio_music_finished_callback as the mixer's music-finished hook.
void gx_audio_hook_music_finished(void);

// The data2 of a doorbell event.
void* gx_audio_doorbell(void);
// Main thread: the finishes counted and not yet taken, in all, on one channel
// (0 outside the counted ones) and of the music.
int32_t gx_audio_pending_finishes(void);
int32_t gx_audio_pending_channel_finishes(int channel);
int32_t gx_audio_pending_music_finishes(void);
// Main thread: the channels 0 to n - 1 that may have a count (n grows as
// channels finish).
int gx_audio_channels_seen(void);
// Main thread: takes one counted finish of the channel (or the music);
// 1 when there was one, else 0.
int gx_audio_take_channel_finish(int channel);
int gx_audio_take_music_finish(void);

// Called by the mixer only.
void gx_audio_music_stream_callback(void* stream, Uint8* output, int length);
void gx_audio_channel_finished_callback(int channel);
void gx_audio_music_finished_callback(void);

}  // extern "C"
