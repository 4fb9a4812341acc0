// Shared by the audio tests: SDL's event queue and a real mixer on SDL's "disk"
// audio driver (everything played lands in a file), short WAV files, and
// waiting for the user events the bridge posts.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/c/gx_audio_bridge.h"
#include "tests/support/test_support.h"

#include "tests/support/run_until.h"

namespace gx_audio_test {

// Sets an environment variable for the object's lifetime.
class scoped_env {
public:
    scoped_env(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~scoped_env() {
        if (previous_) setenv(name_, previous_->c_str(), 1);
        else unsetenv(name_);
    }
    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// SDL video (for its event queue) on the dummy driver, for the object's lifetime.
class scoped_event_queue {
public:
    scoped_event_queue() {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            owned_ = ok_;
        } else {
            ok_ = true;
        }
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
        }
    }
    ~scoped_event_queue() {
        if (owned_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    scoped_event_queue(const scoped_event_queue&) = delete;
    scoped_event_queue& operator=(const scoped_event_queue&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool owned_ = false;
};

// An open mixer, unsigned 8-bit mono, whose output is appended to `file`
// one `chunk_bytes` block per audio callback. The hooks are removed before it closes.
class scoped_disk_mixer {
public:
    static constexpr int chunk_bytes = 512;

    explicit scoped_disk_mixer(const std::string& file)
        : driver_("SDL_AUDIODRIVER", "disk"), file_("SDL_DISKAUDIOFILE", file),
          delay_("SDL_DISKAUDIODELAY", "2") {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        audio_ = true;
        ok_ = Mix_OpenAudio(22050, AUDIO_U8, 1, chunk_bytes) == 0;
    }
    ~scoped_disk_mixer() { close(); }
    scoped_disk_mixer(const scoped_disk_mixer&) = delete;
    scoped_disk_mixer& operator=(const scoped_disk_mixer&) = delete;

    bool ok() const { return ok_; }

    // Removes the hooks and closes the mixer; the output file is complete afterwards.
    void close() {
        if (ok_) {
            Mix_HookMusic(nullptr, nullptr);
            Mix_ChannelFinished(nullptr);
            Mix_HookMusicFinished(nullptr);
            Mix_CloseAudio();
            ok_ = false;
        }
        if (audio_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            audio_ = false;
        }
    }

private:
    scoped_env driver_, file_, delay_;
    bool audio_ = false;
    bool ok_ = false;
};

// A RIFF/WAVE file of unsigned 8-bit mono samples at 22050 Hz, all `value`.
inline std::string wav_bytes(uint32_t samples, uint8_t value) {
    std::string out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    u32(36 + samples);
    out += "WAVEfmt ";
    u32(16);
    u16(1);       // PCM
    u16(1);       // mono
    u32(22050);   // rate
    u32(22050);   // bytes per second
    u16(1);       // block align
    u16(8);       // bits
    out += "data";
    u32(samples);
    out.append(samples, static_cast<char>(value));
    return out;
}

// Takes queued events until a user event with `code` comes or `timeout_ms` passes;
// other events are dropped.
inline std::optional<SDL_UserEvent> wait_for_user_event(int code, int timeout_ms = gx_test::patience_ms) {
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < static_cast<Uint32>(timeout_ms)) {
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
            if (e.type == SDL_USEREVENT && e.user.code == code) return e.user;
        }
        SDL_Delay(2);
    }
    return std::nullopt;
}

// Forgets the finishes the bridge counted and nobody took (earlier tests').
inline void discard_counted_finishes() {
    for (int channel = 0; channel < gx_audio_channels_seen(); ++channel) {
        while (gx_audio_take_channel_finish(channel) == 1) {
        }
    }
    while (gx_audio_take_music_finish() == 1) {
    }
}

}  // namespace gx_audio_test
