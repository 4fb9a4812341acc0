// Bitmaps and the bitmap factory: loading pictures, bad files, empty, cut-out
// and stretched bitmaps, and drawing bitmaps whole and in parts.
#include "engine/graphics/gx_bitmap.h"

#include <SDL/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_animation.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_standard_fonts.h"
#include "engine/graphics/gx_ttf_font.h"
#include "engine/graphics/gx_rectangle.h"
#include "graphics_test_support.h"
#include "tests/support/test_support.h"
#include "engine/base/gx_color.h"

namespace {

using namespace gx_graphics_test;

// The path ends in a slash, so a file name can be appended directly, as the loading tests do.
std::string pics_dir() { return gx_test::binary_dir() + "/run/pics/"; }

// Runs f, which must raise an error; returns the handler's code and message.
template <class F>
std::pair<int32_t, std::string> error_of(F f) {
    // Clearing first means the code and message read afterwards come from f alone and not from an
    // earlier test. If f does not throw, EXPECT_THROW records a failure and the pair returned is
    // whatever the handler holds after the clear.
    error_handler().clear_last_error();
    EXPECT_THROW(f(), GX_ERROR_EXCEPTION);
    // Callers either bind both values with a structured binding or take only .first when the
    // message does not matter.
    return {error_handler().last_error_code(), error_handler().last_error_message()};
}

// Adds nothing to graphics_test. It only groups the loading tests under that fixture's set-up.
class BitmapLoading : public graphics_test {};

TEST_F(BitmapLoading, PicturesLoadFromPngGifAndJpeg) {
    for (const char* name : {"alien01.png", "door.gif", "floor1.jpg"}) {
        const std::string path = pics_dir() + name;
        // The picture is loaded straight through SDL_image as the reference for its size. It is
        // freed at the end of each turn of the loop.
        SDL_Surface* raw = IMG_Load(path.c_str());
        ASSERT_NE(raw, nullptr) << path;
        const std::shared_ptr<GX_BITMAP> b = bitmap_factory().create_bitmap_from_image(path);
        ASSERT_NE(b, nullptr);
        // The factory remembers the bitmap it made last. Comparing the shared pointers checks that
        // it is the same object, not an equal one.
        EXPECT_EQ(bitmap_factory().last_bitmap(), b);
        EXPECT_EQ(b->width(), raw->w) << name;
        EXPECT_EQ(b->height(), raw->h) << name;
        EXPECT_TRUE(b->is_visible());
        EXPECT_EQ(b->x(), 0);
        EXPECT_EQ(b->y(), 0);
        EXPECT_EQ(b->bytes_per_pixel(), 4);
        // All three files, the JPEG included, must come out at 4 bytes per pixel with a non-zero
        // alpha mask.
        EXPECT_NE(b->pixel_format().amask(), 0u) << "converted with an alpha channel";
        SDL_FreeSurface(raw);
    }
}

TEST_F(BitmapLoading, BadFilesRaiseTheFactorysErrorsNamingTheFile) {
    gx_test::scoped_work_dir dir;
    const std::string png = gx_test::read_file(pics_dir() + "alien01.png");
    ASSERT_GT(png.size(), 100u);
    // A third of a real PNG keeps a valid header but cuts the data short. The case list expects
    // this to be reported as an unsupported format, not as a missing file.
    gx_test::write_file("truncated.png", png.substr(0, png.size() / 3));
    gx_test::write_file("words.gif", "this is plain text, not a picture\n");
    gx_test::write_file("empty.png", "");
    // A directory carrying a picture's name is expected to give the same code and message as a
    // file that does not exist.
    ASSERT_EQ(mkdir("folder.png", 0700), 0);

    struct bad_file_case {
        const char* name;
        int32_t code;
        const char* message;
    };
    const bad_file_case cases[] = {
        {"missing.png", 2212, "Failed to load image file 'missing.png'. File doesn't exist"},
        {"folder.png", 2212, "Failed to load image file 'folder.png'. File doesn't exist"},
        {"truncated.png", 2211, "Failed to load image file 'truncated.png'. File format not supported"},
        {"words.gif", 2211, "Failed to load image file 'words.gif'. File format not supported"},
        {"empty.png", 2211, "Failed to load image file 'empty.png'. File format not supported"},
    };
    // A successful call first leaves last_bitmap non-null. The check inside the loop then shows
    // that each failed load resets it to nullptr rather than keeping the old bitmap.
    bitmap_factory().create_empty_bitmap(2, 2);
    for (const auto& c : cases) {
        // The lambda captures c by reference. error_of returns the code and message of the error
        // the load raised.
        const auto [code, message] = error_of([&] { bitmap_factory().create_bitmap_from_image(c.name); });
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(bitmap_factory().last_bitmap(), nullptr);
    }
    // Besides the code and message kept by the handler, the error is expected to be written to
    // error.txt in the working directory, prefixed with "Error" and its code.
    EXPECT_NE(gx_test::read_file("error.txt").find("Error 2211: Failed to load image file 'words.gif'"),
              std::string::npos);
}

// Every file the engine opens by name is refused with its loader's error when
// it is a directory or a pipe, without being read: reading a pipe would block.
TEST_F(BitmapLoading, LoadersRefuseFilesThatAreNotRegularWithTheirOwnError) {
    gx_test::scoped_work_dir dir;
    ASSERT_EQ(mkdir("folder", 0700), 0);
    // A named pipe has no writer here, so a loader that opened it for reading would block and hang
    // the test.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    // The value is copied into a std::string straight away, because unsetenv may invalidate the
    // memory getenv's pointer refers to.
    const char* saved_gx = std::getenv("GX");
    const std::string gx = saved_gx != nullptr ? saved_gx : "";
    unsetenv("GX");  // font pictures are then looked for in the working directory
    struct loader_case {
        const char* loader;
        // std::function lets lambdas of different types share one array. Each lambda makes its
        // object and lets it go, so only the raised error matters.
        std::function<void(const std::string&)> load;
        int32_t code;
    };
    const loader_case cases[] = {
        {"picture", [](const std::string& name) { bitmap_factory().create_bitmap_from_image(name); }, 2212},
        {"font picture", [](const std::string& name) { GX_STANDARD_BMP_FONTS().load_font(name); }, 6002},
        {"TrueType font", [](const std::string& name) { GX_TTF_FONT font(name, 12); }, 6001},
        {"animation", [](const std::string& name) { GX_ANIMATION animation(name); }, 10002},
    };
    for (const auto& c : cases) {
        // Each of the four loaders is tried on both the directory and the pipe, which is eight
        // expectations in all. The message names the loader and the file.
        for (const char* name : {"folder", "pipe"}) {
            EXPECT_EQ(error_of([&] { c.load(name); }).first, c.code) << c.loader << " from " << name;
        }
    }
    // GX is put back only if it was set before the test; otherwise it stays unset.
    if (saved_gx != nullptr) setenv("GX", gx.c_str(), 1);
}

TEST_F(BitmapLoading, WithoutAVideoModePicturesAndEmptyBitmapsCannotBeMade) {
    gx_test::scoped_work_dir dir;
    // The source is made while video is still up, because the "part" case needs an existing
    // surface to cut from.
    GX_SURFACE source(new_rgb(4, 4));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the screen format is gone
    struct failure_case {
        const char* name;
        std::function<void()> make;
        int32_t code;
        std::string message;
    };
    // The path is absolute, so the expected message quotes the whole path, not just the file name.
    const std::string png = pics_dir() + "alien01.png";
    const failure_case cases[] = {
        {"picture", [&] { bitmap_factory().create_bitmap_from_image(png); }, 2211,
         "Failed to load image file '" + png + "'. File format not supported"},
        {"empty", [] { bitmap_factory().create_empty_bitmap(3, 4); }, 2201,
         "Failed to create empty bitmap of dimension (3/4)"},
        {"alpha", [] { bitmap_factory().create_empty_alpha_surface(5, 6); }, 2210,
         "Failed to create empty surface of dimension (5/6) with alpha transparency"},
        {"part", [&] { bitmap_factory().create_bitmap_from_surface_part(source, 1, 1, 2, 2); }, 2201,
         "Failed to create empty bitmap of dimension (2/2)"},
    };
    for (const auto& c : cases) {
        const auto [code, message] = error_of(c.make);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
    // A failed surface leaves no last surface behind.
    EXPECT_EQ(bitmap_factory().last_surface(), nullptr);
    // Video is brought back for the tests that follow. Only EXPECT checks come before this line,
    // so it is always reached.
    ensure_video_mode();
}

// Adds nothing to graphics_test. It only groups the factory tests.
class BitmapFactory : public graphics_test {};

TEST_F(BitmapFactory, EmptyBitmapsAndSurfacesHaveTheirSizeAndFormat) {
    const auto b = bitmap_factory().create_empty_bitmap(7, 3);
    EXPECT_EQ(b->width(), 7);
    EXPECT_EQ(b->height(), 3);
    EXPECT_TRUE(b->is_visible());
    // An empty bitmap has no alpha mask, while the alpha surface below has one.
    EXPECT_EQ(b->pixel_format().amask(), 0u);

    const auto s = bitmap_factory().create_empty_alpha_surface(5, 2);
    // Making a surface sets last_surface and clears the last_bitmap that the empty bitmap above
    // had set.
    EXPECT_EQ(bitmap_factory().last_surface(), s);
    EXPECT_EQ(bitmap_factory().last_bitmap(), nullptr);
    EXPECT_EQ(s->width(), 5);
    EXPECT_NE(s->pixel_format().amask(), 0u);
}

TEST_F(BitmapFactory, OpenGlBitmapsHoldRedGreenBlueAlphaInMemoryOrder) {
    const auto b = bitmap_factory().create_empty_opengl_bitmap(128, 32);
    EXPECT_EQ(b->width(), 128);
    EXPECT_EQ(b->height(), 32);
    EXPECT_EQ(b->bytes_per_pixel(), 4);
    // The value is packed with the bitmap's own format. Copying its four bytes into memory shows
    // that red, green, blue and alpha lie at increasing addresses, whatever order the host keeps
    // integers in.
    const uint32_t v = SDL_MapRGBA(b->item()->format, 1, 2, 3, 4);
    std::memcpy(b->pixels(), &v, 4);
    const auto* bytes = static_cast<const uint8_t*>(b->pixels());
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 4);
}

TEST_F(BitmapFactory, APartOfAKeyedSurfaceKeepsTheKeyOnBoth) {
    GX_SURFACE source(new_rgb(4, 4));
    source.fill(GX_COLOR(255, 0, 255));
    // pitch is in bytes, so pitch / 4 is the row length in 32-bit pixels. This writes pixel (2,
    // 1), which the part cut from (1, 1) holds at (1, 0).
    static_cast<uint32_t*>(source.pixels())[1 * source.pitch() / 4 + 2] = rgb(source, 9, 9, 9);
    source.set_transparent_color(255, 0, 255);
    source.set_anti_aliasing(false);
    // The key is read after set_transparent_color so that both the source and the part are
    // compared with the mapped value.
    const uint32_t key = source.color_key();

    // The part is cut 2 x 2 from (1, 1), so it holds source pixels (1..2, 1..2).
    const auto part = bitmap_factory().create_bitmap_from_surface_part(source, 1, 1, 2, 2);
    EXPECT_EQ(part->width(), 2);
    EXPECT_EQ(part->height(), 2);
    EXPECT_TRUE(source.has_transparent_colorkey());
    EXPECT_EQ(source.color_key(), key);
    EXPECT_TRUE(part->has_transparent_colorkey());
    EXPECT_EQ(part->color_key(), key);
    // The part inherits the source's anti-aliasing setting, switched off above.
    EXPECT_FALSE(part->is_anti_aliasing_enabled());
    // Key-coloured pixels are copied as they are.
    EXPECT_EQ(read_pixel(*part, 0, 0), rgb(*part, 255, 0, 255));
    EXPECT_EQ(read_pixel(*part, 1, 0), rgb(*part, 9, 9, 9));
}

// The key is taken off the source for the copy and given back with all
// that its owner set: the run-length encoding too. A locked source is read
// without its key being touched.
TEST_F(BitmapFactory, APartLeavesTheSourcesKeyAsItWas) {
    struct source_case {
        const char* name;
        Uint32 key_flags;
        bool encoded;
        bool locked;
    };
    const source_case cases[] = {
        {"keyed", SDL_SRCCOLORKEY, false, false},
        {"keyed, encoding asked for", SDL_SRCCOLORKEY | SDL_RLEACCEL, false, false},
        {"keyed and encoded", SDL_SRCCOLORKEY | SDL_RLEACCEL, true, false},
        {"keyed, encoded and locked", SDL_SRCCOLORKEY | SDL_RLEACCEL, true, true},
    };
    for (const source_case& c : cases) {
        GX_SURFACE source(new_rgb(4, 4));
        source.fill(GX_COLOR(255, 0, 255));
        source.set_transparent_color(255, 0, 255);
        // The key is set again through SDL with each case's own flags, so that some sources also
        // ask for run-length encoding.
        SDL_SetColorKey(source.item(), c.key_flags, source.color_key());
        if (c.encoded) {
            GX_SURFACE target(new_rgb(4, 4));
            target.blit_surface(source, 0, 0);
            // After the blit the source's pixel pointer is null. That is what shows the source
            // really is encoded before it is copied.
            ASSERT_EQ(source.pixels(), nullptr) << c.name;
        }
        if (c.locked) source.lock();
        // RLEACCEL is left out of the comparison, because whether it is set can change when a
        // source is encoded at the blit. Every other flag must come back as it was.
        const Uint32 flags = source.flags() & ~SDL_RLEACCEL;  // whether encoded just now
        const Uint32 key = source.color_key();
        error_handler().clear_last_error();
        const auto part = bitmap_factory().create_bitmap_from_surface_part(source, 1, 1, 2, 2);
        EXPECT_EQ(error_handler().last_error_code(), 0) << c.name;
        EXPECT_EQ(source.flags() & ~SDL_RLEACCEL, flags) << c.name;
        EXPECT_EQ(source.color_key(), key) << c.name;
        EXPECT_TRUE(source.has_transparent_colorkey()) << c.name;
        EXPECT_EQ(part->color_key(), key) << c.name;
        // SDL_Surface::locked is a count. The copy must neither leave an extra lock on the source
        // nor release the test's own lock.
        EXPECT_EQ(source.item()->locked, c.locked ? 1u : 0u) << c.name;
        // The test's lock is released before the surface goes out of scope.
        if (c.locked) source.unlock();
    }
}

// Both copies the factory makes of a surface, of every kind of source:
// locked (SDL blits no locked surface), encoded (with a clip rectangle of
// its own too), keyed by the engine or by SDL, of other depths, blending.
// Each copy holds the pixels and the blending the same copy of the source
// unlocked and never encoded holds, with no warning, and leaves the source
// as it was; a source without pixels (none at all, or the OpenGL screen's
// kind) is the copy's error. A copy that cannot be made leaves the source's
// key in place.
struct factory_source {
    const char* name;
    // Each call returns a new SDL surface, so the source and its twin never share pixels.
    std::function<SDL_Surface*()> make;
    // How the source and the twin it is compared with blend.
    std::function<void(GX_SURFACE&)> blending;
    // Puts the source in its state; the twin gets none.
    std::function<void(GX_SURFACE&)> state;
    // false marks a source every copy must refuse with its own error code.
    bool has_pixels = true;
};

// A 9 x 7 picture of the given depth: every pixel different, the key colour
// (magenta) on a diagonal, alpha values of every kind.
SDL_Surface* factory_picture(int bits, uint32_t amask = 0) {
    // 16 bits uses the 5-6-5 masks, 8 bits is palettised, and 32 bits takes the alpha mask given.
    // The default of 0 means no alpha channel.
    SDL_Surface* s =
        bits == 16  ? SDL_CreateRGBSurface(SDL_SWSURFACE, 9, 7, 16, 0xF800, 0x07E0, 0x001F, 0)
        : bits == 8 ? SDL_CreateRGBSurface(SDL_SWSURFACE, 9, 7, 8, 0, 0, 0, 0)
                    : SDL_CreateRGBSurface(SDL_SWSURFACE, 9, 7, 32, red_mask, green_mask, blue_mask, amask);
    if (bits == 8) {
        SDL_Color colors[256];
        for (int i = 0; i < 256; ++i) {
            // Red wraps past 255 through the Uint8 cast, and blue runs from 200 down to 73.
            colors[i] = {static_cast<Uint8>(i * 3), static_cast<Uint8>(i), static_cast<Uint8>(200 - i / 2), 0};
        }
        // Palette entry 0 is magenta, so the key colour maps to index 0.
        colors[0] = {255, 0, 255, 0};
        SDL_SetColors(s, colors, 0, 256);
    }
    // For 8 bits SDL_MapRGB picks the palette index, which is 0 here. For the other depths it is
    // the packed magenta.
    const uint32_t key = SDL_MapRGB(s->format, 255, 0, 255);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            // 8-bit pixels take the indices 1 + y * 9 + x, that is 1 to 63, so none collides with
            // the key's index 0. Deeper pixels vary red by column and green by row. Their alpha is
            // x * 31, from 0 to 248, and counts only when the format has an alpha mask.
            uint32_t v = bits == 8 ? static_cast<uint32_t>(1 + y * 9 + x)
                                   : SDL_MapRGBA(s->format, static_cast<Uint8>(x * 25 + 5),
                                                 static_cast<Uint8>(y * 30 + 9), 77, static_cast<Uint8>(x * 31));
            if (x == y) v = key;
            // Each pixel is written at its row's pitch offset plus x times the bytes per pixel, so
            // the 8-, 16- and 32-bit layouts all work.
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, &v,
                        s->format->BytesPerPixel);
        }
    }
    return s;
}

