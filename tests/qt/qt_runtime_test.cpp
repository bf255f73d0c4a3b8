// The Qt back end's runtime: the command line kept whole, the toolkit's own texts in Russian, timers that
// never come early, and nested loops that keep an exit which came before them.
#include "core/timer.h"
#include "qt/qt_runtime.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

platform::QtRuntime* runtime = nullptr;

// Runs the Qt loop until the condition holds or the time is up.
bool runUntil(const std::function<bool()>& condition, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

} // namespace

TEST(QtRuntime, TheModeSeesTheArgumentsAsTheyWereGiven)
{
    // "-reverse" is one of the toolkit's own options: it must neither vanish nor turn the layout around.
    EXPECT_EQ(runtime->environment().arguments, (std::vector<std::string>{"-reverse", "/p", "-style", "fusion"}));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST(QtRuntime, WhatTheToolkitDrawsItselfIsInRussian)
{
    QMessageBox box(QMessageBox::NoIcon, "Внимание", "?", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), "Отмена");
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text().remove('&').section('\t', 0, 0);
    EXPECT_TRUE(items.contains("Вставить")) << items.join(", ").toStdString();
}

TEST(QtRuntime, TimersNeverFireBeforeTheirInterval)
{
    // Among them the 100 ms lockout of the mouse exit, which must not end at 95 ms.
    for (unsigned interval : {100u, 250u, 1000u}) {
        const int rounds = interval >= 1000 ? 3 : 12;
        for (int round = 0; round < rounds; ++round) {
            qint64 elapsedNs = -1;
            QElapsedTimer clock;
            platform::Timer timer(runtime->loop(), interval, [&] {
                elapsedNs = clock.nsecsElapsed();
                timer.setEnabled(false);
            });
            // Start at an odd moment, so that an early timer aligned to a coarse boundary would show.
            QTimer::singleShot(7 * round % 23, [&] {
                clock.start();
                timer.setEnabled(true);
            });
            ASSERT_TRUE(runUntil([&] { return elapsedNs >= 0; }, static_cast<int>(interval) + 2000));
            EXPECT_GE(elapsedNs, qint64(interval) * 1'000'000) << interval << " ms, round " << round;
        }
    }
}

TEST(QtRuntime, AOneMillisecondTimerArmedAfreshAtEachEventKeepsToTheStatedResolution)
{
    // The shuffles' pattern: 90 steps, each disabling its timer first and enabling it again last. No step comes
    // before its millisecond, and the typical step (the median, so that a few steps held up by other programs on
    // a busy machine do not count) comes within the loop's stated resolution of it, give or take scheduling.
    const qint64 resolutionNs = std::chrono::nanoseconds(runtime->loop().timerResolution()).count();
    constexpr qint64 schedulingNs = 2'000'000;
    std::vector<qint64> gapsNs;
    QElapsedTimer clock;
    platform::Timer timer(runtime->loop(), 1, [&] {
        timer.setEnabled(false);
        gapsNs.push_back(clock.nsecsElapsed());
        clock.start();
        if (gapsNs.size() < 90)
            timer.setEnabled(true);
    });
    clock.start();
    timer.setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return gapsNs.size() == 90; }, 5000)) << gapsNs.size() << " steps";
    for (std::size_t step = 0; step < gapsNs.size(); ++step)
        EXPECT_GE(gapsNs[step], 1'000'000) << "step " << step + 1;
    std::vector<qint64> sorted = gapsNs;
    std::nth_element(sorted.begin(), sorted.begin() + 45, sorted.end());
    EXPECT_LE(sorted[45], 1'000'000 + resolutionNs + schedulingNs);
}

TEST(QtRuntime, AnExitBeforeTheNestedLoopRunsEndsItAtOnce)
{
    bool stuck = false;
    auto modal = runtime->loop().makeNestedLoop();
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        stuck = true;
        modal->exit();
    });
    rescue.start(2000);
    modal->exit();
    modal->exec();
    EXPECT_FALSE(stuck) << "the loop waited for an exit that had already come";
}

TEST(QtRuntime, AHandlerThatArmsItsTimerAfreshGetsEventsWhileItWaitsInANestedLoop)
{
    // An engine step enables its own timer for the next step, then an error box keeps it waiting: the steps
    // go on behind the box. The virtual loop of the tests promises the same.
    int events = 0;
    std::unique_ptr<platform::NestedLoop> box;
    platform::Timer timer(runtime->loop(), 20, [&] {
        if (++events > 1)
            return;
        timer.setEnabled(false);
        timer.setEnabled(true);
        box = runtime->loop().makeNestedLoop();
        QTimer::singleShot(500, [&] { box->exit(); });
        box->exec();
    });
    timer.setEnabled(true);
    runUntil([&] { return false; }, 600);
    timer.setEnabled(false);
    EXPECT_GE(events, 10);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    char program[] = "varnika", reverse[] = "-reverse", preview[] = "/p", style[] = "-style", fusion[] = "fusion";
    char* arguments[] = {program, reverse, preview, style, fusion, nullptr};
    int count = 5;
    platform::QtRuntime qt(count, arguments);
    runtime = &qt;
    return RUN_ALL_TESTS();
}
