// Opening a sound file and judging it by its header, before anything of it is decoded: only a wave of the kind a
// sound effect comes in, whose sound fits in memory once converted, goes on to be decoded.
#pragma once

#include "posix/file_descriptor.h"
#include "sdl/wave_header.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <sys/types.h>

namespace platform {

struct SdlLibrary;

// What a sound effect's wave file has: the formats it is recorded in, and up to a minute and a half of sound
// (16 MiB once converted to the device's floats). The file itself may take up to 16 MiB.
struct SoundLimits {
    static constexpr std::uint32_t kLowestRate = 8'000;
    static constexpr std::uint32_t kHighestRate = 192'000;
    static constexpr std::uint16_t kMostChannels = 2;
    static constexpr std::uint16_t kFewestBits = 8;
    static constexpr std::uint16_t kMostBits = 32;
    static constexpr std::size_t kMostFileBytes = 16 << 20;
    static constexpr std::uint64_t kMostConvertedBytes = 16 << 20;
};

// The file as the system has it now: a file written to or put in its place since differs in one of these (the
// change time cannot be set back by the writer).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t bytes = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const;
};

struct SoundFile {
    FileDescriptor file;
    FileIdentity identity;
};

// Opens the file as every file a user can reach is opened: a FIFO or a device in its place must not hold the
// program up, and one over 16 MiB is not read. Raises Error("Couldn't open <path>") when it cannot.
SoundFile openSoundFile(const std::string& path);

// The header of a sound file opened above, once judged. A wave outside the limits raises
// Error("Couldn't open <path>"), as a file that cannot be opened does; one that SDL would not decode raises its
// words, found from the header and the first samples alone. Without SDL (`sdl` null) only the limits are judged.
WaveHeader judgedHeader(const SoundFile& sound, const std::string& path, const SdlLibrary* sdl);

} // namespace platform
