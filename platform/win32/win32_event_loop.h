// The event loop on the Windows message loop: timers and posted calls arrive as messages to a hidden window, so
// they keep coming inside any message loop, the system's own (a message box, a window being moved) included.
#pragma once

#include "core/event_loop.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>

#include <windows.h>

namespace platform {

class Win32EventLoop : public EventLoop {
public:
    Win32EventLoop();
    ~Win32EventLoop() override;
    Win32EventLoop(const Win32EventLoop&) = delete;
    Win32EventLoop& operator=(const Win32EventLoop&) = delete;

    // 1 ms. The system's tick (SetTimer, about 15.6 ms) would stretch the 90 steps of a shuffle at the fastest
    // pace from a tenth of a second to a second and a half, so the loop raises the system's timer resolution to
    // 1 ms with timeBeginPeriod for as long as it lives and wakes for the earliest due timer on a waitable timer.
    // Nothing polls: between events the process sleeps in the system's waits.
    std::chrono::milliseconds timerResolution() const override { return std::chrono::milliseconds{1}; }
    void armTimer(Timer& timer) override;
    void disarmTimer(Timer& timer) override;
    void post(std::function<void()> call) override;
    void run() override;
    void quit() override;
    bool quitting() const override { return quitting_; }
    std::unique_ptr<NestedLoop> makeNestedLoop() override;

    // Gets and handles the next message: false once the thread's quit message came (it is put back for the
    // loops outside). Dialog windows take their keyboard messages first.
    bool processNextMessage();

private:
    using Clock = std::chrono::steady_clock;
    struct Armed {
        Clock::time_point due;
        std::uint64_t sequence;
    };

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Fires every timer that is due, earliest first (in arming order at the same time), then waits for the next.
    void fireDueTimers();
    void runPostedCall();
    // Sets the waitable timer for the earliest due timer.
    void scheduleWake();
    void waitForTimers();

    HWND window_ = nullptr;
    bool periodRaised_ = false;
    HANDLE waitableTimer_ = nullptr;
    HANDLE stopEvent_ = nullptr;
    std::thread waiter_;
    std::unordered_map<Timer*, Armed> armed_;
    std::uint64_t sequence_ = 0;
    std::deque<std::function<void()>> calls_;
    bool quitting_ = false;
};

} // namespace platform
