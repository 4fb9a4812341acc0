// gx_picture_file.h: decoding picture files through SDL_image without
// trusting its readers.
//
// SDL_image 1.2 picks a reader by the file's content, and some of its readers
// crash or loop for ever on damaged files (the GIF and PCX readers among
// them). The engine hands it only the formats it uses (PNG, JPEG, GIF and
// BMP, recognised by the same signatures), only with sizes an SDL surface
// can hold, and a GIF only once giflib has decoded it up to the end of its
// first image. What passes is read by SDL_image exactly as before.
//
// Kept apart from the bitmap factory, so that the fuzz target of picture
// loading (tests/fuzz) links without the rest of the engine.
#pragma once

#include <SDL/SDL.h>

#include <cstddef>

// The picture in the bytes as SDL_image reads it, or null when the bytes are
// refused or cannot be read (or there are none: data null). The caller frees
// the surface.
SDL_Surface* gx_load_picture(const unsigned char* data, std::size_t size);
