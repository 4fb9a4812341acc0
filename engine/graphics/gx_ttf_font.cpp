// gx_ttf_font.cpp: SDL_ttf initialisation, TrueType measuring, and drawing
// with the engine's own glyph renderer and its bounded glyph cache.
#include "engine/graphics/gx_ttf_font.h"

#include <ft2build.h>
#include <freetype/freetype.h>
#include <freetype/ftglyph.h>
#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/base/gx_color.h"

// ---------------------------------------------------------------------------
// The library

GX_TTF_LIBRARY::GX_TTF_LIBRARY(std::function<int()> init_function) : init_function_(std::move(init_function)) {}

void GX_TTF_LIBRARY::initialize_ttf() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == state::done) {
        return;
    }
    // The failure is raised again on whichever thread asks, as that
    // thread's own error (the handler keeps the last report per thread).
    if (state_ == state::failed) {
        error_handler().raise_error_again(GX_ERROR_CODES::ttf_init_failed, failure_message_);
    }
    if (init_function_() != -1) {
        state_ = state::done;
        return;
    }
    state_ = state::failed;
    failure_message_ = error_handler().error_message(GX_ERROR_CODES::ttf_init_failed);
    error_handler().raise_error(GX_ERROR_CODES::ttf_init_failed);
}

bool GX_TTF_LIBRARY::is_ttf_initialized() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return state_ == state::done;
}

GX_TTF_LIBRARY& ttf_library() {
    static GX_TTF_LIBRARY library;
    return library;
}

namespace {

// SDL_ttf opens and closes every font through its one FreeType library,
// and the engine its faces through its own: neither allows two threads in
// at once there.
std::mutex& font_handles_mutex() {
    static std::mutex mutex;
    return mutex;
}

// The engine's FreeType library, shared by the faces of all fonts, made on
// first use and never destroyed (fonts kept in statics are destroyed after
// it would be); null when FreeType cannot start. Faces are made and done
// under font_handles_mutex; glyphs of separate faces load and render at
// once.
FT_Library freetype() {
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// Drawing onto a surface goes through scratch objects shared by all
// surfaces: the draws of fonts on different threads take turns there.
std::mutex& surface_drawing_mutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// ---------------------------------------------------------------------------
// Font files

namespace {

std::atomic<std::size_t>& font_file_bytes() {
    static std::atomic<std::size_t> bytes{0};
    return bytes;
}

}  // namespace

struct GX_TTF_FONT::font_file {
    font_file(dev_t d, ino_t i, std::string b) : device(d), inode(i), bytes(std::move(b)) {
        font_file_bytes() += bytes.size();
    }
    ~font_file() { font_file_bytes() -= bytes.size(); }
    font_file(const font_file&) = delete;
    font_file& operator=(const font_file&) = delete;

    const dev_t device;
    const ino_t inode;
    const std::string bytes;
};

// The process's font files by device and inode, each the copy that the font
// opened last from it holds (a weak reference: the fonts own their copies).
// Never destroyed, as the glyph cache.
class GX_TTF_FONT::file_registry {
public:
    static file_registry& instance() {
        static file_registry& registry = *new file_registry;
        return registry;
    }

    // The bytes of the plain file at path (a pipe would block), shared with
    // the fonts that hold the same bytes of it; null when it cannot be read
    // or is larger than SDL_ttf can address.
    std::shared_ptr<const font_file> open(const std::string& path) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
        // Checked again once open: the name may have been replaced by a
        // pipe in between.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        std::shared_ptr<const font_file> result;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) result = read(fd, info);
        ::close(fd);
        return result;
    }

private:
    using key = std::pair<dev_t, ino_t>;

    // Reads the file through, compared with the copy known of it for as
    // long as they agree, so that a file still holding that copy's bytes
    // costs no second copy.
    std::shared_ptr<const font_file> read(int fd, const struct stat& info) {
        if (info.st_size > INT_MAX) return nullptr;
        const key id{info.st_dev, info.st_ino};
        const std::shared_ptr<const font_file> known = find(id);
        bool same = known != nullptr;
        std::size_t matched = 0;
        std::string bytes;
        if (!same) bytes.reserve(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return nullptr;
            if (n == 0) break;
            const auto count = static_cast<std::size_t>(n);
            if (same && count <= known->bytes.size() - matched &&
                std::memcmp(known->bytes.data() + matched, buffer, count) == 0) {
                matched += count;
                continue;
            }
            if (same) {
                same = false;
                bytes.reserve(std::max(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)), matched + count));
                bytes.assign(known->bytes, 0, matched);
            }
            bytes.append(buffer, count);
            if (bytes.size() > INT_MAX) return nullptr;
        }
        if (same && matched == known->bytes.size()) return known;
        if (same) bytes.assign(known->bytes, 0, matched);  // the file shrank
        return keep(id, std::make_shared<const font_file>(info.st_dev, info.st_ino, std::move(bytes)));
    }

    std::shared_ptr<const font_file> find(const key& id) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = files_.find(id);
        return it == files_.end() ? nullptr : it->second.lock();
    }

    // Records a copy just read; when another font of the file put a copy of
    // the same bytes meanwhile, that one is shared instead. Forgets the
    // files that no font holds any more.
    std::shared_ptr<const font_file> keep(const key& id, std::shared_ptr<const font_file> made) {
        std::shared_ptr<const font_file> other;
        const std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(files_, [](const auto& entry) { return entry.second.expired(); });
        std::weak_ptr<const font_file>& entry = files_[id];
        other = entry.lock();
        if (other != nullptr && other->bytes == made->bytes) return other;
        entry = made;
        return made;
    }

    std::mutex mutex_;
    std::map<key, std::weak_ptr<const font_file>> files_;
};

