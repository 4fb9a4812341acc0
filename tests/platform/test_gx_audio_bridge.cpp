// The audio bridge: the ring-buffer arithmetic of the music-stream callback,
// its wait for a ready stream, the finished notices, all three hooks driven
// for real by SDL_mixer on SDL's "disk" audio driver, and the notices reaching
// the shared audio events through the event loop.
#include "engine/platform/c/gx_audio_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/gx_audio.h"
#include "engine/platform/gx_audio_events.h"
#include "engine/platform/gx_event_loop.h"
#include "tests/platform/sdl_session.h"
#include "tests/platform/test_gx_audio_support.h"

namespace {

using bytes = std::vector<uint8_t>;

// A stream record with its own storage.
struct ring {
    // The ring's storage. `stream` points into it, so it must never be resized after construction.
    bytes buffer;
    // Bytes the callback copies once the ring runs short. Each shortfall takes them from their
    // start, as the "short" cases show.
    bytes filler;
    // Atomic positions that the callback and a producer share. `read` is where the next unread
    // byte lies, and `write` is one past the last written byte.
    std::atomic<int32_t> read{0};
    std::atomic<int32_t> write{0};
    gx_audio_music_stream stream;

    // Points the stream record at this object's own members. std::atomic members make ring neither
    // copyable nor movable, so those pointers cannot be left aimed at a moved-from object. The
    // constructor never sets `stream.ready`; each test sets it itself.
    ring(int32_t size, int32_t read_at, int32_t write_at, bytes fill)
        : buffer(static_cast<size_t>(size)), filler(std::move(fill)), read(read_at), write(write_at) {
        stream.buffer = buffer.data();
        stream.size = size;
        stream.read_position = &read;
        stream.write_position = &write;
        stream.filler = filler.data();
    }
};

// Ring byte i is 10 + i, filler byte i is 200 + i: every output byte tells where it came from.
struct ring_case {
    // One table row: ring size, start positions, bytes requested, the exact output expected, and
    // where `read` should end.
    const char* name;
    int32_t size, read, write, request;
    bytes expected;
    int32_t read_after;
};

// Trace of "wraps around the end": read 6 and write 2 in a ring of 8 hold (2 - 6 + 8) % 8 = 4
// bytes. These are ring bytes 6, 7, 0 and 1, which read as 16, 17, 10, 11, and read ends at (6 +
// 4) % 8 = 2.
TEST(MusicStreamCallback, CopiesFromTheRingThenFromFiller) {
    // "fullest ring" shows that read 3 and write 2 hold 7 bytes, not 8. One slot always stays
    // unused, so read == write can only mean empty.
    const ring_case cases[] = {
        {"wraps around the end", 8, 6, 2, 4, {16, 17, 10, 11}, 2},
        {"one piece", 8, 1, 6, 3, {11, 12, 13}, 4},
        {"request equal to what is available", 8, 2, 7, 5, {12, 13, 14, 15, 16}, 7},
        {"read + n == size takes the end piece and an empty start piece", 8, 5, 0, 3, {15, 16, 17}, 0},
        {"read + n == size with more data after the wrap", 8, 5, 2, 3, {15, 16, 17}, 0},
        {"short: the ring first, then filler from its start", 8, 1, 4, 6, {11, 12, 13, 200, 201, 202}, 4},
        {"short across the wrap", 8, 6, 1, 5, {16, 17, 10, 200, 201}, 1},
        {"read equal to write is empty", 8, 3, 3, 4, {200, 201, 202, 203}, 3},
        {"fullest ring: size - 1 bytes", 8, 3, 2, 7, {13, 14, 15, 16, 17, 10, 11}, 2},
        {"nothing requested", 8, 6, 2, 0, {}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sixteen filler bytes cover the largest shortfall in the table, which is 3.
        bytes filler(16);
        for (size_t i = 0; i < filler.size(); ++i) filler[i] = static_cast<uint8_t>(200 + i);
        ring r(c.size, c.read, c.write, filler);
        for (size_t i = 0; i < r.buffer.size(); ++i) r.buffer[i] = static_cast<uint8_t>(10 + i);
        // Without `ready` set, the callback would wait instead of copying (see
        // WaitsUntilTheStreamIsReady).
        r.stream.ready = 1;
        // Kept to prove the callback only reads the ring and never writes it back.
        const bytes buffer_before = r.buffer;

        // Guard bytes behind the request catch a copy that runs over.
        bytes out(static_cast<size_t>(c.request) + 4, 0xEE);
        gx_audio_music_stream_callback(&r.stream, out.data(), c.request);

        EXPECT_EQ(bytes(out.begin(), out.begin() + c.request), c.expected);
        EXPECT_EQ(bytes(out.begin() + c.request, out.end()), bytes(4, 0xEE));
        EXPECT_EQ(r.read.load(), c.read_after);
        // The callback moves only `read`. `write` belongs to the producer.
        EXPECT_EQ(r.write.load(), c.write);
        EXPECT_EQ(r.buffer, buffer_before);
    }
}

// A record that is ready but set up wrongly, and calls without a record or
// output, touch nothing: the output keeps what the mixer put there.
TEST(MusicStreamCallback, BadRecordsAndCallsPlayNothing) {
    struct bad_case {
        const char* name;
        void (*spoil)(ring&);
    };
    // Each case spoils one field of an otherwise valid record that holds 4 bytes (read 2, write
    // 6).
    const bad_case cases[] = {
        {"size 0", [](ring& r) { r.stream.size = 0; }},
        {"negative size", [](ring& r) { r.stream.size = -8; }},
        {"no buffer", [](ring& r) { r.stream.buffer = nullptr; }},
        {"no filler", [](ring& r) { r.stream.filler = nullptr; }},
        {"no read position", [](ring& r) { r.stream.read_position = nullptr; }},
        {"no write position", [](ring& r) { r.stream.write_position = nullptr; }},
        {"read position past the end", [](ring& r) { r.read = 8; }},
        {"negative read position", [](ring& r) { r.read = -1; }},
        {"write position past the end", [](ring& r) { r.write = 9; }},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        ring r(8, 2, 6, bytes(16, 0xAA));
        r.stream.ready = 1;
        c.spoil(r);
        // Twelve bytes for a request of 8. Even the first 8 must stay 0x55, so a bad record gets
        // no filler either.
        bytes out(12, 0x55);
        gx_audio_music_stream_callback(&r.stream, out.data(), 8);
        EXPECT_EQ(out, bytes(12, 0x55));
    }
    ring good(8, 2, 6, bytes(16, 0xAA));
    good.stream.ready = 1;
    bytes out(4, 0x55);
    // A null record, a null output and a negative length are each refused without touching `out`
    // or the ring.
    gx_audio_music_stream_callback(nullptr, out.data(), 4);
    gx_audio_music_stream_callback(&good.stream, nullptr, 4);
    gx_audio_music_stream_callback(&good.stream, out.data(), -4);
    EXPECT_EQ(out, bytes(4, 0x55));
    // The good ring's read position is untouched, so none of the three refused calls consumed
    // anything.
    EXPECT_EQ(good.read.load(), 2);
    // Hooking no record is refused: the mixer would hand null to the callback.
    EXPECT_EQ(gx_audio_hook_music(nullptr), -1);
}

// The ring is empty and `ready` was never set, so the callback has to wait instead of returning
// filler.
TEST(MusicStreamCallback, WaitsUntilTheStreamIsReady) {
    ring r(8, 0, 0, bytes(8, 0xAA));
    std::atomic<bool> returned{false};
    bytes out(4);
    std::thread audio([&] {
        gx_audio_music_stream_callback(&r.stream, out.data(), 4);
        returned = true;
    });

    // The producer sets the stream up while the callback waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // After 250 ms the callback must still be blocked. A callback that had already returned would
    // have played filler.
    EXPECT_FALSE(returned.load());
    const bytes data = {1, 2, 3, 4};
    // Order matters: bytes first, then `write` with release, then `ready` with release. The
    // callback sees `ready` and then finds `write` and the data already in place.
    std::copy(data.begin(), data.end(), r.buffer.begin());
    r.write.store(4, std::memory_order_release);
    r.stream.ready.store(1, std::memory_order_release);

    // If the callback never noticed `ready`, this join would hang the test.
    audio.join();
    EXPECT_EQ(out, data);
    // All four bytes were consumed: read caught up with write.
    EXPECT_EQ(r.read.load(), 4);
}

// The finished callbacks count the finish and ring the loop's doorbell
// through SDL's own queue.
class FinishedCallbacks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(queue.ok()) << SDL_GetError();
        // The finish counters live beyond each test. Clearing them here lets the counts below
        // start from zero.
        gx_audio_test::discard_counted_finishes();
    }
    // Cleared again so that finishes left here cannot show up in a later test.
    void TearDown() override { gx_audio_test::discard_counted_finishes(); }
    gx_audio_test::scoped_event_queue queue;
};

