// The sounds of the files the players opened, each judged and decoded once and kept while it is among the
// recently used, so that a move costs the program no more than opening the file and looking it up.
#pragma once

#include "core/lru_cache.h"
#include "sdl/mixer.h"
#include "sdl/sound_decoder.h"
#include "sdl/sound_file.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

struct SdlLibrary;

// A file is known by its path, and its sound kept with the file's identity on the disk (device, inode, size,
// modification and change times), which the open that every sound needs anyway gives for the price of an fstat.
// A file written to or replaced since is judged and decoded again, and its old sound let go of; one whose bytes
// changed in place with every time and size kept is beyond what any writer short of a forged clock can do, but
// for one that writes again within the same tick of the system's file clock (a few milliseconds) as an open.
class SoundCache {
public:
    // Two sounds at the largest, the hit's and the miss's.
    static constexpr std::size_t kMostBytes = 2 * SoundLimits::kMostConvertedBytes + (1 << 20);

    // The file's sound, decoded or on its way; a file that cannot be opened or is no sound effect raises
    // Error, with SDL's words where SDL refuses it, every time it is opened. A sound whose decoding failed
    // raises them at the next open of the file unchanged. Without SDL (`sdl` null) files are judged by their
    // headers and the sounds are silent.
    std::shared_ptr<const Sound> open(const std::string& path, const SdlLibrary* sdl);

private:
    struct Kept {
        FileIdentity identity;
        std::shared_ptr<Sound> sound;
    };

    LruCache<std::string, Kept> sounds_{kMostBytes};
    SoundDecoder decoder_;
};

} // namespace platform
