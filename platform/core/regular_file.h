// The one way the program reads a file that a user can put something else in place of: only a regular file,
// never waiting on it, and never more than a small file's worth.
#pragma once

#include "core/file_descriptor.h"

#include <cstddef>
#include <string>

namespace platform {

// More than any file the program reads can hold: the settings are seven short lines, the help text a few
// kilobytes, a sound a second or two.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;

// Opens the file for reading. A FIFO, a device, a folder or anything else that is not a regular file (a link is
// followed to what it leads to), a file over maxBytes, or one that cannot be opened raises
// Error("Cannot open file <path>"). The open itself never blocks, so a FIFO in the file's place cannot hold the
// program up.
FileDescriptor openRegularFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

// The whole file, opened as above; a file that grows past maxBytes while it is read, or that cannot be read,
// raises the same error.
std::string readRegularFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

} // namespace platform
