// Replacing a file on Windows: the file is always the old one or the new one, whole, whatever stops the save;
// its attributes stay; a read-only file is not replaced; new files left by a dead save are cleaned once old;
// a folder named in Cyrillic and the settings file's CR LF and Windows-1251 bytes come through unchanged.
#include "core/errors.h"
#include "core/files.h"
#include "core/os_path.h"

#include "own_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <shellapi.h>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// Seven lines of the settings file as the program writes them: CR LF, and "руб" in Windows-1251.
const std::string kOld = "7\r\n300\r\n150\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";
const std::string kNew = "8\r\n300\r\n160\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n\x98\n\r";

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

DWORD attributesOf(const fs::path& file)
{
    return ::GetFileAttributesW(file.wstring().c_str());
}

// Sets a file's last write back an hour, as if a run long ago had left it.
void makeOld(const fs::path& file)
{
    const HANDLE handle = ::CreateFileW(file.wstring().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= 3600ULL * 10'000'000ULL;
    const FILETIME hourAgo{time.LowPart, time.HighPart};
    ::SetFileTime(handle, nullptr, nullptr, &hourAgo);
    ::CloseHandle(handle);
}

class WindowsReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = makeTempFolder("varnika-replace-");
        folder = root / fs::path(u8"Заставка") / "setting";
        fs::create_directories(folder);
        file = folder / "mfz.dat";
        path = platform::fromOsPath(file);
    }
    void TearDown() override
    {
        for (const auto& entry : fs::recursive_directory_iterator(root))
            ::SetFileAttributesW(entry.path().wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(root);
    }

    // The names beside the file.
    std::set<std::string> others() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "mfz.dat")
                names.insert(platform::fromOsPath(entry.path().filename()));
        return names;
    }

    fs::path root, folder, file;
    std::string path;
    platform::DiskFiles files;
};

// In the child: saves the new bytes over the file and dies between the flushed new file and the rename.
int dieInTheMiddleOfASave(const std::string& path)
{
    platform::DiskFiles files;
    files.beforeRename = [] { ::ExitProcess(9); };
    files.replace(path, kNew);
    return 0;
}

} // namespace

TEST_F(WindowsReplace, TheBytesComeBackAsTheyWereInAFolderNamedInCyrillic)
{
    writeBytes(file, kOld);
    EXPECT_EQ(files.read(path), kOld);
    files.replace(path, kNew);
    EXPECT_EQ(bytesOf(file), kNew);
    EXPECT_EQ(files.read(path), kNew);
    EXPECT_EQ(others(), std::set<std::string>{});
}

TEST_F(WindowsReplace, AMissingFileIsMadeAndAMissingFolderIsNot)
{
    files.replace(path, kNew);
    EXPECT_EQ(bytesOf(file), kNew);
    const std::string elsewhere = platform::fromOsPath(root / "none" / "mfz.dat");
    EXPECT_THROW(files.replace(elsewhere, kNew), platform::Error);
    EXPECT_FALSE(fs::exists(root / "none"));
}

TEST_F(WindowsReplace, TheOldFileStaysWholeUntilTheNewOneIsWholeOnTheDisk)
{
    writeBytes(file, kOld);
    std::string atRename, besideAtRename;
    files.beforeRename = [&] {
        atRename = bytesOf(file);
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "mfz.dat")
                besideAtRename = bytesOf(entry.path());
    };
    files.replace(path, kNew);
    EXPECT_EQ(atRename, kOld);
    EXPECT_EQ(besideAtRename, kNew);
    EXPECT_EQ(bytesOf(file), kNew);
}

TEST_F(WindowsReplace, ASaveStoppedBeforeTheRenameLeavesTheOldFile)
{
    writeBytes(file, kOld);
    files.beforeRename = [] { throw std::runtime_error("disk full"); };
    try {
        files.replace(path, kNew);
        FAIL() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + path);
    }
    EXPECT_EQ(bytesOf(file), kOld);
    EXPECT_EQ(others(), std::set<std::string>{});
}

