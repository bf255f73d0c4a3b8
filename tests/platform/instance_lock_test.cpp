// The per-user instance lock: one holder at a time, freed when the holder dies, not open to other users.
#include "core/instance_lock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::InstanceLock;

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/varnika-lock-test-XXXXXX";
        folder = mkdtemp(pattern);
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

// Forks a child that takes the lock and waits until killed; returns its pid once it holds the lock.
pid_t holdInChild(const std::filesystem::path& folder)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        InstanceLock lock("name", folder);
        const char held = lock.held() ? '1' : '0';
        [[maybe_unused]] auto n = ::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    [[maybe_unused]] auto n = ::read(ready[0], &held, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return held == '1' ? pid : -1;
}

} // namespace

TEST_F(InstanceLockTest, ASecondHolderIsRefusedWhileTheFirstLives)
{
    auto first = std::make_unique<InstanceLock>("name", folder);
    EXPECT_TRUE(first->held());
    EXPECT_FALSE(InstanceLock("name", folder).held());
    EXPECT_TRUE(InstanceLock("another name", folder).held());

    first.reset();
    EXPECT_TRUE(InstanceLock("name", folder).held());
}

TEST_F(InstanceLockTest, AKilledHolderLeavesNoStaleLockBehind)
{
    const pid_t child = holdInChild(folder);
    ASSERT_GT(child, 0);
    EXPECT_FALSE(InstanceLock("name", folder).held());

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "name.lock"));
    EXPECT_TRUE(InstanceLock("name", folder).held());
}

TEST_F(InstanceLockTest, TheLockFileIsPrivateToTheUser)
{
    InstanceLock lock("name", folder);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "name.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST_F(InstanceLockTest, AFolderOthersCanWriteIsNotTrustedAndDoesNotBlockTheStart)
{
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    InstanceLock first("name", folder);
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(InstanceLock("name", folder).held());
    EXPECT_FALSE(std::filesystem::exists(folder / "name.lock"));
}

TEST_F(InstanceLockTest, TheRuntimeFolderIsTheUsersPrivateOne)
{
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    EXPECT_EQ(InstanceLock::runtimeFolder(), folder);

    // A runtime folder that others may write into is passed over for a private one of our own.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::filesystem::path fallback = InstanceLock::runtimeFolder();
    EXPECT_NE(fallback, folder);
    struct stat st {};
    ASSERT_EQ(::stat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 0077, 0u);
}
