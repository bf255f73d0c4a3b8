// What every event loop promises the engine and the forms, written once and run on each back end's loop: timers
// and their periods, the order of events, nested loops for modal windows, posted calls, quitting, and errors that
// reach the handler while the loop goes on.
//
// A back end takes part with a fixture type, made afresh for each test, that has
//   Loop loop;                                   a loop of its own, which the test may quit
//   static constexpr bool kExactClock;           every event comes exactly when due (a virtual clock), so times
//                                                are checked to the tick rather than as "never early"
//   static constexpr std::int64_t kSchedulingUs; how late past the loop's stated resolution a typical event may
//                                                still come on a busy machine
//   std::int64_t nowUs();                        the time on the loop's clock
//   bool runUntil(condition, limitMs);           handles events until the condition holds; tells whether it does
//   void runFor(ms);                             handles events for that long
//   void handleQueued();                         handles what is already queued without waiting, as a message box
//                                                shown after the loop's run would
// Loops on real time drive themselves with RealTimeDriver below, which waits far longer than a test's limit: the
// tests check order, counts and "never early", never how soon something came, so a loaded machine passes them.
#pragma once

#include "core/event_loop.h"
#include "core/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace contracts {

// Lets a loop that runs on the machine's clock handle its events until a condition holds. A timer of its own
// wakes the loop's wait often enough to look at the condition and the deadline.
class RealTimeDriver {
public:
    // Beyond any test's own limit: what a loaded machine may add before the condition holds.
    static constexpr std::int64_t kGraceMs = 20000;

    // waitForEvents handles at least one event, waiting for it; false once the loop can handle no more.
    RealTimeDriver(platform::EventLoop& loop, std::function<bool()> waitForEvents)
        : loop_(loop), waitForEvents_(std::move(waitForEvents))
    {
    }

    std::int64_t nowUs() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
    }

    bool runUntil(const std::function<bool()>& condition, std::int64_t limitMs)
    {
        return runTill(condition, Clock::now() + std::chrono::milliseconds(limitMs + kGraceMs));
    }

    void runFor(std::int64_t ms)
    {
        runTill([] { return false; }, Clock::now() + std::chrono::milliseconds(ms));
    }

private:
    using Clock = std::chrono::steady_clock;

    bool runTill(const std::function<bool()>& condition, Clock::time_point deadline)
    {
        platform::Timer wake(loop_, 5, [] {});
        wake.setEnabled(true);
        while (!condition() && Clock::now() < deadline) {
            if (!waitForEvents_())
                break;
        }
        return condition();
    }

    platform::EventLoop& loop_;
    std::function<bool()> waitForEvents_;
    Clock::time_point start_ = Clock::now();
};

template <class BackEnd>
class EventLoopContract : public ::testing::Test {
protected:
    struct Event {
        std::string name;
        std::int64_t us;
    };

    platform::EventLoop& loop() { return backEnd_.loop; }
    std::int64_t nowUs() { return backEnd_.nowUs(); }
    bool runUntil(const std::function<bool()>& condition, std::int64_t limitMs)
    {
        return backEnd_.runUntil(condition, limitMs);
    }
    void runFor(std::int64_t ms) { backEnd_.runFor(ms); }
    void handleQueued() { backEnd_.handleQueued(); }

