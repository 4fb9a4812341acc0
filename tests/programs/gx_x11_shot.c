/* gx_x11_shot: writes what an X window shows as a binary PPM picture (P6),
 * for the end-to-end tests and the README screenshots.
 * Usage: gx_x11_shot WINDOW_ID OUT.ppm (on the display named by DISPLAY). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

/* The 8-bit value of the bits of `mask` in `pixel`. */
static unsigned channel(unsigned long pixel, unsigned long mask) {
    /* A colour missing from the visual has no bits and gives 0, instead of dividing by zero below. */
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    /* Shifted down to start at bit 0, the mask is the channel's largest value. For a mask of
       0xF800 the shift is 11 and max is 31, so a raw 31 gives 255 and a raw 16 gives 16 * 255 / 31
       = 131. */
    unsigned long max = mask >> shift;
    unsigned long value = (pixel & mask) >> shift;
    return (unsigned)(value * 255UL / max);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gx_x11_shot WINDOW_ID OUT.ppm\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "gx_x11_shot: cannot open the display\n");
        return 1;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    XWindowAttributes attributes;
    /* The window's size sets both the area read and the PPM header; an id that names no window
       stops here. */
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        fprintf(stderr, "gx_x11_shot: no such window\n");
        XCloseDisplay(display);
        return 1;
    }
    /* AllPlanes in ZPixmap form gives whole pixel values, which XGetPixel and the image's masks
       then split into channels. */
    XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height,
                              AllPlanes, ZPixmap);
    if (image == NULL) {
        fprintf(stderr, "gx_x11_shot: the window cannot be read\n");
        XCloseDisplay(display);
        return 1;
    }
    FILE* out = fopen(argv[2], "wb");
    if (out == NULL) {
        fprintf(stderr, "gx_x11_shot: cannot write %s\n", argv[2]);
        XDestroyImage(image);
        XCloseDisplay(display);
        return 1;
    }
    fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            unsigned char rgb[3] = {(unsigned char)channel(pixel, image->red_mask),
                                    (unsigned char)channel(pixel, image->green_mask),
                                    (unsigned char)channel(pixel, image->blue_mask)};
            fwrite(rgb, 1, 3, out);
        }
    }
    /* Buffered writes can first fail at fclose, so the status is 0 only when the close succeeded
       and 1 otherwise, matching the other failures. */
    int failed = fclose(out) != 0;
    XDestroyImage(image);
    XCloseDisplay(display);
    return failed;
}
