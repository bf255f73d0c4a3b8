// Keeps the pointer inside a small rectangle of the screen on X11, as a screensaver's hidden cursor is kept.
#pragma once

#include "core/geometry.h"

#include <QTimer>

class QWidget;

namespace platform {

// Grabs the pointer for the program's window, confined to an invisible input-only window over the
// rectangle. The X server drops the grab if the program dies; release() gives it back on a normal end.
class X11CursorConfinement {
public:
    X11CursorConfinement();
    ~X11CursorConfinement();
    X11CursorConfinement(const X11CursorConfinement&) = delete;
    X11CursorConfinement& operator=(const X11CursorConfinement&) = delete;

    // False where the desktop is not X11 (offscreen, Wayland): confinement then does nothing.
    bool available() const { return display_ != nullptr; }

    void confine(QWidget& window, Rect screenRect);
    void release();

private:
    bool tryGrab();

    void* display_ = nullptr;        // Display*, kept opaque so that Xlib's macros stay out of our headers
    unsigned long window_ = 0;       // the program's window
    unsigned long confineTo_ = 0;    // the input-only window over the rectangle
    int attemptsLeft_ = 0;
    QTimer retry_;
};

} // namespace platform
