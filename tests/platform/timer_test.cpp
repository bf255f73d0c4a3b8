// The timer rules and the virtual clock: order of events, period restarts, and nested loops.
#include "core/timer.h"
#include "headless/virtual_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using platform::Timer;
using platform::VirtualLoop;

namespace {

// Records "name@time" for every event, so a test can state the whole history at once.
struct Log {
    VirtualLoop& loop;
    std::vector<std::string> events;
    auto recorder(std::string name)
    {
        return [this, name] { events.push_back(name + "@" + std::to_string(loop.now())); };
    }
};

} // namespace

TEST(Timer, StartsDisabledAndFiresEveryIntervalOnceEnabled)
{
    VirtualLoop loop;
    Log log{loop, {}};
    Timer timer(loop, 100, log.recorder("t"));
    loop.runFor(1000);
    EXPECT_TRUE(log.events.empty());

    timer.setEnabled(true);
    loop.runFor(350);
    EXPECT_EQ(log.events, (std::vector<std::string>{"t@1100", "t@1200", "t@1300"}));
    EXPECT_EQ(loop.now(), 1350);
}

TEST(Timer, EnablingAnEnabledTimerLeavesItsPeriodAlone)
{
    VirtualLoop loop;
    Log log{loop, {}};
    Timer timer(loop, 3000, log.recorder("reset"));
    timer.setEnabled(true);
    // Enabled again at 1000 and 2500, as every counted mouse movement does: the period runs on.
    loop.at(1000, [&] { timer.setEnabled(true); });
    loop.at(2500, [&] { timer.setEnabled(true); });
    loop.runFor(9000);
    EXPECT_EQ(log.events, (std::vector<std::string>{"reset@3000", "reset@6000", "reset@9000"}));
}

TEST(Timer, DisablingStopsAndEnablingStartsAFreshPeriod)
{
    VirtualLoop loop;
    Log log{loop, {}};
    Timer timer(loop, 100, log.recorder("t"));
    timer.setEnabled(true);
    loop.at(150, [&] { timer.setEnabled(false); });
    loop.at(230, [&] { timer.setEnabled(true); });
    loop.runFor(400);
    EXPECT_EQ(log.events, (std::vector<std::string>{"t@100", "t@330"}));
}

TEST(Timer, ANewIntervalRestartsThePeriodAndTheSameIntervalDoesNot)
{
    VirtualLoop loop;
    Log log{loop, {}};
    Timer timer(loop, 100, log.recorder("t"));
    timer.setEnabled(true);
    loop.at(50, [&] { timer.setInterval(100); });  // the same value: no restart
    loop.at(150, [&] { timer.setInterval(40); });  // a new value: next event 40 ms later
    loop.runFor(240);
    EXPECT_EQ(log.events, (std::vector<std::string>{"t@100", "t@190", "t@230"}));
}

TEST(Timer, IntervalZeroGivesNoEvents)
{
    VirtualLoop loop;
    Log log{loop, {}};
    Timer timer(loop, 0, log.recorder("t"));
    timer.setEnabled(true);
    loop.runFor(10000);
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(timer.enabled());

    // Given an interval later, the enabled timer starts its period then.
    loop.at(10500, [&] { timer.setInterval(1000); });
    loop.runFor(2000);
    EXPECT_EQ(log.events, (std::vector<std::string>{"t@11500"}));
}

TEST(Timer, AHandlerThatDisablesItsTimerFirstRunsOnceUntilEnabledAgain)
{
    VirtualLoop loop;
    int runs = 0;
    Timer* self = nullptr;
    Timer step(loop, 1, [&] {
        self->setEnabled(false);
        if (++runs < 90)
            self->setEnabled(true);
    });
    self = &step;
    step.setEnabled(true);
    loop.runFor(1000);
    EXPECT_EQ(runs, 90);
    EXPECT_FALSE(step.enabled());
}

TEST(VirtualLoop, TimersFireInTimeOrderAndHoursPassWithoutWaiting)
{
    VirtualLoop loop;
    Log log{loop, {}};
    Timer fast(loop, 1, [] {});
    Timer pace(loop, 1500, log.recorder("move"));
    Timer clock(loop, 1000, log.recorder("clock"));
    fast.setEnabled(true);
    pace.setEnabled(true);
    clock.setEnabled(true);
    loop.runFor(3000);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"clock@1000", "move@1500", "clock@2000", "move@3000", "clock@3000"}))
        << "events due at the same moment come in the order their periods were started";

    loop.runFor(10LL * 60 * 60 * 1000);  // ten hours of a 1 ms timer: 36 million events
    EXPECT_EQ(loop.now(), 3000 + 10LL * 60 * 60 * 1000);
}

