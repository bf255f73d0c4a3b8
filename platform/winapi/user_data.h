// The few file operations on Windows that keep a user's own copy of a file installed where the user may not
// write.
#pragma once

#include <filesystem>
#include <string>

namespace platform::winapi {

// Whether this user may make files in the folder, found by making one: the access rights, a read-only
// medium and a folder that is missing all answer no, as they would to the program's own save.
bool mayWriteInto(const std::filesystem::path& folder);

// Writes a new file with the bytes, whole or not at all, and only if nothing is at that path yet: an existing
// file is never touched. False when nothing was written.
bool createOnce(const std::filesystem::path& path, const std::string& bytes);

} // namespace platform::winapi
