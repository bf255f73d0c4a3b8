// A writer of the plain wave format the program's sounds ship in: PCM, 16 bits, mono.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

// The complete file: RIFF header, format chunk and the samples, all little-endian.
std::vector<std::uint8_t> encodeWave(const std::vector<std::int16_t>& samples, int sampleRate);

// Tells whether the whole file could be written.
bool writeWave(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace sounds
