// The settings file on POSIX: saves as a user who is not root, a save killed half-way, what earlier saves left
// behind, permissions and links kept, and nothing but a regular file read.
#include "store/settings_file_fixture.h"

#include "core/errors.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Sets a file's times back, as if a run long ago had left it.
void makeOld(const fs::path& file)
{
    const timespec times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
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

TEST_F(SettingsFile, AProcessKilledInTheMiddleOfASaveLeavesTheOldFileAndTheNextSaveWorks)
{
    const std::string old = "7\r\n300\r\n150\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";
    write(old);
    platform::Lines lines;
    store::loadLines(files, lines, path);
    store::replaceLine(lines, store::SettingsLine::GamesPlayed, "8");

    const pid_t child = ::fork();
    if (child == 0) {
        files.beforeRename = [] { ::_exit(9); };
        store::saveLines(files, lines, path);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    EXPECT_EQ(read(), old);

    store::saveLines(files, lines, path);
    EXPECT_EQ(read(), "8\r\n300\r\n150\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");

    // The killed save's new file is left until it is too old to be on its way to a rename; then the first
    // save of a later run removes it.
    const std::set<std::string> left = others();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.begin()->starts_with("mfz.dat.new-")) << *left.begin();
    makeOld(folder / "setting" / *left.begin());
    platform::DiskFiles laterRun;
    store::saveLines(laterRun, lines, path);
    EXPECT_EQ(others(), std::set<std::string>{});
}

TEST_F(SettingsFile, WhatANewFileOfAnEarlierSaveLeftBehindNeverStopsASave)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> leave;
        const char* left;  // what stays beside the file
    };
    const Case cases[] = {
        {"a read-only file", [](const fs::path& s) { std::ofstream(s / "mfz.dat.new") << "9"; ::chmod((s / "mfz.dat.new").c_str(), 0444); }, ""},
        {"a folder", [](const fs::path& s) { fs::create_directory(s / "mfz.dat.new"); }, " mfz.dat.new"},
        {"a FIFO", [](const fs::path& s) { ::mkfifo((s / "mfz.dat.new").c_str(), 0600); }, " mfz.dat.new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = saveAsOrdinaryUser([&](const fs::path& setting) {
            c.leave(setting);
            makeOld(setting / "mfz.dat.new");
        });
        if (said == kNoOtherUser)
            GTEST_SKIP() << said;
        EXPECT_EQ(said, std::string("saved; file 1\r\n2\r\n mode 644; others") + c.left);
    }
}

TEST_F(SettingsFile, OnlyOldRegularFilesNamedAsOurNewFilesAreCleanedUp)
{
    write("0\r\n");
    const fs::path setting = folder / "setting";
    const fs::path outside = folder / "outside";
    std::ofstream(outside) << "keep";
    struct Left {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool old;
        bool removed;
    };
    const auto file = [](const fs::path& p) { std::ofstream(p) << "x"; };
    const Left left[] = {
        {"mfz.dat.new", file, true, true},
        {"mfz.dat.new-Ab12Cd", file, true, true},
        {"mfz.dat.new-young1", file, false, false},
        {"mfz.dat.new-Dir123", [](const fs::path& p) { fs::create_directory(p); }, true, false},
        {"mfz.dat.new-Lnk123", [&](const fs::path& p) { fs::create_symlink(outside, p); }, true, false},
        {"mfz.dat.new-Fifo12", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, true, false},
        {"mfz.dat.new-toolong", file, true, false},
        {"mfz.dat.new-ab.cd1", file, true, false},
        {"mfz.dat.old", file, true, false},
        {"other.dat.new", file, true, false},
    };
    std::set<std::string> kept;
    for (const Left& l : left) {
        l.make(setting / l.name);
        if (l.old)
            makeOld(setting / l.name);
        if (!l.removed)
            kept.insert(l.name);
    }
    store::saveLines(files, platform::Lines{"1"}, path);
    EXPECT_EQ(others(), kept);
    EXPECT_EQ(read(), "1\r\n");
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(SettingsFile, AFileTheUserMayNotWriteIsNotReplaced)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> setup;
        const char* result;
    };
    const auto readOnly = [](const fs::path& s) { ::chmod((s / "mfz.dat").c_str(), 0444); };
    const Case cases[] = {
        {"read-only", readOnly, "Cannot create file <path>; file 0\r\n mode 444; others"},
        {"read-only behind a link",
         [](const fs::path& s) {
             fs::rename(s / "mfz.dat", s / "real.dat");
             ::chmod((s / "real.dat").c_str(), 0444);
             fs::create_symlink(s / "real.dat", s / "mfz.dat");
         },
         "Cannot create file <path>; file 0\r\n mode 444; others real.dat"},
        {"writable", [](const fs::path&) {}, "saved; file 1\r\n2\r\n mode 644; others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = saveAsOrdinaryUser(c.setup);
        if (said == kNoOtherUser)
            GTEST_SKIP() << said;
        EXPECT_EQ(said, c.result);
    }
}

TEST_F(SettingsFile, OnlyARegularFileIsReadAndNothingInItsPlaceBlocksTheLoad)
{
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ::mkfifo(path.c_str(), 0600); }},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", path); }},
        {"a folder", [&] { fs::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const std::string said = inChild([&]() -> std::string {
            platform::Lines lines{"kept"};
            try {
                store::loadLines(files, lines, path);
                return "loaded";
            } catch (const platform::Error& e) {
                return e.what() + std::string("; ") + lines.line(0);
            }
        }, 5);
        EXPECT_EQ(said, "Cannot open file " + path + "; kept");
        fs::remove(path);
    }
}

TEST_F(SettingsFile, ASaveKeepsThePermissionsAndTheLinkToTheFile)
{
    write("0\r\n");
    ::chmod(path.c_str(), 0600);
    const fs::path elsewhere = folder / "real.dat";
    fs::rename(path, elsewhere);
    fs::create_symlink(elsewhere, path);

    store::saveLines(files, platform::Lines{"1"}, path);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(read(), "1\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(elsewhere.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
