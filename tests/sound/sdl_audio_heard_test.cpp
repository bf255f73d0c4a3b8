// What the SDL players give the device, on SDL's disk driver, which writes it to a file in real time: each
// sound sample for sample, overlapping and cut off as the players promise, and a sound asked for while the
// device is still opening played from its start once it is open, without the program waiting for it.
#include "sdl_audio_support.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace sdl_audio_support;

namespace {

constexpr float kSampleTolerance = 1e-6f; // far below one step of 16 bits

// Where the sound begins in the recording at or after `from`: the first place its opening 10 ms appear.
std::optional<std::size_t> findSound(const std::vector<float>& recording, const std::vector<float>& sound, std::size_t from = 0)
{
    const std::size_t opening = 441;
    for (std::size_t at = from; at + opening <= recording.size(); ++at) {
        std::size_t i = 0;
        while (i < opening && std::abs(recording[at + i] - sound[i]) <= kSampleTolerance)
            ++i;
        if (i == opening)
            return at;
    }
    return std::nullopt;
}

// Adds the first `length` samples of a sound into a track at a place.
void addAt(std::vector<float>& track, const std::vector<float>& sound, std::size_t at, std::size_t length)
{
    for (std::size_t i = 0; i < length && at + i < track.size(); ++i)
        track[at + i] += sound[i];
}

// The first sample where the recording and what was expected differ by more than rounding, or none.
std::optional<std::size_t> firstDifference(const std::vector<float>& recording, const std::vector<float>& expected)
{
    for (std::size_t i = 0; i < recording.size() && i < expected.size(); ++i) {
        if (std::abs(recording[i] - expected[i]) > kSampleTolerance)
            return i;
    }
    return std::nullopt;
}

std::vector<float> asSamples(const std::string& bytes)
{
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

class HeardTest : public PlayersTest {
protected:
    void SetUp() override
    {
        PlayersTest::SetUp();
        fs::remove(file_);
    }
    void TearDown() override { fs::remove(file_); }

    // The samples the device was given, once it has closed.
    std::vector<float> heard()
    {
        closeDevice();
        std::ifstream in(file_, std::ios::binary);
        return asSamples(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }

    const fs::path file_ = fs::temp_directory_path() / ("varnika-heard-" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv output_{"SDL_DISKAUDIOFILE", file_.string()};
    const std::vector<float> hit_ = soundSamples(kHit);
    const std::vector<float> miss_ = soundSamples(kMiss);
};

TEST_F(HeardTest, TheDeviceIsGivenTheSoundSampleForSampleAndSilenceAround)
{
    auto player = openedPlayer(kHit);
    player->play();
    sleepMs(durationMs(kHit) + 300);

    const std::vector<float> recording = heard();
    const std::optional<std::size_t> start = findSound(recording, hit_);
    ASSERT_TRUE(start);
    ASSERT_GE(recording.size(), *start + hit_.size()) << "the device closed before the sound was through";
    std::vector<float> expected(recording.size(), 0.0f);
    addAt(expected, hit_, *start, hit_.size());
    EXPECT_EQ(firstDifference(recording, expected), std::nullopt);
}

TEST_F(HeardTest, AHitAndAMissSoundTogether)
{
    auto hitPlayer = openedPlayer(kHit);
    auto missPlayer = openedPlayer(kMiss);
    hitPlayer->play();
    sleepMs(200);
    missPlayer->play();
    sleepMs(durationMs(kHit));

    const std::vector<float> recording = heard();
    const std::optional<std::size_t> hitStart = findSound(recording, hit_);
    ASSERT_TRUE(hitStart);
    std::vector<float> withoutHit = recording;
    for (std::size_t i = 0; i < hit_.size() && *hitStart + i < withoutHit.size(); ++i)
        withoutHit[*hitStart + i] -= hit_[i];
    const std::optional<std::size_t> missStart = findSound(withoutHit, miss_);
    ASSERT_TRUE(missStart);
    EXPECT_GT(*missStart, *hitStart + 4410) << "the miss came 200 ms after the hit";
    EXPECT_LT(*missStart, *hitStart + hit_.size()) << "the miss came while the hit still sounded";

    std::vector<float> expected(recording.size(), 0.0f);
    addAt(expected, hit_, *hitStart, hit_.size());
    addAt(expected, miss_, *missStart, miss_.size());
    EXPECT_EQ(firstDifference(recording, expected), std::nullopt);
}

TEST_F(HeardTest, PlayingAgainCutsTheSoundOffAndStartsItOver)
{
    auto player = openedPlayer(kHit);
    player->play();
    sleepMs(300);
    player->play();
    sleepMs(durationMs(kHit) + 200);

    const std::vector<float> recording = heard();
    const std::optional<std::size_t> first = findSound(recording, hit_);
    ASSERT_TRUE(first);
    const std::optional<std::size_t> second = findSound(recording, hit_, *first + 1);
    ASSERT_TRUE(second);
    EXPECT_GT(*second - *first, 4410u);
    EXPECT_LT(*second - *first, hit_.size());

    std::vector<float> expected(recording.size(), 0.0f);
    addAt(expected, hit_, *first, *second - *first);
    addAt(expected, hit_, *second, hit_.size());
    EXPECT_EQ(firstDifference(recording, expected), std::nullopt);
}

TEST_F(HeardTest, OpeningAnotherSoundCutsOffOnlyThatPlayersSound)
{
    auto cut = openedPlayer(kHit);
    auto kept = openedPlayer(kHit);
    cut->play();
    sleepMs(100);
    kept->play();
    sleepMs(200);
    cut->open(kMiss);
    sleepMs(durationMs(kHit));

    const std::vector<float> recording = heard();
    const std::optional<std::size_t> cutStart = findSound(recording, hit_);
    ASSERT_TRUE(cutStart);
    std::vector<float> withoutCut = recording;
    for (std::size_t i = 0; i < hit_.size() && *cutStart + i < withoutCut.size(); ++i)
        withoutCut[*cutStart + i] -= hit_[i];
    const std::optional<std::size_t> keptStart = findSound(withoutCut, hit_, *cutStart + 1);
    ASSERT_TRUE(keptStart);

    // Where the first hit stops: up to there both hits sound, from there on the second one alone.
    std::vector<float> both(recording.size(), 0.0f);
    addAt(both, hit_, *cutStart, hit_.size());
    addAt(both, hit_, *keptStart, hit_.size());
    const std::optional<std::size_t> end = firstDifference(recording, both);
    ASSERT_TRUE(end) << "the first hit was not cut off";
    EXPECT_GT(*end, *keptStart + 4410);
    EXPECT_LT(*end - *cutStart, hit_.size() * 3 / 4);

    std::vector<float> expected(recording.size(), 0.0f);
    addAt(expected, hit_, *cutStart, *end - *cutStart);
    addAt(expected, hit_, *keptStart, hit_.size());
    EXPECT_EQ(firstDifference(recording, expected), std::nullopt);
}

// The disk driver writing into a pipe: its device cannot open before someone reads the pipe, as a sound
// server can keep a new stream waiting, and it cannot close while its last buffer waits to be read.
TEST_F(HeardTest, ASoundAskedForWhileTheDeviceOpensPlaysFromItsStartOnceItIsOpen)
{
    const fs::path pipe = fs::temp_directory_path() / ("varnika-heard-" + std::to_string(getpid()) + ".pipe");
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ScopedEnv output("SDL_DISKAUDIOFILE", pipe.string());
    auto hitPlayer = openedPlayer(kHit);
    auto missPlayer = openedPlayer(kMiss);

    // Reads the pipe from two seconds from now until the device closes it: the device cannot open before then.
    auto reading = std::async(std::launch::async, [&pipe] {
        sleepMs(2000);
        std::ifstream in(pipe, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    });
    const auto start = std::chrono::steady_clock::now();
    hitPlayer->play();
    missPlayer->play();
    const auto took = std::chrono::steady_clock::now() - start;
    // A play that waited for the device would take the two seconds until the pipe is read; half of that leaves a
    // busy machine's scheduling ample room, and still tells the two apart.
    EXPECT_LT(took, std::chrono::milliseconds(1000)) << "play waited for the device";

    ASSERT_TRUE(waitFor(oneDevicePlays, 10'000));
    sleepMs(durationMs(kHit) + 100);
    // The quiet time runs out on the loop as often as it takes the sounds to end on the device in real time (a
    // busy machine's device thread lags), and the device closes the pipe.
    ASSERT_TRUE(waitFor([&] {
        loop.runFor(kKeepOpenMs);
        return reading.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready;
    }, 10'000));
    std::vector<float> recording = asSamples(reading.get());
    expectSilent();
    fs::remove(pipe);

    // SDL's thread starts on a device still paused, and writes a buffer of silence when it comes round before
    // the device is started (a busy machine's way): those buffers are before the first that the device asked for.
    const std::size_t buffer = 2048;
    std::size_t paused = 0;
    while (paused + buffer <= recording.size()
           && std::all_of(recording.begin() + static_cast<std::ptrdiff_t>(paused),
                          recording.begin() + static_cast<std::ptrdiff_t>(paused + buffer), [](float s) { return s == 0; }))
        paused += buffer;
    EXPECT_LE(paused, buffer);
    recording.erase(recording.begin(), recording.begin() + static_cast<std::ptrdiff_t>(paused));

    // Both sounds from their first sample, together, from the first buffer asked for on.
    ASSERT_GE(recording.size(), hit_.size());
    std::vector<float> expected(recording.size(), 0.0f);
    addAt(expected, hit_, 0, hit_.size());
    addAt(expected, miss_, 0, miss_.size());
    EXPECT_EQ(firstDifference(recording, expected), std::nullopt);
}

} // namespace
