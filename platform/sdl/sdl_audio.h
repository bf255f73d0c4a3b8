// Sound players on SDL that keep an audio device, and the threads that go with it, only while sounds keep coming.
#pragma once

#include "core/audio.h"

#include <memory>

namespace platform {

class EventLoop;

// Players judge their wave by its header at open(), and each file's sound is decoded once, on a thread of its
// own, and kept (see SoundCache). play() returns at once: the first sound brings up SDL's audio and opens one
// device on a thread of its own, and the sound starts as soon as the device is ready and the sound decoded; the
// players' sounds are mixed on that device. The device stays open while sounds keep coming, and closes after
// ten seconds without one, longer than the slowest pace plus the longest sound and the pause between games,
// so a program that has stopped sounding has no audio thread waking up. When no device opens (a machine
// without sound), that is said once on standard error, the sounds are silent, and the device is asked for
// again a second later, then at longer and longer intervals. A device lost while open (its sound server ended
// or restarted) is found at the next sound and opened again in the same way; standard error has one line when
// it is lost and one when sound is back.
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
