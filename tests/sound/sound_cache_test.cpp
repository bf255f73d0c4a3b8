// The sounds of files, each judged and decoded once: the same file gives the same sound, converted to the
// device's rate; a file changed on disk is decoded again; the cache lets go of old sounds past two of the
// largest; a sound whose decoding failed raises SDL's words at its next open; and the one who opens a file
// does not decode it.
#include "core/errors.h"
#include "sdl/mixer.h"
#include "sdl/sdl_library.h"
#include "sdl/sound_cache.h"
#include "sdl/sound_decoder.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "wave_maker.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using platform::Sound;
using platform::SoundCache;

namespace {

namespace fs = std::filesystem;

// Waits, in real time, for the decoder's thread to bring something about.
bool eventually(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The sound decoded or failed.
bool finished(const std::shared_ptr<const Sound>& sound)
{
    return eventually([&] { return sound->decoded() || sound->failed(); });
}

double threadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class SoundCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sdl_) << "SDL2 is not installed"; }
    void TearDown() override { fs::remove_all(folder_); }

    std::string write(const std::string& name, const wave_maker::Format& format, std::uint64_t frames)
    {
        const std::string path = (folder_ / name).string();
        EXPECT_TRUE(wave_maker::write(path, wave_maker::wave(format, frames)));
        return path;
    }

    std::shared_ptr<const Sound> decoded(const std::string& path)
    {
        std::shared_ptr<const Sound> sound = cache_.open(path, &*sdl_);
        EXPECT_TRUE(finished(sound));
        EXPECT_TRUE(sound->decoded()) << sound->failure();
        return sound;
    }

    const std::optional<platform::SdlLibrary> sdl_ = platform::SdlLibrary::load();
    const fs::path folder_ = makeTempFolder(fs::temp_directory_path(), "varnika-sound-cache-");
    SoundCache cache_;
};

TEST_F(SoundCacheTest, AFileOpenedAgainGivesTheSameSoundConvertedToTheDevicesRate)
{
    const struct {
        const char* name;
        wave_maker::Format format;
        std::uint64_t frames;
        std::size_t samples; // at 44.1 kHz
    } cases[] = {
        {"as the device takes it", {1, 1, 44100, 16, 0}, 44100, 44100},
        {"8-bit stereo at half the rate", {1, 2, 22050, 8, 0}, 11025, 22050},
        {"32-bit floats at 96 kHz", {3, 1, 96000, 32, 0}, 96000, 44100},
        {"24 bits at the lowest rate", {1, 1, 8000, 24, 0}, 8000, 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(std::string(c.name) + ".wav", c.format, c.frames);
        const std::shared_ptr<const Sound> sound = decoded(path);
        ASSERT_EQ(sound->samples().size(), c.samples);
        // The tone at a quarter of full scale, folded to one channel, to its very end.
        const auto loudest = [&sound](std::size_t from) {
            float most = 0;
            for (std::size_t i = from; i < sound->samples().size(); ++i)
                most = std::max(most, std::abs(sound->samples()[i]));
            return most;
        };
        EXPECT_NEAR(loudest(0), 0.25f, 0.02f);
        EXPECT_NEAR(loudest(c.samples - 100), 0.25f, 0.02f);
        EXPECT_EQ(cache_.open(path, &*sdl_), sound);
    }
}

TEST_F(SoundCacheTest, AFileChangedOnDiskIsDecodedAgain)
{
    const wave_maker::Format format{1, 1, 44100, 16, 0};
    const std::string path = write("changed.wav", format, 4410);
    const std::shared_ptr<const Sound> first = decoded(path);

    // Written in place with the same size, past the system's clock tick for file times.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string quieter = wave_maker::wave(format, 4410);
    for (std::size_t i = 44; i + 1 < quieter.size(); i += 2)
        quieter[i] = quieter[i + 1] = 0;
    {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, quieter.data(), quieter.size(), 0), static_cast<ssize_t>(quieter.size()));
        ::close(fd);
    }
    const std::shared_ptr<const Sound> rewritten = decoded(path);
    EXPECT_NE(rewritten, first);
    EXPECT_EQ(rewritten->samples(), std::vector<float>(4410, 0.0f));
    EXPECT_EQ(first.use_count(), 1) << "the cache still holds the sound of the file as it was";

    // Replaced by another file under its name.
    const std::string other = write("other.wav", format, 2205);
    fs::rename(other, path);
    const std::shared_ptr<const Sound> replaced = decoded(path);
    EXPECT_EQ(replaced->samples().size(), 2205u);

    // Gone: the file is opened at every sound, so its absence is an error whatever was kept.
    fs::remove(path);
    try {
        cache_.open(path, &*sdl_);
        ADD_FAILURE() << "a missing file opened";
    } catch (const platform::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Couldn't open " + path);
    }
}

