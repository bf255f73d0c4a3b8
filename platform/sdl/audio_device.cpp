// The audio device and the voices it mixes, opened, held and closed on a thread of its own.
#include "sdl/audio_device.h"

#include "sdl/alsa_quiet.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// Samples per device buffer, about 46 ms. A sound starts with the next buffer after it is asked for, and
// PulseAudio queues one buffer, so a sound follows its barrel by 46 to 92 ms, less than the eye and ear take
// for late; the device's thread wakes some twenty times a second, and has that much slack on a busy machine.
constexpr Uint16 kBufferSamples = 2048;

} // namespace

AudioDevice::~AudioDevice()
{
    release();
    if (keeper_.joinable())
        keeper_.join();
}

void AudioDevice::addVoice(Voice& voice)
{
    const std::lock_guard lock(mutex_);
    voices_.push_back(&voice);
}

void AudioDevice::removeVoice(Voice& voice)
{
    const std::lock_guard lock(mutex_);
    std::erase(voices_, &voice);
}

void AudioDevice::setSound(Voice& voice, std::shared_ptr<const Sound> sound)
{
    {
        const std::lock_guard lock(mutex_);
        voice.sound.swap(sound);
        voice.silence();
    }
    // `sound` now holds the voice's old sound: when it was the last holder of a long one, its memory goes back
    // here, without keeping the device's thread from mixing meanwhile.
}

bool AudioDevice::play(Voice& voice, const SdlLibrary& sdl)
{
    const std::lock_guard lock(mutex_);
    if (failed_) {
        failed_ = false;
        return false;
    }
    sdl_ = &sdl;
    voice.restart();
    wanted_ = true;
    ++plays_;
    changed_.notify_one();
    if (running_)
        return true;
    // A keeper that is no longer running has nothing left to do but return, so the join is immediate.
    if (keeper_.joinable())
        keeper_.join();
    try {
        keeper_ = std::thread([this] { keep(); });
        running_ = true;
    } catch (const std::system_error&) {
        voice.silence();
        wanted_ = false;
        ++failuresInRow_;
        return false;
    }
    return true;
}

void AudioDevice::release()
{
    const std::lock_guard lock(mutex_);
    wanted_ = false;
    changed_.notify_one();
}

bool AudioDevice::sounding() const
{
    const std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice* voice) { return !voice->quiet(); });
}

int AudioDevice::failuresInRow() const
{
    const std::lock_guard lock(mutex_);
    return failuresInRow_;
}

// The keeper's thread: opens the device, holds it while it is wanted, closes it, and opens it again when a
// sound came while it was closing or when it was lost.
void AudioDevice::keep()
{
    std::unique_lock lock(mutex_);
    while (wanted_) {
        const SdlLibrary& sdl = *sdl_;
        lock.unlock();
        std::string failure;
        const SDL_AudioDeviceID device = open(sdl, failure);
        lock.lock();
        if (device == 0) {
            // The sounds asked for are dropped rather than kept for a device that may open much later.
            for (Voice* voice : voices_)
                voice->silence();
            wanted_ = false;
            failed_ = true;
            ++failuresInRow_;
            if (!silenced_) {
                silenced_ = true;
                say("no sound device" + (failure.empty() ? "" : " (" + failure + ")") + "; playing silently");
            }
            break;
        }
        failuresInRow_ = 0;
        if (silenced_) {
            silenced_ = false;
            say("the sound is back");
        }
        if (hold(lock, sdl, device) && !silenced_) {
            silenced_ = true;
            say("lost the sound device; playing silently until it is back");
        }
        lock.unlock();
        close(sdl, device);
        lock.lock();
    }
    running_ = false;
}

// Holds the open device until it is no longer wanted, looking at it whenever a sound is asked for. True when
// SDL found it gone: a sound server that ends takes its streams along, and SDL then plays into nothing for good.
bool AudioDevice::hold(std::unique_lock<std::mutex>& lock, const SdlLibrary& sdl, SDL_AudioDeviceID device)
{
    for (unsigned long long seen = plays_;;) {
        changed_.wait(lock, [&] { return !wanted_ || plays_ != seen; });
        if (!wanted_)
            return false;
        seen = plays_;
        // Without the lock, which the device's thread takes to mix, in case SDL takes its own on the way.
        lock.unlock();
        const bool lost = sdl.GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
        lock.lock();
        if (lost)
            return true;
    }
}

void AudioDevice::say(const std::string& line)
{
    std::fprintf(stderr, "Varnika: %s\n", line.c_str());
}

SDL_AudioDeviceID AudioDevice::open(const SdlLibrary& sdl, std::string& failure)
{
    quietAlsa();
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = sdl.GetError();
        return 0;
    }
    // No changes allowed: SDL converts from our format to whatever the hardware takes.
    SDL_AudioSpec wanted{};
    wanted.freq = kMixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &AudioDevice::fill;
    wanted.userdata = this;
    const SDL_AudioDeviceID device = sdl.OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        failure = sdl.GetError();
        // SDL counts initialisations, so this undoes only ours.
        sdl.QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    sdl.PauseAudioDevice(device, 0);
    return device;
}

void AudioDevice::close(const SdlLibrary& sdl, SDL_AudioDeviceID device)
{
    sdl.CloseAudioDevice(device);
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the device's thread.
void SDLCALL AudioDevice::fill(void* userdata, Uint8* stream, int length)
{
    auto& self = *static_cast<AudioDevice*>(userdata);
    const std::lock_guard lock(self.mutex_);
    mixVoices(self.voices_, reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
}

} // namespace platform
