// libFuzzer target of picture loading: any byte sequence must give a picture
// or a refusal (never a crash, a hang or undefined behaviour), through the
// same steps as the bitmap factory: the checked decoding, then the
// conversion to the screen's format.
// Built on demand by tools/fuzz_picture.sh, not by the normal build.
#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/gx_picture_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(64, 64, 32, 0) == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    SDL_Surface* loaded = gx_load_picture(data, size);
    if (loaded == nullptr) return 0;
    if (loaded->w <= 0 || loaded->h <= 0) std::abort();
    SDL_Surface* converted = SDL_DisplayFormatAlpha(loaded);
    SDL_FreeSurface(loaded);
    if (converted != nullptr) SDL_FreeSurface(converted);
    return 0;
}
