// The window system of a run drawn into a window that a host gave (a screensaver daemon's, a preview's): the
// program's screens painted into it together, no window of our own, no box and no input.
#pragma once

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

    // The picture of the whole window as last drawn, for tests.
    const QImage& picture() const { return picture_; }

private:
    class View;

    // Where a form's point lands in the window: the screen fitted into the window, centred.
    Rect toWindow(const Form& form, const Rect& rect) const;
    Rect formArea(const Form& form) const;
    void damage(const Rect& windowRect);
    void paintDamage();
    void hearHost();
    void fitScreen();

    EventLoop& loop_;
    X11HostSurface surface_;
    QSocketNotifier hostNews_;
    PaintCache cache_;
    QtTextMetrics metrics_;
    QImage picture_;
    std::map<Form*, std::unique_ptr<View>> views_;
    // The shown forms, bottom to top.
    std::vector<Form*> stack_;
    std::vector<Rect> damage_;
    bool paintPosted_ = false;
    Point origin_;
    bool reportFirstFrame_ = false;
    std::function<void()> hostGone_;
};

} // namespace platform
