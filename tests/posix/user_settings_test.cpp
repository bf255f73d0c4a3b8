// Where the settings file is kept for the user who runs the program: beside a program the user may write to,
// else a private copy in the user's own data folder, made once from the installed file and never overwritten.
#include "core/errors.h"
#include "core/files.h"
#include "core/user_settings.h"
#include "posix/user_data.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Windows-1251 letters, a lone CR, a NUL and no line break at the end: a copy that is not byte for byte shows.
constexpr char kInstalledBytes[] = "0\r\n0\r\n0\r\n1\r\n1\r\n\xF0\xF3\xE1\r10\0x";
const std::string kInstalled(kInstalledBytes, sizeof kInstalledBytes - 1);

std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

unsigned modeOf(const fs::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A program folder with its installed settings file, and a data folder for the user that does not exist yet.
class Installed : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = "/tmp/varnika-user-settings-XXXXXX";
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(settingFolder());
        write(installed(), kInstalled);
    }
    void TearDown() override
    {
        // Folders made read-only by a test must let their contents go.
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (entry.is_directory() && !entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        }
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    fs::path settingFolder() const { return root_ / "program" / "setting"; }
    fs::path installed() const { return settingFolder() / "mfz.dat"; }
    fs::path data() const { return root_ / "data"; }
    fs::path own() const { return data() / "varnika" / "setting" / "mfz.dat"; }

    // The program installed by somebody else: its setting folder is closed to the user.
    void closeSettingFolder() const
    {
        if (::geteuid() == 0)
            GTEST_SKIP() << "root may write anywhere; ctest runs this as another user";
        fs::permissions(settingFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    }

    std::shared_ptr<platform::Files> start(const fs::path& dataFolder) const
    {
        return platform::userSettingsFiles(disk_, installed().string(), dataFolder);
    }
    std::shared_ptr<platform::Files> start() const { return start(data()); }

    fs::path root_;
    std::shared_ptr<platform::Files> disk_ = std::make_shared<platform::DiskFiles>();
};

} // namespace

TEST(UserDataFolder, FollowsTheBaseDirectoryRules)
{
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        const char* account;
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME absolute", "/srv/data", "/home/a", "/home/b", "/srv/data"},
        {"XDG_DATA_HOME unset", nullptr, "/home/a", "/home/b", "/home/a/.local/share"},
        {"XDG_DATA_HOME empty", "", "/home/a", "/home/b", "/home/a/.local/share"},
        {"XDG_DATA_HOME relative", "data", "/home/a", "/home/b", "/home/a/.local/share"},
        {"HOME unset", nullptr, nullptr, "/home/b", "/home/b/.local/share"},
        {"HOME empty", nullptr, "", "/home/b", "/home/b/.local/share"},
        {"HOME relative", nullptr, "a", "/home/b", "/home/b/.local/share"},
        {"no home anywhere", nullptr, nullptr, nullptr, ""},
        {"XDG_DATA_HOME without any home", "/srv/data", nullptr, nullptr, "/srv/data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::posix::dataFolderFrom(c.xdg, c.home, c.account), fs::path(c.expected)) << c.name;

    const ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
    const ScopedEnv home("HOME", "/home/somebody");
    EXPECT_EQ(platform::userDataFolder(), fs::path("/home/somebody/.local/share"));
}

TEST_F(Installed, AProgramFolderTheUserMayWriteKeepsTheFileBesideTheProgram)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        fs::path dataFolder;
    };
    // In this order: each case leaves the program folder as the next one needs it.
    const Case cases[] = {
        {"a setting folder the user may write", [] {}, data()},
        {"no setting folder at all", [&] { fs::remove_all(settingFolder()); }, data()},
    };
    for (const Case& c : cases) {
        c.arrange();
        if (IsSkipped())
            return;
        EXPECT_EQ(start(c.dataFolder), disk_) << c.name;
        EXPECT_FALSE(fs::exists(data())) << c.name;
    }
}

