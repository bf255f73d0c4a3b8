// The event loop on the Windows message loop: timers wake the loop's own wait, and reach the system's message
// loops (a message box, a window being moved) as messages to a hidden window, as posted calls do everywhere.
#include "win32/win32_event_loop.h"

#include "core/timer.h"
#include "win32/dialog_window.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <mmsystem.h>

namespace platform {

namespace {

constexpr UINT kTimersDue = WM_APP + 1;
// The window timer that stands in for the waitable timer while a message loop of the system's runs.
constexpr UINT_PTR kBackstopTimer = 1;
constexpr UINT kCallPosted = WM_APP + 2;
constexpr const wchar_t* kWindowClass = L"VarnikaLoop";

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

HANDLE makeWaitableTimer()
{
    // The high-resolution kind does not follow the system's tick at all; systems before Windows 10 1803 (and
    // Wine) may not have it, and a plain one then follows the tick that timeBeginPeriod raised.
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer)
        timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (!timer)
        throwLastError("CreateWaitableTimerW");
    return timer;
}

class Win32NestedLoop : public NestedLoop {
public:
    explicit Win32NestedLoop(Win32EventLoop& owner) : owner_(owner) {}
    void exec() override
    {
        while (!exited_ && !owner_.quitting()) {
            if (!owner_.processNextMessage())
                return;
        }
    }
    // A window may be closed before its loop runs (its timer fired while an error box stood in front of it):
    // the loop must then not start at all, or it would wait for an exit that has already come.
    void exit() override
    {
        exited_ = true;
        // Whatever the loop waits in, it looks at the flag again.
        owner_.post([] {});
    }

private:
    Win32EventLoop& owner_;
    bool exited_ = false;
};

} // namespace

Win32EventLoop::Win32EventLoop()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(instance, kWindowClass, &wc)) {
        wc.lpfnWndProc = &Win32EventLoop::procedure;
        wc.hInstance = instance;
        wc.lpszClassName = kWindowClass;
        if (!RegisterClassExW(&wc))
            throwLastError("RegisterClassExW");
    }
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
    if (!window_)
        throwLastError("CreateWindowExW");
    periodRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    waitableTimer_ = makeWaitableTimer();
}

Win32EventLoop::~Win32EventLoop()
{
    KillTimer(window_, kBackstopTimer);
    CloseHandle(waitableTimer_);
    if (periodRaised_)
        timeEndPeriod(1);
    DestroyWindow(window_);
}

