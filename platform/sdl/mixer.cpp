// The sum of the sounds playing at once, as the audio device asks for it buffer by buffer.
#include "sdl/mixer.h"

#include <algorithm>
#include <utility>

namespace platform {

std::shared_ptr<Sound> Sound::decodedFrom(std::vector<float> samples)
{
    auto sound = std::make_shared<Sound>();
    sound->finish(std::move(samples));
    return sound;
}

void Sound::finish(std::vector<float> samples)
{
    samples_ = std::move(samples);
    state_.store(State::decoded, std::memory_order_release);
}

void Sound::fail(std::string why)
{
    failure_ = std::move(why);
    state_.store(State::failed, std::memory_order_release);
}

void mixVoices(const std::vector<Voice*>& voices, float* out, std::size_t count)
{
    std::fill(out, out + count, 0.0f);
    for (Voice* voice : voices) {
        // A voice whose sound is still being decoded waits at its beginning.
        if (voice->quiet() || !voice->sound->decoded())
            continue;
        const std::vector<float>& samples = voice->sound->samples();
        const std::size_t n = std::min(count, samples.size() - voice->position);
        const float* from = samples.data() + voice->position;
        for (std::size_t i = 0; i < n; ++i)
            out[i] += from[i];
        voice->position += n;
    }
    // A hit and a miss together can pass full scale; clipping here beats the wrap-around of a later conversion.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace platform
