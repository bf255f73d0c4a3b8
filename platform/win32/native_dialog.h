// The settings dialog's window on native controls: the tab control with its pages, the controls on them, and
// the labels, frames and pictures painted over the pages.
#pragma once

#include "win32/dialog_painting.h"
#include "win32/native_control.h"
#include "win32/native_form_window.h"

#include <map>
#include <memory>
#include <vector>

namespace platform {

class EventLoop;
class GdiPaintCache;
class NativeTabs;

class NativeDialog : public NativeFormWindow, private ControlHost {
public:
    // An outside owner (a window of another program) owns the dialog, which is centred on it.
    NativeDialog(Form& form, EventLoop& loop, GdiPaintCache& cache, HWND outsideOwner = nullptr);
    ~NativeDialog() override;

    HWND hwnd() const override { return hwnd_; }
    // A label's caption or a picture changed: its place on its page is painted again.
    void invalidate(const Rect& rect) override;
    void formChanged() override;

    // The control that shows the element, for tests that drive the window as a user would.
    HWND controlOf(const Element& element) const;
    // The window of the page the element lies on (the dialog's own for one on no page).
    HWND surfaceOf(const Element& element) const;

private:
    // A window that painted elements are drawn on: the dialog's client area or one page.
    struct Surface {
        HWND hwnd;
        const Element* sheet; // nullptr for the dialog's own client area
    };

    EventLoop& loop() override { return loop_; }
    DialogPainting& painting() override { return painting_; }
    void paintBackdrop(HWND control, HDC dc) override;
    Color backdropColor(const Element& element) override;
    void turnPage(int direction) override;

    void createControls();
    // Destroys the controls and the pages, leaving the dialog's own window.
    void destroyControls();
    void dpiChanged(int dpi, const RECT& suggested);
    // Where the window of this outer size stands: centred on the outside owner, kept on the owner's monitor.
    POINT placeOverOwner(SIZE outer) const;
    HWND createSurface(const Element& sheet, const RECT& area);
    const Surface& surfaceFor(const Element& element) const;
    // The form point that the surface's top-left corner shows.
    Point originOf(const Surface& surface) const;
    void paintSurface(const Surface& surface, HDC dc, const RECT& area);
    NativeControl* controlAt(HWND hwnd) const;
    // Messages that the dialog and its pages both take from their controls; false when it is none of them.
    bool fromControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK dialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK surfaceProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    Form& form_;
    EventLoop& loop_;
    DialogPainting painting_;
    HWND outsideOwner_ = nullptr;
    HWND hwnd_ = nullptr;
    // What the forms' screen coordinates are to the device's: the primary monitor's scale.
    double screenScale_ = 1.0;
    std::vector<Surface> surfaces_;
    NativeTabs* tabs_ = nullptr;
    std::vector<std::unique_ptr<NativeControl>> controls_;
    std::map<HWND, NativeControl*> byWindow_;
};

} // namespace platform
