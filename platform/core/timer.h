// A timer: an interval in milliseconds, an enabled flag and a handler run on the loop's thread.
#pragma once

#include <functional>

namespace platform {

class EventLoop;

class Timer {
public:
    Timer(EventLoop& loop, unsigned intervalMs, std::function<void()> onTimer);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool enabled() const { return enabled_; }
    // Enabling an enabled timer leaves its period undisturbed.
    void setEnabled(bool enabled);

    unsigned interval() const { return interval_; }
    // A different interval starts the period afresh; an interval of 0 gives no events.
    void setInterval(unsigned intervalMs);

    // Called by the loop when the period has elapsed.
    void fire();
    // The handler of this arming is running (the loop fires no timer again from inside its own handler).
    bool firing() const { return firing_; }

private:
    void update();

    EventLoop& loop_;
    unsigned interval_;
    std::function<void()> onTimer_;
    bool enabled_ = false;
    bool firing_ = false;
};

} // namespace platform
