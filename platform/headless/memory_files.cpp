// Files kept in memory.
#include "headless/memory_files.h"

#include "core/errors.h"

namespace platform {

std::string MemoryFiles::read(const std::string& path)
{
    const auto file = contents.find(path);
    if (file == contents.end())
        throw Error("Cannot open file " + path);
    return file->second;
}

void MemoryFiles::replace(const std::string& path, const std::string& bytes)
{
    contents[path] = bytes;
    ++replacements;
}

} // namespace platform
