// The instance lock on Windows is the named mutex: the rules every system's lock keeps, with the mutex gone once
// its holder let go or was killed; and what only the mutex has: another kind of object under its name, and the
// name every build of the program asks for.
#include "contracts/instance_lock_contract.h"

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

// The session's named mutex; another process is this test program started again.
class SessionMutex {
public:
    std::string name(const char* what) const { return testName(what); }

    std::unique_ptr<InstanceLock> take(const std::string& name) const { return std::make_unique<InstanceLock>(name); }

    class Holder {
    public:
        explicit Holder(const std::string& name)
            : process_(L"--hold " + std::wstring(name.begin(), name.end())),
              holding_(process_.started() && process_.readLine() == "held")
        {
        }
        bool holding() const { return holding_; }
        void kill()
        {
            process_.kill();
            holding_ = false;
        }

    private:
        OwnProcess process_;
        bool holding_;
    };

    Holder holdElsewhere(const std::string& name) const { return Holder(name); }

    std::string tryElsewhere(const std::string& name) const
    {
        OwnProcess second(L"--hold " + std::wstring(name.begin(), name.end()));
        if (!second.started())
            return "not started";
        const std::string said = second.readLine();
        // A refused start ends by itself; a holder waits to be killed.
        if (said == "refused" && second.exitCode() != 0)
            return "refused, and then did not end well";
        return said;
    }

    // Nothing: the system drops the mutex with the last handle to it.
    void expectLeftAfterRelease(const std::string& name) const { EXPECT_FALSE(mutexExists(name)); }
};

} // namespace

namespace instance_lock_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Windows, InstanceLockContract, SessionMutex);
} // namespace instance_lock_contract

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
