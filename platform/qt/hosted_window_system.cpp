// The window system of a run drawn into a window that a host gave (a screensaver daemon's, a preview's): the
// program's screens painted into it together, no window of our own, no box and no input.
#include "qt/hosted_window_system.h"

#include "core/damage.h"
#include "core/hosted_area.h"
#include "core/event_loop.h"
#include "qt/desktop_launch.h"

#include <QPainter>

#include <cstdio>
#include <string>

namespace platform {

HostedWindowSystem::HostedWindowSystem(EventLoop& loop, std::optional<std::uint32_t> window)
    : loop_(loop),
      surface_(window),
      hostNews_(surface_.connection(), QSocketNotifier::Read),
      metrics_(cache_.captions()),
      screen_([this](const Rect& windowRect) { damage(windowRect); })
{
    QObject::connect(&hostNews_, &QSocketNotifier::activated, [this] { hearHost(); });
    fit();
    loop_.post([this] { hearHost(); });
}

HostedWindowSystem::~HostedWindowSystem() = default;

void HostedWindowSystem::showForm(Form& form)
{
    screen_.show(form);
}

void HostedWindowSystem::hideForm(Form& form)
{
    screen_.hide(form);
}

void HostedWindowSystem::releaseForm(Form& form)
{
    screen_.release(form);
}

void HostedWindowSystem::confineCursor(Form&, Rect) {}

void HostedWindowSystem::openWithDesktop(std::string_view target)
{
    openByDesktop(target);
}

void HostedWindowSystem::startProgram(const std::string& executable)
{
    startDetached(executable);
}

void HostedWindowSystem::errorBox(const Form*, std::string_view title, std::string_view text)
{
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(text.size()),
                 text.data());
}

MessageResult HostedWindowSystem::messageBox(const Form* owner, std::string_view title, std::string_view text,
                                             MessageButtons)
{
    errorBox(owner, title, text);
    return MessageResult::Cancel;
}

void HostedWindowSystem::damage(const Rect& windowRect)
{
    if (windowRect.empty())
        return;
    addDamage(damage_, windowRect);
    if (paintPosted_)
        return;
    paintPosted_ = true;
    loop_.post([this] { paintDamage(); });
}

void HostedWindowSystem::paintDamage()
{
    paintPosted_ = false;
    // Until the program shows its first screen the host's window keeps what it shows: no black frame first.
    if (screen_.empty())
        return;
    std::vector<Rect> places = std::move(damage_);
    damage_.clear();
    // Beyond the drawn part the server fills the window itself.
    for (const Rect& place : places) {
        for (const Rect& part : beyond(screen_.drawnArea(), place))
            surface_.fill(part, kSurroundColour);
    }
    {
        surface_.finishSending();
        QPainter painter(&surface_.canvas());
        // The canvas holds the drawn part, whose corner is its origin.
        const Rect& area = surface_.canvasArea();
        painter.translate(-area.left, -area.top);
        QtPainter device(painter, cache_);
        for (Rect& place : places)
            place = screen_.paint(device, place);
    }
    for (const Rect& place : places)
        surface_.put(place);
    surface_.flush();
    firstFrame_.painted();
    // The replies to what was sent may have brought the host's news into Xlib's queue, where the connection's
    // descriptor no longer shows it.
    hearHost();
}

void HostedWindowSystem::fit()
{
    screen_.fit(surface_.size());
    surface_.placeCanvas(screen_.drawnArea());
}

void HostedWindowSystem::hearHost()
{
    const X11HostSurface::News news = surface_.takeNews();
    if (news.gone) {
        hostNews_.setEnabled(false);
        if (hostGone_)
            hostGone_();
        return;
    }
    if (news.resized)
        fit();
    for (const Rect& exposed : news.exposed)
        damage(exposed);
}

} // namespace platform
