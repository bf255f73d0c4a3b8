// The Windows log of failures that have no box: stamped lines, a folder made when missing, the newest kept within
// the limit, and nothing thrown where it cannot be written.
#include "winapi/error_log.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <windows.h>

namespace fs = std::filesystem;
using platform::winapi::ErrorLog;

namespace {

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Folder {
    fs::path root = makeTempFolder("varnika-log-");
    ~Folder() { fs::remove_all(root); }
};

} // namespace

TEST(ErrorLog, AddsOneStampedLineEachInAFolderItMakes)
{
    Folder folder;
    const ErrorLog log(folder.root / "Varnika" / "varnika.log");
    log.write("Varnika: Cannot create file C:\\x\\setting\\mfz.dat.");
    log.write("Varnika: Floating point overflow.");
    const std::string text = contents(log.path());
    const std::regex lines(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d Varnika: Cannot create file C:\\x\\setting\\mfz\.dat\.)"
                           "\r\n"
                           R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d Varnika: Floating point overflow\.)"
                           "\r\n");
    EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

TEST(ErrorLog, KeepsTheNewestWholeLinesWithinItsLimit)
{
    Folder folder;
    const ErrorLog log(folder.root / "varnika.log", 1000);
    for (int i = 0; i < 200; ++i)
        log.write("failure " + std::to_string(i), "2026-12-17 15:04:08");
    const std::string text = contents(log.path());
    EXPECT_LE(text.size(), 1000u);
    EXPECT_GE(text.size(), 400u) << "about half the limit stays after each cut";
    EXPECT_EQ(text.rfind("2026-12-17 15:04:08 failure 199\r\n"), text.size() - 33) << "the newest line is last";
    EXPECT_EQ(text.find("2026-12-17 15:04:08 failure "), 0u) << "the first line kept is whole";
    EXPECT_EQ(text.find("failure 0\r"), std::string::npos) << "the oldest lines went";
    EXPECT_FALSE(fs::exists(folder.root / "varnika.log.new"));
}

TEST(ErrorLog, WritesNothingAndGoesOnWhereItCannotWrite)
{
    Folder folder;
    std::ofstream(folder.root / "file") << "x";
    const ErrorLog blocked(folder.root / "file" / "varnika.log");
    EXPECT_NO_THROW(blocked.write("lost"));
    EXPECT_EQ(contents(folder.root / "file"), "x");
    const ErrorLog none{fs::path()};
    EXPECT_NO_THROW(none.write("lost"));
}

TEST(ErrorLog, LivesInTheUsersLocalApplicationData)
{
    const fs::path path = ErrorLog::userLogPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.filename(), "varnika.log");
    EXPECT_EQ(path.parent_path().filename(), "Varnika");
    wchar_t local[MAX_PATH];
    ASSERT_NE(GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH), 0u);
    EXPECT_EQ(path.parent_path().parent_path(), fs::path(local));
}
