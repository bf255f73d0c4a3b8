// The window system of the preview in the Screen Saver settings: the program's screens painted together into a
// child window of ours over the little monitor Windows gives, scaled to fit it; no box, no input, no cursor.
#pragma once

#include "core/hosted_screen.h"
#include "core/window_system.h"
#include "win32/gdi_hosted_screen.h"
#include "win32/gdi_paint_cache.h"
#include "win32/gdi_painter.h"

#include <functional>
#include <string>

#include <windows.h>

namespace platform {

class PreviewWindowSystem : public WindowSystem {
public:
    // Makes the child window over the whole client area of the host's window.
    PreviewWindowSystem(PictureSource pictures, HWND host);
    ~PreviewWindowSystem() override;
    PreviewWindowSystem(const PreviewWindowSystem&) = delete;
    PreviewWindowSystem& operator=(const PreviewWindowSystem&) = delete;

    void showForm(Form& form) override { painted_.screen().show(form); }
    void hideForm(Form& form) override { painted_.screen().hide(form); }
    void releaseForm(Form& form) override { painted_.screen().release(form); }
    Size screenSize() const override { return HostedScreen::kScreen; }
    const TextMetrics& textMetrics() const override { return metrics_; }
    // The settings page owns the pointer: it is neither held nor hidden.
    void confineCursor(Form&, Rect) override {}
    void hideCursor() override {}
    void releaseCursor() override {}
    // The preview shows the table alone, and nothing on it opens an address or starts the program.
    void openWithDesktop(std::string_view) override {}
    void startProgram(const std::string&) override {}
    // Nobody could answer a box over the settings page's little monitor: the message goes to the application's
    // line for failures, and the games go on.
    void errorBox(const Form* owner, std::string_view title, std::string_view text) override;
    MessageResult messageBox(const Form* owner, std::string_view title, std::string_view text,
                             MessageButtons buttons) override;

    // Called when the host's window is destroyed, and ours with it as its child: there is nothing left to draw
    // into.
    void onHostGone(std::function<void()> gone) { hostGone_ = std::move(gone); }

    HWND hwnd() const { return hwnd_; }

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    GdiPaintCache cache_;
    GdiTextMetrics metrics_;
    HWND hwnd_ = nullptr;
    GdiHostedScreen painted_;
    std::function<void()> hostGone_;
};

} // namespace platform
