// The settings file's test fixture: a program folder of the test's own with its setting folder, and the files
// on the disk.
#pragma once

#include "store/settings_file.h"

#include "core/files.h"
#include "core/lines.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = makeTempFolder("varnika-store-");
        fs::create_directory(folder / "setting");
        path = store::settingsPath(folder.string());
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string read() const
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // What else the setting folder holds: new files that a save left behind, and whatever a test put there.
    std::set<std::string> others() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "setting"))
            if (entry.path().filename() != "mfz.dat")
                names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
    std::string path;
    platform::DiskFiles files;
};

// What the game end does: lines 0 to 2 replaced with the statistics, then a save.
inline void saveStatistics(platform::Files& files, platform::Lines& lines, const std::string& path, const char* games,
                    const char* earned, const char* spent)
{
    store::replaceLine(lines, store::SettingsLine::GamesPlayed, games);
    store::replaceLine(lines, store::SettingsLine::MoneyEarned, earned);
    store::replaceLine(lines, store::SettingsLine::MoneySpent, spent);
    store::saveLines(files, lines, path);
}