TEST_F(WindowsReplace, AProcessKilledInTheMiddleOfASaveLeavesTheOldFileAndALaterRunCleansUp)
{
    writeBytes(file, kOld);
    OwnProcess saver(L"--die-saving \"" + file.wstring() + L"\"");
    ASSERT_TRUE(saver.started());
    ASSERT_EQ(saver.exitCode(), 9);
    EXPECT_EQ(bytesOf(file), kOld);

    // Its new file stays while it may still be on its way to a rename, then the first save of a run removes it.
    const std::set<std::string> left = others();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(platform::DiskFiles::isNewFileOf(*left.begin(), "mfz.dat")) << *left.begin();
    EXPECT_EQ(bytesOf(folder / platform::toOsPath(*left.begin())), kNew);
    files.replace(path, kNew);
    EXPECT_EQ(others(), left);
    makeOld(folder / platform::toOsPath(*left.begin()));
    platform::DiskFiles laterRun;
    laterRun.replace(path, kOld);
    EXPECT_EQ(others(), std::set<std::string>{});
    EXPECT_EQ(bytesOf(file), kOld);
}

TEST_F(WindowsReplace, OnlyOldFilesNamedAsOurNewFilesAreCleanedUp)
{
    writeBytes(file, kOld);
    struct Left {
        const char* name;
        bool folder;
        bool old;
        bool removed;
    };
    const Left left[] = {
        {"mfz.dat.new", false, true, true},
        {"mfz.dat.new-Ab12Cd", false, true, true},
        {"mfz.dat.new-young1", false, false, false},
        {"mfz.dat.new-Dir123", true, true, false},
        {"mfz.dat.new-toolong", false, true, false},
        {"mfz.dat.new-ab.cd1", false, true, false},
        {"mfz.dat.old", false, true, false},
        {"other.dat.new", false, true, false},
    };
    std::set<std::string> kept;
    for (const Left& l : left) {
        if (l.folder)
            fs::create_directory(folder / l.name);
        else
            writeBytes(folder / l.name, "x");
        if (l.old)
            makeOld(folder / l.name);
        if (!l.removed)
            kept.insert(l.name);
    }
    // A read-only leftover is ours all the same.
    ::SetFileAttributesW((folder / "mfz.dat.new").wstring().c_str(), FILE_ATTRIBUTE_READONLY);
    files.replace(path, kNew);
    EXPECT_EQ(others(), kept);
    EXPECT_EQ(bytesOf(file), kNew);
}

TEST_F(WindowsReplace, AReadOnlyFileIsNotReplacedAndAHiddenOneStaysHidden)
{
    struct Case {
        const char* name;
        DWORD attributes;
        bool replaced;
    };
    const Case cases[] = {
        {"read-only", FILE_ATTRIBUTE_READONLY, false},
        {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, false},
        {"hidden", FILE_ATTRIBUTE_HIDDEN, true},
        {"archive", FILE_ATTRIBUTE_ARCHIVE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
        writeBytes(file, kOld);
        ASSERT_NE(::SetFileAttributesW(file.wstring().c_str(), c.attributes), 0);
        bool failed = false;
        try {
            files.replace(path, kNew);
        } catch (const platform::Error& error) {
            failed = true;
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + path);
        }
        EXPECT_EQ(failed, !c.replaced);
        EXPECT_EQ(bytesOf(file), c.replaced ? kNew : kOld);
        EXPECT_EQ(attributesOf(file) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
                  c.attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
        EXPECT_EQ(others(), std::set<std::string>{});
    }
}

TEST_F(WindowsReplace, TheFileIsThereAtEveryMomentOfASave)
{
    // Another process that opens the file between two steps of a save, or a crash there, must find a whole file:
    // a watcher looks for it as fast as it can while saves follow one another.
    writeBytes(file, kOld);
    std::atomic<bool> saving{true};
    std::atomic<long> looks{0};
    std::atomic<long> missing{0};
    std::thread watcher([&] {
        const std::wstring name = file.wstring();
        while (saving) {
            if (::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES)
                ++missing;
            ++looks;
        }
    });
    for (int save = 0; save < 200; ++save)
        files.replace(path, save % 2 ? kOld : kNew);
    saving = false;
    watcher.join();
    EXPECT_GT(looks.load(), 1000);
    EXPECT_EQ(missing.load(), 0) << "of " << looks.load() << " looks";
    EXPECT_EQ(others(), std::set<std::string>{});
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--die-saving") {
        // The path as the parent wrote it, in UTF-16: the narrow arguments hold only the code page's letters.
        int count = 0;
        wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        const std::string path = count == 3 ? platform::fromOsPath(fs::path(arguments[2])) : std::string();
        ::LocalFree(arguments);
        return dieInTheMiddleOfASave(path);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
