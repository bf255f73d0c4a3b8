// The window system of a run drawn into a window that a host gave (a screensaver daemon's, a preview's): the
// program's screens painted into it together, no window of our own, no box and no input.
#pragma once

#include "core/paint_plan.h"
#include "core/viewport.h"
#include "core/window_system.h"
#include "qt/fonts.h"
#include "qt/qt_painter.h"
#include "qt/x11_host_surface.h"

#include <QImage>
#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class EventLoop;

class HostedWindowSystem : public WindowSystem {
public:
    // Opens the host's window (none: the root window); platform::Error when it cannot be drawn into.
    HostedWindowSystem(EventLoop& loop, std::optional<std::uint32_t> window);
    ~HostedWindowSystem() override;

    // The program's screens are made for a screen of this size; the window shows it scaled to fit.
    static constexpr Size kScreen{1024, 768};

    void showForm(Form& form) override;
    void hideForm(Form& form) override;
    void releaseForm(Form& form) override;
    Size screenSize() const override { return kScreen; }
    const TextMetrics& textMetrics() const override { return metrics_; }
    // The host owns the pointer: it is neither held nor hidden.
    void confineCursor(Form& over, Rect screenRect) override;
    void hideCursor() override {}
    void releaseCursor() override {}
    void openWithDesktop(std::string_view target) override;
    void startProgram(const std::string& executable) override;
    // Nobody could see or answer a box of ours in the host's window: the message goes to standard error,
    // which screensaver daemons keep, and the program goes on.
    void errorBox(const Form* owner, std::string_view title, std::string_view text) override;
    MessageResult messageBox(const Form* owner, std::string_view title, std::string_view text,
                             MessageButtons buttons) override;

    // Called when the host destroys its window: there is nothing left to draw into.
    void onHostGone(std::function<void()> gone) { hostGone_ = std::move(gone); }


private:
    class View;

    // How a form shows in the window: the screen fitted into the window, centred, and the form at its place
    // on that screen, at the same scale.
    Viewport viewportOf(const Form& form) const;
    // The part of the window a form covers: all of it for the maximised one, which fills the bars too.
    Rect formArea(const Form& form) const;
    // The window's rectangle to draw again when something in the form's rectangle changed.
    Rect changedArea(const Form& form, const Rect& rect) const;
    void damage(const Rect& windowRect);
    void paintDamage();
    void hearHost();
    void fitScreen();

    EventLoop& loop_;
    X11HostSurface surface_;
    QSocketNotifier hostNews_;
    PaintCache cache_;
    QtTextMetrics metrics_;
    std::map<Form*, std::unique_ptr<View>> views_;
    // The shown forms, bottom to top.
    std::vector<Form*> stack_;
    std::vector<Rect> damage_;
    bool paintPosted_ = false;
    Viewport screen_;
    bool reportFirstFrame_ = false;
    std::function<void()> hostGone_;
};

} // namespace platform
