// The files' rules on a Windows disk: access is the file's attributes, which the read-only one keeps every user
// out of, a link is a symbolic link, a device or a pipe can be named where a file should be, and another process
// is this test program started again.
#include "contracts/disk_files_contract.h"

#include "own_process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <shellapi.h>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using namespace disk_files_contract;

FileAccess attributes(const char* name, DWORD bits)
{
    return {name, [bits](const fs::path& file) { ::SetFileAttributesW(file.wstring().c_str(), bits); }};
}

class WindowsDisk {
public:
    WindowsDisk() = default;
    ~WindowsDisk()
    {
        if (pipe_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(pipe_);
    }
    WindowsDisk(const WindowsDisk&) = delete;
    WindowsDisk& operator=(const WindowsDisk&) = delete;

    // Wine answers that the link is made and makes none; a link is only what the system then finds at the path.
    bool link(const fs::path& to, const fs::path& at)
    {
        const DWORD kind = fs::is_directory(to) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
        const bool made = ::CreateSymbolicLinkW(at.wstring().c_str(), to.wstring().c_str(),
                                                kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
                          != 0;
        if (made && isLink(at))
            return true;
        std::error_code error;
        fs::remove(at, error);
        return false;
    }

    bool isLink(const fs::path& entry)
    {
        const DWORD bits = ::GetFileAttributesW(entry.wstring().c_str());
        return bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }

    void makeOld(const fs::path& entry)
    {
        const HANDLE handle = ::CreateFileW(entry.wstring().c_str(), FILE_WRITE_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << entry.string();
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER time{};
        time.LowPart = now.dwLowDateTime;
        time.HighPart = now.dwHighDateTime;
        time.QuadPart -= 3600ULL * 10'000'000ULL;
        const FILETIME hourAgo{time.LowPart, time.HighPart};
        EXPECT_NE(::SetFileTime(handle, nullptr, nullptr, &hourAgo), 0) << entry.string();
        ::CloseHandle(handle);
    }

    // The attributes the user sets; the system's own (archive, reparse point) are left out.
    std::string accessOf(const fs::path& file)
    {
        const DWORD bits = ::GetFileAttributesW(file.wstring().c_str());
        if (bits == INVALID_FILE_ATTRIBUTES)
            return "missing";
        std::string access = "as set:";
        if (bits & FILE_ATTRIBUTE_READONLY)
            access += " read-only";
        if (bits & FILE_ATTRIBUTE_HIDDEN)
            access += " hidden";
        if (bits & FILE_ATTRIBUTE_SYSTEM)
            access += " system";
        return access;
    }

    std::vector<FileAccess> keptAccess()
    {
        return {attributes("normal", FILE_ATTRIBUTE_NORMAL), attributes("hidden", FILE_ATTRIBUTE_HIDDEN),
                attributes("archive", FILE_ATTRIBUTE_ARCHIVE),
                attributes("hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)};
    }

    std::vector<FileAccess> readOnlyAccess()
    {
        return {attributes("read-only", FILE_ATTRIBUTE_READONLY),
                attributes("read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)};
    }

    std::vector<FileEntry> otherEntries() { return {}; }

    std::vector<NotAFile> notFiles()
    {
        return {
            {"the null device", [](const fs::path&) { return std::string("NUL"); }},
            // A pipe with a free instance whose server never writes: a reader that opened it as a file would wait
            // forever.
            {"a pipe that never writes",
             [this](const fs::path&) {
                 const std::string name = "\\\\.\\pipe\\varnika-test-" + std::to_string(::GetCurrentProcessId());
                 if (pipe_ == INVALID_HANDLE_VALUE)
                     pipe_ = ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 2, 0,
                                                0, 0, nullptr);
                 EXPECT_NE(pipe_, INVALID_HANDLE_VALUE);
                 return name;
             }},
        };
    }

    // A read that blocks ends the whole test program, since nothing can take a blocked read back.
    std::string readWithin(const std::string& path, std::size_t maxBytes)
    {
        auto reading = std::make_shared<std::promise<std::string>>();
        std::future<std::string> result = reading->get_future();
        std::thread([reading, path, maxBytes] {
            try {
                reading->set_value("read " + std::to_string(platform::readRegularFile(path, maxBytes).size())
                                   + " bytes");
            } catch (const platform::Error& error) {
                reading->set_value(error.what());
            }
        }).detach();
        if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            std::fprintf(stderr, "reading %s blocked\n", path.c_str());
            std::fflush(stderr);
            std::_Exit(1);
        }
        return result.get();
    }

    // The read-only attribute keeps every user out, administrators too: this user will do.
    std::string asUser(const std::function<std::string(const fs::path& folder)>& work)
    {
        const fs::path own = makeTempFolder("varnika-files-user-");
        std::string result = work(own);
        removeAll(own);
        return result;
    }

    int savedAndDied(const std::string& path)
    {
        OwnProcess saver(L"--die-saving \"" + platform::toOsPath(path).wstring() + L"\"");
        if (!saver.started())
            return -1;
        return saver.exitCode();
    }

    void removeAll(const fs::path& folder)
    {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            ::SetFileAttributesW(entry.path().wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(folder);
    }

private:
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
};

} // namespace

namespace disk_files_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Windows, DiskFilesContract, WindowsDisk);
} // namespace disk_files_contract

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--die-saving") {
        // The path as the parent wrote it, in UTF-16: the narrow arguments hold only the code page's letters.
        int count = 0;
        wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        const std::string path = count == 3 ? platform::fromOsPath(fs::path(arguments[2])) : std::string();
        ::LocalFree(arguments);
        saveCutOffBy(path, [] { ::ExitProcess(9); });
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
