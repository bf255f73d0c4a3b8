// Sound players: each holds one sound at a time, opened from a wave file and played without waiting.
#pragma once

#include <memory>
#include <string>

namespace platform {

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // Closes the sound the player holds, stopping it if it still plays, then opens the file. A file that is
    // missing or not a playable wave raises platform::Error with the audio library's text.
    virtual void open(const std::string& path) = 0;

    // Plays the open sound from its beginning and returns at once. A failure to start is ignored, and a
    // machine without an audio device plays nothing.
    virtual void play() = 0;
};

class Audio {
public:
    virtual ~Audio() = default;
    virtual std::unique_ptr<MediaPlayer> makePlayer() = 0;
};

} // namespace platform
