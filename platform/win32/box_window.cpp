// The window of a system message box while it stands, found as the thread activates it.
#include "win32/box_window.h"

namespace platform {

namespace {

// The innermost watch of this thread: the hook has no other way to reach it.
thread_local BoxWindowWatch* innermost = nullptr;

bool isDialogClass(HWND window)
{
    wchar_t name[16];
    return GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, L"#32770") == 0;
}

} // namespace

BoxWindowWatch::BoxWindowWatch() : outer_(innermost)
{
    innermost = this;
    hook_ = SetWindowsHookExW(WH_CBT, &BoxWindowWatch::onCbt, nullptr, GetCurrentThreadId());
}

BoxWindowWatch::~BoxWindowWatch()
{
    if (hook_)
        UnhookWindowsHookEx(hook_);
    innermost = outer_;
}

LRESULT CALLBACK BoxWindowWatch::onCbt(int code, WPARAM wParam, LPARAM lParam)
{
    BoxWindowWatch* watch = innermost;
    if (code == HCBT_ACTIVATE && watch && !watch->box_) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (isDialogClass(window))
            watch->box_ = window;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void bringBoxToFront(HWND box)
{
    if (!box)
        return;
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(box);
    // The box's own focus: its button, which Return presses.
    if (const HWND button = GetNextDlgTabItem(box, nullptr, FALSE))
        SetFocus(button);
}

} // namespace platform