TEST_F(FinishedCallbacks, CountEachFinishAndRingTheDoorbell) {
    gx_audio_channel_finished_callback(0);
    gx_audio_channel_finished_callback(7);
    gx_audio_channel_finished_callback(7);
    gx_audio_music_finished_callback();

    EXPECT_EQ(gx_audio_pending_finishes(), 4);
    EXPECT_EQ(gx_audio_pending_channel_finishes(0), 1);
    EXPECT_EQ(gx_audio_pending_channel_finishes(7), 2);
    EXPECT_EQ(gx_audio_pending_music_finishes(), 1);
    // Channel 7 was seen, so at least channels 0 to 7 are known.
    EXPECT_GE(gx_audio_channels_seen(), 8);

    struct expected_event { int code; intptr_t data1; };
    // Code 20 is a channel finish carrying the channel in data1. Code 21 is the music finish, with
    // 0 in data1. Every event carries the doorbell in data2.
    const expected_event expected[] = {{20, 0}, {20, 7}, {20, 7}, {21, 0}};
    for (const auto& want : expected) {
        SDL_Event e;
        // One event per callback call, in call order.
        ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS), 1);
        EXPECT_EQ(e.type, SDL_USEREVENT);
        EXPECT_EQ(e.user.code, want.code);
        EXPECT_EQ(reinterpret_cast<intptr_t>(e.user.data1), want.data1);
        EXPECT_EQ(e.user.data2, gx_audio_doorbell());
    }
    SDL_Event e;
    EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS), 0);

    // Each take removes one of channel 7's two pending finishes; a third take finds none. Channel
    // -1 is never counted and yields 0.
    EXPECT_EQ(gx_audio_take_channel_finish(7), 1);
    EXPECT_EQ(gx_audio_take_channel_finish(7), 1);
    EXPECT_EQ(gx_audio_take_channel_finish(7), 0);
    EXPECT_EQ(gx_audio_take_channel_finish(-1), 0);
    EXPECT_EQ(gx_audio_take_music_finish(), 1);
    // One finish is left pending because channel 0's finish was counted but never taken.
    EXPECT_EQ(gx_audio_pending_finishes(), 1);  // channel 0's
}

