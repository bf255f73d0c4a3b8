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
        if (!owner_.quitting())
            loop_.exec();
    }
    void exit() override { loop_.exit(); }

private:
    const QtEventLoop& owner_;
    QEventLoop loop_;
};

// Short periods need the precise timer; long ones may be coalesced with other wake-ups to save power.
Qt::TimerType timerTypeFor(unsigned intervalMs)
{
    return intervalMs < 50 ? Qt::PreciseTimer : Qt::CoarseTimer;
}

} // namespace

void QtEventLoop::armTimer(Timer& timer)
{
    auto& qtimer = timers_[&timer];
    if (!qtimer) {
        qtimer = std::make_unique<QTimer>();
        QObject::connect(qtimer.get(), &QTimer::timeout, [&timer] { timer.fire(); });
    }
    qtimer->setTimerType(timerTypeFor(timer.interval()));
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
