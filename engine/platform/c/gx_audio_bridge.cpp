// gx_audio_bridge.cpp: the mixer's callbacks; they run on the audio thread.
#include "engine/platform/c/gx_audio_bridge.h"

#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <cstring>

namespace {

// Counted finishes; the callbacks add, only the main thread takes.
std::atomic<int32_t> pending_total{0};
std::atomic<int32_t> pending_music{0};
std::atomic<int32_t> channels_seen{0};
std::atomic<int32_t> pending_channel[gx_audio_counted_channels];

char doorbell_tag;

// Posts a user event with SDL's own push: a callback on the audio thread must
// not block, so an event that finds the queue full is lost.
void post_user_event(int code, void* data1, void* data2) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_USEREVENT;
    event.user.code = code;
    event.user.data1 = data1;
    event.user.data2 = data2;
    SDL_PushEvent(&event);
}

void* channel_word(int channel) { return reinterpret_cast<void*>(static_cast<intptr_t>(channel)); }

// Takes one from a count when it is above 0.
bool take_one(std::atomic<int32_t>& count) {
    int32_t now = count.load();
    while (now > 0) {
        if (count.compare_exchange_weak(now, now - 1)) {
            pending_total.fetch_sub(1);
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" {

int gx_audio_hook_music(gx_audio_music_stream* stream) {
    // The mixer would hand null to the callback on its own thread.
    if (stream == nullptr) return -1;
    Mix_HookMusic(gx_audio_music_stream_callback, stream);
    return 0;
}

void gx_audio_hook_channel_finished(void) {
    Mix_ChannelFinished(gx_audio_channel_finished_callback);
}

void gx_audio_hook_music_finished(void) {
    Mix_HookMusicFinished(gx_audio_music_finished_callback);
}

void gx_audio_music_stream_callback(void* data, Uint8* output, int length) {
    auto* stream = static_cast<gx_audio_music_stream*>(data);
    if (stream == nullptr || output == nullptr || length <= 0) return;
    while (stream->ready.load(std::memory_order_acquire) == 0) {
        SDL_Delay(100);
    }
    // A record set up wrongly plays nothing (the mixer's output stays as it
    // is) rather than reading or writing outside its buffers.
    const int32_t size = stream->size;
    if (size <= 0 || stream->buffer == nullptr || stream->filler == nullptr || stream->read_position == nullptr ||
        stream->write_position == nullptr) {
        return;
    }
    const int32_t read = stream->read_position->load(std::memory_order_acquire);
    const int32_t write = stream->write_position->load(std::memory_order_acquire);
    if (read < 0 || read >= size || write < 0 || write >= size) return;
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

void* gx_audio_doorbell(void) { return &doorbell_tag; }

int32_t gx_audio_pending_finishes(void) { return pending_total.load(); }

int32_t gx_audio_pending_channel_finishes(int channel) {
    if (channel < 0 || channel >= gx_audio_counted_channels) return 0;
    return pending_channel[channel].load();
}

int32_t gx_audio_pending_music_finishes(void) { return pending_music.load(); }

int gx_audio_channels_seen(void) { return channels_seen.load(); }

int gx_audio_take_channel_finish(int channel) {
    if (channel < 0 || channel >= gx_audio_counted_channels) return 0;
    return take_one(pending_channel[channel]) ? 1 : 0;
}

int gx_audio_take_music_finish(void) { return take_one(pending_music) ? 1 : 0; }

void gx_audio_channel_finished_callback(int channel) {
    if (channel < 0 || channel >= gx_audio_counted_channels) {
        post_user_event(gx_audio_channel_finished_code, channel_word(channel), nullptr);
        return;
    }
    // The channel's count first, the total last: a taker that sees the
    // total finds the channel's count too.
    pending_channel[channel].fetch_add(1);
    int32_t seen = channels_seen.load();
    while (seen <= channel && !channels_seen.compare_exchange_weak(seen, channel + 1)) {
    }
    pending_total.fetch_add(1);
    post_user_event(gx_audio_channel_finished_code, channel_word(channel), gx_audio_doorbell());
}

void gx_audio_music_finished_callback(void) {
    pending_music.fetch_add(1);
    pending_total.fetch_add(1);
    post_user_event(gx_audio_music_finished_code, nullptr, gx_audio_doorbell());
}

}  // extern "C"
