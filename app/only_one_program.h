// The single-instance guard: a second start of the program, in any mode, ends at once with exit code 0.
#pragma once

#include "core/instance_lock.h"

#include <memory>

namespace platform {
class Application;
}

class TOnlyOneProgram {
public:
    static constexpr const char* MutexName = "FCD17B00-2DF6-11D6-A722-00105A29D4ED";

    // Takes the lock, or ends the process (platform::ProcessExit with code 0) when another instance holds it.
    // Runs that stand side by side (one per monitor) go on without the lock instead, keeping no statistics and
    // playing no sound, so that no game is counted twice and none of the holder's saves is overwritten; a
    // preview never takes the lock, so that it cannot keep the screensaver itself from counting.
    explicit TOnlyOneProgram(platform::Application& application);

    // The lock outlives the guard: whoever keeps it keeps every later start out, until the process ends.
    std::unique_ptr<platform::InstanceLock> keepLock() { return std::move(lock_); }

private:
    std::unique_ptr<platform::InstanceLock> lock_;
};
