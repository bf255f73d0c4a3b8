// The SDL players on SDL's dummy driver: files checked at open, one device kept open while sounds keep coming
// and closed after a quiet time, nothing of SDL left running afterwards, and a missing device said once and
// asked for again soon.
#include "core/errors.h"
#include "sdl/sound_file.h"
#include "sdl_audio_support.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "wave_file.h"
#include "wave_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

using platform::MediaPlayer;
using platform::SdlAudio;
using namespace sdl_audio_support;

namespace {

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

fs::path scratchFolder()
{
    const fs::path folder = fs::temp_directory_path() / ("varnika-sdl-audio-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

class SdlAudioTest : public PlayersTest {
protected:
    void SetUp() override
    {
        ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy") << "run through ctest, which picks SDL's dummy driver";
        PlayersTest::SetUp();
    }
};

TEST_F(SdlAudioTest, OpeningLoadsTheSoundsWithoutStartingAnythingOfSdl)
{
    auto miss = openedPlayer(kMiss);
    auto hit = openedPlayer(kHit);
    loop.runFor(kKeepOpenMs);
    expectSilent();
}

TEST_F(SdlAudioTest, FilesThatAreNotPlayableWavesAreRefusedWithSdlsOwnWords)
{
    const fs::path folder = scratchFolder();
    std::ifstream wave(kMiss, std::ios::binary);
    const std::string waveBytes((std::istreambuf_iterator<char>(wave)), std::istreambuf_iterator<char>());

    struct Case {
        const char* name;
        std::optional<std::string> content; // none: the file does not exist
    };
    const auto formatFault = [](std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                std::uint16_t blockAlign) {
        return wave_maker::header({tag, channels, rate, bits, blockAlign}, 8) + std::string(8, '\0');
    };
    const Case cases[] = {
        {"missing.wav", std::nullopt},
        {"settings.wav", std::string("[Varnika]\nSound=1\n")},
        {"empty.wav", std::string()},
        {"cut-before-data.wav", waveBytes.substr(0, 40)},
        {"mpeg.wav", formatFault(0x55, 1, 44100, 16, 2)},
        {"unknown-tag.wav", formatFault(0x1234, 1, 44100, 16, 2)},
        {"no-channels.wav", formatFault(1, 0, 44100, 16, 2)},
        {"rate-zero.wav", formatFault(1, 1, 0, 16, 2)},
        {"odd-block.wav", formatFault(1, 1, 44100, 16, 3)},
        {"12-bit.wav", formatFault(1, 1, 44100, 12, 2)},
        {"64-bit-float.wav", formatFault(3, 1, 44100, 64, 8)},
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

// CPU time that this thread has used.
double threadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TEST_F(SdlAudioTest, WavesBeyondASoundEffectAreRefusedByTheirHeaderAndTheRestPlay)
{
    const fs::path folder = scratchFolder();
    const std::uint64_t longest = platform::SoundLimits::kMostConvertedBytes / sizeof(float);
    struct Case {
        const char* name;
        wave_maker::Format format;
        std::uint64_t frames;
        bool refused;
    };
    const Case cases[] = {
        {"a megabyte said to be at 100 Hz", {1, 1, 100, 8, 0}, 1 << 20, true},
        {"16 MiB of 8-bit samples at 4 kHz", {1, 1, 4000, 8, 0}, (16 << 20) - 44, true},
        {"just under the lowest rate", {1, 1, 7999, 16, 0}, 8000, true},
        {"just over the highest rate", {1, 1, 192001, 16, 0}, 8000, true},
        {"three channels", {1, 3, 44100, 16, 0}, 4410, true},
        {"a frame longer than the longest sound at 44.1 kHz", {1, 1, 44100, 16, 0}, longest + 1, true},
        {"half of that at 22.05 kHz", {1, 1, 22050, 16, 0}, longest / 2 + 1, true},
        {"the lowest rate", {1, 1, 8000, 8, 0}, 800, false},
        {"the highest rate, in stereo, 32 bits", {1, 2, 192000, 32, 0}, 19200, false},
        {"the longest sound", {1, 1, 44100, 16, 0}, longest, false},
        {"the longest sound from 22.05 kHz", {1, 1, 22050, 16, 0}, longest / 2, false},
    };
    // SDL is loaded at the first sound, and that is not what is measured.
    openedPlayer(kHit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / "sound.wav").string();
        ASSERT_TRUE(wave_maker::write(path, wave_maker::wave(c.format, c.frames)));
        auto player = audio.makePlayer();
        const double before = threadCpuSeconds();
        try {
            player->open(path);
            EXPECT_FALSE(c.refused) << "opened";
        } catch (const platform::Error& error) {
            EXPECT_TRUE(c.refused) << error.what();
            EXPECT_EQ(std::string(error.what()), "Couldn't open " + path);
        }
        // The opener decodes nothing: the longest of these would cost it a second or more, the header well
        // under a millisecond.
        EXPECT_LT(threadCpuSeconds() - before, 0.02);
        if (!c.refused) {
            player->play();
            EXPECT_TRUE(waitFor(oneDevicePlays));
            player.reset();
            closeDevice();
        }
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

TEST_F(SdlAudioTest, PlayLeavesTheSignalsToTheProgram)
{
    auto player = openedPlayer(kHit);
    // The first device and one opened after it closed.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        player->play();
        ASSERT_TRUE(waitFor(oneDevicePlays));
        EXPECT_GT(threadCount(), baseline_);
        // SDL brings up its event subsystem with audio; the program's own SIGTERM and SIGINT handling must stay.
        EXPECT_TRUE(defaultHandler(SIGTERM));
        EXPECT_TRUE(defaultHandler(SIGINT));
        closeDevice();
    }
}

TEST_F(SdlAudioTest, TheDeviceStaysOpenWhileSoundsKeepComingAndClosesAfterAQuietTime)
{
    // Moves at the slowest pace, and the pause between two games at that pace: the end of a game, the
    // result window, the shuffles, then a pace.
    const std::int64_t gaps[] = {3500, 3500, 3500, 2500 + 200 + 3500, 3500};
    auto miss = openedPlayer(kMiss);
    auto hit = openedPlayer(kHit);
    hit->play();
    ASSERT_TRUE(waitFor(oneDevicePlays));
    const std::set<std::string> threads = namedDeviceThreadIds();
    ASSERT_FALSE(threads.empty()) << "no thread of SDL's keeps the device";
    bool hitNext = false;
    for (const std::int64_t gap : gaps) {
        loop.runFor(gap);
        (hitNext ? hit : miss)->play();
        hitNext = !hitNext;
    }
    // The sounds end on the device in real time.
    sleepMs(durationMs(kHit) + 500);
    loop.runFor(kKeepOpenMs - 100);
    EXPECT_TRUE(oneDevicePlays());
    // The very same threads: the device was never closed and opened again in between.
    EXPECT_EQ(deviceThreadIds(), threads);
    loop.runFor(100);
    expectSilent();

    // And it opens again for the next sound.
    miss->play();
    EXPECT_TRUE(waitFor(oneDevicePlays));
    closeDevice();
}

TEST_F(SdlAudioTest, ASoundLongerThanTheQuietTimeKeepsTheDeviceToItsEnd)
{
    const fs::path folder = scratchFolder();
    const std::string path = (folder / "long.wav").string();
    std::vector<std::int16_t> tone(44100 * 3 / 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.06));
    ASSERT_TRUE(sounds::writeWave(path, tone, 44100));

    auto player = openedPlayer(path);
    player->play();
    ASSERT_TRUE(waitFor(oneDevicePlays));
    // The quiet time passes on the loop before the sound has had its time on the device.
    loop.runFor(kKeepOpenMs);
    EXPECT_TRUE(oneDevicePlays());
    sleepMs(1700);
    loop.runFor(kKeepOpenMs);
    expectSilent();
    fs::remove_all(folder);
}

TEST_F(SdlAudioTest, TwoPlayersShareOneDevice)
{
    auto missPlayer = openedPlayer(kMiss);
    auto hitPlayer = openedPlayer(kHit);
    hitPlayer->play();
    ASSERT_TRUE(waitFor(oneDevicePlays));
    const std::set<std::string> threads = namedDeviceThreadIds();
    ASSERT_FALSE(threads.empty()) << "no thread of SDL's keeps the device";
    missPlayer->play();
    sleepMs(50);
    EXPECT_EQ(playingDevices().size(), 1u);
    EXPECT_EQ(deviceThreadIds(), threads);
    closeDevice();
}

TEST_F(SdlAudioTest, AtTheFastestPaceTheDeviceStaysOpenAndNothingPilesUp)
{
    // As the engine does it: every move opens its sound afresh and plays it, a millisecond apart.
    auto missPlayer = openedPlayer(kMiss);
    auto hitPlayer = openedPlayer(kHit);
    missPlayer->play();
    ASSERT_TRUE(waitFor(oneDevicePlays));
    const std::set<std::string> threads = namedDeviceThreadIds();
    ASSERT_FALSE(threads.empty()) << "no thread of SDL's keeps the device";
    for (int move = 1; move <= 2000; ++move) {
        loop.runFor(1);
        MediaPlayer& player = move % 7 == 0 ? *hitPlayer : *missPlayer;
        player.open(move % 7 == 0 ? kHit : kMiss);
        player.play();
        ASSERT_EQ(playingDevices().size(), 1u) << "move " << move;
    }
    EXPECT_EQ(deviceThreadIds(), threads);
    closeDevice();
}

TEST_F(SdlAudioTest, PlayWithoutASoundDoesNothing)
{
    auto player = audio.makePlayer();
    player->play();
    loop.runFor(1);
    expectSilent();
}

TEST_F(SdlAudioTest, ADestroyedPlayerLeavesTheDeviceToCloseInItsTime)
{
    auto player = openedPlayer(kHit);
    player->play();
    ASSERT_TRUE(waitFor(oneDevicePlays));
    player.reset();
    closeDevice();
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
    EXPECT_TRUE(waitFor(oneDevicePlays));
    other.reset();
    closeDevice();
}

TEST_F(SdlAudioTest, DestroyingTheLastOwnerClosesTheDeviceAtOnce)
{
    {
        SdlAudio ownAudio(loop);
        auto player = ownAudio.makePlayer();
        player->open(kHit);
        player->play();
        ASSERT_TRUE(waitFor(oneDevicePlays));
    }
    EXPECT_EQ(SDL_WasInit(0), 0u);
    EXPECT_TRUE(playingDevices().empty());
}

TEST_F(SdlAudioTest, WithoutAnAudioDeviceOpenStillChecksFilesAndPlayIsSilent)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
    auto player = audio.makePlayer();
    EXPECT_THROW(player->open(VARNIKA_MODELS "/03.wav"), platform::Error);
    player->open(kHit);
    player->play();
    expectSilent();
    loop.runFor(kKeepOpenMs);
    expectSilent();
}

// Waits for the open that a play started to have failed; the next play hears of it.
void waitForFailedOpen(const int baseline)
{
    EXPECT_TRUE(waitFor([baseline] { return SDL_WasInit(0) == 0 && threadCount() == baseline; }));
}

TEST_F(SdlAudioTest, AfterAFailedOpenTheDeviceIsAskedForAgainSoonThenLessOften)
{
    auto first = openedPlayer(kMiss);
    auto second = openedPlayer(kHit);
    // Rests after one, two and three failures in a row.
    const std::int64_t rests[] = {1000, 2000, 4000};
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
        for (const std::int64_t rest : rests) {
            first->play();
            waitForFailedOpen(baseline_);
            second->play(); // hears of the failure, and rests
            loop.runFor(rest);
        }
        first->play();
        waitForFailedOpen(baseline_);
    }
    // A device could open now, but the fourth failure in a row asks for a rest of eight seconds.
    second->play();
    loop.runFor(7999);
    first->play();
    sleepMs(100);
    EXPECT_TRUE(playingDevices().empty());
    loop.runFor(1);
    first->play();
    EXPECT_TRUE(waitFor(oneDevicePlays));
    closeDevice();

    // A success starts the count afresh: one failure rests a second again.
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
        first->play();
        waitForFailedOpen(baseline_);
    }
    second->play();
    loop.runFor(1000);
    second->play();
    EXPECT_TRUE(waitFor(oneDevicePlays));
    closeDevice();
}

// Everything written to standard error while it lives, at the level of the file descriptor, where alsa-lib
// writes too.
class CapturedStderr {
public:
    CapturedStderr() : file_(std::tmpfile())
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
    }
    ~CapturedStderr()
    {
        restore();
        std::fclose(file_);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    std::string text()
    {
        restore();
        std::rewind(file_);
        std::string out;
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
            out.push_back(static_cast<char>(c));
        return out;
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_ = -1;
};

TEST_F(SdlAudioTest, AMissingDeviceIsSaidOnceInALineOfOurOwnAndNotByTheLibraries)
{
    // ALSA with a sound card that is not there, as on a machine without any.
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv device("AUDIODEV", "hw:99");
    auto player = openedPlayer(kMiss);
    CapturedStderr captured;
    for (int attempt = 0; attempt < 3; ++attempt) {
        player->play();
        waitForFailedOpen(baseline_);
        player->play();
        loop.runFor(60'000);
    }
    const std::string text = captured.text();
    EXPECT_EQ(text.find("Varnika: no sound device ("), 0u) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    EXPECT_NE(text.find("); playing silently\n"), std::string::npos) << text;
}

// The device SDL holds open but has given up on, as it does when a sound server goes away: its thread is still
// there, and it says it is stopped.
bool deviceLost()
{
    for (const std::string& id : threadIds()) {
        std::ifstream comm("/proc/self/task/" + id + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudioP", 0) == 0) {
            const auto device = static_cast<SDL_AudioDeviceID>(std::stoul(name.substr(9)));
            return SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
        }
    }
    return false;
}

TEST_F(SdlAudioTest, ALostDeviceIsOpenedAgainAtTheNextSoundAndSaidSoALineEachWay)
{
    const fs::path folder = scratchFolder();
    const std::string heard = (folder / "heard.raw").string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    auto player = openedPlayer(kHit);
    CapturedStderr captured;
    {
        // SDL's disk driver gives up on a device whose writes fail, as SDL does on a server that went away.
        ScopedEnv output("SDL_DISKAUDIOFILE", "/dev/full");
        player->play();
        ASSERT_TRUE(waitFor(deviceLost));
    }
    ScopedEnv output("SDL_DISKAUDIOFILE", heard);
    player->play();
    ASSERT_TRUE(waitFor(oneDevicePlays));
    sleepMs(durationMs(kHit) + 300);
    closeDevice();
    // The disk driver's own warning at each open aside.
    std::istringstream lines(captured.text());
    std::string ours;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("CRITICAL: ", 0) != 0)
            ours += line + "\n";
    }
    EXPECT_EQ(ours, "Varnika: lost the sound device; playing silently until it is back\nVarnika: the sound is back\n");

    // The sound asked for as the loss was found is heard on the device opened again.
    std::ifstream in(heard, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    EXPECT_GE(samples.size(), soundSamples(kHit).size());
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](float sample) { return std::abs(sample) > 0.1f; }));
    fs::remove_all(folder);
}

} // namespace
