// Picture decoding: damaged files that crash or hang SDL_image's own readers
// end in the factory's error 2211, and every generated picture loads exactly
// as SDL_image alone reads it.
#include "engine/graphics/gx_picture_file.h"

#include <SDL/SDL_image.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "graphics_test_support.h"
#include "tests/support/test_support.h"

namespace {

using namespace gx_graphics_test;

// Writes the low 16 bits of v, low byte first, as GIF and BMP headers store numbers; 640 (0x280)
// gives the bytes 0x80, 0x02.
std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// Writes the low 32 bits as two little-endian halves, so a negative size such as -2 becomes the
// two's-complement bytes FE FF FF FF; this is how bmp() writes negative widths and heights.
std::string le32(int64_t v) { return le16(static_cast<int>(v & 0xFFFF)) + le16(static_cast<int>((v >> 16) & 0xFFFF)); }

// A GIF with a two-colour table whose screen and image claim w x h, followed
// by the given image data (the data of one black pixel by default).
std::string gif(int w, int h, const std::string& data = std::string("\x02\x02\x44\x01\x00", 5)) {
    // The signature, screen size, three screen bytes and the two table colours take 19 bytes. The
    // image descriptor (',' then position and a size that repeats w x h, then a zero byte) ends at
    // offset 28, so image data starts at offset 29 and ';' closes the file.
    return "GIF89a" + le16(w) + le16(h) + std::string("\x80\x00\x00", 3) + std::string("\x00\x00\x00\xFF\xFF\xFF", 6) +
           "," + le16(0) + le16(0) + le16(w) + le16(h) + std::string(1, '\0') + data + ";";
}

// A BMP of 24 bits per pixel whose header claims w x h, with 16 bytes of pixels.
std::string bmp(int64_t w, int64_t h) {
    // The file size 70 is the 54 header bytes plus the 16 pixel bytes, and 54 is also the pixel
    // offset. The 16 bytes hold exactly a 2 x 2 picture: two rows of 6 bytes, each padded to 8.
    return "BM" + le32(70) + le32(0) + le32(54) + le32(40) + le32(w) + le32(h) + le16(1) + le16(24) + le32(0) +
           le32(16) + le32(2835) + le32(2835) + le32(0) + le32(0) + std::string(16, '\x7F');
}

// The 164-byte PCX whose right edge lies left of its left edge.
std::string pcx_with_crossed_edges() {
    // After the four leading bytes come the edges: left 40, top 0, right 3, bottom 2. Then follow
    // the resolution, the 48-byte palette, a reserved byte, the planes and the line size, and the
    // padding brings the header to 128 bytes.
    std::string header = std::string("\x0A\x05\x01\x08", 4) + le16(40) + le16(0) + le16(3) + le16(2) + le16(72) +
                         le16(72) + std::string(48, '\0') + std::string(1, '\0') + std::string(1, '\x01') + le16(4) +
                         le16(1) + std::string(58, '\0');
    // The 36 bytes after the 128-byte header make up the 164 bytes of the file.
    return header + std::string(36, '\xC1');
}

// Big-endian, as PNG stores chunk lengths and picture sizes.
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The standard CRC-32, computed one bit at a time with the reflected polynomial; this is the
// checksum PNG stores after each chunk.
uint32_t crc32_of(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A PNG chunk with its length and checksum right.
std::string png_chunk(const std::string& type, const std::string& data) {
    // The checksum covers type and data but not the length, so flipping any byte of type or data
    // makes the stored value wrong.
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32_of(type + data));
}

// The eight bytes every PNG file begins with.
const std::string png_signature("\x89PNG\r\n\x1A\n", 8);
// The header of a 1 x 1 grey picture, and its one row of image data.
const std::string png_header = png_chunk("IHDR", be32(1) + be32(1) + std::string("\x08\x00\x00\x00\x00", 5));
const std::string png_data = png_chunk("IDAT", std::string("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10));
// IEND has no data, so its chunk is just 12 bytes (length, type, checksum); cutting 3 bytes off a
// valid file leaves part of that checksum.
const std::string png_end = png_chunk("IEND", "");

// A chunk that claims `length` bytes and holds the 8 after its type.
std::string png_chunk_claiming(const std::string& type, uint32_t length) {
    // No checksum follows, so any claimed length above 8 runs past the end of the file. After the
    // 33 bytes of signature and IHDR, the first two cases come to 49 bytes.
    return be32(length) + type + "12345678";
}

// The lines written to standard error (by the libraries) while it lives.
class stderr_capture {
public:
    // saved_ keeps a duplicate of descriptor 2 to put back later. stderr is flushed first so that
    // earlier buffered output goes to the real stream. The file is written to the current
    // directory, which each test using this class sets up with scoped_work_dir; fd is closed once
    // descriptor 2 refers to the same file.
    stderr_capture() : saved_(dup(2)) {
        std::fflush(stderr);
        const int fd = open("stderr.txt", O_CREAT | O_TRUNC | O_WRONLY, 0644);
        dup2(fd, 2);
        close(fd);
    }
    // Puts descriptor 2 back if lines() was never called.
    ~stderr_capture() { restore(); }
    // Copying is deleted so that only one object ever restores and closes saved_.
    stderr_capture(const stderr_capture&) = delete;
    stderr_capture& operator=(const stderr_capture&) = delete;

    // Restores first, which flushes everything the load wrote into the file before the file is
    // read.
    int lines() {
        restore();
        const std::string text = gx_test::read_file("stderr.txt");
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

private:
    void restore() {
        // A saved_ of -1 marks the work as done, so the second call (from lines() and then the
        // destructor) does nothing.
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    int saved_;
};

class PictureFiles : public graphics_test {};

TEST_F(PictureFiles, PngsWhoseChunksLeaveTheFileEndInTheFormatErrorAtOnce) {
    const std::string valid = png_signature + png_header + png_data + png_end;
    std::string bad_checksum = png_signature + png_header + png_chunk("tEXt", "Title\0x") + png_data + png_end;
    // Offset 8 skips the signature, 25 skips the IHDR chunk (12 bytes of framing plus 13 of data),
    // and 8 skips the tEXt length and type. The +2 then flips a bit in the third byte of the text,
    // and the stored checksum no longer matches.
    bad_checksum[8 + 25 + 8 + 2] ^= 1;  // inside the text
    struct bad_png {
        const char* what;
        std::string bytes;
    };
    const bad_png cases[] = {
        {"49 bytes, tEXt claiming 1000", png_signature + png_header + png_chunk_claiming("tEXt", 1000)},
        {"49 bytes, cHRM claiming 32", png_signature + png_header + png_chunk_claiming("cHRM", 32)},
        {"text after the image data claiming 4000",
         png_signature + png_header + png_data + png_chunk_claiming("tEXt", 4000)},
        {"chunk claiming 2^31 bytes", png_signature + png_header + png_chunk_claiming("tEXt", 0x80000000u) + png_end},
        {"no IEND", png_signature + png_header + png_data},
        {"cut inside IEND", valid.substr(0, valid.size() - 3)},
        {"text with a wrong checksum", bad_checksum},
        {"image data before the header", png_signature + png_data + png_header + png_end},
        {"header of 12 bytes", png_signature + png_chunk("IHDR", png_header.substr(8, 12)) + png_data + png_end},
    };
    gx_test::scoped_work_dir dir;
    {
        // The comma operator writes the file before the factory reads it. The valid file must load
        // here, which shows that the refusals below come from the damage and not from the builder
        // functions.
        const std::shared_ptr<GX_BITMAP> b = (gx_test::write_file("good.png", valid),
                                              bitmap_factory().create_bitmap_from_image("good.png"));
        EXPECT_EQ(b->width(), 1);
    }
    for (const auto& c : cases) {
        gx_test::write_file("bad.png", c.bytes);
        // Cleared so that the code checked below can only have come from this load.
        error_handler().clear_last_error();
        // Started after the file is written, so only the messages produced by the load are
        // counted.
        stderr_capture output;
        EXPECT_THROW(bitmap_factory().create_bitmap_from_image("bad.png"), GX_ERROR_EXCEPTION) << c.what;
        // Allows at most three lines of library messages for each refused file.
        EXPECT_LE(output.lines(), 3) << c.what;
        EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::image_format_not_supported) << c.what;
    }
}

TEST_F(PictureFiles, FilesThatBreakTheLibraryReadersEndInTheFormatError) {
    std::string garbage;
    // Deterministic bytes, identical on every run, so a failure repeats.
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 7919) >> 3);
    struct bad_picture {
        const char* what;
        std::string bytes;
    };
    // The cut at 30 keeps the GIF's header and descriptor, which end at offset 28, plus one byte
    // of image data. The BMP of 16384 x 1 claims far more pixels than its 16 bytes.
    const bad_picture cases[] = {
        {"GIF of 65535 x 65535", gif(65535, 65535)},
        {"GIF of 0 x 0", gif(0, 0)},
        {"GIF of 16384 x 1", gif(16384, 1)},
        {"GIF header and garbage", "GIF89a" + garbage},
        {"GIF whose image data is garbage", gif(40, 40, "\x08" + garbage)},
        {"GIF cut inside its image data", gif(40, 40).substr(0, 30)},
        {"PCX whose right edge lies left of its left edge", pcx_with_crossed_edges()},
        {"BMP of negative width", bmp(-2, 2)},
        {"BMP of 0 x 0", bmp(0, 0)},
        {"BMP of 16384 x 1", bmp(16384, 1)},
        {"BMP of -2147483648 x 1", bmp(-2147483648LL, 1)},
        {"BMP of 1 x -2147483648", bmp(1, -2147483648LL)},
        {"PNG signature alone", "\x89PNG\r\n\x1A\n"},
        {"JPEG start alone", "\xFF\xD8\xFF"},
    };
    gx_test::scoped_work_dir dir;
    for (const auto& c : cases) {
        // Every case is written as bad.gif whatever its kind, so PNG, BMP, PCX and JPEG bytes also
        // arrive under a GIF name.
        gx_test::write_file("bad.gif", c.bytes);
        error_handler().clear_last_error();
        EXPECT_THROW(bitmap_factory().create_bitmap_from_image("bad.gif"), GX_ERROR_EXCEPTION) << c.what;
        EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::image_format_not_supported) << c.what;
    }
}

TEST_F(PictureFiles, SmallValidPicturesStillLoad) {
    struct good_picture {
        const char* what;
        std::string bytes;
        int w, h;
    };
    // A negative BMP height stores the rows top first; the size read back is still 2 x 2.
    const good_picture cases[] = {
        {"GIF of one pixel", gif(1, 1), 1, 1},
        {"BMP of 2 x 2", bmp(2, 2), 2, 2},
        {"BMP of 2 x 2 stored top row first", bmp(2, -2), 2, 2},
    };
    for (const auto& c : cases) {
        // Reads from memory with no file involved; the caller owns the returned surface and frees
        // it with SDL_FreeSurface.
        SDL_Surface* s = gx_load_picture(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->w, c.w) << c.what;
        EXPECT_EQ(s->h, c.h) << c.what;
        SDL_FreeSurface(s);
    }
}

// Inputs the fuzz target of picture loading found; each crashed or hung the
// program before the checks.
TEST_F(PictureFiles, InputsFoundByFuzzingAreRefusedOrLoaded) {
    // Every directory entry whose name does not begin with '.' is one found input.
    const std::string found_dir = gx_test::source_dir() + "/tests/graphics/data/pictures";
    DIR* d = opendir(found_dir.c_str());
    ASSERT_NE(d, nullptr) << found_dir;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    closedir(d);
    for (const auto& name : names) {
        const std::string bytes = gx_test::read_file(found_dir + "/" + name);
        SDL_Surface* s = gx_load_picture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        // A refusal (null) passes. A returned picture must have a positive size, and converting it
        // to the display format has to read its pixels.
        if (s != nullptr) {
            EXPECT_GT(s->w, 0) << name;
            EXPECT_GT(s->h, 0) << name;
            SDL_Surface* converted = SDL_DisplayFormatAlpha(s);
            if (converted != nullptr) SDL_FreeSurface(converted);
            SDL_FreeSurface(s);
        }
    }
}

// Everything SDL_image makes of a picture: size, pixel format with palette,
// colour key and alpha, and the pixel bytes.
std::string surface_record(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    // Pitch and flags are part of the record, so rows padded differently or a different kind of
    // surface count as a difference.
    std::string r = std::to_string(s->w) + "x" + std::to_string(s->h) + " pitch " + std::to_string(s->pitch) +
                    " flags " + std::to_string(s->flags) + " bpp " + std::to_string(f->BitsPerPixel) + " masks " +
                    std::to_string(f->Rmask) + "," + std::to_string(f->Gmask) + "," + std::to_string(f->Bmask) + "," +
                    std::to_string(f->Amask) + " key " + std::to_string(f->colorkey) + " alpha " +
                    std::to_string(f->alpha) + " palette ";
    if (f->palette != nullptr) {
        r += std::to_string(f->palette->ncolors) + ":";
        // The palette colours and then pitch times height pixel bytes are appended raw, so the
        // padding at the end of each row must match as well.
        r.append(reinterpret_cast<const char*>(f->palette->colors),
                 static_cast<std::size_t>(f->palette->ncolors) * sizeof(SDL_Color));
    }
    r += " pixels ";
    r.append(static_cast<const char*>(s->pixels), static_cast<std::size_t>(s->pitch) * s->h);
    return r;
}

// One picture of every kind the engine reads (tools/make_picture_samples.py),
// cut at every length, as an interrupted copy leaves it: each cut gives a
// picture or a refusal, never a hang, a crash, a sanitizer report or a flood
// of library warnings; the whole file loads as SDL_image alone reads it.
TEST_F(PictureFiles, EveryCutOfAValidPictureLoadsOrIsRefused) {
    const std::string samples = gx_test::source_dir() + "/tests/graphics/data/samples/";
    gx_test::scoped_work_dir dir;
    for (const char* name : {"ancillary.png", "interlaced.png", "baseline.jpg", "progressive.jpg", "sample.gif",
                             "sample.bmp"}) {
        SCOPED_TRACE(name);
        const std::string bytes = gx_test::read_file(samples + name);
        // Each sample must be over 100 bytes, so the cuts cover a real file.
        ASSERT_GT(bytes.size(), 100u);
        // IMG_Load reads the file by path through SDL_image alone; its record is the reference
        // that the whole-file load must equal.
        SDL_Surface* library = IMG_Load((samples + name).c_str());
        ASSERT_NE(library, nullptr);
        SDL_Surface* whole = gx_load_picture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        ASSERT_NE(whole, nullptr);
        // The records are compared with ==, so a mismatch does not print the raw pixel bytes.
        EXPECT_TRUE(surface_record(library) == surface_record(whole));
        SDL_FreeSurface(whole);
        SDL_FreeSurface(library);
        // The capture begins after the whole-file loads, so it counts only what the cuts produce.
        stderr_capture output;
        // Cut lengths run from 0 bytes up to one byte short of the whole file.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            SDL_Surface* s = gx_load_picture(reinterpret_cast<const unsigned char*>(bytes.data()), cut);
            if (s == nullptr) continue;
            EXPECT_GT(s->w, 0) << cut;
            EXPECT_GT(s->h, 0) << cut;
            SDL_Surface* converted = SDL_DisplayFormatAlpha(s);
            if (converted != nullptr) SDL_FreeSurface(converted);
            SDL_FreeSurface(s);
        }
        // At most a line for a cut (a flood writes millions).
        EXPECT_LE(output.lines(), static_cast<int>(bytes.size())) << "library warnings";
    }
}

