// The window system of a run drawn into a window that a host gave (a screensaver daemon's, a preview's): the
// program's screens painted into it together, no window of our own, no box and no input.
#pragma once

#include "core/first_frame_report.h"
#include "core/hosted_screen.h"
#include "core/window_system.h"
#include "qt/fonts.h"
#include "qt/qt_painter.h"
#include "qt/x11_host_surface.h"

#include <QImage>
#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

class EventLoop;

class HostedWindowSystem : public WindowSystem {
public:
    // Opens the host's window (none: the root window); platform::Error when it cannot be drawn into.
    HostedWindowSystem(EventLoop& loop, std::optional<std::uint32_t> window);
    ~HostedWindowSystem() override;

    static constexpr Size kScreen = HostedScreen::kScreen;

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
    // Fits the screen to the host's window as it is now, and the canvas to the part of it that is drawn.
    void fit();
    void damage(const Rect& windowRect);
    void paintDamage();
    void hearHost();

    EventLoop& loop_;
    X11HostSurface surface_;
    QSocketNotifier hostNews_;
    PaintCache cache_;
    QtTextMetrics metrics_;
    std::vector<Rect> damage_;
    bool paintPosted_ = false;
    HostedScreen screen_;
    FirstFrameReport firstFrame_;
    std::function<void()> hostGone_;
};

} // namespace platform
