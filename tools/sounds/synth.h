// The program's two sounds, synthesised: the wooden knock of a miss and the chime of a hit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

constexpr int kSampleRate = 44100;
// Both sounds peak here, leaving headroom for the conversions a sound server may apply.
constexpr double kPeakDbfs = -3.0;

// Unscaled signals at kSampleRate, each starting and ending at rest.
std::vector<double> missKnock();
std::vector<double> hitChime();

// Scales the signal so that its peak lies at peakDbfs and rounds it to 16-bit samples.
std::vector<std::int16_t> toPcm16(const std::vector<double>& signal, double peakDbfs);

struct Sound {
    std::string fileName;
    std::vector<std::int16_t> samples;
};

// Every sound as it goes into the program's Models folder, under the name the program opens it by.
std::vector<Sound> programSounds();

} // namespace sounds
