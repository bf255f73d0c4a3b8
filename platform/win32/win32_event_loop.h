// The event loop on the Windows message loop: timers wake the loop's own wait, and reach the system's message
// loops (a message box, a window being moved) as messages to a hidden window, as posted calls do everywhere.
#pragma once

#include "core/event_loop.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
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
    // 1 ms with timeBeginPeriod for as long as it lives and wakes for the earliest due timer on a waitable timer
    // that its own loops wait on beside the messages. Inside a message loop of the system's, which waits for
    // messages alone, the timers come from a window timer at its least interval (10 ms) instead: a thread to
    // turn the waitable timer into messages would cost more memory under Wine than the rest of the loop.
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

    HWND window_ = nullptr;
    bool periodRaised_ = false;
    HANDLE waitableTimer_ = nullptr;
    std::unordered_map<Timer*, Armed> armed_;
    std::uint64_t sequence_ = 0;
    // The wake both timers are set for and have not yet given; none once either has.
    Clock::time_point wakeArmed_{};
    std::deque<std::function<void()>> calls_;
    bool quitting_ = false;
};

} // namespace platform
