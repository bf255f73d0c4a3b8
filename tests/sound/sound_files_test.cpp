// The committed sounds measured as signals, read back by SDL as the program reads them: format, length,
// loudness, colour, clean ends, and that they are what the generator makes today.
#include "synth.h"
#include "wave_file.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Decodes wave files into samples scaled to between -1 and 1, then holds measurements of them
// against limits. The path runs from load through decode into a Pcm; the level helpers work on its
// samples directly, while spectrumOf turns them into power by frequency. Times are counted at a
// fixed 44.1 samples a millisecond, so they hold for mono files at 44100 Hz, which the first test
// checks. Later tests compare the files with freshly encoded ones, and try the encoder and the
// scaling on small signals in memory.
const std::string kFolder = VARNIKA_MODELS;

struct Pcm {
    SDL_AudioSpec audioFormat{};
    std::vector<double> samples; // full scale is 1
};

// Takes over the source: the 1 passed to SDL has it closed whether or not loading succeeds. A
// failed load is recorded without stopping the test and comes back with no samples, so callers
// must check for that before touching the first or last one.
Pcm decode(SDL_RWops* source, const std::string& what)
{
    Pcm pcm;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &pcm.audioFormat, &bytes, &length)) {
        ADD_FAILURE() << what << ": " << SDL_GetError();
        return pcm;
    }
    // Any other format leaves the samples empty but keeps the spec, so a test can still report
    // what the format was.
    if (pcm.audioFormat.format == AUDIO_S16LSB) {
        for (Uint32 i = 0; i + 1 < length; i += 2) {
            // The low byte comes first, and the cast brings back the sign: 0x00 0x80 joins to
            // 0x8000, which is -32768 and becomes -1.0.
            const auto value = static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8);
            pcm.samples.push_back(value / 32768.0);
        }
    }
    SDL_FreeWAV(bytes);
    return pcm;
}

Pcm load(const std::string& name)
{
    const std::string path = kFolder + "/" + name;
    return decode(SDL_RWFromFile(path.c_str(), "rb"), path);
}

