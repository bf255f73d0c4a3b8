// Where the settings and statistics file is kept for the user who runs the program, on Windows: beside the
// program, or under the user's roaming application data when the program's folder is closed to the user
// (Program Files).
#include "core/user_settings.h"

#include "core/errors.h"
#include "core/os_path.h"
#include "core/redirected_file.h"
#include "winapi/system_function.h"
#include "winapi/user_data.h"

#include <memory>
#include <shlobj.h>
#include <windows.h>

namespace platform {

namespace {

bool somethingAt(const std::filesystem::path& path)
{
    return ::GetFileAttributesW(path.wstring().c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isFolder(const std::filesystem::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.wstring().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

std::filesystem::path userDataFolder()
{
    wchar_t* folder = nullptr;
    // Asked only where the program's folder is closed to the user: the shell is loaded then, not at every start.
    const auto knownFolderPath =
        winapi::systemFunction<decltype(::SHGetKnownFolderPath)>(L"shell32.dll", "SHGetKnownFolderPath");
    const HRESULT result = knownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder);
    const std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> owned(folder, &::CoTaskMemFree);
    if (FAILED(result) || folder == nullptr)
        return {};
    return std::filesystem::path(folder);
}

std::shared_ptr<Files> userSettingsFiles(std::shared_ptr<Files> files, const std::string& installedPath,
                                         const std::filesystem::path& dataFolder)
{
    const std::filesystem::path installed = toOsPath(installedPath);
    const std::filesystem::path settingFolder = installed.parent_path();
    // A program folder without its setting folder is broken rather than installed: it fails as it always has.
    if (!isFolder(settingFolder) || winapi::mayWriteInto(settingFolder) || dataFolder.empty())
        return files;

    // The folder under the application data is named as Windows programs name theirs, after the program. The
    // application data is the user's own already, and a folder made in it inherits that.
    const std::filesystem::path own = dataFolder / L"Varnika" / settingFolder.filename() / installed.filename();
    std::error_code error;
    std::filesystem::create_directories(own.parent_path(), error);
    if (!somethingAt(own) && isFolder(own.parent_path())) {
        try {
            winapi::createOnce(own, files->read(installedPath));
        } catch (const Error&) {
            // No installed file to copy: reading it names the installed path, as it would without a copy.
        }
    }
    return std::make_shared<RedirectedFile>(std::move(files), installedPath,
                                            somethingAt(own) ? fromOsPath(own) : installedPath, fromOsPath(own));
}

std::unique_ptr<InstanceLock> lockSettings(const Files&, const std::string&, const std::string& name)
{
    // The session's named mutex already keeps every program folder's run to one, whatever file it counts into.
    return std::make_unique<InstanceLock>(name);
}

} // namespace platform
