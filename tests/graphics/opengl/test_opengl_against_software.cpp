// The OpenGL screen against a software screen: one seeded random sequence of
// picture changes (painting with primitives and direct writes, also under a
// lock, lock and unlock, colour keys, alpha channels, surface alpha, the
// format written directly, SDL's own setters of the palette, the key, the
// alpha and their flags, a picture's own clip rectangle, run-length encoding
// asked for through SDL, so that pictures are drawn on while encoded) on pictures of every
// depth (32 bits with and without alpha channel, 16 bits with the alpha
// layouts 4444 and 1555, an 8-bit palette) and draws (whole and partial
// blits with parts past their source, zoomed draws, draw_object at any zoom,
// bitmap and TrueType text) goes to both screens, and every frame is read
// back and compared. Only the differences the screen's header names are
// allowed: blended pixels may lie blend_tolerance apart for each blend.
// Frames are drawn under random clip rectangles too. No draw may change the
// SDL state (flags, key, alpha, alpha mask, lock count) of a picture, and a
// draw of a picture the run holds locked draws nothing, zoomed or not.
//
// GX_TEST_SEED sets the first seed, GX_GL_STORM_SEEDS the number of seeds
// and GX_GL_STORM_STEPS the steps of each, for long runs; a failure prints
// its seed, step and draw (and with GX_GL_STORM_DUMP=prefix writes both
// frames as PPM pictures).
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/gx_color.h"
#include "engine/base/gx_error_handler.h"
#include "engine/graphics/gx_bitmap.h"
#include "engine/graphics/gx_bitmap_factory.h"
#include "engine/graphics/gx_blitting_rectangle.h"
#include "engine/graphics/gx_rectangle.h"
#include "engine/graphics/gx_standard_fonts.h"
#include "engine/graphics/gx_string.h"
#include "engine/graphics/gx_video_surface.h"
#include "tests/graphics/opengl/opengl_screen.h"

namespace {

using namespace gx_graphics_test;

class OpenGlAgainstSoftware : public OpenGlScreen {
protected:
    // Runs one seed; false after reporting the first difference. With
    // sdl_setters, SDL's own setters change the pictures between the steps
    // too, chosen by a generator of their own (the steps stay the seed's).
    bool run_seed(uint32_t seed, int steps, bool sdl_setters = false);
};

// The kinds of picture a run makes: the formats pictures come in, 16-bit
// alpha layouts and an 8-bit palette.
constexpr int picture_kinds = 9;

// The pictures of a run, in the formats pictures come in.
std::shared_ptr<GX_BITMAP> new_picture(std::mt19937& random, int kind) {
    const int w = std::uniform_int_distribution<int>(1, 48)(random);
    const int h = std::uniform_int_distribution<int>(1, 40)(random);
    const auto made = [](SDL_Surface* s) {
        auto b = std::make_shared<GX_BITMAP>(s);
        b->set_visibility(true);
        return b;
    };
    const auto sixteen = [&](uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        return made(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, r, g, b, a));
    };
    switch (kind) {
        case 0: return bitmap_factory().create_empty_bitmap(w, h);  // the screen's format
        case 1: return made(new_rgba(w, h));                          // an alpha channel
        case 2: return sixteen(0xF800, 0x07E0, 0x001F, 0);
        case 3: return made(new_rgb(w, h));
        case 4: return sixteen(0x0F00, 0x00F0, 0x000F, 0xF000);  // ARGB4444
        case 5: return sixteen(0xF000, 0x0F00, 0x00F0, 0x000F);  // RGBA4444
        case 6: return sixteen(0x7C00, 0x03E0, 0x001F, 0x8000);  // ARGB1555
        case 7: return sixteen(0xF800, 0x07C0, 0x003E, 0x0001);  // RGBA5551
        default: {
            auto b = made(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0));
            SDL_Color colors[256];
            for (SDL_Color& c : colors) {
                c = {static_cast<Uint8>(random()), static_cast<Uint8>(random()), static_cast<Uint8>(random()), 0};
            }
            colors[255] = {255, 0, 255, 0};  // the key colour
            SDL_SetColors(b->item(), colors, 0, 256);
            return b;
        }
    }
}

// What a draw must leave of its picture as it found it.
struct picture_state {
    Uint32 flags;
    Uint32 key;
    Uint32 amask;
    Uint8 alpha;
    Uint32 locked;
    Sint16 clip_x, clip_y;
    Uint16 clip_w, clip_h;

