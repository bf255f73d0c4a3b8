// Keeping a hold on the pointer that the system may let go of without saying so.
#pragma once

#include <windows.h>

#include <chrono>

namespace platform {

// Under Wine a release meant for an earlier change of the foreground window can arrive after the hold was asked
// for again: the pointer then roams while the system still reports it held, and even reports it inside the
// rectangle. Nothing tells the program, so while the mouse moves the rectangle the system reports is asked for
// again, a few times a second at most; a hold that stands is left as it was, a lost one comes back and brings the
// pointer into the rectangle.
class CursorHoldRefresh {
public:
    void pointerMoved();

private:
    static constexpr std::chrono::milliseconds kInterval{200};
    std::chrono::steady_clock::time_point lastAsked_{};
};

} // namespace platform
