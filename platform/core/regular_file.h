// The one way the program reads a file that a user can put something else in place of: only a regular file,
// never waiting on it, and never more than a small file's worth.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// More than any file the program reads can hold: the settings are seven short lines, the help text a few
// kilobytes, a sound a second or two.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;

// The whole file at path (UTF-8 text). A FIFO, a device, a folder or anything else that is not a regular file
// (a link is followed to what it leads to), a file over maxBytes, one that grows past maxBytes while it is
// read, or one that cannot be opened or read raises Error("Cannot open file <path>"). Opening never blocks,
// so a FIFO in the file's place cannot hold the program up. Each system's folder gives the body.
std::string readRegularFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

} // namespace platform