    // Records the event with the time it came.
    void log(const std::string& name) { events_.push_back({name, nowUs()}); }
    std::function<void()> recorder(const std::string& name)
    {
        return [this, name] { log(name); };
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const Event& e : events_)
            result.push_back(e.name);
        return result;
    }
    // The named events only, in the order they came.
    std::vector<std::string> namesAmong(const std::vector<std::string>& wanted) const
    {
        std::vector<std::string> result;
        for (const Event& e : events_) {
            if (std::find(wanted.begin(), wanted.end(), e.name) != wanted.end())
                result.push_back(e.name);
        }
        return result;
    }
    // "name@ms" for each event, for the history a loop with an exact clock must give to the tick.
    std::vector<std::string> stamped() const
    {
        std::vector<std::string> result;
        for (const Event& e : events_)
            result.push_back(e.name + "@" + std::to_string(e.us / 1000));
        return result;
    }
    std::size_t count(const std::string& name) const
    {
        return static_cast<std::size_t>(
            std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.name == name; }));
    }
    // The times of the named events.
    std::vector<std::int64_t> timesOf(const std::string& name) const
    {
        std::vector<std::int64_t> result;
        for (const Event& e : events_) {
            if (e.name == name)
                result.push_back(e.us);
        }
        return result;
    }

    // An event never comes before it is due; on an exact clock it comes exactly then.
    static void expectOnTime(std::int64_t cameUs, std::int64_t dueUs, const std::string& what)
    {
        EXPECT_GE(cameUs, dueUs) << what << " came early";
        if constexpr (BackEnd::kExactClock) {
            EXPECT_EQ(cameUs, dueUs) << what;
        }
    }

    // Runs the call once, ms from now, as a timer of the loop's own.
    void after(unsigned ms, std::function<void()> call)
    {
        auto& slot = once_.emplace_back();
        slot = std::make_unique<platform::Timer>(loop(), ms, [&slot, call = std::move(call)] {
            slot->setEnabled(false);
            call();
        });
        slot->setEnabled(true);
    }
    // The call, first logged under name.
    void after(unsigned ms, const std::string& name, std::function<void()> call)
    {
        after(ms, [this, name, call = std::move(call)] {
            log(name);
            call();
        });
    }
    // A safety net for a nested loop that would never end: ends it after ms and notes that it had to.
    void rescueAfter(unsigned ms, const std::unique_ptr<platform::NestedLoop>& modal, bool& rescued)
    {
        after(ms, [&modal, &rescued] {
            rescued = true;
            modal->exit();
        });
    }

    // Takes what the loop's error handler is given, as the program's error box would.
    void collectErrors()
    {
        loop().setErrorHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                log(std::string("error: ") + e.what());
            }
        });
    }

    BackEnd backEnd_;
    std::vector<Event> events_;

private:
    // Made after the loop, so gone before it.
    std::list<std::unique_ptr<platform::Timer>> once_;
};

TYPED_TEST_SUITE_P(EventLoopContract);

// ---- Timers ----