    explicit picture_state(const GX_SURFACE& s)
        : flags(s.item()->flags & ~SDL_RLEACCEL),  // whether the pixels are encoded just now
          key(s.item()->format->colorkey),
          amask(s.item()->format->Amask),
          alpha(s.item()->format->alpha),
          locked(s.item()->locked),
          clip_x(s.item()->clip_rect.x),
          clip_y(s.item()->clip_rect.y),
          clip_w(s.item()->clip_rect.w),
          clip_h(s.item()->clip_rect.h) {}
    bool operator==(const picture_state&) const = default;
};

// The picture's state, for failure messages.
std::string describe(GX_SURFACE& s) {
    const SDL_PixelFormat* f = s.item()->format;
    return std::to_string(s.width()) + " x " + std::to_string(s.height()) + ", " +
           std::to_string(f->BitsPerPixel) + " bits" + (f->Amask != 0 ? ", alpha channel" : "") +
           ((s.flags() & SDL_SRCCOLORKEY) != 0 ? ", keyed" : "") +
           (s.is_alpha_enabled() ? ", SDL_SRCALPHA " + std::to_string(s.surface_alpha()) : "") +
           (s.item()->locked != 0 ? ", locked" : "");
}

void write_ppm(const std::string& name, const std::vector<rgba>& pixels) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) return;
    std::fprintf(f, "P6 %d %d 255\n", screen_w, screen_h);
    for (const rgba& p : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]),
                                      static_cast<unsigned char>(p[2])};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

// SDL blends what this picture draws.
bool blends(GX_SURFACE& s) {
    return s.is_alpha_enabled() && (s.surface_alpha() != SDL_ALPHA_OPAQUE || s.item()->format->Amask != 0);
}

