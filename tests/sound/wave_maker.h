// Wave files of any format for the tests, made in memory: the fields of the format chunk as given, whether they
// make sense or not, and a quiet tone of as many frames as asked, so that no test needs a file from elsewhere.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace wave_maker {

struct Format {
    std::uint16_t tag = 1; // integer PCM; 3 is floating point
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::uint16_t blockAlign = 0; // 0: channels times the bytes a sample, as it should be
};

inline std::uint16_t blockAlign(const Format& format)
{
    return format.blockAlign != 0 ? format.blockAlign : static_cast<std::uint16_t>(format.channels * (format.bits / 8));
}

inline void putLe(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The 44 bytes before the samples, for a data chunk of `dataBytes`.
inline std::string header(const Format& format, std::uint32_t dataBytes)
{
    std::string out = "RIFF";
    putLe(out, 36ull + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, format.tag, 2);
    putLe(out, format.channels, 2);
    putLe(out, format.rate, 4);
    putLe(out, static_cast<std::uint64_t>(format.rate) * blockAlign(format), 4);
    putLe(out, blockAlign(format), 2);
    putLe(out, format.bits, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    return out;
}

// A tone at a quarter of full scale, 440 Hz or a quarter of the rate when that is lower, the same on every
// channel; 8-bit samples are unsigned, the others signed, and 32-bit ones floats when the tag says so.
inline std::string tone(const Format& format, std::uint64_t frames)
{
    const int bytes = format.bits / 8;
    const double step = 2 * 3.14159265358979 * std::fmin(440.0, format.rate / 4.0) / format.rate;
    std::string out;
    out.reserve(frames * blockAlign(format));
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
        const double value = 0.25 * std::sin(step * static_cast<double>(frame));
        for (int channel = 0; channel < format.channels; ++channel) {
            if (format.tag == 3 && bytes == 4) {
                const float sample = static_cast<float>(value);
                std::uint32_t raw = 0;
                static_assert(sizeof raw == sizeof sample);
                std::memcpy(&raw, &sample, sizeof raw);
                putLe(out, raw, 4);
            } else if (bytes == 1) {
                putLe(out, static_cast<std::uint64_t>(128 + std::lround(value * 127)), 1);
            } else {
                const double scale = std::ldexp(1.0, 8 * bytes - 1) - 1;
                putLe(out, static_cast<std::uint64_t>(std::llround(value * scale)), bytes);
            }
        }
        const std::size_t used = static_cast<std::size_t>(format.channels * bytes);
        if (blockAlign(format) > used)
            out.append(blockAlign(format) - used, '\0');
    }
    return out;
}

inline std::string wave(const Format& format, std::uint64_t frames)
{
    const std::string samples = tone(format, frames);
    return header(format, static_cast<std::uint32_t>(samples.size())) + samples;
}

inline bool write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace wave_maker
