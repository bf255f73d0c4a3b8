// The per-user instance lock on POSIX, a lock file: the rules every system's lock keeps, with the file left
// behind by a holder that let go; and what only a lock file has: kept where no other user can reach it, found in
// the same place whatever the session's variables say, and one for each machine that shares a home folder.
#include "contracts/instance_lock_contract.h"

#include "support/child_process.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::InstanceLock;
namespace fs = std::filesystem;

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/varnika-lock-test-XXXXXX";
        root = ::mkdtemp(pattern);
        ASSERT_EQ(::chmod(root.c_str(), 0700), 0);
        folder = root / "locks";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path lockFile(const char* name = "name") const { return folder / InstanceLock::fileName(name); }

    fs::path root;
    fs::path folder;
};

// Forks a child that runs the setup, takes the lock and waits until killed; returns its pid once it holds the
// lock, or -1 when it could not take it. A setup that returns false ends the child before it tries. The lock
// that take() makes is left to the child's death, which is what frees it.
pid_t holdInChild(const std::function<bool()>& setup, const std::function<bool()>& take)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        char held = '0';
        if (setup()) {
            held = take() ? '1' : '0';
            [[maybe_unused]] auto n = ::write(ready[1], &held, 1);
            ::pause();
        }
        [[maybe_unused]] auto n = ::write(ready[1], &held, 1);
        ::_exit(0);
    }
    char held = 0;
    [[maybe_unused]] auto n = ::read(ready[0], &held, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (held == '1')
        return pid;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

void killChild(pid_t child)
{
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// A lock file in a private folder of the test's own; another process is a forked child.
class PosixLock {
public:
    PosixLock()
    {
        char pattern[] = "/tmp/varnika-lock-test-XXXXXX";
        root_ = ::mkdtemp(pattern);
        ::chmod(root_.c_str(), 0700);
    }
    ~PosixLock() { fs::remove_all(root_); }
    PosixLock(const PosixLock&) = delete;
    PosixLock& operator=(const PosixLock&) = delete;

    std::string name(const char* what) const { return what; }

    std::unique_ptr<InstanceLock> take(const std::string& name) const
    {
        return std::make_unique<InstanceLock>(name, folder());
    }

    class Holder {
    public:
        explicit Holder(pid_t child) : child_(child) {}
        ~Holder() { kill(); }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        bool holding() const { return child_ > 0; }
        void kill()
        {
            if (child_ > 0)
                killChild(child_);
            child_ = -1;
        }

    private:
        pid_t child_;
    };

    Holder holdElsewhere(const std::string& name) const
    {
        return Holder(holdInChild([] { return true; }, [&] { return (new InstanceLock(name, folder()))->held(); }));
    }

    std::string tryElsewhere(const std::string& name) const
    {
        return inChild([&] { return std::string(InstanceLock(name, folder()).held() ? "held" : "refused"); });
    }

    // The lock file stays; only the system's lock on it went with its holder.
    void expectLeftAfterRelease(const std::string& name) const
    {
        EXPECT_TRUE(fs::exists(folder() / InstanceLock::fileName(name)));
    }

private:
    fs::path folder() const { return root_ / "locks"; }

    fs::path root_;
};

} // namespace

namespace instance_lock_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Posix, InstanceLockContract, PosixLock);
} // namespace instance_lock_contract

