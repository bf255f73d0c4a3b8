// The window system on the Windows API: a window per shown form, the cursor, the shell, and the system's boxes.
#pragma once

#include "core/window_system.h"
#include "win32/gdi_paint_cache.h"
#include "win32/gdi_painter.h"
#include "win32/monitor_mirrors.h"
#include "win32/native_form_window.h"

#include <map>
#include <vector>
#include <memory>

namespace platform {

class EventLoop;
class BoxWindowWatch;

class Win32WindowSystem : public WindowSystem {
public:
    Win32WindowSystem(EventLoop& loop, PictureSource pictures);
    ~Win32WindowSystem() override;

    void showForm(Form& form) override;
    void hideForm(Form& form) override;
    void releaseForm(Form& form) override;
    Size screenSize() const override;
    const TextMetrics& textMetrics() const override { return metrics_; }
    void confineCursor(Form& over, Rect screenRect) override;
    void hideCursor() override;
    void releaseCursor() override;
    void openWithDesktop(std::string_view target) override;
    void startProgram(const std::string& executable) override;
    void errorBox(const Form* owner, std::string_view title, std::string_view text) override;
    MessageResult messageBox(const Form* owner, std::string_view title, std::string_view text,
                             MessageButtons buttons) override;

    // The window that shows the form, if it has one.
    NativeFormWindow* windowOf(const Form& form) const;

    // A window of another program (the Screen Saver settings page) that the settings dialog stands over, modal:
    // the owner takes no input while the dialog is up.
    void setDialogOwner(HWND owner) { dialogOwner_ = owner; }

private:
    NativeFormWindow& windowFor(Form& form);
    // The window of a form that has one on the screen, or nothing.
    HWND windowOnScreen(const Form* form) const;
    // While a modal form is up, every other window of ours takes no input, as Windows does for a modal dialog.
    void enableOthers(const Form& modal, bool enable);
    // After a box or a modal window of ours closes, the keyboard goes to the modal window still up, else to the
    // main form.
    void giveKeyboardBack(const Form* anyForm) const;
    int showBox(const Form* owner, std::string_view title, std::string_view text, UINT type);
    // Puts a shown form's window on the screen if it is not there yet, with the keyboard unless a box stands.
    void bringOnScreen(const Form& form);
    // Puts the innermost box that stands back above every window, with the keyboard.
    void raiseOpenBox() const;
    // The system lets go of a confined pointer when the foreground window changes (Wine at once, Windows on a
    // desktop switch): confining again after each change of ours keeps it held.
    void keepCursorConfined() const;

    // The outside owner takes input again once the dialog that disabled it goes.
    void enableDialogOwner(const Form& form);
    // The monitors changed while the table covers them: the table covers the primary one as it is now, every other
    // one gets its mirror, and the pointer is held again (Wine lets go of it when the desktop changes size).
    void monitorsChanged();
    // Where a pointer that shows at a point of the forms' screen counts: held, at the nearest point of the
    // rectangle it is held in.
    Point heldPointer(Point onScreen) const;

    EventLoop& loop_;
    GdiPaintCache cache_;
    GdiTextMetrics metrics_;
    std::map<const Form*, std::unique_ptr<NativeFormWindow>> windows_;
    bool cursorConfined_ = false;
    RECT cursorClip_{};
    bool cursorHidden_ = false;
    // The boxes that stand, the innermost last.
    std::vector<const BoxWindowWatch*> boxes_;
    HWND dialogOwner_ = nullptr;
    // The dialog whose window the outside owner is disabled for, if any.
    const Form* disabledOwnerFor_ = nullptr;
    // Last, so that the mirrors go before the forms' windows and the cache they paint with.
    MonitorMirrors mirrors_;
};

} // namespace platform
