// The event loop's one shared rule: an error that escapes a handler goes to the error box, and the loop goes on.
#include "core/event_loop.h"

namespace platform {

void EventLoop::deliver(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        if (!errorHandler_)
            throw;
        errorHandler_(std::current_exception());
    }
}

} // namespace platform
