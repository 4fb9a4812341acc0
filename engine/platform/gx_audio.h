// gx_audio.h: audio objects, each owning one SDL_mixer object.
//
// GX_AUDIO is the abstract base: a file name and the mixer object behind it.
// GX_SOUND owns a Mix_Chunk and GX_MUSIC a Mix_Music; each takes over the
// object it is given and releases it with the matching mixer call (a chunk is
// never freed as music) in dispose or, at the latest, in its destructor.
// Nothing here loads or plays: the caller loads with SDL_mixer and hands the
// result over.
#pragma once

#include <SDL/SDL_mixer.h>

#include <string>
#include <utility>

class GX_AUDIO {
public:
    virtual ~GX_AUDIO() = default;
    GX_AUDIO(const GX_AUDIO&) = delete;
    GX_AUDIO& operator=(const GX_AUDIO&) = delete;

    const std::string& internal_filename() const { return internal_filename_; }

    // Releases the mixer object; later calls do nothing. The base has nothing to release.
    virtual void dispose() {}

protected:
    explicit GX_AUDIO(std::string internal_filename)
        : internal_filename_(std::move(internal_filename)) {}

private:
    std::string internal_filename_;
};

class GX_SOUND final : public GX_AUDIO {
public:
    // Takes ownership of `item` (may be null).
    GX_SOUND(std::string internal_filename, Mix_Chunk* item)
        : GX_AUDIO(std::move(internal_filename)), item_(item) {}
    ~GX_SOUND() override { GX_SOUND::dispose(); }

    // Null once disposed.
    Mix_Chunk* item() const { return item_; }

    // Mix_FreeChunk (which also halts the channels still playing it).
    void dispose() override;

private:
    Mix_Chunk* item_;
};

class GX_MUSIC final : public GX_AUDIO {
public:
    // Takes ownership of `item` (may be null).
    GX_MUSIC(std::string internal_filename, Mix_Music* item)
        : GX_AUDIO(std::move(internal_filename)), item_(item) {}
    ~GX_MUSIC() override { GX_MUSIC::dispose(); }

    // Null once disposed.
    Mix_Music* item() const { return item_; }

    // Mix_FreeMusic (which also halts it when it is playing).
    void dispose() override;

private:
    Mix_Music* item_;
};
