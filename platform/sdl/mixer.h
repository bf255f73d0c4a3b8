// The sum of the sounds playing at once, as the audio device asks for it buffer by buffer.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The device's format is mono floats at this rate: sounds are converted to it when they are decoded, so that
// mixing only adds.
inline constexpr int kMixRate = 44100;

// A sound in the device's format (mono floats at the device's rate), decoded once on a thread of its own and
// shared by every player that opens its file. It is pending until its decoder finishes it, once, with its samples
// or with why it could not be decoded; after that it never changes, so that the device's thread and the
// program's read it without a lock.
class Sound {
public:
    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // A sound decoded from the start, for sounds made in memory.
    static std::shared_ptr<Sound> decodedFrom(std::vector<float> samples);

    // For the decoder, once.
    void finish(std::vector<float> samples);
    void fail(std::string why);

    bool decoded() const { return state_.load(std::memory_order_acquire) == State::decoded; }
    bool failed() const { return state_.load(std::memory_order_acquire) == State::failed; }
    // Nothing will ever sound: it failed, or was decoded to no samples.
    bool silent() const { return failed() || (decoded() && samples_.empty()); }

    // Only once decoded.
    const std::vector<float>& samples() const { return samples_; }
    // Only once failed.
    const std::string& failure() const { return failure_; }

private:
    enum class State { pending, decoded, failed };
    std::vector<float> samples_;
    std::string failure_;
    std::atomic<State> state_{State::pending};
};

// One player's sound and how far it has sounded. A voice started before its sound is decoded sounds from the
// sound's beginning once it is.
struct Voice {
    std::shared_ptr<const Sound> sound;
    std::size_t position = 0; // the next sample to sound
    bool started = false;

    bool quiet() const
    {
        return !started || !sound || sound->failed() || (sound->decoded() && position >= sound->samples().size());
    }
    void restart()
    {
        position = 0;
        started = true;
    }
    void silence() { started = false; }
};

// Fills `out` with the voices' next samples added together and clipped to full scale, and moves each voice on.
void mixVoices(const std::vector<Voice*>& voices, float* out, std::size_t count);

} // namespace platform