// Encodes a source keyed through SDL, as SDL does at its first blit onto a
// surface of its own format.
void encode(GX_SURFACE& s) {
    // The key is set again with RLEACCEL so that the blit below encodes s.
    SDL_SetColorKey(s.item(), SDL_SRCCOLORKEY | SDL_RLEACCEL, s.color_key());
    const SDL_PixelFormat* f = s.item()->format;
    GX_SURFACE same(SDL_CreateRGBSurface(SDL_SWSURFACE, s.width(), s.height(), f->BitsPerPixel, f->Rmask, f->Gmask,
                                         f->Bmask, f->Amask));
    // The palette is copied so that an 8-bit target has the same format as s, which this encoding
    // path needs.
    if (f->palette != nullptr) SDL_SetColors(same.item(), f->palette->colors, 0, f->palette->ncolors);
    // The target same is dropped when the function returns. s stays encoded.
    same.blit_surface(s, 0, 0);
}

// What a copy holds: its format, blending and raw pixels.
std::string copy_contents(GX_BITMAP& b) {
    const SDL_PixelFormat* f = b.item()->format;
    // Only the colour-key and surface-alpha flags are kept, so that encoding and other SDL flags
    // cannot make a correct copy differ from its twin's copy.
    std::string out = std::to_string(b.width()) + " x " + std::to_string(b.height()) + ", " +
                      std::to_string(f->BitsPerPixel) + " bits, flags " +
                      std::to_string(b.flags() & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) + ", key " +
                      std::to_string(b.color_key()) + ", alpha " + std::to_string(b.surface_alpha()) + ", amask " +
                      std::to_string(f->Amask) + ":";
    // The bitmap is locked around pixel_value so the pixels are read while locked. The lock is
    // released before returning.
    b.lock();
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) out += " " + std::to_string(b.pixel_value(x, y));
    }
    b.unlock();
    return out;
}

