// The window of one painted form (the table, the result windows): each changed place painted bottom to top into a
// small scratch bitmap and copied to the screen whole, so nothing flickers; keys and the mouse handed to the form.
#pragma once

#include "core/first_frame_report.h"
#include "core/form.h"
#include "core/paint_plan.h"
#include "core/view_damage.h"
#include "win32/cursor_hold.h"
#include "win32/gdi_paint_cache.h"
#include "win32/native_form_window.h"
#include "win32/win32_keys.h"

#include <set>
#include <vector>

#include <windows.h>

namespace platform {

class EventLoop;

class FormWindow : public NativeFormWindow {
public:
    FormWindow(Form& form, EventLoop& loop, GdiPaintCache& cache, HWND owner);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND hwnd() const override { return hwnd_; }
    void invalidate(const Rect& rect) override;
    void elementChanged(const Element& element, const Rect& rect) override;
    void formChanged() override;

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    // Paints the band of a place (form coordinates) into the scratch bitmap and copies it to the window.
    void paintBand(HDC dc, HDC scratchDc, const std::vector<PaintEntry>& entries, const Rect& band);
    void updateDevice(const Rect& rect);
    void reportClientArea();
    // The client area's size: the viewport follows it.
    Size clientSize() const;
    // Where the window stands on the screen, its frame included, for the form's place and size at the scales.
    RECT outerRect(DWORD style, DWORD exStyle) const;
    // The form drawn at the window's scale from its top-left corner, into a client area of the size.
    Viewport viewportFor(Size client) const { return cornerViewport(scale_, client); }
    // The monitor's dots an inch changed (the window moved to another monitor): the form is drawn at the new scale.
    void dpiChanged(int dpi, const RECT& suggested);
    void mouse(UINT message, LPARAM lParam);

    Form& form_;
    EventLoop& loop_;
    GdiPaintCache& cache_;
    HWND hwnd_ = nullptr;
    PaintEntries entries_;
    ViewDamage damage_;
    // Where each band is painted before it is copied to the window; small, and kept while the window shows.
    Dib scratch_;
    std::set<WPARAM> keysDown_;
    TypedCharacters typed_;
    // Where the pointer was last reported: the system also sends a move when a window appears under a pointer
    // that stands still.
    POINT lastPointer_{-1, -1};
    CursorHoldRefresh cursorHold_;
    bool syncing_ = false;
    FirstFrameReport firstFrame_;
    // The form is drawn this many times its design size: the monitor's dots an inch over 96.
    double scale_ = 1.0;
    // What the forms' screen coordinates are to the device's: the primary monitor's scale, which the forms place
    // themselves by.
    double screenScale_ = 1.0;
};

// The window styles of a painted form's window.
DWORD formWindowStyle(const Form& form);
DWORD formWindowExStyle(const Form& form);

} // namespace platform
