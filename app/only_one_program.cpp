// The single-instance guard: a second start of the program, in any mode, ends at once with exit code 0.
#include "app/only_one_program.h"

#include "core/application.h"
#include "core/errors.h"

TOnlyOneProgram::TOnlyOneProgram(platform::Application& application)
{
    if (application.instances() == platform::Instances::Preview) {
        application.standAside();
        return;
    }
    lock_ = application.takeInstanceLock(MutexName);
    // A lock that cannot be trusted is no reason not to run, but the user should learn why two may run at once.
    if (!lock_->problem().empty())
        application.printError("varnika: " + lock_->problem()
                               + (lock_->held() && !lock_->locked() ? "; running without the single-instance lock" : ""));
    if (lock_->held())
        return;
    if (application.instances() != platform::Instances::SideBySide)
        throw platform::ProcessExit{0};
    lock_.reset();
    application.standAside();
}
