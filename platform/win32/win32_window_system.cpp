// The window system on the Windows API: a window per shown form, the cursor, the shell, and the system's boxes.
#include "win32/win32_window_system.h"

#include "core/application.h"
#include "core/event_loop.h"
#include "core/os_path.h"
#include "win32/box_window.h"
#include "win32/dialog_window.h"
#include "win32/dpi.h"
#include "win32/form_window.h"
#include "win32/last_error.h"
#include "winapi/system_function.h"
#include "winapi/utf16.h"

#include <algorithm>

#include <shellapi.h>

namespace platform {

Win32WindowSystem::Win32WindowSystem(EventLoop& loop, PictureSource pictures)
    : loop_(loop),
      cache_(std::move(pictures)),
      metrics_(cache_),
      mirrors_(loop, cache_, [] { return designScreenSize(); },
               [this](Point onScreen) { return heldPointer(onScreen); }, [this] { monitorsChanged(); })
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
    // A window that hands its input to another form leaves every window open to input.
    if (modal.inputTarget())
        return;
    for (const auto& [form, window] : windows_) {
        if (form != &modal)
            EnableWindow(window->hwnd(), enable ? TRUE : FALSE);
    }
}

void Win32WindowSystem::showForm(Form& form)
{
    NativeFormWindow& window = windowFor(form);
    form.view()->formChanged();
    if (!hasControls(form))
        mirrors_.show(form);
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
        // A box stands in the middle of the screen, where the window would stand over it: Wine puts a window the
        // program shows above a topmost box whatever the program asks, so the window stays off the screen until
        // it closes, and the box keeps the keyboard. The games go on behind the box all the same.
        if (!boxes_.empty())
            return;
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        return;
    }
    // The window appears once the loop runs, after the activation posted before it: a start that ends at once
    // (preview) never draws, and a maximised start never shows its design size.
    loop_.post([this, &form] {
        bringOnScreen(form);
        // Covering its monitor, the form is the screensaver: no other monitor may go on showing the desktop.
        const NativeFormWindow* shown = windowOf(form);
        if (shown && IsWindowVisible(shown->hwnd()) && form.windowState() == WindowState::Maximized &&
            form.borderStyle() == BorderStyle::None)
            mirrors_.cover(form);
    });
}

void Win32WindowSystem::bringOnScreen(const Form& form)
{
    const NativeFormWindow* shown = windowOf(form);
    if (!shown || !form.shown())
        return;
    const HWND target = shown->hwnd();
    if (IsWindowVisible(target))
        return;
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
    if (!boxes_.empty()) {
        ShowWindow(target, SW_SHOWNOACTIVATE);
        raiseOpenBox();
        return;
    }
    ShowWindow(target, SW_SHOW);
    SetForegroundWindow(target);
    SetFocus(target);
    keepCursorConfined();
}

void Win32WindowSystem::hideForm(Form& form)
{
    mirrors_.hide(form);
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

void Win32WindowSystem::raiseOpenBox() const
{
    if (!boxes_.empty())
        bringBoxToFront(boxes_.back()->box());
}

void Win32WindowSystem::giveKeyboardBack(const Form* anyForm) const
{
    // While a box stands, the keyboard is the box's: a result window closing behind it must not take it away.
    if (!boxes_.empty()) {
        raiseOpenBox();
        return;
    }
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
    mirrors_.release(form);
    const auto it = windows_.find(&form);
    if (it == windows_.end())
        return;
    enableDialogOwner(form);
    form.attachView(nullptr);
    windows_.erase(it);
}

void Win32WindowSystem::monitorsChanged()
{
    for (const auto& [form, window] : windows_) {
        if (form->shown() && form->windowState() == WindowState::Maximized)
            window->formChanged();
    }
    mirrors_.follow();
    keepCursorConfined();
}

Point Win32WindowSystem::heldPointer(Point onScreen) const
{
    if (!cursorConfined_)
        return onScreen;
    // The rectangle is the screen's own pixels; the forms' screen is in theirs.
    const double scale = dpiScale(systemDpi());
    const auto toForms = [scale](LONG device) { return static_cast<int>(device / scale); };
    return {std::clamp(onScreen.x, toForms(cursorClip_.left), toForms(cursorClip_.right - 1)),
            std::clamp(onScreen.y, toForms(cursorClip_.top), toForms(cursorClip_.bottom - 1))};
}

Size Win32WindowSystem::screenSize() const
{
    // In the forms' own pixels: on a screen of more dots an inch each is drawn larger, so fewer of them fit.
    return designScreenSize();
}

void Win32WindowSystem::confineCursor(Form&, Rect screenRect)
{
    // In the screen's own pixels at every scale: the small square stays inside the input catcher, which only
    // grows with the scale.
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
    // A box opened while the table is still on its way to the screen (a failure at the start) would stand alone,
    // and the topmost table shown after it would cover it: the table comes first, so the box stands above it.
    if (owner && owner->shown())
        bringOnScreen(*owner);
    // Above the owner's window, which the box disables while it stands, as every Windows box does; the main
    // form's window stands out of sight in the settings mode, so nothing is placed by it there. Topmost, so that
    // neither the full-screen table nor a result window shown while it stands covers it.
    HWND ownerWindow = windowOnScreen(owner);
    BoxWindowWatch watch;
    boxes_.push_back(&watch);
    const int answer = MessageBoxW(ownerWindow, winapi::toUtf16(text).c_str(), winapi::toUtf16(title).c_str(),
                                   type | MB_SETFOREGROUND | MB_TOPMOST);
    boxes_.pop_back();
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
