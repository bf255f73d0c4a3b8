// While the program covers the table's monitor, every other monitor shows a mirror of it.
#include "qt/monitor_mirrors.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <vector>

namespace platform {

// Keeps one mirror window for each screen other than the table's; the form calls pass straight to
// the set, while cover() and follow() also hand it the current monitors.
MonitorMirrors::MonitorMirrors(const TableScreen& table, EventLoop& loop, PaintCache& cache,
                               std::function<void(QWidget&)> mirrorMade, std::function<QRect(const QScreen&)> place)
    : table_(table), loop_(loop), cache_(cache), mirrorMade_(std::move(mirrorMade)), place_(std::move(place))
{
}

void MonitorMirrors::show(Form& form)
{
    set_.show(form);
}

void MonitorMirrors::hide(Form& form)
{
    set_.hide(form);
}

void MonitorMirrors::release(Form& form)
{
    set_.release(form);
}

void MonitorMirrors::cover(Form& covering)
{
    set_.cover(covering);
    follow();
}

void MonitorMirrors::follow()
{
    // Compared by pointer: with three screens and the table on one, two remain; a null table
    // screen would exclude none.
    const QScreen* table = table_.screen();
    std::vector<QScreen*> others;
    for (QScreen* monitor : QGuiApplication::screens()) {
        if (monitor != table)
            others.push_back(monitor);
    }
    set_.keep(
        others,
        [this](QScreen* monitor) {
            // The constructor already covers the monitor and shows the window, so mirrorMade_
            // receives one that is on display.
            auto window = std::make_unique<MirrorWindow>(*monitor, place_(*monitor), table_.size(), loop_, cache_);
            mirrorMade_(*window);
            return window;
        },
        [this](QScreen* monitor, MirrorWindow& window) {
            // The table's size goes in first, because cover() then fits the mirrored screen to the
            // window.
            window.screen().setScreen(table_.size());
            window.cover(place_(*monitor));
        });
}

} // namespace platform
