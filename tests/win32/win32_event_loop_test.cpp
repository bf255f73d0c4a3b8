// The Windows message loop as the program's event loop, run under the real (or Wine's) message queue: the event
// loop's contract, and the system's own message loops that know nothing of ours.
#include "contracts/event_loop_contract.h"
#include "core/timer.h"
#include "win32/win32_event_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

using platform::Timer;
using platform::Win32EventLoop;
using Clock = std::chrono::steady_clock;

namespace {

struct Win32LoopBackEnd {
    static constexpr bool kExactClock = false;
    static constexpr std::int64_t kSchedulingUs = 2000;

    std::int64_t nowUs() const { return driver.nowUs(); }
    bool runUntil(const std::function<bool()>& condition, std::int64_t limitMs)
    {
        return driver.runUntil(condition, limitMs);
    }
    void runFor(std::int64_t ms) { driver.runFor(ms); }
    void handleQueued()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    Win32EventLoop loop;
    contracts::RealTimeDriver driver{loop, [this] { return loop.processNextMessage(); }};
};

// The processor time this process has used, user and kernel, in microseconds.
long long processorUs()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return -1;
    const auto value = [](const FILETIME& t) {
        return (static_cast<long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 10;
    };
    return value(kernel) + value(user);
}

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

namespace contracts {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, EventLoopContract, Win32LoopBackEnd);
} // namespace contracts

TEST(Win32EventLoop, TimersAndPostedCallsGoOnInsideAMessageLoopOfTheSystem)
{
    // A message box runs the system's own loop, which knows nothing of ours: the games go on behind it.
    Win32EventLoop loop;
    int ticks = 0;
    bool posted = false;
    Timer tick(loop, 5, [&] { ++ticks; });
    tick.setEnabled(true);
    loop.post([&] {
        loop.post([&] { posted = true; });
        const auto start = Clock::now();
        MSG message;
        // What MessageBoxW does inside, without a window that a test run could not answer.
        while (msSince(start) < 300 && GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        loop.quit();
    });
    loop.run();
    EXPECT_TRUE(posted);
    EXPECT_GE(ticks, 20) << "a 5 ms timer in 300 ms";
}

TEST(Win32EventLoop, AHandlerWaitingInANestedLoopWhileItsTimerRunsLeavesTheProcessAsleep)
{
    // An error box over a timer's handler that left its timer running: the timer does not fire into its own
    // handler, and its periods pass without the loop waking for them over and over.
    Win32EventLoop loop;
    int events = 0;
    long long usedUs = -1;
    long long waitedUs = 0;
    Timer timer(loop, 10, [&] {
        ++events;
        auto box = loop.makeNestedLoop();
        Timer closer(loop, 1000, [&] { box->exit(); });
        closer.setEnabled(true);
        const long long before = processorUs();
        const auto start = Clock::now();
        box->exec();
        usedUs = processorUs() - before;
        waitedUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        loop.quit();
    });
    timer.setEnabled(true);
    loop.run();
    EXPECT_EQ(events, 1);
    ASSERT_GE(usedUs, 0);
    // Sleeping, it uses next to nothing; a loop that spins uses all the processor it is given.
    EXPECT_LT(usedUs * 5, waitedUs) << usedUs / 1000 << " ms of processor in " << waitedUs / 1000 << " ms";
    std::printf("waiting 1 s in a nested loop over a running timer: %lld ms of processor\n", usedUs / 1000);
}
