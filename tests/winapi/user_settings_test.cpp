// Where the settings file lives on Windows: beside the program when the user may write there, else the user's
// own copy under the roaming application data, Varnika\setting\mfz.dat, made once from the installed file.
#include "core/errors.h"
#include "core/files.h"
#include "core/os_path.h"
#include "core/user_settings.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kInstalled = "0\r\n0\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program folder whose setting folder no one may make files in (as Program Files is to a user), which
// the test's wrapper prepares; none when the test runs without it.
fs::path closedProgramFolder()
{
    const wchar_t* folder = ::_wgetenv(L"VARNIKA_CLOSED_PROGRAM_FOLDER");
    return folder != nullptr ? fs::path(folder) : fs::path();
}

class WindowsUserSettings : public ::testing::Test {
protected:
    void SetUp() override { root = makeTempFolder("varnika-user-"); }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    std::shared_ptr<platform::Files> disk = std::make_shared<platform::DiskFiles>();
};

} // namespace

TEST_F(WindowsUserSettings, TheUsersDataFolderIsTheRoamingApplicationData)
{
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_TRUE(fs::equivalent(platform::userDataFolder(), fs::path(appData)))
        << platform::fromOsPath(platform::userDataFolder());
}

TEST_F(WindowsUserSettings, AProgramFolderTheUserMayWriteKeepsTheFile)
{
    const fs::path program = root / fs::path(u8"Заставка");
    fs::create_directories(program / "setting");
    std::ofstream(program / "setting" / "mfz.dat", std::ios::binary) << kInstalled;
    const std::string installed = platform::fromOsPath(program / "setting" / "mfz.dat");
    EXPECT_EQ(platform::userSettingsFiles(disk, installed, root / "data"), disk);
    // A folder without its setting folder is broken, not installed: its failures stay its own.
    EXPECT_EQ(platform::userSettingsFiles(disk, platform::fromOsPath(root / "none" / "setting" / "mfz.dat"), root / "data"),
              disk);
    EXPECT_FALSE(fs::exists(root / "data"));
}

TEST_F(WindowsUserSettings, AClosedProgramFolderKeepsTheUsersOwnCopyInTheDataFolder)
{
    const fs::path program = closedProgramFolder();
    if (program.empty())
        GTEST_SKIP() << "run through ctest, whose wrapper closes a program folder";
    const fs::path installedFile = program / "setting" / "mfz.dat";
    const std::string installed = platform::fromOsPath(installedFile);
    ASSERT_EQ(bytesOf(installedFile), kInstalled);
    const fs::path data = root / fs::path(u8"Данные пользователя");
    const fs::path own = data / "Varnika" / "setting" / "mfz.dat";

    const std::shared_ptr<platform::Files> files = platform::userSettingsFiles(disk, installed, data);
    EXPECT_NE(files, disk);
    EXPECT_EQ(bytesOf(own), kInstalled);
    // Named as the system shows it, whatever case the system would find it in.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data))
        names.push_back(platform::fromOsPath(entry.path().filename()));
    EXPECT_EQ(names, std::vector<std::string>{"Varnika"});
    EXPECT_EQ(files->read(installed), kInstalled);
    files->replace(installed, "1\r\n0\r\n10\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
    EXPECT_EQ(bytesOf(own), "1\r\n0\r\n10\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
    EXPECT_EQ(bytesOf(installedFile), kInstalled);
    // The run tells the user where the statistics are: in the copy, not where the program is installed.
    EXPECT_EQ(files->keptAt(installed), platform::fromOsPath(own));

    // A later run finds the copy and never overwrites it.
    const std::shared_ptr<platform::Files> later = platform::userSettingsFiles(disk, installed, data);
    EXPECT_EQ(later->read(installed), "1\r\n0\r\n10\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
}

TEST_F(WindowsUserSettings, ACopyThatCannotBeMadeLeavesTheInstalledFileToReadAndEverySaveFails)
{
    const fs::path program = closedProgramFolder();
    if (program.empty())
        GTEST_SKIP() << "run through ctest, whose wrapper closes a program folder";
    const std::string installed = platform::fromOsPath(program / "setting" / "mfz.dat");
    // A file where the data folder's Varnika folder should be.
    const fs::path data = root / "data";
    fs::create_directories(data);
    std::ofstream(data / "Varnika") << "x";
    const std::string own = platform::fromOsPath(data / "Varnika" / "setting" / "mfz.dat");

    const std::shared_ptr<platform::Files> files = platform::userSettingsFiles(disk, installed, data);
    EXPECT_EQ(files->read(installed), kInstalled);
    try {
        files->replace(installed, "1\r\n");
        FAIL() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + own);
    }
    EXPECT_EQ(bytesOf(program / "setting" / "mfz.dat"), kInstalled);
}

TEST_F(WindowsUserSettings, WithNoDataFolderGivenTheCopyGoesToTheRoamingApplicationData)
{
    const fs::path program = closedProgramFolder();
    if (program.empty())
        GTEST_SKIP() << "run through ctest, whose wrapper closes a program folder";
    const fs::path varnika = platform::userDataFolder() / "Varnika";
    if (fs::exists(varnika))
        GTEST_SKIP() << "this Windows user already has " << platform::fromOsPath(varnika) << ", which a test must not touch";
    const std::string installed = platform::fromOsPath(program / "setting" / "mfz.dat");
    platform::userSettingsFiles(disk, installed);
    EXPECT_EQ(bytesOf(varnika / "setting" / "mfz.dat"), kInstalled);
    fs::remove_all(varnika);
}