TEST(VirtualLoop, ANestedLoopKeepsOtherTimersFiringUntilItIsExited)
{
    VirtualLoop loop;
    Log log{loop, {}};
    Timer other(loop, 1000, log.recorder("other"));
    std::unique_ptr<platform::NestedLoop> modal;
    Timer closer(loop, 2500, [&] {
        log.events.push_back("close@" + std::to_string(loop.now()));
        modal->exit();
    });
    Timer opener(loop, 500, [&] {
        opener.setEnabled(false);
        log.events.push_back("open@" + std::to_string(loop.now()));
        modal = loop.makeNestedLoop();
        closer.setEnabled(true);
        modal->exec();  // the handler waits here while the loop goes on
        closer.setEnabled(false);
        log.events.push_back("back@" + std::to_string(loop.now()));
    });
    other.setEnabled(true);
    opener.setEnabled(true);
    loop.runFor(4000);
    EXPECT_EQ(log.events, (std::vector<std::string>{"open@500", "other@1000", "other@2000", "close@3000",
                                                    "back@3000", "other@3000", "other@4000"}));
}

TEST(VirtualLoop, QuitEndsTheRunAfterTheRunningHandlerAndEveryNestedLoop)
{
    VirtualLoop loop;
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
    loop.run();
    EXPECT_EQ(steps, (std::vector<std::string>{"handler completes", "nested loop ended"}));
    EXPECT_EQ(loop.now(), 100);
}

TEST(VirtualLoop, AnErrorInAHandlerGoesToTheErrorHandlerAndTheLoopGoesOn)
{
    VirtualLoop loop;
    std::vector<std::string> errors;
    loop.setErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            errors.push_back(x.what() + std::string("@") + std::to_string(loop.now()));
        }
    });
    int ticks = 0;
    Timer failing(loop, 100, [&] { throw std::runtime_error("boom"); });
    Timer steady(loop, 100, [&] { ++ticks; });
    failing.setEnabled(true);
    steady.setEnabled(true);
    loop.runFor(200);
    EXPECT_EQ(errors, (std::vector<std::string>{"boom@100", "boom@200"}));
    EXPECT_EQ(ticks, 2);
}

TEST(VirtualLoop, PostedCallsRunAfterTheCurrentHandlerInOrder)
{
    VirtualLoop loop;
    std::vector<std::string> steps;
    loop.post([&] {
        loop.post([&] { steps.push_back("second"); });
        steps.push_back("first");
    });
    loop.post([&] { steps.push_back("queued before second"); });
    loop.runFor(0);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "queued before second", "second"}));
}

TEST(VirtualLoop, AnExitBeforeTheNestedLoopRunsEndsItAtOnce)
{
    // A modal window closed by its own timer while an error box stood in front of it, before its loop ran.
    VirtualLoop loop;
    bool back = false;
    loop.post([&] {
        auto modal = loop.makeNestedLoop();
        modal->exit();
        modal->exec();
        back = true;
    });
    loop.runFor(10);
    EXPECT_TRUE(back);
}

TEST(Timer, AHandlerThatArmsItsTimerAfreshGetsEventsWhileItWaitsInANestedLoop)
{
    // An engine step enables its own timer for the next step, then an error box keeps it waiting: the steps go
    // on behind the box. A timer left running is not fired again from inside its own handler here.
    for (bool armAfresh : {true, false}) {
        VirtualLoop loop;
        int events = 0;
        std::unique_ptr<platform::NestedLoop> box;
        Timer timer(loop, 100, [&] {
            if (++events > 1)
                return;
            if (armAfresh) {
                timer.setEnabled(false);
                timer.setEnabled(true);
            }
            box = loop.makeNestedLoop();
            loop.at(loop.now() + 1000, [&] { box->exit(); });
            box->exec();
        });
        timer.setEnabled(true);
        loop.runFor(1050);
        EXPECT_EQ(events, armAfresh ? 10 : 1) << (armAfresh ? "armed afresh" : "left running");
    }
}

TEST(VirtualLoop, AOneMillisecondTimerArmedAfreshAtEachEventStepsEveryMillisecond)
{
    // The shuffles' pattern: each of 90 steps disables its timer first and enables it again last. With no
    // resolution to round to, the steps come exactly one interval apart.
    VirtualLoop loop;
    EXPECT_EQ(loop.timerResolution().count(), 0);
    std::vector<std::int64_t> times;
    Timer timer(loop, 1, [&] {
        timer.setEnabled(false);
        times.push_back(loop.now());
        if (times.size() < 90)
            timer.setEnabled(true);
    });
    loop.runFor(5);
    timer.setEnabled(true);
    loop.runFor(1000);
    ASSERT_EQ(times.size(), 90u);
    for (std::size_t step = 0; step < times.size(); ++step)
        EXPECT_EQ(times[step], 5 + static_cast<std::int64_t>(step) + 1) << "step " << step + 1;
}