TYPED_TEST_P(EventLoopContract, ATimerStartsDisabledAndFiresEveryIntervalOnceEnabled)
{
    platform::Timer timer(this->loop(), 100, this->recorder("t"));
    this->runFor(250);
    EXPECT_TRUE(this->events_.empty());

    const std::int64_t armed = this->nowUs();
    timer.setEnabled(true);
    ASSERT_TRUE(this->runUntil([&] { return this->count("t") == 3; }, 350));
    const auto times = this->timesOf("t");
    for (std::size_t k = 0; k < times.size(); ++k)
        this->expectOnTime(times[k], armed + static_cast<std::int64_t>(k + 1) * 100'000, "event " + std::to_string(k + 1));
}

TYPED_TEST_P(EventLoopContract, ATimerNeverFiresBeforeItsInterval)
{
    // Among them the 100 ms lockout of the mouse exit, which must not end at 95 ms. Each starts at an odd moment,
    // so that a loop that lets a timer come early to align it to a coarse boundary shows it.
    for (unsigned interval : {100u, 250u, 1000u}) {
        const int rounds = interval >= 1000 ? 3 : 12;
        for (int round = 0; round < rounds; ++round) {
            std::int64_t armed = -1;
            std::int64_t came = -1;
            platform::Timer timer(this->loop(), interval, [&] {
                came = this->nowUs();
                timer.setEnabled(false);
            });
            this->after(1 + 7 * round % 23, [&] {
                armed = this->nowUs();
                timer.setEnabled(true);
            });
            ASSERT_TRUE(this->runUntil([&] { return came >= 0; }, interval + 2000)) << interval << " ms, round " << round;
            this->expectOnTime(came, armed + interval * 1000LL, std::to_string(interval) + " ms, round " + std::to_string(round));
        }
    }
}

TYPED_TEST_P(EventLoopContract, EnablingAnEnabledTimerLeavesItsPeriodAlone)
{
    // Enabled again three times a period, as every counted mouse movement does: the period runs on, where a
    // restart would never let it end.
    platform::Timer timer(this->loop(), 300, this->recorder("t"));
    platform::Timer poke(this->loop(), 100, [&] { timer.setEnabled(true); });
    const std::int64_t armed = this->nowUs();
    timer.setEnabled(true);
    poke.setEnabled(true);
    ASSERT_TRUE(this->runUntil([&] { return this->count("t") == 3; }, 900)) << "the pokes restarted the period";
    const auto times = this->timesOf("t");
    for (std::size_t k = 0; k < times.size(); ++k)
        this->expectOnTime(times[k], armed + static_cast<std::int64_t>(k + 1) * 300'000, "event " + std::to_string(k + 1));
}

TYPED_TEST_P(EventLoopContract, DisablingStopsATimerAndEnablingStartsAFreshPeriod)
{
    platform::Timer timer(this->loop(), 100, this->recorder("t"));
    const std::int64_t armed = this->nowUs();
    timer.setEnabled(true);
    this->after(150, "off", [&] { timer.setEnabled(false); });
    this->after(230, "on", [&] { timer.setEnabled(true); });
    ASSERT_TRUE(this->runUntil([&] { return this->count("t") == 2; }, 400));
    EXPECT_EQ(this->names(), (std::vector<std::string>{"t", "off", "on", "t"}));
    const auto times = this->timesOf("t");
    this->expectOnTime(times[0], armed + 100'000, "the first event");
    this->expectOnTime(times[1], this->timesOf("on")[0] + 100'000, "the event after enabling again");
    if constexpr (TypeParam::kExactClock) {
        EXPECT_EQ(this->stamped(), (std::vector<std::string>{"t@100", "off@150", "on@230", "t@330"}));
    }
}

TYPED_TEST_P(EventLoopContract, ANewIntervalRestartsThePeriodAndTheSameIntervalDoesNot)
{
    platform::Timer timer(this->loop(), 100, this->recorder("t"));
    const std::int64_t armed = this->nowUs();
    timer.setEnabled(true);
    this->after(50, "same", [&] { timer.setInterval(100); });
    this->after(150, "new", [&] { timer.setInterval(40); });
    ASSERT_TRUE(this->runUntil([&] { return this->count("t") == 3; }, 300));
    EXPECT_EQ(this->names(), (std::vector<std::string>{"same", "t", "new", "t", "t"}));
    const auto times = this->timesOf("t");
    const std::int64_t changed = this->timesOf("new")[0];
    this->expectOnTime(times[0], armed + 100'000, "the event the same interval left alone");
    this->expectOnTime(times[1], changed + 40'000, "the first event of the new interval");
    this->expectOnTime(times[2], changed + 80'000, "the second event of the new interval");
    if constexpr (TypeParam::kExactClock) {
        EXPECT_EQ(this->stamped(), (std::vector<std::string>{"same@50", "t@100", "new@150", "t@190", "t@230"}));
    }
}

TYPED_TEST_P(EventLoopContract, AnIntervalOfZeroGivesNoEventsUntilItIsGivenAnother)
{
    platform::Timer timer(this->loop(), 0, this->recorder("t"));
    timer.setEnabled(true);
    this->runFor(300);
    EXPECT_TRUE(this->events_.empty());
    EXPECT_TRUE(timer.enabled());

    // Given an interval later, the enabled timer starts its period then.
    this->after(50, "interval", [&] { timer.setInterval(100); });
    ASSERT_TRUE(this->runUntil([&] { return this->count("t") == 1; }, 200));
    EXPECT_EQ(this->names(), (std::vector<std::string>{"interval", "t"}));
    this->expectOnTime(this->timesOf("t")[0], this->timesOf("interval")[0] + 100'000, "the first event");
    if constexpr (TypeParam::kExactClock) {
        EXPECT_EQ(this->stamped(), (std::vector<std::string>{"interval@350", "t@450"}));
    }
}

TYPED_TEST_P(EventLoopContract, TimersDueTogetherFireInTheOrderTheirPeriodsStarted)
{
    // b every 20 ms, a and c every 60 ms, armed a, b, c: at 60 and 120 ms, all three are due.
    platform::Timer a(this->loop(), 60, this->recorder("a"));
    platform::Timer b(this->loop(), 20, this->recorder("b"));
    platform::Timer c(this->loop(), 60, this->recorder("c"));
    const std::int64_t armed = this->nowUs();
    a.setEnabled(true);
    b.setEnabled(true);
    c.setEnabled(true);
    ASSERT_TRUE(this->runUntil([&] { return this->count("c") == 2; }, 200));
    // Whatever a busy machine delays: the earliest due comes first, and of two due together the one armed first.
    EXPECT_EQ(this->names().front(), "b");
    EXPECT_EQ(this->namesAmong({"a", "c"}), (std::vector<std::string>{"a", "c", "a", "c"}));
    for (const char* name : {"a", "b", "c"}) {
        const auto times = this->timesOf(name);
        const std::int64_t interval = name == std::string("b") ? 20'000 : 60'000;
        for (std::size_t k = 0; k < times.size(); ++k)
            EXPECT_GE(times[k], armed + static_cast<std::int64_t>(k + 1) * interval) << name << " event " << k + 1;
    }
    // A period starts again at each event, so at 60 ms b's period is the youngest.
    if constexpr (TypeParam::kExactClock) {
        EXPECT_EQ(this->stamped(), (std::vector<std::string>{"b@20", "b@40", "a@60", "c@60", "b@60", "b@80", "b@100",
                                                             "a@120", "c@120"}));
    }
}

TYPED_TEST_P(EventLoopContract, AOneMillisecondTimerArmedAfreshAtEachEventKeepsToTheStatedResolution)
{
    // The shuffles' pattern: 90 steps, each disabling its timer first and enabling it again last. No step comes
    // before its millisecond, and the typical step (the median, so that a few steps held up by other programs on
    // a busy machine do not count) comes within the loop's stated resolution of it, give or take scheduling; the
    // system's tick of 15.6 ms would fail it. Once a step leaves the timer disabled, no step follows.
    const std::int64_t resolutionUs = std::chrono::microseconds(this->loop().timerResolution()).count();
    if constexpr (TypeParam::kExactClock) {
        EXPECT_EQ(resolutionUs, 0) << "a loop whose every event comes exactly when due states no resolution";
    }
    std::vector<std::int64_t> gapsUs;
    std::int64_t last = 0;
    platform::Timer step(this->loop(), 1, [&] {
        step.setEnabled(false);
        const std::int64_t now = this->nowUs();
        gapsUs.push_back(now - last);
        last = now;
        if (gapsUs.size() < 90)
            step.setEnabled(true);
    });
    this->runFor(5);
    const std::int64_t start = this->nowUs();
    last = start;
    step.setEnabled(true);
    ASSERT_TRUE(this->runUntil([&] { return gapsUs.size() == 90; }, 1000)) << gapsUs.size() << " steps";
    this->runFor(50);
    EXPECT_EQ(gapsUs.size(), 90u);
    EXPECT_FALSE(step.enabled());

    for (std::size_t k = 0; k < gapsUs.size(); ++k)
        this->expectOnTime(gapsUs[k], 1000, "step " + std::to_string(k + 1));
    std::vector<std::int64_t> sorted = gapsUs;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_LE(sorted[45], 1000 + resolutionUs + TypeParam::kSchedulingUs);
    std::printf("90 steps of 1 ms: %.1f ms in all, median step %.2f ms, slowest %.2f ms\n",
                static_cast<double>(last - start) / 1000, static_cast<double>(sorted[45]) / 1000,
                static_cast<double>(sorted.back()) / 1000);
}

// ---- Nested loops ----

TYPED_TEST_P(EventLoopContract, ANestedLoopKeepsOtherTimersFiringUntilItIsExited)
{
    platform::Timer other(this->loop(), 100, this->recorder("other"));
    std::unique_ptr<platform::NestedLoop> modal;
    platform::Timer closer(this->loop(), 250, [&] {
        this->log("close");
        modal->exit();
    });
    platform::Timer opener(this->loop(), 50, [&] {
        opener.setEnabled(false);
        this->log("open");
        modal = this->loop().makeNestedLoop();
        closer.setEnabled(true);
        modal->exec(); // the handler waits here while the loop goes on
        closer.setEnabled(false);
        this->log("back");
    });
    other.setEnabled(true);
    opener.setEnabled(true);
    const auto otherAfterBack = [&] {
        const auto n = this->names();
        const auto back = std::find(n.begin(), n.end(), "back");
        return std::find(back, n.end(), "other") != n.end();
    };
    ASSERT_TRUE(this->runUntil(otherAfterBack, 500));
    const auto n = this->names();
    const auto open = std::find(n.begin(), n.end(), "open");
    const auto close = std::find(n.begin(), n.end(), "close");
    ASSERT_EQ(open, n.begin());
    ASSERT_NE(close, n.end());
    EXPECT_GE(std::count(open, close, "other"), 1) << "no other timer fired while the nested loop ran";
    EXPECT_LT(close, std::find(n.begin(), n.end(), "back"));
    if constexpr (TypeParam::kExactClock) {
        EXPECT_EQ(this->stamped(), (std::vector<std::string>{"open@50", "other@100", "other@200", "close@300",
                                                             "back@300", "other@300"}));
    }
}

TYPED_TEST_P(EventLoopContract, AHandlerThatArmsItsTimerAfreshGetsEventsWhileItWaitsInANestedLoop)
{
    // An engine step enables its own timer for the next step, then an error box keeps it waiting: the steps go
    // on behind the box. A timer left running is not fired again from inside its own handler.
    for (bool armAfresh : {true, false}) {
        int events = 0;
        bool closed = false;
        std::unique_ptr<platform::NestedLoop> box;
        platform::Timer timer(this->loop(), 100, [&] {
            if (++events > 1)
                return;
            if (armAfresh) {
                timer.setEnabled(false);
                timer.setEnabled(true);
            }
            box = this->loop().makeNestedLoop();
            this->after(1000, [&] { box->exit(); });
            box->exec();
            closed = true;
        });
        timer.setEnabled(true);
        ASSERT_TRUE(this->runUntil([&] { return closed; }, 1200));
        timer.setEnabled(false);
        const char* what = armAfresh ? "armed afresh" : "left running";
        if (!armAfresh) {
            EXPECT_EQ(events, 1) << what;
        } else if constexpr (TypeParam::kExactClock) {
            EXPECT_EQ(events, 10) << what;
        } else {
            EXPECT_GE(events, 2) << what;
        }
    }
}

TYPED_TEST_P(EventLoopContract, AnExitBeforeTheNestedLoopRunsEndsItAtOnce)
{
    // A modal window closed by its own timer while an error box stood in front of it, before its loop ran.
    std::unique_ptr<platform::NestedLoop> modal;
    bool back = false;
    bool rescued = false;
    this->rescueAfter(5000, modal, rescued);
    this->loop().post([&] {
        modal = this->loop().makeNestedLoop();
        modal->exit();
        modal->exec();
        back = true;
    });
    ASSERT_TRUE(this->runUntil([&] { return back; }, 6000));
    EXPECT_FALSE(rescued) << "the loop waited for an exit that had already come";
}

TYPED_TEST_P(EventLoopContract, QuitEndsTheRunAfterTheRunningHandlerAndEveryNestedLoop)
{
    std::unique_ptr<platform::NestedLoop> modal;
    bool rescued = false;
    platform::Timer quitter(this->loop(), 100, [&] {
        this->loop().quit();
        this->log("handler completes");
    });
    platform::Timer opener(this->loop(), 50, [&] {
        opener.setEnabled(false);
        modal = this->loop().makeNestedLoop();
        modal->exec();
        this->log("nested loop ended");
    });
    this->after(5000, [&] {
        rescued = true;
        modal->exit();
        this->loop().quit();
    });
    opener.setEnabled(true);
    quitter.setEnabled(true);
    EXPECT_FALSE(this->loop().quitting());
    this->loop().run();
    EXPECT_TRUE(this->loop().quitting());
    EXPECT_FALSE(rescued) << "the run went on after the quit";
    EXPECT_EQ(this->names(), (std::vector<std::string>{"handler completes", "nested loop ended"}));
    if constexpr (TypeParam::kExactClock) {
        EXPECT_EQ(this->stamped(), (std::vector<std::string>{"handler completes@100", "nested loop ended@100"}));
    }
}

TYPED_TEST_P(EventLoopContract, ACallStillQueuedAtTheQuitNeverRuns)
{
    // Nothing runs after the end was asked for, not even when a box shown after the run handles the queue.
    bool late = false;
    this->loop().post([&] {
        this->loop().post([&] { late = true; });
        this->loop().quit();
    });
    this->loop().run();
    this->handleQueued();
    EXPECT_FALSE(late);
}

// ---- Posted calls ----

TYPED_TEST_P(EventLoopContract, PostedCallsRunAfterTheCurrentHandlerInOrder)
{
    this->loop().post([&] {
        this->loop().post(this->recorder("second"));
        this->log("first");
    });
    this->loop().post(this->recorder("queued before second"));
    ASSERT_TRUE(this->runUntil([&] { return this->count("second") == 1; }, 10));
    EXPECT_EQ(this->names(), (std::vector<std::string>{"first", "queued before second", "second"}));
}

TYPED_TEST_P(EventLoopContract, CallsPostedBeforeANestedLoopRunInsideIt)
{
    // A handler posts its work and waits in a modal window: the work goes on, in order, and a call posted from
    // inside the nested loop comes after those posted before it.
    std::unique_ptr<platform::NestedLoop> modal;
    bool rescued = false;
    this->rescueAfter(5000, modal, rescued);
    this->loop().post([&] {
        modal = this->loop().makeNestedLoop();
        this->loop().post([&] {
            this->log("a");
            this->loop().post(this->recorder("c"));
        });
        this->loop().post([&] {
            this->log("b");
            modal->exit();
        });
        modal->exec();
        this->log("back");
    });
    ASSERT_TRUE(this->runUntil([&] { return this->count("back") == 1 && this->count("c") == 1; }, 6000));
    EXPECT_FALSE(rescued) << "the calls did not run inside the nested loop";
    EXPECT_EQ(this->namesAmong({"a", "b", "c"}), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(this->namesAmong({"b", "back"}), (std::vector<std::string>{"b", "back"}));
}

// ---- Errors ----

TYPED_TEST_P(EventLoopContract, AnErrorFromATimerGoesToTheErrorHandlerAndTheLoopGoesOn)
{
    this->collectErrors();
    int ticks = 0;
    platform::Timer failing(this->loop(), 100, [] { throw std::runtime_error("boom"); });
    platform::Timer steady(this->loop(), 100, [&] { ++ticks; });
    failing.setEnabled(true);
    steady.setEnabled(true);
    ASSERT_TRUE(this->runUntil([&] { return this->count("error: boom") == 2 && ticks >= 2; }, 200));
    EXPECT_TRUE(failing.enabled());
    if constexpr (TypeParam::kExactClock) {
        EXPECT_EQ(this->stamped(), (std::vector<std::string>{"error: boom@100", "error: boom@200"}));
        EXPECT_EQ(ticks, 2);
    }
}

TYPED_TEST_P(EventLoopContract, AnErrorFromAPostedCallGoesToTheErrorHandlerAndTheLoopGoesOn)
{
    this->collectErrors();
    this->loop().post([&] {
        this->loop().post(this->recorder("second"));
        this->log("first");
        throw std::runtime_error("boom");
    });
    this->loop().post(this->recorder("queued before second"));
    ASSERT_TRUE(this->runUntil([&] { return this->count("second") == 1; }, 10));
    EXPECT_EQ(this->names(), (std::vector<std::string>{"first", "error: boom", "queued before second", "second"}));
}

REGISTER_TYPED_TEST_SUITE_P(EventLoopContract, ATimerStartsDisabledAndFiresEveryIntervalOnceEnabled,
                            ATimerNeverFiresBeforeItsInterval, EnablingAnEnabledTimerLeavesItsPeriodAlone,
                            DisablingStopsATimerAndEnablingStartsAFreshPeriod,
                            ANewIntervalRestartsThePeriodAndTheSameIntervalDoesNot,
                            AnIntervalOfZeroGivesNoEventsUntilItIsGivenAnother,
                            TimersDueTogetherFireInTheOrderTheirPeriodsStarted,
                            AOneMillisecondTimerArmedAfreshAtEachEventKeepsToTheStatedResolution,
                            ANestedLoopKeepsOtherTimersFiringUntilItIsExited,
                            AHandlerThatArmsItsTimerAfreshGetsEventsWhileItWaitsInANestedLoop,
                            AnExitBeforeTheNestedLoopRunsEndsItAtOnce,
                            QuitEndsTheRunAfterTheRunningHandlerAndEveryNestedLoop, ACallStillQueuedAtTheQuitNeverRuns,
                            PostedCallsRunAfterTheCurrentHandlerInOrder, CallsPostedBeforeANestedLoopRunInsideIt,
                            AnErrorFromATimerGoesToTheErrorHandlerAndTheLoopGoesOn,
                            AnErrorFromAPostedCallGoesToTheErrorHandlerAndTheLoopGoesOn);

} // namespace contracts
