// The sum of the sounds playing at once, as the audio device asks for it buffer by buffer.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// One player's sound in the device's format (mono floats at the device's rate) and how far it has sounded.
struct Voice {
    std::vector<float> samples;
    std::size_t position = 0; // the next sample to sound; at the end the voice is quiet

    bool quiet() const { return position >= samples.size(); }
    void restart() { position = 0; }
    void silence() { position = samples.size(); }
};

// Fills `out` with the voices' next samples added together and clipped to full scale, and moves each voice on.
void mixVoices(const std::vector<Voice*>& voices, float* out, std::size_t count);

} // namespace platform
