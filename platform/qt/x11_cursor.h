// Keeps the pointer inside a small rectangle of the screen on X11, as a screensaver's hidden cursor is kept, and
// holds the window's view of the pointer there where the display server keeps no pointer in place (Wayland).
#pragma once

#include "core/geometry.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace platform {

// Hands the window its mouse events as if the pointer stood inside a rectangle of the screen: an event from
// outside comes at the nearest point of the rectangle. So every click lands where a confined pointer would, and
// every movement is a movement there, wherever the pointer itself is.
class PointerHold : public QObject {
public:
    void hold(QWidget& window, Rect screenRect);
    // Another window of the program that the pointer may stand over where nothing keeps it in place: its mouse
    // events go to the held window too, inside the rectangle.
    void holdFor(QWidget& other);
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::vector<QPointer<QWidget>> others_;
    Rect rect_{};
};

// Grabs the pointer for the program's window, confined to an invisible input-only window over the
// rectangle. The X server drops the grab if the program dies; release() gives it back on a normal end.
// On Wayland, whose core protocol lets no application hold the pointer and whose extension for it the toolkit
// does not speak, the hold alone keeps the window's view of it in the rectangle, as it does while a grab is refused.
class X11CursorConfinement {
public:
    X11CursorConfinement();
    ~X11CursorConfinement();
    X11CursorConfinement(const X11CursorConfinement&) = delete;
    X11CursorConfinement& operator=(const X11CursorConfinement&) = delete;

    // False where the desktop is not X11 (offscreen, Wayland): confinement then does nothing.
    bool available() const { return display_ != nullptr; }

    void confine(QWidget& window, Rect screenRect);
    // A window of the program shown over the confined one hands its mouse events to it.
    void alsoFor(QWidget& other) { hold_.holdFor(other); }
    void release();

private:
    bool tryGrab();

    PointerHold hold_;
    void* display_ = nullptr;        // Display*, kept opaque so that Xlib's macros stay out of our headers
    unsigned long window_ = 0;       // the program's window
    unsigned long confineTo_ = 0;    // the input-only window over the rectangle
    int attemptsLeft_ = 0;
    QTimer retry_;
};

} // namespace platform
