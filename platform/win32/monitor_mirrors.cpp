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
    std::erase(stack_, &form);
    stack_.push_back(&form);
    for (auto& [monitor, window] : windows_)
        window->screen().show(form);
}

void MonitorMirrors::hide(Form& form)
{
    std::erase(stack_, &form);
    for (auto& [monitor, window] : windows_)
        window->screen().hide(form);
    if (&form == covering_)
        uncover();
}

void MonitorMirrors::release(Form& form)
{
    std::erase(stack_, &form);
    for (auto& [monitor, window] : windows_)
        window->screen().release(form);
    if (&form == covering_)
        uncover();
}

void MonitorMirrors::cover(Form& covering)
{
    covering_ = &covering;
    if (!watch_)
        watch_ = std::make_unique<DisplayWatch>(monitorsChanged_);
    follow();
}

void MonitorMirrors::uncover()
{
    covering_ = nullptr;
    watch_.reset();
    windows_.clear();
}

void MonitorMirrors::follow()
{
    if (!covering_)
        return;
    const std::vector<DisplayMonitor> monitors = displayMonitors();
    const auto others = [&](const std::wstring& name) {
        return std::any_of(monitors.begin(), monitors.end(),
                           [&](const DisplayMonitor& m) { return m.name == name && !m.primary; });
    };
    std::erase_if(windows_, [&](const auto& entry) { return !others(entry.first); });
    const Size tableScreen = tableScreen_();
    for (const DisplayMonitor& monitor : monitors) {
        if (monitor.primary)
            continue;
        auto& window = windows_[monitor.name];
        if (window) {
            window->screen().setScreen(tableScreen);
            window->cover(monitor.rect);
            continue;
        }
        window = std::make_unique<MirrorWindow>(monitor.rect, tableScreen, loop_, cache_, pointer_);
        for (Form* form : stack_)
            window->screen().show(*form);
    }
}

} // namespace platform
