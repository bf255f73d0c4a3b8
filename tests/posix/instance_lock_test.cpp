// The per-user instance lock: one holder at a time, freed when the holder dies, kept where no other user can
// reach it, and found in the same place whatever the session's variables say.
#include "core/instance_lock.h"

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

} // namespace

TEST_F(InstanceLockTest, ASecondHolderIsRefusedWhileTheFirstLives)
{
    auto first = std::make_unique<InstanceLock>("name", folder);
    EXPECT_TRUE(first->held());
    EXPECT_EQ(first->problem(), "");
    EXPECT_FALSE(InstanceLock("name", folder).held());
    EXPECT_TRUE(InstanceLock("another name", folder).held());

    first.reset();
    EXPECT_TRUE(InstanceLock("name", folder).held());
}

TEST_F(InstanceLockTest, AKilledHolderLeavesNoStaleLockBehind)
{
    const pid_t child = holdInChild([] { return true; }, [&] { return (new InstanceLock("name", folder))->held(); });
    ASSERT_GT(child, 0);
    EXPECT_FALSE(InstanceLock("name", folder).held());

    killChild(child);
    EXPECT_TRUE(fs::exists(lockFile()));
    EXPECT_TRUE(InstanceLock("name", folder).held());
}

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
