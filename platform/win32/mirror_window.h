// A monitor beside the table's, covered by a borderless window on top of everything that shows the table's screen
// as it is, scaled to fit the monitor with the background filling it. It never takes the keyboard from the table;
// keys typed into it all the same go to the form on top, and the mouse over it counts where the table holds the
// pointer.
#pragma once

#include "core/geometry.h"
#include "core/hosted_screen.h"
#include "win32/gdi_hosted_screen.h"
#include "win32/gdi_paint_cache.h"
#include "win32/win32_keys.h"

#include <functional>
#include <optional>
#include <set>

#include <windows.h>

namespace platform {

class EventLoop;

class MirrorWindow {
public:
    // Where a pointer that shows at a point of the table's screen counts for the forms (a held pointer counts where
    // it is held), in the screen's coordinates.
    using PointerPlace = std::function<Point(Point onScreen)>;

    MirrorWindow(const Rect& monitor, Size tableScreen, EventLoop& loop, GdiPaintCache& cache, PointerPlace pointer);
    ~MirrorWindow();
    MirrorWindow(const MirrorWindow&) = delete;
    MirrorWindow& operator=(const MirrorWindow&) = delete;

    HostedScreen& screen() { return painted_.screen(); }
    HWND hwnd() const { return hwnd_; }
    // Covers the monitor at this rectangle of the virtual screen, shown if it was not, without taking the keyboard.
    void cover(const Rect& monitor);

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void mouse(UINT message, LPARAM lParam);

    EventLoop& loop_;
    PointerPlace pointer_;
    HWND hwnd_ = nullptr;
    GdiHostedScreen painted_;
    std::set<WPARAM> keysDown_;
    TypedCharacters typed_;
    // Where the pointer last stood on the desktop. The system sends a move when a window appears or moves under a
    // pointer that stands still: the first report after the window is placed only tells where the pointer is.
    std::optional<POINT> lastPointer_;
};

} // namespace platform