struct audio_notices {
    // Values published on the channel-finished event. They are the mixer's channel plus one:
    // channels 3, 3 and 0 arrive as 4, 4 and 1.
    std::vector<int32_t> channels;
    int music = 0;
};

// Subscribes to the shared audio events, which outlive every test, through a
// weak_ptr.
std::shared_ptr<audio_notices> follow_audio_notices() {
    // Subscriptions on the shared events are never removed. Only the weak pointer lets a handler
    // left over from an earlier test do nothing once its record is gone.
    auto notices = std::make_shared<audio_notices>();
    std::weak_ptr<audio_notices> weak = notices;
    audio_events().channel_finished_event.subscribe([weak](int32_t channel) {
        if (auto n = weak.lock()) n->channels.push_back(channel);
    });
    audio_events().music_finished_event.subscribe([weak] {
        if (auto n = weak.lock()) ++n->music;
    });
    return notices;
}

TEST_F(FinishedCallbacks, TheLoopPublishesEveryFinishOnceWhetherTheDoorbellCameOrNot) {
    // Each pass has its own `notices`. The previous pass's handlers stay subscribed but find their
    // weak pointer expired.
    for (const bool queue_full : {false, true}) {
        SCOPED_TRACE(queue_full ? "queue full: the doorbells are lost" : "doorbells queued");
        int fillers = 0;
        // Pushes until SDL refuses, so the doorbells posted below are dropped. `fillers` counts
        // what did fit.
        if (queue_full) {
            SDL_Event filler = gx_test::user_event(99);
            while (SDL_PushEvent(&filler) == 0) ++fillers;
        }
        // Must return at once: the audio thread may not wait for room.
        gx_audio_channel_finished_callback(3);
        gx_audio_channel_finished_callback(3);
        gx_audio_channel_finished_callback(0);
        gx_audio_music_finished_callback();

        // Subscribed only after the finishes were counted: publishing happens in the loop, not in
        // the callbacks.
        const auto notices = follow_audio_notices();
        GX_EVENT_LOOP loop;
        int users = 0;
        // Counts user events the loop passes on. The total must equal the fillers alone, so a
        // doorbell is never published as a user event.
        loop.user_event.subscribe([&](const std::shared_ptr<GX_USER_EVENT>&) { ++users; });
        SDL_Event e;
        // The loop's own steps over the queue as it is, then what is left.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS) == 1) loop.dispatch_event(e);
        // Picks up finishes whose doorbells were lost. It must not publish again those that were
        // already published through a doorbell.
        loop.publish_audio_finishes();

        std::sort(notices->channels.begin(), notices->channels.end());
        EXPECT_EQ(notices->channels, (std::vector<int32_t>{1, 4, 4}));
        EXPECT_EQ(notices->music, 1);
        EXPECT_EQ(users, fillers);
        // Each of the four finishes was consumed exactly once, whichever route it took.
        EXPECT_EQ(gx_audio_pending_finishes(), 0);
    }
}

