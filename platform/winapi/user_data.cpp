// The file operations behind a user's own copy of an installed file, on Windows.
#include "winapi/user_data.h"

#include "winapi/handle.h"

#include <windows.h>

namespace platform::winapi {

bool mayWriteInto(const std::filesystem::path& folder)
{
    // The probe is gone with its handle, whatever becomes of the process.
    const std::wstring probe = (folder / (L".varnika-probe-" + std::to_wstring(::GetCurrentProcessId()))).wstring();
    const Handle file(::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(file);
}

bool createOnce(const std::filesystem::path& path, const std::string& bytes)
{
    // The bytes go to a file of a fresh name first and are then moved in under the real name, which the system
    // refuses when anything is already there: no half-written copy and no overwritten one, ever.
    // Named as a save names its new files, six characters after ".new-", so that one left by a crash is cleaned.
    std::wstring digits = std::to_wstring(::GetCurrentProcessId() % 1'000'000);
    digits.insert(0, 6 - digits.size(), L'0');
    const std::wstring temporary = path.wstring() + L".new-" + digits;
    Handle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    bool whole = bytes.empty()
        || (::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0
            && written == bytes.size());
    whole = whole && ::FlushFileBuffers(file.get()) != 0;
    whole = file.close() && whole;
    const bool moved = whole && ::MoveFileExW(temporary.c_str(), path.wstring().c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (!moved)
        ::DeleteFileW(temporary.c_str());
    return moved;
}

} // namespace platform::winapi
