// While the program covers the primary monitor (the screensaver's table), every other monitor shows a mirror of
// it; monitors plugged, unplugged, moved or given another mode meanwhile get, lose or refit theirs.
#pragma once

#include "core/form.h"
#include "core/monitor_mirrors.h"
#include "win32/display_watch.h"
#include "win32/gdi_paint_cache.h"
#include "win32/mirror_window.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class EventLoop;

class MonitorMirrors {
public:
    // The forms stand on a screen of the size `tableScreen` gives (the primary monitor's, in their pixels), which
    // changes with its mode. Told of each change of the monitors while covering, the window system refits its own
    // windows and has the mirrors follow.
    MonitorMirrors(EventLoop& loop, GdiPaintCache& cache, std::function<Size()> tableScreen,
                   MirrorWindow::PointerPlace pointer, std::function<void()> monitorsChanged);
    MonitorMirrors(const MonitorMirrors&) = delete;
    MonitorMirrors& operator=(const MonitorMirrors&) = delete;

    // The forms the table's screen shows, bottom to top, as the window system shows and hides them.
    void show(Form& form);
    void hide(Form& form);
    void release(Form& form);

    // The form covers the primary monitor now: the others are covered too, until it hides.
    void cover(Form& covering);
    // A window for each monitor but the primary one, each covering its monitor as it stands now.
    void follow();

private:
    // Stops hearing of the monitors once nothing is covered any more.
    void stopWatchingIfUncovered();

    EventLoop& loop_;
    GdiPaintCache& cache_;
    std::function<Size()> tableScreen_;
    MirrorWindow::PointerPlace pointer_;
    std::function<void()> monitorsChanged_;
    // By the monitor's device name, which stays while it moves or changes its mode.
    MonitorMirrorSet<std::wstring, MirrorWindow> set_;
    std::unique_ptr<DisplayWatch> watch_;
};

} // namespace platform