TEST_F(FinishedCallbacks, AHandlersErrorLeavesTheOtherFinishesForTheNextStep) {
    // Published as 2 and 3.
    gx_audio_channel_finished_callback(1);
    gx_audio_channel_finished_callback(2);
    const auto notices = follow_audio_notices();
    bool fail = true;
    std::weak_ptr<audio_notices> weak = notices;
    // `weak.lock()` is checked first so that this handler, which stays subscribed after the test,
    // never reads the dead `fail`.
    audio_events().channel_finished_event.subscribe([weak, &fail](int32_t) {
        if (weak.lock() && fail) {
            fail = false;
            throw std::runtime_error("handler failed");
        }
    });
    GX_EVENT_LOOP loop;
    EXPECT_THROW(loop.publish_audio_finishes(), std::runtime_error);
    // The recording handler was subscribed earlier and so ran before the thrower. The second
    // finish was not published, because the error stopped that step.
    EXPECT_EQ(notices->channels, (std::vector<int32_t>{2}));
    // The next step delivers only the finish left pending, not the one that was already published.
    loop.publish_audio_finishes();
    EXPECT_EQ(notices->channels, (std::vector<int32_t>{2, 3}));
    // Nothing is left, so a third step publishes nothing.
    loop.publish_audio_finishes();
    EXPECT_EQ(notices->channels, (std::vector<int32_t>{2, 3}));
}

// SDL_mixer on the "disk" driver: what the mixer plays is written to a file.
class AudioBridgeMixer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(queue.ok()) << SDL_GetError();
        ASSERT_TRUE(mixer.ok()) << SDL_GetError();
        gx_audio_test::discard_counted_finishes();
    }
    void TearDown() override { gx_audio_test::discard_counted_finishes(); }

    // What the mixer wrote between the silent blocks it plays before the hook
    // is installed and after it is removed.
    std::string played_between_silence() {
        constexpr size_t block = gx_audio_test::scoped_disk_mixer::chunk_bytes;
        // Closing the mixer first makes the file complete before it is read.
        mixer.close();
        const std::string all = gx_test::read_file(output_file);
        // Bytes equal to '\x80' count as the silence around the played part. The test data avoid
        // that value (1–126, 0xC0–0xFC, 0xFF), so trimming cuts only silence.
        const size_t start = all.find_first_not_of('\x80');
        if (start == std::string::npos) return {};
        EXPECT_EQ(start % block, 0u);
        // Rounds up to the end of the block holding the last non-silent byte. With a 512-byte
        // block and that byte at 1300, the end is (1300 / 512 + 1) * 512 = 1536, which keeps any
        // trailing bytes in that block.
        const size_t end = (all.find_last_not_of('\x80') / block + 1) * block;
        return all.substr(start, end - start);
    }

    gx_test::scoped_work_dir dir;
    std::string output_file = dir.path() + "/played.raw";
    gx_audio_test::scoped_event_queue queue;
    gx_audio_test::scoped_disk_mixer mixer{output_file};
};