// What of the source a copy must leave as it found it.
std::string source_state(GX_SURFACE& s) {
    // A GX_SURFACE made without an SDL surface is described as "none".
    if (s.item() == nullptr) return "none";
    const SDL_Surface& i = *s.item();
    // This covers the flags without RLEACCEL, the key, the surface alpha, the alpha mask, both
    // SDL's and the engine's lock counts, the keyed state and the clip rectangle. Any of these a
    // copy left changed makes the strings differ.
    return std::to_string(i.flags & ~SDL_RLEACCEL) + " " + std::to_string(i.format->colorkey) + " " +
           std::to_string(i.format->alpha) + " " + std::to_string(i.format->Amask) + " " + std::to_string(i.locked) +
           " " + std::to_string(s.lock_calls()) + " " + std::to_string(s.has_transparent_colorkey()) + " clip " +
           std::to_string(i.clip_rect.x) + "," + std::to_string(i.clip_rect.y) + "," + std::to_string(i.clip_rect.w) +
           "," + std::to_string(i.clip_rect.h);
}

TEST_F(BitmapFactory, EveryCopyOfEveryKindOfSourceHoldsItsPixelsOrIsAnError) {
    const auto none = [](GX_SURFACE&) {};
    // Keyed through the engine's own setter, unlike the next lambda, which keys the surface with
    // SDL alone.
    const auto keyed = [](GX_SURFACE& s) { s.set_color_key(SDL_MapRGB(s.item()->format, 255, 0, 255)); };
    const auto keyed_through_sdl = [](GX_SURFACE& s) {
        SDL_SetColorKey(s.item(), SDL_SRCCOLORKEY, SDL_MapRGB(s.item()->format, 255, 0, 255));
    };
    const auto locked = [](GX_SURFACE& s) { s.lock(); };
    const auto encoded_and_clipped = [](GX_SURFACE& s) {
        encode(s);
        // The twin has no clip rectangle. So a copy that matches the twin's copy ignores this one,
        // and the source_state check shows it is put back.
        s.set_clip_rectangle(GX_BLITTING_RECTANGLE(1, 1, 3, 2));
    };
    const factory_source sources[] = {
        {"plain", [] { return factory_picture(32); }, none, none},
        {"locked", [] { return factory_picture(32); }, none, locked},
        {"locked twice", [] { return factory_picture(32); }, none,
         [](GX_SURFACE& s) {
             s.lock();
             s.lock();
         }},
        {"keyed", [] { return factory_picture(32); }, keyed, none},
        {"keyed and locked", [] { return factory_picture(32); }, keyed, locked},
        {"keyed through SDL and locked", [] { return factory_picture(32); }, keyed_through_sdl, locked},
        {"encoded", [] { return factory_picture(32); }, keyed_through_sdl, [](GX_SURFACE& s) { encode(s); }},
        {"encoded with a clip rectangle of its own", [] { return factory_picture(32); }, keyed_through_sdl,
         encoded_and_clipped},
        {"keyed, encoded with a clip rectangle of its own", [] { return factory_picture(32); }, keyed,
         encoded_and_clipped},
        {"encoded and locked", [] { return factory_picture(32); }, keyed_through_sdl,
         [](GX_SURFACE& s) {
             encode(s);
             s.lock();
         }},
        {"16 bits, locked", [] { return factory_picture(16); }, none, locked},
        {"16 bits, keyed through SDL and locked", [] { return factory_picture(16); }, keyed_through_sdl, locked},
        {"16 bits, encoded with a clip rectangle of its own", [] { return factory_picture(16); }, keyed_through_sdl,
         encoded_and_clipped},
        {"8 bits, locked", [] { return factory_picture(8); }, none, locked},
        {"8 bits, encoded with a clip rectangle of its own", [] { return factory_picture(8); }, keyed,
         encoded_and_clipped},
        {"alpha channel, locked", [] { return factory_picture(32, alpha_mask); }, none, locked},
        {"surface alpha, locked", [] { return factory_picture(32); }, [](GX_SURFACE& s) { s.set_alpha(100); },
         locked},
        {"without pixel memory",
         [] { return SDL_CreateRGBSurfaceFrom(nullptr, 9, 7, 32, 36, red_mask, green_mask, blue_mask, 0); }, none,
         none, false},
        {"without an SDL surface", [] { return static_cast<SDL_Surface*>(nullptr); }, none, none, false},
    };
    struct copy {
        const char* name;
        int32_t code;
        std::function<std::shared_ptr<GX_BITMAP>(GX_SURFACE&)> make;
    };
    // Each copy records its own error code for the pixel-less sources. The part spans x 1..6 and y
    // 2..5 of the 9 x 7 picture, and the plain stretch makes it 18 pixels wide.
    const copy copies[] = {
        {"create_bitmap_from_surface_part", 2204,
         [](GX_SURFACE& s) { return bitmap_factory().create_bitmap_from_surface_part(s, 1, 2, 6, 4); }},
        {"create_stretched_bitmap", 2206,
         [](GX_SURFACE& s) { return bitmap_factory().create_stretched_bitmap(s, 2.0, 1.5); }},
        {"create_stretched_bitmap, smooth", 2206,
         [](GX_SURFACE& s) {
             // The loop switches anti-aliasing off for every surface, so this copy switches it
             // back on to take the smooth path for both twin and source.
             s.set_anti_aliasing(true);
             return bitmap_factory().create_stretched_bitmap(s, 0.5, 2.0);
         }},
    };
    for (const factory_source& source : sources) {
        for (const copy& c : copies) {
            const std::string what = std::string(source.name) + ", " + c.name;
            GX_SURFACE s(source.make());
            s.set_anti_aliasing(false);
            // A pixel-less source must raise the copy's code and leave no last bitmap. No twin is
            // made for it.
            if (!source.has_pixels) {
                error_handler().clear_last_error();
                EXPECT_THROW(c.make(s), GX_ERROR_EXCEPTION) << what;
                EXPECT_EQ(error_handler().last_error_code(), c.code) << what;
                EXPECT_EQ(bitmap_factory().last_bitmap(), nullptr) << what;
                continue;
            }
            // The twin gets only the blending, never the state. Its copy is therefore the one an
            // unlocked, unencoded source gives, and the expected contents.
            GX_SURFACE twin(source.make());
            twin.set_anti_aliasing(false);
            source.blending(twin);
            const std::string expected = copy_contents(*c.make(twin));
            // Blending comes before state because encode keys with the colour key already in
            // place, and locking follows the keying.
            source.blending(s);
            source.state(s);
            const std::string before = source_state(s);
            error_handler().clear_last_error();
            const std::shared_ptr<GX_BITMAP> made = c.make(s);
            EXPECT_EQ(error_handler().last_error_code(), 0) << what;
            EXPECT_EQ(bitmap_factory().last_bitmap(), made) << what;
            EXPECT_EQ(source_state(s), before) << what;
            EXPECT_EQ(copy_contents(*made), expected) << what;
            while (s.lock_calls() > 0) s.unlock();
        }
    }
    // A part too large to make is the empty bitmap's error; the keyed source
    // it was cut from keeps its key.
    GX_SURFACE keyed_source(factory_picture(32));
    keyed(keyed_source);
    const std::string before = source_state(keyed_source);
    error_handler().clear_last_error();
    // A part 20000 pixels wide fails in the empty-bitmap step with 2201, not with the part's own
    // 2204. The key stays as it was.
    EXPECT_THROW(bitmap_factory().create_bitmap_from_surface_part(keyed_source, 0, 0, 20000, 2), GX_ERROR_EXCEPTION);
    EXPECT_EQ(error_handler().last_error_code(), 2201);
    EXPECT_EQ(source_state(keyed_source), before);
}

