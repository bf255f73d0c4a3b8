// A save onto a full disk: the old file stays whole, and the failure carries the system's reason, so that the
// error line can say that the disk is full.
#include "core/errors.h"
#include "core/files.h"
#include "core/user_settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A disk of 64 KiB of its own, mounted for the test and gone after it.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = "/tmp/varnika-full-disk-XXXXXX";
        disk_ = ::mkdtemp(pattern.data());
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            const std::string why = std::strerror(errno);
            fs::remove(disk_);
            GTEST_SKIP() << "a small disk cannot be mounted here (" << why << "); run as root";
        }
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_)
            ::umount2(disk_.c_str(), MNT_DETACH);
        fs::remove_all(disk_);
    }

    // Fills the disk to its last byte with a file of its own.
    void fill() const
    {
        std::ofstream filler(disk_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }

    fs::path disk_;
    bool mounted_ = false;
};

TEST_F(FullDisk, ASaveFailsWithTheSystemsReasonAndKeepsTheOldFile)
{
    const std::string old = "5\r\n50\r\n10\r\n1500\r\n";
    const std::string bigger(20000, '7');
    struct Case {
        const char* name;
        std::function<std::shared_ptr<platform::Files>(const fs::path& settings)> files;
        fs::path saved; // where the file the run saves lies, under the disk
    };
    // A portable program folder on the disk, and a user's own copy of an installed program's file on it.
    const Case cases[] = {
        {"beside the program", [](const fs::path&) { return std::make_shared<platform::DiskFiles>(); },
         "program/setting/mfz.dat"},
        {"the user's own copy",
         [&](const fs::path& settings) {
             fs::permissions(settings.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
             if (::getuid() == 0) {
                 EXPECT_EQ(::chown(settings.parent_path().c_str(), 65534, 65534), 0);
             }
             return platform::userSettingsFiles(std::make_shared<platform::DiskFiles>(), settings.string(), disk_ / "data");
         },
         "data/varnika/setting/mfz.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path settings = disk_ / "program" / "setting" / "mfz.dat";
        fs::create_directories(settings.parent_path());
        std::ofstream(settings, std::ios::binary) << old;
        const auto files = c.files(settings);
        files->replace(settings.string(), old);
        fill();
        try {
            files->replace(settings.string(), bigger);
            ADD_FAILURE() << "a save onto a full disk went through";
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + (disk_ / c.saved).string());
            EXPECT_EQ(error.reason(), std::strerror(ENOSPC));
        }
        EXPECT_EQ(contents(disk_ / c.saved), old);
        EXPECT_EQ(files->read(settings.string()), old);
        // Nothing of the new file is left to take the room.
        fs::remove(disk_ / "filler");
        for (const auto& entry : fs::directory_iterator((disk_ / c.saved).parent_path()))
            EXPECT_EQ(entry.path().filename(), "mfz.dat");
        fs::permissions(settings.parent_path(), fs::perms::owner_all, fs::perm_options::add);
        if (::getuid() == 0) {
            EXPECT_EQ(::chown(settings.parent_path().c_str(), 0, 0), 0);
        }
        fs::remove_all(disk_ / "program");
        fs::remove_all(disk_ / "data");
    }
}

} // namespace
