// The event loop the program runs on: timers, posted calls, nested loops for modal windows, and quitting.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace platform {

class Timer;

// A loop run inside a handler while a modal window is up; other timers keep firing in it.
class NestedLoop {
public:
    virtual ~NestedLoop() = default;
    // Returns after exit(), or at once when the application is quitting.
    virtual void exec() = 0;
    virtual void exit() = 0;
};

class EventLoop {
public:
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    virtual ~EventLoop() = default;

    // Starts the timer's period afresh; the loop then fires it every interval until disarmed.
    virtual void armTimer(Timer& timer) = 0;
    virtual void disarmTimer(Timer& timer) = 0;
    // The timer is going away.
    virtual void releaseTimer(Timer& timer) { disarmTimer(timer); }

    // Runs the call after the current handler, in order of posting.
    virtual void post(std::function<void()> call) = 0;

    // Runs until quit().
    virtual void run() = 0;
    // Ends run() and every nested loop; the running handler completes first.
    virtual void quit() = 0;
    virtual bool quitting() const = 0;

    virtual std::unique_ptr<NestedLoop> makeNestedLoop() = 0;

    // Every handler the loop runs goes through here: an error that escapes it goes to the error handler
    // and the loop goes on. Back ends deliver window events the same way.
    void deliver(const std::function<void()>& handler);
    void setErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

private:
    ErrorHandler errorHandler_;
};

} // namespace platform