long GX_TTF_FONT::fonts_sharing_file() const { return file_.use_count(); }

std::size_t GX_TTF_FONT::process_font_file_bytes() { return font_file_bytes(); }

// ---------------------------------------------------------------------------
// The glyph renderer

namespace {

// SDL 1.2 keeps a surface's pitch in 16 bits (16383 pixels of 32 bits); the
// area bound keeps a damaged font from asking for gigabytes.
constexpr int64_t max_surface_width = 16383;
constexpr int64_t max_surface_pixels = int64_t{1} << 26;

bool surface_fits(int64_t w, int64_t h) {
    return w >= 1 && h >= 1 && w <= max_surface_width && w * h <= max_surface_pixels;
}

// The surface SDL_ttf's blended renderers make: 32 bits with alpha in the top
// byte, filled with the colour at alpha 0.
SDL_Surface* new_blended_surface(int64_t w, int64_t h, uint32_t pixel) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(w), static_cast<int>(h), 32, 0x00FF0000u,
                                          0x0000FF00u, 0x000000FFu, 0xFF000000u);
    if (s != nullptr) SDL_FillRect(s, nullptr, pixel);
    return s;
}

uint32_t* row_of(SDL_Surface* s, int64_t y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// Sets count rows from top (from the first row when top lies above it) to
// the colour at full alpha, within the surface.
void fill_rows(SDL_Surface* s, int64_t top, int64_t count, uint32_t pixel) {
    const int64_t from = std::max<int64_t>(top, 0);
    const int64_t to = std::min<int64_t>(from + count, s->h);
    for (int64_t y = from; y < to; ++y) std::fill_n(row_of(s, y), s->w, pixel | 0xFF000000u);
}

int64_t ft_floor(FT_Long v) { return static_cast<int64_t>(v & -64) / 64; }

}  // namespace

// What the glyph renderer draws with: the handle's settings, read before
// every draw. Only bold, italic, the outline and the hinting change a
// glyph's pixels.
struct GX_TTF_FONT::glyph_settings {
    int style = TTF_STYLE_NORMAL;
    int outline = 0;
    int hinting = TTF_HINTING_NORMAL;
    int font_height = 0;  // the slant of the italic style grows with it
};

// One glyph's coverage, rows x width bytes.
struct GX_TTF_FONT::glyph {
    int index = 0;
    bool valid = false;      // false when FreeType could not render it
    bool too_large = false;  // far larger than the font's size: drawn as nothing
    bool stroked = false;    // drawn with the outline
    int64_t spread = 0;      // the bold style's extra columns
    int64_t width = 0;
    int64_t rows = 0;
    std::vector<uint8_t> coverage;
    std::size_t bytes() const;
};

// The glyphs of every font, least recently used first out, within a byte
// bound per font and one for the process. A glyph is found by its font, its
// index and the variant of the settings that drew it, so switching between
// settings keeps the glyphs of each. Fonts on several threads share it: every
// call takes its lock, and a glyph found stays alive for its finder when it
// is evicted meanwhile.
//
// Each glyph is in two orders: the process's, whose oldest end makes room
// under the process bound, and its font's, whose oldest end makes room under
// the font's bound. So making room never walks past other fonts' glyphs: it
// costs one step per glyph evicted, however many fonts fill the cache.
class GX_TTF_FONT::glyph_cache {
public:
    // Never destroyed: fonts kept in statics are destroyed after it would be.
    static glyph_cache& instance() {
        static glyph_cache& cache = *new glyph_cache;
        return cache;
    }

    std::shared_ptr<const glyph> find(const void* owner, int index, uint32_t variant) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = where_.find({owner, index, variant});
        if (it == where_.end()) return nullptr;
        const auto at = it->second;
        lru_.splice(lru_.begin(), lru_, at);
        std::list<entry_ref>& own = at->font->order;
        own.splice(own.begin(), own, at->in_font);
        return at->item;
    }

    // A glyph larger than its font's bound (at most the process's) is not
    // kept; nor is a second copy of one that another caller put in
    // meanwhile.
    void insert(const void* owner, int index, uint32_t variant, std::shared_ptr<const glyph> item,
                std::size_t font_bound) {
        const std::size_t bytes = item->bytes();
        font_bound = std::min(font_bound, max_cached_glyph_bytes);
        if (bytes > font_bound) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        const key id{owner, index, variant};
        if (where_.count(id) != 0) return;
        // A font's record stays until the font drops its glyphs, so it
        // outlives every eviction below.
        font_glyphs& mine = fonts_[owner];
        while (mine.bytes + bytes > font_bound) evict(mine.order.back());
        while (total_bytes_ + bytes > max_cached_glyph_bytes) evict(std::prev(lru_.end()));
        lru_.push_front({id, std::move(item), bytes, &mine, {}});
        mine.order.push_front(lru_.begin());
        lru_.front().in_font = mine.order.begin();
        where_.emplace(id, lru_.begin());
        mine.bytes += bytes;
        total_bytes_ += bytes;
    }

    void drop(const void* owner) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = fonts_.find(owner);
        if (it == fonts_.end()) return;
        for (const entry_ref e : it->second.order) {
            total_bytes_ -= e->bytes;
            where_.erase(e->id);
            lru_.erase(e);
        }
        fonts_.erase(it);
    }

    std::size_t bytes_of(const void* owner) const {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = fonts_.find(owner);
        return it == fonts_.end() ? 0 : it->second.bytes;
    }
    std::size_t total_bytes() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return total_bytes_;
    }
    std::size_t room_steps() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return room_steps_;
    }

