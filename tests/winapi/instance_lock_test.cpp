// The instance lock on Windows is the named mutex: a second holder, in this process or another, is refused
// while the first lives, and the lock goes with its holder, killed or not.
#include "core/instance_lock.h"

#include "app/only_one_program.h"
#include "own_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <windows.h>

using platform::InstanceLock;

namespace {

// A name no other test program running beside this one uses.
std::string testName(const char* what)
{
    return std::string("varnika-test-") + what + "-" + std::to_string(::GetCurrentProcessId());
}

// Whether a mutex of that name exists in the session now.
bool mutexExists(const std::string& name)
{
    const HANDLE mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    if (mutex == nullptr)
        return false;
    ::CloseHandle(mutex);
    return true;
}

// In the child: takes the lock and says whether it holds it; a holder keeps it until it is killed.
int holdInChild(const std::string& name)
{
    InstanceLock lock(name);
    tellParent(lock.held() ? "held" : "refused");
    if (lock.held())
        ::Sleep(INFINITE);
    return 0;
}

} // namespace

TEST(MutexLock, ASecondHolderInThisProcessIsRefusedWhileTheFirstLives)
{
    const std::string name = testName("same");
    auto first = std::make_unique<InstanceLock>(name);
    EXPECT_TRUE(first->held());
    EXPECT_TRUE(first->problem().empty()) << first->problem();
    EXPECT_FALSE(InstanceLock(name).held());
    EXPECT_TRUE(InstanceLock(name + "-other").held());
    first.reset();
    EXPECT_FALSE(mutexExists(name));
    EXPECT_TRUE(InstanceLock(name).held());
}

TEST(MutexLock, AHolderInAnotherProcessRefusesThisOneUntilItIsKilled)
{
    const std::string name = testName("other");
    OwnProcess holder(L"--hold " + std::wstring(name.begin(), name.end()));
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.readLine(), "held");
    EXPECT_FALSE(InstanceLock(name).held());
    // Killed, it leaves nothing behind that could keep the next start out.
    holder.kill();
    EXPECT_TRUE(InstanceLock(name).held());
}

TEST(MutexLock, ThisProcessHoldingRefusesAnother)
{
    const std::string name = testName("mine");
    const InstanceLock mine(name);
    ASSERT_TRUE(mine.held());
    OwnProcess second(L"--hold " + std::wstring(name.begin(), name.end()));
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.readLine(), "refused");
    EXPECT_EQ(second.exitCode(), 0);
}

TEST(MutexLock, AnotherKindOfObjectUnderTheNameCountsAsAnotherStart)
{
    const std::string name = testName("event");
    const HANDLE event = ::CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(event, nullptr);
    const InstanceLock lock(name);
    EXPECT_FALSE(lock.held());
    EXPECT_TRUE(lock.problem().empty()) << lock.problem();
    ::CloseHandle(event);
}

TEST(MutexLock, TheProgramsLockIsTheMutexOfItsOwnName)
{
    ASSERT_FALSE(mutexExists(TOnlyOneProgram::MutexName)) << "a program is running in this session";
    {
        const InstanceLock lock(TOnlyOneProgram::MutexName);
        ASSERT_TRUE(lock.held());
        // Another build of the program, or any program that asks for the mutex by its name, finds it.
        EXPECT_TRUE(mutexExists("FCD17B00-2DF6-11D6-A722-00105A29D4ED"));
    }
    EXPECT_FALSE(mutexExists(TOnlyOneProgram::MutexName));
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--hold")
        return holdInChild(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
