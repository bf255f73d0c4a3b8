// The rules every system's disk keeps for DiskFiles, written once and run on each system: a read takes only a
// small regular file and never waits; a save leaves the old file or the new one, whole, whatever stops it; links
// are followed and the file's access kept; a file the user may not write is not replaced; new files left by a dead
// save are cleaned up once old, and nothing else is.
//
// A test program instantiates the suite with a type of its own system, System, that knows how the system does
// what the rules are about. It gives:
//   bool link(const fs::path& to, const fs::path& at)    puts a link at `at` that leads to `to`; false when
//                                                          the system makes none here (and nothing is at `at`)
//   bool isLink(const fs::path& entry)                     whether the entry is a link itself
//   void makeOld(const fs::path& entry)                    sets the entry's (a link's own) last write an hour back
//   std::string accessOf(const fs::path& file)             what the user has set of the file's access, as text
//   std::vector<FileAccess> keptAccess()                   access that a save must carry over to the new file
//   std::vector<FileAccess> readOnlyAccess()               access that makes a file one the user may not write
//   std::vector<FileEntry> otherEntries()                  what else than a file or a folder can stand beside it
//   std::vector<NotAFile> notFiles()                       what a read must refuse at once, never waiting on it
//   std::string readWithin(path, maxBytes)                 what a read gives ("read N bytes" or the error); a
//                                                          read that blocks must not hold the test up for good
//   std::string asUser(work)                               work(folder) done by a user who is not above the
//                                                          file's access, in a folder of that user's own; or
//                                                          kNoUserToRunAs when there is no such user to be
//   int savedAndDied(const std::string& path)              the exit code of another process that ran
//                                                          saveCutOffBy(path, its death) with exit code 9
//   void removeAll(const fs::path& folder)                 removes a test's folder whatever it set in it
#pragma once

#include "core/errors.h"
#include "core/files.h"
#include "core/os_path.h"
#include "core/regular_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace disk_files_contract {

namespace fs = std::filesystem;

// Seven lines of the settings file as the program writes them: CR LF, and "руб" in Windows-1251; the new bytes
// end with a byte that has no character and line breaks the wrong way round, which must come back as they were.
inline const std::string kOld = "7\r\n300\r\n150\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";
inline const std::string kNew = "8\r\n300\r\n160\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n\x98\n\r";

inline constexpr const char* kNoUserToRunAs = "no user to run as who is not above a file's access";

// One way to set a file's access, named for the test's trace.
struct FileAccess {
    const char* name;
    std::function<void(const fs::path& file)> set;
};

// One kind of entry that a system's folder can hold, made at a path.
struct FileEntry {
    const char* name;
    std::function<void(const fs::path& at)> make;
};

// One thing that is not a file on the disk, made where the system lets it be: the path to read it at.
struct NotAFile {
    const char* name;
    std::function<std::string(const fs::path& folder)> make;
};

inline std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// The names in folder other than the file's own.
inline std::set<std::string> othersIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "mfz.dat")
            names.insert(platform::fromOsPath(entry.path().filename()));
    return names;
}

// What another process does for the rule on a save cut off by its death: saves kNew over path and dies between
// the flushed new file and the rename.
inline void saveCutOffBy(const std::string& path, const std::function<void()>& death)
{
    platform::DiskFiles files;
    files.beforeRename = death;
    files.replace(path, kNew);
}

// A save of kNew over the file "0\r\n" in folder / "setting", after prepare has done its part there: "saved" or
// the error with the path put as <path>; the bytes of the file the save aimed at (the one a link leads to, which
// prepare returns); whether that file's access stayed; every other name in the folder.
template <class System>
std::string saveSummary(System& system, const fs::path& folder,
                        const std::function<fs::path(const fs::path& file)>& prepare)
{
    const fs::path setting = folder / "setting";
    fs::create_directory(setting);
    const fs::path file = setting / "mfz.dat";
    writeBytes(file, "0\r\n");
    const fs::path aimed = prepare(file);
    const std::string accessBefore = system.accessOf(aimed);
    const std::string path = platform::fromOsPath(file);
    std::string result;
    try {
        platform::DiskFiles files;
        files.replace(path, kNew);
        result = "saved";
    } catch (const platform::Error& error) {
        result = error.what();
        if (const auto at = result.find(path); at != std::string::npos)
            result.replace(at, path.size(), "<path>");
    }
    result += "; file " + (bytesOf(aimed) == kNew ? std::string("new") : bytesOf(aimed));
    const std::string accessAfter = system.accessOf(aimed);
    result += accessAfter == accessBefore ? "; access kept" : "; access " + accessBefore + " became " + accessAfter;
    result += "; others";
    for (const std::string& name : othersIn(setting))
        result += " " + name;
    return result;
}

