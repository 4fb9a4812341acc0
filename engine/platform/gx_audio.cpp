// gx_audio.cpp: releasing the mixer objects of sounds and music.
#include "engine/platform/gx_audio.h"

void GX_SOUND::dispose() {
    if (item_ != nullptr) {
        Mix_FreeChunk(item_);
        item_ = nullptr;
    }
    GX_AUDIO::dispose();
}

void GX_MUSIC::dispose() {
    if (item_ != nullptr) {
        Mix_FreeMusic(item_);
        item_ = nullptr;
    }
    GX_AUDIO::dispose();
}
