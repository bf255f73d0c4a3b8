// What a wave file holds, read from its chunk headers alone.
#include "sdl/wave_header.h"

#include "posix/file_descriptor.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

// As much of the format chunk as SDL reads: the longest format it decodes (MS ADPCM with its coefficients).
constexpr std::size_t kFormatChunkBytes = 1046;
// SDL gives up on a file with more chunks than this before it found the two it needs.
constexpr int kMostChunks = 10'000;

std::uint32_t le32(const unsigned char* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t le16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

bool isId(const unsigned char* bytes, const char* id)
{
    return std::memcmp(bytes, id, 4) == 0;
}

struct Chunk {
    std::uint64_t position = 0; // of its contents
    std::uint32_t length = 0;
};

} // namespace

std::optional<WaveHeader> readWaveHeader(int fd, std::uint64_t fileBytes)
{
    std::array<unsigned char, 12> start{};
    if (readAt(fd, 0, start.data(), start.size()) < 8)
        return std::nullopt;
    std::uint64_t riffEnd = 0;
    std::uint64_t next = 0; // where the next chunk's header is
    if (isId(start.data(), "RIFF") && isId(start.data() + 8, "WAVE")) {
        const std::uint32_t riffLength = le32(start.data() + 4);
        riffEnd = 8 + (riffLength != 0 ? riffLength : 0xFFFF'FFFFull);
        next = 12;
    } else if (isId(start.data(), "WAVE")) {
        riffEnd = 0xFFFF'FFFFull;
        next = 4;
    } else {
        return std::nullopt;
    }

    std::optional<Chunk> format, data;
    for (int count = 0; riffEnd > next && !(format && data); ++count) {
        std::array<unsigned char, 8> chunkHeader{};
        if (count >= kMostChunks || readAt(fd, next, chunkHeader.data(), chunkHeader.size()) < chunkHeader.size())
            break;
        const Chunk chunk{next + 8, le32(chunkHeader.data() + 4)};
        if (isId(chunkHeader.data(), "fmt ") && !format) {
            if (data)
                return std::nullopt;
            format = chunk;
        } else if (isId(chunkHeader.data(), "data") && !data) {
            data = chunk;
        }
        next = chunk.position + chunk.length + (chunk.length & 1);
    }
    if (!format || !data || format->length < 16)
        return std::nullopt;

    WaveHeader header;
    header.formatChunk.resize(std::min<std::size_t>(format->length, kFormatChunkBytes));
    if (readAt(fd, format->position, header.formatChunk.data(), header.formatChunk.size()) < header.formatChunk.size())
        return std::nullopt;
    const auto* fields = reinterpret_cast<const unsigned char*>(header.formatChunk.data());
    header.formatTag = le16(fields);
    header.channels = le16(fields + 2);
    header.rate = le32(fields + 4);
    header.blockAlign = le16(fields + 12);
    header.bitsPerSample = le16(fields + 14);
    header.dataOffset = data->position;
    header.dataBytes = data->position >= fileBytes ? 0 : std::min<std::uint64_t>(data->length, fileBytes - data->position);
    return header;
}

std::uint64_t convertedFrames(const WaveHeader& header, std::uint32_t rate)
{
    if (header.blockAlign == 0 || header.rate == 0)
        return 0;
    const std::uint64_t frames = header.dataBytes / header.blockAlign;
    // Under 2^32 frames times a rate under 2^31 (the device's is 44100): no overflow.
    return (frames * rate + header.rate - 1) / header.rate;
}

} // namespace platform
