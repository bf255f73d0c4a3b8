// The window system of a run drawn into a window that a host gave (a screensaver daemon's, a preview's): the
// program's screens painted into it together, no window of our own, no box and no input.
#include "qt/hosted_window_system.h"

#include "core/damage.h"
#include "core/element.h"
#include "core/event_loop.h"
#include "core/form.h"
#include "core/os_path.h"
#include "core/view_damage.h"
#include "core/viewport_painter.h"

#include <QDesktopServices>
#include <QPainter>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace platform {

// What the window system knows of one shown form, told of every change to it.
class HostedWindowSystem::View : public FormView {
public:
    View(HostedWindowSystem& system, Form& form) : system_(system), form_(form) {}

    void invalidate(const Rect& rect) override { system_.damage(system_.changedArea(form_, rect)); }
    void elementChanged(const Element& element, const Rect& rect) override
    {
        entries.elementChanged(element);
        // The background fills the bars beside the screen too.
        system_.damage(fillsView(element) ? system_.formArea(form_) : system_.changedArea(form_, rect));
    }
    void formChanged() override
    {
        entries.forgetAll();
        // Maximised, a form covers the whole screen the window shows.
        if (form_.windowState() == WindowState::Maximized)
            form_.clientAreaChanged({0, 0, kScreen.width, kScreen.height});
        if (form_.shown())
            system_.damage(system_.formArea(form_));
    }

    PaintEntries entries;

private:
    HostedWindowSystem& system_;
    Form& form_;
};

HostedWindowSystem::HostedWindowSystem(EventLoop& loop, std::optional<std::uint32_t> window)
    : loop_(loop),
      surface_(window),
      hostNews_(surface_.connection(), QSocketNotifier::Read),
      metrics_(cache_.captions())
{
    // The benchmark asks when the first frame was complete.
    reportFirstFrame_ = qEnvironmentVariableIsSet("VARNIKA_REPORT_FIRST_FRAME");
    QObject::connect(&hostNews_, &QSocketNotifier::activated, [this] { hearHost(); });
    fitScreen();
    loop_.post([this] { hearHost(); });
}

HostedWindowSystem::~HostedWindowSystem() = default;

void HostedWindowSystem::fitScreen()
{
    const Size size = surface_.size();
    screen_ = fitViewport(kScreen, {std::max(size.width, 1), std::max(size.height, 1)});
    damage({0, 0, size.width, size.height});
}

Viewport HostedWindowSystem::viewportOf(const Form& form) const
{
    const Rect client = form.clientRect();
    const Rect place = screen_.toDevice(client);
    return {screen_.scale(), {place.left, place.top}, screen_.device(), {client.width, client.height}};
}

Rect HostedWindowSystem::formArea(const Form& form) const
{
    if (form.windowState() == WindowState::Maximized)
        return {0, 0, screen_.device().width, screen_.device().height};
    return screen_.toDevice(form.clientRect());
}

Rect HostedWindowSystem::changedArea(const Form& form, const Rect& rect) const
{
    if (rect.empty())
        return rect;
    const Rect changed = viewportOf(form).toDevice(rect);
    // A caption drawn in a font scaled with the table may reach a little past its label's scaled place.
    const int around = screen_.scale() == 1.0 ? 0 : ViewDamage::kScaledTextSlack;
    return {changed.left - around, changed.top - around, changed.width + 2 * around, changed.height + 2 * around};
}

void HostedWindowSystem::showForm(Form& form)
{
    auto& view = views_[&form];
    if (!view) {
        view = std::make_unique<View>(*this, form);
        form.attachView(view.get());
    }
    std::erase(stack_, &form);
    stack_.push_back(&form);
    view->formChanged();
}

void HostedWindowSystem::hideForm(Form& form)
{
    if (std::find(stack_.begin(), stack_.end(), &form) == stack_.end())
        return;
    std::erase(stack_, &form);
    damage(formArea(form));
}

void HostedWindowSystem::releaseForm(Form& form)
{
    hideForm(form);
    form.attachView(nullptr);
    views_.erase(&form);
}

void HostedWindowSystem::confineCursor(Form&, Rect) {}

void HostedWindowSystem::openWithDesktop(std::string_view target)
{
    const QString text = QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size()));
    const QUrl url = isAbsolutePath(target) ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void HostedWindowSystem::startProgram(const std::string& executable)
{
    QProcess::startDetached(QString::fromStdString(executable), {});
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
    if (stack_.empty())
        return;
    std::vector<Rect> places = std::move(damage_);
    damage_.clear();
    {
        surface_.finishSending();
        QPainter painter(&surface_.canvas());
        QtPainter device(painter, cache_);
        const Rect window{0, 0, screen_.device().width, screen_.device().height};
        for (Rect& place : places) {
            // Each shown form that reaches into the place paints its part of it, bottom to top. A form paints
            // whole form pixels, a little past the place at a scale, so the place grows with each form: what a
            // form below painted past it, the forms above paint over again.
            for (Form* form : stack_) {
                const Rect area = formArea(*form);
                if (!place.intersects(area))
                    continue;
                const Viewport viewport = viewportOf(*form);
                const Rect part = viewport.toForm(place.intersected(area));
                const bool filling = form->windowState() == WindowState::Maximized;
                const Rect visible = filling ? viewport.visibleArea() : Rect{0, 0, viewport.design().width, viewport.design().height};
                ViewportPainter elements(device, viewport);
                paintForm(elements, *form, views_.at(form)->entries.of(*form), {part}, visible);
                place = place.united(viewport.toDevice(part)).intersected(window);
            }
        }
    }
    for (const Rect& place : places)
        surface_.put(place);
    surface_.flush();
    if (reportFirstFrame_) {
        reportFirstFrame_ = false;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "first-frame %lld\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    }
    // The replies to what was sent may have brought the host's news into Xlib's queue, where the connection's
    // descriptor no longer shows it.
    hearHost();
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
    if (news.resized) {
        fitScreen();
        for (auto& [form, view] : views_)
            view->entries.forgetAll();
    }
    for (const Rect& exposed : news.exposed)
        damage(exposed);
}

} // namespace platform
