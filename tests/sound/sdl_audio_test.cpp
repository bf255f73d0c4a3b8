// The SDL players on SDL's own test drivers: files checked at open, a device only while a sound plays, what
// the device is given, and nothing of SDL left running once the sounds are over.
#include "core/errors.h"
#include "core/virtual_loop.h"
#include "sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/scoped_env.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::MediaPlayer;
using platform::SdlAudio;
using platform::VirtualLoop;
namespace fs = std::filesystem;

namespace {

const std::string kMiss = VARNIKA_MODELS "/01.wav";
const std::string kHit = VARNIKA_MODELS "/02.wav";

// Longer than any margin a player may reasonably keep the device beyond a sound, in milliseconds.
constexpr std::int64_t kCloseWithin = 400;

std::set<std::string> threadIds()
{
    std::set<std::string> ids;
    for (const auto& entry : fs::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

int threadCount()
{
    return static_cast<int>(threadIds().size());
}

// A thread SDL has joined may stay listed for a moment after the join returns, so the count gets a second to
// come down to what is expected; a thread that keeps running still shows.
int settledThreadCount(int expected)
{
    int count = threadCount();
    for (int i = 0; i < 100 && count != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = threadCount();
    }
    return count;
}

// The devices SDL is playing on now. SDL numbers devices from 1, taking the lowest free number, so a short
// scan finds every one of them.
std::vector<SDL_AudioDeviceID> playingDevices()
{
    std::vector<SDL_AudioDeviceID> devices;
    for (SDL_AudioDeviceID id = 1; id <= 32; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            devices.push_back(id);
    }
    return devices;
}

// A committed sound as full-scale floats, read with SDL directly rather than through the code under test.
std::vector<float> soundSamples(const std::string& path)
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

std::int64_t durationMs(const std::string& path)
{
    return static_cast<std::int64_t>(soundSamples(path).size()) * 1000 / 44100;
}

// What SDL itself says when it loads the file: the text a player's error must carry.
std::string sdlLoadError(const std::string& path)
{
    SDL_AudioSpec audioFormat;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    SDL_ClearError();
    if (SDL_LoadWAV(path.c_str(), &audioFormat, &samples, &bytes)) {
        SDL_FreeWAV(samples);
        return {};
    }
    return SDL_GetError();
}

bool defaultHandler(int signal)
{
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

void sleepMs(std::int64_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy") << "run through ctest, which picks SDL's dummy driver";
        countThreads();
    }

    void countThreads()
    {
        ASSERT_EQ(SDL_WasInit(0), 0u);
        baseline_ = threadCount();
    }

    // Nothing of SDL runs: no subsystem up, no device, no thread beyond those the test started with.
    void expectSilent()
    {
        EXPECT_EQ(SDL_WasInit(0), 0u);
        EXPECT_TRUE(playingDevices().empty());
        EXPECT_EQ(settledThreadCount(baseline_), baseline_);
    }

    std::unique_ptr<MediaPlayer> openedPlayer(const std::string& path)
    {
        auto player = audio.makePlayer();
        player->open(path);
        return player;
    }

    VirtualLoop loop;
    SdlAudio audio{loop};
    int baseline_ = 0;
};

TEST_F(SdlAudioTest, OpeningLoadsTheSoundsWithoutStartingAnythingOfSdl)
{
    auto miss = openedPlayer(kMiss);
    auto hit = openedPlayer(kHit);
    loop.runFor(10'000);
    expectSilent();
}

TEST_F(SdlAudioTest, FilesThatAreNotPlayableWavesAreRefusedWithSdlsOwnWords)
{
    const fs::path folder = fs::temp_directory_path() / ("varnika-sdl-audio-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ifstream wave(kMiss, std::ios::binary);
    const std::string waveBytes((std::istreambuf_iterator<char>(wave)), std::istreambuf_iterator<char>());

    struct Case {
        const char* name;
        std::optional<std::string> content; // none: the file does not exist
    };
    const Case cases[] = {
        {"missing.wav", std::nullopt},
        {"settings.wav", std::string("[Varnika]\nSound=1\n")},
        {"empty.wav", std::string()},
        {"cut-before-data.wav", waveBytes.substr(0, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / c.name).string();
        if (c.content)
            std::ofstream(path, std::ios::binary) << *c.content;
        const std::string expected = sdlLoadError(path);
        ASSERT_FALSE(expected.empty()) << "SDL loads this file";

        auto player = openedPlayer(kHit);
        try {
            player->open(path);
            ADD_FAILURE() << "open accepted the file";
        } catch (const platform::Error& error) {
            EXPECT_EQ(std::string(error.what()), expected);
        }
        if (!c.content) {
            EXPECT_NE(expected.find(path), std::string::npos) << expected;
        }

        // The sound held before is gone with the failed open: there is nothing left to play.
        player->play();
        expectSilent();
    }
    fs::remove_all(folder);
}

TEST_F(SdlAudioTest, AFifoOrADeviceInPlaceOfASoundIsRefusedAtOnce)
{
    const fs::path folder = fs::temp_directory_path() / ("varnika-sdl-fifo-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string fifo = (folder / "fifo.wav").string(), device = (folder / "zero.wav").string();
    ::mkfifo(fifo.c_str(), 0600);
    fs::create_symlink("/dev/zero", device);
    for (const std::string& path : {fifo, device}) {
        SCOPED_TRACE(path);
        const std::string said = inChild([&]() -> std::string {
            try {
                openedPlayer(path);
                return "opened";
            } catch (const platform::Error& error) {
                return error.what();
            }
        }, 5);
        EXPECT_EQ(said, "Couldn't open " + path);
    }
    fs::remove_all(folder);
}

TEST_F(SdlAudioTest, PlayReturnsAtOnceAndLeavesTheSignalsToTheProgram)
{
    auto player = openedPlayer(kHit);

    const auto start = std::chrono::steady_clock::now();
    player->play();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(durationMs(kMiss) / 2));

    EXPECT_EQ(playingDevices().size(), 1u);
    EXPECT_GT(threadCount(), baseline_);
    // SDL brings up its event subsystem with audio; the program's own SIGTERM and SIGINT handling must stay.
    EXPECT_TRUE(defaultHandler(SIGTERM));
    EXPECT_TRUE(defaultHandler(SIGINT));
}

TEST_F(SdlAudioTest, TheDeviceStaysForTheWholeSoundAndClosesSoonAfter)
{
    for (const std::string& path : {kMiss, kHit}) {
        SCOPED_TRACE(path);
        const std::int64_t duration = durationMs(path);
        auto player = openedPlayer(path);
        player->play();
        loop.runFor(duration);
        EXPECT_EQ(playingDevices().size(), 1u);
        loop.runFor(kCloseWithin);
        expectSilent();

        // And the player can sound again afterwards.
        player->play();
        EXPECT_EQ(playingDevices().size(), 1u);
        loop.runFor(duration + kCloseWithin);
        expectSilent();
    }
}

TEST_F(SdlAudioTest, PlayingAgainGivesTheDeviceTheWholeSoundOnceMore)
{
    const std::int64_t duration = durationMs(kHit);
    auto player = openedPlayer(kHit);
    player->play();
    loop.runFor(duration / 2);
    player->play();
    // Past the first play's closing time, the second play still has the device.
    loop.runFor(duration);
    EXPECT_EQ(playingDevices().size(), 1u);
    loop.runFor(kCloseWithin);
    expectSilent();
}

TEST_F(SdlAudioTest, TwoPlayersShareOneDeviceUntilBothSoundsAreOver)
{
    const std::int64_t miss = durationMs(kMiss);
    const std::int64_t hit = durationMs(kHit);
    ASSERT_GT(hit, miss + kCloseWithin);
    auto missPlayer = openedPlayer(kMiss);
    auto hitPlayer = openedPlayer(kHit);
    hitPlayer->play();
    const int oneSound = threadCount();
    missPlayer->play();
    EXPECT_EQ(playingDevices().size(), 1u);
    EXPECT_EQ(threadCount(), oneSound);

    loop.runFor(miss + kCloseWithin);
    EXPECT_EQ(playingDevices().size(), 1u);
    loop.runFor(hit);
    expectSilent();
}

TEST_F(SdlAudioTest, AtTheFastestPaceTheDeviceStaysOpenAndNothingPilesUp)
{
    // As the engine does it: every move opens its sound afresh and plays it, a millisecond apart.
    auto missPlayer = openedPlayer(kMiss);
    auto hitPlayer = openedPlayer(kHit);
    missPlayer->play();
    const std::set<std::string> threads = threadIds();
    for (int move = 1; move <= 2000; ++move) {
        loop.runFor(1);
        MediaPlayer& player = move % 7 == 0 ? *hitPlayer : *missPlayer;
        player.open(move % 7 == 0 ? kHit : kMiss);
        player.play();
        ASSERT_EQ(playingDevices().size(), 1u) << "move " << move;
    }
    // The very same threads: the device was never closed and opened again in between.
    EXPECT_EQ(threadIds(), threads);
    loop.runFor(durationMs(kHit) + kCloseWithin);
    expectSilent();
}

TEST_F(SdlAudioTest, PlayWithoutASoundDoesNothing)
{
    auto player = audio.makePlayer();
    player->play();
    expectSilent();
}

TEST_F(SdlAudioTest, DestroyingAPlayerThatSoundsEndsItsSoundAndSdlsAudio)
{
    auto player = openedPlayer(kHit);
    player->play();
    ASSERT_EQ(playingDevices().size(), 1u);
    player.reset();
    expectSilent();
    loop.runFor(10'000);
    expectSilent();
}

TEST_F(SdlAudioTest, PlayersOutliveTheAudioThatMadeThem)
{
    auto ownAudio = std::make_unique<SdlAudio>(loop);
    auto player = ownAudio->makePlayer();
    auto other = ownAudio->makePlayer();
    ownAudio.reset();

    player->open(kHit);
    other->open(kMiss);
    player->play();
    other->play();
    EXPECT_EQ(playingDevices().size(), 1u);
    other.reset();
    loop.runFor(durationMs(kHit) + kCloseWithin);
    expectSilent();
}

TEST_F(SdlAudioTest, WithoutAnAudioDeviceOpenStillChecksFilesAndPlayIsSilent)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
    auto player = audio.makePlayer();
    EXPECT_THROW(player->open(VARNIKA_MODELS "/03.wav"), platform::Error);
    player->open(kHit);

    const auto start = std::chrono::steady_clock::now();
    player->play();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    expectSilent();
    loop.runFor(10'000);
    expectSilent();
}

TEST_F(SdlAudioTest, AfterADeviceFailedToOpenTheMachineIsNotAskedAgainAtEveryMove)
{
    auto first = openedPlayer(kMiss);
    auto second = openedPlayer(kHit);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
        first->play();
    }
    // A device could open now, but every player of this audio waits a while before asking again.
    second->play();
    first->play();
    expectSilent();

    loop.runFor(5 * 60 * 1000);
    second->play();
    EXPECT_EQ(playingDevices().size(), 1u);
}

// SDL's disk driver writes what the device is given to a file, in real time: what would have been heard.
class HeardTest : public SdlAudioTest {
protected:
    void SetUp() override
    {
        countThreads();
        fs::remove(file_);
    }
    void TearDown() override { fs::remove(file_); }

    // The samples the device was given, once it has closed.
    std::vector<float> heard()
    {
        EXPECT_EQ(SDL_WasInit(0), 0u) << "the device is still open";
        std::ifstream in(file_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    const fs::path file_ = fs::temp_directory_path() / ("varnika-heard-" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv output_{"SDL_DISKAUDIOFILE", file_.string()};
    const std::vector<float> hit_ = soundSamples(kHit);
    const std::vector<float> miss_ = soundSamples(kMiss);
};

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
    for (std::size_t i = 0; i < recording.size(); ++i) {
        if (std::abs(recording[i] - expected[i]) > kSampleTolerance)
            return i;
    }
    return std::nullopt;
}

TEST_F(HeardTest, TheDeviceIsGivenTheSoundSampleForSampleAndSilenceAround)
{
    auto player = openedPlayer(kHit);
    player->play();
    sleepMs(durationMs(kHit) + 300);
    loop.runFor(durationMs(kHit) + kCloseWithin);
    expectSilent();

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
    loop.runFor(durationMs(kHit) + kCloseWithin);
    expectSilent();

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
    loop.runFor(durationMs(kHit) + kCloseWithin);
    expectSilent();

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
    loop.runFor(durationMs(kHit) + kCloseWithin);
    expectSilent();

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

} // namespace