bool OpenGlAgainstSoftware::run_seed(uint32_t seed, int steps, bool sdl_setters) {
    std::mt19937 random(seed);
    std::mt19937 setter_random(seed * 2654435761u + 1u);
    const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    const auto byte = [&] { return static_cast<Uint8>(whole(0, 255)); };

    GX_SURFACE software(new_rgb(screen_w, screen_h));
    GX_SURFACE* const screens[] = {screen.get(), &software};
    for (GX_SURFACE* s : screens) {
        s->set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, screen_w, screen_h));
        s->set_drawing_color(std::make_shared<GX_COLOR>(230, 210, 90));
        s->clear();  // the OpenGL frame may hold an earlier run's pixels
    }
    screen->enable_opengl_blitting();

    std::vector<std::shared_ptr<GX_BITMAP>> pictures;
    for (int i = 0; i < 4; ++i) pictures.push_back(new_picture(random, whole(0, picture_kinds - 1)));
    std::vector<int> locks(pictures.size(), 0);
    // The alpha mask each picture was made with, which a format change gives back.
    std::vector<uint32_t> amasks;
    for (auto& p : pictures) amasks.push_back(p->item()->format->Amask);

    // Paints the picture: a fill, boxes, primitives of every kind, single
    // pixels, key-coloured patches and (with an alpha channel) alpha values
    // of every kind. A picture the run holds locked gets only what may be
    // drawn under a lock.
    const auto paint = [&](GX_BITMAP& p, bool locked) {
        if (!locked) {
            p.fill(GX_COLOR(byte(), byte(), byte()));
            for (int i = whole(0, 3); i > 0; --i) {
                const GX_COLOR c = whole(0, 2) == 0 ? GX_COLOR(255, 0, 255) : GX_COLOR(byte(), byte(), byte());
                p.draw_box(whole(-5, p.width()), whole(-5, p.height()), whole(0, p.width() + 5),
                           whole(0, p.height() + 5), c);
            }
        }
        // Primitives, which must leave a lock as they found it.
        for (int i = whole(0, 3); i > 0; --i) {
            const auto c = std::make_shared<GX_COLOR>(byte(), byte(), byte());
            c->set_alpha(whole(0, 1) == 0 ? 255 : byte());
            const int x = whole(-3, p.width() + 3);
            const int y = whole(-3, p.height() + 3);
            const int r = whole(0, 12);
            p.set_anti_aliasing(whole(0, 1) == 0);
            switch (whole(0, 6)) {
                case 0: p.draw_circle(x, y, r, *c); break;
                case 1: p.fill_circle(x, y, r, *c); break;
                case 2: p.put_pixel(x, y, *c); break;
                case 3: p.draw_line(x, y, whole(-3, p.width() + 3), whole(-3, p.height() + 3), *c); break;
                case 4: p.draw_rectangle(x, y, x + r, y + r, *c); break;
                case 5: {
                    const int16_t xs[] = {static_cast<int16_t>(x), static_cast<int16_t>(x + r),
                                          static_cast<int16_t>(x)};
                    const int16_t ys[] = {static_cast<int16_t>(y), static_cast<int16_t>(y),
                                          static_cast<int16_t>(y + r)};
                    p.fill_polygon(xs, ys, 3, *c);
                    break;
                }
                default:
                    p.set_line_width(whole(1, 6));
                    p.set_drawing_color(c);
                    p.draw_point(GX_VECTOR_2D(x, y));
                    break;
            }
        }
        // Direct writes, under a lock of their own unless the picture is locked.
        if (!locked) p.lock();
        const SDL_PixelFormat* f = p.item()->format;
        for (int i = whole(0, 40); i > 0; --i) {
            const int x = whole(0, p.width() - 1);
            const int y = whole(0, p.height() - 1);
            const Uint8 a = whole(0, 2) == 0 ? (whole(0, 1) == 0 ? 0 : 255) : byte();
            uint32_t v = whole(0, 4) == 0 ? SDL_MapRGBA(p.item()->format, 255, 0, 255, a)
                                          : SDL_MapRGBA(p.item()->format, byte(), byte(), byte(), a);
            if (f->BytesPerPixel == 1) v = whole(0, 4) == 0 ? 255 : byte();
            std::memcpy(static_cast<uint8_t*>(p.pixels()) + y * p.pitch() + x * f->BytesPerPixel, &v,
                        f->BytesPerPixel);
        }
        if (!locked) p.unlock();
    };
    for (auto& p : pictures) paint(*p, false);

    const std::shared_ptr<GX_BMP_FONT> bitmap_font = standard_bmp_fonts().small_vera_font();
    const std::shared_ptr<GX_TTF_FONT> ttf_font = standard_ttf_fonts().vera_normal_font(12);
    const char* const texts[] = {"Tolvenar", "gx 0123", "A quick fox", "|_|"};

    // The blends that made pixels which a clipped clear left from earlier frames.
    int carried_layers = 0;
    for (int step = 0; step < steps; ++step) {
        const int which = whole(0, static_cast<int>(pictures.size()) - 1);
        GX_BITMAP& p = *pictures[static_cast<std::size_t>(which)];
        // Whatever changed the pictures kept the locks the run holds.
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            if (pictures[k]->item()->locked != static_cast<Uint32>(locks[k]) ||
                pictures[k]->lock_calls() != locks[k]) {
                ADD_FAILURE() << "seed " << seed << ", step " << step << ": picture " << k << " is locked "
                              << pictures[k]->item()->locked << " times in SDL, " << pictures[k]->lock_calls()
                              << " by lock_calls, " << locks[k] << " by the run";
                return false;
            }
        }
        if (sdl_setters && setter_random() % 3 == 0) {
            // One of SDL's own setters, which the engine does not see: the
            // palette, the key and its flags, the alpha and its flags, the
            // picture's own clip rectangle, a format field written directly.
            // SDL decodes an encoded picture for the key and alpha setters,
            // which a lock has decoded already: those wait for the unlock.
            const std::size_t k = setter_random() % pictures.size();
            GX_BITMAP& q = *pictures[k];
            SDL_Surface* item = q.item();
            const auto pick = [&](uint32_t n) { return static_cast<int>(setter_random() % n); };
            const auto any_byte = [&] { return static_cast<Uint8>(setter_random()); };
            switch (pick(5)) {
                case 0:
                    if (item->format->palette != nullptr) {
                        SDL_Color colors[64];
                        const int n = 1 + pick(64);
                        for (int i = 0; i < n; ++i) colors[i] = {any_byte(), any_byte(), any_byte(), 0};
                        const int first = pick(256);
                        if (pick(2) == 0) {
                            SDL_SetColors(item, colors, first, n);
                        } else {
                            const int which = pick(2) == 0 ? SDL_LOGPAL : SDL_LOGPAL | SDL_PHYSPAL;
                            SDL_SetPalette(item, which, colors, first, n);
                        }
                    }
                    break;
                case 1:
                    if (locks[k] == 0) {
                        const Uint32 flags[] = {0, SDL_SRCCOLORKEY, SDL_SRCCOLORKEY | SDL_RLEACCEL};
                        const Uint32 key = pick(2) == 0 ? SDL_MapRGB(item->format, 255, 0, 255) : setter_random();
                        SDL_SetColorKey(item, flags[pick(3)], key);
                    }
                    break;
                case 2:
                    if (locks[k] == 0) {
                        const Uint32 flags[] = {0, SDL_SRCALPHA, SDL_SRCALPHA | SDL_RLEACCEL};
                        SDL_SetAlpha(item, flags[pick(3)], pick(2) == 0 ? SDL_ALPHA_OPAQUE : any_byte());
                    }
                    break;
                case 3: {
                    SDL_Rect clip{static_cast<Sint16>(pick(20) - 5), static_cast<Sint16>(pick(20) - 5),
                                  static_cast<Uint16>(pick(40)), static_cast<Uint16>(pick(40))};
                    SDL_SetClipRect(item, pick(4) == 0 ? nullptr : &clip);
                    break;
                }
                default:
                    if (pick(2) == 0) {
                        const Uint32 magenta = SDL_MapRGB(item->format, 255, 0, 255);
                        item->format->colorkey = pick(2) == 0 ? magenta : setter_random();
                    } else {
                        item->format->alpha = any_byte();
                    }
                    q.forget_blit_map();
                    break;
            }
        }
        const int op = whole(0, 12);
        if (op == 0) {
            paint(p, locks[which] != 0);
        } else if (op == 1) {
            if (locks[which] == 0) {
                p.lock();
                ++locks[which];
                if (whole(0, 1) == 0) paint(p, true);  // written under the lock
            } else {
                p.unlock();
                --locks[which];
            }
        } else if (op == 2) {
            if (whole(0, 1) == 0) {
                p.set_transparent_color(255, 0, 255);
                if (whole(0, 1) == 0 && locks[which] == 0) {
                    SDL_SetColorKey(p.item(), SDL_SRCCOLORKEY | SDL_RLEACCEL, p.color_key());
                }
            } else if (p.has_transparent_colorkey()) {
                p.disable_color_key();
            }
        } else if (op == 3) {
            const int choice = whole(0, 3);
            if (choice == 0) {
                p.disable_alpha();
            } else if (choice == 1) {
                p.clear_alpha_mask();
            } else {
                p.set_alpha(whole(0, 2) == 0 ? 255 : whole(0, 255));
            }
        } else if (op == 4) {
            pictures[static_cast<std::size_t>(which)] = new_picture(random, whole(0, picture_kinds - 1));
            locks[which] = 0;
            amasks[which] = pictures[static_cast<std::size_t>(which)]->item()->format->Amask;
            paint(*pictures[static_cast<std::size_t>(which)], false);
        } else if (op == 5) {
            // The format written directly, as the surface's header allows:
            // the alpha mask dropped or given back, then forget_blit_map.
            // Or SDL's own alpha switch, which keeps an alpha channel beside a
            // colour key and a surface alpha beside the channel.
            const int choice = whole(0, 2);
            if (choice == 0) {
                p.pixel_format().set_amask(0);
                p.forget_blit_map();
            } else if (choice == 1) {
                p.pixel_format().set_amask(amasks[which]);
                p.forget_blit_map();
            } else if (locks[which] == 0) {
                SDL_SetAlpha(p.item(), SDL_SRCALPHA | (whole(0, 1) == 0 ? SDL_RLEACCEL : 0),
                             whole(0, 1) == 0 ? 255 : byte());
            }
        } else {
            // A frame of draws on both screens.
            // Whether each draw blends: a pixel blended n times may lie n
            // times the tolerance apart.
            std::vector<bool> blending;
            std::vector<std::function<void(GX_SURFACE&)>> draws;
            std::vector<std::string> names;
            std::vector<std::string> described;
            // Draws of a picture the run holds locked, which must draw nothing.
            std::vector<bool> refused;
            for (int i = whole(1, 6); i > 0; --i) {
                const int k = whole(0, static_cast<int>(pictures.size()) - 1);
                GX_BITMAP& q = *pictures[static_cast<std::size_t>(k)];
                bool blended = blends(q);
                refused.push_back(locks[k] != 0);
                described.push_back(describe(q));
                const int x = whole(-50, screen_w + 10);
                const int y = whole(-50, screen_h + 10);
                const int px = whole(-20, q.width() + 5);
                const int py = whole(-20, q.height() + 5);
                const int pw = whole(0, q.width() + 30);
                const int ph = whole(0, q.height() + 30);
                const double zoom = whole(0, 2) == 0 ? 1.0 : uniform(0.3, 5.0);
                const double ox = whole(0, 1) == 0 ? 0.0 : uniform(-30.0, 30.0);
                const double oy = whole(0, 1) == 0 ? 0.0 : uniform(-30.0, 30.0);
                const double tx = uniform(-40, screen_w);
                const double ty = uniform(-40, screen_h);
                const double tw = uniform(0, 120);
                const double th = uniform(0, 90);
                const bool smooth = whole(0, 1) == 0;
                // Draws with the window (ox, oy)-(ox + W / zoom, ...) on the
                // whole screen, under the frame's clip rectangle.
                const auto zoomed = [=](GX_SURFACE& s, const std::function<void()>& f) {
                    const GX_BLITTING_RECTANGLE clip = s.clipping();
                    const auto fit = [&](const GX_RECTANGLE& window) {
                        s.set_clip_rectangle(GX_BLITTING_RECTANGLE(0, 0, screen_w, screen_h));
                        s.fit_visible_area(window);
                        s.set_clip_rectangle(clip);
                    };
                    if (zoom != 1.0) fit(GX_RECTANGLE(ox, oy, ox + screen_w / zoom, oy + screen_h / zoom));
                    f();
                    fit(GX_RECTANGLE(0, 0, screen_w, screen_h));
                };
                switch (whole(0, 7)) {
                    case 0:
                        names.push_back("blit_surface");
                        draws.push_back([&q, x, y](GX_SURFACE& s) { s.blit_surface(q, x, y); });
                        break;
                    case 1:
                        names.push_back("blit_surface_part");
                        draws.push_back([&q, x, y, px, py, pw, ph](GX_SURFACE& s) {
                            s.blit_surface_part(q, px, py, pw, ph, x, y);
                        });
                        break;
                    case 2:
                        // Zoomed copies have an alpha channel, so SDL blends
                        // every pixel they draw.
                        blended = true;
                        names.push_back("draw_surface_in_rectangle");
                        draws.push_back([&q, zoomed, smooth, tx, ty, tw, th](GX_SURFACE& s) {
                            q.set_anti_aliasing(smooth);
                            zoomed(s, [&] { s.draw_surface_in_rectangle(q, GX_RECTANGLE(tx, ty, tx + tw, ty + th)); });
                        });
                        break;
                    case 3:
                        blended = true;
                        names.push_back("draw_surface_part_in_rectangle");
                        draws.push_back([&q, zoomed, smooth, tx, ty, tw, th, px, py, pw, ph](GX_SURFACE& s) {
                            q.set_anti_aliasing(smooth);
                            zoomed(s, [&] {
                                s.draw_surface_part_in_rectangle(q, GX_RECTANGLE(px, py, px + pw, py + ph),
                                                                 GX_RECTANGLE(tx, ty, tx + tw, ty + th));
                            });
                        });
                        break;
                    case 4:
                        blended = blended || zoom != 1.0;
                        names.push_back("draw_object of a bitmap");
                        draws.push_back([&q, zoomed, smooth, x, y](GX_SURFACE& s) {
                            q.set_anti_aliasing(smooth);
                            q.set_x_y(x, y);
                            zoomed(s, [&] { s.draw_object(q); });
                        });
                        break;
                    case 5:
                        blended = blended || zoom != 1.0;
                        names.push_back("draw_part of a bitmap");
                        draws.push_back([&q, zoomed, x, y, px, py, pw, ph](GX_SURFACE& s) {
                            q.set_x_y(x, y);
                            zoomed(s, [&] { q.draw_part(GX_BLITTING_RECTANGLE(px, py, pw, ph), s); });
                        });
                        break;
                    case 6: {
                        refused.back() = false;
                        names.push_back("bitmap-font text");
                        blended = blended || zoom != 1.0;
                        const char* text = texts[whole(0, 3)];
                        draws.push_back([bitmap_font, zoomed, text, x, y](GX_SURFACE& s) {
                            GX_STRING string(text, bitmap_font);
                            string.set_x_y(x + 50, y + 30);
                            zoomed(s, [&] { s.draw_object(string); });
                        });
                        break;
                    }
                    default: {
                        refused.back() = false;
                        names.push_back("TrueType text");
                        blended = true;  // its glyphs have alpha edges
                        const char* text = texts[whole(0, 3)];
                        draws.push_back([ttf_font, text, x, y](GX_SURFACE& s) {
                            ttf_font->draw_string(text, s, x + 50, y + 30);
                        });
                        break;
                    }
                }
                blending.push_back(blended);
            }
            // Every other frame under a clip rectangle of its own.
            GX_BLITTING_RECTANGLE clip(0, 0, screen_w, screen_h);
            const bool clipped = whole(0, 1) == 0;
            if (!clipped) carried_layers = 0;
            if (clipped) {
                const int cx = whole(-20, screen_w);
                const int cy = whole(-20, screen_h);
                clip = GX_BLITTING_RECTANGLE(cx, cy, whole(0, screen_w), whole(0, screen_h));
            }
            for (GX_SURFACE* s : screens) s->set_clip_rectangle(clip);
            screen->clear();
            software.clear();
            int layers = 0;
            // Compared after every draw, so that a difference names its draw.
            for (std::size_t i = 0; i < draws.size(); ++i) {
                int32_t codes[2] = {0, 0};
                std::vector<picture_state> states;
                for (auto& q : pictures) states.emplace_back(*q);
                const std::vector<rgba> before = refused[i] ? frame_of(software) : std::vector<rgba>();
                for (int side = 0; side < 2; ++side) {
                    error_handler().clear_last_error();
                    draws[i](*screens[side]);
                    codes[side] = error_handler().last_error_code();
                }
                layers += blending[i] ? 1 : 0;
                const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step) +
                                          ", draw " + std::to_string(i) + " (" + names[i] + ")";
                if (codes[0] != codes[1]) {
                    ADD_FAILURE() << where << ": OpenGL warns " << codes[0] << ", software " << codes[1];
                    return false;
                }
                if (refused[i] && !first_difference(frame_of(software), before).empty()) {
                    ADD_FAILURE() << where << ": a locked picture was drawn; " << described[i];
                    return false;
                }
                for (std::size_t k = 0; k < pictures.size(); ++k) {
                    if (!(picture_state(*pictures[k]) == states[k])) {
                        ADD_FAILURE() << where << ": the draw changed the state of picture " << k << "; "
                                      << describe(*pictures[k]);
                        return false;
                    }
                }
                const std::vector<rgba> opengl_frame = frame();
                const std::vector<rgba> software_frame = frame_of(software);
                const std::string difference =
                    first_difference(opengl_frame, software_frame, std::max(layers, carried_layers) * blend_tolerance);
                if (!difference.empty()) {
                    if (const char* dump = std::getenv("GX_GL_STORM_DUMP")) {
                        write_ppm(std::string(dump) + "-opengl.ppm", opengl_frame);
                        write_ppm(std::string(dump) + "-software.ppm", software_frame);
                    }
                    ADD_FAILURE() << where << ": " << difference << "; " << described[i];
                    return false;
                }
            }
            carried_layers = std::max(carried_layers, layers);
        }
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        while (locks[i]-- > 0) pictures[i]->unlock();
    }
    screen->disable_opengl_blitting();
    return true;
}

