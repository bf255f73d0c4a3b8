// One player on the multimedia command interface: a wave-audio device for its current sound, closed with it.
#pragma once

#include "core/audio.h"

#include <string>

namespace platform {

class MciPlayer final : public MediaPlayer {
public:
    MciPlayer();
    ~MciPlayer() override;
    MciPlayer(const MciPlayer&) = delete;
    MciPlayer& operator=(const MciPlayer&) = delete;

    // Closes the device of the last sound, then opens the file on a device of its own. A failure raises
    // platform::Error with the system's text for it.
    void open(const std::string& path) override;

    // Plays the open sound from its start, whatever of it played before; a failure is ignored.
    void play() override;

    // The open device's id, 0 when none is open, for those who ask the device itself about its state.
    unsigned device() const { return device_; }

private:
    void close();

    // Devices are known by a name within the process, which is the file's when no alias is given: a second
    // player opening the same file would be refused. Each player names its device after itself.
    std::wstring alias_;
    unsigned device_ = 0;
};

} // namespace platform
