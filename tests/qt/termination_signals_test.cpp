// The termination signals on the Qt loop: a signal that the loop takes up asks the program to end and nothing
// more, and one that a held-up loop does not take up ends the process by itself soon after, with exit code 0.
#include "qt/termination_signals.h"
#include "support/child_process.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Runs the work in a child that has its own Qt application and the signals taken; what it says, or why not.
std::string withSignals(const std::function<std::string(bool& asked)>& work)
{
    return inChild([&]() -> std::string {
        int argc = 1;
        char name[] = "termination_signals_test";
        char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        bool asked = false;
        platform::TerminationSignals taken([&asked] { asked = true; });
        return work(asked);
    }, 20);
}

TEST(TerminationSignals, ASignalTheLoopTakesUpAsksTheProgramToEndAndNothingMore)
{
    for (int sent : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sent);
        const std::string said = withSignals([sent](bool& asked) -> std::string {
            ::kill(::getpid(), sent);
            for (int i = 0; i < 1000 && !asked; ++i)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            // Well past the deadline: the program ends in its own time once the loop has the request.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return asked ? "asked, and lived on" : "not asked";
        });
        EXPECT_EQ(said, "asked, and lived on");
    }
}

TEST(TerminationSignals, ALoopThatDoesNotTakeTheSignalUpIsNotWaitedFor)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string said = withSignals([](bool&) -> std::string {
        ::kill(::getpid(), SIGTERM);
        // A loop held up for seconds, as by a hung file or a library loading on a busy machine.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        return "lived on";
    });
    // Ended by itself with exit code 0, before saying anything, and long before the loop would have come back.
    EXPECT_EQ(said, "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