TEST_F(BitmapFactory, StretchedCopiesScaleEachAxisAndKeepTheKey) {
    GX_SURFACE source(new_rgb(10, 10));
    source.set_color_key(rgb(source, 1, 2, 3));
    struct stretch_case {
        double fx, fy;
        int w, h;
    };
    // Each axis is scaled on its own. For example, a 10 x 10 source at 3.0 and 0.5 becomes 30 x 5.
    for (const auto& c : {stretch_case{2.0, 2.0, 20, 20}, stretch_case{3.0, 0.5, 30, 5}, stretch_case{0.5, 1.0, 5, 10}}) {
        const auto b = bitmap_factory().create_stretched_bitmap(source, c.fx, c.fy);
        EXPECT_EQ(b->width(), c.w);
        EXPECT_EQ(b->height(), c.h);
        EXPECT_TRUE(b->is_visible());
        EXPECT_TRUE(b->has_transparent_colorkey());
        EXPECT_EQ(b->color_key(), source.color_key());
    }
}

TEST_F(BitmapFactory, AFailedStretchRaisesAndLeavesNoLastBitmap) {
    gx_test::scoped_work_dir dir;
    GX_SURFACE source(new_rgb(10, 10));
    // A successful stretch first makes last_bitmap non-null, so the check below shows the failure
    // clears it.
    bitmap_factory().create_stretched_bitmap(source, 2.0, 2.0);
    // 70000 times 10 pixels is too wide to make. The message prints the factors as 70000 and 1.5,
    // without trailing zeros.
    const auto [code, message] = error_of([&] { bitmap_factory().create_stretched_bitmap(source, 70000.0, 1.5); });
    EXPECT_EQ(code, 2206);
    EXPECT_EQ(message, "Failed to create stretched bitmap with x factor '70000' and y factor '1.5'");
    EXPECT_EQ(bitmap_factory().last_bitmap(), nullptr);
}