// Every SDL setter that changes how a picture looks (its palette, its alpha
// flag and surface alpha, its colour key and key flags, run-length encoding,
// a format field written directly) and one that must not (its own clip
// rectangle), each applied after the picture's first frame, shows in the
// next frame on the OpenGL screen as in software, in every kind of draw.
struct sdl_setter {
    const char* name;
    // The depths the setter applies to (0: any).
    int bits;
    std::function<void(GX_SURFACE&)> apply;
};

const sdl_setter sdl_setters[] = {
    {"SDL_SetColors", 8,
     [](GX_SURFACE& p) {
         SDL_Color colors[40];
         for (int i = 0; i < 40; ++i) colors[i] = {static_cast<Uint8>(250 - i), static_cast<Uint8>(i * 6), 30, 0};
         SDL_SetColors(p.item(), colors, 3, 40);
     }},
    {"SDL_SetPalette, logical", 8,
     [](GX_SURFACE& p) {
         SDL_Color colors[20];
         for (int i = 0; i < 20; ++i) colors[i] = {20, static_cast<Uint8>(200 - i * 9), static_cast<Uint8>(i * 12), 0};
         SDL_SetPalette(p.item(), SDL_LOGPAL, colors, 0, 20);
     }},
    {"SDL_SetPalette, physical only", 8,
     [](GX_SURFACE& p) {
         SDL_Color colors[20];
         for (int i = 0; i < 20; ++i) colors[i] = {1, 2, 3, 0};
         SDL_SetPalette(p.item(), SDL_PHYSPAL, colors, 0, 20);
     }},
    {"SDL_SetAlpha on", 0, [](GX_SURFACE& p) { SDL_SetAlpha(p.item(), SDL_SRCALPHA, 120); }},
    {"SDL_SetAlpha on, encoded", 0, [](GX_SURFACE& p) { SDL_SetAlpha(p.item(), SDL_SRCALPHA | SDL_RLEACCEL, 200); }},
    {"SDL_SetAlpha off", 0, [](GX_SURFACE& p) { SDL_SetAlpha(p.item(), 0, 0); }},
    {"SDL_SetColorKey on", 0,
     [](GX_SURFACE& p) { SDL_SetColorKey(p.item(), SDL_SRCCOLORKEY, SDL_MapRGB(p.item()->format, 255, 0, 255)); }},
    {"SDL_SetColorKey on, encoded", 0,
     [](GX_SURFACE& p) {
         SDL_SetColorKey(p.item(), SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(p.item()->format, 255, 0, 255));
     }},
    {"SDL_SetColorKey to another key", 0,
     [](GX_SURFACE& p) { SDL_SetColorKey(p.item(), SDL_SRCCOLORKEY, SDL_MapRGB(p.item()->format, 250, 8, 0)); }},
    {"SDL_SetColorKey off", 0, [](GX_SURFACE& p) { SDL_SetColorKey(p.item(), 0, 0); }},
    {"the key written directly", 0,
     [](GX_SURFACE& p) {
         p.item()->format->colorkey = SDL_MapRGB(p.item()->format, 250, 8, 0);
         p.forget_blit_map();
     }},
    {"the surface alpha written directly", 0,
     [](GX_SURFACE& p) {
         p.item()->format->alpha = 70;
         p.forget_blit_map();
     }},
    {"the alpha mask written directly", 0,
     [](GX_SURFACE& p) {
         p.pixel_format().set_amask(0);
         p.forget_blit_map();
     }},
    {"a clip rectangle of its own", 0,
     [](GX_SURFACE& p) {
         SDL_Rect clip{2, 1, 5, 2};
         SDL_SetClipRect(p.item(), &clip);
     }},
};

