// A window of the X server that another program made (a screensaver daemon's, a preview's, the root window),
// drawn into from a picture in our memory. No window of our own is made, and the host keeps all the input.
#include "qt/x11_host_surface.h"

#include "core/errors.h"

#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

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

// Memory shared with the X server for the canvas: the segment, attached on both sides, and the image that
// describes it to Xlib. What was set up is let go in the reverse order, however far the setting up came.
struct X11HostSurface::SharedCanvas {
    SharedCanvas(Display* display, Visual* visual, int depth, int width, int height) : display_(display)
    {
        image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment_,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image)
            return;
        segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height),
                                IPC_CREAT | 0600);
        if (segment_.shmid < 0)
            return;
        void* address = shmat(segment_.shmid, nullptr, 0);
        if (address != reinterpret_cast<void*>(-1)) {
            segment_.shmaddr = image->data = static_cast<char*>(address);
            attachedHere_ = true;
            segment_.readOnly = True;
            lastXError() = 0;
            attachedThere_ = XShmAttach(display, &segment_);
            XSync(display, False);
            attachedThere_ = attachedThere_ && lastXError() == 0;
        }
        // Marked for removal now: it goes when the server and we have both let it go, even after a crash.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
    }

    ~SharedCanvas()
    {
        if (attachedThere_) {
            XShmDetach(display_, &segment_);
            XSync(display_, False);
        }
        if (attachedHere_)
            shmdt(segment_.shmaddr);
        if (image) {
            image->data = nullptr; // the segment's, not Xlib's to free
            XDestroyImage(image);
        }
    }

    SharedCanvas(const SharedCanvas&) = delete;
    SharedCanvas& operator=(const SharedCanvas&) = delete;

    // Whether both sides see the memory, so that the server can be sent parts of it.
    bool ready() const { return attachedThere_; }

    XImage* image = nullptr;

private:
    Display* display_;
    XShmSegmentInfo segment_{};
    bool attachedHere_ = false;
    bool attachedThere_ = false;
};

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
    if (XShmQueryExtension(display))
        completionEvent_ = XShmGetEventBase(display) + ShmCompletion;
}

void X11HostSurface::placeCanvas(const Rect& area)
{
    const bool sameSize = canvas_ && area.width == canvasArea_.width && area.height == canvasArea_.height;
    canvasArea_ = area;
    if (!sameSize)
        makeCanvas();
}

void X11HostSurface::makeCanvas()
{
    dropCanvas(); // before the next one is made: never two at once
    const int width = std::max(canvasArea_.width, 1), height = std::max(canvasArea_.height, 1);
    if (completionEvent_ >= 0) {
        auto shared = std::make_unique<SharedCanvas>(asDisplay(display_), static_cast<Visual*>(visual_), depth_, width, height);
        if (shared->ready()) {
            canvas_ = std::make_unique<QImage>(reinterpret_cast<uchar*>(shared->image->data), width, height,
                                               shared->image->bytes_per_line, QImage::Format_RGB32);
            canvas_->fill(Qt::black);
            shared_ = std::move(shared);
            return;
        }
        // A server on another machine cannot share our memory: the pixels go over the connection.
        completionEvent_ = -1;
    }
    canvas_ = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    canvas_->fill(Qt::black);
}

void X11HostSurface::dropCanvas()
{
    if (shared_)
        finishSending();
    // The picture over the shared memory goes before the memory.
    canvas_.reset();
    shared_.reset();
}

void X11HostSurface::finishSending()
{
    if (sendsInFlight_ == 0)
        return;
    // A round trip: once the server has answered it has read every part sent before, whether it then said so or
    // met an error (a window destroyed meanwhile says nothing), so no wait can outlast it.
    Display* display = asDisplay(display_);
    XSync(display, False);
    XEvent event;
    while (XCheckTypedEvent(display, completionEvent_, &event)) {
    }
    sendsInFlight_ = 0;
}

X11HostSurface::~X11HostSurface()
{
    dropCanvas();
    Display* display = asDisplay(display_);
    XFreeGC(display, static_cast<GC>(gc_));
    XCloseDisplay(display);
}

void X11HostSurface::put(const Rect& rect)
{
    if (!canvas_)
        return;
    const Rect r = rect.intersected(canvasArea_).intersected({0, 0, size_.width, size_.height});
    if (r.empty())
        return;
    const QImage& picture = *canvas_;
    // The same rectangle in the canvas's own pixels.
    const int sourceLeft = r.left - canvasArea_.left, sourceTop = r.top - canvasArea_.top;
    if (shared_) {
        // The server reads the pixels from our shared memory and says when it has.
        XShmPutImage(asDisplay(display_), window_, static_cast<GC>(gc_), shared_->image, sourceLeft,
                     sourceTop, r.left, r.top, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height), True);
        ++sendsInFlight_;
        return;
    }
    Display* display = asDisplay(display_);
    // Xlib sends a part of a wider picture by copying its rows into a buffer it allocates for each request; at
    // every move that is an allocation the size of the changed places, and fresh pages to fault in. The rows go
    // into a buffer of ours instead, kept from one request to the next.
    const auto width = static_cast<std::size_t>(r.width);
    rows_.resize(width * static_cast<std::size_t>(r.height));
    for (int y = 0; y < r.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(sourceTop + y)) + sourceLeft;
        std::copy(line, line + width, rows_.begin() + static_cast<std::ptrdiff_t>(width * static_cast<std::size_t>(y)));
    }
    XImage* image = XCreateImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
                                 reinterpret_cast<char*>(rows_.data()), static_cast<unsigned>(r.width),
                                 static_cast<unsigned>(r.height), 32, r.width * 4);
    if (!image)
        return;
    XPutImage(display, window_, static_cast<GC>(gc_), image, 0, 0, r.left, r.top, static_cast<unsigned>(r.width),
              static_cast<unsigned>(r.height));
    image->data = nullptr; // ours, not Xlib's to free
    XDestroyImage(image);
}

void X11HostSurface::fill(const Rect& rect, Color colour)
{
    const Rect r = rect.intersected({0, 0, size_.width, size_.height});
    if (r.empty())
        return;
    Display* display = asDisplay(display_);
    const auto gc = static_cast<GC>(gc_);
    // The window's colours are red, green and blue bytes in a word (checked at the start).
    const unsigned long pixel = (static_cast<unsigned long>(colour.r) << 16) | (static_cast<unsigned long>(colour.g) << 8) | colour.b;
    XSetForeground(display, gc, pixel);
    XFillRectangle(display, window_, gc, r.left, r.top, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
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
        if (event.type == completionEvent_) {
            sendsInFlight_ = std::max(sendsInFlight_ - 1, 0);
            continue;
        }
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