// zoomSurface takes each zoomed size as an int: a factor whose size no int
// holds (or NaN) gave a copy 1 pixel wide or high. It fails as any stretch
// too large to make, smooth or not, locked or not.
TEST_F(BitmapFactory, AStretchWhoseSizeNoIntHoldsFails) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double fx, fy;
    } cases[] = {{3e8, 1.0}, {1.0, 3e8}, {-3e8, 1.0}, {1e300, 1e300}, {inf, 1.0}, {1.0, -inf}, {nan, 1.0}, {1.0, nan}};
    for (bool smooth : {false, true}) {
        for (bool locked : {false, true}) {
            for (const auto& c : cases) {
                GX_SURFACE source(new_rgb(10, 10));
                source.set_anti_aliasing(smooth);
                if (locked) source.lock();
                // Each case first leaves a last bitmap, so the check after the failure is
                // meaningful.
                bitmap_factory().create_stretched_bitmap(source, 2.0, 2.0);
                const std::string what = std::to_string(c.fx) + " x " + std::to_string(c.fy) +
                                         (smooth ? " smooth" : "") + (locked ? " locked" : "");
                EXPECT_EQ(error_of([&] { bitmap_factory().create_stretched_bitmap(source, c.fx, c.fy); }).first, 2206)
                    << what;
                EXPECT_TRUE(bitmap_factory().last_bitmap() == nullptr) << what;
                if (locked) source.unlock();
            }
        }
    }
    // Tiny and negative factors keep what zoomSurface makes of them: at
    // least one pixel, and a mirror image.
    GX_SURFACE source(new_rgb(10, 10));
    // 10 times 1e-12 is below one pixel, yet the copy is 1 wide. A factor of -2.0 gives a width of
    // 20, the same as 2.0 would.
    EXPECT_EQ(bitmap_factory().create_stretched_bitmap(source, 1e-12, 1.0)->width(), 1);
    EXPECT_EQ(bitmap_factory().create_stretched_bitmap(source, -2.0, 1.0)->width(), 20);
}

