#include "platform/RootWindowPicture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>

namespace platform {

namespace {

// Xlib's default handler ends the process on any error; a stale pixmap id left by another setter
// must not. Set only while this file talks to the server, on the window thread.
bool g_xFailed = false;
int NoteXError(Display*, XErrorEvent*) {
    g_xFailed = true;
    return 0;
}

// The pixmap id a root property names, or None.
Pixmap RootPixmapProperty(Display* display, Window root, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = None;
    if (XGetWindowProperty(display, root, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1 && data)
        pixmap = *reinterpret_cast<Pixmap*>(data);
    if (data) XFree(data);
    return pixmap;
}

// A colour channel of 0..255 placed in the bits of mask.
unsigned long Channel(std::uint8_t value, unsigned long mask) {
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const unsigned long scaled = width >= 8 ? static_cast<unsigned long>(value) << (width - 8)
                                            : static_cast<unsigned long>(value) >> (8 - width);
    return (scaled << shift) & mask;
}

bool DrawInto(Display* display, Pixmap pixmap, Visual* visual, int depth, const RgbPicture& picture,
              std::string& error) {
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), 32, 0);
    if (!image) {
        error = "The X server's picture format is not supported.";
        return false;
    }
    image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line),
                                                 static_cast<std::size_t>(picture.height)));
    if (!image->data) {
        XDestroyImage(image);
        error = "Out of memory.";
        return false;
    }
    const std::uint8_t* p = picture.rgb.data();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x, p += 3)
            XPutPixel(image, x, y,
                      Channel(p[0], visual->red_mask) | Channel(p[1], visual->green_mask) |
                          Channel(p[2], visual->blue_mask));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture.width),
              static_cast<unsigned>(picture.height));
    XFreeGC(display, gc);
    XDestroyImage(image);  // frees the pixel block too
    return true;
}

}  // namespace

bool SetRootWindowPicture(const std::function<RgbPicture(int width, int height)>& compose, std::string& error) {
    // A connection of its own: what it creates outlives it (RetainPermanent), not the toolkit's.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "There is no X display.";
        return false;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (visual->c_class != TrueColor || !visual->red_mask || !visual->green_mask || !visual->blue_mask) {
        XCloseDisplay(display);
        error = "The X screen is not true colour.";
        return false;
    }
    const RgbPicture picture = compose(width, height);
    if (picture.width != width || picture.height != height ||
        picture.rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        XCloseDisplay(display);
        error = "The picture does not fit the screen.";
        return false;
    }

    XErrorHandler previousHandler = XSetErrorHandler(NoteXError);
    g_xFailed = false;
    const Pixmap pixmap = XCreatePixmap(display, root, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                        static_cast<unsigned>(depth));
    const bool drawn = DrawInto(display, pixmap, visual, depth, picture, error);
    XSync(display, False);
    if (!drawn || g_xFailed) {
        if (drawn) error = "The X server refused the background picture.";
        XFreePixmap(display, pixmap);
        XSync(display, False);
        XSetErrorHandler(previousHandler);
        XCloseDisplay(display);
        return false;
    }

    // Setters that follow the Esetroot convention publish the same retained pixmap under both
    // names; only then is it theirs to free, and freeing it ends what it was retained by.
    const Atom rootId = XInternAtom(display, "_XROOTPMAP_ID", False);
    const Atom esetrootId = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    const Pixmap previous = RootPixmapProperty(display, root, rootId);
    if (previous != None && previous == RootPixmapProperty(display, root, esetrootId)) {
        XKillClient(display, previous);
        XSync(display, False);  // an id no longer there is no failure of ours
    }
    g_xFailed = false;

    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    XChangeProperty(display, root, rootId, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XChangeProperty(display, root, esetrootId, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSetCloseDownMode(display, RetainPermanent);
    XSync(display, False);
    const bool failed = g_xFailed;
    XSetErrorHandler(previousHandler);
    XCloseDisplay(display);
    if (failed) error = "The X server refused the background picture.";
    return !failed;
}

}  // namespace platform
