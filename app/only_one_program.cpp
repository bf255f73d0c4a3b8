// The single-instance guard: a second start of the program, in any mode, ends at once with exit code 0.
#include "app/only_one_program.h"

#include "core/errors.h"

TOnlyOneProgram::TOnlyOneProgram() : lock_(std::make_unique<platform::InstanceLock>(MutexName))
{
    if (!lock_->held())
        throw platform::ProcessExit{0};
}
