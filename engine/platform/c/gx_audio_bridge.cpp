// gx_audio_bridge.cpp: the mixer's callbacks; they run on the audio thread.
#include "engine/platform/c/gx_audio_bridge.h"

#include <SDL/SDL_mixer.h>

#include <cstring>

namespace {

// Posts a user event with SDL's own push: a callback on the audio thread must
// not block, so a notice that finds the queue full is lost.
void post_user_event(int code, void* data1) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_USEREVENT;
    event.user.code = code;
    event.user.data1 = data1;
    event.user.data2 = nullptr;
    SDL_PushEvent(&event);
}

}  // namespace

extern "C" {

void gx_audio_hook_music(gx_audio_music_stream* stream) {
    Mix_HookMusic(gx_audio_music_stream_callback, stream);
}

void gx_audio_hook_channel_finished(void) {
    Mix_ChannelFinished(gx_audio_channel_finished_callback);
}

void gx_audio_hook_music_finished(void) {
    Mix_HookMusicFinished(gx_audio_music_finished_callback);
}

void gx_audio_music_stream_callback(void* data, Uint8* output, int length) {
    auto* stream = static_cast<gx_audio_music_stream*>(data);
    while (stream->ready.load(std::memory_order_acquire) == 0) {
        SDL_Delay(100);
    }
    const int32_t size = stream->size;
    const int32_t read = stream->read_position->load(std::memory_order_acquire);
    const int32_t write = stream->write_position->load(std::memory_order_acquire);
    // Sums in 64 bits: the same results, without overflow for huge rings.
    const auto available = static_cast<int32_t>((int64_t{write} - read + size) % size);

    int32_t n = length;
    if (available < length) {
        n = available;
        std::memcpy(output + n, stream->filler, static_cast<size_t>(length - n));
    }
    if (int64_t{read} + n < size) {
        std::memcpy(output, stream->buffer + read, static_cast<size_t>(n));
    } else {
        const int32_t first = size - read;
        std::memcpy(output, stream->buffer + read, static_cast<size_t>(first));
        std::memcpy(output + first, stream->buffer, static_cast<size_t>(n - first));
    }
    stream->read_position->store(static_cast<int32_t>((int64_t{read} + n) % size),
                                 std::memory_order_release);
}

void gx_audio_channel_finished_callback(int channel) {
    post_user_event(gx_audio_channel_finished_code,
                    reinterpret_cast<void*>(static_cast<intptr_t>(channel)));
}

void gx_audio_music_finished_callback(void) {
    post_user_event(gx_audio_music_finished_code, nullptr);
}

}  // extern "C"
