// Keeps the pointer inside a small rectangle of the screen on X11, as a screensaver's hidden cursor is kept.
#include "qt/x11_cursor.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>

namespace platform {

namespace {
Display* asDisplay(void* display)
{
    return static_cast<Display*>(display);
}
} // namespace

X11CursorConfinement::X11CursorConfinement()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        display_ = x11->display();
    // The window may not be viewable yet, or another client may hold a grab for a moment: try again.
    retry_.setInterval(100);
    QObject::connect(&retry_, &QTimer::timeout, [this] {
        if (tryGrab() || --attemptsLeft_ <= 0)
            retry_.stop();
    });
}

X11CursorConfinement::~X11CursorConfinement()
{
    release();
}

void X11CursorConfinement::confine(QWidget& window, Rect screenRect)
{
    if (!display_)
        return;
    Display* dpy = asDisplay(display_);
    release();
    window_ = window.winId();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    confineTo_ = XCreateWindow(dpy, DefaultRootWindow(dpy), screenRect.left, screenRect.top,
                               static_cast<unsigned>(screenRect.width), static_cast<unsigned>(screenRect.height), 0,
                               0, InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(dpy, confineTo_);
    XFlush(dpy);
    attemptsLeft_ = 50;
    if (!tryGrab())
        retry_.start();
}

bool X11CursorConfinement::tryGrab()
{
    Display* dpy = asDisplay(display_);
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    const int result = XGrabPointer(dpy, window_, True, mask, GrabModeAsync, GrabModeAsync, confineTo_, None,
                                    CurrentTime);
    XFlush(dpy);
    return result == GrabSuccess;
}

void X11CursorConfinement::release()
{
    retry_.stop();
    if (!display_ || !confineTo_)
        return;
    Display* dpy = asDisplay(display_);
    XUngrabPointer(dpy, CurrentTime);
    XDestroyWindow(dpy, confineTo_);
    XFlush(dpy);
    confineTo_ = 0;
}

} // namespace platform
