// The instance lock on Windows: the named mutex, which the system keeps apart for each session and drops with
// the last handle, so a process that dies leaves nothing behind.
#include "core/instance_lock.h"

#include "winapi/handle.h"
#include "winapi/utf16.h"

#include <utility>

namespace platform {

// The open mutex. It is made without an owner and never waited on: that it exists under its name is the lock.
class InstanceLock::SystemLock {
public:
    explicit SystemLock(winapi::Handle mutex) : mutex_(std::move(mutex)) {}

private:
    winapi::Handle mutex_;
};

void InstanceLock::Release::operator()(SystemLock* lock) const
{
    delete lock;
}

namespace system_lock {

InstanceLock::Attempt take(const std::string& name)
{
    InstanceLock::Attempt attempt;
    // The A function, so that the name reaches the system byte for byte as every start of the program passes
    // it, whatever the code page: a program of another build under the same name meets the same mutex.
    winapi::Handle mutex(::CreateMutexA(nullptr, FALSE, name.c_str()));
    const DWORD error = ::GetLastError();
    if (mutex && error == ERROR_ALREADY_EXISTS) {
        attempt.held = false;
        return attempt;
    }
    if (!mutex) {
        // A mutex of that name made by another user of the session, or another kind of object under its name,
        // is still another start's.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE) {
            attempt.held = false;
            return attempt;
        }
        attempt.problem = "the mutex " + name + " cannot be made: " + winapi::errorText(error);
        return attempt;
    }
    attempt.lock.reset(new InstanceLock::SystemLock(std::move(mutex)));
    return attempt;
}

} // namespace system_lock

} // namespace platform
