// The audio device and the voices it mixes, opened, held and closed on a thread of its own, so that no step of
// the program ever waits on the sound server.
#pragma once

#include "sdl/mixer.h"
#include "sdl/sdl_library.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Opening a device takes a few milliseconds on some servers and, with PulseAudio, closing one can wait for the
// server's next wake-up, over a second after a stream has just started. Both happen on the keeper's thread,
// which lives only while the device is wanted or still closing: a program that has stopped sounding has no
// thread of ours or of SDL's left.
//
// Every member is called on the program's thread; the device's thread only mixes.
class AudioDevice {
public:
    AudioDevice() = default;
    // Lets the device go and waits until it has closed.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // A player's voice, mixed whenever the device is open; the voice must stay until removed.
    void addVoice(Voice& voice);
    void removeVoice(Voice& voice);

    // Cuts the voice off and gives it a sound (none: it holds no sound), quiet until started.
    void setSound(Voice& voice, std::shared_ptr<const Sound> sound);

    // Starts the voice from its beginning and asks for the device, returning at once. A sound asked for while
    // the device opens starts when it is open. False, with nothing started, when an open failed since the last
    // call: the caller decides when to ask again. A device lost since the last sound (its sound server ended or
    // restarted) is closed and opened again for this one.
    bool play(Voice& voice, const SdlLibrary& sdl);

    // The device may close: it does so on the keeper's thread unless a sound is asked for first.
    void release();

    // Whether some voice has not sounded to its end yet.
    bool sounding() const;

    // Opens that failed one after the other, up to the last successful one.
    int failuresInRow() const;

private:
    void keep();
    bool hold(std::unique_lock<std::mutex>& lock, const SdlLibrary& sdl, SDL_AudioDeviceID device);
    void say(const std::string& line);
    SDL_AudioDeviceID open(const SdlLibrary& sdl, std::string& failure);
    static void close(const SdlLibrary& sdl, SDL_AudioDeviceID device);
    static void SDLCALL fill(void* userdata, Uint8* stream, int length);

    mutable std::mutex mutex_; // over everything below, and taken by the device's thread to mix
    std::condition_variable changed_;
    std::vector<Voice*> voices_;
    const SdlLibrary* sdl_ = nullptr;
    bool wanted_ = false;   // a sound wants the device open
    bool running_ = false;  // the keeper's thread has work left; once false it only returns
    bool failed_ = false;   // an open failed and the program has not heard of it yet
    bool silenced_ = false; // standard error says the program plays silently, and not yet that sound is back
    int failuresInRow_ = 0;
    unsigned long long plays_ = 0; // sounds asked for so far: the keeper looks at the device at each
    std::thread keeper_;
};

} // namespace platform
