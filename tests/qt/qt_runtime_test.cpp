// The Qt back end's runtime: the command line kept whole, the toolkit's own texts in Russian, and the event loop's
// contract on Qt's loop.
#include "contracts/event_loop_contract.h"
#include "qt/qt_event_loop.h"
#include "qt/qt_runtime.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

platform::QtRuntime* runtime = nullptr;

// A loop of its own for each test, on the runtime's application, so that a test may quit it.
struct QtLoopBackEnd {
    static constexpr bool kExactClock = false;
    static constexpr std::int64_t kSchedulingUs = 2000;

    ~QtLoopBackEnd()
    {
        // Calls still queued for this loop must not reach the next test's.
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    }
    std::int64_t nowUs() const { return driver.nowUs(); }
    bool runUntil(const std::function<bool()>& condition, std::int64_t limitMs)
    {
        return driver.runUntil(condition, limitMs);
    }
    void runFor(std::int64_t ms) { driver.runFor(ms); }
    void handleQueued() { QCoreApplication::processEvents(); }

    platform::QtEventLoop loop;
    contracts::RealTimeDriver driver{loop, [] {
                                         QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                         return true;
                                     }};
};

} // namespace

namespace contracts {
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, EventLoopContract, QtLoopBackEnd);
} // namespace contracts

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
