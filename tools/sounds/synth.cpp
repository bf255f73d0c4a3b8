// The program's two sounds, synthesised: the wooden knock of a miss and the chime of a hit.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace sounds {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A struck body rings in modes: each a sine at its own frequency, dying away exponentially.
struct Mode {
    double frequency; // Hz
    double amplitude;
    double decay;     // seconds for the amplitude to fall by e
    double phase;     // radians
};

std::size_t samplesFor(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double timeOf(std::size_t index)
{
    return static_cast<double>(index) / kSampleRate;
}

void addModes(std::vector<double>& signal, const std::vector<Mode>& modes)
{
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = timeOf(i);
        double sum = 0.0;
        for (const Mode& m : modes)
            sum += m.amplitude * std::exp(-t / m.decay) * std::sin(kTwoPi * m.frequency * t + m.phase);
        signal[i] += sum;
    }
}

// A band-pass of constant peak gain (the usual two-pole biquad), for shaping noise.
class BandPass {
public:
    BandPass(double centre, double q)
    {
        const double w = kTwoPi * centre / kSampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    double operator()(double x)
    {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// White noise in [-1, 1] from the engine's raw output: the standard fixes mt19937's sequence for a seed, but
// not what its distributions make of it, so the files come out the same with any library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : engine_(seed) {}
    double operator()() { return static_cast<double>(engine_()) / 2147483647.5 - 1.0; }

private:
    std::mt19937 engine_;
};

// A raised-cosine fade over the last `seconds`, down to an exact zero so that the file ends without a step.
void fadeOut(std::vector<double>& signal, double seconds)
{
    const std::size_t length = std::min(samplesFor(seconds), signal.size());
    if (length < 2)
        return;
    const std::size_t start = signal.size() - length;
    for (std::size_t i = 0; i < length; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(length - 1);
        signal[start + i] *= 0.5 * (1.0 + std::cos(std::numbers::pi * x));
    }
}

// A raised-cosine rise over the first `seconds`: a mallet's soft contact instead of a step into full swing.
void fadeIn(std::vector<double>& signal, double seconds)
{
    const std::size_t length = std::min(samplesFor(seconds), signal.size());
    for (std::size_t i = 0; i < length; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(length);
        signal[i] *= 0.5 * (1.0 - std::cos(std::numbers::pi * x));
    }
}

} // namespace

std::vector<double> missKnock()
{
    // A barrel put down hard on a wooden table: the table's low thump, the barrel's few stiff modes between
    // 700 and 1800 Hz dying within tens of milliseconds, and a brief scrape of noise at the contact.
    std::vector<double> signal(samplesFor(0.120), 0.0);
    addModes(signal, {
                         {185.0, 0.30, 0.009, 0.0},
                         {760.0, 1.00, 0.015, 0.0},
                         {1245.0, 0.60, 0.010, 0.0},
                         {1790.0, 0.38, 0.008, 0.0},
                         {2960.0, 0.16, 0.004, 0.0},
                     });
    Noise noise(1999);
    BandPass contact(2600.0, 0.9);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] += 1.6 * std::exp(-timeOf(i) / 0.0025) * contact(noise());

    // The contact lasts a fraction of a millisecond, so the knock swells that fast rather than jumps.
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] *= 1.0 - std::exp(-timeOf(i) / 0.00025);

    fadeOut(signal, 0.035);
    return signal;
}

std::vector<double> hitChime()
{
    // A small bell on E6: its partials are not harmonics, which gives the bell colour, and a second partial
    // a few hertz off the first beats slowly against it for a shimmer. Higher partials die sooner, so the
    // chime mellows as it fades.
    constexpr double f = 1318.51;
    std::vector<double> signal(samplesFor(0.800), 0.0);
    addModes(signal, {
                         {0.5 * f, 0.10, 0.30, 0.0},
                         {1.0 * f, 1.00, 0.26, 0.0},
                         {1.0016 * f, 0.30, 0.24, 0.0},
                         {2.02 * f, 0.30, 0.18, 0.7},
                         {2.76 * f, 0.26, 0.12, 2.1},
                         {4.07 * f, 0.11, 0.07, 0.4},
                         {5.40 * f, 0.06, 0.045, 1.9},
                     });
    fadeIn(signal, 0.006);
    fadeOut(signal, 0.200);
    return signal;
}

std::vector<std::int16_t> toPcm16(const std::vector<double>& signal, double peakDbfs)
{
    double peak = 0.0;
    for (double x : signal)
        peak = std::max(peak, std::abs(x));
    const double gain = peak > 0.0 ? std::pow(10.0, peakDbfs / 20.0) * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> samples;
    samples.reserve(signal.size());
    for (double x : signal)
        samples.push_back(static_cast<std::int16_t>(std::lround(x * gain)));
    return samples;
}

std::vector<Sound> programSounds()
{
    return {
        {"01.wav", toPcm16(missKnock(), kPeakDbfs)},
        {"02.wav", toPcm16(hitChime(), kPeakDbfs)},
    };
}

} // namespace sounds
