// The event loop on Qt's: each timer a QTimer, posted calls as queued calls, modal loops as QEventLoops.
#include "qt/qt_event_loop.h"

#include "core/timer.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

namespace {

class QtNestedLoop : public NestedLoop {
public:
    explicit QtNestedLoop(const QtEventLoop& owner) : owner_(owner) {}
    void exec() override
    {
        if (!owner_.quitting() && !exited_)
            loop_.exec();
    }
    // A window may be closed before its loop runs (its timer fired while an error box stood in front of it):
    // the loop must then not start at all, or it would wait for an exit that has already come.
    void exit() override
    {
        exited_ = true;
        loop_.exit();
    }

private:
    const QtEventLoop& owner_;
    QEventLoop loop_;
    bool exited_ = false;
};

} // namespace

void QtEventLoop::armTimer(Timer& timer)
{
    auto& qtimer = timers_[&timer];
    if (!qtimer) {
        qtimer = std::make_unique<QTimer>();
        // Every interval is a promise never to come early (the lockout of the mouse exit is 100 ms, not 95):
        // Qt's coarse timers may fire up to 5 % early, its precise ones never do.
        qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(qtimer.get(), &QTimer::timeout, [&timer] { timer.fire(); });
    }
    qtimer->start(static_cast<int>(std::min<unsigned>(timer.interval(), INT32_MAX)));
}

void QtEventLoop::disarmTimer(Timer& timer)
{
    if (auto it = timers_.find(&timer); it != timers_.end())
        it->second->stop();
}

void QtEventLoop::post(std::function<void()> call)
{
    // Calls still queued when the program ends are dropped: nothing runs after the end was asked for.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, call = std::move(call)] {
            if (!quitting_)
                deliver(call);
        },
        Qt::QueuedConnection);
}

void QtEventLoop::run()
{
    if (!quitting_)
        QCoreApplication::exec();
}

void QtEventLoop::quit()
{
    quitting_ = true;
    // Ends the main loop and every nested one; the running handler completes first.
    QCoreApplication::exit(0);
}

std::unique_ptr<NestedLoop> QtEventLoop::makeNestedLoop()
{
    return std::make_unique<QtNestedLoop>(*this);
}

} // namespace platform