// Whether the system lets the test make links in folder. Where it does not (Wine makes none), the cases with a
// link are left out, and the test says so.
template <class System>
bool makesLinks(System& system, const fs::path& folder)
{
    const fs::path target = folder / "link-target";
    const fs::path probe = folder / "link-probe";
    writeBytes(target, "x");
    const bool made = system.link(target, probe);
    std::error_code error;
    fs::remove(probe, error);
    fs::remove(target, error);
    if (!made)
        std::printf("No link can be made here: the cases with a link are left out.\n");
    return made;
}

template <class System>
class DiskFilesContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = makeTempFolder("varnika-files-");
        folder = root / fs::path(u8"Заставка") / "setting";
        fs::create_directories(folder);
        file = folder / "mfz.dat";
        path = platform::fromOsPath(file);
    }
    void TearDown() override { system.removeAll(root); }

    std::set<std::string> others() const { return othersIn(folder); }

    System system;
    fs::path root, folder, file;
    std::string path;
    platform::DiskFiles files;
};

TYPED_TEST_SUITE_P(DiskFilesContract);

TYPED_TEST_P(DiskFilesContract, TheBytesComeBackAsTheyWereInAFolderNamedInCyrillic)
{
    writeBytes(this->file, kOld);
    EXPECT_EQ(this->files.read(this->path), kOld);
    this->files.replace(this->path, kNew);
    EXPECT_EQ(bytesOf(this->file), kNew);
    EXPECT_EQ(this->files.read(this->path), kNew);
    EXPECT_EQ(this->others(), std::set<std::string>{});
}

TYPED_TEST_P(DiskFilesContract, AMissingFileIsMadeAndAMissingFolderIsNot)
{
    this->files.replace(this->path, kNew);
    EXPECT_EQ(bytesOf(this->file), kNew);
    const std::string elsewhere = platform::fromOsPath(this->root / "none" / "mfz.dat");
    try {
        this->files.replace(elsewhere, kNew);
        ADD_FAILURE() << "a save into a missing folder went through";
    } catch (const platform::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + elsewhere);
    }
    EXPECT_FALSE(fs::exists(this->root / "none"));
}

TYPED_TEST_P(DiskFilesContract, TheOldFileStaysWholeUntilTheNewOneIsWholeOnTheDisk)
{
    writeBytes(this->file, kOld);
    std::string atRename;
    std::vector<std::string> besideAtRename;
    this->files.beforeRename = [&] {
        atRename = bytesOf(this->file);
        for (const std::string& name : this->others())
            besideAtRename.push_back(bytesOf(this->folder / platform::toOsPath(name)));
    };
    this->files.replace(this->path, kNew);
    EXPECT_EQ(atRename, kOld);
    EXPECT_EQ(besideAtRename, std::vector<std::string>{kNew});
    EXPECT_EQ(bytesOf(this->file), kNew);
    EXPECT_EQ(this->others(), std::set<std::string>{});
}

TYPED_TEST_P(DiskFilesContract, ASaveStoppedBeforeTheRenameLeavesTheOldFile)
{
    writeBytes(this->file, kOld);
    // A full disk or any other failure at the last moment.
    this->files.beforeRename = [] { throw std::runtime_error("disk full"); };
    try {
        this->files.replace(this->path, kNew);
        ADD_FAILURE() << "the stopped save went through";
    } catch (const platform::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + this->path);
        EXPECT_EQ(error.reason(), "disk full");
    }
    EXPECT_EQ(bytesOf(this->file), kOld);
    EXPECT_EQ(this->others(), std::set<std::string>{});

    this->files.beforeRename = nullptr;
    this->files.replace(this->path, kNew);
    EXPECT_EQ(bytesOf(this->file), kNew);
}

