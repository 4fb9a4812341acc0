// gx_picture_file.cpp: the checks made before SDL_image reads a picture.
#include "engine/graphics/gx_picture_file.h"

#include <SDL/SDL_image.h>
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// SDL 1.2 cannot make wider or taller surfaces (its pitch is 16-bit); the area
// bound keeps a tiny file from claiming gigabytes (256 MiB once converted to
// 32 bits per pixel).
constexpr int64_t max_width = 16383;
constexpr int64_t max_height = 65535;
constexpr int64_t max_pixels = int64_t{1} << 26;

bool size_fits(int64_t w, int64_t h) { return w >= 1 && h >= 1 && w <= max_width && h <= max_height && w * h <= max_pixels; }

struct bytes {
    const unsigned char* data;
    std::size_t size;

    bool starts_with(const char* text, std::size_t n) const { return size >= n && std::memcmp(data, text, n) == 0; }
    uint32_t be16(std::size_t at) const { return (uint32_t{data[at]} << 8) | data[at + 1]; }
    uint32_t be32(std::size_t at) const { return (be16(at) << 16) | be16(at + 2); }
    uint32_t le16(std::size_t at) const { return (uint32_t{data[at + 1]} << 8) | data[at]; }
    uint32_t le32(std::size_t at) const { return (le16(at + 2) << 16) | le16(at); }
};

uint32_t crc_of(const unsigned char* data, std::size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// SDL_image's PNG reader ignores short reads, and libpng then reads stale
// bytes for ever: the whole chunk list must lie in the file, from the header
// (IHDR, whose size must fit) to IEND, every chunk with its checksum right
// (libpng warns once for every damaged one).
bool png_fits(const bytes& b) {
    std::size_t at = 8;
    bool first = true;
    for (;;) {
        if (b.size - at < 12) return false;
        const uint32_t length = b.be32(at);
        if (length > 0x7FFFFFFFu || length > b.size - at - 12) return false;
        const unsigned char* type = b.data + at + 4;
        if (crc_of(type, 4 + std::size_t{length}) != b.be32(at + 8 + length)) return false;
        const bool header = std::memcmp(type, "IHDR", 4) == 0;
        if (first != header) return false;
        if (header && (length != 13 || !size_fits(b.be32(at + 8), b.be32(at + 12)))) return false;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        first = false;
        at += 12 + std::size_t{length};
    }
}

bool bmp_fits(const bytes& b) {
    if (b.size < 30) return false;
    const uint32_t header = b.le32(14);
    const bool old_header = header == 12;
    if (!old_header && header < 16) return false;
    // The library takes any bit count, and a strange one breaks its
    // arithmetic of the row size.
    const uint32_t bits = b.le16(old_header ? 24 : 28);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (old_header) return size_fits(b.le16(18), b.le16(20));
    // A negative height is a picture stored top row first.
    const int64_t w = static_cast<int32_t>(b.le32(18));
    const int64_t h = static_cast<int32_t>(b.le32(22));
    return size_fits(w, h < 0 ? -h : h);
}

// The size in the first frame header, looked for before the image data.
bool jpeg_fits(const bytes& b) {
    std::size_t at = 2;
    while (at + 4 <= b.size) {
        if (b.data[at] != 0xFF) return false;
        const unsigned char marker = b.data[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // data before any frame header
        const std::size_t length = b.be16(at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) return length >= 7 && at + 9 <= b.size && size_fits(b.be16(at + 7), b.be16(at + 5));
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

int read_gif_bytes(GifFileType* gif, GifByteType* to, int wanted) {
    auto* b = static_cast<bytes*>(gif->UserData);
    const std::size_t n = wanted < 0 ? 0 : std::min(static_cast<std::size_t>(wanted), b->size);
    std::memcpy(to, b->data, n);
    b->data += n;
    b->size -= n;
    return static_cast<int>(n);
}

// giflib decodes what SDL_image will read (up to the end of the first image),
// refusing damaged data that SDL_image's own reader mishandles.
bool gif_decodes(const bytes& b) {
    bytes rest = b;
    int error = 0;
    GifFileType* gif = DGifOpen(&rest, read_gif_bytes, &error);
    if (gif == nullptr) return false;
    bool ok = false;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) break;
            }
            if (block != nullptr) break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) break;
        if (DGifGetImageDesc(gif) != GIF_OK) break;
        const int w = gif->Image.Width;
        const int h = gif->Image.Height;
        if (!size_fits(w, h)) break;
        std::vector<GifPixelType> line(static_cast<std::size_t>(w));
        int y = 0;
        while (y < h && DGifGetLine(gif, line.data(), w) == GIF_OK) ++y;
        ok = y == h;
        break;
    }
    DGifCloseFile(gif, &error);
    return ok;
}

bool may_be_read(const bytes& b) {
    if (b.starts_with("\x89PNG\r\n\x1A\n", 8)) return png_fits(b);
    if (b.starts_with("\xFF\xD8\xFF", 3)) return jpeg_fits(b);
    if (b.starts_with("GIF87a", 6) || b.starts_with("GIF89a", 6)) return gif_decodes(b);
    if (b.starts_with("BM", 2)) return bmp_fits(b);
    return false;  // formats the engine does not use
}

}  // namespace

SDL_Surface* gx_load_picture(const unsigned char* data, std::size_t size) {
    if (data == nullptr) return nullptr;
    const bytes b{data, size};
    if (size > INT_MAX || !may_be_read(b)) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr) return nullptr;
    SDL_Surface* s = IMG_Load_RW(source, 1);
    // A reader may still give a size no conversion can take.
    if (s != nullptr && (s->pixels == nullptr || !size_fits(s->w, s->h))) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return s;
}
