// A window of the X server that another program made (a screensaver daemon's, a preview's, the root window),
// drawn into from a picture in our memory. No window of our own is made, and the host keeps all the input.
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

class QImage;

namespace platform {

class X11HostSurface {
public:
    // Opens the display and checks the window (none: the screen's root window). platform::Error when there is
    // no display, no such window, or a window that cannot be drawn into.
    explicit X11HostSurface(std::optional<std::uint32_t> window);
    ~X11HostSurface();
    X11HostSurface(const X11HostSurface&) = delete;
    X11HostSurface& operator=(const X11HostSurface&) = delete;

    Size size() const { return size_; }

    // Copies the rectangle of the picture, which has the window's size, to the same place of the window.
    void put(const QImage& picture, const Rect& rect);
    // Sends what was put to the server.
    void flush();

    // The connection's descriptor: readable when the server has told something.
    int connection() const;

    // What the server told since the last call.
    struct News {
        std::vector<Rect> exposed;   // parts of the window to draw again
        std::optional<Size> resized; // the window's new size: everything is to be drawn again
        bool gone = false;           // the window was destroyed
    };
    News takeNews();

private:
    void* display_ = nullptr;   // Display*, kept opaque so that Xlib's macros stay out of our headers
    unsigned long window_ = 0;
    void* gc_ = nullptr;        // GC
    void* visual_ = nullptr;    // Visual*
    int depth_ = 0;
    Size size_;
};

} // namespace platform
