// A window of the X server that another program made (a screensaver daemon's, a preview's, the root window),
// drawn into from a picture in our memory. No window of our own is made, and the host keeps all the input.
#include "qt/x11_host_surface.h"

#include "core/errors.h"

#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform {

namespace {

Display* asDisplay(void* display)
{
    return static_cast<Display*>(display);
}

// The last error the server reported. Xlib reports errors through one handler for the whole process, and its
// default one ends the process: a window that another program destroys while we draw must not end us before
// we hear of it.
int& lastXError()
{
    static int code = 0;
    return code;
}

int keepXError(Display*, XErrorEvent* event)
{
    lastXError() = event->error_code;
    return 0;
}

std::string hex(unsigned long window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

} // namespace

X11HostSurface::X11HostSurface(std::optional<std::uint32_t> window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw Error("cannot open the X display (is DISPLAY set?)");
    display_ = display;
    XSetErrorHandler(keepXError);
    window_ = window ? *window : DefaultRootWindow(display);
    const std::string name = window ? "window " + hex(window_) : "the root window";

    XWindowAttributes attributes{};
    XSync(display, False);
    lastXError() = 0;
    const Status found = XGetWindowAttributes(display, window_, &attributes);
    XSync(display, False);
    if (!found || lastXError() != 0) {
        XCloseDisplay(display);
        throw Error(name + " does not exist");
    }
    if (attributes.c_class != InputOutput) {
        XCloseDisplay(display);
        throw Error(name + " is an input-only window, which cannot be drawn into");
    }
    // Pictures are kept as 32-bit words of red, green and blue: the colour layout of every true-colour
    // display of 24 or 32 bits.
    const Visual* visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        XCloseDisplay(display);
        throw Error(name + " has a colour depth of " + std::to_string(attributes.depth) +
                    " bits, and only true colour of 24 or 32 bits is drawn");
    }
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    size_ = {attributes.width, attributes.height};
    gc_ = XCreateGC(display, window_, 0, nullptr);
    // Exposure and structure are no input: the host keeps the keyboard and the pointer, and several clients
    // may ask for these on one window.
    XSelectInput(display, window_, ExposureMask | StructureNotifyMask);
    XSync(display, False);
}

X11HostSurface::~X11HostSurface()
{
    Display* display = asDisplay(display_);
    XFreeGC(display, static_cast<GC>(gc_));
    XCloseDisplay(display);
}

void X11HostSurface::put(const QImage& picture, const Rect& rect)
{
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const Rect r{left, top, std::min(rect.right(), size_.width) - left, std::min(rect.bottom(), size_.height) - top};
    if (r.empty() || picture.width() < size_.width || picture.height() < size_.height)
        return;
    Display* display = asDisplay(display_);
    // The picture's own pixels are lent to the X image for one request: nothing is copied on our side.
    XImage* image = XCreateImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(picture.constBits())),
                                 static_cast<unsigned>(picture.width()), static_cast<unsigned>(picture.height()), 32,
                                 static_cast<int>(picture.bytesPerLine()));
    if (!image)
        return;
    XPutImage(display, window_, static_cast<GC>(gc_), image, r.left, r.top, r.left, r.top,
              static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
    image->data = nullptr; // the picture's, not Xlib's to free
    XDestroyImage(image);
}

void X11HostSurface::flush()
{
    XFlush(asDisplay(display_));
}

int X11HostSurface::connection() const
{
    return ConnectionNumber(asDisplay(display_));
}

X11HostSurface::News X11HostSurface::takeNews()
{
    Display* display = asDisplay(display_);
    News news;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.xany.window != window_)
            continue;
        switch (event.type) {
        case Expose:
            news.exposed.push_back({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
            break;
        case ConfigureNotify:
            if (event.xconfigure.width != size_.width || event.xconfigure.height != size_.height) {
                size_ = {event.xconfigure.width, event.xconfigure.height};
                news.resized = size_;
            }
            break;
        case DestroyNotify:
            news.gone = true;
            break;
        default:
            break;
        }
    }
    return news;
}

} // namespace platform
