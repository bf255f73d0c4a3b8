// Folders and files that no other user can have planted or can change under us: each is opened without
// following a link, looked at through the open descriptor, and taken only when it is the user's own and no one
// else may write it. What is refused is left as it is: it may be somebody else's.
#pragma once

#include "posix/file_descriptor.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform::posix {

// Opens the folder name inside the open folder parent (or, with AT_FDCWD, the folder at the path name), made
// private (0700) first when it is missing. On refusal the descriptor is closed and problem is one line that
// names the folder as shown: a link or a file in its place, another user's, or open to others' writes.
FileDescriptor openOwnFolder(int parent, const std::filesystem::path& name, const std::string& shown,
                             std::string& problem);

// Opens the file name inside the open folder for reading, under the same rules. Nothing when there is no file
// of that name; an open descriptor when it may be trusted; otherwise an invalid one, with problem saying why.
// Whether it is a regular file of a size to read is the reader's to ask.
std::optional<FileDescriptor> openOwnFile(int folder, const std::string& name, const std::string& shown,
                                          std::string& problem);

// The whole regular file of at most maxBytes, read from its start; nothing when it is no regular file, the
// system refuses, or it outgrows maxBytes.
std::optional<std::string> readAll(const FileDescriptor& file, std::size_t maxBytes);

// Writes bytes as the file name in the open folder, private to the user (0600), only if nothing is at that
// name yet: the bytes go to a new file first, flushed, and are linked in under the name, which the system
// refuses when anything is there. Nothing when it is done, else the system's reason.
std::optional<std::string> createOnceIn(int folder, const std::string& name, const std::string& bytes);

// Replaces the file name in the open folder with bytes, whole or not at all, as a new file of mode 0600 renamed
// over it. Nothing when it is done, else the system's reason.
std::optional<std::string> replaceIn(int folder, const std::string& name, const std::string& bytes);

// Removes from the open folder the regular files that a save of name left behind (DiskFiles::isNewFileOf) once
// they are at least staleAfterSeconds old.
void removeLeftNewFilesIn(int folder, const std::string& name, int staleAfterSeconds);

} // namespace platform::posix