// Waits until the callback has taken everything written, then lets the mixer
// play a few more blocks.
void wait_until_drained(const ring& r) {
    // Waits until the callback has taken everything the producer wrote.
    gx_test::wait_until([&] { return r.read.load() == r.write.load(); });
    // Fails here if the wait above timed out instead of draining.
    ASSERT_EQ(r.read.load(), r.write.load());
    // The extra blocks let the output show the filler that follows the pattern.
    SDL_Delay(60);
}

TEST_F(AudioBridgeMixer, MusicHookPlaysTheRingThenFiller) {
    constexpr int block = gx_audio_test::scoped_disk_mixer::chunk_bytes;
    constexpr int32_t size = 1500, start = 900, pattern_length = 1000;
    bytes filler(block);
    // Filler bytes run from 0xC0 to 0xFC, so they never match the pattern or the silence byte.
    for (int i = 0; i < block; ++i) filler[static_cast<size_t>(i)] = static_cast<uint8_t>(0xC0 + i % 61);
    bytes pattern(pattern_length);
    for (int i = 0; i < pattern_length; ++i) pattern[static_cast<size_t>(i)] = static_cast<uint8_t>(1 + i % 100);

    // The pattern crosses the end of the ring.
    ring r(size, start, (start + pattern_length) % size, filler);
    for (int i = 0; i < pattern_length; ++i) r.buffer[static_cast<size_t>((start + i) % size)] = pattern[static_cast<size_t>(i)];
    r.stream.ready = 1;

    gx_audio_hook_music(&r.stream);
    wait_until_drained(r);

    const std::string played = played_between_silence();
    // At least one block of pattern and one block that is mostly filler.
    ASSERT_GE(played.size(), static_cast<size_t>(2 * block));
    ASSERT_EQ(played.size() % block, 0u);
    // Each block takes what is left of the pattern, then filler from its start.
    int32_t left = pattern_length;
    // Block by block: the first takes min(1000, block) pattern bytes. Every short block is topped
    // up with filler from index 0, and once the pattern is used up, blocks are filler only.
    for (size_t b = 0; b < played.size() / block; ++b) {
        const int32_t n = std::min(left, block);
        bytes want(pattern.end() - left, pattern.end() - left + n);
        want.insert(want.end(), filler.begin(), filler.begin() + (block - n));
        const bytes got(played.begin() + static_cast<long>(b * block), played.begin() + static_cast<long>((b + 1) * block));
        ASSERT_EQ(got, want) << "block " << b;
        left -= n;
    }
}