// A 24 x 6 picture of the depth: the key colour, another colour the key
// may become, and pixels of every alpha; keyed and blending at half its
// alpha before the setter.
std::unique_ptr<GX_BITMAP> picture_for_setters(int bits, bool alpha_channel) {
    SDL_Surface* s = bits == 8    ? SDL_CreateRGBSurface(SDL_SWSURFACE, 24, 6, 8, 0, 0, 0, 0)
                     : bits == 16 ? SDL_CreateRGBSurface(SDL_SWSURFACE, 24, 6, 16, 0x0F00, 0x00F0, 0x000F,
                                                         alpha_channel ? 0xF000 : 0)
                                  : SDL_CreateRGBSurface(SDL_SWSURFACE, 24, 6, 32, red_mask, green_mask, blue_mask,
                                                         alpha_channel ? alpha_mask : 0);
    if (bits == 8) {
        SDL_Color colors[256];
        for (int i = 0; i < 256; ++i) {
            colors[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i * 5), static_cast<Uint8>(255 - i), 0};
        }
        colors[1] = {255, 0, 255, 0};
        colors[2] = {250, 8, 0, 0};
        SDL_SetColors(s, colors, 0, 256);
    }
    auto p = std::make_unique<GX_BITMAP>(s);
    p->set_visibility(true);
    p->set_anti_aliasing(false);
    p->lock();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 24; ++x) {
            uint32_t v = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 10), static_cast<Uint8>(y * 40 + 20), 90,
                                     static_cast<Uint8>(x * 11));
            if (bits == 8) v = static_cast<uint32_t>(3 + y * 24 + x) % 256;
            if ((x + y) % 5 == 0) v = SDL_MapRGB(s->format, 255, 0, 255);
            if ((x + y) % 7 == 0) v = SDL_MapRGB(s->format, 250, 8, 0);
            std::memcpy(static_cast<uint8_t*>(p->pixels()) + y * p->pitch() + x * s->format->BytesPerPixel, &v,
                        s->format->BytesPerPixel);
        }
    }
    p->unlock();
    SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(s->format, 255, 0, 255));
    SDL_SetAlpha(s, SDL_SRCALPHA, 128);
    return p;
}