TYPED_TEST_P(DiskFilesContract, AProcessKilledInTheMiddleOfASaveLeavesTheOldFileAndALaterRunCleansUp)
{
    writeBytes(this->file, kOld);
    ASSERT_EQ(this->system.savedAndDied(this->path), 9);
    EXPECT_EQ(bytesOf(this->file), kOld);

    // Its new file is whole, and stays while it may still be on its way to a rename: a save of this run neither
    // trips over it nor removes it. Once it is too old for that, the first save of a later run removes it.
    const std::set<std::string> left = this->others();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(platform::DiskFiles::isNewFileOf(*left.begin(), "mfz.dat")) << *left.begin();
    EXPECT_EQ(bytesOf(this->folder / platform::toOsPath(*left.begin())), kNew);
    this->files.replace(this->path, kNew);
    EXPECT_EQ(bytesOf(this->file), kNew);
    EXPECT_EQ(this->others(), left);
    this->system.makeOld(this->folder / platform::toOsPath(*left.begin()));
    platform::DiskFiles laterRun;
    laterRun.replace(this->path, kOld);
    EXPECT_EQ(this->others(), std::set<std::string>{});
    EXPECT_EQ(bytesOf(this->file), kOld);
}

TYPED_TEST_P(DiskFilesContract, OnlyOldRegularFilesNamedAsOurNewFilesAreCleanedUp)
{
    writeBytes(this->file, kOld);
    const fs::path outside = this->root / "outside";
    writeBytes(outside, "keep");
    struct Left {
        std::string name;
        std::function<void(const fs::path&)> make;
        bool old;
        bool removed;
    };
    const auto aFile = [](const fs::path& at) { writeBytes(at, "x"); };
    auto& disk = this->system;
    const bool links = makesLinks(disk, this->root);
    std::vector<Left> left = {
        {"mfz.dat.new", aFile, true, true},
        {"mfz.dat.new-Ab12Cd", aFile, true, true},
        // A save of old may have left its new file read-only; it is ours all the same.
        {"mfz.dat.new-RdOnly",
         [&](const fs::path& at) {
             aFile(at);
             disk.readOnlyAccess().front().set(at);
         },
         true, true},
        {"mfz.dat.new-young1", aFile, false, false},
        {"mfz.dat.new-Dir123", [](const fs::path& at) { fs::create_directory(at); }, true, false},
        {"mfz.dat.new-toolong", aFile, true, false},
        {"mfz.dat.new-ab.cd1", aFile, true, false},
        {"mfz.dat.old", aFile, true, false},
        {"other.dat.new", aFile, true, false},
    };
    if (links)
        left.push_back({"mfz.dat.new-Lnk123", [&](const fs::path& at) { disk.link(outside, at); }, true, false});
    // Whatever else the system lets stand under one of our names is not ours to remove.
    int other = 0;
    for (const FileEntry& entry : disk.otherEntries())
        left.push_back({"mfz.dat.new-Other" + std::to_string(other++), entry.make, true, false});
    std::set<std::string> kept;
    for (const Left& l : left) {
        l.make(this->folder / l.name);
        if (l.old)
            disk.makeOld(this->folder / l.name);
        if (!l.removed)
            kept.insert(l.name);
    }
    this->files.replace(this->path, kNew);
    EXPECT_EQ(this->others(), kept);
    EXPECT_EQ(bytesOf(this->file), kNew);
    EXPECT_EQ(bytesOf(outside), "keep");
}