TEST_F(AudioBridgeMixer, MusicHookStreamsWhatAConcurrentProducerWrites) {
    constexpr int32_t size = 700, total = 40000;
    constexpr uint8_t filler_byte = 0xFF;
    auto sequence = [](int32_t i) { return static_cast<uint8_t>(1 + i % 126); };
    // A block of 0xFF filler, a value the sequence 1–126 never takes.
    ring r(size, 0, 0, bytes(gx_audio_test::scoped_disk_mixer::chunk_bytes, filler_byte));

    // Hooked before it is ready: the audio thread waits for the producer.
    gx_audio_hook_music(&r.stream);
    std::thread producer([&] {
        int32_t produced = 0;
        bool ready = false;
        while (produced < total) {
            const int32_t read = r.read.load(std::memory_order_acquire);
            const int32_t write = r.write.load(std::memory_order_relaxed);
            // Free space with one slot kept empty. With read 0 and write 0 there are 699 bytes of
            // room, never 700.
            const int32_t room = (read - write - 1 + size) % size;
            // Also capped at `size - write`, so one copy never runs past the end. The wrap happens
            // on the next round, once write has come back to 0.
            const int32_t k = std::min({room, total - produced, size - write});
            // Zero room means the ring is full. On the first time full, the producer marks the
            // stream ready and then waits for the callback to make space.
            if (k == 0) {
                if (!ready) {
                    r.stream.ready.store(1, std::memory_order_release);
                    ready = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            for (int32_t i = 0; i < k; ++i) r.buffer[static_cast<size_t>(write + i)] = sequence(produced + i);
            produced += k;
            // The data are stored before the release of `write`, so a callback that sees the new
            // position also sees the bytes.
            r.write.store((write + k) % size, std::memory_order_release);
        }
        // Sets `ready` in case the ring never filled up.
        r.stream.ready.store(1, std::memory_order_release);
    });
    producer.join();
    wait_until_drained(r);

    // Filler fills the gaps whenever the producer falls behind; what is left
    // is the sequence, complete and in order.
    std::string played = played_between_silence();
    // Removing the filler leaves only what the producer wrote. Its length and order prove no byte
    // was lost, repeated or reordered.
    played.erase(std::remove(played.begin(), played.end(), static_cast<char>(filler_byte)), played.end());
    ASSERT_EQ(played.size(), static_cast<size_t>(total));
    for (int32_t i = 0; i < total; ++i) {
        ASSERT_EQ(static_cast<uint8_t>(played[static_cast<size_t>(i)]), sequence(i)) << "byte " << i;
    }
}

TEST_F(AudioBridgeMixer, FinishedChannelPostsItsNumber) {
    gx_audio_hook_channel_finished();
    // Mix_QuickLoad_RAW plays this memory without copying it, so the samples must outlive
    // playback.
    static bytes samples(300, 0x90);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    for (int channel : {0, 5}) {
        // Plays once, with no loops, so the channel finishes on its own.
        ASSERT_EQ(Mix_PlayChannel(channel, chunk, 0), channel) << Mix_GetError();
        const auto event = gx_audio_test::wait_for_user_event(20);
        ASSERT_TRUE(event.has_value()) << "channel " << channel;
        // The raw mixer channel, without the plus one that the shared event adds.
        EXPECT_EQ(reinterpret_cast<intptr_t>(event->data1), channel);
        EXPECT_EQ(event->data2, gx_audio_doorbell());
        // The finish was also counted, and taking it leaves nothing pending.
        EXPECT_EQ(gx_audio_take_channel_finish(channel), 1);
    }
    Mix_FreeChunk(chunk);
}

TEST_F(AudioBridgeMixer, FinishedMusicPostsItsNotice) {
    gx_audio_hook_music_finished();
    gx_test::write_file("short.wav", gx_audio_test::wav_bytes(1100, 0x90));
    Mix_Music* music = Mix_LoadMUS("short.wav");
    ASSERT_NE(music, nullptr) << Mix_GetError();
    ASSERT_EQ(Mix_PlayMusic(music, 0), 0) << Mix_GetError();

    const auto event = gx_audio_test::wait_for_user_event(21);
    ASSERT_TRUE(event.has_value());
    // Music finishes carry no data.
    EXPECT_EQ(event->data1, nullptr);
    EXPECT_EQ(event->data2, gx_audio_doorbell());
    EXPECT_EQ(gx_audio_take_music_finish(), 1);
    Mix_FreeMusic(music);
}

// A mixer that plays into a file, with the channel finishes hooked and
// followed on the shared audio events from a clean count.
class AudioEventLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mixer.ok()) << SDL_GetError();
        gx_audio_test::discard_counted_finishes();
        // The record is set up before the hook, so no notice can arrive with nobody following it.
        notices = follow_audio_notices();
        gx_audio_hook_channel_finished();
    }

    gx_test::scoped_work_dir dir;
    // Starts SDL and the event-queue kit that the loop's dispatch reads from.
    gx_test::sdl_session sdl;
    gx_audio_test::scoped_disk_mixer mixer{dir.path() + "/played.raw"};
    std::shared_ptr<audio_notices> notices;
};

