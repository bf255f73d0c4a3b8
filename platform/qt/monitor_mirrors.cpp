// While the program covers the table's monitor, every other monitor shows a mirror of it.
#include "qt/monitor_mirrors.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

MonitorMirrors::MonitorMirrors(const TableScreen& table, EventLoop& loop, PaintCache& cache,
                               std::function<void(QWidget&)> mirrorMade, std::function<QRect(const QScreen&)> place)
    : table_(table), loop_(loop), cache_(cache), mirrorMade_(std::move(mirrorMade)), place_(std::move(place))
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
    follow();
}

void MonitorMirrors::uncover()
{
    covering_ = nullptr;
    windows_.clear();
}

void MonitorMirrors::follow()
{
    if (!covering_)
        return;
    const QScreen* table = table_.screen();
    const QList<QScreen*> monitors = QGuiApplication::screens();
    std::erase_if(windows_, [&](const auto& entry) {
        return entry.first == table || !monitors.contains(entry.first);
    });
    for (QScreen* monitor : monitors) {
        if (monitor == table)
            continue;
        auto& window = windows_[monitor];
        if (window) {
            window->screen().setScreen(table_.size());
            window->cover(place_(*monitor));
            continue;
        }
        window = std::make_unique<MirrorWindow>(*monitor, place_(*monitor), table_.size(), loop_, cache_);
        for (Form* form : stack_)
            window->screen().show(*form);
        mirrorMade_(*window);
    }
}

} // namespace platform
