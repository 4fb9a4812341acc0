// Sounds and music release their mixer objects with the matching mixer call,
// exactly once (the sanitizer build catches a wrong or repeated free), and
// the mixer stops playing what was released.
#include "engine/platform/gx_audio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/platform/test_gx_audio_support.h"

namespace {

class AudioDisposal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mixer.ok()) << SDL_GetError();
        // Long enough to be still playing when it is released.
        gx_test::write_file("long.wav", gx_audio_test::wav_bytes(22050 * 5, 0x90));
    }

    gx_test::scoped_work_dir dir;
    gx_audio_test::scoped_disk_mixer mixer{dir.path() + "/played.raw"};
};

// Starts playing an object and tells whether it still plays.
struct playing_audio {
    std::unique_ptr<GX_AUDIO> audio;
    std::function<bool()> is_playing;
    std::function<bool()> item_is_null;
};

playing_audio play_sound() {
    Mix_Chunk* chunk = Mix_LoadWAV("long.wav");
    EXPECT_NE(chunk, nullptr) << Mix_GetError();
    auto sound = std::make_unique<GX_SOUND>("long.wav", chunk);
    const int channel = Mix_PlayChannel(-1, chunk, -1);
    EXPECT_GE(channel, 0) << Mix_GetError();
    GX_SOUND* s = sound.get();
    return {std::move(sound), [channel] { return Mix_Playing(channel) != 0; },
            [s] { return s->item() == nullptr; }};
}

playing_audio play_music() {
    Mix_Music* item = Mix_LoadMUS("long.wav");
    EXPECT_NE(item, nullptr) << Mix_GetError();
    auto music = std::make_unique<GX_MUSIC>("long.wav", item);
    EXPECT_EQ(Mix_PlayMusic(item, -1), 0) << Mix_GetError();
    GX_MUSIC* m = music.get();
    return {std::move(music), [] { return Mix_PlayingMusic() != 0; },
            [m] { return m->item() == nullptr; }};
}

TEST_F(AudioDisposal, ReleasesTheMixerObjectOnce) {
    struct disposal_case {
        const char* name;
        playing_audio (*play)();
        bool dispose_first;
    };
    const disposal_case cases[] = {
        {"sound disposed, then destroyed", play_sound, true},
        {"sound destroyed only", play_sound, false},
        {"music disposed, then destroyed", play_music, true},
        {"music destroyed only", play_music, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playing_audio p = c.play();
        ASSERT_TRUE(p.is_playing());
        EXPECT_EQ(p.audio->internal_filename(), "long.wav");
        if (c.dispose_first) {
            p.audio->dispose();
            EXPECT_TRUE(p.item_is_null());
            EXPECT_FALSE(p.is_playing());
            p.audio->dispose();
        }
        p.audio.reset();
        EXPECT_FALSE(p.is_playing());
    }
}

}  // namespace