TYPED_TEST_P(DiskFilesContract, WhatANewFileOfAnEarlierSaveLeftBehindNeverStopsASave)
{
    // Under the fixed name that saves of old gave their new file, whatever it is.
    auto& disk = this->system;
    std::vector<FileEntry> leftBehind = {
        {"a read-only file",
         [&](const fs::path& at) {
             writeBytes(at, "9");
             disk.readOnlyAccess().front().set(at);
         }},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
    };
    for (const FileEntry& entry : disk.otherEntries())
        leftBehind.push_back(entry);
    for (const FileEntry& entry : leftBehind) {
        SCOPED_TRACE(entry.name);
        const std::string said = disk.asUser([&](const fs::path& own) {
            return saveSummary(disk, own, [&](const fs::path& saved) {
                const fs::path newFile = saved.parent_path() / "mfz.dat.new";
                entry.make(newFile);
                disk.makeOld(newFile);
                return saved;
            });
        });
        if (said == kNoUserToRunAs)
            GTEST_SKIP() << said;
        // An old regular file under our name is removed; anything else stays as it was.
        const bool removed = std::string(entry.name) == "a read-only file";
        EXPECT_EQ(said, std::string("saved; file new; access kept; others") + (removed ? "" : " mfz.dat.new"));
    }
}

TYPED_TEST_P(DiskFilesContract, AFileTheUserMayNotWriteIsNotReplaced)
{
    // The folder would let a rename go round the file's own access; the save does not.
    auto& disk = this->system;
    const bool links = makesLinks(disk, this->root);
    for (const FileAccess& access : disk.readOnlyAccess()) {
        for (const bool behindALink : {false, true}) {
            if (behindALink && !links)
                continue;
            SCOPED_TRACE(std::string(access.name) + (behindALink ? " behind a link" : ""));
            const std::string said = disk.asUser([&](const fs::path& own) {
                return saveSummary(disk, own, [&](const fs::path& saved) {
                    fs::path aimed = saved;
                    if (behindALink) {
                        aimed = saved.parent_path() / "real.dat";
                        fs::rename(saved, aimed);
                        disk.link(aimed, saved);
                    }
                    access.set(aimed);
                    return aimed;
                });
            });
            if (said == kNoUserToRunAs)
                GTEST_SKIP() << said;
            EXPECT_EQ(said, std::string("Cannot create file <path>; file 0\r\n; access kept; others")
                                + (behindALink ? " real.dat" : ""));
        }
    }
    const std::string writable
        = disk.asUser([&](const fs::path& own) { return saveSummary(disk, own, [](const fs::path& f) { return f; }); });
    EXPECT_EQ(writable, "saved; file new; access kept; others");
}

TYPED_TEST_P(DiskFilesContract, ASaveKeepsTheFilesAccessAndTheLinkToTheFile)
{
    const fs::path real = this->folder / "real.dat";
    const bool links = makesLinks(this->system, this->root);
    for (const FileAccess& access : this->system.keptAccess()) {
        for (const bool behindALink : {false, true}) {
            if (behindALink && !links)
                continue;
            SCOPED_TRACE(std::string(access.name) + (behindALink ? " behind a link" : ""));
            const fs::path aimed = behindALink ? real : this->file;
            writeBytes(aimed, kOld);
            if (behindALink)
                this->system.link(real, this->file);
            access.set(aimed);
            const std::string before = this->system.accessOf(aimed);

            this->files.replace(this->path, kNew);
            EXPECT_EQ(bytesOf(aimed), kNew);
            EXPECT_EQ(this->system.accessOf(aimed), before);
            EXPECT_EQ(this->system.isLink(this->file), behindALink);
            EXPECT_EQ(this->others(), behindALink ? std::set<std::string>{"real.dat"} : std::set<std::string>{});
            this->system.removeAll(this->folder);
            fs::create_directory(this->folder);
        }
    }
}

