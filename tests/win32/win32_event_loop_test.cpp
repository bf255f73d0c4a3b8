// The Windows message loop as the program's event loop, run under the real (or Wine's) message queue: timer
// order, the fine resolution a shuffle needs, nested loops, loops of the system's own, posted calls and quitting.
#include "core/timer.h"
#include "win32/win32_event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using platform::Timer;
using platform::Win32EventLoop;
using Clock = std::chrono::steady_clock;

namespace {

// Ends the loop's run after the given time, whatever else happens, so that a fault cannot hang the test.
struct Deadline {
    Deadline(Win32EventLoop& loop, unsigned ms) : timer(loop, ms, [&loop] { loop.quit(); }) { timer.setEnabled(true); }
    Timer timer;
};

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

TEST(Win32EventLoop, TimersDueTogetherFireInTheOrderTheyWereArmedAndNeverEarly)
{
    Win32EventLoop loop;
    const auto start = Clock::now();
    std::vector<std::string> events;
    std::vector<long long> times;
    auto record = [&](const char* name) {
        return [&, name] {
            events.push_back(name);
            times.push_back(msSince(start));
        };
    };
    Timer a(loop, 60, record("a"));
    Timer b(loop, 20, record("b"));
    Timer c(loop, 60, record("c"));
    Timer stop(loop, 150, [&] { loop.quit(); });
    a.setEnabled(true);
    b.setEnabled(true);
    c.setEnabled(true);
    stop.setEnabled(true);
    loop.run();
    // b every 20 ms, a and c every 60 ms: at 60 and 120 ms, three are due together.
    ASSERT_GE(events.size(), 9u);
    const std::vector<std::string> first(events.begin(), events.begin() + 9);
    EXPECT_EQ(first, (std::vector<std::string>{"b", "b", "a", "c", "b", "b", "b", "a", "c"}));
    EXPECT_GE(times[0], 20);
    EXPECT_GE(times[2], 60);
}

TEST(Win32EventLoop, AOneMillisecondTimerArmedAfreshAtEachEventStepsWithinTheStatedResolution)
{
    // The shuffles' pattern: 90 steps, each disabling its timer first and enabling it again last. No step comes
    // before its millisecond, and the typical step (the median, so that a few steps held up by other programs on
    // a busy machine do not count) comes within the stated resolution of it, give or take scheduling; the
    // system's tick of 15.6 ms would fail it.
    Win32EventLoop loop;
    Deadline deadline(loop, 10000);
    std::vector<long long> gapsUs;
    auto last = Clock::now();
    const auto start = last;
    Timer timer(loop, 1, [&] {
        timer.setEnabled(false);
        const auto now = Clock::now();
        gapsUs.push_back(std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
        last = now;
        if (gapsUs.size() < 90)
            timer.setEnabled(true);
        else
            loop.quit();
    });
    timer.setEnabled(true);
    loop.run();
    ASSERT_EQ(gapsUs.size(), 90u);
    for (std::size_t step = 0; step < gapsUs.size(); ++step)
        EXPECT_GE(gapsUs[step], 1000) << "step " << step + 1;
    std::vector<long long> sorted = gapsUs;
    std::sort(sorted.begin(), sorted.end());
    const long long resolutionUs = std::chrono::microseconds(loop.timerResolution()).count();
    constexpr long long schedulingUs = 2000;
    EXPECT_LE(sorted[45], 1000 + resolutionUs + schedulingUs);
    std::printf("90 steps of 1 ms: %lld ms in all, median step %.2f ms, slowest %.2f ms\n", msSince(start),
                static_cast<double>(sorted[45]) / 1000, static_cast<double>(sorted.back()) / 1000);
}

TEST(Win32EventLoop, ANestedLoopKeepsOtherTimersFiringUntilItIsExited)
{
    Win32EventLoop loop;
    Deadline deadline(loop, 5000);
    std::vector<std::string> events;
    std::unique_ptr<platform::NestedLoop> modal;
    int others = 0;
    Timer other(loop, 10, [&] { ++others; });
    Timer closer(loop, 200, [&] {
        events.push_back("close after " + std::to_string(others >= 10 ? 10 : others) + " others");
        modal->exit();
    });
    Timer opener(loop, 10, [&] {
        opener.setEnabled(false);
        events.push_back("open");
        modal = loop.makeNestedLoop();
        closer.setEnabled(true);
        modal->exec();
        closer.setEnabled(false);
        events.push_back("back");
        loop.quit();
    });
    other.setEnabled(true);
    opener.setEnabled(true);
    loop.run();
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close after 10 others", "back"}));
}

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

TEST(Win32EventLoop, QuitEndsTheRunAfterTheRunningHandlerAndEveryNestedLoop)
{
    Win32EventLoop loop;
    Deadline deadline(loop, 5000);
    std::vector<std::string> steps;
    Timer quitter(loop, 100, [&] {
        loop.quit();
        steps.push_back("handler completes");
    });
    Timer opener(loop, 50, [&] {
        opener.setEnabled(false);
        auto modal = loop.makeNestedLoop();
        modal->exec();
        steps.push_back("nested loop ended");
    });
    opener.setEnabled(true);
    quitter.setEnabled(true);
    const auto start = Clock::now();
    loop.run();
    EXPECT_EQ(steps, (std::vector<std::string>{"handler completes", "nested loop ended"}));
    EXPECT_LT(msSince(start), 2000);
}

TEST(Win32EventLoop, PostedCallsRunInOrderAndErrorsGoToTheHandler)
{
    Win32EventLoop loop;
    Deadline deadline(loop, 5000);
    std::vector<std::string> steps;
    loop.setErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            steps.push_back(std::string("error: ") + x.what());
        }
    });
    loop.post([&] {
        loop.post([&] {
            steps.push_back("second");
            loop.quit();
        });
        steps.push_back("first");
        throw std::runtime_error("boom");
    });
    loop.post([&] { steps.push_back("queued before second"); });
    loop.run();
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "error: boom", "queued before second", "second"}));
}

TEST(Win32EventLoop, AnExitBeforeTheNestedLoopRunsEndsItAtOnce)
{
    Win32EventLoop loop;
    Deadline deadline(loop, 3000);
    bool back = false;
    const auto start = Clock::now();
    loop.post([&] {
        auto modal = loop.makeNestedLoop();
        modal->exit();
        modal->exec();
        back = true;
        loop.quit();
    });
    loop.run();
    EXPECT_TRUE(back);
    EXPECT_LT(msSince(start), 1000) << "the loop waited for an exit that had already come";
}
