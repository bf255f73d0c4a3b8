// Keeps the pointer inside a small rectangle of the screen on X11, as a screensaver's hidden cursor is kept, and
// holds the window's view of the pointer there where the display server keeps no pointer in place (Wayland).
#include "qt/x11_cursor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>

#include <algorithm>

#include <X11/Xlib.h>

namespace platform {

void PointerHold::hold(QWidget& window, Rect screenRect)
{
    release();
    window_ = &window;
    rect_ = screenRect;
    window.installEventFilter(this);
}

void PointerHold::holdFor(QWidget& other)
{
    if (!window_ || &other == window_)
        return;
    std::erase_if(others_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    if (std::find(others_.begin(), others_.end(), &other) != others_.end())
        return;
    others_.emplace_back(&other);
    other.installEventFilter(this);
}

void PointerHold::release()
{
    if (window_)
        window_->removeEventFilter(this);
    for (const QPointer<QWidget>& other : others_) {
        if (other)
            other->removeEventFilter(this);
    }
    others_.clear();
    window_ = nullptr;
}

bool PointerHold::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!window_ || (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
                     type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
        return false;
    const bool other = watched != window_;
    if (other && std::find(others_.begin(), others_.end(), watched) == others_.end())
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF global = mouse->globalPosition();
    const QPointF held(std::clamp(global.x(), double(rect_.left), double(rect_.left + rect_.width - 1)),
                       std::clamp(global.y(), double(rect_.top), double(rect_.top + rect_.height - 1)));
    if (held == global && !other)
        return false;
    // The same event, moved into the rectangle and given to the held window, where it goes on to the form.
    const QPointF local = window_->mapFromGlobal(held);
    QMouseEvent moved(type, local, local, held, mouse->button(), mouse->buttons(), mouse->modifiers(),
                      mouse->pointingDevice());
    QCoreApplication::sendEvent(window_, &moved);
    return true;
}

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
    release();
    hold_.hold(window, screenRect);
    if (!display_)
        return;
    Display* dpy = asDisplay(display_);
    window_ = window.winId();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    confineTo_ = XCreateWindow(dpy, DefaultRootWindow(dpy), screenRect.left, screenRect.top,
                               static_cast<unsigned>(screenRect.width), static_cast<unsigned>(screenRect.height), 0,
                               0, InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(dpy, confineTo_);
    // Under everything: it only bounds the pointer. Above the table it would be the window under the pointer, and
    // a key typed while the focus has gone back to the root (a box of ours just closed) would go to it, unheard.
    XLowerWindow(dpy, confineTo_);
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
    hold_.release();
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