TYPED_TEST_P(DiskFilesContract, TheFileIsThereAtEveryMomentOfASave)
{
    // Another process that opens the file between two steps of a save, or a crash there, must find a whole file:
    // a watcher looks for it as fast as it can while saves follow one another.
    writeBytes(this->file, kOld);
    std::atomic<bool> saving{true};
    std::atomic<long> looks{0};
    std::atomic<long> missing{0};
    std::thread watcher([&] {
        const fs::path watched = this->file;
        while (saving) {
            std::error_code error;
            if (!fs::exists(watched, error))
                ++missing;
            ++looks;
        }
    });
    for (int save = 0; save < 200; ++save)
        this->files.replace(this->path, save % 2 ? kOld : kNew);
    saving = false;
    watcher.join();
    EXPECT_GT(looks.load(), 1000);
    EXPECT_EQ(missing.load(), 0) << "of " << looks.load() << " looks";
    EXPECT_EQ(this->others(), std::set<std::string>{});
}

TYPED_TEST_P(DiskFilesContract, OnlyARegularFileWithinTheLimitIsRead)
{
    struct Case {
        std::string name;
        std::function<std::string()> make; // puts something at the path, or names one elsewhere: the path to read
        std::size_t maxBytes;
        std::string result; // with <path> for the path read
    };
    const fs::path at = this->file;
    const fs::path real = this->folder / "real";
    const auto there = [at](std::function<void()> make) {
        return [at, make] {
            make();
            return platform::fromOsPath(at);
        };
    };
    const auto fill = [at](std::size_t count) { return [at, count] { writeBytes(at, std::string(count, 'x')); }; };
    const std::string refused = "Cannot open file <path>";
    const std::size_t limit = platform::kMaxFileBytes;
    auto& disk = this->system;
    std::vector<Case> cases = {
        {"an empty file", there(fill(0)), limit, "read 0 bytes"},
        {"a file of exactly the limit", there(fill(limit)), limit, "read " + std::to_string(limit) + " bytes"},
        {"a file one byte over the limit", there(fill(limit + 1)), limit, refused},
        {"a file of the caller's limit", there(fill(100)), 100, "read 100 bytes"},
        {"a file over the caller's limit", there(fill(100)), 99, refused},
        {"a folder", there([at] { fs::create_directory(at); }), limit, refused},
        {"nothing", there([] {}), limit, refused},
    };
    if (makesLinks(disk, this->root)) {
        cases.push_back({"a link to a file", there([&] { writeBytes(real, "0\r\n"); disk.link(real, at); }), limit,
                         "read 3 bytes"});
        cases.push_back({"a dangling link", there([&] { disk.link(this->folder / "nowhere", at); }), limit, refused});
    }
    for (const NotAFile& thing : disk.notFiles())
        cases.push_back({thing.name, [&, thing] { return thing.make(this->folder); }, limit, refused});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string read = c.make();
        std::string expected = c.result;
        if (const auto mark = expected.find("<path>"); mark != std::string::npos)
            expected.replace(mark, 6, read);
        EXPECT_EQ(disk.readWithin(read, c.maxBytes), expected);
        disk.removeAll(this->folder);
        fs::create_directory(this->folder);
    }
    // DiskFiles reads up to the program's limit.
    writeBytes(at, std::string(limit, 'x'));
    EXPECT_EQ(this->files.read(this->path).size(), limit);
    writeBytes(at, std::string(limit + 1, 'x'));
    EXPECT_THROW(this->files.read(this->path), platform::Error);
}

REGISTER_TYPED_TEST_SUITE_P(DiskFilesContract, TheBytesComeBackAsTheyWereInAFolderNamedInCyrillic,
                            AMissingFileIsMadeAndAMissingFolderIsNot, TheOldFileStaysWholeUntilTheNewOneIsWholeOnTheDisk,
                            ASaveStoppedBeforeTheRenameLeavesTheOldFile,
                            AProcessKilledInTheMiddleOfASaveLeavesTheOldFileAndALaterRunCleansUp,
                            OnlyOldRegularFilesNamedAsOurNewFilesAreCleanedUp,
                            WhatANewFileOfAnEarlierSaveLeftBehindNeverStopsASave, AFileTheUserMayNotWriteIsNotReplaced,
                            ASaveKeepsTheFilesAccessAndTheLinkToTheFile, TheFileIsThereAtEveryMomentOfASave,
                            OnlyARegularFileWithinTheLimitIsRead);

} // namespace disk_files_contract