class BitmapDrawing : public graphics_test {};

TEST_F(BitmapDrawing, ABitmapIsDrawnAtItsPositionOnlyWhenVisible) {
    GX_SURFACE s(new_rgb(20, 20));
    const auto b = bitmap_factory().create_empty_bitmap(3, 2);
    b->fill(GX_COLOR(255, 255, 255));
    b->set_x_y(5, 7);
    b->set_visibility(false);
    // Drawing while hidden must leave the surface untouched. Drawing through draw_object after
    // making it visible puts it there.
    b->draw(s);
    EXPECT_EQ(lit_count(s, 0, 0, 20, 20), 0);
    b->set_visibility(true);
    s.draw_object(*b);
    // The map spans columns 4..8 and rows 6..9. The 3 x 2 bitmap at (5, 7) lights columns 1..3 of
    // rows 1..2.
    EXPECT_EQ(pixel_map(s, 4, 6, 9, 10), rows({".....", ".###.", ".###.", "....."}));
}

TEST_F(BitmapDrawing, DrawPartPutsThePartsCornerAtTheBitmapsPosition) {
    GX_SURFACE s(new_rgb(140, 240));
    const auto b = bitmap_factory().create_empty_bitmap(48, 16);
    b->fill(GX_COLOR(0, 0, 90));
    // The two corners are inclusive, so the fill covers exactly the 16 x 16 part that is drawn
    // below.
    b->fill_rectangle_figure(GX_RECTANGLE(16, 0, 31, 15));  // white, exactly the part
    b->set_x_y(100, 200);
    // The part's top-left corner (16, 0) lands at (100, 200). The 256 lit pixels are exactly 16 x
    // 16, so none of the blue outside the part was drawn.
    b->draw_part(GX_BLITTING_RECTANGLE(16, 0, 16, 16), s);
    EXPECT_EQ(read_pixel(s, 100, 200), rgb(s, 255, 255, 255));
    EXPECT_EQ(read_pixel(s, 115, 215), rgb(s, 255, 255, 255));
    EXPECT_EQ(lit_count(s, 0, 0, 140, 240), 256);
}

