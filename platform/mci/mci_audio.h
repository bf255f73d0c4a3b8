// Sound players on the multimedia command interface: each one a wave-audio device of its own, reopened per sound.
#pragma once

#include "core/audio.h"
#include "mci/mci_player.h"

#include <memory>

namespace platform {

// A player holds at most one open device, the one for its last sound. open() closes that device, which stops
// its sound, and opens the new file; play() starts the file from its beginning without waiting. The system's
// wave driver plays in the background, so no thread of ours is needed.
//
// The commands go through the W functions (mciSendCommandW, mciGetErrorStringW): paths travel as UTF-8, and the
// A functions would read them through the ANSI code page, which loses a folder named in Cyrillic on a Windows
// set to another language; the error texts come back as UTF-8 either way.
//
// A machine without a wave output device opens files as any other does and plays nothing: the driver finds
// no device only when it starts a sound, and a failed start is ignored. A missing or broken file is an error
// on every machine.
class MciAudio : public Audio {
public:
    std::unique_ptr<MediaPlayer> makePlayer() override { return std::make_unique<MciPlayer>(); }
};

} // namespace platform
