// The settings file on POSIX: where it lies, and a save as a user who is not root into a folder that does not let
// the new file be made.
#include "store/settings_file_fixture.h"

#include "core/errors.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace {

// A save of the lines "1", "2" over a file "0" by a user who is not root, in a folder of that user's own that
// the setup has prepared: "saved" or the error's message with the path put as <path>, then the file's bytes
// and mode, then every other name in the folder.
std::string saveAsOrdinaryUser(const std::function<void(const fs::path& setting)>& setup)
{
    return asOrdinaryUser([&] {
        char pattern[] = "/tmp/varnika-store-user-XXXXXX";
        const fs::path own = ::mkdtemp(pattern);
        const fs::path setting = own / "setting";
        fs::create_directory(setting);
        const std::string path = store::settingsPath(own.string());
        std::ofstream(path, std::ios::binary) << "0\r\n";
        ::chmod(path.c_str(), 0644);
        setup(setting);
        std::string result;
        try {
            platform::DiskFiles files;
            store::saveLines(files, platform::Lines{"1", "2"}, path);
            result = "saved";
        } catch (const platform::Error& error) {
            result = error.what();
            if (const auto at = result.find(path); at != std::string::npos)
                result.replace(at, path.size(), "<path>");
        }
        std::ifstream file(path, std::ios::binary);
        result += "; file " + std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        struct stat st {};
        ::stat(path.c_str(), &st);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%o", st.st_mode & 0777);
        result += std::string(" mode ") + mode + "; others";
        for (const auto& entry : fs::directory_iterator(setting))
            if (entry.path().filename() != "mfz.dat")
                result += " " + entry.path().filename().string();
        ::chmod(setting.c_str(), 0700);
        fs::remove_all(own);
        return result;
    });
}

} // namespace

TEST_F(SettingsFile, ItsPathIsBelowTheProgramFolder)
{
    EXPECT_EQ(store::settingsPath("/opt/varnika"), "/opt/varnika/setting/mfz.dat");
}

TEST_F(SettingsFile, ASaveIntoAFolderThatDoesNotLetTheNewFileBeMadeLeavesTheOldFileIntact)
{
    // The folder does not let the new file be made.
    const std::string said = saveAsOrdinaryUser([](const fs::path& setting) { ::chmod(setting.c_str(), 0500); });
    if (said == kNoOtherUser)
        GTEST_SKIP() << said;
    EXPECT_EQ(said, "Cannot create file <path>; file 0\r\n mode 644; others");
}