TEST_F(SoundCacheTest, OldSoundsGoOnceTwoOfTheLargestAreKept)
{
    // Each of them 16 MiB once converted: the largest sound there may be.
    const wave_maker::Format format{1, 1, 44100, 16, 0};
    const std::uint64_t frames = platform::SoundLimits::kMostConvertedBytes / sizeof(float);
    std::vector<std::weak_ptr<const Sound>> sounds;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        const std::shared_ptr<const Sound> sound = decoded(write(name, format, frames));
        EXPECT_EQ(sound->samples().size(), frames);
        sounds.push_back(sound);
    }
    // The decoder's thread lets go of its own hold just after it finished.
    EXPECT_TRUE(eventually([&] { return sounds[0].expired(); })) << "the cache keeps more than two of the largest";
    EXPECT_FALSE(sounds[1].expired());
    EXPECT_FALSE(sounds[2].expired());
}

TEST_F(SoundCacheTest, ASoundThatFailsToDecodeRaisesSdlsWordsAtItsNextOpen)
{
    // Strict about a data chunk longer than the file, SDL's loader (which 24-bit samples go through) refuses the
    // whole file, though the header and the first samples, which are all there, pass.
    ScopedEnv strict("SDL_WAVE_TRUNCATION", "strict");
    std::string bytes = wave_maker::wave({1, 1, 44100, 24, 0}, 44100);
    bytes.replace(40, 4, std::string("\xff\xff\x0f\x00", 4));
    const std::string path = (folder_ / "truncated.wav").string();
    ASSERT_TRUE(wave_maker::write(path, bytes));

    const std::shared_ptr<const Sound> sound = cache_.open(path, &*sdl_);
    ASSERT_TRUE(finished(sound));
    ASSERT_TRUE(sound->failed());
    EXPECT_TRUE(sound->silent());
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    ASSERT_EQ(SDL_LoadWAV(path.c_str(), &format, &samples, &length), nullptr);
    const std::string words = SDL_GetError();
    EXPECT_EQ(sound->failure(), words);
    for (int time = 0; time < 2; ++time) {
        try {
            cache_.open(path, &*sdl_);
            ADD_FAILURE() << "a sound that failed to decode opened";
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()), words);
        }
    }
}

TEST_F(SoundCacheTest, AFileCutShortWhileItWaitsItsTurnFailsAndIsDecodedAgainAsItIsNow)
{
    // A long decoding first, so that the short file waits.
    cache_.open(write("long.wav", {3, 2, 192000, 32, 0}, ((16 << 20) - 44) / 8), &*sdl_);
    const std::string path = write("short.wav", {1, 1, 44100, 16, 0}, 44100);
    const std::shared_ptr<const Sound> cut = cache_.open(path, &*sdl_);
    fs::resize_file(path, 44 + 2 * 100);
    ASSERT_TRUE(finished(cut));
    ASSERT_TRUE(cut->failed());
    EXPECT_EQ(cut->failure(), "Couldn't open " + path);
    EXPECT_EQ(decoded(path)->samples().size(), 100u);
}

TEST_F(SoundCacheTest, OpeningAFileCostsItsOpenerFarLessThanDecodingIt)
{
    // 16 MiB of 192 kHz stereo floats: long to read, fold and resample, and within the limits.
    const wave_maker::Format format{3, 2, 192000, 32, 0};
    const std::string path = write("long.wav", format, ((16 << 20) - 44) / 8);
    const double before = threadCpuSeconds();
    const std::shared_ptr<const Sound> sound = cache_.open(path, &*sdl_);
    const double opening = threadCpuSeconds() - before;

    // The same decoding on this thread, for the measure.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::atomic<bool> stop{false};
    const double start = threadCpuSeconds();
    const std::optional<platform::WaveHeader> header = platform::readWaveHeader(fd, fs::file_size(path));
    ASSERT_TRUE(header);
    const std::vector<float> samples = platform::decodeSound(*sdl_, fd, *header, path, stop);
    const double decoding = threadCpuSeconds() - start;
    ::close(fd);

    ASSERT_TRUE(finished(sound));
    EXPECT_EQ(sound->samples(), samples);
    EXPECT_LT(opening * 10, decoding) << "opening took " << opening << " s of this thread, decoding " << decoding << " s";
    // Opened again, it is only looked up.
    const double again = threadCpuSeconds();
    for (int time = 0; time < 100; ++time)
        cache_.open(path, &*sdl_);
    EXPECT_LT((threadCpuSeconds() - again) * 10, decoding);
}

} // namespace
