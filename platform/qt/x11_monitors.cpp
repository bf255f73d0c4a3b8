// The monitors of an X display as the server has them now.
#include "qt/x11_monitors.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

namespace platform {

namespace {

Display* asDisplay(void* display)
{
    return static_cast<Display*>(display);
}

// The first byte of every event on the connection: its type, with the bit of events sent by other clients.
std::uint8_t eventType(const void* message)
{
    return static_cast<const std::uint8_t*>(message)[0] & 0x7f;
}

} // namespace

X11Monitors::X11Monitors(std::function<void()> changed) : changed_(std::move(changed))
{
    // The offscreen plugin answers as X11 too, with no display behind it.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* dpy = x11 ? x11->display() : nullptr;
    int errorBase = 0;
    if (!dpy || !XRRQueryExtension(dpy, &eventBase_, &errorBase))
        return;
    display_ = dpy;
    reload();
    // A switch of mode comes as several pieces of news; the monitors are read once they have all come.
    settle_.setSingleShot(true);
    settle_.setInterval(100);
    QObject::connect(&settle_, &QTimer::timeout, [this] {
        const auto before = monitors_;
        reload();
        if (monitors_ != before && changed_)
            changed_();
    });
    // The toolkit already asks the server for RandR's news on this connection; they pass through here first.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Monitors::~X11Monitors()
{
    if (display_)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<QRect> X11Monitors::geometry(const QString& name) const
{
    const auto it = monitors_.find(name);
    if (it == monitors_.end())
        return std::nullopt;
    return it->second;
}

bool X11Monitors::nativeEventFilter(const QByteArray& eventType_, void* message, qintptr*)
{
    if (eventType_ != "xcb_generic_event_t" || !message)
        return false;
    const int type = eventType(message);
    if (type == eventBase_ + RRScreenChangeNotify || type == eventBase_ + RRNotify)
        settle_.start();
    return false; // the toolkit hears it too
}

void X11Monitors::reload()
{
    Display* dpy = asDisplay(display_);
    int count = 0;
    const std::unique_ptr<XRRMonitorInfo, decltype(&XRRFreeMonitors)> monitors(
        XRRGetMonitors(dpy, DefaultRootWindow(dpy), True, &count), &XRRFreeMonitors);
    monitors_.clear();
    for (int i = 0; monitors && i < count; ++i) {
        const XRRMonitorInfo& m = monitors.get()[i];
        char* name = XGetAtomName(dpy, m.name);
        if (!name)
            continue;
        monitors_[QString::fromLocal8Bit(name)] = QRect(m.x, m.y, m.width, m.height);
        XFree(name);
    }
}

} // namespace platform
