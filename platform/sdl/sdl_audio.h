// Sound players on SDL that keep an audio device, and SDL's audio threads, only while a sound plays.
#pragma once

#include "core/audio.h"

#include <memory>

namespace platform {

class EventLoop;

// Players load and check their wave at open(). The first play() brings up SDL's audio and opens one device,
// on which the players' sounds are mixed; once every sound has had its time, a timer on the event loop closes
// the device and shuts SDL's audio down again, so a silent program has no audio thread waking up. When no
// device opens (a machine without sound), play() is silent and the next attempt waits half a minute.
//
// Lifetimes: players may outlive the SdlAudio that made them (they share its state); the event loop must
// outlive the SdlAudio and every player, since their timers live on it.
class SdlAudio : public Audio {
public:
    explicit SdlAudio(EventLoop& loop);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    std::unique_ptr<MediaPlayer> makePlayer() override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace platform
