// The single-instance guard: a second start of the program, in any mode, ends at once with exit code 0.
#pragma once

#include "core/instance_lock.h"

#include <memory>

class TOnlyOneProgram {
public:
    static constexpr const char* MutexName = "FCD17B00-2DF6-11D6-A722-00105A29D4ED";

    // Takes the lock, or ends the process (platform::ProcessExit with code 0) when another instance holds it.
    TOnlyOneProgram();

    // The lock outlives the guard: whoever keeps it keeps every later start out, until the process ends.
    std::unique_ptr<platform::InstanceLock> keepLock() { return std::move(lock_); }

private:
    std::unique_ptr<platform::InstanceLock> lock_;
};