TEST_F(PictureFiles, GeneratedPicturesLoadExactlyAsTheLibraryReadsThem) {
    std::vector<std::string> paths;
    // Only names longer than four characters that end in one of the four extensions are collected
    // from the two build directories.
    for (const std::string& dir : {gx_test::binary_dir() + "/run/pics", gx_test::binary_dir() + "/resource/font/bmp"}) {
        DIR* d = opendir(dir.c_str());
        ASSERT_NE(d, nullptr) << dir;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            for (const char* ext : {".gif", ".png", ".jpg", ".bmp"}) {
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0) paths.push_back(dir + "/" + name);
            }
        }
        closedir(d);
    }
    // With at least ten pictures required, an empty or missing build output fails here instead of
    // passing with nothing checked.
    ASSERT_GE(paths.size(), 10u);
    bool vera_font_seen = false;
    for (const auto& path : paths) {
        // At least one path must contain "vera".
        vera_font_seen = vera_font_seen || path.find("vera") != std::string::npos;
        SDL_Surface* library = IMG_Load(path.c_str());
        ASSERT_NE(library, nullptr) << path;
        const std::string bytes = gx_test::read_file(path);
        SDL_Surface* checked = gx_load_picture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        ASSERT_NE(checked, nullptr) << path;
        EXPECT_TRUE(surface_record(library) == surface_record(checked)) << path;
        // And through the factory, converted to the screen's format.
        SDL_Surface* converted = SDL_DisplayFormatAlpha(library);
        ASSERT_NE(converted, nullptr);
        const std::shared_ptr<GX_BITMAP> b = bitmap_factory().create_bitmap_from_image(path);
        EXPECT_TRUE(surface_record(converted) == surface_record(b->item())) << path;
        SDL_FreeSurface(converted);
        SDL_FreeSurface(checked);
        SDL_FreeSurface(library);
    }
    EXPECT_TRUE(vera_font_seen);
}

}  // namespace
