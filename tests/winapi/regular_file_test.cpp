// Reading a file on Windows that a user could have put something else in place of: only a small file on the
// disk is read; a folder, a device or a pipe in its place is refused at once, never waited on.
#include "core/errors.h"
#include "core/os_path.h"
#include "core/regular_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

// What reading the path gives (its size, or the error); a read that blocks ends the whole test program, since
// nothing can take a blocked read back.
std::string readWithin(const std::string& path, std::size_t maxBytes, std::chrono::seconds limit)
{
    auto reading = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = reading->get_future();
    std::thread([reading, path, maxBytes] {
        try {
            reading->set_value("read " + std::to_string(platform::readRegularFile(path, maxBytes).size()) + " bytes");
        } catch (const platform::Error& error) {
            reading->set_value(error.what());
        }
    }).detach();
    if (result.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "reading %s blocked\n", path.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    return result.get();
}

} // namespace

TEST(WindowsRegularFile, OnlyASmallFileOnTheDiskIsRead)
{
    const fs::path folder = makeTempFolder("varnika-read-") / fs::path(u8"Заставка");
    fs::create_directories(folder);
    const std::string file = platform::fromOsPath(folder / "mfz.dat");
    std::ofstream(folder / "mfz.dat", std::ios::binary) << std::string(100, 'x');
    const std::string pipeName = "\\\\.\\pipe\\varnika-test-" + std::to_string(::GetCurrentProcessId());
    // A pipe with a free instance whose server never writes: a reader that opened it as a file would wait forever.
    const HANDLE pipe = ::CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 2, 0, 0,
                                           0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);

    struct Case {
        std::string path;
        std::size_t maxBytes;
        std::string result;
    };
    const Case cases[] = {
        {file, 100, "read 100 bytes"},
        {file, 99, "Cannot open file " + file},
        {platform::fromOsPath(folder), platform::kMaxFileBytes, "Cannot open file " + platform::fromOsPath(folder)},
        {platform::fromOsPath(folder / "none"), platform::kMaxFileBytes, "Cannot open file " + platform::fromOsPath(folder / "none")},
        {"NUL", platform::kMaxFileBytes, "Cannot open file NUL"},
        {pipeName, platform::kMaxFileBytes, "Cannot open file " + pipeName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(readWithin(c.path, c.maxBytes, std::chrono::seconds(10)), c.result);
    }
    ::CloseHandle(pipe);
    fs::remove_all(folder.parent_path());
}

TEST(WindowsRegularFile, AFileOpenForWritingByAnotherIsStillRead)
{
    // The settings dialog reads the file that a running screensaver may hold open at that moment.
    const fs::path folder = makeTempFolder("varnika-read-");
    const fs::path file = folder / "mfz.dat";
    const HANDLE writer = ::CreateFileW(file.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const std::string bytes = "0\r\n\xF0\xF3\xE1\r\n";
    DWORD written = 0;
    ::WriteFile(writer, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    EXPECT_EQ(platform::readRegularFile(platform::fromOsPath(file)), bytes);
    ::CloseHandle(writer);
    fs::remove_all(folder);
}
