// A window of the X server that another program made (a screensaver daemon's, a preview's, the root window),
// drawn into from a picture in our memory. No window of our own is made, and the host keeps all the input.
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <memory>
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

    // Where the canvas stands in the window: it is made for that place, anew when its size changes. Nothing
    // is drawn into the window before the canvas is placed.
    void placeCanvas(const Rect& area);
    const Rect& canvasArea() const { return canvasArea_; }
    // The picture of the canvas's place in the window, drawn into by the program in its own pixels (the
    // place's top-left corner is its origin) and sent from. Where the X server is on this machine the picture
    // is memory shared with it, so that sending a part of it copies nothing.
    QImage& canvas() { return *canvas_; }
    // Waits until the X server has read what was sent, so that drawing cannot change pixels still on their way.
    void finishSending();
    // Sends what the canvas holds of the rectangle of the window to its place.
    void put(const Rect& rect);
    // Fills the rectangle of the window with a plain colour, in the X server: no pixels of ours.
    void fill(const Rect& rect, Color colour);
    // Sends what was put and filled to the server.
    void flush();

    // The connection's descriptor: readable when the server has told something.
    int connection() const;

    // What the server told since the last call.
    struct News {
        std::vector<Rect> exposed;   // parts of the window to draw again
        std::optional<Size> resized; // the window's new size: the canvas is to be placed and drawn again
        bool gone = false;           // the window was destroyed
    };
    News takeNews();

private:
    void makeCanvas();
    void dropCanvas();

    void* display_ = nullptr;   // Display*, kept opaque so that Xlib's macros stay out of our headers
    unsigned long window_ = 0;
    void* gc_ = nullptr;        // GC
    void* visual_ = nullptr;    // Visual*
    int depth_ = 0;
    Size size_;
    Rect canvasArea_;
    std::unique_ptr<QImage> canvas_;
    // The canvas's memory shared with the X server; none when the server cannot share memory with us (a display
    // on another machine).
    struct SharedCanvas;
    std::unique_ptr<SharedCanvas> shared_;
    int completionEvent_ = -1;
    int sendsInFlight_ = 0;
    // Without shared memory: the rows of the part being sent, laid out as the request wants them.
    std::vector<std::uint32_t> rows_;
};

} // namespace platform
