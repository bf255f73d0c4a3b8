// A test program that starts itself again as another process, for what only a second process can show: a lock
// held by someone else, a save cut off by the death of its process.
#pragma once

#include "winapi/handle.h"

#include <string>
#include <string_view>
#include <windows.h>

// This test program started with the arguments given, its standard output a pipe that the test reads.
class OwnProcess {
public:
    explicit OwnProcess(const std::wstring& arguments)
    {
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        if (::CreatePipe(&readEnd, &writeEnd, &inherit, 0) == 0)
            return;
        output_ = platform::winapi::Handle(readEnd);
        const platform::winapi::Handle childEnd(writeEnd);
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = writeEnd;
        start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        std::wstring commandLine = L"\"" + std::wstring(path) + L"\" " + arguments;
        PROCESS_INFORMATION started{};
        if (::CreateProcessW(path, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &started) == 0)
            return;
        process_ = platform::winapi::Handle(started.hProcess);
        ::CloseHandle(started.hThread);
    }
    ~OwnProcess()
    {
        if (process_) {
            ::TerminateProcess(process_.get(), 1);
            ::WaitForSingleObject(process_.get(), 10000);
        }
    }
    OwnProcess(const OwnProcess&) = delete;
    OwnProcess& operator=(const OwnProcess&) = delete;

    bool started() const { return static_cast<bool>(process_); }

    // The next line the process writes, without its line break; empty when it ends first.
    std::string readLine()
    {
        std::string line;
        char c = 0;
        DWORD n = 0;
        while (::ReadFile(output_.get(), &c, 1, &n, nullptr) != 0 && n == 1 && c != '\n')
            line += c;
        return line;
    }

    // Kills the process and waits until the system has let go of all it held.
    void kill()
    {
        ::TerminateProcess(process_.get(), 9);
        ::WaitForSingleObject(process_.get(), 10000);
        process_.close();
    }

    // Waits for the process to end; its exit code, or -1 when it is still running after the seconds given.
    int exitCode(DWORD seconds = 10)
    {
        if (::WaitForSingleObject(process_.get(), seconds * 1000) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(process_.get(), &code);
        process_.close();
        return static_cast<int>(code);
    }

private:
    platform::winapi::Handle process_;
    platform::winapi::Handle output_;
};

// Says one line on standard output at once, for the parent that waits for it.
inline void tellParent(std::string_view line)
{
    DWORD n = 0;
    const std::string text = std::string(line) + "\n";
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
}
