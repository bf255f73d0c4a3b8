// What a wave file holds, read from its chunk headers alone: its format, and where its samples lie and how many
// bytes of them the file has. Nothing of the samples is read, so a file can be judged before it is decoded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct WaveHeader {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;         // sample frames a second
    std::uint16_t blockAlign = 0;   // bytes a sample frame
    std::uint16_t bitsPerSample = 0;
    std::string formatChunk;        // the format chunk's contents, as far as a decoder reads them
    std::uint64_t dataOffset = 0;   // where the samples start in the file
    std::uint64_t dataBytes = 0;    // as many bytes of samples as the file holds, whatever the chunk claims
};

// The header of the wave file open as `fd`, whose size is `fileBytes`. The chunks are looked for as SDL's loader
// looks for them: after the RIFF form type "WAVE" (or a bare "WAVE"), within the RIFF length unless that is zero,
// each chunk padded to an even length, the first format chunk before the first data chunk. Nothing when the
// file is not laid out so; a format whose fields are nonsense is still returned, for its reader to judge.
std::optional<WaveHeader> readWaveHeader(int fd, std::uint64_t fileBytes);

// The length of the sound once converted to `rate` (under 2^31) frames a second, in frames; zero for a header
// without a frame size or a rate.
std::uint64_t convertedFrames(const WaveHeader& header, std::uint32_t rate);

} // namespace platform
