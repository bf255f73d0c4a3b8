// While the program covers the primary monitor, every other monitor shows a mirror of it.
#include "win32/monitor_mirrors.h"

#include <algorithm>

namespace platform {

MonitorMirrors::MonitorMirrors(EventLoop& loop, GdiPaintCache& cache, std::function<Size()> tableScreen,
                               MirrorWindow::PointerPlace pointer, std::function<void()> monitorsChanged)
    : loop_(loop),
      cache_(cache),
      tableScreen_(std::move(tableScreen)),
      pointer_(std::move(pointer)),
      monitorsChanged_(std::move(monitorsChanged))
{
}

void MonitorMirrors::show(Form& form)
{
    set_.show(form);
}

void MonitorMirrors::hide(Form& form)
{
    set_.hide(form);
    stopWatchingIfUncovered();
}

void MonitorMirrors::release(Form& form)
{
    set_.release(form);
    stopWatchingIfUncovered();
}

void MonitorMirrors::cover(Form& covering)
{
    set_.cover(covering);
    if (!watch_)
        watch_ = std::make_unique<DisplayWatch>(monitorsChanged_);
    follow();
}

void MonitorMirrors::stopWatchingIfUncovered()
{
    if (!set_.covering())
        watch_.reset();
}

void MonitorMirrors::follow()
{
    if (!set_.covering())
        return;
    const std::vector<DisplayMonitor> monitors = displayMonitors();
    std::vector<std::wstring> others;
    for (const DisplayMonitor& monitor : monitors) {
        if (!monitor.primary)
            others.push_back(monitor.name);
    }
    const auto rectOf = [&](const std::wstring& name) {
        return std::find_if(monitors.begin(), monitors.end(), [&](const DisplayMonitor& m) { return m.name == name; })
            ->rect;
    };
    const Size tableScreen = tableScreen_();
    set_.keep(
        others,
        [&](const std::wstring& name) {
            return std::make_unique<MirrorWindow>(rectOf(name), tableScreen, loop_, cache_, pointer_);
        },
        [&](const std::wstring& name, MirrorWindow& window) {
            window.screen().setScreen(tableScreen);
            window.cover(rectOf(name));
        });
}

} // namespace platform