TEST_F(InstanceLockTest, TheFolderAndTheLockFileArePrivateToTheUser)
{
    InstanceLock lock("name", folder);
    for (const fs::path& made : {folder, lockFile()}) {
        SCOPED_TRACE(made);
        struct stat st {};
        ASSERT_EQ(::lstat(made.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
}

TEST_F(InstanceLockTest, AFolderThatIsNotSafeIsNotUsedAndDoesNotBlockTheStart)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // puts something unsafe at the folder's place
        const char* problem;
    };
    const fs::path elsewhere = root / "elsewhere";
    const Case cases[] = {
        {"open to others", [](const fs::path& f) { fs::create_directory(f); ::chmod(f.c_str(), 0777); },
         "is open to other users"},
        {"open to the group", [](const fs::path& f) { fs::create_directory(f); ::chmod(f.c_str(), 0770); },
         "is open to other users"},
        {"a link to a private folder",
         [&](const fs::path& f) {
             fs::create_directory(elsewhere);
             ::chmod(elsewhere.c_str(), 0700);
             fs::create_directory_symlink(elsewhere, f);
         },
         "is not a folder of its own"},
        {"a file", [](const fs::path& f) { std::ofstream(f) << "x"; }, "is not a folder of its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(folder);
        InstanceLock first("name", folder);
        EXPECT_TRUE(first.held());
        EXPECT_TRUE(InstanceLock("name", folder).held());
        EXPECT_NE(first.problem().find("the lock folder " + folder.string() + " " + c.problem), std::string::npos)
            << first.problem();
        EXPECT_FALSE(fs::exists(lockFile()));
        EXPECT_FALSE(fs::exists(elsewhere / InstanceLock::fileName("name")));
        fs::remove(folder);
        fs::remove_all(elsewhere);
    }
}

TEST_F(InstanceLockTest, AFolderMadeByAnotherUserIsNotUsed)
{
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0700);
    if (::chown(folder.c_str(), 4321, 4321) != 0)
        GTEST_SKIP() << "only root can give a folder to another user here";
    InstanceLock first("name", folder);
    EXPECT_TRUE(first.held());
    EXPECT_EQ(first.problem(), "the lock folder " + folder.string() + " belongs to another user");
    EXPECT_FALSE(fs::exists(lockFile()));
}

TEST_F(InstanceLockTest, TheUsersFolderIsInTheHomeCacheFolderMadePrivate)
{
    const ScopedEnv home("HOME", root.string());
    EXPECT_EQ(InstanceLock::userFolder(), root / ".cache" / "varnika");
    InstanceLock lock("name");
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(lock.problem(), "");
    EXPECT_TRUE(fs::exists(root / ".cache" / "varnika" / InstanceLock::fileName("name")));
    struct stat st {};
    ASSERT_EQ(::lstat((root / ".cache").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);

    // Without HOME, or with one that depends on the folder the program starts from, the home folder of the
    // user's entry.
    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    for (const char* relative : {".", "home"}) {
        ::setenv("HOME", relative, 1);
        EXPECT_EQ(InstanceLock::userFolder(), fs::path(entry->pw_dir) / ".cache" / "varnika") << relative;
    }
    ::unsetenv("HOME");
    EXPECT_EQ(InstanceLock::userFolder(), fs::path(entry->pw_dir) / ".cache" / "varnika");
}

TEST_F(InstanceLockTest, ProgramsStartedWithAndWithoutASessionsRuntimeFolderMeetTheSameLock)
{
    const ScopedEnv home("HOME", root.string());
    const ScopedEnv saved("XDG_RUNTIME_DIR", "");
    fs::create_directory(root / "runtime");
    ::chmod((root / "runtime").c_str(), 0700);
    const std::string runtime = (root / "runtime").string();
    for (bool childHasRuntime : {true, false}) {
        SCOPED_TRACE(childHasRuntime ? "the first with it" : "the first without it");
        const auto session = [&](bool with) {
            if (with)
                ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            else
                ::unsetenv("XDG_RUNTIME_DIR");
        };
        const pid_t child = holdInChild([&] { session(childHasRuntime); return true; },
                                        [] { return (new InstanceLock("name"))->held(); });
        ASSERT_GT(child, 0);
        session(!childHasRuntime);
        EXPECT_FALSE(InstanceLock("name").held());
        killChild(child);
    }
}

TEST_F(InstanceLockTest, AnotherMachineSharingTheHomeFolderHasALockOfItsOwn)
{
    auto here = std::make_unique<InstanceLock>("name", folder);
    ASSERT_TRUE(here->held());
    // A machine of another name: a host name of the child's own, where the system lets us give it one.
    const pid_t child = holdInChild(
        [] { return ::unshare(CLONE_NEWUTS) == 0 && ::sethostname("another-machine", 15) == 0; },
        [&] { return (new InstanceLock("name", folder))->held(); });
    if (child < 0) {
        // Either the child could not rename its host, or the lock refused it; tell which.
        const pid_t probe = holdInChild([] { return ::unshare(CLONE_NEWUTS) == 0; }, [] { return true; });
        if (probe < 0)
            GTEST_SKIP() << "no host name of its own can be given to a process here (needs root)";
        killChild(probe);
        FAIL() << "another machine's program was refused";
    }
    EXPECT_TRUE(fs::exists(folder / "name-another-machine.lock"));
    killChild(child);
}
