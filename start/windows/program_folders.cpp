// The check that varnika.scr still stands in its own folder, before the program starts.
#include "start/windows/program_folders.h"

#include "core/errors.h"
#include "core/os_path.h"

#include <cctype>
#include <system_error>

namespace {

bool isPreview(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments.front().size() != 2)
        return false;
    const std::string& first = arguments.front();
    return first[0] == '/' && std::toupper(static_cast<unsigned char>(first[1])) == 'P';
}

std::vector<std::filesystem::path> missingFolders(const std::filesystem::path& programFolder)
{
    std::vector<std::filesystem::path> missing;
    for (const char* name : {"setting", "Models"}) {
        std::filesystem::path folder = programFolder / name;
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            missing.push_back(std::move(folder));
    }
    return missing;
}

} // namespace

void requireProgramFolders(const std::vector<std::string>& arguments, const std::filesystem::path& executable)
{
    if (isPreview(arguments))
        return;
    const std::vector<std::filesystem::path> missing = missingFolders(executable.parent_path());
    if (missing.empty())
        return;
    const std::string folders = missing.size() == 1
                                    ? "the folder " + platform::fromOsPath(missing.front())
                                    : "the folders " + platform::fromOsPath(missing.front()) + " and " +
                                          platform::fromOsPath(missing.back());
    throw platform::Error("Cannot find " + folders + ". " + platform::fromOsPath(executable.filename()) +
                          " must stay in the folder it was installed or unzipped with, beside its setting and "
                          "Models folders");
}
