// Paths travel through the program as UTF-8 text; here, and only here, they become the system's paths and back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The system's path for UTF-8 text: the bytes themselves on POSIX, wide characters on Windows, where the
// narrow conversion of a plain std::string would lose a folder named in another script than the code page's.
inline std::filesystem::path toOsPath(std::string_view utf8)
{
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// The path as UTF-8 text.
inline std::string fromOsPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The folder's path and the relative one after it, with one separator between them. The relative part is
// added as it is, never taken for a path of its own: a name that starts with a separator stays inside the folder.
// It is written with "/", which becomes the system's own separator, so that a path the user reads in a message
// is written as the system writes its paths.
inline std::string joinPath(std::string_view folder, std::string_view relative)
{
    std::filesystem::path joined = toOsPath(folder);
    if (!joined.empty() && !joined.filename().empty())
        joined /= std::filesystem::path();
    joined += toOsPath(relative).make_preferred();
    return fromOsPath(joined);
}

// Whether the text names a file by an absolute path of this system, rather than an address such as a web page's.
inline bool isAbsolutePath(std::string_view utf8)
{
    return toOsPath(utf8).is_absolute();
}

} // namespace platform
