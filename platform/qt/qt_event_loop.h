// The event loop on Qt's: each timer a QTimer, posted calls as queued calls, modal loops as QEventLoops.
#pragma once

#include "core/event_loop.h"

#include <QTimer>

#include <memory>
#include <unordered_map>

namespace platform {

class QtEventLoop : public EventLoop {
public:
    // Qt's precise timers count in whole milliseconds.
    std::chrono::milliseconds timerResolution() const override { return std::chrono::milliseconds{1}; }
    void armTimer(Timer& timer) override;
    void disarmTimer(Timer& timer) override;
    void releaseTimer(Timer& timer) override { timers_.erase(&timer); }
    void post(std::function<void()> call) override;
    void run() override;
    void quit() override;
    bool quitting() const override { return quitting_; }
    std::unique_ptr<NestedLoop> makeNestedLoop() override;

private:
    std::unordered_map<Timer*, std::unique_ptr<QTimer>> timers_;
    bool quitting_ = false;
};

} // namespace platform