TEST_F(Installed, TheFirstStartCopiesTheInstalledFileByteForByteIntoPrivateFolders)
{
    closeSettingFolder();
    if (IsSkipped())
        return;
    const auto files = start();

    EXPECT_EQ(contents(own()), kInstalled);
    for (const fs::path& folder : {data(), data() / "varnika", data() / "varnika" / "setting"})
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
    EXPECT_EQ(modeOf(own()) & 077u, 0u);
    // Nothing but the copy is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(own().parent_path()), fs::directory_iterator()), 1);

    EXPECT_EQ(files->read(installed().string()), kInstalled);
    files->replace(installed().string(), "1\r\n");
    EXPECT_EQ(contents(own()), "1\r\n");
    EXPECT_EQ(files->read(installed().string()), "1\r\n");
    EXPECT_EQ(contents(installed()), kInstalled);
    // Every save keeps the copy private, whatever the mode it was left with.
    EXPECT_EQ(modeOf(own()), 0600u);
    fs::permissions(own(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    files->replace(installed().string(), "2\r\n");
    EXPECT_EQ(modeOf(own()), 0600u);

    // Another file of the program folder is read where it lies.
    write(root_ / "other", "x");
    EXPECT_EQ(files->read((root_ / "other").string()), "x");

    // The run tells the user where the statistics are: in the copy, not where the program is installed.
    EXPECT_EQ(files->keptAt(installed().string()), own().string());
    EXPECT_EQ(files->keptAt((root_ / "other").string()), (root_ / "other").string());
}

TEST_F(Installed, AUsersOwnCopyIsNeverOverwrittenByTheInstalledOne)
{
    fs::create_directories(own().parent_path());
    write(own(), "7\r\n70\r\n10\r\n");
    closeSettingFolder();
    if (IsSkipped())
        return;
    for (int run = 0; run < 2; ++run) {
        const auto files = start();
        EXPECT_EQ(files->read(installed().string()), "7\r\n70\r\n10\r\n") << "start " << run;
    }
    EXPECT_EQ(contents(own()), "7\r\n70\r\n10\r\n");
    // A data folder made by the user stays as the user made it.
    EXPECT_NE(modeOf(data()), 0u);
}

TEST_F(Installed, WithoutARoomForTheCopyTheGamesReadTheInstalledFileAndEverySaveFails)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"a data folder the user may not write",
         [&] { fs::create_directory(data()); fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec); }},
        {"a file where the data folder should be", [&] { write(data(), "not a folder"); }},
        {"no data folder known", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeSettingFolder();
        if (IsSkipped())
            return;
        c.arrange();
        const bool noDataFolder = std::string(c.name) == "no data folder known";
        const auto files = start(noDataFolder ? fs::path() : data());
        EXPECT_EQ(files->read(installed().string()), kInstalled);
        for (int save = 0; save < 2; ++save) {
            try {
                files->replace(installed().string(), "1\r\n");
                ADD_FAILURE() << "a save went through";
            } catch (const platform::Error& error) {
                // The box names the place the user's file would have; the error line says why it is not there.
                EXPECT_EQ(std::string(error.what()), "Cannot create file " + (noDataFolder ? installed() : own()).string());
                EXPECT_FALSE(error.reason().empty());
            }
        }
        EXPECT_EQ(files->read(installed().string()), kInstalled);
        EXPECT_EQ(contents(installed()), kInstalled);
        EXPECT_EQ(files->keptAt(installed().string()), std::nullopt) << "no save is kept anywhere";
        if (noDataFolder)
            EXPECT_FALSE(fs::exists(data()));
        else
            fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(data());
    }
}

TEST_F(Installed, WithoutAnInstalledFileTheFirstSaveMakesTheUsersOwn)
{
    fs::remove(installed());
    closeSettingFolder();
    if (IsSkipped())
        return;
    const auto files = start();
    try {
        files->read(installed().string());
        ADD_FAILURE() << "a missing file was read";
    } catch (const platform::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + installed().string());
    }
    files->replace(installed().string(), "0\r\n");
    EXPECT_EQ(contents(own()), "0\r\n");
    EXPECT_EQ(modeOf(own()), 0600u);
    EXPECT_EQ(files->read(installed().string()), "0\r\n");
    EXPECT_FALSE(fs::exists(installed()));
}

TEST(SystemInstall, IsThePackageManagersTreeOrAFolderThatIsNotTheUsersOwn)
{
    struct Case {
        const char* folder;
        bool owned;
        bool mayWrite;
        bool expected;
    };
    const Case cases[] = {
        {"/usr/lib/varnika/setting", true, true, true}, // root and the package's folder
        {"/usr/local/lib/varnika/setting", true, true, true},
        {"/usr/lib/../../home/a/varnika/setting", true, true, false},
        {"/usrx/varnika/setting", true, true, false},
        {"/home/a/varnika/setting", true, true, false},
        {"/home/a/varnika/setting", false, true, true}, // a shared folder another user owns
        {"/home/a/varnika/setting", true, false, true},
        {"/opt/varnika/setting", false, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::posix::isSystemInstall(c.folder, c.owned, c.mayWrite), c.expected)
            << c.folder << " owned " << c.owned << " writable " << c.mayWrite;
}

TEST_F(Installed, TwoRunsThatCountIntoOneFileMeetOnOneLock)
{
    closeSettingFolder();
    if (IsSkipped())
        return;
    // Whatever their environments said, both runs came to the same data folder, one of them by a relative path.
    const auto first = start();
    const fs::path kept = fs::current_path();
    fs::current_path(root_);
    const auto second = start("data");
    fs::current_path(kept);

    auto held = platform::lockSettings(*first, installed().string(), "name");
    EXPECT_TRUE(held->held());
    EXPECT_TRUE(held->locked());
    EXPECT_EQ(held->problem(), "");
    EXPECT_FALSE(platform::lockSettings(*second, installed().string(), "name")->held());
    // Another user's copy, or another data folder, counts into another file and runs.
    EXPECT_TRUE(platform::lockSettings(*start(root_ / "other data"), installed().string(), "name")->held());
    // The lock goes with its holder.
    const auto released = [&] {
        auto lock = platform::lockSettings(*second, installed().string(), "name");
        return lock->held();
    };
    EXPECT_FALSE(released());
    held.reset();
    EXPECT_TRUE(released());
}

TEST_F(Installed, APortableProgramIsLockedOnItsOwnSettingFolder)
{
    const auto files = start();
    ASSERT_EQ(files, disk_);
    const auto held = platform::lockSettings(*files, installed().string(), "name");
    EXPECT_TRUE(held->held());
    EXPECT_TRUE(held->locked());
    EXPECT_FALSE(platform::lockSettings(*files, installed().string(), "name")->held());
    // Nothing is left in the program's folder for it.
    EXPECT_EQ(std::distance(fs::directory_iterator(settingFolder()), fs::directory_iterator()), 1);
}
