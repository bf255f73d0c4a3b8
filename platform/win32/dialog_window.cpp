// A dialog's window without its controls yet: an empty window of the form's caption and client size that closes
// as the form allows. The native controls replace it.
#include "win32/dialog_window.h"

#include "core/event_loop.h"
#include "core/form.h"
#include "win32/wide_text.h"

namespace platform {

namespace {

class EmptyDialogWindow : public NativeFormWindow {
public:
    EmptyDialogWindow(Form& form, EventLoop& loop) : form_(form), loop_(loop)
    {
        registerClass();
        hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kDialogWindowClass, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                                0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        if (!hwnd_)
            throwLastError("CreateWindowExW");
        formChanged();
    }
    ~EmptyDialogWindow() override { DestroyWindow(hwnd_); }

    HWND hwnd() const override { return hwnd_; }
    void invalidate(const Rect&) override {}
    void formChanged() override
    {
        SetWindowTextW(hwnd_, toWide(form_.caption()).c_str());
        const Rect r = form_.clientRect();
        RECT outer{r.left, r.top, r.right(), r.bottom()};
        AdjustWindowRectEx(&outer, kStyle, FALSE, WS_EX_DLGMODALFRAME);
        SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

private:
    static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

    static void registerClass()
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (GetClassInfoExW(GetModuleHandleW(nullptr), kDialogWindowClass, &wc))
            return;
        wc.lpfnWndProc = &EmptyDialogWindow::procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kDialogWindowClass;
        if (!RegisterClassExW(&wc))
            throwLastError("RegisterClassExW");
    }

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<EmptyDialogWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_CLOSE) {
            // The form decides, through its own close(), whether the close box closes it.
            self->loop_.deliver([self] { self->form_.closeRequested(); });
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    Form& form_;
    EventLoop& loop_;
    HWND hwnd_ = nullptr;
};

} // namespace

std::unique_ptr<NativeFormWindow> makeDialogWindow(Form& form, EventLoop& loop, GdiPaintCache&)
{
    return std::make_unique<EmptyDialogWindow>(form, loop);
}

} // namespace platform