private:
    struct key {
        const void* owner;
        int index;
        uint32_t variant;
        bool operator==(const key&) const = default;
    };
    struct entry;
    using entry_ref = std::list<entry>::iterator;
    // A font's glyphs, most recently used first, and their bytes.
    struct font_glyphs {
        std::list<entry_ref> order;
        std::size_t bytes = 0;
    };
    struct entry {
        key id;
        std::shared_ptr<const glyph> item;
        std::size_t bytes;
        font_glyphs* font;
        std::list<entry_ref>::iterator in_font;
    };
    struct key_hash {
        std::size_t operator()(const key& k) const {
            const uint64_t glyph_id = (uint64_t{static_cast<uint32_t>(k.index)} << 32) | k.variant;
            return std::hash<const void*>()(k.owner) ^ (std::hash<uint64_t>()(glyph_id) * 0x9E3779B97F4A7C15ull);
        }
    };

    void evict(entry_ref it) {
        ++room_steps_;
        it->font->bytes -= it->bytes;
        it->font->order.erase(it->in_font);
        total_bytes_ -= it->bytes;
        where_.erase(it->id);
        lru_.erase(it);
    }

    mutable std::mutex mutex_;
    std::list<entry> lru_;  // most recently used first
    std::unordered_map<key, entry_ref, key_hash> where_;
    std::unordered_map<const void*, font_glyphs> fonts_;
    std::size_t total_bytes_ = 0;
    std::size_t room_steps_ = 0;  // glyphs looked at to make room
};

std::size_t GX_TTF_FONT::glyph::bytes() const { return sizeof(glyph) + coverage.capacity(); }

std::size_t GX_TTF_FONT::cached_glyph_bytes() const {
    return renderer_ == nullptr ? 0 : glyph_cache::instance().bytes_of(renderer_.get());
}

std::size_t GX_TTF_FONT::process_cached_glyph_bytes() { return glyph_cache::instance().total_bytes(); }

std::size_t GX_TTF_FONT::glyph_cache_room_steps() { return glyph_cache::instance().room_steps(); }

// A FreeType face on the font's bytes at the size SDL_ttf uses: the glyphs'
// coverage (one byte a pixel) with the handle's style, outline and hinting,
// the kerning, and the underline's place.
class GX_TTF_FONT::glyph_renderer {
public:
    glyph_renderer(const std::string& bytes, int32_t point_size) {
        if (freetype() == nullptr) return;
        {
            const std::lock_guard<std::mutex> lock(font_handles_mutex());
            if (FT_New_Memory_Face(freetype(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                                   static_cast<FT_Long>(bytes.size()), 0, &face_) != 0) {
                face_ = nullptr;
            }
        }
        if (face_ == nullptr) return;
        if (FT_IS_SCALABLE(face_)) {
            usable_ = FT_Set_Char_Size(face_, 0, FT_F26Dot6{point_size} * 64, 0, 0) == 0;
            if (!usable_) return;
            em_ = face_->size->metrics.y_ppem;
            bold_spread_ = face_->size->metrics.y_ppem / 10;
            const FT_Fixed scale = face_->size->metrics.y_scale;
            underline_offset_ = ft_floor(FT_MulFix(face_->underline_position, scale));
            underline_height_ = std::max<int64_t>(1, ft_floor(FT_MulFix(face_->underline_thickness, scale)));
        } else if (face_->num_fixed_sizes >= 1 && point_size >= 0) {
            // For a bitmap font the size picks one of its strikes (the last
            // one for a larger number); SDL_ttf reads the list without a
            // check, so a font without strikes or a negative size is refused.
            const int strike = std::min(point_size, face_->num_fixed_sizes - 1);
            const FT_Bitmap_Size& size = face_->available_sizes[strike];
            // SDL_ttf asks for the strike's height as its width, which only
            // a strike FreeType can match that way gets; its bold spread
            // follows that size, and is none without it.
            if (FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(std::max<FT_Short>(size.height, 0)),
                                   static_cast<FT_UInt>(std::max<FT_Short>(size.width, 0))) == 0) {
                bold_spread_ = face_->size->metrics.y_ppem / 10;
            }
            usable_ = FT_Select_Size(face_, strike) == 0;
            // The size comes from the glyphs once the font is open
            // (measure_strike), not from what the strike claims.
            underline_offset_ = ft_floor(face_->underline_position);
            underline_height_ = std::max<int64_t>(1, ft_floor(face_->underline_thickness));
        }
        em_ = std::max<int64_t>(em_, 1);
    }
    ~glyph_renderer() {
        glyph_cache::instance().drop(this);
        if (face_ != nullptr) {
            const std::lock_guard<std::mutex> lock(font_handles_mutex());
            FT_Done_Face(face_);
        }
    }
    glyph_renderer(const glyph_renderer&) = delete;
    glyph_renderer& operator=(const glyph_renderer&) = delete;

