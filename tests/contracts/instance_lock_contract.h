// The rules every system's instance lock keeps, written once and run on each system: one holder at a time, in
// this process or another, and a holder that lets go or is killed leaves nothing that keeps the next one out.
//
// A test program instantiates the suite with a type of its own system, System, that knows where the lock lives
// and how to hold it from another process. It gives:
//   std::string name(const char* what)                 a lock name that no other test running beside it takes
//   std::unique_ptr<InstanceLock> take(name)           one attempt at the lock in this process
//   Holder holdElsewhere(name)                         another process that takes the lock and keeps it until
//                                                      killed; Holder has bool holding() and void kill()
//   std::string tryElsewhere(name)                     what another process's attempt comes to: "held" or
//                                                      "refused"
//   void expectLeftAfterRelease(name)                  checks what the system keeps of a lock its holder let go
#pragma once

#include "core/instance_lock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace instance_lock_contract {

template <class System>
class InstanceLockContract : public ::testing::Test {
protected:
    System system;
};

TYPED_TEST_SUITE_P(InstanceLockContract);

TYPED_TEST_P(InstanceLockContract, ASecondHolderInThisProcessIsRefusedWhileTheFirstLives)
{
    const std::string name = this->system.name("same");
    auto first = this->system.take(name);
    EXPECT_TRUE(first->held());
    EXPECT_EQ(first->problem(), "");
    EXPECT_TRUE(first->locked());
    const auto second = this->system.take(name);
    EXPECT_FALSE(second->held());
    EXPECT_EQ(second->problem(), "");
    EXPECT_TRUE(this->system.take(name + "-other")->held());

    first.reset();
    this->system.expectLeftAfterRelease(name);
    EXPECT_TRUE(this->system.take(name)->held());
}

TYPED_TEST_P(InstanceLockContract, AHolderInAnotherProcessRefusesThisOneUntilItIsKilled)
{
    const std::string name = this->system.name("other");
    auto holder = this->system.holdElsewhere(name);
    ASSERT_TRUE(holder.holding());
    EXPECT_FALSE(this->system.take(name)->held());
    // Killed, it leaves nothing behind that could keep the next start out.
    holder.kill();
    this->system.expectLeftAfterRelease(name);
    EXPECT_TRUE(this->system.take(name)->held());
}

TYPED_TEST_P(InstanceLockContract, ThisProcessHoldingRefusesAnother)
{
    const std::string name = this->system.name("mine");
    const auto mine = this->system.take(name);
    ASSERT_TRUE(mine->held());
    EXPECT_EQ(this->system.tryElsewhere(name), "refused");
    EXPECT_EQ(this->system.tryElsewhere(name + "-other"), "held");
}

REGISTER_TYPED_TEST_SUITE_P(InstanceLockContract, ASecondHolderInThisProcessIsRefusedWhileTheFirstLives,
                            AHolderInAnotherProcessRefusesThisOneUntilItIsKilled, ThisProcessHoldingRefusesAnother);

} // namespace instance_lock_contract
