// The single-instance guard: a second start of the program, in any mode, ends at once with exit code 0.
#include "app/only_one_program.h"

#include "core/errors.h"

#include <iostream>

TOnlyOneProgram::TOnlyOneProgram() : lock_(std::make_unique<platform::InstanceLock>(MutexName))
{
    // A lock that cannot be trusted is no reason not to run, but the user should learn why two may run at once.
    if (!lock_->problem().empty())
        std::cerr << "varnika: " << lock_->problem() << "; running without the single-instance lock\n";
    if (!lock_->held())
        throw platform::ProcessExit{0};
}