    bool is_usable() const { return usable_; }
    bool has_kerning() const { return FT_HAS_KERNING(face_); }
    // Bitmap glyphs stand on the text's top row; outlined ones hang from
    // the ascent by their top.
    bool is_scalable() const { return FT_IS_SCALABLE(face_); }
    int64_t underline_offset() const { return underline_offset_; }
    int64_t underline_height() const { return underline_height_; }

    // A glyph taller or wider than this (with the outline on both sides)
    // draws nothing, and so does a text taller than this.
    int64_t max_extent(int outline) const { return max_em_multiple * em_ + 2 * int64_t{outline} + 16; }
    // A font taller than this has no text to draw.
    int64_t max_font_height() const { return max_em_multiple * text_em_ + 16; }

    int64_t kerning(int previous, int next) const {
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(face_, static_cast<FT_UInt>(previous), static_cast<FT_UInt>(next), FT_KERNING_DEFAULT,
                           &delta) != 0) {
            return 0;
        }
        return static_cast<int64_t>(delta.x >> 6);
    }

    // The glyph of that index (SDL_ttf's character map gives it for a code)
    // with these settings, from the cache when it has been drawn so before.
    std::shared_ptr<const glyph> glyph_of(int index, const glyph_settings& settings) {
        glyph_cache& cache = glyph_cache::instance();
        const uint32_t variant = variant_of(settings);
        if (auto found = cache.find(this, index, variant)) return found;
        auto made = std::make_shared<glyph>();
        made->index = index;
        render(*made, settings);
        std::shared_ptr<const glyph> result = made;
        cache.insert(this, index, variant, result, cache_bound_);
        return result;
    }

    // The font's bound in the glyph cache: room for 256 glyphs of its em
    // box in its widest style (bold spread and italic slant) and as tall as
    // the font (no taller than a glyph can be drawn), within the cache's
    // least and most.
    void fit_cache_bound(int64_t font_height) {
        const int64_t height = std::clamp<int64_t>(font_height, em_, max_extent(0));
        const double wide = static_cast<double>(em_ + bold_spread_ + slant_of(height) + 2);
        const double tall = static_cast<double>(height + 2);
        const double room = 256.0 * (wide * tall + static_cast<double>(sizeof(glyph)));
        cache_bound_ = room >= static_cast<double>(max_cached_glyph_bytes)
                           ? max_cached_glyph_bytes
                           : std::max(min_cached_glyph_bytes_per_font, static_cast<std::size_t>(room));
    }
    std::size_t cache_bound() const { return cache_bound_; }

    // A bitmap strike's size is what the font claims; its glyphs' bitmaps
    // are what it holds. Over the glyphs that text of 8-bit codes can show,
    // the largest width or height becomes the font's size for the bounds,
    // and the largest height bounds the height of a text.
    void measure_strike(const std::vector<int>& indexes) {
        if (FT_IS_SCALABLE(face_)) return;
        int64_t largest = 0;
        int64_t tallest = 0;
        for (const int index : indexes) {
            if (FT_Load_Glyph(face_, static_cast<FT_UInt>(index), FT_LOAD_DEFAULT) != 0) continue;
            tallest = std::max<int64_t>(tallest, face_->glyph->bitmap.rows);
            largest = std::max<int64_t>({largest, tallest, face_->glyph->bitmap.width});
        }
        em_ = std::max<int64_t>(largest, 1);
        text_em_ = std::max<int64_t>(tallest, 1);
    }

