// While the program covers the table's monitor (a maximised form, the screensaver), every other monitor shows a
// mirror of it; monitors plugged, unplugged, moved or resized meanwhile get, lose or refit theirs.
#pragma once

#include "core/form.h"
#include "core/monitor_mirrors.h"
#include "qt/mirror_window.h"
#include "qt/qt_painter.h"
#include "qt/table_screen.h"

#include <functional>

class QScreen;

namespace platform {

class EventLoop;

class MonitorMirrors {
public:
    // Each new mirror window is told to the window system, which lets it take the pointer's part. Monitors stand
    // where the table screen places them.
    MonitorMirrors(const TableScreen& table, EventLoop& loop, PaintCache& cache,
                   std::function<void(QWidget&)> mirrorMade, std::function<QRect(const QScreen&)> place);
    MonitorMirrors(const MonitorMirrors&) = delete;
    MonitorMirrors& operator=(const MonitorMirrors&) = delete;

    // The forms the table's screen shows, bottom to top, as the window system shows and hides them.
    void show(Form& form);
    void hide(Form& form);
    void release(Form& form);

    // The form covers the table's monitor now: the others are covered too, until it hides.
    void cover(Form& covering);
    // The monitors changed: a window for each monitor but the table's, each covering its monitor as it is.
    void follow();

    std::size_t count() const { return set_.count(); }

private:
    const TableScreen& table_;
    EventLoop& loop_;
    PaintCache& cache_;
    std::function<void(QWidget&)> mirrorMade_;
    std::function<QRect(const QScreen&)> place_;
    MonitorMirrorSet<QScreen*, MirrorWindow> set_;
};

} // namespace platform