double decibels(double amplitude)
{
    // The floor stands in for silence, whose logarithm would be minus infinity; 1e-9 gives -180
    // dB, and an amplitude of 0.5 about -6 dB.
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

double peakOf(const std::vector<double>& x, std::size_t from, std::size_t to)
{
    double peak = 0.0;
    for (std::size_t i = from; i < to && i < x.size(); ++i)
        peak = std::max(peak, std::abs(x[i]));
    return peak;
}

double rmsOf(const std::vector<double>& x, std::size_t from, std::size_t to)
{
    // Clipped before the division below, so that the mean counts just the samples summed; an empty
    // range gives 0.
    to = std::min(to, x.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += x[i] * x[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Rounds down to whole samples: 5 ms is 220.5 and gives 220, 100 ms gives 4410.
std::size_t samplesIn(double ms)
{
    return static_cast<std::size_t>(ms * 44.1);
}

// How long the sound takes to fall 40 dB below its loudest 5 ms, in milliseconds.
double ringMs(const std::vector<double>& x)
{
    const std::size_t window = samplesIn(5);
    std::vector<double> levels;
    for (std::size_t i = 0; i + window <= x.size(); i += window)
        levels.push_back(rmsOf(x, i, i + window));
    const auto loudest = std::max_element(levels.begin(), levels.end());
    // The search starts at the loudest window, or a quiet attack would pass for the end of the
    // sound. If nothing falls 40 dB, the result is the length of all the whole windows.
    const auto quiet = std::find_if(loudest, levels.end(), [&](double l) { return decibels(l) < decibels(*loudest) - 40; });
    // Counted from the start of the file, attack included: a first quiet window at index 12 means
    // 60 ms.
    return 5.0 * static_cast<double>(quiet - levels.begin());
}

// The power spectrum, bin k at k * rate / size, by a plain radix-2 transform of the zero-padded signal.
struct Spectrum {
    std::vector<double> power;
    double binHz = 0.0;

    // The range is half open, so neighbouring ranges share no bin. The signal must not be silent,
    // since the total is the divisor.
    double share(double fromHz, double toHz) const
    {
        double part = 0.0, total = 0.0;
        for (std::size_t k = 0; k < power.size(); ++k) {
            const double f = static_cast<double>(k) * binHz;
            total += power[k];
            if (f >= fromHz && f < toHz)
                part += power[k];
        }
        return part / total;
    }

    // The mean frequency weighted by power: equal power at 1000 and 3000 Hz gives 2000 Hz.
    double centroidHz() const
    {
        double weighted = 0.0, total = 0.0;
        for (std::size_t k = 0; k < power.size(); ++k) {
            weighted += power[k] * static_cast<double>(k) * binHz;
            total += power[k];
        }
        return weighted / total;
    }
};

Spectrum spectrumOf(const std::vector<double>& x, int rate)
{
    // The transform needs a power of two: 4410 samples are padded to 8192, which at 44100 Hz puts
    // the bins about 5.4 Hz apart.
    std::size_t n = 1;
    while (n < x.size())
        n <<= 1;
    std::vector<std::complex<double>> a(n);
    std::copy(x.begin(), x.end(), a.begin());
    // Puts the input in bit-reversed order, which the in-place passes below rely on. Here j counts
    // with its bits mirrored, carrying downwards from the top bit: for n = 8 it runs 4, 2, 6, 1,
    // 5, 3, 7. Swapping just when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of half the length into one of the full length,
    // until a single one spans the signal.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0);
            for (std::size_t j = 0; j < length / 2; ++j) {
                // Both values are taken before either slot is overwritten, as the result replaces
                // the input.
                const std::complex<double> u = a[i + j], v = a[i + j + length / 2] * w;
                a[i + j] = u + v;
                a[i + j + length / 2] = u - v;
                w *= step;
            }
        }
    }
    Spectrum s;
    s.binHz = static_cast<double>(rate) / static_cast<double>(n);
    // For real input the bins above n / 2 mirror those below, so they add nothing.
    for (std::size_t k = 0; k <= n / 2; ++k)
        s.power.push_back(std::norm(a[k]));
    return s;
}

struct SoundCase {
    const char* name;
    double minMs;
    double maxMs;
};

const SoundCase kSounds[] = {
    {"01.wav", 80, 150},  // the miss: a knock
    {"02.wav", 600, 900}, // the hit: a chime
};

TEST(SoundFiles, AreMono16BitAt44100HzOfTheirLengthAndPeakNearMinus3Dbfs)
{
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        const Pcm pcm = load(c.name);
        EXPECT_EQ(pcm.audioFormat.freq, 44100);
        EXPECT_EQ(pcm.audioFormat.format, AUDIO_S16LSB);
        EXPECT_EQ(pcm.audioFormat.channels, 1);
        // Sample count stands for time because the file is mono: 3528 samples are 80 ms.
        const double ms = static_cast<double>(pcm.samples.size()) / 44.1;
        EXPECT_GE(ms, c.minMs);
        EXPECT_LE(ms, c.maxMs);
        const double peak = decibels(peakOf(pcm.samples, 0, pcm.samples.size()));
        EXPECT_NEAR(peak, -3.0, 0.3);
    }
}

TEST(SoundFiles, StartAndEndAtRestWithoutOffset)
{
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.name);
        const Pcm pcm = load(c.name);
        // Stops here on a failed load, since front() and back() need at least one sample.
        ASSERT_FALSE(pcm.samples.empty());
        const std::size_t n = pcm.samples.size();
        // -40 dB is a hundredth of full scale, about 327 steps of a 16-bit sample.
        EXPECT_LT(decibels(std::abs(pcm.samples.front())), -40.0);
        // No click at the end: the last 2 ms are all but silent and the very last sample is zero.
        EXPECT_LT(decibels(peakOf(pcm.samples, n - samplesIn(2), n)), -60.0);
        EXPECT_EQ(pcm.samples.back(), 0.0);
        // The mean of the samples is their constant offset; the limit of 0.005 is about 164 steps
        // of 16 bits.
        double sum = 0.0;
        for (double x : pcm.samples)
            sum += x;
        EXPECT_LT(std::abs(sum / static_cast<double>(n)), 0.005);
    }
}