TEST_F(BitmapDrawing, AZoomedBitmapIsScaledAndTheCopyIsReleased) {
    GX_SURFACE s(new_rgb(40, 40));
    s.set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, 40, 40));
    // Fitting a 20 x 20 area into the 40 x 40 surface doubles everything drawn. The 3 x 3 bitmap
    // at (2, 2) becomes 6 x 6 at (4, 4), which is 36 pixels.
    s.fit_visible_area(GX_RECTANGLE(0, 0, 20, 20));
    const auto b = bitmap_factory().create_empty_bitmap(3, 3);
    b->fill(GX_COLOR(255, 255, 255));
    b->set_x_y(2, 2);
    std::weak_ptr<GX_BITMAP> copy;
    s.draw_object(*b);
    // The zoomed draw goes through a stretched copy made by the factory, which is now its last
    // bitmap.
    copy = bitmap_factory().last_bitmap();
    EXPECT_EQ(lit_count(s, 0, 0, 40, 40), 36);
    EXPECT_NE(read_pixel(s, 4, 4), 0u);
    EXPECT_EQ(read_pixel(s, 3, 4), 0u);
    // The next factory call replaces last_bitmap, and the copy expires. So nothing but the factory
    // still held it after drawing.
    bitmap_factory().create_empty_bitmap(1, 1);
    EXPECT_TRUE(copy.expired());
}

}  // namespace
