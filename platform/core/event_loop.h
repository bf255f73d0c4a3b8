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

// Timers. An interval is the least wait: a timer never fires before its interval has passed since it was
// armed or last fired, and never more than once per interval. How much later than that an event may come on an
// idle system is the loop's timer resolution; an interval shorter than the resolution means "as soon as the
// system's timers allow". So a 1 ms timer that its handler arms afresh at every event, as each of the engine's
// shuffles does for its 90 steps, takes from 90 x 1 ms to 90 x (1 ms + resolution) in all:
// - the virtual loop of the tests: resolution 0, every event exactly when due on its clock;
// - the Qt loop: 1 ms, the granularity of Qt's precise timers;
// - a Windows loop may choose. SetTimer goes no lower than 10 ms and follows the system's tick, about 15.6 ms
//   unless a program asks for finer, so a shuffle takes some 1.4 s: a back end that lives with that, as
//   Windows programs of this kind do, states about 16 ms. One that raises the tick with timeBeginPeriod(1) for
//   as long as it runs and waits on a high-resolution waitable timer (or a multimedia timer) states 1 ms.
// The program counts on no more than that: a coarser resolution only stretches the time that a game takes
// (a pace of 1 ms in the settings file too), never its course.
class EventLoop {
public:
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    virtual ~EventLoop() = default;

    // How late past its interval a timer event may come on an idle system; see above.
    virtual std::chrono::milliseconds timerResolution() const = 0;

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
