// The sum of the sounds playing at once, as the audio device asks for it buffer by buffer.
#include "sdl/mixer.h"

#include <algorithm>

namespace platform {

void mixVoices(const std::vector<Voice*>& voices, float* out, std::size_t count)
{
    std::fill(out, out + count, 0.0f);
    for (Voice* voice : voices) {
        const std::size_t n = std::min(count, voice->samples.size() - std::min(voice->position, voice->samples.size()));
        const float* from = voice->samples.data() + voice->position;
        for (std::size_t i = 0; i < n; ++i)
            out[i] += from[i];
        voice->position += n;
    }
    // A hit and a miss together can pass full scale; clipping here beats the wrap-around of a later conversion.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace platform