private:
    static constexpr int64_t max_em_multiple = 4;
    // Outlines this wide make every glyph too large for a surface: one
    // variant for them all.
    static constexpr uint32_t max_keyed_outline = 1u << 20;

    // What of the settings changes this face's glyphs: bold and italic that
    // the face does not have already, the outline and the hinting mode (the
    // font's height, which shapes the slant, is the same for every draw).
    uint32_t variant_of(const glyph_settings& settings) const {
        const bool bold = (settings.style & TTF_STYLE_BOLD) != 0 && (face_->style_flags & FT_STYLE_FLAG_BOLD) == 0;
        const bool italic =
            (settings.style & TTF_STYLE_ITALIC) != 0 && (face_->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
        const uint32_t outline = std::min(static_cast<uint32_t>(std::max(settings.outline, 0)), max_keyed_outline);
        return uint32_t{bold} | (uint32_t{italic} << 1) | ((static_cast<uint32_t>(settings.hinting) & 0xF) << 2) |
               (outline << 6);
    }

    void render(glyph& g, const glyph_settings& settings) {
        FT_Int32 flags = FT_LOAD_DEFAULT;
        switch (settings.hinting) {
            case TTF_HINTING_LIGHT: flags |= FT_LOAD_TARGET_LIGHT; break;
            case TTF_HINTING_MONO: flags |= FT_LOAD_TARGET_MONO; break;
            case TTF_HINTING_NONE: flags |= FT_LOAD_NO_HINTING; break;
            default: break;
        }
        if (FT_Load_Glyph(face_, static_cast<FT_UInt>(g.index), flags) != 0) return;
        FT_GlyphSlot slot = face_->glyph;
        // A style the face has already is not added again.
        const bool bold = (settings.style & TTF_STYLE_BOLD) != 0 && (face_->style_flags & FT_STYLE_FLAG_BOLD) == 0;
        const bool italic =
            (settings.style & TTF_STYLE_ITALIC) != 0 && (face_->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
        const bool outlined = slot->format == FT_GLYPH_FORMAT_OUTLINE;
        const int outline = outlined ? std::max(settings.outline, 0) : 0;
        const int64_t spread = bold ? bold_spread_ : 0;
        // The slant: x grows by 0.207 of the height above the baseline, and
        // the glyph is widened by that much of the font's height.
        const int64_t slant = italic ? slant_of(settings.font_height) : 0;
        if (italic && outlined) {
            FT_Matrix shear{1 << 16, 13565, 0, 1 << 16};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        // The size is checked before anything is rendered: a damaged font's
        // glyph can be thousands of pixels wide.
        int64_t w = slot->bitmap.width;
        int64_t h = slot->bitmap.rows;
        if (outlined) {
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            w = (int64_t{box.xMax} - box.xMin) / 64 + 2;
            h = (int64_t{box.yMax} - box.yMin) / 64 + 2;
        }
        const int64_t limit = max_extent(outline);
        const int64_t full_w = w + 2 * int64_t{outline} + spread + std::max<int64_t>(slant, 0);
        const int64_t full_h = h + 2 * int64_t{outline};
        if (full_w > limit + 2 || full_h > limit + 2 || !surface_fits(full_w, full_h)) {
            g.too_large = true;
            return;
        }
        FT_Glyph stroked = nullptr;
        const FT_Bitmap* b = nullptr;
        if (outline > 0) {
            FT_Stroker stroker = nullptr;
            if (FT_Stroker_New(freetype(), &stroker) != 0) return;
            FT_Stroker_Set(stroker, FT_Fixed{outline} * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            bool done = FT_Get_Glyph(slot, &stroked) == 0;
            done = done && FT_Glyph_Stroke(&stroked, stroker, 1) == 0;
            done = done && FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
            FT_Stroker_Done(stroker);
            if (done) b = &reinterpret_cast<FT_BitmapGlyph>(stroked)->bitmap;
            g.stroked = done;
        } else if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            b = &slot->bitmap;
        }
        if (b != nullptr) copy_coverage(*b, spread + std::max<int64_t>(slant, 0), limit, g);
        if (stroked != nullptr) FT_Done_Glyph(stroked);
        if (g.valid && spread > 0) spread_bold(g, spread);
        g.spread = spread;
    }

    static int64_t slant_of(int64_t font_height) {
        return static_cast<int64_t>(std::ceil(0.207f * static_cast<float>(font_height)));
    }

    // The bitmap as one byte a pixel, widened by extra empty columns on the
    // right.
    static void copy_coverage(const FT_Bitmap& b, int64_t extra, int64_t limit, glyph& g) {
        const int64_t bw = b.width;
        const int64_t h = b.rows;
        const int64_t w = bw + extra;
        if (bw == 0 || h == 0) {
            g.width = w;  // an empty glyph keeps its width for the lines
            g.valid = true;
            return;
        }
        if (w > limit + 2 || h > limit + 2 || !surface_fits(w, h)) {
            g.too_large = true;
            return;
        }
        int64_t row_bytes = 0;
        switch (b.pixel_mode) {
            case FT_PIXEL_MODE_MONO: row_bytes = (bw + 7) / 8; break;
            case FT_PIXEL_MODE_GRAY2: row_bytes = (bw + 3) / 4; break;
            case FT_PIXEL_MODE_GRAY4: row_bytes = (bw + 1) / 2; break;
            case FT_PIXEL_MODE_GRAY: row_bytes = bw; break;
            case FT_PIXEL_MODE_BGRA: row_bytes = bw * 4; break;
            default: return;
        }
        if (b.buffer == nullptr || b.pitch < row_bytes) return;
        g.width = w;
        g.rows = h;
        g.coverage.assign(static_cast<std::size_t>(w * h), 0);
        for (int64_t y = 0; y < h; ++y) {
            const uint8_t* src = b.buffer + y * b.pitch;
            uint8_t* dst = g.coverage.data() + y * w;
            if (b.pixel_mode == FT_PIXEL_MODE_GRAY) {
                std::copy_n(src, bw, dst);
                continue;
            }
            for (int64_t x = 0; x < bw; ++x) {
                switch (b.pixel_mode) {
                    case FT_PIXEL_MODE_MONO: dst[x] = (src[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0; break;
                    case FT_PIXEL_MODE_GRAY2: dst[x] = static_cast<uint8_t>(((src[x / 4] >> (6 - 2 * (x % 4))) & 3) * 85); break;
                    case FT_PIXEL_MODE_GRAY4: dst[x] = static_cast<uint8_t>(((src[x / 2] >> (4 - 4 * (x % 2))) & 15) * 17); break;
                    case FT_PIXEL_MODE_BGRA: dst[x] = src[x * 4 + 3]; break;
                    default: dst[x] = src[x]; break;
                }
            }
        }
        g.valid = true;
    }

    // Bold: SDL_ttf's passes, one a pixel of spread, each adding every
    // pixel's left neighbour to it (at most 255). Since adding at most 255
    // never loses anything a later sum would keep, the k passes give each
    // pixel at most 255 of the sum of C(k, j) times the pixel j to its left
    // (j from 0 to k), as Pascal's triangle. Every weight from C(k, a) to
    // C(k, k - a) is 255 or more, so a pixel there that is not 0 alone gives
    // 255: each pixel costs a count of such pixels and the 2a outer weights,
    // not k passes (22 at 220 points).
    static void spread_bold(glyph& g, int64_t spread) {
        if (spread <= 0 || g.rows == 0 || g.width == 0) return;
        // The weights below 255 at either end; a is where they reach it.
        std::vector<int64_t> outer{1};
        while (static_cast<int64_t>(outer.size()) <= spread / 2) {
            const auto j = static_cast<int64_t>(outer.size());
            const int64_t next = outer.back() * (spread - j + 1) / j;
            if (next >= 255) break;
            outer.push_back(next);
        }
        const auto a = static_cast<int64_t>(outer.size());
        const bool saturating = a <= spread - a;  // some weights reach 255
        auto weight = [&](int64_t j) { return outer[static_cast<std::size_t>(std::min(j, spread - j))]; };
        const int64_t w = g.width;
        std::vector<uint8_t> old(static_cast<std::size_t>(w));
        std::vector<int64_t> lit_before(static_cast<std::size_t>(w) + 1);  // pixels not 0 left of x
        for (int64_t y = 0; y < g.rows; ++y) {
            uint8_t* line = g.coverage.data() + y * w;
            std::copy_n(line, w, old.begin());
            for (int64_t x = 0; x < w; ++x) lit_before[x + 1] = lit_before[x] + (old[x] != 0);
            for (int64_t x = 0; x < w; ++x) {
                if (saturating && x - a >= 0 && lit_before[x - a + 1] - lit_before[std::max<int64_t>(x - (spread - a), 0)] > 0) {
                    line[x] = 255;
                    continue;
                }
                int64_t sum = 0;
                for (int64_t j = 0; j <= std::min(x, spread) && sum < 255; ++j) {
                    if (saturating && j == a) j = spread - a + 1;  // those pixels are all 0
                    if (j > std::min(x, spread)) break;
                    sum += weight(j) * old[x - j];
                }
                line[x] = static_cast<uint8_t>(std::min<int64_t>(sum, 255));
            }
        }
    }

    FT_Face face_ = nullptr;
    bool usable_ = false;
    int64_t em_ = 1;            // the nominal size in pixels
    int64_t text_em_ = 1;       // a bitmap strike's tallest glyph
    int64_t bold_spread_ = 0;
    int64_t underline_offset_ = 0;  // from the baseline up
    int64_t underline_height_ = 1;
    std::size_t cache_bound_ = min_cached_glyph_bytes_per_font;
};

std::size_t GX_TTF_FONT::cached_glyph_bytes_bound() const {
    return renderer_ == nullptr ? 0 : renderer_->cache_bound();
}

// ---------------------------------------------------------------------------
// The font

GX_TTF_FONT::GX_TTF_FONT(const std::string& file_name, int32_t point_size) {
    ttf_library().initialize_ttf();
    point_size_ = point_size;
    // FreeType and SDL_ttf read the bytes while the font lives, so they are
    // kept with it. SDL_ttf scales the size by 64 in an int.
    if (point_size <= INT_MAX / 64 && point_size >= INT_MIN / 64) file_ = file_registry::instance().open(file_name);
    if (file_ != nullptr) {
        renderer_ = std::make_unique<glyph_renderer>(file_->bytes, point_size);
        SDL_RWops* source = renderer_->is_usable()
                                ? SDL_RWFromConstMem(file_->bytes.data(), static_cast<int>(file_->bytes.size()))
                                : nullptr;
        if (source != nullptr) {
            const std::lock_guard<std::mutex> lock(font_handles_mutex());
            font_ = TTF_OpenFontRW(source, 1, point_size);
        }
        if (font_ != nullptr) {
            std::vector<int> indexes;
            for (int c = 0; c < 256; ++c) indexes.push_back(TTF_GlyphIsProvided(font_, static_cast<Uint16>(c)));
            renderer_->measure_strike(indexes);
        }
        // A font whose descent lies above its ascent measures negative
        // heights; a bitmap strike far taller than its glyphs (a damaged
        // strike's claim) would draw no text at all.
        if (font_ != nullptr && (TTF_FontHeight(font_) < 0 || (!renderer_->is_scalable() &&
                                                                 TTF_FontHeight(font_) > renderer_->max_font_height()))) {
            const std::lock_guard<std::mutex> lock(font_handles_mutex());
            TTF_CloseFont(font_);
            font_ = nullptr;
        }
        if (font_ != nullptr) renderer_->fit_cache_bound(TTF_FontHeight(font_));
    }
    if (font_ == nullptr) {
        renderer_.reset();
        file_.reset();
        error_handler().raise_error(GX_ERROR_CODES::ttf_font_failed, {file_name});
    }
}

GX_TTF_FONT::~GX_TTF_FONT() { dispose(); }

void GX_TTF_FONT::dispose() {
    if (font_ != nullptr) {
        {
            const std::lock_guard<std::mutex> lock(font_handles_mutex());
            TTF_CloseFont(font_);
        }
        font_ = nullptr;
        renderer_.reset();
        file_.reset();
    }
}

// SDL_ttf copies a text onto the stack to measure it (two bytes a
// character), so a long text would overflow the stack. Texts up to
// max_measured_at_once bytes are measured by TTF_SizeText; a longer one is
// measured here as SDL_ttf measures: the pen moves by each glyph's kerning
// and advance, and the width runs from the leftmost glyph edge (or 0) to the
// rightmost edge or advance (or 0), plus the outline on both sides. The
// height depends only on which glyphs the text holds, not on their order or
// count, so it is the height SDL_ttf gives for one of each.
void GX_TTF_FONT::text_size(const std::string& text, int& w, int& h) const {
    w = 0;
    h = 0;
    if (font_ == nullptr) return;
    const std::size_t length = std::strlen(text.c_str());  // SDL_ttf stops at the first NUL
    const bool measured = length <= max_measured_at_once ? TTF_SizeText(font_, text.c_str(), &w, &h) == 0
                                                         : measure_long_text(text.c_str(), length, w, h);
    if (!measured || w < 0 || h < 0) {
        w = 0;
        h = 0;
    }
}

bool GX_TTF_FONT::measure_long_text(const char* text, std::size_t length, int& w, int& h) const {
    struct metrics {
        bool known = false;
        int minx = 0, right = 0, advance = 0, index = 0;
    };
    std::vector<metrics> glyphs(256);
    std::string each_once;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        metrics& m = glyphs[c];
        if (m.known) continue;
        int maxx = 0;
        if (TTF_GlyphMetrics(font_, c, &m.minx, &maxx, nullptr, nullptr, &m.advance) != 0) return false;
        m.right = std::max(m.advance, maxx);
        m.index = TTF_GlyphIsProvided(font_, c);
        m.known = true;
        each_once += static_cast<char>(c);
    }
    if (TTF_SizeText(font_, each_once.c_str(), &w, &h) != 0) return false;
    // Kerning by pair of codes, looked up once per pair.
    constexpr int64_t unknown = INT64_MIN;
    const bool kerning = renderer_->has_kerning() && TTF_GetFontKerning(font_) != 0;
    std::vector<int64_t> kerns(kerning ? 256 * 256 : 0, unknown);
    int64_t x = 0;
    int64_t left = 0;
    int64_t right = 0;
    uint8_t previous = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        const metrics& m = glyphs[c];
        if (kerning && i > 0 && glyphs[previous].index != 0 && m.index != 0) {
            int64_t& k = kerns[std::size_t{previous} * 256 + c];
            if (k == unknown) k = renderer_->kerning(glyphs[previous].index, m.index);
            x += k;
        }
        left = std::min(left, x + m.minx);
        right = std::max(right, x + m.right);
        x += m.advance;
        previous = c;
    }
    // The outline widens the text by its thickness on both sides.
    const int64_t outline = std::max(TTF_GetFontOutline(font_), 0);
    w = static_cast<int>(std::min<int64_t>(right - left + 2 * outline, INT_MAX));
    return true;
}

int32_t GX_TTF_FONT::string_width(const std::string& text) const {
    int w, h;
    text_size(text, w, h);
    return w;
}

int32_t GX_TTF_FONT::string_height(const std::string& text) const {
    int w, h;
    text_size(text, w, h);
    return h;
}

int32_t GX_TTF_FONT::char_width(uint8_t c) const { return string_width(std::string(1, static_cast<char>(c))); }

int32_t GX_TTF_FONT::char_height(uint8_t c) const { return string_height(std::string(1, static_cast<char>(c))); }

GX_TTF_FONT::glyph_settings GX_TTF_FONT::settings_of(TTF_Font* font) {
    glyph_settings s;
    s.style = TTF_GetFontStyle(font);
    s.outline = std::max(TTF_GetFontOutline(font), 0);
    s.hinting = TTF_GetFontHinting(font);
    s.font_height = TTF_FontHeight(font);
    return s;
}

namespace {

uint32_t pixel_of(SDL_Color colour) {
    return (uint32_t{colour.r} << 16) | (uint32_t{colour.g} << 8) | colour.b;
}

}  // namespace

// Puts a glyph's coverage with its top-left corner at (left, top), at most
// width columns of it, alpha added by bitwise or, clipped to the surface.
void GX_TTF_FONT::put_glyph(SDL_Surface* s, const glyph& g, int64_t left, int64_t top, int64_t width,
                            uint32_t pixel) {
    width = std::min(width, g.width);
    const int64_t from = std::max<int64_t>(0, -left);
    const int64_t to = std::min<int64_t>(width, s->w - left);
    for (int64_t row = 0; row < g.rows && from < to; ++row) {
        const int64_t y = top + row;
        if (y < 0 || y >= s->h) continue;
        uint32_t* line = row_of(s, y) + left;
        const uint8_t* cover = g.coverage.data() + row * g.width;
        for (int64_t col = from; col < to; ++col) line[col] |= pixel | (uint32_t{cover[col]} << 24);
    }
}

// The rows of the underline and the strikethrough, in the text's rows: the
// underline below the baseline by the font's offset, the strikethrough from
// the middle of the font's height, both as thick as the font's underline and
// the outline on either side.
void GX_TTF_FONT::draw_lines(SDL_Surface* s, int64_t shift, uint32_t pixel) const {
    const int style = TTF_GetFontStyle(font_);
    const int64_t thickness = renderer_->underline_height() + 2 * int64_t{std::max(TTF_GetFontOutline(font_), 0)};
    if (style & TTF_STYLE_UNDERLINE) {
        fill_rows(s, underline_top() - shift, thickness, pixel);
    }
    if (style & TTF_STYLE_STRIKETHROUGH) {
        fill_rows(s, TTF_FontHeight(font_) / 2 - shift, thickness, pixel);
    }
}

int64_t GX_TTF_FONT::underline_top() const {
    return int64_t{TTF_FontAscent(font_)} - renderer_->underline_offset() - 1;
}

// The layout of SDL_ttf's TTF_RenderText_Blended: a surface of the size
// TTF_SizeText gives; the pen starts at 0 (moved right by the first glyph's
// overhang to the left), moves by kerning and advances; each glyph's
// coverage is put at the pen plus its left bearing and below the ascent by
// its top (a bitmap glyph at the top row), alpha added by bitwise or; then
// the underline and strikethrough rows. Unlike SDL_ttf, every write is
// clipped to the surface.
SDL_Surface* GX_TTF_FONT::render_text(const std::string& text, SDL_Color colour) {
    const std::string shown(text.c_str());  // up to the first NUL, as SDL_ttf reads it
    int w = 0, h = 0;
    const glyph_settings settings = settings_of(font_);
    text_size(shown, w, h);
    if (!surface_fits(w, h) || h > renderer_->max_extent(settings.outline)) {
        return nullptr;
    }
    const uint32_t pixel = pixel_of(colour);
    const int64_t ascent = TTF_FontAscent(font_);
    const bool kerning = renderer_->has_kerning() && TTF_GetFontKerning(font_) != 0;
    SDL_Surface* s = new_blended_surface(w, h, pixel);
    if (s == nullptr) return nullptr;
    int64_t pen = 0;
    int previous = 0;
    bool first = true;
    for (const char ch : shown) {
        const auto c = static_cast<uint8_t>(ch);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics(font_, c, &minx, &maxx, &miny, &maxy, &advance) != 0) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        const std::shared_ptr<const glyph> g = renderer_->glyph_of(TTF_GlyphIsProvided(font_, c), settings);
        if (!g->valid && !g->too_large) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        if (kerning && previous != 0 && g->index != 0) pen += renderer_->kerning(previous, g->index);
        if (first && minx < 0) pen -= minx;
        if (g->valid) {
            const int64_t top = renderer_->is_scalable() ? ascent - maxy : 0;
            // With an outline a glyph is drawn whole; without, at most as
            // wide as its metric box less the bold style's spread.
            const int64_t width = settings.outline > 0 ? g->width : int64_t{maxx} - minx - g->spread;
            put_glyph(s, *g, pen + minx, top, width, pixel);
        }
        pen += advance;
        previous = g->index;
        first = false;
    }
    draw_lines(s, 0, pixel);
    return s;
}

// TTF_RenderGlyph_Blended: a surface of the glyph's coverage, made taller to
// hold the underline, with the lines in the glyph's rows.
SDL_Surface* GX_TTF_FONT::render_glyph(uint8_t c, SDL_Color colour) {
    const glyph_settings settings = settings_of(font_);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics(font_, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
    const std::shared_ptr<const glyph> g = renderer_->glyph_of(TTF_GlyphIsProvided(font_, c), settings);
    if (!g->valid) return nullptr;
    // The lines keep their rows of the text, counted from the glyph's top
    // below the ascent (a bitmap glyph's too).
    const int64_t shift = int64_t{TTF_FontAscent(font_)} - maxy;
    int64_t rows = g->rows;
    if (TTF_GetFontStyle(font_) & TTF_STYLE_UNDERLINE) {
        rows = std::max(rows, underline_top() - shift + renderer_->underline_height() + 2 * int64_t{settings.outline});
    }
    if (!surface_fits(g->width, rows) || rows > renderer_->max_extent(settings.outline)) return nullptr;
    const uint32_t pixel = pixel_of(colour);
    SDL_Surface* s = new_blended_surface(g->width, rows, pixel);
    if (s == nullptr) return nullptr;
    put_glyph(s, *g, 0, 0, g->width, pixel);
    draw_lines(s, shift, pixel);
    return s;
}

void GX_TTF_FONT::draw_rendered(SDL_Surface* rendered, GX_SURFACE& surface, int32_t x, int32_t y) {
    if (rendered == nullptr) {
        return;
    }
    const std::lock_guard<std::mutex> lock(surface_drawing_mutex());
    GX_TTF_SURFACE text(rendered);
    const double left = x;
    const double top = y;
    surface.draw_surface_in_rectangle(text, GX_RECTANGLE(left, top, left + text.width(), top + text.height()));
}

void GX_TTF_FONT::draw_string(const std::string& text, GX_SURFACE& surface, int32_t x, int32_t y) {
    if (font_ == nullptr) {
        return;
    }
    draw_rendered(render_text(text, surface.drawing_color()->sdl_color_value()), surface, x, y);
}

void GX_TTF_FONT::draw_char(uint8_t c, GX_SURFACE& surface, int32_t x, int32_t y) {
    if (font_ == nullptr) {
        return;
    }
    draw_rendered(render_glyph(c, surface.drawing_color()->sdl_color_value()), surface, x, y);
}