TEST_F(AudioEventLoop, MixerNoticesArePublishedOnTheSharedAudioEvents) {
    gx_audio_hook_music_finished();

    gx_test::write_file("short.wav", gx_audio_test::wav_bytes(1100, 0x90));
    GX_SOUND sound("short.wav", Mix_LoadWAV("short.wav"));
    GX_MUSIC music("short.wav", Mix_LoadMUS("short.wav"));
    ASSERT_NE(sound.item(), nullptr) << Mix_GetError();
    ASSERT_NE(music.item(), nullptr) << Mix_GetError();
    ASSERT_EQ(Mix_PlayChannel(0, sound.item(), 0), 0) << Mix_GetError();
    // Channels 0 and 4 are expected back on the shared event as 1 and 5.
    ASSERT_EQ(Mix_PlayChannel(4, sound.item(), 0), 4) << Mix_GetError();
    ASSERT_EQ(Mix_PlayMusic(music.item(), 0), 0) << Mix_GetError();

    // Runs until every notice came and a few more steps showed nothing else.
    GX_EVENT_LOOP loop;
    const Uint32 deadline = SDL_GetTicks() + gx_test::patience_ms;
    int quiet_steps = 0;
    // Runs on each loop step. It stops five steps after everything arrived, so a duplicate notice
    // would still show, or it stops at the deadline.
    loop.update_event.subscribe([&](void*) {
        const bool complete = notices->channels.size() >= 2 && notices->music >= 1;
        if ((complete && ++quiet_steps > 5) || SDL_GetTicks() > deadline) loop.stop();
    });
    loop.dispatch();

    std::sort(notices->channels.begin(), notices->channels.end());
    EXPECT_EQ(notices->channels, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(notices->music, 1);
}

// Another thread keeps SDL's queue full (as a flood of network notices does):
// every sound played still gets its finished notice, once.
TEST_F(AudioEventLoop, EveryFinishIsPublishedOnceWhileTheQueueIsFlooded) {
    static bytes samples(200, 0x90);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
    ASSERT_NE(chunk, nullptr) << Mix_GetError();

    std::atomic<bool> stop_flood{false};
    // Pushes user events nonstop and yields whenever SDL refuses, keeping the queue full for the
    // whole test.
    std::thread flood([&] {
        SDL_Event e = gx_test::user_event(99);
        while (!stop_flood.load()) {
            if (SDL_PushEvent(&e) != 0) std::this_thread::yield();
        }
    });

    constexpr int channels = 8, per_channel = 5;
    // `heard` is indexed by the published value (channel + 1), so slot 0 stays unused.
    std::vector<int> played(channels, 0), heard(channels + 1, 0);
    GX_EVENT_LOOP loop;
    const Uint32 deadline = SDL_GetTicks() + gx_test::patience_ms;
    int quiet_steps = 0;
    loop.update_event.subscribe([&](void*) {
        for (int32_t c : notices->channels) {
            if (c >= 1 && c <= channels) ++heard[static_cast<size_t>(c)];
        }
        // Cleared so each notice is counted on one step only.
        notices->channels.clear();
        // A channel plays its next sound once its last one was heard of.
        bool all_played = true;
        for (int c = 0; c < channels; ++c) {
            if (played[static_cast<size_t>(c)] < per_channel) {
                all_played = false;
                // A channel plays again only after every earlier finish on it was heard, so each
                // play matches one finish. A failed Mix_PlayChannel is retried on a later step.
                if (heard[static_cast<size_t>(c + 1)] == played[static_cast<size_t>(c)] &&
                    Mix_PlayChannel(c, chunk, 0) == c) {
                    ++played[static_cast<size_t>(c)];
                }
            }
        }
        const bool complete = all_played && std::equal(played.begin(), played.end(), heard.begin() + 1);
        if ((complete && ++quiet_steps > 5) || SDL_GetTicks() > deadline) loop.stop();
    });
    loop.dispatch();
    // The flood stops before its thread is joined. The channels are halted before the chunk they
    // play is freed.
    stop_flood = true;
    flood.join();
    Mix_HaltChannel(-1);
    Mix_FreeChunk(chunk);

    EXPECT_EQ(played, std::vector<int>(channels, per_channel));
    // Every played sound was heard exactly once, despite the flood.
    EXPECT_EQ(std::vector<int>(heard.begin() + 1, heard.end()), played);
    // Drops finishes still counted, such as any from the halted channels.
    gx_audio_test::discard_counted_finishes();
}

}  // namespace
