// Gives a window of ours the keyboard at once on X11, whatever the toolkit last heard of the server's clock.
#include "qt/x11_focus.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace platform {

void takeKeyboardNow(QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window.isVisible())
        return;
    Display* display = x11->display();
    XSetInputFocus(display, static_cast<Window>(window.winId()), RevertToParent, CurrentTime);
    XFlush(display);
}

} // namespace platform
