// The committed sounds as full-scale floats, read with SDL directly rather than through the code under test.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Fails the test when the file is not 16-bit mono at 44.1 kHz, as every sound of ours is.
inline std::vector<float> soundSamples(const std::string& path)
{
    SDL_AudioSpec audioFormat;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &audioFormat, &bytes, &length)) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return {};
    }
    EXPECT_EQ(audioFormat.format, AUDIO_S16LSB);
    EXPECT_EQ(audioFormat.channels, 1);
    EXPECT_EQ(audioFormat.freq, 44100);
    std::vector<float> samples;
    for (Uint32 i = 0; i + 1 < length; i += 2)
        samples.push_back(static_cast<float>(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8)) / 32768.0f);
    SDL_FreeWAV(bytes);
    return samples;
}