LRESULT CALLBACK Win32EventLoop::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32EventLoop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        switch (message) {
        case WM_TIMER:
            // A window timer repeats until it is killed; the next wake sets it again.
            KillTimer(hwnd, kBackstopTimer);
            self->wakeArmed_ = {};
            self->fireDueTimers();
            return 0;
        case kTimersDue:
            self->fireDueTimers();
            return 0;
        case kCallPosted:
            self->runPostedCall();
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32EventLoop::armTimer(Timer& timer)
{
    armed_[&timer] = Armed{Clock::now() + std::chrono::milliseconds(timer.interval()), sequence_++};
    scheduleWake();
}

void Win32EventLoop::disarmTimer(Timer& timer)
{
    armed_.erase(&timer);
}

void Win32EventLoop::scheduleWake()
{
    if (armed_.empty())
        return;
    const auto earliest = std::min_element(armed_.begin(), armed_.end(), [](const auto& a, const auto& b) {
                              return a.second.due < b.second.due;
                          })->second.due;
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(earliest - Clock::now());
    if (wait.count() <= 0) {
        PostMessageW(window_, kTimersDue, 0, 0);
        return;
    }
    // Each call is a request to Wine's server (a system call on Windows), and a pass over the timers asks for the
    // same wake once for each timer it fires.
    if (earliest == wakeArmed_)
        return;
    // Relative, in units of 100 ns; rounded up, so that the wake never comes before the timer is due.
    LARGE_INTEGER due;
    due.QuadPart = -((wait.count() + 99) / 100);
    if (!SetWaitableTimer(waitableTimer_, &due, 0, nullptr, nullptr, FALSE))
        throwLastError("SetWaitableTimer");
    // Rounded up as well; the system makes anything under its least interval that interval.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    if (!SetTimer(window_, kBackstopTimer, static_cast<UINT>(std::min<long long>(ms, USER_TIMER_MAXIMUM)), nullptr))
        throwLastError("SetTimer");
    wakeArmed_ = earliest;
}

void Win32EventLoop::fireDueTimers()
{
    if (quitting_)
        return;
    const auto now = Clock::now();
    std::vector<std::pair<Armed, Timer*>> due;
    for (auto& [timer, armed] : armed_) {
        if (armed.due > now)
            continue;
        // A timer whose handler is running (and waits in a nested loop) does not fire again from inside it. Its
        // period passes all the same: left due, it would have the loop wake for it again at once, and the process
        // would spin for as long as the handler waits.
        if (timer->firing()) {
            armed = Armed{now + std::chrono::milliseconds(timer->interval()), sequence_++};
            continue;
        }
        due.emplace_back(armed, timer);
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a.first.due != b.first.due ? a.first.due < b.first.due : a.first.sequence < b.first.sequence;
    });
    for (const auto& [armed, timer] : due) {
        // An earlier handler may have disarmed, rearmed or destroyed it.
        const auto it = armed_.find(timer);
        if (it == armed_.end() || it->second.sequence != armed.sequence || quitting_)
            continue;
        // The next period starts now: an event never comes sooner than its interval after the last.
        it->second = Armed{Clock::now() + std::chrono::milliseconds(timer->interval()), sequence_++};
        // The handler may wait in a nested loop (a modal window): the other timers' wake is set before it runs.
        scheduleWake();
        timer->fire();
    }
    scheduleWake();
}

void Win32EventLoop::post(std::function<void()> call)
{
    calls_.push_back(std::move(call));
    PostMessageW(window_, kCallPosted, 0, 0);
}

void Win32EventLoop::runPostedCall()
{
    if (calls_.empty())
        return;
    std::function<void()> call = std::move(calls_.front());
    calls_.pop_front();
    // Calls still queued when the program ends are dropped: nothing runs after the end was asked for.
    if (!quitting_)
        deliver(call);
}

bool Win32EventLoop::processNextMessage()
{
    MSG message;
    for (;;) {
        // The timer first when both are there: a steady stream of messages must not hold the timers up.
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &waitableTimer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) {
            wakeArmed_ = {};
            fireDueTimers();
            return true;
        }
        if (woke == WAIT_FAILED)
            throwLastError("MsgWaitForMultipleObjectsEx");
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            break;
    }
    if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (message.hwnd) {
        // The keys of a dialog go through its dialog manager: ours, and a message box of the system's, whose own
        // loop is not the one running when a modal window of ours waits inside it (a result window opened behind
        // an error box), and whose Return would otherwise press nothing.
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        wchar_t name[32];
        const bool dialog = root && GetClassNameW(root, name, 32) &&
                            (std::wstring_view(name) == kDialogWindowClass || std::wstring_view(name) == L"#32770");
        if (dialog && IsDialogMessageW(root, &message))
            return true;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

void Win32EventLoop::run()
{
    while (!quitting_ && processNextMessage()) {
    }
    // The quit message has done its work: a box shown after the run (or a loop made later on this thread)
    // must not take it for its own end.
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void Win32EventLoop::quit()
{
    quitting_ = true;
    // Ends the main loop and every nested one, the system's own (a message box) too, which pass the quit
    // message on to the loop outside them; the running handler completes first.
    PostQuitMessage(0);
}

std::unique_ptr<NestedLoop> Win32EventLoop::makeNestedLoop()
{
    return std::make_unique<Win32NestedLoop>(*this);
}

} // namespace platform
