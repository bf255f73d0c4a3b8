// Reading a file on Windows that another program holds open: the share modes let the read through.
#include "core/errors.h"
#include "core/os_path.h"
#include "core/regular_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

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
