// The window system on the Windows API: a window per shown form, the cursor, the shell, and the system's boxes.
#include "win32/win32_window_system.h"

#include "core/application.h"
#include "core/event_loop.h"
#include "core/os_path.h"
#include "win32/dialog_window.h"
#include "win32/form_window.h"
#include "win32/last_error.h"
#include "winapi/system_function.h"
#include "winapi/utf16.h"

#include <shellapi.h>

namespace platform {

Win32WindowSystem::Win32WindowSystem(EventLoop& loop, PictureSource pictures)
    : loop_(loop), cache_(std::move(pictures)), metrics_(cache_)
{
}

Win32WindowSystem::~Win32WindowSystem()
{
    if (disabledOwnerFor_)
        enableDialogOwner(*disabledOwnerFor_);
    releaseCursor();
}

NativeFormWindow* Win32WindowSystem::windowOf(const Form& form) const
{
    const auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
}

NativeFormWindow& Win32WindowSystem::windowFor(Form& form)
{
    auto& window = windows_[&form];
    if (!window) {
        // The other forms stand with the main one: above it, and minimised and ended with it.
        const Form* main = form.application().mainForm();
        const NativeFormWindow* mainWindow = main && main != &form ? windowOf(*main) : nullptr;
        if (hasControls(form))
            window = makeDialogWindow(form, loop_, cache_, dialogOwner_);
        else
            window = std::make_unique<FormWindow>(form, loop_, cache_, mainWindow ? mainWindow->hwnd() : nullptr);
        form.attachView(window.get());
    }
    return *window;
}

HWND Win32WindowSystem::windowOnScreen(const Form* form) const
{
    const NativeFormWindow* window = form ? windowOf(*form) : nullptr;
    if (!window || !IsWindowVisible(window->hwnd()))
        return nullptr;
    return window->hwnd();
}

void Win32WindowSystem::enableOthers(const Form& modal, bool enable)
{
    for (const auto& [form, window] : windows_) {
        if (form != &modal)
            EnableWindow(window->hwnd(), enable ? TRUE : FALSE);
    }
}

void Win32WindowSystem::showForm(Form& form)
{
    NativeFormWindow& window = windowFor(form);
    form.view()->formChanged();
    const HWND hwnd = window.hwnd();
    if (form.modal()) {
        // A modal window stands above the main form's and keeps the others from input until it closes; a
        // dialog over an outside owner keeps that one from input too.
        const bool outsideOwned = dialogOwner_ && GetWindow(hwnd, GW_OWNER) == dialogOwner_;
        if (const HWND owner = windowOnScreen(form.application().mainForm()); owner && owner != hwnd && !outsideOwned)
            SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
        enableOthers(form, false);
        if (outsideOwned && !disabledOwnerFor_) {
            EnableWindow(dialogOwner_, FALSE);
            disabledOwnerFor_ = &form;
        }
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        return;
    }
    // The window appears once the loop runs, after the activation posted before it: a start that ends at once
    // (preview) never draws, and a maximised start never shows its design size.
    loop_.post([this, &form] {
        const NativeFormWindow* shown = windowOf(form);
        if (!shown || !form.shown())
            return;
        const HWND target = shown->hwnd();
        // A window placed wholly off the screen (the table behind the settings dialog) would show nothing there
        // but its button on the taskbar.
        RECT r, screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
        screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
        GetWindowRect(target, &r);
        RECT common;
        if (!IntersectRect(&common, &r, &screen))
            return;
        form.view()->formChanged();
        ShowWindow(target, SW_SHOW);
        SetForegroundWindow(target);
        SetFocus(target);
        keepCursorConfined();
    });
}

void Win32WindowSystem::hideForm(Form& form)
{
    const NativeFormWindow* window = windowOf(form);
    if (!window)
        return;
    if (form.modal() || form.application().modalForm() == &form)
        enableOthers(form, true);
    // Before the dialog hides, so that the system gives the activation back to its owner.
    enableDialogOwner(form);
    if (!IsWindowVisible(window->hwnd()))
        return;
    ShowWindow(window->hwnd(), SW_HIDE);
    giveKeyboardBack(&form);
}

void Win32WindowSystem::giveKeyboardBack(const Form* anyForm) const
{
    if (!anyForm || loop_.quitting())
        return;
    const Application& application = anyForm->application();
    HWND next = windowOnScreen(application.modalForm());
    if (!next)
        next = windowOnScreen(application.mainForm());
    if (next) {
        SetForegroundWindow(next);
        SetFocus(next);
    }
    keepCursorConfined();
}

void Win32WindowSystem::enableDialogOwner(const Form& form)
{
    if (disabledOwnerFor_ != &form)
        return;
    EnableWindow(dialogOwner_, TRUE);
    disabledOwnerFor_ = nullptr;
}

void Win32WindowSystem::keepCursorConfined() const
{
    if (cursorConfined_)
        ClipCursor(&cursorClip_);
}

void Win32WindowSystem::releaseForm(Form& form)
{
    const auto it = windows_.find(&form);
    if (it == windows_.end())
        return;
    enableDialogOwner(form);
    form.attachView(nullptr);
    windows_.erase(it);
}

Size Win32WindowSystem::screenSize() const
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Win32WindowSystem::confineCursor(Form&, Rect screenRect)
{
    cursorClip_ = {screenRect.left, screenRect.top, screenRect.right(), screenRect.bottom()};
    // The pointer goes into the rectangle at once, so that it lies where the table's mouse handling expects it.
    SetCursorPos(cursorClip_.left, cursorClip_.top);
    cursorConfined_ = ClipCursor(&cursorClip_) != FALSE;
}

void Win32WindowSystem::hideCursor()
{
    if (cursorHidden_)
        return;
    ShowCursor(FALSE);
    cursorHidden_ = true;
}

void Win32WindowSystem::releaseCursor()
{
    if (cursorConfined_) {
        ClipCursor(nullptr);
        cursorConfined_ = false;
    }
    if (cursorHidden_) {
        ShowCursor(TRUE);
        cursorHidden_ = false;
    }
}

void Win32WindowSystem::openWithDesktop(std::string_view target)
{
    // Addresses and files go to the shell as they are; no command line is ever built from the text. The shell
    // is loaded here, at the first of these, and not at every start of the screensaver.
    const auto shellExecute = winapi::systemFunction<decltype(::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    shellExecute(nullptr, L"open", winapi::toUtf16(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32WindowSystem::startProgram(const std::string& executable)
{
    const std::wstring path = winapi::toUtf16(executable);
    // The command line names the program alone, quoted, so that a folder with spaces stays one argument.
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

int Win32WindowSystem::showBox(const Form* owner, std::string_view title, std::string_view text, UINT type)
{
    // Above the owner's window, which the box disables while it stands, as every Windows box does; the main
    // form's window stands out of sight in the settings mode, so nothing is placed by it there.
    HWND ownerWindow = windowOnScreen(owner);
    const int answer = MessageBoxW(ownerWindow, winapi::toUtf16(text).c_str(), winapi::toUtf16(title).c_str(), type | MB_SETFOREGROUND);
    giveKeyboardBack(owner);
    return answer;
}

void Win32WindowSystem::errorBox(const Form* owner, std::string_view title, std::string_view text)
{
    showBox(owner, title, text, MB_ICONSTOP | MB_OK);
}

MessageResult Win32WindowSystem::messageBox(const Form* owner, std::string_view title, std::string_view text,
                                            MessageButtons buttons)
{
    const UINT type = buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    return showBox(owner, title, text, type) == IDOK ? MessageResult::Ok : MessageResult::Cancel;
}

} // namespace platform