TEST(SoundFiles, TheKnockIsSharpAndShortTheChimeSwellsSoftlyAndRings)
{
    const Pcm knock = load("01.wav");
    const Pcm chime = load("02.wav");
    ASSERT_FALSE(knock.samples.empty());
    ASSERT_FALSE(chime.samples.empty());

    auto peakMs = [](const std::vector<double>& x) {
        // Compares magnitudes, so that a negative peak counts like a positive one.
        const auto loudest = std::max_element(x.begin(), x.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
        return static_cast<double>(loudest - x.begin()) / 44.1;
    };
    EXPECT_LT(peakMs(knock.samples), 3.0);
    EXPECT_GT(peakMs(chime.samples), 4.0);
    // The chime's first millisecond stays well under its peak: a mallet, not a click.
    EXPECT_LT(decibels(peakOf(chime.samples, 0, samplesIn(1))) - decibels(peakOf(chime.samples, 0, chime.samples.size())),
              -15.0);

    const double knockRing = ringMs(knock.samples);
    const double chimeRing = ringMs(chime.samples);
    EXPECT_LT(knockRing, 80.0);
    EXPECT_GT(chimeRing, 400.0);
    EXPECT_GT(chimeRing, 5 * knockRing);
}

TEST(SoundFiles, TheChimeDiesAwayStepByStep)
{
    const Pcm chime = load("02.wav");
    const std::size_t tenth = samplesIn(100);
    // Six windows of 100 ms are 26460 samples, the 600 ms that the table sets as the chime's least
    // length.
    ASSERT_GE(chime.samples.size(), 6 * tenth);
    std::vector<double> levels;
    for (std::size_t i = 0; i + tenth <= chime.samples.size(); i += tenth)
        levels.push_back(decibels(rmsOf(chime.samples, i, i + tenth)));
    // A window may be up to 0.5 dB louder than the one before; the check after the loop still
    // demands a fall of more than 25 dB overall, which a level tone would fail.
    for (std::size_t i = 1; i < levels.size(); ++i)
        EXPECT_LT(levels[i], levels[i - 1] + 0.5) << "tenth " << i;
    EXPECT_LT(levels.back(), levels.front() - 25.0);
}

TEST(SoundFiles, TheKnockSoundsOfWoodAndTheChimeIsBright)
{
    const Pcm knock = load("01.wav");
    const Pcm chime = load("02.wav");
    ASSERT_FALSE(knock.samples.empty());
    ASSERT_FALSE(chime.samples.empty());
    const Spectrum wood = spectrumOf(knock.samples, knock.audioFormat.freq);
    const Spectrum bell = spectrumOf(chime.samples, chime.audioFormat.freq);

    // Wood: the body's modes between 500 Hz and 2 kHz carry the knock; little hiss, little boom.
    EXPECT_GT(wood.share(500, 2000), 0.7);
    EXPECT_LT(wood.share(4000, 22050), 0.05);
    EXPECT_LT(wood.share(0, 300), 0.1);
    EXPECT_GT(wood.centroidHz(), 600.0);
    EXPECT_LT(wood.centroidHz(), 2000.0);

    EXPECT_GT(bell.share(1000, 22050), 0.9);
    EXPECT_GT(bell.centroidHz(), wood.centroidHz());
}

TEST(SoundFiles, AreWhatTheGeneratorMakes)
{
    for (const sounds::Sound& sound : sounds::programSounds()) {
        SCOPED_TRACE(sound.fileName);
        std::ifstream file(kFolder + "/" + sound.fileName, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A file that cannot be opened reads as no bytes.
        const std::vector<std::uint8_t> committed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(committed == sounds::encodeWave(sound.samples, sounds::kSampleRate))
            << "run `cmake --build <build> --target sounds` and commit data/Models";
    }
}

TEST(WaveWriter, WritesWhatSdlReadsBackSampleForSample)
{
    // Holds both ends of the 16-bit range, and 256 and -256, which would come back changed if the
    // two bytes were swapped.
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 12345, -12345, 256, -256, 0};
    for (int rate : {8000, 44100, 48000}) {
        SCOPED_TRACE(rate);
        const std::vector<std::uint8_t> bytes = sounds::encodeWave(samples, rate);
        const Pcm pcm = decode(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), "in memory");
        EXPECT_EQ(pcm.audioFormat.freq, rate);
        EXPECT_EQ(pcm.audioFormat.format, AUDIO_S16LSB);
        EXPECT_EQ(pcm.audioFormat.channels, 1);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // count.
        ASSERT_EQ(pcm.samples.size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            EXPECT_EQ(pcm.samples[i] * 32768.0, samples[i]) << "sample " << i;
    }
}

TEST(Synth, ScalesEverySignalToThePeakAskedFor)
{
    struct Case {
        std::vector<double> signal;
        double peakDbfs;
        std::int16_t expectedPeak;
    };
    // The expected peak is 32767 times 10^(dB / 20): -3 dB gives 0.7079 and so 23197, -6 dB gives
    // 0.5012 and so 16422. The second signal goes beyond 1 and the third is very faint, yet both
    // are scaled to the peak asked for.
    const Case cases[] = {
        {{0.0, 0.25, -0.5, 0.1}, -3.0, 23197},
        {{0.0, 2.0, -4.0, 1.0}, -6.0, 16422},
        {{0.0, 0.001, 0.0005}, 0.0, 32767},
    };
    for (const Case& c : cases) {
        const std::vector<std::int16_t> pcm = sounds::toPcm16(c.signal, c.peakDbfs);
        ASSERT_EQ(pcm.size(), c.signal.size());
        std::int16_t peak = 0;
        for (std::int16_t s : pcm)
            peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(s)));
        EXPECT_EQ(peak, c.expectedPeak);
        // The shape is kept: each sample stays in proportion to the loudest.
        const double loudest = *std::max_element(c.signal.begin(), c.signal.end(),
                                                 [](double a, double b) { return std::abs(a) < std::abs(b); });
        // Half a step of tolerance leaves room for rounding. In the second case 2.0 is half of the
        // loudest 4.0, so about 8211 is expected.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            EXPECT_NEAR(pcm[i], c.signal[i] / std::abs(loudest) * c.expectedPeak, 0.5);
    }
}

} // namespace
