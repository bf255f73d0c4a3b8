// The instance lock's outcome, whatever system takes it.
#include "core/instance_lock.h"

#include <utility>

namespace platform {

InstanceLock::InstanceLock(const std::string& name) : InstanceLock(system_lock::take(name))
{
}

InstanceLock::InstanceLock(Attempt attempt)
    : lock_(std::move(attempt.lock)), held_(attempt.held), problem_(std::move(attempt.problem))
{
}

InstanceLock::~InstanceLock() = default;

} // namespace platform