TEST_F(OpenGlAgainstSoftware, EverySdlSetterShowsInTheNextFrame) {
    struct picture_draw {
        const char* name;
        std::function<void(GX_SURFACE&, GX_BITMAP&)> draw;
    };
    const picture_draw draws[] = {
        {"blit_surface", [](GX_SURFACE& s, GX_BITMAP& p) { s.blit_surface(p, 10, 10); }},
        {"blit_surface_part", [](GX_SURFACE& s, GX_BITMAP& p) { s.blit_surface_part(p, 2, 1, 15, 4, 40, 12); }},
        {"draw_object", [](GX_SURFACE& s, GX_BITMAP& p) {
             p.set_x_y(60, 30);
             s.draw_object(p);
         }},
        {"draw_part", [](GX_SURFACE& s, GX_BITMAP& p) {
             p.set_x_y(90, 50);
             p.draw_part(GX_BLITTING_RECTANGLE(3, 0, 12, 5), s);
         }},
        {"draw_surface_in_rectangle, zoomed",
         [](GX_SURFACE& s, GX_BITMAP& p) { s.draw_surface_in_rectangle(p, GX_RECTANGLE(20, 70, 92, 88)); }},
    };
    const std::pair<int, bool> formats[] = {{8, false}, {16, false}, {16, true}, {32, false}, {32, true}};
    GX_SURFACE software(new_rgb(screen_w, screen_h));
    screen->enable_opengl_blitting();
    for (const auto& [bits, alpha_channel] : formats) {
        for (const sdl_setter& setter : sdl_setters) {
            if (setter.bits != 0 && setter.bits != bits) continue;
            for (const picture_draw& d : draws) {
                const std::string what = std::to_string(bits) + " bits" + (alpha_channel ? " with alpha" : "") +
                                         ", " + setter.name + ", " + d.name;
                const std::unique_ptr<GX_BITMAP> picture = picture_for_setters(bits, alpha_channel);
                for (GX_SURFACE* s : {static_cast<GX_SURFACE*>(screen.get()), &software}) {
                    s->clear();
                    d.draw(*s, *picture);
                }
                ASSERT_EQ(first_difference(frame(), frame_of(software), blend_tolerance), "") << what << ", before";
                setter.apply(*picture);
                for (GX_SURFACE* s : {static_cast<GX_SURFACE*>(screen.get()), &software}) {
                    s->clear();
                    d.draw(*s, *picture);
                }
                EXPECT_EQ(first_difference(frame(), frame_of(software), blend_tolerance), "") << what;
            }
        }
    }
    screen->disable_opengl_blitting();
}

uint32_t env_number(const char* name, uint32_t otherwise) {
    const char* given = std::getenv(name);
    return given != nullptr ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : otherwise;
}

// Seeds that once found a difference.
TEST_F(OpenGlAgainstSoftware, SeedsThatFoundDifferences) {
    for (const uint32_t seed : {1u, 1000u, 1003u, 2153u}) {
        if (!run_seed(seed, 60)) return;
    }
    // With SDL's own setters between the steps.
    for (const uint32_t seed : {269u}) {
        if (!run_seed(seed, 60, true)) return;
    }
}

// A bounded run for every build; long runs set GX_GL_STORM_SEEDS.
TEST_F(OpenGlAgainstSoftware, RandomSequencesLookTheSame) {
    const uint32_t first = env_number("GX_TEST_SEED", 1000);
    const uint32_t count = env_number("GX_GL_STORM_SEEDS", 5);
    const int steps = static_cast<int>(env_number("GX_GL_STORM_STEPS", 60));
    for (uint32_t seed = first; seed < first + count; ++seed) {
        if (!run_seed(seed, steps, true)) break;
    }
}

}  // namespace
